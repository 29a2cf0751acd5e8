#pragma once
// One named animation of a sprite: a list of sprite-frame indices played at
// a frame rate, looping (back to `loopPoint`) or not, forwards or reversed,
// with flip flags the sprite applies while it is the current animation.
//
// State is told by (finished, paused): new and stopped (true, true),
// playing (false, false), paused (false, true), ended (true, false).
//
// `update` steps one position per whole `delay` gathered in `_frameTimer`
// (a timer exactly equal to `delay` does not step) and reads its condition
// afresh after every step, so a callback that finishes, stops, replays or
// destroys the animation ends the walk. The walk is bounded: however large
// the frame rate and the elapsed time, one update takes at most a few
// thousand steps (see `advance`).
//
// Every playing sprite updates its animation every frame, and most updates
// reach no new frame: that test is inline (the class is final, so the
// controller's call is direct) and reads only the fields kept together at
// the start of the class; it holds nothing, as no callback can run before a
// step.
//
// The frame list is shared (`FlxAnimationFrames`): `clone`, the controller's
// `copyFrom` and its append operations keep and change the same list.

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/animation/FlxBaseAnimation.h"

using FlxAnimationFrames = std::shared_ptr<std::vector<int32_t>>;

class FlxAnimation final : public FlxBaseAnimation {
  BT_CLASS(FlxAnimation, FlxBaseAnimation)

 public:
  FlxAnimation(FlxAnimationController* parent, std::optional<std::string> name, FlxAnimationFrames frames,
               double frameRate = 0, bool looped = true, bool flipX = false, bool flipY = false);
  ~FlxAnimation() override;

  // What every update reads, together (the two flags fill the base's tail).
  bool finished = true;
  bool paused = true;
  // Seconds per frame: 1 / frameRate for a positive rate, else 0 (no play).
  double delay = 0;
  double _frameTimer = 0;

  double get_frameRate() const { return frameRate_; }
  // The position in the frame list (not the frame's index in the collection).
  int32_t get_curFrame() const { return curFrame_; }
  bool looped = true;
  int32_t loopPoint = 0;
  bool reversed = false;
  bool flipX = false;
  bool flipY = false;
  FlxAnimationFrames frames;

  int32_t get_numFrames() const { return frames ? static_cast<int32_t>(frames->size()) : 0; }

  // Starts, restarts or resumes play. Without force, in the same direction
  // and not finished, it only unpauses. A negative frame starts anywhere.
  void play(bool force = false, bool reversed = false, int32_t frame = 0);
  void pause() { paused = true; }
  void resume() { paused = false; }
  // Finished and paused; nothing is called.
  void stop() {
    finished = true;
    paused = true;
  }
  // Stops on the end of the direction of play (its last frame forwards).
  void finish();
  // Stops on the start of the direction of play.
  void reset();
  void restart() { play(true, reversed, 0); }
  // Turns the direction round; a finished animation plays again from its
  // new start.
  void reverse();

  double set_frameRate(double rate);
  // Moves to a position and shows its frame; returns the requested position.
  int32_t set_curFrame(int32_t position);

  void update(double elapsed) override {
    // A NaN or infinite elapsed time would leave the timer unable to step
    // again; it is not counted. A delay of 0 never steps; a negative or NaN
    // one (written by hand) counts and walks as it may.
    if (finished || paused || !std::isfinite(elapsed)) return;
    if (delay > 0) {
      _frameTimer += elapsed;
      if (!(_frameTimer > delay)) return;
    } else {
      if (delay == 0) return;
      _frameTimer += elapsed;
    }
    advance();
  }
  void destroy() override;
  // Same name, list (shared), rate, looping and flips; everything else new.
  Ref<FlxBaseAnimation> clone(FlxAnimationController* newParent) override;

 private:
  // Written by the class's own code and by the plain by-name store; every
  // other write goes through the setter, which also sets the delay or shows
  // the position's frame.
  double frameRate_ = 0;
  int32_t curFrame_ = 0;

  // The steps of an update whose timer reached a new frame.
  void advance();
  // `set_curFrame` without holding the animation, for callers that hold it.
  void showPosition(int32_t position);
  int32_t randomPosition() const;
  // Where a looping animation wraps to, held within the list.
  int32_t effectiveLoopPoint() const;
  int32_t nextPosition() const;
  // Drops whole cycles of a looping animation from a timer that holds far
  // more steps than one update should take (the caller has found it does).
  void dropWholeCycles();
};
