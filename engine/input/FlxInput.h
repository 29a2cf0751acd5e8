#pragma once
// One digital input's state machine. Events call `press` and `release` at
// any time between update steps; the owner calls `update` once at the start
// of every update step. An event moves `current` at once and leaves `last`
// at the old value, so the first `update` after it only copies `current`
// into `last` (that step sees the just state) and the second turns the just
// state into the steady one: a just state is seen by exactly one step.
//
// The state fields are plain integers (see FlxInputState) and may be written
// directly (keyboard playback); with a value outside the four states every
// answer is false and `update` leaves it as it is.

#include <cstdint>

#include "engine/input/FlxInputState.h"
#include "engine/input/IFlxInput.h"
#include "runtime/Object.h"
#include "runtime/ReflectDecl.h"

class FlxInput : public Object, public IFlxInput {
  BT_CLASS(FlxInput, Object)

 public:
  explicit FlxInput(int32_t ID = 0) : ID(ID) {}

  // The owner's identifier of the input (key code, button id, touch id).
  int32_t ID = 0;
  int32_t current = FlxInputState::RELEASED;
  int32_t last = FlxInputState::RELEASED;

  void press() {
    last = current;
    current = isDown(current) ? FlxInputState::PRESSED : FlxInputState::JUST_PRESSED;
  }
  void release() {
    releaseAfterStep = false;
    last = current;
    current = isDown(current) ? FlxInputState::JUST_RELEASED : FlxInputState::RELEASED;
  }
  // A release that came before any update step saw the press (both within
  // one slow frame): the press stays just pressed for the next step, and
  // the release is seen by the step after it (`update`).
  bool releaseAfterStep = false;
  // Whether the press is one that no update step has seen yet.
  bool pressUnseen() const { return current == FlxInputState::JUST_PRESSED && last != FlxInputState::JUST_PRESSED; }
  // The once-per-step ageing.
  virtual void update();
  // Back to the start: released, with no just state.
  void reset() {
    releaseAfterStep = false;
    current = FlxInputState::RELEASED;
    last = FlxInputState::RELEASED;
  }
  // Whether the input counts as being in `state` (RELEASED includes
  // JUST_RELEASED, PRESSED includes JUST_PRESSED); false for other numbers.
  bool hasState(int32_t state) const {
    switch (state) {
      case FlxInputState::JUST_RELEASED: return current == FlxInputState::JUST_RELEASED;
      case FlxInputState::RELEASED: return isUp(current);
      case FlxInputState::PRESSED: return isDown(current);
      case FlxInputState::JUST_PRESSED: return current == FlxInputState::JUST_PRESSED;
      default: return false;
    }
  }

  bool get_justReleased() const override { return current == FlxInputState::JUST_RELEASED; }
  bool get_released() const override { return isUp(current); }
  bool get_pressed() const override { return isDown(current); }
  bool get_justPressed() const override { return current == FlxInputState::JUST_PRESSED; }

 private:
  static bool isDown(int32_t s) { return s == FlxInputState::PRESSED || s == FlxInputState::JUST_PRESSED; }
  static bool isUp(int32_t s) { return s == FlxInputState::RELEASED || s == FlxInputState::JUST_RELEASED; }
};
