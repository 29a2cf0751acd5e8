#pragma once
// Shared by the atlas tests: engine classes set up per test, and small
// images whose every pixel has its own opaque colour.

#include <gtest/gtest.h>

#include "../../EngineObjectsEnv.h"
#include "engine/graphics/atlas/FlxAtlas.h"
#include "platform/BitmapData.h"

class AtlasTestEnv : public ::testing::Test {
 protected:
  void SetUp() override {
    initEngineObjects();
    FlxAtlas::initClass();
  }
  void TearDown() override { FlxG::shutdown(); }
};

inline uint32_t coded(int seed, int x, int y) {
  return 0xFF000000u | (uint32_t(seed * 97 + x * 13 + y * 7 + 1) & 0xFFFFFFu);
}

inline Ref<platform::BitmapData> image(int w, int h, int seed = 0) {
  auto b = platform::BitmapData::create(w, h, true, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b->setPixel32(x, y, coded(seed, x, y));
  return b;
}
