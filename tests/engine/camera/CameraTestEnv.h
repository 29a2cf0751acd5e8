#pragma once
// A fixture for camera tests: engine classes initialised, the GPU path on,
// scale-mode factors 1, and small solid graphics with whole-image frames.

#include <gtest/gtest.h>

#include "../EngineObjectsEnv.h"
#include "engine/FlxCamera.h"
#include "engine/graphics/FlxGraphic.h"
#include "engine/graphics/frames/FlxFrame.h"
#include "engine/math/FlxRect.h"
#include "platform/BitmapData.h"
#include "tests/fixtures/CameraCapture.h"

class CameraTestEnv : public ::testing::Test {
 protected:
  void SetUp() override {
    initEngineObjects();
    FlxG::renderTile = true;
    FlxG::renderBlit = false;
    bt_test::useUnitScaleMode();
  }
  void TearDown() override { FlxG::shutdown(); }

  // An uncached graphic of one colour.
  static Ref<FlxGraphic> solid(int w, int h, uint32_t argb) {
    return make<FlxGraphic>(nullptr, platform::BitmapData::create(w, h, true, argb));
  }
  // A frame of the graphic's area (x, y, w, h); the whole image by default.
  static Ref<FlxFrame> frameOf(const Ref<FlxGraphic>& g, double x = 0, double y = 0, double w = -1, double h = -1) {
    auto f = make<FlxFrame>(g);
    f->set_frame(FlxRect::get(x, y, w < 0 ? g->width : w, h < 0 ? g->height : h));
    return f;
  }
  static FlxMatrix place(double scale, double tx, double ty) { return FlxMatrix(scale, 0, 0, scale, tx, ty); }
};
