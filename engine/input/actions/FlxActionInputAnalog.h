#pragma once
// The base of the analog action inputs: two axis values, `x` and `y`, whose
// movement is kept as two input states. `updateValues` presses an axis's
// state while its value is not 0 and releases it at 0, so `JUST_PRESSED`
// reads "started moving this step", `PRESSED` "moving", `JUST_RELEASED`
// "stopped this step" and `RELEASED` "still". The states are never aged
// otherwise: an input whose values are not updated keeps them. A successful
// `check` hands `x` and `y` to the action where it holds no value yet.

#include <cstdint>

#include "engine/input/actions/FlxActionInput.h"
#include "runtime/Object.h"

class FlxInput;

// Which axes an analog input watches (held in `FlxActionInputAnalog::axis`).
struct FlxInputAxis {
  static constexpr int32_t AXIS_X = 0;
  static constexpr int32_t AXIS_Y = 1;
  // Both axes must be in the state.
  static constexpr int32_t AXIS_BOTH = 2;
  // One axis is in the state (just states: while the other is not moving on
  // from an earlier step).
  static constexpr int32_t AXIS_EITHER = 3;
};

class FlxActionInputAnalog : public FlxActionInput {
 public:
  // First argument of `checkAxis`.
  static constexpr bool A_X = true;
  static constexpr bool A_Y = false;

  int32_t axis;
  double x = 0;
  double y = 0;
  Ref<FlxInput> xMoved;
  Ref<FlxInput> yMoved;

  FlxActionInputAnalog(FlxInputDevice device, int32_t inputID, int32_t trigger,
                       int32_t axis = FlxInputAxis::AXIS_EITHER, int32_t deviceID = FlxInputDeviceID::FIRST_ACTIVE);
  ~FlxActionInputAnalog() override;

  bool check(FlxAction* action) override;
  // Records new axis values and moves the two movement states (a NaN counts
  // as moving; -0.0 as still).
  virtual void updateValues(double x, double y);
  // Whether the x (`A_X`) or y (`A_Y`) movement state satisfies `state`.
  bool checkAxis(bool isX, int32_t state) const;
};
