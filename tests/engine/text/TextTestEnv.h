#pragma once
// A fixture for text sprite tests: engine classes initialised, one default
// camera, the render path chosen per test (tile or blit), and helpers that
// read a text's own bitmap and what a camera shows.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "../EngineObjectsEnv.h"
#include "engine/FlxCamera.h"
#include "engine/FlxObject.h"
#include "engine/graphics/FlxGraphic.h"
#include "engine/system/frontEnds/CameraFrontEnd.h"
#include "engine/text/FlxText.h"
#include "platform/BitmapData.h"
#include "platform/Font.h"
#include "tests/fixtures/CameraCapture.h"

class TextTestEnv : public ::testing::Test {
 protected:
  void SetUp() override {
    initEngineObjects();
    savedTile = FlxG::renderTile;
    savedBlit = FlxG::renderBlit;
    savedPixelPerfect = FlxObject::defaultPixelPerfectPosition;
    useTilePath(true);
    FlxGraphic::defaultPersist = false;
    bt_test::useUnitScaleMode();
  }
  void TearDown() override {
    camera = nullptr;
    FlxCamera::_defaultCameras = nullptr;
    FlxG::renderTile = savedTile;
    FlxG::renderBlit = savedBlit;
    FlxObject::defaultPixelPerfectPosition = savedPixelPerfect;
    platform::Font::clearRegistered();
    FlxG::shutdown();
  }

  // The render path; cameras made afterwards follow it.
  void useTilePath(bool tile) {
    FlxG::renderTile = tile;
    FlxG::renderBlit = !tile;
    FlxObject::defaultPixelPerfectPosition = !tile;
  }

  // A black camera of that size at the origin, the default one.
  void makeCamera(int w, int h) {
    camera = make<FlxCamera>(0, 0, w, h);
    camera->bgColor = 0xFF000000u;
    FlxCamera::_defaultCameras = std::make_shared<FlxCameraList>(FlxCameraList{camera});
    FlxG::camera = camera;
    CameraFrontEnd::lockCamera(*camera);
  }

  // What the camera shows after this frame's draws.
  Ref<platform::BitmapData> cameraPicture() {
    if (FlxG::renderBlit) return camera->buffer;
    return bt_test::captureCamera(*camera);
  }

  // The text's own bitmap, rebuilt first when out of date.
  static platform::BitmapData& bitmapOf(FlxText& t) {
    t.regenGraphic();
    return *t.get_graphic()->get_bitmap();
  }

  Ref<FlxCamera> camera;
  bool savedTile = false, savedBlit = false, savedPixelPerfect = false;
};

namespace text_test {

inline uint32_t alphaOf(uint32_t argb) { return argb >> 24; }

// Pixels whose alpha is not 0, and their bounding box.
struct Ink {
  int count = 0;
  int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
};

inline Ink inkOf(const platform::BitmapData& b, uint32_t onlyRgb = 0xFFFFFFFFu) {
  Ink ink;
  for (int y = 0; y < b.height(); ++y)
    for (int x = 0; x < b.width(); ++x) {
      const uint32_t p = b.getPixel32(x, y);
      if (!alphaOf(p)) continue;
      if (onlyRgb != 0xFFFFFFFFu && (p & 0xFFFFFFu) != onlyRgb) continue;
      ++ink.count;
      ink.minX = std::min(ink.minX, x);
      ink.maxX = std::max(ink.maxX, x);
      ink.minY = std::min(ink.minY, y);
      ink.maxY = std::max(ink.maxY, y);
    }
  return ink;
}

}  // namespace text_test
