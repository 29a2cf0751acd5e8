#pragma once
// A game on a hidden application window whose keyboard is fed real SDL key
// events: pushed into SDL's queue, read by the platform's event pump, and
// taken into `FlxG.keys` by the game's next update step. Time moves only by
// `step()` (one update of 17 ms on the game's hand-stepped clock).

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <initializer_list>

#include "../EngineObjectsEnv.h"
#include "../state/StateTestEnv.h"
#include "engine/FlxGame.h"
#include "platform/Application.h"
#include "platform/Stage.h"
#include "tests/fixtures/SdlEvents.h"

class KeyboardGameEnv : public ::testing::Test {
 protected:
  void SetUp() override {
    initEngineObjects();
    statetest::useScratchHome();
    platform::WindowAttributes attrs;
    attrs.width = 64;
    attrs.height = 64;
    attrs.hidden = true;
    app = platform::Application::create(attrs);
    if (!app) GTEST_SKIP() << "no window available";
    game = make<FlxGame>(64, 64, nullptr, 60, 60, true);
    game->getTimer = [this] { return clock; };
    app->root().addChild(game);
    step();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  void TearDown() override {
    if (game && game->parent()) game->parent()->removeChild(game.get());
    game = nullptr;
    FlxG::shutdown();
    app = nullptr;
  }
  // Pushes the events into SDL's queue and lets the platform pump them.
  void push(std::initializer_list<SDL_Event> events) {
    for (SDL_Event e : events) ASSERT_EQ(SDL_PushEvent(&e), 1);
    app->pumpEvents();
  }
  // One frame of one update step.
  void step() {
    clock += 17;
    app->stage().broadcastEnterFrame();
  }

  Ref<platform::Application> app;
  Ref<FlxGame> game;
  int clock = 1000;
};
