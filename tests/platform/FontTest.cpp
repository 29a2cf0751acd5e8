#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/Font.h"
#include "platform/TextField.h"
#include "platform/fs/FileSystem.h"
#include "platform/text/FaceLibrary.h"
#include "platform/text/FontFace.h"
#include "platform/text/FontTable.h"
#include "tests/fixtures/TraceCapture.h"

using namespace platform;

namespace {

double widthWith(const std::string& font, const std::string& text = "Hello") {
  auto tf = make<TextField>();
  tf->setDefaultTextFormat(TextFormat(font, 12));
  tf->setText(text);
  return tf->textWidth();
}

class FontRegistry : public ::testing::Test {
 protected:
  void SetUp() override { Font::clearRegistered(); }
  void TearDown() override { Font::clearRegistered(); }
};

}  // namespace

TEST(FontTable, EveryBundledFaceIsCopiedBesideTheProgramsAndLoads) {
  for (const char* file : text::bundledFaceFiles()) {
    EXPECT_TRUE(std::filesystem::exists(std::string(BT_BINARY_DIR) + "/fonts/" + file)) << file;
    text::FontFace* face = text::FaceLibrary::instance().bundled(file);
    ASSERT_NE(face, nullptr) << file;
    // The copied file is the face it is named after.
    std::string family = face->familyName();
    std::erase(family, ' ');
    EXPECT_EQ(std::string(file).substr(0, std::string(file).find_first_of("-.")), family) << file;
  }
}

TEST(FontTable, EveryFontTheProgramNamesHasAnEntry) {
  // The engine's two fonts, the game's fourteen registrations and the names
  // and files content selects them by.
  const char* names[] = {"Nokia Cellphone FC Small", "Monsterrat", "arial", "Arimo Bold", "Arimo Regular",
                         "Finger Paint Regular", "gotham", "micross", "pixel", "Source Sans Pro Bold",
                         "Source Sans Pro Light", "tahoma", "tahoma bold", "vcr", "VCR OSD Mono",
                         "Pixel Arial 11 Bold", "_sans", "_serif", "_typewriter"};
  for (const char* n : names) EXPECT_NE(text::findFontByName(n), nullptr) << n;
  const char* files[] = {"assets/fonts/vcr.ttf", "pixel.otf", "FingerPaint-Regular.ttf", "SourceSansPro-Light.ttf",
                         "SourceSansPro-Bold.ttf", "Arimo-Regular.ttf", "Arimo-Bold.ttf", "arial.ttf",
                         "gotham.ttf", "assets/fonts/verab.ttf"};
  for (const char* f : files) EXPECT_NE(text::findFontByFile(f), nullptr) << f;
  EXPECT_EQ(text::findFontByName("no such font"), nullptr);
  EXPECT_EQ(text::findFontByFile("assets/fonts/unknown.ttf"), nullptr);
}

TEST_F(FontRegistry, FontsFromContentFilesReportTheTableName) {
  struct Case {
    const char* path;
    const char* name;
  };
  const Case cases[] = {{"assets/fonts/vcr.ttf", "VCR OSD Mono"},
                        {"assets/fonts/pixel.otf", "Pixel Arial 11 Bold"},
                        {"mods/fonts/Arimo-Bold.ttf", "Arimo Bold"},
                        {"assets/fonts/SourceSansPro-Light.ttf", "Source Sans Pro Light"}};
  for (const Case& c : cases) {
    Ref<Font> f = Font::fromFile(c.path);
    EXPECT_EQ(f->fontName(), c.name);
    EXPECT_TRUE(f->loaded());
    EXPECT_NE(f->face(), nullptr);
    EXPECT_EQ(f->fontType(), FontType::EMBEDDED);
  }
  EXPECT_EQ(Font::fromFile("assets/fonts/Arimo-Bold.ttf")->fontStyle(), FontStyle::BOLD);
}

TEST_F(FontRegistry, AFontFileOutsideTheTableIsReadAsItIsAndSelectableOnceRegistered) {
  const std::string path = std::string(BT_BINARY_DIR) + "/fonts/DejaVuSerif-Bold.ttf";
  Ref<Font> f = Font::fromFile(path);
  EXPECT_TRUE(f->loaded());
  EXPECT_EQ(f->fontName(), "DejaVu Serif Bold");
  EXPECT_EQ(f->fontStyle(), FontStyle::BOLD);
  {
    TraceCapture capture;
    EXPECT_EQ(widthWith("DejaVu Serif Bold"), widthWith("_sans"));  // not registered yet
    EXPECT_TRUE(capture.mentions("DejaVu Serif Bold"));
  }
  Font::registerFont(f);
  EXPECT_NE(widthWith("DejaVu Serif Bold"), widthWith("_sans"));
  EXPECT_EQ(widthWith("dejavu serif bold"), widthWith("DejaVu Serif Bold"));  // names ignore case
}

TEST_F(FontRegistry, RegistrationKeepsOrderAndALaterFontReplacesTheSameName) {
  Font::registerFont(Font::fromFile("arial.ttf"));
  Font::registerFont(Font::fromFile("vcr.ttf"));
  Ref<Font> again = Font::fromFile("assets/fonts/arial.ttf");
  Font::registerFont(again);
  Font::registerFont(nullptr);
  auto fonts = Font::enumerateFonts();
  ASSERT_EQ(fonts.size(), 2u);
  EXPECT_EQ(fonts[0]->fontName(), "VCR OSD Mono");
  EXPECT_EQ(fonts[1], again);
  auto withDevice = Font::enumerateFonts(true);
  ASSERT_EQ(withDevice.size(), 5u);
  EXPECT_EQ(withDevice[2]->fontName(), "_sans");
  EXPECT_EQ(withDevice[2]->fontType(), FontType::DEVICE);
}

TEST_F(FontRegistry, ACorruptFontFileFallsBackToTheDefaultFaceWithADiagnostic) {
  TraceCapture capture;
  const std::string path = std::string(BT_FIXTURES_DIR) + "/fonts/corrupt.ttf";
  Ref<Font> f = Font::fromFile(path);
  EXPECT_FALSE(f->loaded());
  EXPECT_EQ(f->face(), text::FaceLibrary::instance().defaultFace());
  EXPECT_EQ(f->fontName(), "corrupt");
  EXPECT_TRUE(capture.mentions("corrupt.ttf"));
  // Registered, it draws like the default face.
  Font::registerFont(f);
  EXPECT_EQ(widthWith("corrupt"), widthWith("_sans"));

  // Missing files and empty bytes take the same road.
  capture.clear();
  EXPECT_FALSE(Font::fromFile("/nonexistent/dir/x.ttf")->loaded());
  EXPECT_TRUE(capture.mentions("x.ttf"));
  EXPECT_FALSE(Font::fromBytes({}, "empty.ttf")->loaded());
  EXPECT_FALSE(Font::fromBytes({'O', 'T', 'T', 'O', 0, 0}, "tiny.otf")->loaded());
}

TEST_F(FontRegistry, ContentPathsOutsideTheContentFoldersAreNotRead) {
  TraceCapture capture;
  const std::string real = std::string(BT_BINARY_DIR) + "/fonts/DejaVuSerif.ttf";
  // An absolute path or a path climbing out of mods/ is a family name, not a file.
  EXPECT_EQ(widthWith(real), widthWith("_sans"));
  EXPECT_EQ(widthWith("mods/../../../../../../" + real), widthWith("_sans"));
  EXPECT_TRUE(capture.mentions("not a known font"));
}

// Content font paths are relative to the working folder: a link inside
// mods/ may name a font inside mods/, never one outside it.
TEST_F(FontRegistry, ContentFontPathsThroughLinksLeadingOutAreNotRead) {
  namespace fs = std::filesystem;
  const std::string real = std::string(BT_BINARY_DIR) + "/fonts/DejaVuSerif.ttf";
  const bool madeMods = !fs::exists("mods");
  const std::string dir = "mods/font-links-" + std::to_string(getpid());
  fs::create_directories(dir);
  fs::copy_file(real, dir + "/copy.ttf");
  fs::create_symlink(fs::absolute(real), dir + "/out.ttf");
  fs::create_symlink("copy.ttf", dir + "/in.ttf");
  {
    TraceCapture capture;
    EXPECT_EQ(widthWith(dir + "/out.ttf"), widthWith("_sans"));
    EXPECT_TRUE(capture.mentions("out.ttf"));
    EXPECT_NE(widthWith(dir + "/copy.ttf"), widthWith("_sans"));
    EXPECT_EQ(widthWith(dir + "/in.ttf"), widthWith(dir + "/copy.ttf"));
  }
  fs::remove_all(dir);
  if (madeMods) fs::remove("mods");
}

// A file the table knows draws with its own face once it exists and reads,
// whether it comes as a file or as bytes, so that the table's family name
// ("VCR OSD Mono") selects the game's file; absent or unreadable, it keeps
// the bundled face.
TEST_F(FontRegistry, ATableFontFromARealFileDrawsWithThatFileUnderTheTableName) {
  namespace fs = std::filesystem;
  const std::string serif = std::string(BT_BINARY_DIR) + "/fonts/DejaVuSerif-Bold.ttf";
  const std::string dir = fs::temp_directory_path().string() + "/table-font-" + std::to_string(getpid());
  fs::create_directories(dir);
  fs::copy_file(serif, dir + "/vcr.ttf");
  fs::copy_file(std::string(BT_FIXTURES_DIR) + "/fonts/corrupt.ttf", dir + "/pixel.otf");
  const double bundledWidth = widthWith("VCR OSD Mono");
  const double pixelBundledWidth = widthWith("Pixel Arial 11 Bold");
  Font::registerFont(Font::fromFile(serif));
  const double serifWidth = widthWith("DejaVu Serif Bold");
  ASSERT_NE(serifWidth, bundledWidth);
  Font::clearRegistered();

  auto bytes = platform::FileSystem::readBytes(serif);
  ASSERT_TRUE(bytes);
  const Ref<Font> fromFile = Font::fromFile(dir + "/vcr.ttf");
  const Ref<Font> fromBytes = Font::fromBytes(*bytes, "assets/fonts/vcr.ttf");
  // Read again (its cache entry gone), the same file keeps its one face.
  EXPECT_EQ(Font::fromBytes(*bytes, "assets/fonts/vcr.ttf")->face(), fromBytes->face());
  EXPECT_EQ(Font::fromBytes(*bytes, "assets/fonts/headline.ttf")->face(),
            Font::fromBytes(*bytes, "assets/fonts/headline.ttf")->face());
  for (const Ref<Font>& f : {fromFile, fromBytes}) {
    EXPECT_EQ(f->fontName(), "VCR OSD Mono");
    ASSERT_NE(f->face(), nullptr);
    EXPECT_EQ(f->face()->familyName(), "DejaVu Serif");
    EXPECT_EQ(f->fontStyle(), FontStyle::BOLD);
    Font::registerFont(f);
    EXPECT_EQ(widthWith("VCR OSD Mono"), serifWidth);
    EXPECT_EQ(widthWith("vcr"), serifWidth);  // the alias and the file name select the same font
    EXPECT_EQ(widthWith("vcr.ttf"), serifWidth);
    Font::clearRegistered();
  }

  // Unreadable or absent: the bundled face, and a diagnostic for the former.
  TraceCapture capture;
  const Ref<Font> corrupt = Font::fromFile(dir + "/pixel.otf");
  EXPECT_EQ(corrupt->fontName(), "Pixel Arial 11 Bold");
  EXPECT_TRUE(corrupt->loaded());
  EXPECT_TRUE(capture.mentions("pixel.otf"));
  const Ref<Font> absent = Font::fromFile(dir + "/SourceSansPro-Bold.ttf");
  Font::registerFont(corrupt);
  Font::registerFont(absent);
  Font::registerFont(Font::fromBytes({}, "vcr.ttf"));
  EXPECT_EQ(widthWith("VCR OSD Mono"), bundledWidth);
  EXPECT_EQ(widthWith("Pixel Arial 11 Bold"), pixelBundledWidth);
  fs::remove_all(dir);
}

TEST_F(FontRegistry, UnknownNamesAreReportedOnce) {
  TraceCapture capture;
  widthWith("Imaginary Family");
  widthWith("Imaginary Family");
  widthWith("imaginary family");
  EXPECT_EQ(capture.count("maginary"), 1);
}

TEST(FontFace, ShapedTokensAreCachedAndSizesScale) {
  text::FontFace* face = text::FaceLibrary::instance().defaultFace();
  ASSERT_NE(face, nullptr);
  const text::ShapedToken& a = face->shape(u"Wave", 20, true);
  const text::ShapedToken& b = face->shape(u"Wave", 20, true);
  EXPECT_EQ(&a, &b);
  EXPECT_EQ(a.glyphs.size(), 4u);
  EXPECT_NEAR(face->shape(u"Wave", 40, true).width, 2 * a.width, 0.1);
  EXPECT_LT(a.width, face->shape(u"Wave", 20, false).width);  // "Wa" and "av" kern
  EXPECT_EQ(face->shape(u"Wave", 0, true).width, 0);
}

TEST(FontFace, GlyphCacheHoldsABoundedAmountOfCoverage) {
  text::FontFace* face = text::FaceLibrary::instance().defaultFace();
  ASSERT_NE(face, nullptr);
  const uint32_t w = face->shape(u"W", 20, true).glyphs.at(0).glyph;
  // The largest size, every pen offset, plain, bold and slanted: each of
  // these glyphs is millions of pixels, together several times the bound.
  size_t asked = 0;
  for (int bold = 0; bold < 2; ++bold)
    for (int slant = 0; slant < 2; ++slant)
      for (int sub = 0; sub < 16; ++sub) {
        const text::GlyphBitmap& g = face->glyph(w, 4096, sub % 4, sub / 4, bold, slant);
        ASSERT_GT(g.width * g.height, 1000 * 1000);
        asked += g.alpha.size();
        EXPECT_LE(face->glyphCacheBytes(), text::FontFace::kGlyphCacheBytes);
      }
  EXPECT_GT(asked, 4 * text::FontFace::kGlyphCacheBytes);
  // Small glyphs are still cached: the same one twice is one entry.
  const text::GlyphBitmap* a = &face->glyph(w, 20, 0, 0, false, false);
  EXPECT_EQ(a, &face->glyph(w, 20, 0, 0, false, false));
}
