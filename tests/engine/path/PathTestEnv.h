#pragma once
// A running game (50 update steps a second, so each step is 0.02 s) whose
// screen holds what a test adds to it: objects that follow paths are driven
// by the engine's own update loop, one frame of 20 ms per step.

#include <gtest/gtest.h>

#include <cstdint>

#include "../EngineObjectsEnv.h"
#include "../GameOnStage.h"
#include "engine/FlxG.h"
#include "engine/FlxObject.h"
#include "engine/FlxState.h"
#include "engine/math/FlxPoint.h"

namespace pathtest {

class PathScreen : public FlxState {};

class PathGameTest : public ::testing::Test, public GameOnStage {
 protected:
  void SetUp() override {
    initEngineObjects();
    makeGame([] { return Ref<FlxState>(make<PathScreen>()); }, 50, 50);
    start();
    frame(20);
  }
  void TearDown() override {
    dropGame();
    FlxG::shutdown();
  }
  FlxState* screen() const { return FlxG::get_state(); }
  // Runs `n` update steps.
  void steps(int n) {
    for (int i = 0; i < n; ++i) frame(20);
  }
  // A 10 x 10 object whose centre is at (cx, cy), on the screen.
  Ref<FlxObject> objectCentredAt(double cx, double cy) {
    auto o = make<FlxObject>(cx - 5, cy - 5, 10, 10);
    screen()->add(o);
    return o;
  }
  static double centreX(const FlxObject& o) { return o.get_x() + o.get_width() / 2; }
  static double centreY(const FlxObject& o) { return o.get_y() + o.get_height() / 2; }
};

}  // namespace pathtest
