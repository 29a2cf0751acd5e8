#pragma once
// An action that is on or off, with an optional callback run on every
// `check` that answers true (cached answers too). The binding operations
// make one digital input each and return the action, so calls chain:
//   action->addKey(FlxKey::A, FlxInputState::JUST_PRESSED)->addGamepad(FlxGamepadInputID::A, FlxInputState::JUST_PRESSED);

#include <cstdint>
#include <string>

#include "engine/input/actions/FlxAction.h"
#include "engine/input/actions/FlxActionInputDigitalIFlxInput.h"
#include "engine/input/actions/FlxInputDeviceID.h"

class FlxActionInputDigital;

class FlxActionDigital : public FlxAction {
 public:
  FlxActionCallback<FlxActionDigital> callback;

  explicit FlxActionDigital(std::string name = "", FlxActionCallback<FlxActionDigital> callback = nullptr);

  // The evaluation, then `callback(this)` when the answer is true.
  bool check() override;
  // Drops the callback, then destroys the inputs.
  void destroy() override;

  Ref<FlxActionDigital> add(const Ref<FlxActionInputDigital>& input);
  // A key code (`FlxKey`, including `ANY` and `NONE`).
  Ref<FlxActionDigital> addKey(int32_t key, int32_t trigger);
  // A mouse button id: -1 left, -2 middle, -3 right.
  Ref<FlxActionDigital> addMouse(int32_t button, int32_t trigger);
  // The wheel turned forward (`positive`) or back.
  Ref<FlxActionDigital> addMouseWheel(bool positive, int32_t trigger);
  // A gamepad input id (`FlxGamepadInputID`) on one gamepad, `ALL` or `FIRST_ACTIVE`.
  Ref<FlxActionDigital> addGamepad(int32_t inputID, int32_t trigger,
                                   int32_t gamepadID = FlxInputDeviceID::FIRST_ACTIVE);
  // Any object with the `IFlxInput` answers; the action's input holds it.
  template <class T>
  Ref<FlxActionDigital> addInput(const Ref<T>& input, int32_t trigger) {
    return add(make<FlxActionInputDigitalIFlxInput>(input, trigger));
  }
};
