#include "engine/input/gamepad/mappings/SwitchProMapping.h"

#include "engine/input/gamepad/FlxGamepadInputID.h"
#include "engine/input/gamepad/id/SwitchProID.h"
#include "runtime/Reflect.h"

namespace {
using ID = FlxGamepadInputID;

constexpr FlxGamepadMapping::RawRow kRows[] = {
    {ID::A, SwitchProID::A},
    {ID::B, SwitchProID::B},
    {ID::X, SwitchProID::X},
    {ID::Y, SwitchProID::Y},
    {ID::LEFT_SHOULDER, SwitchProID::LEFT_SHOULDER},
    {ID::RIGHT_SHOULDER, SwitchProID::RIGHT_SHOULDER},
    {ID::BACK, SwitchProID::BACK},
    {ID::START, SwitchProID::START},
    {ID::LEFT_STICK_CLICK, SwitchProID::LEFT_STICK_CLICK},
    {ID::RIGHT_STICK_CLICK, SwitchProID::RIGHT_STICK_CLICK},
    {ID::GUIDE, SwitchProID::GUIDE},
    {ID::DPAD_UP, SwitchProID::DPAD_UP},
    {ID::DPAD_DOWN, SwitchProID::DPAD_DOWN},
    {ID::DPAD_LEFT, SwitchProID::DPAD_LEFT},
    {ID::DPAD_RIGHT, SwitchProID::DPAD_RIGHT},
    {ID::LEFT_TRIGGER, SwitchProID::LEFT_TRIGGER},
    {ID::RIGHT_TRIGGER, SwitchProID::RIGHT_TRIGGER},
    {ID::EXTRA_0, SwitchProID::EXTRA_0},
};

constexpr FlxGamepadMapping::LabelRow kLabels[] = {
    {ID::A, "b"},
    {ID::B, "a"},
    {ID::X, "y"},
    {ID::Y, "x"},
    {ID::LEFT_SHOULDER, "l"},
    {ID::RIGHT_SHOULDER, "r"},
    {ID::BACK, "minus"},
    {ID::START, "plus"},
    {ID::GUIDE, "home"},
    {ID::LEFT_TRIGGER, "zl"},
    {ID::RIGHT_TRIGGER, "zr"},
    {ID::EXTRA_0, "capture"},
};
}  // namespace

void SwitchProMapping::initValues() {
  leftStick = SwitchProID::LEFT_ANALOG_STICK();
  rightStick = SwitchProID::RIGHT_ANALOG_STICK();
  supportsMotion = true;
}

int32_t SwitchProMapping::getID(int32_t rawID) const { return idFromRows(kRows, rawID); }

int32_t SwitchProMapping::getRawID(int32_t id) const {
  return rawFromRows(kRows, id, SwitchProID::LEFT_ANALOG_STICK().get(), SwitchProID::RIGHT_ANALOG_STICK().get());
}

std::optional<std::string> SwitchProMapping::getInputLabel(int32_t id) const { return labelFromRows(kLabels, id); }

BT_REFLECT(SwitchProMapping, "engine.input.gamepad.mappings.SwitchProMapping") {
  c.factory(&FlxGamepadMapping::create<SwitchProMapping>);
}
