// Loading sheets into sprites: strips cut into tiles and pre-rotated sheets
// (cache keys, the picture shown for an angle, refused inputs).

#include <gtest/gtest.h>

#include "SpriteTestEnv.h"
#include "engine/FlxSprite.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/graphics/frames/FlxFrame.h"
#include "engine/graphics/frames/FlxFramesCollection.h"
#include "engine/math/FlxPoint.h"
#include "engine/math/FlxRect.h"
#include "engine/system/frontEnds/BitmapFrontEnd.h"
#include "tests/fixtures/TraceCapture.h"

namespace {

class FlxSpriteLoadingTest : public SpriteTestEnv {};

constexpr uint32_t STRIP_RED = 0xFFFF0000u;

}  // namespace

TEST_F(FlxSpriteLoadingTest, AnimatedStripsAreCutIntoTiles) {
  addAsset("strip.png", 128, 32);
  struct Case {
    const char* what;
    int fw, fh;
    int tileW, tileH, count;
  };
  const Case cases[] = {
      {"square tiles of the height", 0, 0, 32, 32, 4},
      {"height only", 0, 16, 32, 16, 8},
      {"width only: as high", 16, 0, 16, 16, 16},
      {"both given", 64, 16, 64, 16, 4},
  };
  for (const Case& c : cases) {
    auto s = make<FlxSprite>();
    s->loadGraphic("strip.png", true, c.fw, c.fh);
    EXPECT_EQ(s->numFrames, c.count) << c.what;
    EXPECT_EQ(s->frameWidth, c.tileW) << c.what;
    EXPECT_EQ(s->frameHeight, c.tileH) << c.what;
    EXPECT_EQ(s->get_width(), c.tileW) << c.what;
  }
  // Not animated: the whole image whatever the sizes say.
  auto whole = make<FlxSprite>();
  whole->loadGraphic("strip.png", false, 16, 16);
  EXPECT_EQ(whole->numFrames, 1);
  EXPECT_EQ(whole->frameWidth, 128);
}

TEST_F(FlxSpriteLoadingTest, TilesThatDoNotFitLeaveTheSpriteAsItWas) {
  addAsset("small.png", 8, 8);
  addAsset("strip.png", 128, 32);
  TraceCapture traces;
  auto s = make<FlxSprite>();
  s->loadGraphic("strip.png", true);
  Ref<FlxFramesCollection> before = s->get_frames();
  s->loadGraphic("small.png", true, 16, 16);  // explicit sizes are not capped
  EXPECT_EQ(s->get_frames(), before);
  EXPECT_EQ(s->frameWidth, 32);
  EXPECT_TRUE(traces.mentions("16x16"));
}

TEST_F(FlxSpriteLoadingTest, PreRotatedSheetsShowThePictureForTheAngle) {
  // An 8 × 8 picture whose left half is red: turned a quarter clockwise its
  // top half is red.
  auto brush = platform::BitmapData::create(8, 8, true, 0);
  brush->fillRect(platform::Rectangle(0, 0, 4, 8), STRIP_RED);
  Ref<FlxGraphic> g = FlxG::bitmap->add(brush, false, nullptr);
  auto s = make<FlxSprite>();
  s->loadRotatedGraphic(g, 4);
  EXPECT_EQ(s->bakedRotationAngle, 90);
  EXPECT_EQ(s->numFrames, 4);
  EXPECT_EQ(s->frameWidth, 8);
  EXPECT_TRUE(FlxG::bitmap->checkCache(g->key + ":4:false"));

  s->set_angle(90);
  s->drawFrame();
  ASSERT_NE(s->framePixels, nullptr);
  EXPECT_EQ(s->framePixels->getPixel32(2, 1), STRIP_RED);
  EXPECT_EQ(s->framePixels->getPixel32(6, 1), STRIP_RED);
  EXPECT_EQ(s->framePixels->getPixel32(2, 6) >> 24, 0u);
  // Turned half way: the right half is red.
  s->set_angle(180);
  s->drawFrame();
  EXPECT_EQ(s->framePixels->getPixel32(6, 4), STRIP_RED);
  EXPECT_EQ(s->framePixels->getPixel32(1, 4) >> 24, 0u);

  // The drawn frame is the picture, never turned again by the matrix.
  s->draw();
  ASSERT_EQ(bt_test::drawCount(*camera), 1);
  EXPECT_NEAR(bt_test::lastDraw(*camera).matrix.a, 1, 1e-12);
  EXPECT_NEAR(bt_test::lastDraw(*camera).matrix.b, 0, 1e-12);

  // A second sprite finds the sheet in the cache.
  auto again = make<FlxSprite>();
  again->loadRotatedGraphic(g, 4);
  EXPECT_EQ(again->get_graphic(), s->get_graphic());
}

TEST_F(FlxSpriteLoadingTest, PreRotatedPicturesOfAStripAreKeyedByTheirNumber) {
  addAsset("ships", 96, 32);
  auto s = make<FlxSprite>();
  s->loadRotatedGraphic("ships", 16, 5);  // three squares: picture 5 is picture 2
  ASSERT_NE(s->get_graphic(), nullptr);
  EXPECT_EQ(s->get_graphic()->key, "ships:2:16:false");
  EXPECT_EQ(s->bakedRotationAngle, 22.5);

  // A strip narrower than high has no whole square: the number stays and
  // the square is read from outside the image (transparent).
  auto narrow = platform::BitmapData::create(16, 32, true, STRIP_RED);
  Ref<FlxGraphic> n = FlxG::bitmap->add(narrow, false, nullptr);
  auto t = make<FlxSprite>();
  t->loadRotatedGraphic(n, 16, 3);
  ASSERT_NE(t->get_graphic(), nullptr);
  EXPECT_EQ(t->get_graphic()->key, n->key + ":3:16:false");
  t->drawFrame();
  EXPECT_EQ(t->framePixels->getPixel32(16, 16), 0u);
}

TEST_F(FlxSpriteLoadingTest, PreRotatedSheetsWithABuffer) {
  auto brush = platform::BitmapData::create(10, 6, true, STRIP_RED);
  Ref<FlxGraphic> g = FlxG::bitmap->add(brush, false, nullptr);
  auto s = make<FlxSprite>();
  s->loadRotatedGraphic(g, 8, -1, false, true);
  EXPECT_EQ(s->frameWidth, 15);  // the larger side × 1.5
  EXPECT_EQ(s->get_width(), 10);  // the hitbox is the picture
  EXPECT_EQ(s->get_height(), 6);
  EXPECT_EQ(s->offset->get_x(), 2.5);
  EXPECT_EQ(s->offset->get_y(), 4.5);
}

TEST_F(FlxSpriteLoadingTest, PreRotatedSheetsRefuseWhatCannotBeTurned) {
  TraceCapture traces;
  auto brush = platform::BitmapData::create(8, 8, true, STRIP_RED);
  Ref<FlxGraphic> g = FlxG::bitmap->add(brush, false, nullptr);
  auto s = make<FlxSprite>();
  s->makeGraphic(3, 3);
  Ref<FlxFramesCollection> kept = s->get_frames();
  s->loadRotatedGraphic(g, 0);
  s->loadRotatedGraphic(g, -4);
  EXPECT_EQ(s->get_frames(), kept);
  EXPECT_EQ(s->bakedRotationAngle, 0);
  // A strip of height 0 holds no square: no division by its height.
  auto flat = platform::BitmapData::create(8, 0, true, 0);
  Ref<FlxGraphic> f = FlxG::bitmap->add(flat, false, nullptr);
  s->loadRotatedGraphic(f, 4, 2);
  EXPECT_EQ(s->get_frames(), kept);
  s->loadRotatedGraphic("missing.png", 4);
  EXPECT_EQ(s->get_frames(), kept);
  EXPECT_TRUE(traces.mentions("missing.png"));
}

TEST_F(FlxSpriteLoadingTest, PreRotatedFramesAreCachedByNameOrRectangle) {
  auto sheet = platform::BitmapData::create(32, 48, true, STRIP_RED);
  Ref<FlxGraphic> g = FlxG::bitmap->add(sheet, false, nullptr);
  auto frames = make<FlxFramesCollection>(g, FlxFrameCollectionType::USER("parts"));
  Ref<FlxFrame> named = frames->addAtlasFrame(FlxRect::get(0, 0, 16, 16), FlxPoint::get(16, 16),
                                              FlxPoint::get(0, 0), std::string("wing"));
  Ref<FlxFrame> plain = frames->addSpriteSheetFrame(FlxRect::get(0, 32, 16, 16));
  auto s = make<FlxSprite>();
  s->loadRotatedFrame(named, 8);
  EXPECT_TRUE(FlxG::bitmap->checkCache(g->key + ":wing"));
  EXPECT_EQ(s->get_graphic()->key, g->key + ":wing:8:false");
  s->loadRotatedFrame(plain, 8);
  EXPECT_TRUE(FlxG::bitmap->checkCache(g->key + ":(x: 0 | y: 32 | w: 16 | h: 16)"));
  EXPECT_EQ(s->numFrames, 8);
}
