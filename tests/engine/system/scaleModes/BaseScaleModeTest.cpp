/*
 * Checks how a scale mode turns a window size into a game size, a scale and an offset, and how
 * that offset reaches a running game. The fixture sets up the engine objects and a 1280 by 720
 * initial size, which the expected scales are measured against. Each test measures a window first
 * and reads the results afterwards, since the alignment setters work from the last measurement.
 */
#include "engine/system/scaleModes/BaseScaleMode.h"

#include <gtest/gtest.h>

#include "../../EngineObjectsEnv.h"
#include "engine/FlxGame.h"
#include "engine/FlxState.h"

namespace {

// A mode that always takes a fixed on-screen size.
class FixedSizeMode : public BaseScaleMode {
 public:
  FixedSizeMode(int32_t w, int32_t h) : w_(w), h_(h) {}
  // Ignores the window, so the space left over, and with it the offset, depends only on the window
  // size a test picks.
  void updateGameSize(int32_t, int32_t) override { gameSize->set(w_, h_); }

 private:
  int32_t w_, h_;
};

class BaseScaleModeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    initEngineObjects();
    FlxG::initialWidth = 1280;
    FlxG::initialHeight = 720;
  }
  void TearDown() override {
    // The hook is static, so it would otherwise carry over into the next test.
    BaseScaleMode::moveGame = nullptr;
    FlxG::shutdown();
  }
};

}  // namespace

TEST_F(BaseScaleModeTest, BaseModeStretchesTheGameOverTheWindow) {
  BaseScaleMode mode;
  mode.onMeasure(1920, 1080);
  EXPECT_EQ(mode.gameSize->get_x(), 1920);
  EXPECT_EQ(mode.gameSize->get_y(), 1080);
  EXPECT_DOUBLE_EQ(mode.scale->get_x(), 1.5);
  EXPECT_DOUBLE_EQ(mode.scale->get_y(), 1.5);
  EXPECT_EQ(mode.offset->get_x(), 0);
  EXPECT_EQ(mode.offset->get_y(), 0);
  EXPECT_EQ(mode.deviceSize->get_x(), 1920);
}

TEST_F(BaseScaleModeTest, OffsetsByAlignment) {
  struct Case {
    int32_t window;  // width; the game area is 1280 wide
    FlxHorizontalAlign align;
    double offset;
  };
  const Case cases[] = {
      {1281, FlxHorizontalAlign::CENTER, 1},  // 0.5 rounded up
      {1281, FlxHorizontalAlign::RIGHT, 1},
      {1281, FlxHorizontalAlign::LEFT, 0},
      {1277, FlxHorizontalAlign::CENTER, -1},  // -1.5 rounded towards zero
      {1277, FlxHorizontalAlign::RIGHT, -3},
  };
  for (const Case& c : cases) {
    FixedSizeMode mode(1280, 720);
    mode.set_horizontalAlign(c.align);
    mode.onMeasure(c.window, 720);
    EXPECT_EQ(mode.offset->get_x(), c.offset) << c.window << " align " << static_cast<int>(c.align);
    EXPECT_EQ(mode.offset->get_y(), 0);
  }
}

TEST_F(BaseScaleModeTest, ChangingAlignmentMovesTheGameAtOnceWithoutRescaling) {
  FixedSizeMode mode(1280, 720);
  mode.onMeasure(1480, 920);  // before any game: computed, nothing to move
  EXPECT_EQ(mode.offset->get_x(), 100);
  EXPECT_EQ(mode.offset->get_y(), 100);
  // The game is made after the measurement, so its position below can only come from the alignment
  // setters. Both axes have 200 pixels spare (1480 - 1280 and 920 - 720): centred gives 100, right
  // 200, top 0.
  auto game = make<FlxGame>(1280, 720, [] { return make<FlxState>(); });
  const double scaleBefore = mode.scale->get_x();
  mode.set_horizontalAlign(FlxHorizontalAlign::RIGHT);
  EXPECT_EQ(mode.offset->get_x(), 200);
  EXPECT_EQ(game->x(), 200);
  EXPECT_EQ(game->y(), 100);
  mode.set_verticalAlign(FlxVerticalAlign::TOP);
  EXPECT_EQ(game->y(), 0);
  EXPECT_EQ(mode.scale->get_x(), scaleBefore);
}
