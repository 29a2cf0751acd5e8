#pragma once
// The game's root display object. On the stage it fits the game area to the
// stage, records the default key bindings, makes cached graphics persistent
// by default, creates the engine's game with the first screen (whose
// `create` loads the stored settings) and then adds the frame-rate counter
// on top, shown as the `showFPS` setting says.

#include <cstdint>
#include <functional>
#include <optional>

#include "engine/FlxGame.h"
#include "platform/Sprite.h"
#include "platform/geom/Rectangle.h"
#include "source/boot/FPS.h"

class Main : public platform::Sprite {
 public:
  // The counter made by the set-up; null until then.
  static Ref<FPS> fpsVar;
  // The first screen; the main menu unless a caller sets another.
  static FlxGame::StateFactory defaultInitialState;
  // The clock of the game a new Main makes, when it is given none of its
  // own; empty: the platform's clock.
  static std::function<int32_t()> defaultGameTimer;

  // Makes a Main and adds it to the root display object.
  static Ref<Main> main();
  // The counter's backing in the game's coordinates while it is shown on
  // the stage (what `counter_area::query` answers once the game is set up).
  static std::optional<platform::Rectangle> counterArea();

  Main();
  ~Main() override;

  int32_t gameWidth = 1280;
  int32_t gameHeight = 720;
  FlxGame::StateFactory initialState;
  double zoom = -1;  // -1: fit the game area to the stage
  int32_t framerate = 60;
  bool skipSplash = true;
  bool startFullscreen = false;

  // The game made by the set-up; null until then.
  Ref<FlxGame> game;
  // For tests: replaces the game's clock before its set-up runs.
  std::function<int32_t()> gameTimer = defaultGameTimer;
  bool setUp() const { return setUp_; }

 private:
  void init(platform::Event& e);
  void setupGame();
  bool setUp_ = false;
};
