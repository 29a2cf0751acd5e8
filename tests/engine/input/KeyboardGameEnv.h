#pragma once
// A game on a hidden application window whose keyboard is fed real SDL key
// events: pushed into SDL's queue, read by the platform's event pump, and
// taken into `FlxG.keys` by the game's next update step. Time moves only by
// `step()` (one update of 17 ms on the game's hand-stepped clock).

#include <gtest/gtest.h>

#include "../EngineObjectsEnv.h"
#include "../GameOnWindow.h"
#include "../state/StateTestEnv.h"
#include "tests/fixtures/SdlEvents.h"

class KeyboardGameEnv : public ::testing::Test, public GameOnWindow {
 protected:
  void SetUp() override {
    initEngineObjects();
    statetest::useScratchHome();
    if (!openWindow(64, 64)) GTEST_SKIP() << "no window available";
  }
  void TearDown() override {
    dropGame();
    FlxG::shutdown();
    app = nullptr;
  }
  // One frame of one update step.
  void step() { frame(); }
};
