// The font files the game registers at start-up: each is in assets/fonts/,
// reads as a face of its own, draws glyphs, and the family names texts
// select fonts by lead to these files once they are registered.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/Font.h"
#include "platform/text/FaceLibrary.h"
#include "platform/text/FontFace.h"
#include "tests/content/ContentEnv.h"

using platform::Font;
using platform::FontStyle;
using platform::text::FontFace;

namespace {

// The twelve game fonts registered at start-up, by file, with the name each
// reports and whether it is a bold face by name.
struct Registered {
  const char* file;
  const char* name;
  bool bold;
};
constexpr Registered kRegistered[] = {
    {"arial.ttf", "Arial", false},
    {"Arimo-Bold.ttf", "Arimo Bold", true},
    {"Arimo-Regular.ttf", "Arimo Regular", false},
    {"FingerPaint-Regular.ttf", "Finger Paint Regular", false},
    {"gotham.ttf", "Gotham", false},
    {"micross.ttf", "Microsoft Sans Serif", false},
    {"pixel.otf", "Pixel Arial 11 Bold", false},
    {"SourceSansPro-Bold.ttf", "Source Sans Pro Bold", true},
    {"SourceSansPro-Light.ttf", "Source Sans Pro Light", false},
    {"tahoma.ttf", "Tahoma", false},
    {"tahoma bold.ttf", "Tahoma Bold", true},
    {"vcr.ttf", "VCR OSD Mono", false},
};

std::string fontPath(const std::string& file) { return content_test::path("assets/fonts/" + file); }

// Ink drawn for `text` at `size`: the summed coverage of its glyphs.
long inkOf(FontFace& face, std::u16string_view text, double size) {
  long ink = 0;
  for (const auto& g : face.shape(text, size, true).glyphs) {
    const auto& bitmap = face.glyph(g.glyph, size, 0, 0, false, false);
    for (uint8_t a : bitmap.alpha) ink += a;
  }
  return ink;
}

class FontFiles : public ::testing::Test {
 protected:
  void SetUp() override { Font::clearRegistered(); }
  void TearDown() override { Font::clearRegistered(); }
};

}  // namespace

TEST_F(FontFiles, EveryRegisteredFileReadsAsItsOwnFaceAndDrawsGlyphs) {
  for (const Registered& r : kRegistered) {
    SCOPED_TRACE(r.file);
    ASSERT_TRUE(content_test::exists("assets/fonts/" + std::string(r.file)));
    const Ref<Font> font = Font::fromFile(fontPath(r.file));
    EXPECT_EQ(font->fontName(), r.name);
    EXPECT_TRUE(font->loaded());
    ASSERT_NE(font->face(), nullptr);
    // The game's file, not a stand-in face.
    EXPECT_EQ(font->face()->origin(), fontPath(r.file));
    if (r.bold) {
      EXPECT_EQ(font->fontStyle(), FontStyle::BOLD);
    }
    FontFace& face = *font->face();
    // Letters, digits and the punctuation of the HUD texts have glyphs that
    // leave ink; a space leaves none.
    for (std::u16string_view text : {u"A", u"g", u"7", u"%", u":"}) EXPECT_GT(inkOf(face, text, 32), 0);
    EXPECT_EQ(inkOf(face, u" ", 32), 0);
    EXPECT_GT(face.shape(u"Score: 1200", 20, true).width, 20 * 4);
  }
}

TEST_F(FontFiles, TheHudFontIsMonospaced) {
  const Ref<Font> vcr = Font::fromFile(fontPath("vcr.ttf"));
  FontFace& face = *vcr->face();
  const float w = face.shape(u"W", 32, false).width;
  for (std::u16string_view c : {u"i", u"1", u".", u"M"}) EXPECT_FLOAT_EQ(face.shape(c, 32, false).width, w);
}

// Texts name fonts by family ("VCR OSD Mono" on the notice and story
// screens, "Pixel Arial 11 Bold" in the pixel dialogue box) or by file;
// once the game has registered its files, every such name draws with them.
TEST_F(FontFiles, FamilyNamesSelectTheRegisteredFiles) {
  for (const Registered& r : kRegistered) Font::registerFont(Font::fromFile(fontPath(r.file)));
  struct Case {
    const char* name;
    const char* file;
  };
  const Case cases[] = {{"VCR OSD Mono", "vcr.ttf"},       {"Pixel Arial 11 Bold", "pixel.otf"},
                        {"vcr.ttf", "vcr.ttf"},            {"Source Sans Pro Light", "SourceSansPro-Light.ttf"},
                        {"Arimo Bold", "Arimo-Bold.ttf"},  {"Finger Paint Regular", "FingerPaint-Regular.ttf"},
                        {"tahoma bold", "tahoma bold.ttf"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto resolved = platform::text::resolveFace(c.name, false, false);
    ASSERT_NE(resolved.face, nullptr);
    EXPECT_EQ(resolved.face->origin(), fontPath(c.file));
  }
  // Asked bold, a face that is bold already is not thickened again.
  EXPECT_FALSE(platform::text::resolveFace("Arimo Bold", true, false).emboldenFlag);
  EXPECT_TRUE(platform::text::resolveFace("VCR OSD Mono", true, false).emboldenFlag);
}

TEST(FontFilesReadme, NamesEveryFileWithItsPackageAndLicence) {
  const auto readme = content_test::text("assets/fonts/README");
  ASSERT_TRUE(readme);
  for (const Registered& r : kRegistered) {
    SCOPED_TRACE(r.file);
    const std::string file = r.file;
    const size_t row = readme->find("\n" + file + " ");
    ASSERT_NE(row, std::string::npos);
    const std::string line = readme->substr(row + 1, readme->find('\n', row + 1) - row - 1);
    EXPECT_EQ(std::count(line.begin(), line.end(), '|'), 3) << line;
    const size_t p0 = line.find('|') + 1;
    std::string package = line.substr(p0, line.find('|', p0) - p0);
    std::erase(package, ' ');
    EXPECT_TRUE(package.starts_with("fonts-")) << line;
    // The package's copyright text ships beside the files.
    const auto licence = content_test::text("assets/fonts/licences/" + package + ".txt");
    ASSERT_TRUE(licence) << package;
    EXPECT_NE(licence->find("License"), std::string::npos);
  }
}
