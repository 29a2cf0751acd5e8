// Asset paths, fonts, scaled images and their cache keys, the resize rule
// and the bitmap-to-layer converters of `U`. Scaled images are drawn by the
// renderer and read back pixel by pixel.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <utility>

#include "UTestEnv.h"
#include "engine/FlxSprite.h"
#include "engine/addons/ui/FlxUISprite.h"
#include "engine/addons/ui/FontFixer.h"
#include "engine/addons/ui/U.h"
#include "engine/math/FlxPoint.h"
#include "engine/system/frontEnds/BitmapFrontEnd.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"

namespace {

using List = std::vector<Dynamic>;

constexpr uint32_t kRed = 0xFFFF0000u, kBlue = 0xFF0000FFu, kGreen = 0xFF00FF00u, kWhite = 0xFFFFFFFFu;

bool near(uint32_t actual, uint32_t expected, int tol = 3) {
  for (int s : {24, 16, 8, 0})
    if (std::abs(static_cast<int>((actual >> s) & 0xFF) - static_cast<int>((expected >> s) & 0xFF)) > tol) return false;
  return true;
}

// 20 × 10: the left half red, the right half blue.
Ref<platform::BitmapData> halves() {
  auto b = platform::BitmapData::create(20, 10, true, kRed);
  b->fillRect(platform::Rectangle(10, 0, 10, 10), kBlue);
  return b;
}

class UAssets : public UTestEnv {
 protected:
  void SetUp() override {
    UTestEnv::SetUp();
    addImage("assets/gfx/btn.png", *halves());
    registerAssets();
  }
  void TearDown() override {
    FontFixer::reset();  // fonts registered by name stay for the process otherwise
    UTestEnv::TearDown();
  }
  Ref<FlxGraphic> cached(const std::string& key) { return FlxG::bitmap->get(key); }
};

TEST(UPaths, ImageSoundAndFontPathsFromShortIds) {
  struct Case {
    std::string got, expected;
  };
  const Case cases[] = {
      {U::get_gfx("button"), "assets/gfx/button.png"},
      {U::get_gfx("photo.jpg"), "assets/gfx/photo.jpg"},
      {U::get_gfx("raw:img/x.png"), "img/x.png"},
      {U::get_gfx("RAW:img/x"), "img/x.png"},
      {U::get_gfx("assets/gfx/ui/a"), "assets/gfx/ui/a.png"},
      {U::get_gfx("map.stitch.txt"), "assets/gfx/map.stitch.txt"},
      {U::get_gfx(".png"), "assets/gfx/.png.png"},  // not longer than 4: the extension stays
      {U::gfx("My-Button", "ui", "", "skin"), "assets/gfx/ui/my_button.png"},
      {U::gfx("btn", "a", "b", "c", "d"), "assets/gfx/a/b/c/d/btn.png"},
      {U::gfx("x", "", "b"), "assets/gfx/x.png"},
      {U::gfx("RAW:Img/My-Pic"), "img/my-pic.png"},
      {U::sfx("click"), "assets/sfx/click.ogg"},
      {U::sfx("RAW:snd/x"), "snd/x.ogg"},
      {U::sfx("raw:snd/x"), "assets/sfx/raw:snd/x.ogg"},
      {U::fontStr("vera", "Italic"), "assets/fonts/verai"},
      {U::fontStr("vera", "Bold"), "assets/fonts/verab"},
      {U::fontStr("vera", "italic-bold"), "assets/fonts/veraz"},
      {U::fontStr("vera", "heavy"), "assets/fonts/vera"},
      {U::fontStr("assets/fonts/vera", "z"), "assets/fonts/veraz"},
      {U::_font("vera", "i"), "assets/fonts/verai"},
      {U::fixSlash("a/b/c"), "a\\b\\c"},
      {U::slash(), "\\"},
      {U::endline(), "\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST(UPaths, BuildWordsOfThisProgramOnly) {
  for (const char* yes : {"windows", "WINDOWS", "cpp", "Desktop", "lime_next", "next", "sys"})
    EXPECT_TRUE(U::checkBuildDefine(yes)) << yes;
  for (const char* no : {"html5", "", "mac", "flash", "windows "}) EXPECT_FALSE(U::checkBuildDefine(no)) << no;
}

TEST_F(UAssets, FontFallsBackToOtfOnlyWhenThatExists) {
  TraceCapture traces;  // the files are not real fonts: the font fixer says so
  addFile("assets/fonts/verab.otf", "x", "FONT");
  addFile("assets/fonts/mono.ttf", "x", "FONT");
  registerAssets();
  EXPECT_EQ(U::font("vera", "bold"), "assets/fonts/verab.otf");
  EXPECT_EQ(U::font("mono"), "assets/fonts/mono.ttf");
  // Neither exists: the ".ttf" path all the same.
  EXPECT_EQ(U::font("gone", "i"), "assets/fonts/gonei.ttf");
  // An extension already in the name is not added twice.
  EXPECT_EQ(U::font("mono.ttf"), "assets/fonts/mono.ttf");
}

TEST_F(UAssets, FontsAreRegisteredUnderTheirOwnNames) {
  FontFixer::reset();
  std::filesystem::create_directories(root + "/assets/fonts");
  std::filesystem::copy_file(std::string(BT_BINARY_DIR) + "/fonts/DejaVuSans.ttf", root + "/assets/fonts/sans.ttf");
  assets.push_back({"assets/fonts/sans.ttf", "FONT"});
  registerAssets();
  EXPECT_EQ(U::font("sans"), "assets/fonts/sans.ttf");
  EXPECT_EQ(FontFixer::fix("DejaVu Sans"), "assets/fonts/sans.ttf");
}

TEST_F(UAssets, ScaledImageIsPaintedOnceUnderItsSizeKey) {
  const auto key = U::loadScaledImage("btn", 40, 20, false);
  ASSERT_TRUE(key);
  EXPECT_EQ(*key, "assets/gfx/btn.png_40x20_unsmoothed");
  Ref<FlxGraphic> g = cached(*key);
  ASSERT_TRUE(g);
  ASSERT_EQ(g->width, 40);
  ASSERT_EQ(g->height, 20);
  EXPECT_TRUE(near(g->get_bitmap()->getPixel32(2, 2), kRed));
  EXPECT_TRUE(near(g->get_bitmap()->getPixel32(17, 17), kRed));
  EXPECT_TRUE(near(g->get_bitmap()->getPixel32(22, 2), kBlue));
  EXPECT_TRUE(near(g->get_bitmap()->getPixel32(39, 19), kBlue));

  // The same size again is served from the cache.
  EXPECT_EQ(U::loadScaledImage("btn", 40.7, 20.2, false), key);
  EXPECT_EQ(cached(*key), g);

  // A negative side keeps the source's.
  EXPECT_EQ(U::loadScaledImage("btn", -1, 20, false), "assets/gfx/btn.png_20x20_unsmoothed");
  ASSERT_TRUE(cached("assets/gfx/btn.png_20x20_unsmoothed"));
  EXPECT_EQ(cached("assets/gfx/btn.png_20x20_unsmoothed")->width, 20);
  EXPECT_EQ(cached("assets/gfx/btn.png_20x20_unsmoothed")->height, 20);
}

// Two callers asking for the same source at the same size with other
// drawing flags each get pixels drawn with their own flags, whichever asks
// first.
TEST_F(UAssets, ScaledCopiesWithOtherFlagsAreNotShared) {
  // Twice the size: the destination pixel 19 samples the source at 9.75,
  // between the last red column and the first blue one.
  struct Case {
    const char* what;
    std::function<std::optional<std::string>(bool smooth)> load;
  };
  const Case cases[] = {
      {"by size", [](bool smooth) { return U::loadScaledImage("btn", 40, 20, smooth); }},
      {"by factor", [](bool smooth) { return U::loadMonoScaledImage("btn", 2, smooth); }},
      {"by height", [](bool smooth) { return U::loadImageScaleToHeight("btn", 20, smooth); }},
  };
  for (const Case& c : cases) {
    for (bool smoothFirst : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (smoothFirst ? ", smoothed first" : ", unsmoothed first"));
      FlxG::bitmap->clearCache();
      const auto first = c.load(smoothFirst), second = c.load(!smoothFirst);
      ASSERT_TRUE(first && second);
      EXPECT_NE(*first, *second);
      const auto& smoothKey = smoothFirst ? *first : *second;
      const auto& sharpKey = smoothFirst ? *second : *first;
      ASSERT_TRUE(cached(smoothKey) && cached(sharpKey));
      EXPECT_TRUE(near(cached(sharpKey)->get_bitmap()->getPixel32(19, 5), kRed));
      const uint32_t blended = cached(smoothKey)->get_bitmap()->getPixel32(19, 5);
      EXPECT_FALSE(near(blended, kRed, 16)) << std::hex << blended;
      EXPECT_FALSE(near(blended, kBlue, 16)) << std::hex << blended;
    }
  }
  // The matte shapes the pixels too: a copy without it is not handed to a
  // caller that asks for it, nor the other way round.
  auto b = platform::BitmapData::create(2, 1, true, 0x80FF0000u);
  addImage("assets/gfx/glass.png", *b);
  registerAssets();
  for (bool matteFirst : {true, false}) {
    SCOPED_TRACE(matteFirst ? "matte first" : "plain first");
    FlxG::bitmap->clearCache();
    const auto first = U::loadMonoScaledImage("glass", 2, false, false, matteFirst);
    const auto second = U::loadMonoScaledImage("glass", 2, false, false, !matteFirst);
    ASSERT_TRUE(first && second);
    const auto& matte = matteFirst ? *first : *second;
    const auto& plain = matteFirst ? *second : *first;
    EXPECT_TRUE(near(cached(matte)->get_bitmap()->getPixel32(1, 1), 0x80800000u));
    EXPECT_TRUE(near(cached(plain)->get_bitmap()->getPixel32(1, 1), 0x80FF0000u));
  }
}

TEST_F(UAssets, UnscaledOrMissingImagesPaintNothing) {
  TraceCapture traces;
  EXPECT_EQ(U::loadScaledImage("btn", 20.005, 10), "assets/gfx/btn.png");
  EXPECT_EQ(U::loadScaledImage("btn", -1, -1), "assets/gfx/btn.png");
  EXPECT_FALSE(cached("assets/gfx/btn.png"));
  EXPECT_FALSE(U::loadScaledImage("nothing", 40, 20));
  EXPECT_FALSE(U::loadMonoScaledImage("nothing", 2));
  EXPECT_FALSE(U::loadImageScaleToHeight("nothing", 2));
  EXPECT_FALSE(U::scaleTileBmp("assets/gfx/nothing.png", 2, 16, 16));
  // A missing tile sheet stores nothing but still names its key.
  EXPECT_EQ(U::scaleAndStoreTileset("assets/gfx/nothing.png", 2, 16, 16), "assets/gfx/nothing.png_x2_16x16");
  EXPECT_FALSE(cached("assets/gfx/nothing.png_x2_16x16"));
}

TEST_F(UAssets, AbsurdSizesAreRefusedBeforeAllocating) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  const int tooBig = FlxG::bitmap->get_maxTextureSize() + 1;
  struct Case {
    double w, h;
  };
  const Case cases[] = {{nan, 10}, {40, nan}, {inf, 10}, {0, 20}, {40, 0.5}, {double(tooBig), 10}, {10, double(tooBig)}};
  for (const Case& c : cases) {
    TraceCapture traces;
    EXPECT_FALSE(U::loadScaledImage("btn", c.w, c.h)) << c.w << " x " << c.h;
    EXPECT_TRUE(traces.mentions("refused the size")) << c.w << " x " << c.h;
  }
  TraceCapture traces;
  EXPECT_FALSE(U::loadMonoScaledImage("btn", 1e6));
  EXPECT_FALSE(U::loadMonoScaledImage("btn", 0.01));  // 0.2 × 0.1 pixels
  EXPECT_FALSE(U::scaleTileBmp("assets/gfx/btn.png", 2, 0, 10));
  EXPECT_FALSE(U::scaleTileBmp("assets/gfx/btn.png", 2, 10, -3));
  EXPECT_FALSE(U::scaleTileBmp("assets/gfx/btn.png", nan, 10, 10));
  EXPECT_FALSE(U::scaleTileBmp("assets/gfx/btn.png", 2, 10, 10, tooBig, 20));
  EXPECT_EQ(traces.count("refused"), 6);
  for (const char* k : {"assets/gfx/btn.png_ScaleX1000000", "assets/gfx/btn.png_ScaleX0.01"})
    EXPECT_FALSE(cached(k)) << k;
}

TEST_F(UAssets, SheetsOfTooManyTilesAreRefused) {
  addImage("assets/gfx/dots.png", *platform::BitmapData::create(200, 100, true, kRed));
  registerAssets();
  TraceCapture traces;
  // 20000 one-pixel tiles would be 20000 draws.
  EXPECT_FALSE(U::scaleTileBmp("assets/gfx/dots.png", 2, 1, 1));
  EXPECT_TRUE(traces.mentions("refused 20000 tiles"));
  // 200 tiles of 10 × 1 are painted.
  Ref<platform::BitmapData> ok = U::scaleTileBmp("assets/gfx/dots.png", 2, 10, 10, -1, -1, false);
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->width(), 400);
  EXPECT_TRUE(near(ok->getPixel32(399, 199), kRed));
}

TEST_F(UAssets, ScaledCopiesLeaveTheCacheWithTheirLastUser) {
  const auto key = U::loadScaledImage("btn", 40, 20);
  ASSERT_TRUE(key);
  Ref<FlxGraphic> g = cached(*key);
  ASSERT_TRUE(g);
  EXPECT_FALSE(g->persist);  // although graphics are persistent by default here
  g->set_useCount(1);
  g->set_useCount(0);
  EXPECT_FALSE(cached(*key));
  EXPECT_TRUE(g->isDestroyed);
  // Asked again, the copy is painted again.
  EXPECT_EQ(U::loadScaledImage("btn", 40, 20), key);
  ASSERT_TRUE(cached(*key));
  EXPECT_NE(cached(*key), g);
  // Unused copies go at a state switch's cache clearing.
  FlxG::bitmap->clearCache();
  EXPECT_FALSE(cached(*key));
}

TEST_F(UAssets, OneFactorScalingAndItsPlainCase) {
  EXPECT_EQ(U::loadMonoScaledImage("btn", 2, false), "assets/gfx/btn.png_ScaleX2_unsmoothed");
  Ref<FlxGraphic> g = cached("assets/gfx/btn.png_ScaleX2_unsmoothed");
  ASSERT_TRUE(g);
  EXPECT_EQ(g->width, 40);
  EXPECT_EQ(g->height, 20);
  EXPECT_TRUE(near(g->get_bitmap()->getPixel32(19, 10), kRed));
  EXPECT_TRUE(near(g->get_bitmap()->getPixel32(20, 10), kBlue));
  EXPECT_FALSE(g->persist);

  EXPECT_EQ(U::loadMonoScaledImage("btn", 0.5), "assets/gfx/btn.png_ScaleX0.5");
  ASSERT_TRUE(cached("assets/gfx/btn.png_ScaleX0.5"));
  EXPECT_EQ(cached("assets/gfx/btn.png_ScaleX0.5")->width, 10);

  // Close to 1: the source itself goes into the cache under its path.
  EXPECT_EQ(U::loadMonoScaledImage("btn", 1.0005), "assets/gfx/btn.png");
  ASSERT_TRUE(cached("assets/gfx/btn.png"));
  EXPECT_EQ(cached("assets/gfx/btn.png")->width, 20);

  // From the cache: the graphic under the path is the source.
  EXPECT_EQ(U::loadMonoScaledImage("btn", 3, true, true), "assets/gfx/btn.png_ScaleX3_fromcache");
  ASSERT_TRUE(cached("assets/gfx/btn.png_ScaleX3_fromcache"));
  EXPECT_EQ(cached("assets/gfx/btn.png_ScaleX3_fromcache")->width, 60);
  EXPECT_FALSE(U::loadMonoScaledImage("other", 3, false, true));

  // By height: 20 pixels high is twice the source.
  EXPECT_EQ(U::loadImageScaleToHeight("btn", 20), "assets/gfx/btn.png_ScaleX2");
  EXPECT_EQ(U::loadImageScaleToHeight("btn", 20, false), "assets/gfx/btn.png_ScaleX2_unsmoothed");
}

TEST_F(UAssets, ScaleNotAboveZeroIsAnError) {
  for (double scale : {0.0, -2.0, std::numeric_limits<double>::quiet_NaN()}) {
    try {
      U::loadMonoScaledImage("btn", scale);
      ADD_FAILURE() << "no error for " << scale;
    } catch (const Error& e) {
      EXPECT_EQ(std::string(e.what()).rfind("Error! Scale must be positive & > 0! (Scale was = ", 0), 0u) << e.what();
    }
  }
  try {
    U::loadMonoScaledImage("btn", -0.5);
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "Error! Scale must be positive & > 0! (Scale was = -0.5)");
  }
}

TEST_F(UAssets, BlackMatteDarkensTranslucentPixelsAndKeepsAlpha) {
  // Opaque red, half-transparent red, transparent: one column each, 3 × 1.
  auto b = platform::BitmapData::create(3, 1, true, 0);
  b->setPixel32(0, 0, kRed);
  b->setPixel32(1, 0, 0x80FF0000u);
  addImage("assets/gfx/glass.png", *b);
  registerAssets();
  const auto key = U::loadMonoScaledImage("glass", 2, false, false, true);
  ASSERT_EQ(key, "assets/gfx/glass.png_ScaleX2_unsmoothed_blackmatte");
  Ref<FlxGraphic> g = cached(*key);
  ASSERT_TRUE(g);
  ASSERT_EQ(g->width, 6);
  EXPECT_TRUE(near(g->get_bitmap()->getPixel32(1, 1), kRed));
  // Red at half strength laid on black: half-bright red, alpha kept at one half.
  EXPECT_TRUE(near(g->get_bitmap()->getPixel32(3, 1), 0x80800000u)) << std::hex << g->get_bitmap()->getPixel32(3, 1);
  EXPECT_EQ(g->get_bitmap()->getPixel32(5, 1) >> 24, 0u);
}

// The matte is laid at any scale, also at about 1, where the plain source
// would otherwise be handed back; without the matte that stays the path.
TEST_F(UAssets, BlackMatteIsLaidAlsoAtTheSourceSize) {
  auto b = platform::BitmapData::create(2, 1, true, 0x80FF0000u);
  addImage("assets/gfx/glass.png", *b);
  registerAssets();
  for (double scale : {1.0, 1.0005, 0.9995}) {
    SCOPED_TRACE(scale);
    FlxG::bitmap->clearCache();
    const auto matte = U::loadMonoScaledImage("glass", scale, true, false, true);
    const auto plain = U::loadMonoScaledImage("glass", scale, true, false, false);
    ASSERT_TRUE(matte && plain);
    EXPECT_EQ(*plain, "assets/gfx/glass.png");
    ASSERT_NE(*matte, *plain);
    Ref<FlxGraphic> m = cached(*matte), p = cached(*plain);
    ASSERT_TRUE(m && p);
    EXPECT_EQ(m->width, 2);
    EXPECT_EQ(m->height, 1);
    // Red at half strength laid on black; the plain source keeps its red.
    EXPECT_TRUE(near(m->get_bitmap()->getPixel32(1, 0), 0x80800000u)) << std::hex << m->get_bitmap()->getPixel32(1, 0);
    EXPECT_TRUE(near(p->get_bitmap()->getPixel32(1, 0), 0x80FF0000u)) << std::hex << p->get_bitmap()->getPixel32(1, 0);
  }
}

// A source taken from the graphic cache may differ from the file under the
// same path: copies scaled from one are never handed out for the other,
// whichever is asked for first.
TEST_F(UAssets, CopiesFromTheCacheAndFromTheFileAreKeptApart) {
  const std::string path = "assets/gfx/btn.png";
  for (bool cacheFirst : {true, false}) {
    SCOPED_TRACE(cacheFirst ? "from the cache first" : "from the file first");
    FlxG::bitmap->clearCache();
    // A green bitmap under the file's path, unlike the file's red and blue.
    Ref<FlxGraphic> green = FlxG::bitmap->add(platform::BitmapData::create(20, 10, true, kGreen), false, &path);
    ASSERT_TRUE(green);
    const auto first = U::loadMonoScaledImage("btn", 2, false, cacheFirst);
    const auto second = U::loadMonoScaledImage("btn", 2, false, !cacheFirst);
    ASSERT_TRUE(first && second);
    const auto& fromCache = cacheFirst ? *first : *second;
    const auto& fromFile = cacheFirst ? *second : *first;
    ASSERT_NE(fromCache, fromFile);
    ASSERT_TRUE(cached(fromCache) && cached(fromFile));
    EXPECT_TRUE(near(cached(fromCache)->get_bitmap()->getPixel32(5, 5), kGreen));
    EXPECT_TRUE(near(cached(fromFile)->get_bitmap()->getPixel32(5, 5), kRed));
    EXPECT_TRUE(near(cached(fromFile)->get_bitmap()->getPixel32(35, 5), kBlue));
  }
}

// 64 × 32, four 16 × 16 tiles per row, two rows; each tile white with a
// coloured 8 × 8 top-left corner (red, green, blue, then black, in turn).
Ref<platform::BitmapData> tileSheet() {
  auto b = platform::BitmapData::create(64, 32, true, kWhite);
  const uint32_t corner[] = {kRed, kGreen, kBlue, 0xFF000000u};
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 4; ++c) b->fillRect(platform::Rectangle(c * 16, r * 16, 8, 8), corner[(r * 4 + c) % 4]);
  return b;
}

TEST_F(UAssets, TileSheetScalesEveryTileOnItsOwn) {
  addImage("assets/gfx/tiles.png", *tileSheet());
  registerAssets();
  const std::string key = U::scaleAndStoreTileset("assets/gfx/tiles.png", 2, 16, 16, -1, -1, false);
  EXPECT_EQ(key, "assets/gfx/tiles.png_x2_16x16_unsmoothed");
  Ref<FlxGraphic> g = cached(key);
  ASSERT_TRUE(g);
  ASSERT_EQ(g->width, 128);
  ASSERT_EQ(g->height, 64);
  const uint32_t corner[] = {kRed, kGreen, kBlue, 0xFF000000u};
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 4; ++c) {
      EXPECT_TRUE(near(g->get_bitmap()->getPixel32(c * 32 + 8, r * 32 + 8), corner[(r * 4 + c) % 4])) << c << "," << r;
      EXPECT_TRUE(near(g->get_bitmap()->getPixel32(c * 32 + 24, r * 32 + 24), kWhite)) << c << "," << r;
    }
  // Stored once: the second call returns the key and leaves the graphic.
  EXPECT_EQ(U::scaleAndStoreTileset("assets/gfx/tiles.png", 2, 16, 16, -1, -1, false), key);
  EXPECT_EQ(cached(key), g);
  EXPECT_FALSE(g->persist);

  // A given tile size clips each scaled tile to it: a 16 × 16 cell shows
  // the tile's coloured quarter at twice its size, nothing of its neighbours.
  Ref<platform::BitmapData> clipped = U::scaleTileBmp("assets/gfx/tiles.png", 2, 16, 16, 16, 16, false);
  ASSERT_TRUE(clipped);
  EXPECT_EQ(clipped->width(), 64);
  EXPECT_EQ(clipped->height(), 32);
  for (int c = 0; c < 4; ++c) {
    EXPECT_TRUE(near(clipped->getPixel32(c * 16 + 1, 1), corner[c])) << c;
    EXPECT_TRUE(near(clipped->getPixel32(c * 16 + 14, 14), corner[c])) << c;
  }

  // Scale 1 gives a copy of the sheet, not the sheet.
  Ref<platform::BitmapData> same = U::scaleTileBmp("assets/gfx/tiles.png", 1, 16, 16);
  ASSERT_TRUE(same);
  EXPECT_EQ(same->width(), 64);
  EXPECT_EQ(same->getPixel32(1, 17), kRed);
}

// Sheets of one source at one scale cut into other tiles, cropped to other
// tile sides or drawn with other smoothing each get their own pixels,
// whichever is asked for first.
TEST_F(UAssets, TileSheetsCutOrDrawnOtherwiseAreNotShared) {
  addImage("assets/gfx/tiles.png", *tileSheet());
  registerAssets();
  // 2 × (16 × 16) tiles of the 64 × 32 sheet: 128 × 64, the red corner
  // scaled to 16 × 16 and unblended at its edge (pixel 15).
  struct Sheet {
    int32_t tw, th, nw, nh;
    bool smooth;
    int width, height;
    bool blendedEdge;
  };
  const Sheet base{16, 16, -1, -1, false, 128, 64, false};
  struct Case {
    const char* what;
    Sheet other;
  };
  const Case cases[] = {
      // 24 wide: two columns of 48 pixels each.
      {"wider tiles", {24, 16, -1, -1, false, 96, 64, false}},
      // Cells of 16 × 16: four columns and two rows of them.
      {"given tile sides", {16, 16, 16, 16, false, 64, 32, false}},
      {"smoothed", {16, 16, -1, -1, true, 128, 64, true}},
  };
  auto load = [](const Sheet& s) {
    return U::scaleAndStoreTileset("assets/gfx/tiles.png", 2, s.tw, s.th, s.nw, s.nh, s.smooth);
  };
  for (const Case& c : cases) {
    for (bool baseFirst : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (baseFirst ? ", plain first" : ", other first"));
      FlxG::bitmap->clearCache();
      const std::string first = load(baseFirst ? base : c.other);
      const std::string second = load(baseFirst ? c.other : base);
      ASSERT_NE(first, second);
      for (const auto& [key, sheet] : {std::pair{first, baseFirst ? base : c.other},
                                      std::pair{second, baseFirst ? c.other : base}}) {
        Ref<FlxGraphic> g = cached(key);
        ASSERT_TRUE(g) << key;
        EXPECT_EQ(g->width, sheet.width) << key;
        EXPECT_EQ(g->height, sheet.height) << key;
        EXPECT_TRUE(near(g->get_bitmap()->getPixel32(1, 1), kRed)) << key;
        if (sheet.width == 128) {
          const uint32_t edge = g->get_bitmap()->getPixel32(15, 5);
          EXPECT_EQ(!near(edge, kRed, 16), sheet.blendedEdge) << key << " " << std::hex << edge;
        }
      }
    }
  }
}

TEST_F(UAssets, BitmapsByKeyGraphicOrThemselves) {
  // Not cached yet: read from the asset library, without the platform's cache.
  Ref<platform::BitmapData> fromAsset = U::getBmp(std::string("assets/gfx/btn.png"));
  ASSERT_TRUE(fromAsset);
  EXPECT_EQ(fromAsset->width(), 20);
  EXPECT_FALSE(platform::Assets::cache().hasBitmapData("assets/gfx/btn.png"));
  // Cached: the graphic's own bitmap.
  auto own = platform::BitmapData::create(3, 3);
  const std::string key = "assets/gfx/btn.png";
  Ref<FlxGraphic> g = FlxG::bitmap->add(own, false, &key);
  EXPECT_EQ(U::getBmp(key), own);
  EXPECT_EQ(U::getBmp(g), own);
  EXPECT_EQ(U::getBmp(Dynamic(g)), own);
  EXPECT_EQ(U::getBmp(Dynamic(key)), own);
  EXPECT_EQ(U::getBmp(Dynamic(fromAsset)), fromAsset);
  EXPECT_FALSE(U::getBmp(Dynamic(3)));
  EXPECT_FALSE(U::getBmp(Dynamic()));
  TraceCapture quiet;
  EXPECT_FALSE(U::getBmp(std::string("assets/gfx/none.png")));
}

TEST(UResize, RatioKeptOnTheAskedAxisAndAtLeastOnePixel) {
  struct Case {
    double ratio;
    int axis;
    double w, h, ew, eh;
  };
  const Case cases[] = {
      {2, 0, 100, 100, 200, 100}, {2, 1, 100, 100, 100, 50}, {0, 0, 0.5, 3, 1, 3},
      {2, 1, 100, 50, 100, 50},   {-1, 0, 7, 9, 7, 9},       {0.5, 1, 0.2, 100, 1, 1},
      {1, 0, std::nan(""), 5, 1, 5},  // NaN has no integer part of 1 or more
  };
  for (const Case& c : cases) {
    Ref<FlxPoint> p = U::applyResize(c.ratio, c.axis, c.w, c.h);
    EXPECT_DOUBLE_EQ(p->get_x(), c.ew) << c.ratio << " " << c.axis << " " << c.w << " " << c.h;
    EXPECT_DOUBLE_EQ(p->get_y(), c.eh) << c.ratio << " " << c.axis << " " << c.w << " " << c.h;
  }
  // The point given is the one written.
  auto mine = make<FlxPoint>(0, 0);
  EXPECT_EQ(U::applyResize(1, 0, 4, 2, mine), mine);
  EXPECT_DOUBLE_EQ(mine->get_x(), 2);
}

TEST(ULayers, PixelsOfOneColourAsOnesAndZeros) {
  auto b = platform::BitmapData::create(2, 2, true, 0xFF000000u);
  b->setPixel32(0, 0, kRed);
  EXPECT_EQ(U::bmpToCSVLayer(0xFF0000, *b), "1, 0\n0, 0");
  EXPECT_EQ(U::bmpToCSVLayer(kRed, *b), "0, 0\n0, 0");  // alpha bits never match
  EXPECT_EQ(U::bmpToArrayIntLayer(0xFF0000, *b), (std::vector<int32_t>{1, 0, 0, 0}));
  EXPECT_EQ(U::bmpToArrayIntLayer(0, *b), (std::vector<int32_t>{0, 1, 1, 1}));
}

TEST_F(UAssets, SharedMatrixAndAccessByName) {
  const Class* u = Class::byName("engine.addons.ui.U");
  ASSERT_TRUE(u);
  Dynamic cls(u);
  U::getMatrix();
  U::initClass();
  EXPECT_TRUE(Reflect::field(cls, "_matrix").isNull());
  platform::Matrix& m = U::getMatrix();
  EXPECT_EQ(&m, &U::getMatrix());
  EXPECT_TRUE(m == platform::Matrix());

  EXPECT_EQ(Reflect::callMethod(cls, "gfx", List{"My-Btn", "ui"}).asString(), "assets/gfx/ui/my_btn.png");
  EXPECT_EQ(Reflect::callMethod(cls, "loadScaledImage", List{"btn", 40, 20}).asString(), "assets/gfx/btn.png_40x20");
  {
    TraceCapture traces;
    EXPECT_TRUE(Reflect::callMethod(cls, "loadScaledImage", List{"nothing", 40, 20}).isNull());
    EXPECT_TRUE(traces.mentions("assets/gfx/nothing.png"));
  }

  Reflect::setField(cls, "_matrix", Dynamic::record({{"a", 2}, {"b", 0}, {"c", 0}, {"d", 3}, {"tx", 1}, {"ty", 4}}));
  EXPECT_TRUE(*U::_matrix == platform::Matrix(2, 0, 0, 3, 1, 4));
  EXPECT_EQ(Reflect::field(cls, "_matrix").get("d").asNumber(), 3);
  EXPECT_THROW(Reflect::setField(cls, "_matrix", Dynamic("identity")), Error);
  EXPECT_THROW(Reflect::setField(cls, "_matrix", Dynamic::record({{"a", "x"}})), Error);
  EXPECT_TRUE(*U::_matrix == platform::Matrix(2, 0, 0, 3, 1, 4));
  EXPECT_THROW(Reflect::callMethod(cls, "loadScaledImage", List{"btn", "wide", 20}), Error);
}

TEST_F(UAssets, SpriteShortcutsShowTheGraphic) {
  const std::string key = "assets/gfx/btn.png";
  Ref<FlxSprite> plain = U::fs(FlxGraphicSource(key));
  Ref<FlxUISprite> layout = U::fsx(FlxGraphicSource(key));
  for (FlxSprite* s : {plain.get(), static_cast<FlxSprite*>(layout.get())}) {
    ASSERT_TRUE(s);
    EXPECT_EQ(s->get_x(), 0);
    EXPECT_EQ(s->get_y(), 0);
    EXPECT_EQ(s->get_width(), 20);
    EXPECT_EQ(s->get_height(), 10);
    ASSERT_TRUE(s->get_graphic());
    EXPECT_EQ(s->get_graphic()->key, key);
  }
}

}  // namespace
