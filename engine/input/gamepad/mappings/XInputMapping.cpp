#include "engine/input/gamepad/mappings/XInputMapping.h"

#include "engine/input/gamepad/FlxGamepadInputID.h"
#include "engine/input/gamepad/id/XInputID.h"
#include "runtime/Reflect.h"

namespace {
using ID = FlxGamepadInputID;

constexpr FlxGamepadMapping::RawRow kRows[] = {
    {ID::A, XInputID::A},
    {ID::B, XInputID::B},
    {ID::X, XInputID::X},
    {ID::Y, XInputID::Y},
    {ID::LEFT_SHOULDER, XInputID::LEFT_SHOULDER},
    {ID::RIGHT_SHOULDER, XInputID::RIGHT_SHOULDER},
    {ID::BACK, XInputID::BACK},
    {ID::START, XInputID::START},
    {ID::LEFT_STICK_CLICK, XInputID::LEFT_STICK_CLICK},
    {ID::RIGHT_STICK_CLICK, XInputID::RIGHT_STICK_CLICK},
    {ID::DPAD_UP, XInputID::DPAD_UP},
    {ID::DPAD_DOWN, XInputID::DPAD_DOWN},
    {ID::DPAD_LEFT, XInputID::DPAD_LEFT},
    {ID::DPAD_RIGHT, XInputID::DPAD_RIGHT},
    {ID::LEFT_TRIGGER, XInputID::LEFT_TRIGGER},
    {ID::RIGHT_TRIGGER, XInputID::RIGHT_TRIGGER},
};
}  // namespace

void XInputMapping::initValues() {
  leftStick = XInputID::LEFT_ANALOG_STICK();
  rightStick = XInputID::RIGHT_ANALOG_STICK();
}

int32_t XInputMapping::getID(int32_t rawID) const {
  return idFromRows(kRows, rawID);
}

int32_t XInputMapping::getRawID(int32_t id) const {
  return rawFromRows(kRows, id, XInputID::LEFT_ANALOG_STICK().get(), XInputID::RIGHT_ANALOG_STICK().get());
}

BT_REFLECT(XInputMapping, "engine.input.gamepad.mappings.XInputMapping") {
  c.factory(&FlxGamepadMapping::create<XInputMapping>);
}
