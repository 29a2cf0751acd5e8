// The font-name map: names registered from font assets, lookups that leave
// ".ttf" names and unknown names alone.

#include "engine/addons/ui/FontFixer.h"

#include <gtest/gtest.h>

#include "UITestEnv.h"
#include "runtime/Reflect.h"

namespace {

class FontFixerTest : public ::testing::Test {
 protected:
  void SetUp() override { FontFixer::reset(); }
  void TearDown() override { FontFixer::reset(); }
};

}  // namespace

TEST_F(FontFixerTest, AddRegistersAFontAssetUnderItsOwnOrAGivenName) {
  uitest::ScratchFonts fonts({{"assets/fonts/serif.ttf", "DejaVuSerif-Bold.ttf"},
                              {"assets/fonts/mono.otf", "DejaVuSansMono.ttf"}});
  // No name: the font's own name, and `fix` of the file (a ".ttf" file is
  // returned as it is).
  EXPECT_EQ(FontFixer::add("assets/fonts/serif.ttf"), "assets/fonts/serif.ttf");
  EXPECT_EQ(FontFixer::name2File->at("DejaVu Serif Bold"), "assets/fonts/serif.ttf");
  EXPECT_EQ(FontFixer::fix("DejaVu Serif Bold"), "assets/fonts/serif.ttf");
  // A given name; a file without ".ttf" passes through `fix`, which finds no
  // entry under the file's own text.
  EXPECT_EQ(FontFixer::add("assets/fonts/mono.otf", std::string("code")), "assets/fonts/mono.otf");
  EXPECT_EQ(FontFixer::fix("code"), "assets/fonts/mono.otf");
  // A name already registered keeps its file, whatever file is offered.
  EXPECT_EQ(FontFixer::add("assets/fonts/serif.ttf", std::string("code")), "assets/fonts/mono.otf");
  EXPECT_EQ(FontFixer::fix("code"), "assets/fonts/mono.otf");
}

TEST_F(FontFixerTest, FilesThatAreNotFontAssetsRegisterNothing) {
  uitest::ScratchFonts fonts(uitest::FontFiles{{"assets/fonts/serif.ttf", "DejaVuSerif.ttf"}});
  EXPECT_EQ(FontFixer::add("assets/fonts/missing.ttf", std::string("gone")), "assets/fonts/missing.ttf");
  EXPECT_EQ(FontFixer::add("", std::nullopt), "");
  EXPECT_TRUE(FontFixer::name2File->empty());
  EXPECT_EQ(FontFixer::fix("gone"), "gone");
}

TEST_F(FontFixerTest, FixMapsRegisteredNamesButLeavesTtfNamesAndUnknownNames) {
  FontFixer::init();
  (*FontFixer::name2File)["Title"] = "assets/fonts/title.ttf";
  (*FontFixer::name2File)["title.ttf"] = "assets/fonts/other.ttf";
  (*FontFixer::name2File)["logo.TTF"] = "assets/fonts/logo.otf";
  const std::pair<const char*, const char*> cases[] = {
      {"Title", "assets/fonts/title.ttf"},
      {"title.ttf", "title.ttf"},               // contains ".ttf": never looked up
      {"logo.TTF", "assets/fonts/logo.otf"},    // the test is case-sensitive
      {"Unknown", "Unknown"},
      {"", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(FontFixer::fix(in), out) << in;
  const Dynamic args[] = {Dynamic("Title")};
  EXPECT_EQ(Reflect::callMethod(Reflect::resolvePath("engine.addons.ui.FontFixer"), "fix", args).asString(),
            "assets/fonts/title.ttf");
}

TEST_F(FontFixerTest, FixAndAddCreateTheMapOnFirstUse) {
  EXPECT_EQ(FontFixer::name2File, nullptr);
  EXPECT_EQ(FontFixer::fix("x"), "x");
  EXPECT_NE(FontFixer::name2File, nullptr);
}
