#pragma once
// A fixture for the display add-ons: the sprite fixture with the GPU path,
// scale-mode factors 1 and a small default camera (also `FlxG.camera`) whose
// frame is begun, so that a test draws and reads the picture back.

#include <gtest/gtest.h>

#include "../../SpriteTestEnv.h"
#include "platform/render/GLRenderer.h"
#include "tests/platform/RenderHarness.h"

class DisplayTestEnv : public SpriteTestEnv {
 protected:
  void SetUp() override {
    SpriteTestEnv::SetUp();
    bt_test::useUnitScaleMode();
    useCamera(make<FlxCamera>(0, 0, 64, 32));
  }
  // Makes `cam` the only default camera and `FlxG.camera`, black behind.
  void useCamera(const Ref<FlxCamera>& cam) {
    camera = cam;
    camera->bgColor = 0xFF000000u;
    FlxCamera::_defaultCameras = std::make_shared<FlxCameraList>(FlxCameraList{camera});
    FlxG::camera = camera;
    bt_test::beginCameraFrame(*camera);
  }
  bool haveGL() const { return platform::GLRenderer::shared() != nullptr; }
  Ref<platform::BitmapData> picture() { return bt_test::captureCamera(*camera); }
};
