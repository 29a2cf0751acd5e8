// What a frame may fill: every quad a camera takes is counted as its box on
// the screen (after its matrix, clipped to the view, at the zoom), and past
// the bound the rest of the frame is not drawn, with one line a screen;
// what content made draws within its share of the same count.

#include "engine/FrameFill.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CameraTestEnv.h"
#include "engine/FlxSprite.h"
#include "engine/math/FlxPoint.h"
#include "tests/fixtures/TraceCapture.h"

namespace {

class FrameFillTest : public CameraTestEnv {
 protected:
  void SetUp() override {
    CameraTestEnv::SetUp();
    // A 100 × 100 game: a screen is 10 000 pixels.
    FlxG::width = FlxG::height = 100;
    FrameFill::setScreens(4, 2);
    FrameFill::newFrame();
    FrameFill::newScreen();
  }
  void TearDown() override {
    FrameFill::shutdownClass();
    CameraTestEnv::TearDown();
  }
  // A camera over the game at `zoom`, as the song's are: made at the
  // default zoom, zoomed later.
  static Ref<FlxCamera> camera(double zoom = 1) {
    auto c = make<FlxCamera>(0, 0, 100, 100);
    c->set_zoom(zoom);
    return c;
  }
  // A sprite of w × h at (x, y) on `cam`, scaled about its top left corner,
  // fixed on the screen.
  static Ref<FlxSprite> sprite(const Ref<FlxCamera>& cam, int w, int h, double x = 0, double y = 0,
                               double scale = 1) {
    auto s = make<FlxSprite>(x, y);
    s->makeGraphic(w, h, 0xFFFFFFFFu);
    s->origin->set(0, 0);
    s->scale->set(scale, scale);
    s->scrollFactor->set(0, 0);
    s->set_cameras(std::make_shared<FlxCameraList>(FlxCameraList{cam}));
    return s;
  }
  TraceCapture traces;
};

TEST_F(FrameFillTest, ADrawFillsItsBoxOnTheScreenClippedToTheViewAtTheZoom) {
  struct Case {
    const char* name;
    int width, height;
    double x, y, scale, angle, zoom;
    int64_t pixels;
  };
  const std::vector<Case> cases = {
      {"small", 10, 10, 5, 5, 1, 0, 1, 100},
      {"scaled", 10, 10, 5, 5, 3, 0, 1, 900},
      {"halfOff", 20, 10, -10, 5, 1, 0, 1, 100},
      {"allOff", 10, 10, -50, 5, 1, 0, 1, 0},
      {"coversView", 100, 100, 0, 0, 1, 0, 1, 10'000},
      // Zoomed in twice, the view is the middle 50 × 50 of the camera: a
      // sprite over the whole camera fills the screen once.
      {"coversViewZoomed", 100, 100, 0, 0, 1, 0, 2, 10'000},
      {"scaledTwentyTimes", 10, 10, -50, -50, 20, 0, 1, 10'000},
      {"scaledTwentyTimesInACorner", 10, 10, 40, 40, 20, 0, 1, 3600},
      {"smallZoomed", 4, 4, 50, 50, 1, 0, 2, 64},
      // A quarter turn keeps its area; an eighth turn fills its own area,
      // not the larger box around it.
      {"quarterTurn", 20, 10, 40, 40, 1, 90, 1, 200},
      {"eighthTurn", 20, 20, 40, 40, 1, 45, 1, 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto cam = camera(c.zoom);
    auto s = sprite(cam, c.width, c.height, c.x, c.y, c.scale);
    s->set_angle(c.angle);
    FrameFill::setScreens(1000, 0);
    FrameFill::newFrame();
    s->draw();
    EXPECT_NEAR(static_cast<double>(FrameFill::filled()), static_cast<double>(c.pixels), c.pixels / 50.0 + 2);
    // On two cameras it fills on each.
    s->set_cameras(std::make_shared<FlxCameraList>(FlxCameraList{cam, camera(c.zoom)}));
    FrameFill::newFrame();
    s->draw();
    EXPECT_NEAR(static_cast<double>(FrameFill::filled()), 2.0 * c.pixels, c.pixels / 25.0 + 4) << "twice";
  }
}

// Ten sprites each covering the screen, against a bound of four screens:
// four are drawn, the rest not, and the screen hears one line however many
// frames are cut; a new screen hears it again.
TEST_F(FrameFillTest, PastTheBoundTheRestOfTheFrameIsNotDrawnWithOneLineAScreen) {
  auto cam = camera();
  std::vector<Ref<FlxSprite>> walls;
  for (int i = 0; i < 10; ++i) walls.push_back(sprite(cam, 100, 100));
  auto small = sprite(cam, 10, 10);
  for (int frame = 0; frame < 3; ++frame) {
    bt_test::beginCameraFrame(*cam);
    FrameFill::newFrame();
    for (const Ref<FlxSprite>& wall : walls) wall->draw();
    EXPECT_EQ(bt_test::drawCount(*cam), 4) << "frame " << frame;
    EXPECT_EQ(FrameFill::filled(), 40'000);
    // What still fits beside them is drawn: the bound cuts by pixels.
    FrameFill::setScreens(5, 2);
    small->draw();
    EXPECT_EQ(bt_test::drawCount(*cam), 5);
    FrameFill::setScreens(4, 2);
  }
  EXPECT_EQ(traces.count("would fill more than 40000 pixels (4 screens) in one frame"), 1);
  FrameFill::newScreen();
  FrameFill::newFrame();
  for (const Ref<FlxSprite>& wall : walls) wall->draw();
  EXPECT_EQ(traces.count("would fill more than 40000 pixels (4 screens) in one frame"), 2);
}

// Sprites content made draw within their share (two screens here) and leave
// the rest of the bound to the screen's own; both are one count.
TEST_F(FrameFillTest, WhatContentMadeDrawsWithinItsShareOfTheSameCount) {
  auto cam = camera();
  bt_test::beginCameraFrame(*cam);
  std::vector<Ref<FlxSprite>> made;
  for (int i = 0; i < 5; ++i) {
    made.push_back(sprite(cam, 100, 100));
    made.back()->set_madeByContent(true);
  }
  for (const Ref<FlxSprite>& s : made) s->draw();
  EXPECT_EQ(bt_test::drawCount(*cam), 2);
  EXPECT_EQ(FrameFill::contentFilled(), 20'000);
  EXPECT_EQ(FrameFill::filled(), 20'000);
  EXPECT_EQ(traces.count("What content made"), 1);
  // The screen's own still have the other two screens.
  auto own = sprite(cam, 100, 100);
  own->draw();
  own->draw();
  EXPECT_EQ(bt_test::drawCount(*cam), 4);
  own->draw();
  EXPECT_EQ(bt_test::drawCount(*cam), 4);
  EXPECT_EQ(FrameFill::filled(), 40'000);
}

}  // namespace
