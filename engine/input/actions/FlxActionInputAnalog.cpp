/*
 * Turns a pair of axis values into two movement states and tests them against the trigger.
 * `updateValues` presses or releases `xMoved` and `yMoved` and stores the numbers; `check` later
 * combines the two states according to `axis` and passes the numbers on to the action. Values
 * therefore have to be fed before the check of the same step.
 */
#include "engine/input/actions/FlxActionInputAnalog.h"

#include "engine/input/FlxInput.h"
#include "engine/input/FlxInputState.h"
#include "engine/input/actions/FlxAction.h"

namespace {
bool isDown(int32_t s) { return s == FlxInputState::PRESSED || s == FlxInputState::JUST_PRESSED; }
bool isUp(int32_t s) { return s == FlxInputState::RELEASED || s == FlxInputState::JUST_RELEASED; }

// `AXIS_EITHER`: a just state needs one axis that has just changed while
// the other is not carrying on from an earlier step.
bool eitherAxis(int32_t trigger, int32_t x, int32_t y) {
  switch (trigger) {
    case FlxInputState::PRESSED:
      return isDown(x) || isDown(y);
    case FlxInputState::RELEASED:
      // One still axis is enough, so a purely horizontal movement satisfies `RELEASED` as well as
      // `PRESSED`.
      return isUp(x) || isUp(y);
    case FlxInputState::JUST_PRESSED:
      // With x `JUST_PRESSED` and y `PRESSED` this is false, because movement was already under
      // way. With y `JUST_RELEASED` it is true, since `isUp` includes that state.
      return (x == FlxInputState::JUST_PRESSED && (y == FlxInputState::JUST_PRESSED || isUp(y))) ||
             (isUp(x) && y == FlxInputState::JUST_PRESSED);
    case FlxInputState::JUST_RELEASED:
      // Movement ends only when no axis carries on: x `JUST_RELEASED` with y `PRESSED` is false,
      // while both axes stopping in the same step is true.
      return (x == FlxInputState::JUST_RELEASED && isUp(y)) || (isUp(x) && y == FlxInputState::JUST_RELEASED);
    default:
      return false;
  }
}
}  // namespace

FlxActionInputAnalog::FlxActionInputAnalog(FlxInputDevice device, int32_t inputID, int32_t trigger, int32_t axis,
                                           int32_t deviceID)
    : FlxActionInput(FlxInputType::ANALOG, device, inputID, trigger, deviceID),
      axis(axis),
      xMoved(make<FlxInput>(0)),
      yMoved(make<FlxInput>(1)) {}

FlxActionInputAnalog::~FlxActionInputAnalog() = default;

bool FlxActionInputAnalog::check(FlxAction* action) {
  const int32_t sx = xMoved->current, sy = yMoved->current;
  bool result = false;
  switch (axis) {
    case FlxInputAxis::AXIS_X:
      result = compareState(trigger, sx);
      break;
    case FlxInputAxis::AXIS_Y:
      result = compareState(trigger, sy);
      break;
    case FlxInputAxis::AXIS_BOTH:
      // For a just state both axes have to change in the same step; x starting one step before y
      // never satisfies `JUST_PRESSED`.
      result = compareState(trigger, sx) && compareState(trigger, sy);
      break;
    case FlxInputAxis::AXIS_EITHER:
      result = eitherAxis(trigger, sx, sy);
      break;
    default:
      break;
  }
  // Each axis is filled separately and only while empty, so a later successful input cannot
  // replace a value the action already holds.
  if (result && action) {
    if (!action->_x) action->_x = x;
    if (!action->_y) action->_y = y;
  }
  return result;
}

void FlxActionInputAnalog::updateValues(double newX, double newY) {
  // `!= 0` is true for a NaN and false for -0.0.
  if (newX != 0)
    xMoved->press();
  else
    xMoved->release();
  if (newY != 0)
    yMoved->press();
  else
    yMoved->release();
  y = newY;
  x = newX;
}

bool FlxActionInputAnalog::checkAxis(bool isX, int32_t state) const {
  return compareState(state, (isX ? xMoved : yMoved)->current);
}
