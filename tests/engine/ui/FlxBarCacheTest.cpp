// What bars leave in the graphic cache: shared graphics stay while a bar
// uses them and go with their last user, recolouring over and over leaves
// nothing behind, and a bar's own bitmaps go with it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../SpriteTestEnv.h"
#include "engine/FlxSprite.h"
#include "engine/graphics/frames/FlxImageFrame.h"
#include "engine/system/frontEnds/BitmapFrontEnd.h"
#include "engine/ui/FlxBar.h"
#include "tests/fixtures/TraceCapture.h"

namespace {

class FlxBarCacheTest : public SpriteTestEnv {
 protected:
  static bool cached(const std::string& key) { return FlxG::bitmap->checkCache(key); }
  static void useBlit() {
    FlxG::renderBlit = true;
    FlxG::renderTile = false;
  }
};

}  // namespace

TEST_F(FlxBarCacheTest, TheConstructorsGraphicsAreSharedUnderTheirKeys) {
  auto a = make<FlxBar>();
  auto b = make<FlxBar>(5, 5);
  ASSERT_TRUE(cached("empty: 100x10:0xFF005100"));
  ASSERT_TRUE(cached("filled: 100x10:0xFF00F400"));
  EXPECT_EQ(a->get_graphic(), b->get_graphic());
  EXPECT_EQ(a->get_frontFrames()->parent, b->get_frontFrames()->parent);
  auto bordered = make<FlxBar>(0, 0, std::nullopt, 30, 4, Dynamic(), "", 0, 100, true);
  EXPECT_TRUE(cached("empty: 30x4:0xFF005100,border: 0xFFFFFFFF"));
  EXPECT_TRUE(cached("filled: 30x4:0xFF00F400,border: 0xFFFFFFFF"));

  // One bar going keeps the graphics the other still shows.
  a->destroy();
  EXPECT_TRUE(cached("empty: 100x10:0xFF005100"));
  EXPECT_TRUE(cached("filled: 100x10:0xFF00F400"));
  EXPECT_FALSE(b->get_frontFrames()->parent->isDestroyed);
  b->destroy();
  EXPECT_FALSE(cached("empty: 100x10:0xFF005100"));
  EXPECT_FALSE(cached("filled: 100x10:0xFF00F400"));
}

TEST_F(FlxBarCacheTest, RecolouringOverAndOverLeavesOnlyTheCurrentGraphics) {
  auto b = make<FlxBar>();
  std::vector<std::string> earlier;
  for (uint32_t i = 0; i < 40; ++i) {
    const uint32_t empty = 0xFF000000u | (i << 16), fill = 0xFF000000u | i;
    b->createFilledBar(empty, fill);
    for (const std::string& k : earlier) EXPECT_FALSE(cached(k)) << k;
    earlier = {FlxBar::coloredKey(false, 100, 10, empty, false, 0), FlxBar::coloredKey(true, 100, 10, fill, false, 0)};
    for (const std::string& k : earlier) EXPECT_TRUE(cached(k)) << k;
  }
  EXPECT_FALSE(cached("empty: 100x10:0xFF005100"));
  b->destroy();
  for (const std::string& k : earlier) EXPECT_FALSE(cached(k)) << k;
}

TEST_F(FlxBarCacheTest, EqualGradientsShareOneGraphicUntilBothSidesLetGo) {
  const std::vector<uint32_t> colors{0xFF000000u, 0xFFFFFFFFu};
  const std::string key = "Gradient:100x10,colors:[0xFF000000,0xFFFFFFFF,],chunkSize: 1,rotation: 180";
  auto b = make<FlxBar>();
  b->createGradientBar(colors, colors);
  ASSERT_TRUE(cached(key));
  EXPECT_EQ(b->get_graphic(), b->get_frontFrames()->parent);
  b->createColoredEmptyBar(0xFF101010u);
  EXPECT_TRUE(cached(key));  // the filled side still shows it
  b->createColoredFilledBar(0xFF202020u);
  EXPECT_FALSE(cached(key));
}

TEST_F(FlxBarCacheTest, ABarsGraphicsSurviveClearingTheCacheWhileItLives) {
  auto b = make<FlxBar>();
  b->createFilledBar(0xFF0000FFu, 0xFFFF0000u);
  b->set_value(50);
  FlxG::bitmap->clearCache();  // as a state switch does
  EXPECT_TRUE(cached(FlxBar::coloredKey(true, 100, 10, 0xFFFF0000u, false, 0)));
  EXPECT_FALSE(b->get_frontFrames()->parent->isDestroyed);
  EXPECT_FALSE(b->_frontFrame->parent->isDestroyed);
}

TEST_F(FlxBarCacheTest, ImageGraphicsAreHeldWhileShownAndReleasedWhenReplaced) {
  addAsset("images/healthFill.png", 100, 10, 0xFFFF0000u);
  auto b = make<FlxBar>();
  b->createImageFilledBar(FlxGraphicSource("images/healthFill.png"));
  EXPECT_TRUE(cached("images/healthFill.png"));
  FlxG::bitmap->clearCache();
  EXPECT_TRUE(cached("images/healthFill.png"));
  b->createColoredFilledBar(0xFF00FF00u);
  EXPECT_FALSE(cached("images/healthFill.png"));
}

TEST_F(FlxBarCacheTest, AnImageThatCannotBeReadLeavesAPlainBar) {
  for (bool blit : {false, true}) {
    if (blit) useBlit();
    TraceCapture traces;
    auto b = make<FlxBar>();
    b->createImageBar(FlxGraphicSource("images/missing.png"), FlxGraphicSource("images/missing.png"));
    b->set_value(100);
    if (blit) {
      EXPECT_EQ(b->get_pixels()->getPixel32(50, 5), 0xFF00FF00u);
    } else {
      EXPECT_TRUE(cached(FlxBar::coloredKey(false, 100, 10, 0xFF000000u, false, 0)));
      EXPECT_TRUE(cached(FlxBar::coloredKey(true, 100, 10, 0xFF00FF00u, false, 0)));
    }
    EXPECT_EQ(traces.count("image cannot be read; a plain bar stands in"), 2);
    b->destroy();
  }
}

TEST_F(FlxBarCacheTest, AFailedConstructionLeavesNothingBehind) {
  EXPECT_THROW(make<FlxBar>(0, 0, std::nullopt, 100, 10, Dynamic(), "", 10, 0), Error);
  EXPECT_FALSE(cached("empty: 100x10:0xFF005100"));
  EXPECT_FALSE(cached("filled: 100x10:0xFF00F400"));
}

TEST_F(FlxBarCacheTest, BlitBarsOwnTheirBitmapsAndOneGraphic) {
  useBlit();
  addAsset("images/timeBar.png", 60, 8, 0xFF336699u);
  auto b = make<FlxBar>();
  EXPECT_FALSE(cached("empty: 100x10:0xFF005100"));  // blit bars share nothing
  const std::string first = b->get_graphic()->key;
  EXPECT_TRUE(cached(first));
  // An image bar copies the pixels; a cache entry made only for that goes.
  b->createImageEmptyBar(FlxGraphicSource("images/timeBar.png"));
  EXPECT_FALSE(cached("images/timeBar.png"));
  EXPECT_EQ(b->barWidth, 60);
  EXPECT_FALSE(cached(first));  // the old canvas went with the resize
  const std::string second = b->get_graphic()->key;
  EXPECT_TRUE(cached(second));
  // Bitmaps replaced by a rebuild are freed, and so are the last ones with the bar.
  Ref<platform::BitmapData> oldFill = b->_filledBar;
  b->createColoredFilledBar(0xFFFF0000u);
  EXPECT_TRUE(oldFill->disposed());
  Ref<platform::BitmapData> emptyBar = b->_emptyBar, fillBar = b->_filledBar;
  b->destroy();
  EXPECT_TRUE(emptyBar->disposed());
  EXPECT_TRUE(fillBar->disposed());
  EXPECT_FALSE(cached(second));
}

TEST_F(FlxBarCacheTest, BarSizesStayDrawable) {
  for (bool blit : {false, true}) {
    if (blit) useBlit();
    struct Case {
      int w, h, keptW, keptH;
    } cases[] = {{0, 10, 1, 10}, {-5, -5, 1, 1}, {2, 2, 2, 2}, {40000, 3, 16384, 3}};
    for (const Case& c : cases) {
      TraceCapture traces;
      auto b = make<FlxBar>(0, 0, std::nullopt, c.w, c.h, Dynamic(), "", 0, 100, true);
      EXPECT_EQ(traces.count("pixels is drawn as"), (c.w != c.keptW) + (c.h != c.keptH));
      EXPECT_EQ(b->barWidth, c.keptW);
      EXPECT_EQ(b->barHeight, c.keptH);
      b->set_value(50);
      EXPECT_EQ(b->frameWidth, c.keptW);
      b->destroy();
    }
  }
}

// A bitmap handed to a bar is borrowed: the bar going leaves it whole, so
// later bars can show it again, and the copy the bar put into the cache
// goes with the bar. A graphic someone else already made of the bitmap is
// shared, and stays with its other user.
TEST_F(FlxBarCacheTest, ABitmapShownByABarStaysUsableAfterTheBarGoes) {
  const uint32_t red = 0xFFFF0000u;
  auto pic = platform::BitmapData::create(100, 10, true, red);
  struct Case {
    const char* what;
    bool empty, filled;
  };
  const Case cases[] = {{"the empty side", true, false}, {"the filled side", false, true}, {"both sides", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> keys;
    for (int round = 0; round < 2; ++round) {
      auto b = make<FlxBar>();
      if (c.empty) b->createImageEmptyBar(FlxGraphicSource(pic));
      if (c.filled) b->createImageFilledBar(FlxGraphicSource(pic));
      std::vector<Ref<FlxGraphic>> shown;
      if (c.empty) shown.push_back(b->get_graphic());
      if (c.filled) shown.push_back(b->get_frontFrames() ? b->get_frontFrames()->parent : nullptr);
      for (const Ref<FlxGraphic>& g : shown) {
        ASSERT_TRUE(g && g->get_isLoaded()) << "round " << round;
        EXPECT_EQ(g->get_bitmap()->getPixel32(50, 5), red) << "round " << round;
        keys.push_back(g->key);
      }
      b->destroy();
      ASSERT_FALSE(pic->disposed()) << "round " << round;
      EXPECT_EQ(pic->getPixel32(50, 5), red);
    }
    for (const std::string& k : keys) EXPECT_FALSE(cached(k)) << k;
  }

  // Shown by a sprite first: the bar takes a use of the sprite's graphic.
  auto sprite = make<FlxSprite>();
  sprite->loadGraphic(FlxGraphicSource(pic));
  Ref<FlxGraphic> mine = sprite->get_graphic();
  ASSERT_TRUE(mine);
  auto b = make<FlxBar>();
  b->createImageBar(FlxGraphicSource(pic), FlxGraphicSource(pic));
  EXPECT_EQ(b->get_graphic(), mine);
  EXPECT_EQ(b->get_frontFrames()->parent, mine);
  b->destroy();
  EXPECT_FALSE(mine->isDestroyed);
  EXPECT_EQ(sprite->get_graphic(), mine);
  EXPECT_TRUE(cached(mine->key));
  EXPECT_FALSE(pic->disposed());
}
