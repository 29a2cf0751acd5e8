#pragma once
// The base of every game screen: each update it places the song clock
// (`Conductor`) in the tempo map, derives the current step and beat, and
// calls `stepHit` for the steps the clock has crossed (`beatHit` on every
// fourth). It also owns the way screens change: `switchState` covers the old
// screen with the block fade and switches when the fade is done, and
// `create` uncovers the new screen with the fade in reverse.
//
// Steps crossed in one frame: a frame that moves the clock forward by a few
// steps (a hitch: a slow frame, a load, a paused window) calls `stepHit`
// once for each crossed step, in order, with `curStep` and `curBeat` set to
// that step, so a screen that acts on a given beat never misses it. A
// forward move of more than `kMaxReplayedSteps` is a seek, not a hitch, and a
// backward move is a restart or a rewind: both call `stepHit` once, for the
// new step only, so jumping through a chart never fires a burst of beats.
// Steps at or below 0 (the count-down) are never called.

#include <cstdint>

#include "engine/addons/transition/TransitionData.h"
#include "engine/addons/ui/FlxUIState.h"

class Controls;
class FlxState;

// The steps a move of the clock from `from` to `to` calls, in order
// (`first`..`last`; empty when `last` < `first`). Shared with the overlays.
struct CrossedSteps {
  static constexpr int32_t kMaxReplayedSteps = 16;  // one section
  int32_t first = 0;
  int32_t last = -1;

  static CrossedSteps between(int32_t from, int32_t to);
  bool empty() const { return last < first; }
};

// floor(step / 4), also for negative steps.
int32_t beatOfStep(int32_t step);

class MusicBeatState : public FlxUIState {
  BT_CLASS(MusicBeatState, FlxUIState)

 public:
  // The fade's block duration out (old screen) and in (new screen).
  static constexpr double kFadeOutSeconds = 0.6;
  static constexpr double kFadeInSeconds = 0.7;

  explicit MusicBeatState(Ref<TransitionData> transIn = nullptr, Ref<TransitionData> transOut = nullptr);
  ~MusicBeatState() override;

  double lastBeat = 0;
  double lastStep = 0;
  int32_t curStep = 0;
  int32_t curBeat = 0;

  void create() override;
  void update(double elapsed) override;

  // The first player's controls (`PlayerSettings.player1.controls`); an
  // idle set with no inputs before the players exist.
  Controls& get_controls() const;

  // Calls `beatHit` when `curStep` is a multiple of 4.
  virtual void stepHit();
  virtual void beatHit() {}

  void updateCurStep();
  void updateBeat() { curBeat = beatOfStep(curStep); }

  // Covers the current screen with the fade, then switches to `nextState`
  // (restarts the screen when it is the current one). With
  // `FlxTransitionableState::skipNextTransIn` set, the flag is cleared and
  // the switch is requested at once.
  static void switchState(Ref<FlxState> nextState);
  // Restarts the current screen through the fade.
  static void resetState();
  // The current state when it is a game screen, else null.
  static MusicBeatState* getState();
};
