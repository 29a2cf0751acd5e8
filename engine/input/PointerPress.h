#pragma once
// What a pointer input (a mouse button, a touch) does beyond the plain
// four-state machine: it remembers where and when a step last saw it just
// pressed, makes a swipe in the step that sees it just released, and keeps a
// press and release that arrive between two update steps apart.
//
// A tap on a touchpad or a touch screen often delivers its press and its
// release between two update steps. Applied as they come, the step would see
// only the release: never `justPressed`, and a swipe starting at the place
// and time of an earlier press. Such a release is therefore held back until
// one step has seen the press, and goes in at the start of the next step:
// the tap reads just pressed for one step and just released for the next.
// Presses and releases that arrive in different steps pass straight through.

#include <cstdint>

#include "engine/input/FlxInput.h"

class FlxPoint;
class FlxPointer;

class PointerPress {
 public:
  void press(FlxInput& input);
  void release(FlxInput& input);
  // The input was reset or overwritten: nothing is held any more.
  void clear() { held_ = false; }
  bool held() const { return held_; }

  // One update step of the input: a held release goes in once its press was
  // seen, the input ages (`FlxInput::update`, never an override), then a
  // press seen now records the pointer's screen position into
  // `justPressedPosition` and the game's ticks, and a release seen now
  // appends a swipe from that press to the pointer's present screen
  // position. A missing pointer reads as (0, 0).
  void update(FlxInput& input, FlxPointer* pointer, Ref<FlxPoint>& justPressedPosition,
              int32_t& justPressedTimeInTicks);

 private:
  bool held_ = false;
};
