#pragma once
// Widgets drawn as the running game draws them: queued on the main camera
// over a plain background, rendered on the GPU and read back, with helpers
// that ask what colour a region shows.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

#include "engine/FlxBasic.h"
#include "engine/FlxG.h"
#include "platform/BitmapData.h"
#include "tests/fixtures/CameraCapture.h"
#include "tests/platform/RenderHarness.h"

namespace uitest {

// The main camera's picture of `items` drawn in order over `background`.
inline Ref<platform::BitmapData> picture(std::initializer_list<FlxBasic*> items,
                                         uint32_t background = 0xFF000000u) {
  FlxCamera& camera = *FlxG::camera;
  camera.bgColor = background;
  bt_test::beginCameraFrame(camera);
  for (FlxBasic* item : items)
    if (item) item->draw();
  return bt_test::captureCamera(camera);
}

// Every pixel of [x, x + w) × [y, y + h) is `color` (within 2 per channel).
inline ::testing::AssertionResult regionIs(const platform::BitmapData* px, int x, int y, int w, int h,
                                           uint32_t color) {
  if (!px) return ::testing::AssertionFailure() << "no picture";
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) {
      ::testing::AssertionResult r = bt_test::near(px->getPixel32(i, j), color);
      if (!r) return r << " at (" << i << ", " << j << ")";
    }
  return ::testing::AssertionSuccess();
}

// How many pixels of [x, x + w) × [y, y + h) differ from `color`.
inline int countOther(const platform::BitmapData& px, int x, int y, int w, int h, uint32_t color) {
  int n = 0;
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) n += !bt_test::near(px.getPixel32(i, j), color);
  return n;
}

}  // namespace uitest
