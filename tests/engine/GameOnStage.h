#pragma once
// A game object on a stage of its own, driven frame by frame: each frame
// moves the game's hand-stepped clock and broadcasts "enterFrame".

#include <cstdint>

#include "engine/FlxGame.h"
#include "platform/Stage.h"

struct GameOnStage {
  Ref<platform::Stage> stage;
  Ref<FlxGame> game;
  int32_t clock = 1000;

  // A new stage and game (not yet on the stage, no splash) reading `clock`.
  void makeGame(FlxGame::StateFactory initialState = nullptr, int32_t updateRate = 60, int32_t drawRate = 60) {
    stage = make<platform::Stage>(1280, 720);
    game = make<FlxGame>(1280, 720, std::move(initialState), updateRate, drawRate, true);
    game->getTimer = [this] { return clock; };
  }
  // Puts the game on the stage: its first reset and state.
  void start() { stage->addChild(game); }
  // One "enterFrame" of the stage, `ms` milliseconds after the last one.
  void frame(int32_t ms) {
    clock += ms;
    stage->broadcastEnterFrame();
  }
  void dropGame() {
    game = nullptr;
    stage = nullptr;
  }
};
