// Cameras drawn by a running game on a real window: a camera smaller than
// the window shows its background and its objects inside its own rectangle
// only, at any zoom and wherever it sits; its flash covers that rectangle
// and nothing else. A camera with filters, or turned, still shows only its
// own area, drawn through a layer; the others are drawn straight in. An
// opaque background is a clear of the camera's rectangle, not a fill.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "../EngineObjectsEnv.h"
#include "../GameOnWindow.h"
#include "../state/StateTestEnv.h"
#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/FlxSprite.h"
#include "engine/FlxState.h"
#include "engine/input/mouse/FlxMouse.h"
#include "engine/system/frontEnds/CameraFrontEnd.h"
#include "platform/BlurFilter.h"
#include "platform/render/GLRenderer.h"
#include "tests/fixtures/Colours.h"

namespace {

using namespace test_colours;

// Channels within `tol` of each other.
::testing::AssertionResult closeTo(uint32_t actual, uint32_t expected, int tol = 0) {
  for (int s : {24, 16, 8, 0}) {
    const int a = (actual >> s) & 0xFF, e = (expected >> s) & 0xFF;
    if (std::abs(a - e) > tol) {
      char text[64];
      std::snprintf(text, sizeof text, "pixel %08X, expected %08X", actual, expected);
      return ::testing::AssertionFailure() << text;
    }
  }
  return ::testing::AssertionSuccess();
}

struct ScreenProbe {
  int x, y;
  uint32_t colour;
};

class FlxCameraOnScreenTest : public ::testing::Test, public GameOnWindow {
 protected:
  void SetUp() override {
    initEngineObjects();
    statetest::useScratchHome();
    if (!openWindow(64, 48)) GTEST_SKIP() << "no window available";
    // Only the cameras' pictures: the mouse cursor and the volume tray
    // would cover part of so small a window.
    if (FlxG::get_mouse()) FlxG::get_mouse()->set_visible(false);
    if (game->soundTray) game->soundTray->setVisible(false);
    // A blue camera at (8, 6), 24 × 16, over the default camera's black.
    camera = make<FlxCamera>(8, 6, 24, 16);
    camera->bgColor = BLUE;
    FlxG::cameras->add(camera, false);
    // A red sprite reaching past the camera's left, top and bottom edges:
    // world x -5..10, y -5..35.
    sprite = make<FlxSprite>(-5, -5);
    sprite->makeGraphic(15, 40, RED);
    sprite->set_cameras(std::make_shared<FlxCameraList>(FlxCameraList{camera}));
    FlxG::get_state()->add(sprite);
  }
  void TearDown() override {
    sprite = nullptr;
    camera = nullptr;
    dropGame();
    FlxG::shutdown();
    app = nullptr;
  }
  void expectPixels(const platform::BitmapData& px, std::initializer_list<ScreenProbe> probes, int tol = 0) {
    for (const ScreenProbe& p : probes)
      EXPECT_TRUE(closeTo(px.getPixel32(p.x, p.y), p.colour, tol)) << "at " << p.x << ", " << p.y;
  }
  const platform::GLRenderer::Stats& stats() { return app->renderer().lastStats(); }

  Ref<FlxCamera> camera;
  Ref<FlxSprite> sprite;
};

TEST_F(FlxCameraOnScreenTest, SmallCameraShowsOnlyItsRectangle) {
  auto px = picture();
  ASSERT_TRUE(px);
  // Screen x = 8 + world x: the sprite covers screen 8..17, the background
  // 18..31; rows 6..21 belong to the camera.
  expectPixels(*px, {{8, 6, RED},
                     {17, 21, RED},
                     {18, 10, BLUE},
                     {31, 21, BLUE},
                     {7, 10, BLACK},   // left of the camera, where the sprite reaches
                     {32, 10, BLACK},  // right of it
                     {10, 5, BLACK},   // above it, where the sprite reaches
                     {10, 22, BLACK},  // below it, likewise
                     {40, 30, BLACK}});
  // Unturned, unfiltered and on whole pixels: no layer is needed.
  EXPECT_EQ(stats().layers, 0);
  EXPECT_GE(stats().scissorClips, 2);  // both cameras
}

TEST_F(FlxCameraOnScreenTest, OpaqueBackgroundsAreClearedAndATranslucentOneIsFilled) {
  // Both backgrounds opaque: each is a clear of its rectangle, no fill.
  auto px = picture();
  ASSERT_TRUE(px);
  EXPECT_EQ(stats().clearedRects, 2);
  // Half-transparent blue over the window's black: a real fill, blended,
  // still inside the camera only. The default camera's black is cleared.
  camera->bgColor = 0x800000FFu;
  px = picture();
  ASSERT_TRUE(px);
  EXPECT_EQ(stats().clearedRects, 1);
  expectPixels(*px, {{8, 6, RED}, {25, 12, 0xFF000080u}, {32, 10, BLACK}, {10, 22, BLACK}}, 1);
}

TEST_F(FlxCameraOnScreenTest, ZoomedCameraScalesInsideItsRectangle) {
  camera->set_zoom(2);
  auto px = picture();
  ASSERT_TRUE(px);
  // Zoom 2 about the centre: world x 6..18 fills screen 8..31 (screen x =
  // 8 + 2 × (world x − 6)), so the sprite's right edge (world 10) lands at 16.
  expectPixels(*px, {{8, 6, RED}, {15, 21, RED}, {16, 10, BLUE}, {31, 21, BLUE}, {7, 10, BLACK}, {32, 10, BLACK},
                     {10, 5, BLACK}, {10, 22, BLACK}});
  EXPECT_EQ(stats().layers, 0);
}

TEST_F(FlxCameraOnScreenTest, CameraReachingPastTheWindowIsCutByIt) {
  camera->setPosition(50, 40);  // screen 50..73 × 40..55 in a 64 × 48 window
  auto px = picture();
  ASSERT_TRUE(px);
  expectPixels(*px, {{50, 40, RED}, {59, 47, RED}, {60, 40, BLUE}, {63, 47, BLUE}, {49, 40, BLACK}, {55, 39, BLACK}});
}

TEST_F(FlxCameraOnScreenTest, FlashCoversTheCameraOnly) {
  camera->flash(WHITE, 1000);  // a long flash: still fully white a frame on
  auto px = picture();
  ASSERT_TRUE(px);
  expectPixels(*px, {{8, 6, WHITE}, {31, 21, WHITE}, {7, 10, BLACK}, {32, 10, BLACK}, {10, 5, BLACK},
                     {10, 22, BLACK}},
               1);
}

TEST_F(FlxCameraOnScreenTest, FilteredCameraIsDrawnThroughALayerAndStillClipped) {
  camera->setFilters(std::vector<Ref<platform::BitmapFilter>>{make<platform::BlurFilter>(3, 3, 1)});
  picture();  // the filters reach the picture at the update
  auto px = picture();
  ASSERT_TRUE(px);
  EXPECT_GE(stats().layers, 1);
  // Away from the colour edges the blur changes nothing; the camera's
  // picture ends a blur width past its rectangle at most.
  expectPixels(*px, {{11, 12, RED}, {25, 12, BLUE}, {4, 12, BLACK}, {36, 12, BLACK}, {20, 2, BLACK},
                     {20, 26, BLACK}});
  // Across the red-blue edge (screen x 18) the blur mixes the two.
  const uint32_t edge = px->getPixel32(18, 12);
  EXPECT_GT((edge >> 16) & 0xFF, 0u);
  EXPECT_GT(edge & 0xFF, 0u);
}

TEST_F(FlxCameraOnScreenTest, TurnedCameraIsDrawnThroughALayer) {
  camera->set_angle(90);
  auto px = picture();
  ASSERT_TRUE(px);
  EXPECT_GE(stats().layers, 1);
  // A quarter turn about the camera's centre (20, 14): it now covers screen
  // x 12..27 and y 2..25.
  EXPECT_FALSE(closeTo(px->getPixel32(20, 3), BLACK, 0));
  EXPECT_FALSE(closeTo(px->getPixel32(20, 24), BLACK, 0));
  expectPixels(*px, {{9, 14, BLACK}, {30, 14, BLACK}, {20, 0, BLACK}, {20, 27, BLACK}});
}

}  // namespace
