#pragma once
// A fixture for the effect add-ons: the sprite environment with a game area
// of 64 × 48 and a 64 × 48 camera on a black background whose picture can
// be rendered headless and read back.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

#include "engine/FlxG.h"
#include "engine/FlxSprite.h"
#include "platform/render/GLRenderer.h"
#include "tests/engine/SpriteTestEnv.h"
#include "tests/fixtures/CameraCapture.h"
#include "tests/platform/RenderHarness.h"

class EffectsTestEnv : public SpriteTestEnv {
 protected:
  static constexpr uint32_t BLACK = 0xFF000000u, RED = 0xFFFF0000u, GREEN = 0xFF00FF00u, BLUE = 0xFF0000FFu;

  void SetUp() override {
    SpriteTestEnv::SetUp();
    FlxG::width = 64;
    FlxG::height = 48;
    bt_test::useUnitScaleMode();
    camera = make<FlxCamera>(0, 0, 64, 48);
    camera->bgColor = BLACK;
    FlxCamera::_defaultCameras = std::make_shared<FlxCameraList>(FlxCameraList{camera});
    FlxG::camera = camera;
  }

  // Whether pictures can be rendered here (a GL context was made).
  static bool canRender() { return platform::GLRenderer::shared() != nullptr; }

  // The camera's picture of what `drawAll` draws into a fresh frame.
  template <class Draw>
  Ref<platform::BitmapData> picture(Draw&& drawAll) {
    bt_test::beginCameraFrame(*camera);
    drawAll();
    return bt_test::captureCamera(*camera);
  }

  // Pixels of a picture, each exactly of its colour.
  struct PixelCase {
    int x, y;
    uint32_t color;
  };
  static void expectPixels(const platform::BitmapData& picture, std::initializer_list<PixelCase> cases) {
    for (const PixelCase& c : cases)
      EXPECT_TRUE(bt_test::near(picture.getPixel32(c.x, c.y), c.color, 0)) << "at " << c.x << ", " << c.y;
  }

  // A sprite of `w` × `h` whose columns left of `split` are `left` and the
  // rest `right`.
  static Ref<FlxSprite> twoColumns(double x, double y, int w, int h, int split, uint32_t left, uint32_t right) {
    auto bitmap = platform::BitmapData::create(w, h, true, right);
    bitmap->fillRect(platform::Rectangle(0, 0, split, h), left);
    auto s = make<FlxSprite>(x, y);
    s->loadGraphic(bitmap);
    return s;
  }
};
