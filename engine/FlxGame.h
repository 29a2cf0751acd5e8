#pragma once
// The game object: holds the current and requested state, measures time
// through a replaceable millisecond clock (the platform's `Lib::getTimer`,
// counting from the program's start and wrapping round after 24.9 days;
// times between readings are taken wrap-safely), runs fixed or variable update
// steps and one draw per frame, and performs state switches and game resets
// between steps. The window and its events drive `onEnterFrame`, `onFocus`,
// `onFocusLost` and `resizeGame`.

#include <cstdint>
#include <functional>

#include "engine/FlxState.h"
#include "runtime/Object.h"

class FlxGame : public Object {
 public:
  // `initialState` makes the first state (and the state of every reset);
  // null means a plain `FlxState`.
  using StateFactory = std::function<Ref<FlxState>()>;

  FlxGame(int32_t gameWidth = 0, int32_t gameHeight = 0, StateFactory initialState = nullptr,
          int32_t updateFramerate = 60, int32_t drawFramerate = 60, bool skipSplash = false,
          bool startFullscreen = false);
  ~FlxGame() override;

  int32_t focusLostFramerate = 10;
  int32_t ticks = 0;
  bool filtersEnabled = true;
  bool _gameJustStarted = false;
  StateFactory _initialState;
  Ref<FlxState> _state;
  int32_t _total = 0;
  int32_t _startTime = 0;
  double _accumulator = 0;
  double _elapsedMS = 0;
  double _stepMS = 0;
  double _stepSeconds = 0;
  double _maxAccumulation = 0;
  bool _lostFocus = false;
  bool _skipSplash = false;
  bool _startFullscreen = false;
  Ref<FlxState> _requestedState;
  bool _resetGame = false;
  bool _created = false;

  // The clock: milliseconds, monotonic but for its 32-bit wrap. Replaceable
  // (tests step it by hand).
  std::function<int32_t()> getTimer;

  // Once, when the game is shown: first reset and first state.
  void create();
  void onEnterFrame();
  void onFocus();
  void onFocusLost();
  void resizeGame(int32_t width, int32_t height);
  // Milliseconds since `create`.
  int32_t getTicks() const;

  void resetGame();
  void switchState();
  void gameStart();
  void step();
  void update();
  void updateElapsed();
  void draw();
};
