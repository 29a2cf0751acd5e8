#pragma once
// Shared fixtures of the action tests: a game whose state runs a test's
// function in every update step (on a stage of its own, or on a hidden
// application window fed with SDL events), and a digital input whose source
// state a test sets and whose calls it counts.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "tests/fixtures/VirtualController.h"
#include "../../EngineObjectsEnv.h"
#include "../../../platform/RenderHarness.h"
#include "../../GameOnStage.h"
#include "engine/FlxG.h"
#include "engine/FlxState.h"
#include "engine/input/FlxInputState.h"
#include "tests/engine/input/InputStates.h"
#include "engine/input/actions/FlxActionInputDigital.h"
#include "platform/Application.h"
#include "platform/GameInput.h"

namespace actiontest {

// Per action, its answer in each update step.
using Answers = std::vector<std::vector<bool>>;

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
    if (Ref<platform::Stage> host = hostStage()) stage = host;
    start();
  }
  virtual void pump() {}
  // The stage the game goes on (null: a stage of its own).
  virtual Ref<platform::Stage> hostStage() { return nullptr; }
  void TearDown() override {
    stepState->onStep = nullptr;
    dropGame();
    FlxG::shutdown();
  }
  // One frame that runs exactly `count` update steps, each calling `fn`.
  // Window and device events are pumped first where there is an application.
  void steps(int count, std::function<void()> fn = nullptr) {
    pump();
    stepState->onStep = std::move(fn);
    const uint32_t before = game->updateSteps;
    frame(static_cast<int32_t>(std::ceil(count * game->_stepMS - game->_accumulator)));
    stepState->onStep = nullptr;
    ASSERT_EQ(game->updateSteps - before, static_cast<uint32_t>(count));
  }
  void step(std::function<void()> fn = nullptr) { steps(1, std::move(fn)); }

  // What each action answers in each step of a frame of `count` steps
  // (checked twice per step: the answer holds all through the step).
  template <class A>
  Answers answers(int count, const std::vector<Ref<A>>& actions) {
    Answers out(actions.size());
    steps(count, [&] {
      for (size_t i = 0; i < actions.size(); ++i) {
        const bool first = actions[i]->check();
        EXPECT_EQ(actions[i]->check(), first);
        out[i].push_back(first);
      }
    });
    return out;
  }

  Ref<StepState> stepState;
};

// The game on the stage of a hidden application window, fed with SDL events
// through the platform's queue and pump, as the program is.
class AppActionGameTest : public ActionGameTest {
 protected:
  void SetUp() override {
    app = bt_test::makeControllerApp(1280, 720);
    ASSERT_TRUE(app);
    ActionGameTest::SetUp();
    // Window events of the hidden window (focus) must not pause the game.
    FlxG::autoPause = false;
    app->pumpEvents();
  }
  void TearDown() override {
    bt_test::detachAllVirtualControllers(app.get());
    ActionGameTest::TearDown();
    platform::GameInput::shutdown();
    app = nullptr;
  }
  Ref<platform::Stage> hostStage() override { return Ref<platform::Stage>(&app->stage()); }
  void pump() override { app->pumpEvents(); }

  // Puts an event into SDL's queue and lets the platform pump it.
  void push(SDL_Event e) {
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    app->pumpEvents();
  }
  void key(Uint32 type, SDL_Scancode scancode) {
    SDL_Event e{};
    e.type = e.key.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = scancode;
    e.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
    push(e);
  }
  void mouseMove(int x, int y) {
    SDL_Event e{};
    e.type = e.motion.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    push(e);
  }
  // `button`: SDL_BUTTON_LEFT, _MIDDLE or _RIGHT, at the last position.
  void mouseButton(Uint32 type, Uint8 button, int x, int y) {
    SDL_Event e{};
    e.type = e.button.type = type;
    e.button.button = button;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    push(e);
  }
  void wheel(int delta) {
    SDL_Event e{};
    e.type = e.wheel.type = SDL_MOUSEWHEEL;
    e.wheel.y = delta;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    push(e);
  }

  // A virtual controller with the standard layout (6 axes, 15 buttons).
  SDL_Joystick* attachController() { return bt_test::attachVirtualController(*app); }
  static void detachController(SDL_Joystick* j) { bt_test::detachVirtualController(j); }

  Ref<platform::Application> app;
};

}  // namespace actiontest
