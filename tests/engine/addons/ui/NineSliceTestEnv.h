#pragma once
// A fixture for nine-slice tests: the sprite fixture with the nine-slice
// caches emptied before and after each test, and a source image whose every
// pixel names its own coordinates, so a painted pixel tells where in the
// source it came from.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "../../SpriteTestEnv.h"
#include "engine/addons/ui/FlxUI9SliceSprite.h"
#include "engine/system/frontEnds/BitmapFrontEnd.h"
#include "platform/BitmapData.h"

class NineSliceTestEnv : public SpriteTestEnv {
 protected:
  void SetUp() override {
    SpriteTestEnv::SetUp();
    resetNineSlice();
  }
  void TearDown() override {
    resetNineSlice();
    SpriteTestEnv::TearDown();
  }
  static void resetNineSlice() {
    FlxUI9SliceSprite::resetCaches();
    FlxUI9SliceSprite::bitmapsCreated = 0;
    FlxUI9SliceSprite::useSectionCache = true;
  }

  // Opaque; red = x, green = y of the source pixel (blue tags the image).
  static uint32_t coded(int x, int y, uint32_t tag = 0) {
    return 0xFF000000u | uint32_t(x) << 16 | uint32_t(y) << 8 | tag;
  }
  static Ref<platform::BitmapData> codedImage(int w, int h, uint32_t tag = 0) {
    auto b = platform::BitmapData::create(w, h, true, 0);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) b->setPixel32(x, y, coded(x, y, tag));
    return b;
  }
  // The coded image cached in the graphic cache under an asset id, where
  // painting finds images by id.
  Ref<platform::BitmapData> cacheImage(const std::string& id, int w = 16, int h = 16) {
    auto b = codedImage(w, h);
    FlxG::bitmap->add(b, false, &id);
    return b;
  }

  // Source x of each pixel along a canvas row (source y down a column), as
  // digits ("0123...", beyond 9 letters a-f), "." for a pixel that is not
  // from the source.
  static std::string rowSources(const platform::BitmapData& canvas, int y, int x0, int x1) {
    return sources(canvas, x0, y, 1, 0, x1 - x0, 16);
  }
  static std::string columnSources(const platform::BitmapData& canvas, int x, int y0, int y1) {
    return sources(canvas, x, y0, 0, 1, y1 - y0, 8);
  }
  static std::string sources(const platform::BitmapData& canvas, int x, int y, int dx, int dy, int count, int shift) {
    std::string s;
    for (int i = 0; i < count; ++i) {
      const uint32_t p = canvas.getPixel32(x + i * dx, y + i * dy);
      s += (p >> 24) == 0xFF ? "0123456789abcdef"[(p >> shift) & 0xF] : '.';
    }
    return s;
  }
  static platform::BitmapData& canvasOf(FlxUI9SliceSprite& s) { return *s.get_graphic()->get_bitmap(); }
};
