#pragma once
// A fixture for graphics tests: the engine's classes set up with a fresh
// graphic cache, graphics not persistent, and small bitmaps whose every
// pixel says where it came from.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "../EngineObjectsEnv.h"
#include "engine/graphics/FlxGraphic.h"
#include "engine/math/FlxPoint.h"
#include "engine/math/FlxRect.h"
#include "engine/system/frontEnds/BitmapFrontEnd.h"
#include "platform/BitmapData.h"

class GraphicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    initEngineObjects();
    FlxGraphic::defaultPersist = false;
    cache = FlxG::bitmap.get();
  }
  void TearDown() override { FlxG::shutdown(); }

  // Opaque pixel whose red and green channels are its coordinates.
  static uint32_t marker(int x, int y) { return 0xFF000000u | uint32_t(x & 0xFF) << 16 | uint32_t(y & 0xFF) << 8 | 0x7Fu; }

  // A w × h bitmap with `marker(x, y)` at every pixel.
  static Ref<platform::BitmapData> markedBitmap(int w, int h) {
    auto b = platform::BitmapData::create(w, h, true, 0);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) b->setPixel32(x, y, marker(x, y));
    return b;
  }

  // A cached graphic of `bitmap` under `key`.
  Ref<FlxGraphic> cachedAs(const Ref<platform::BitmapData>& bitmap, const std::string& key) {
    return cache->add(bitmap, false, &key);
  }
  // A cached graphic of a marked bitmap under `key`.
  Ref<FlxGraphic> markedGraphic(int w, int h, const std::string& key) { return cachedAs(markedBitmap(w, h), key); }

  BitmapFrontEnd* cache = nullptr;
};
