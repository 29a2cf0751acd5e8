#pragma once
// The game object: the engine's root display object and the owner of the
// frame loop. It holds the current and the requested state, measures time
// through a replaceable millisecond clock (the platform's `Lib::getTimer`,
// which wraps round after 24.9 days; times between readings are taken
// wrap-safely), runs fixed or variable update steps and one draw per
// "enterFrame", performs state switches and game resets between steps,
// pauses while the window is unfocused, and follows window resizes.
//
// The program makes one game and adds it to the stage; that runs `create`
// (the first reset and the first state) and installs the stage listeners.
// Its children are the input container (parent of the mouse cursor) and,
// above it, the volume tray, which every frame advances by the frame's real
// milliseconds while it is active, paused or not.
//
// With fixed steps a frame catches up at most `maxStepsPerFrame` steps; the
// backlog beyond them is dropped, so a frame never stalls on a backlog.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/FlxState.h"
#include "engine/system/ui/FlxSoundTray.h"
#include "platform/Sprite.h"
#include "runtime/ReflectDecl.h"

class FlxGame : public platform::Sprite {
  BT_CLASS(FlxGame, platform::DisplayObject)

 public:
  // `initialState` makes the first state (and the state of every reset);
  // null means a plain `FlxState`.
  using StateFactory = std::function<Ref<FlxState>()>;
  // Makes the volume tray in `create`.
  using SoundTrayFactory = std::function<Ref<FlxSoundTray>()>;

  // The most fixed update steps one frame runs.
  static constexpr int32_t maxStepsPerFrame = 32;

  // A width or height of 0 takes the stage's current size.
  FlxGame(int32_t gameWidth = 0, int32_t gameHeight = 0, StateFactory initialState = nullptr,
          int32_t updateFramerate = 60, int32_t drawFramerate = 60, bool skipSplash = false,
          bool startFullscreen = false);
  ~FlxGame() override;

  int32_t focusLostFramerate = 10;
  // The volume tray; null until `create` (and when a script clears it).
  Ref<FlxSoundTray> soundTray;
  int32_t ticks = 0;
  // Update steps begun since the game was made: advances as each step's
  // input update begins (before the input managers run), so everything read
  // in one step, from the managers on, shares one value, and each step of a
  // frame that runs several has its own. Wraps; compare for equality only.
  uint32_t updateSteps = 0;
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
  // Null: no filters.
  std::optional<std::vector<Ref<platform::BitmapFilter>>> _filters;
  Ref<platform::Sprite> _inputContainer;
  // A plain `FlxSoundTray` unless another kind is wanted.
  SoundTrayFactory _customSoundTray = &FlxSoundTray::create;
  bool _skipSplash = false;
  bool _startFullscreen = false;
  Ref<FlxState> _requestedState;
  bool _resetGame = false;

  // The clock: milliseconds, monotonic but for its 32-bit wrap. Replaceable
  // (tests step it by hand).
  std::function<int32_t()> getTimer;

  // Platform event handlers (the event itself is not read).
  // "addedToStage": once, when the game is first on a stage.
  void create();
  void onEnterFrame();
  void onFocus();
  void onFocusLost();
  void onResize();

  void resizeGame(int32_t width, int32_t height);
  // Milliseconds since `create`.
  int32_t getTicks() const;
  // Applied at the end of the next update step (null: none).
  void setFilters(std::optional<std::vector<Ref<platform::BitmapFilter>>> filters);

  // The steps of the loop.
  void resetGame();
  void switchState();
  void gameStart();
  void step();
  void update();
  void updateElapsed();
  void updateInput();
  void draw();

 private:
  // The display object's filters become `_filters` (none while
  // `filtersEnabled` is off).
  void applyFilters();
};
