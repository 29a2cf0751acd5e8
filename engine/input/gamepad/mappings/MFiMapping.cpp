#include "engine/input/gamepad/mappings/MFiMapping.h"

#include "engine/input/gamepad/FlxGamepadInputID.h"
#include "engine/input/gamepad/id/MFiID.h"
#include "runtime/Reflect.h"

namespace {
using ID = FlxGamepadInputID;

constexpr FlxGamepadMapping::RawRow kRows[] = {
    {ID::A, MFiID::A},
    {ID::B, MFiID::B},
    {ID::X, MFiID::X},
    {ID::Y, MFiID::Y},
    {ID::LEFT_SHOULDER, MFiID::LEFT_SHOULDER},
    {ID::RIGHT_SHOULDER, MFiID::RIGHT_SHOULDER},
    {ID::BACK, MFiID::BACK},
    {ID::START, MFiID::START},
    {ID::LEFT_STICK_CLICK, MFiID::LEFT_STICK_CLICK},
    {ID::RIGHT_STICK_CLICK, MFiID::RIGHT_STICK_CLICK},
    {ID::GUIDE, MFiID::GUIDE},
    {ID::DPAD_UP, MFiID::DPAD_UP},
    {ID::DPAD_DOWN, MFiID::DPAD_DOWN},
    {ID::DPAD_LEFT, MFiID::DPAD_LEFT},
    {ID::DPAD_RIGHT, MFiID::DPAD_RIGHT},
    {ID::LEFT_TRIGGER, MFiID::LEFT_TRIGGER},
    {ID::RIGHT_TRIGGER, MFiID::RIGHT_TRIGGER},
};
}  // namespace

void MFiMapping::initValues() {
  leftStick = MFiID::LEFT_ANALOG_STICK();
  rightStick = MFiID::RIGHT_ANALOG_STICK();
}

int32_t MFiMapping::getID(int32_t rawID) const {
  return idFromRows(kRows, rawID);
}

int32_t MFiMapping::getRawID(int32_t id) const {
  return rawFromRows(kRows, id, MFiID::LEFT_ANALOG_STICK().get(), MFiID::RIGHT_ANALOG_STICK().get());
}

BT_REFLECT(MFiMapping, "engine.input.gamepad.mappings.MFiMapping") {
  c.factory(&FlxGamepadMapping::create<MFiMapping>);
}
