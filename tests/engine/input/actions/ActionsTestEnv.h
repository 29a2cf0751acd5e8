#pragma once
// Shared fixtures of the action tests: a game on a stage of its own whose
// state runs a test's function in every update step, and a digital input
// whose source state a test sets and whose calls it counts.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "../../EngineObjectsEnv.h"
#include "../../GameOnStage.h"
#include "engine/FlxG.h"
#include "engine/FlxState.h"
#include "engine/input/FlxInputState.h"
#include "engine/input/actions/FlxActionInputDigital.h"

namespace actiontest {

// Runs `onStep` in every update step of the game.
class StepState : public FlxState {
 public:
  std::function<void()> onStep;
  void update(double elapsed) override {
    FlxState::update(elapsed);
    if (onStep) onStep();
  }
};

// A digital input over a state the test sets; notes every call in `calls`.
class StubInput : public FlxActionInputDigital {
 public:
  StubInput(std::string name, std::vector<std::string>* calls, int32_t trigger = FlxInputState::PRESSED)
      : FlxActionInputDigital(FlxInputDevice::OTHER, 0, trigger), name(std::move(name)), calls(calls) {}
  void update() override {
    if (calls) calls->push_back("update " + name);
  }
  bool check(FlxAction*) override {
    if (calls) calls->push_back("check " + name);
    return compareState(trigger, state);
  }
  std::string name;
  std::vector<std::string>* calls;
  int32_t state = FlxInputState::RELEASED;
};

class ActionGameTest : public ::testing::Test, public GameOnStage {
 protected:
  void SetUp() override {
    initEngineObjects();
    stepState = make<StepState>();
    Ref<StepState> first = stepState;
    // Two update steps per draw: a frame may run one, two or three steps.
    makeGame([first] { return Ref<FlxState>(first); }, 120, 60);
    start();
  }
  void TearDown() override {
    stepState->onStep = nullptr;
    dropGame();
    FlxG::shutdown();
  }
  // One frame that runs exactly `count` update steps, each calling `fn`.
  void steps(int count, std::function<void()> fn = nullptr) {
    stepState->onStep = std::move(fn);
    const uint32_t before = game->updateSteps;
    frame(static_cast<int32_t>(std::ceil(count * game->_stepMS - game->_accumulator)));
    stepState->onStep = nullptr;
    ASSERT_EQ(game->updateSteps - before, static_cast<uint32_t>(count));
  }
  void step(std::function<void()> fn = nullptr) { steps(1, std::move(fn)); }

  Ref<StepState> stepState;
};

}  // namespace actiontest
