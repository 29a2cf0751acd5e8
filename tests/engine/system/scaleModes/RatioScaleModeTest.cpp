/*
 * Checks the size, scale and offset of a mode that keeps the initial 16:9 shape, either fitted
 * inside the window or filling it. The fixture works directly on the static sizes in FlxG, without
 * a game, and puts them back after each test. Modes are built both directly and by name through
 * reflection, and the plain base mode is measured as a contrast.
 */
#include "engine/system/scaleModes/RatioScaleMode.h"

#include <gtest/gtest.h>

#include <array>

#include "engine/FlxG.h"
#include "runtime/Reflect.h"

namespace {

class RatioScaleModeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The order here must match the indexes in TearDown, or later tests in the same program would
    // start with swapped sizes.
    saved = {FlxG::width, FlxG::height, FlxG::initialWidth, FlxG::initialHeight};
    FlxG::initialWidth = 1280;
    FlxG::initialHeight = 720;
  }
  void TearDown() override {
    FlxG::width = saved[0];
    FlxG::height = saved[1];
    FlxG::initialWidth = saved[2];
    FlxG::initialHeight = saved[3];
  }
  std::array<int32_t, 4> saved{};
};

// One side takes the window's length and the other follows from 16:9 with the fraction dropped.
// For 800 x 600, fitting keeps the width and gives 800 * 9 / 16 = 450, while filling keeps the
// height and gives 600 * 16 / 9 = 1066.67, so 1066, wider than the window.
TEST_F(RatioScaleModeTest, FitsOrFillsTheWindow) {
  struct Case {
    bool fill;
    int32_t w, h;
    double gw, gh;
  } cases[] = {
      {false, 1920, 1080, 1920, 1080}, {false, 1366, 768, 1365, 768}, {false, 800, 600, 800, 450},
      {false, 1280, 1024, 1280, 720},  {true, 800, 600, 1066, 600},   {true, 1920, 1080, 1920, 1080},
      {true, 1280, 1024, 1820, 1024},
  };
  for (const Case& c : cases) {
    RatioScaleMode mode(c.fill);
    FlxG::width = 1;  // onMeasure restores the initial size first
    mode.onMeasure(c.w, c.h);
    EXPECT_EQ(mode.gameSize->get_x(), c.gw) << c.w << "x" << c.h << " fill " << c.fill;
    EXPECT_EQ(mode.gameSize->get_y(), c.gh) << c.w << "x" << c.h << " fill " << c.fill;
    EXPECT_EQ(FlxG::width, 1280);
  }
}

TEST_F(RatioScaleModeTest, ScaleAndCentredOffset) {
  auto mode = make<RatioScaleMode>();
  mode->onMeasure(800, 600);
  EXPECT_EQ(mode->deviceSize->get_x(), 800);
  EXPECT_EQ(mode->deviceSize->get_y(), 600);
  EXPECT_DOUBLE_EQ(mode->scale->get_x(), 800.0 / 1280);
  EXPECT_DOUBLE_EQ(mode->scale->get_y(), 450.0 / 720);
  EXPECT_EQ(mode->offset->get_x(), 0);
  EXPECT_EQ(mode->offset->get_y(), 75);
  mode->onMeasure(1366, 768);
  EXPECT_EQ(mode->offset->get_x(), 1);  // ceil(0.5)
  mode->set_horizontalAlign(FlxHorizontalAlign::RIGHT);
  mode->set_verticalAlign(FlxVerticalAlign::BOTTOM);
  // Measured again because the last window was 1366 x 768; at 800 x 600 the spare height is 600 -
  // 450 = 150, all of it above the game when aligned to the bottom and half of it, 75, when
  // centred.
  mode->onMeasure(800, 600);
  EXPECT_EQ(mode->offset->get_y(), 150);
  mode->set_horizontalAlign(FlxHorizontalAlign::LEFT);
  mode->set_verticalAlign(FlxVerticalAlign::TOP);
  mode->onMeasure(800, 600);
  EXPECT_EQ(mode->offset->get_y(), 0);
  // The base mode stretches.
  BaseScaleMode base;
  base.onMeasure(800, 600);
  EXPECT_EQ(base.gameSize->get_x(), 800);
  EXPECT_EQ(base.gameSize->get_y(), 600);
}

TEST_F(RatioScaleModeTest, FillScreenByName) {
  auto mode = make<RatioScaleMode>();
  // Set after construction, so the flag has to be read at measuring time: a fitted game would be
  // 800 wide here.
  Reflect::setField(Dynamic(mode), "fillScreen", true);
  mode->onMeasure(800, 600);
  EXPECT_EQ(mode->gameSize->get_x(), 1066);
  Ref<Object> made = Reflect::createInstance("engine.system.scaleModes.RatioScaleMode", std::vector<Dynamic>{true});
  EXPECT_TRUE(dynamic_cast<RatioScaleMode*>(made.get())->fillScreen);
}

}  // namespace
