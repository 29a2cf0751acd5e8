#include "engine/input/gamepad/mappings/SwitchJoyconRightMapping.h"

#include "engine/input/gamepad/FlxGamepadInputID.h"
#include "engine/input/gamepad/id/SwitchJoyconRightID.h"
#include "runtime/Reflect.h"

namespace {
using ID = FlxGamepadInputID;

constexpr FlxGamepadMapping::RawRow kRows[] = {
    {ID::A, SwitchJoyconRightID::A},
    {ID::B, SwitchJoyconRightID::B},
    {ID::X, SwitchJoyconRightID::X},
    {ID::Y, SwitchJoyconRightID::Y},
    {ID::LEFT_SHOULDER, SwitchJoyconRightID::LEFT_SHOULDER},
    {ID::RIGHT_SHOULDER, SwitchJoyconRightID::RIGHT_SHOULDER},
    {ID::START, SwitchJoyconRightID::START},
    {ID::LEFT_STICK_CLICK, SwitchJoyconRightID::LEFT_STICK_CLICK},
    {ID::GUIDE, SwitchJoyconRightID::GUIDE},
    {ID::RIGHT_TRIGGER, SwitchJoyconRightID::RIGHT_TRIGGER},
    {ID::EXTRA_0, SwitchJoyconRightID::EXTRA_0},
};

constexpr FlxGamepadMapping::LabelRow kLabels[] = {
    {ID::A, "a"},
    {ID::B, "x"},
    {ID::X, "b"},
    {ID::Y, "y"},
    {ID::LEFT_SHOULDER, "sl"},
    {ID::RIGHT_SHOULDER, "sr"},
    {ID::START, "plus"},
    {ID::GUIDE, "home"},
    {ID::RIGHT_TRIGGER, "zr"},
    {ID::EXTRA_0, "r"},
};
}  // namespace

void SwitchJoyconRightMapping::initValues() {
  leftStick = SwitchJoyconRightID::LEFT_ANALOG_STICK();
  supportsMotion = true;
}

int32_t SwitchJoyconRightMapping::getID(int32_t rawID) const { return idFromRows(kRows, rawID); }

int32_t SwitchJoyconRightMapping::getRawID(int32_t id) const {
  return rawFromRows(kRows, id, SwitchJoyconRightID::LEFT_ANALOG_STICK().get(), nullptr);
}

std::optional<std::string> SwitchJoyconRightMapping::getInputLabel(int32_t id) const {
  return labelFromRows(kLabels, id);
}

BT_REFLECT(SwitchJoyconRightMapping, "engine.input.gamepad.mappings.SwitchJoyconRightMapping") {
  c.factory(&FlxGamepadMapping::create<SwitchJoyconRightMapping>);
}
