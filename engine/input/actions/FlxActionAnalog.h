#pragma once
// An action that is on or off like a digital one and also reports two
// values, `x` and `y`, from the analog input that supplied them during the
// step's evaluation (the last-added triggering one). The values hold for the
// whole update step: a further `check` or `update` in the same step answers
// from the cache and keeps them.

#include <cstdint>
#include <string>

#include "engine/input/actions/FlxAction.h"
#include "engine/input/actions/FlxActionInputAnalog.h"
#include "engine/input/actions/FlxInputDeviceID.h"

class FlxActionAnalog : public FlxAction {
 public:
  FlxActionCallback<FlxActionAnalog> callback;

  explicit FlxActionAnalog(std::string name = "", FlxActionCallback<FlxActionAnalog> callback = nullptr);

  double get_x() const { return _x.value_or(0); }
  double get_y() const { return _y.value_or(0); }

  bool check() override;
  // `check()`, answer dropped; a new step's evaluation empties the values first.
  void update() override;
  void destroy() override;
  // "FlxAction(ANALOG) name:move x/y:0.5,null".
  std::string toString() const override;

  Ref<FlxActionAnalog> add(const Ref<FlxActionInputAnalog>& input);
  // A gamepad stick, trigger, pointer axis or directional pad
  // (`FlxGamepadInputID`) on one gamepad or `FIRST_ACTIVE`.
  Ref<FlxActionAnalog> addGamepad(int32_t inputID, int32_t trigger, int32_t axis = FlxInputAxis::AXIS_EITHER,
                                  int32_t gamepadID = FlxInputDeviceID::FIRST_ACTIVE);
  // The mouse's motion per update step; note `invertY` before `invertX`.
  Ref<FlxActionAnalog> addMouseMotion(int32_t trigger, int32_t axis = FlxInputAxis::AXIS_EITHER,
                                      int32_t pixelsPerUnit = 10, double deadZone = 0.1, bool invertY = false,
                                      bool invertX = false);
  // The mouse's position.
  Ref<FlxActionAnalog> addMousePosition(int32_t trigger, int32_t axis = FlxInputAxis::AXIS_EITHER);
  // The mouse's motion while a button (-1 left, -2 middle, -3 right) is held.
  Ref<FlxActionAnalog> addMouseClickAndDragMotion(int32_t button, int32_t trigger,
                                                  int32_t axis = FlxInputAxis::AXIS_EITHER, int32_t pixelsPerUnit = 10,
                                                  double deadZone = 0.1, bool invertY = false, bool invertX = false);
};
