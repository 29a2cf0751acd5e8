#pragma once
// Bars drawn through a 240 × 48 camera on either render path (the test's
// parameter) over a black background, and read back as pixels: the
// camera's buffer when blitting, its GPU picture otherwise.

#include <gtest/gtest.h>

#include <string>

#include "../SpriteTestEnv.h"
#include "engine/FlxSprite.h"
#include "engine/system/frontEnds/CameraFrontEnd.h"
#include "platform/render/GLRenderer.h"
#include "tests/platform/RenderHarness.h"

enum class RenderPath { Tile, Blit };

class BarRenderEnv : public SpriteTestEnv, public ::testing::WithParamInterface<RenderPath> {
 protected:
  void SetUp() override {
    SpriteTestEnv::SetUp();
    ASSERT_NE(platform::GLRenderer::shared(), nullptr);
    FlxG::renderBlit = GetParam() == RenderPath::Blit;
    FlxG::renderTile = !FlxG::renderBlit;
    bt_test::useUnitScaleMode();
    camera = make<FlxCamera>(0, 0, 240, 48);
    camera->bgColor = 0xFF000000u;
    FlxCamera::_defaultCameras = std::make_shared<FlxCameraList>(FlxCameraList{camera});
    FlxG::camera = camera;
  }

  // The camera's picture with the sprite drawn on it.
  Ref<platform::BitmapData> render(FlxSprite& s) {
    CameraFrontEnd::lockCamera(*camera);
    s.draw();
    if (FlxG::renderBlit) return camera->buffer;
    return bt_test::captureCamera(*camera);
  }
};

// Test names of the two paths.
inline std::string renderPathName(const ::testing::TestParamInfo<RenderPath>& info) {
  return info.param == RenderPath::Tile ? "Tile" : "Blit";
}
