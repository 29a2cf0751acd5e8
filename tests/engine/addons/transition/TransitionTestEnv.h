#pragma once
// A fixture for the transition tests: a 1280 × 720 game on a stage of its
// own (so `FlxG.bitmap`, the timer and tween managers and state switches are
// real), frames stepped by hand, and a picture of the default camera read
// back from the GPU.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "../../EngineObjectsEnv.h"
#include "../../GameOnStage.h"
#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/FlxState.h"
#include "engine/addons/transition/FlxTransitionableState.h"
#include "engine/graphics/FlxGraphic.h"
#include "engine/tweens/FlxTween.h"
#include "engine/util/FlxTimer.h"
#include "tests/fixtures/CameraCapture.h"

namespace transitiontest {

class TransitionTestEnv : public ::testing::Test, public GameOnStage {
 protected:
  void SetUp() override {
    initEngineObjects();
    FlxTween::initClass();
    const std::string home = std::string(BT_BINARY_DIR) + "/transition-home";
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    setenv("HOME", home.c_str(), 1);
    FlxGraphic::defaultPersist = false;
    resetStatics();
    makeGame([this]() -> Ref<FlxState> { return firstState ? firstState() : make<FlxState>(); });
  }
  void TearDown() override {
    dropGame();
    resetStatics();
    FlxG::shutdown();
  }
  static void resetStatics() {
    FlxTransitionableState::defaultTransIn = nullptr;
    FlxTransitionableState::defaultTransOut = nullptr;
    FlxTransitionableState::skipNextTransIn = false;
    FlxTransitionableState::skipNextTransOut = false;
  }

  // Starts the game: its first state is made by `firstState` (a plain
  // state when unset) and created in the first frame.
  void startGame() {
    start();
    frame(17);
    bt_test::useUnitScaleMode();
    if (FlxG::camera) FlxG::camera->onResize();
  }
  // `n` frames of one update step each.
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame(17);
  }

  // The default camera's picture of the current state (and its open
  // sub-states), read back from the GPU.
  Ref<platform::BitmapData> picture() {
    FlxCamera& camera = *FlxG::camera;
    bt_test::beginCameraFrame(camera);
    if (FlxState* s = FlxG::get_state()) s->draw();
    return bt_test::captureCamera(camera);
  }

  std::function<Ref<FlxState>()> firstState;
};

}  // namespace transitiontest
