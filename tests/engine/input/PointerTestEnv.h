#pragma once
// A game in a hidden window, driven as the program drives it: SDL events are
// pushed onto SDL's queue and go through the application's event pump, and
// each frame moves the game's hand-stepped clock by exactly one update step
// (50 updates per second, 20 ms a step) before "enterFrame".

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "../EngineObjectsEnv.h"
#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/FlxGame.h"
#include "engine/input/FlxSwipe.h"
#include "engine/input/mouse/FlxMouse.h"
#include "engine/input/touch/FlxTouchManager.h"
#include "engine/system/frontEnds/SignalFrontEnd.h"
#include "platform/Application.h"
#include "platform/Lib.h"
#include "tests/platform/RenderHarness.h"

class PointerTestEnv : public ::testing::Test {
 protected:
  static constexpr int32_t kStepMs = 20;

  // A window of `windowW` × `windowH` pixels showing a game of `gameW` ×
  // `gameH` (the window's scale is their ratio).
  void startGame(int windowW = 320, int windowH = 180, int gameW = 320, int gameH = 180) {
    std::string home = std::string(BT_BINARY_DIR) + "/pointer-home";
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    setenv("HOME", home.c_str(), 1);
    initEngineObjects();
    app = bt_test::makeApp(windowW, windowH);
    ASSERT_TRUE(app);
    app->pumpEvents();  // whatever opening the window queued
    game = make<FlxGame>(gameW, gameH, nullptr, 50, 50, true);
    game->getTimer = [this] { return clock; };
    app->stage().addChild(game);
    game->_accumulator = 0;
  }

  void TearDown() override {
    FlxG::shutdown();
    game = nullptr;
    app = nullptr;
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }

  // Pumps the queued events, then runs one frame of exactly one update step.
  void step() {
    app->pumpEvents();
    clock += kStepMs;
    app->stage().broadcastEnterFrame();
  }

  static void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

  static void pushMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    push(e);
  }
  static void pushButton(bool down, uint8_t button, int x = 0, int y = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    push(e);
  }
  static void pushWheel(int y, int x = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.x = x;
    e.wheel.y = y;
    push(e);
  }
  static void pushWindow(uint8_t which) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = which;
    push(e);
  }
  // x and y are shares of the window (0 to 1).
  static void pushFinger(uint32_t type, int64_t finger, float x, float y, float pressure = 0.5f) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.pressure = pressure;
    push(e);
  }

  Ref<platform::Application> app;
  Ref<FlxGame> game;
  int32_t clock = 1000;
};
