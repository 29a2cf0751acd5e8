#pragma once
// A small hidden window for tests that draw the display list and read the
// frame back.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/Application.h"
#include "platform/BitmapData.h"

namespace bt_test {

inline Ref<platform::Application> makeApp(int w = 64, int h = 64) {
  platform::WindowAttributes a;
  a.width = w;
  a.height = h;
  a.hidden = true;
  a.resizable = false;
  return platform::Application::create(a);
}

// Draws the stage and returns the frame (straight ARGB pixels).
inline Ref<platform::BitmapData> frame(platform::Application& app) {
  app.drawFrame();
  return app.captureFrame();
}

inline int channel(uint32_t argb, int shift) { return static_cast<int>((argb >> shift) & 0xFF); }

// Pixel equality with a per-channel tolerance.
inline ::testing::AssertionResult near(uint32_t actual, uint32_t expected, int tol = 2) {
  for (int s : {24, 16, 8, 0}) {
    if (std::abs(channel(actual, s) - channel(expected, s)) > tol) {
      char buf[96];
      std::snprintf(buf, sizeof buf, "pixel %08X, expected %08X (+-%d)", actual, expected, tol);
      return ::testing::AssertionFailure() << buf;
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace bt_test
