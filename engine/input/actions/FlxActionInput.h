#pragma once
// An action input binds an action to one concrete source (a key, a mouse
// button, a gamepad stick, ...). The owning action calls `update` and then
// `check(action)` on each of its inputs once per update step; the action is
// triggered when one input's `check` is true. An input never refers back to
// its action: the action passes itself to `check`, and drops inputs whose
// `destroyed` is set at its next evaluation. The sources an input reads are
// shared and only read.

#include <cstdint>

#include "engine/input/actions/FlxInputDevice.h"
#include "engine/input/actions/FlxInputDeviceID.h"
#include "engine/input/actions/FlxInputType.h"
#include "engine/util/FlxDestroyUtil.h"
#include "runtime/Object.h"

class FlxAction;

class FlxActionInput : public Object, public IFlxDestroyable {
 public:
  FlxInputType type;
  FlxInputDevice device;
  // A `FlxInputDeviceID` constant or a device's own id.
  int32_t deviceID;
  bool destroyed = false;
  // The source within the device (key code, mouse button id, gamepad input id).
  int32_t inputID;
  // The `FlxInputState` that makes `check` succeed.
  int32_t trigger;

  FlxActionInput(FlxInputType type, FlxInputDevice device, int32_t inputID, int32_t trigger,
                 int32_t deviceID = FlxInputDeviceID::FIRST_ACTIVE);

  // Brings the input's own state up to date with its source (nothing here).
  virtual void update();
  // Marks the input destroyed; its action drops it at its next evaluation.
  void destroy() override;
  // Whether the source is in the `trigger` state (never, here). `action` is
  // the action being checked; analog inputs hand it their values.
  virtual bool check(FlxAction* action);

  // Whether a source in state `found` satisfies the wanted state `wanted`:
  // `PRESSED` includes `JUST_PRESSED`, `RELEASED` includes `JUST_RELEASED`,
  // the just states only themselves, any other wanted value nothing.
  static bool compareState(int32_t wanted, int32_t found);
};
