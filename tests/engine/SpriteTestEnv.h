#pragma once
// A fixture for sprite tests: the tile render path, one default camera
// (also `FlxG.camera`) and image assets served from a table the test fills.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "EngineObjectsEnv.h"
#include "engine/FlxCamera.h"
#include "engine/FlxObject.h"
#include "engine/graphics/FlxGraphic.h"
#include "platform/BitmapData.h"
#include "tests/fixtures/CameraCapture.h"

class SpriteTestEnv : public ::testing::Test {
 protected:
  void SetUp() override {
    initEngineObjects();
    savedTile = FlxG::renderTile;
    savedBlit = FlxG::renderBlit;
    savedPixelPerfect = FlxObject::defaultPixelPerfectPosition;
    FlxG::renderTile = true;
    FlxG::renderBlit = false;
    FlxObject::defaultPixelPerfectPosition = false;
    FlxGraphic::defaultPersist = false;
    camera = make<FlxCamera>(0, 0, 640, 360);
    FlxCamera::_defaultCameras = std::make_shared<FlxCameraList>(FlxCameraList{camera});
    FlxG::camera = camera;
    FlxGraphic::assetLoader = [this](const std::string& id) -> Ref<platform::BitmapData> {
      auto found = assets.find(id);
      return found == assets.end() ? nullptr : found->second;
    };
  }
  void TearDown() override {
    FlxGraphic::assetLoader = nullptr;
    FlxCamera::_defaultCameras = nullptr;
    FlxG::renderTile = savedTile;
    FlxG::renderBlit = savedBlit;
    FlxObject::defaultPixelPerfectPosition = savedPixelPerfect;
    FlxG::shutdown();
  }

  // An image asset of a size filled with a colour.
  Ref<platform::BitmapData> addAsset(const std::string& id, int w, int h, uint32_t fill = 0xFFFFFFFFu) {
    auto b = platform::BitmapData::create(w, h, true, fill);
    assets[id] = b;
    return b;
  }

  Ref<FlxCamera> camera;
  std::map<std::string, Ref<platform::BitmapData>> assets;
  bool savedTile = false, savedBlit = false, savedPixelPerfect = false;
};
