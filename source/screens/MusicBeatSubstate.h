#pragma once
// The base of every game overlay (pause menus, the game-over screen, option
// pages, prompts, the screen-switch fade). Each update it derives the
// current step and beat from the song clock as a screen does, without the
// user's note offset and counting a tempo change only once the clock is
// past it, and calls `beatHit` for every crossed step that starts a beat
// (crossed steps as in MusicBeatState.h: each once, in order, a seek or a
// rewind only the new step).

#include <cstdint>

#include "engine/FlxSubState.h"

class Controls;

class MusicBeatSubstate : public FlxSubState {
  BT_CLASS(MusicBeatSubstate, FlxSubState)

 public:
  MusicBeatSubstate();
  ~MusicBeatSubstate() override;

  double lastBeat = 0;
  double lastStep = 0;
  int32_t curStep = 0;
  int32_t curBeat = 0;

  void update(double elapsed) override;
  virtual void beatHit() {}

  // The first player's controls, as MusicBeatState::get_controls.
  Controls& get_controls() const;

  // Calls `beatHit` when `curStep` is a multiple of 4 (not overridable).
  void stepHit();
  void updateCurStep();
};
