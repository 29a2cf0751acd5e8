#include "engine/input/gamepad/mappings/SwitchJoyconLeftMapping.h"

#include "engine/input/gamepad/FlxGamepadInputID.h"
#include "engine/input/gamepad/id/SwitchJoyconLeftID.h"
#include "runtime/Reflect.h"

namespace {
using ID = FlxGamepadInputID;

constexpr FlxGamepadMapping::RawRow kRows[] = {
    {ID::A, SwitchJoyconLeftID::A},
    {ID::B, SwitchJoyconLeftID::B},
    {ID::X, SwitchJoyconLeftID::X},
    {ID::Y, SwitchJoyconLeftID::Y},
    {ID::LEFT_SHOULDER, SwitchJoyconLeftID::LEFT_SHOULDER},
    {ID::RIGHT_SHOULDER, SwitchJoyconLeftID::RIGHT_SHOULDER},
    {ID::START, SwitchJoyconLeftID::START},
    {ID::LEFT_STICK_CLICK, SwitchJoyconLeftID::LEFT_STICK_CLICK},
    {ID::LEFT_TRIGGER, SwitchJoyconLeftID::LEFT_TRIGGER},
    {ID::EXTRA_0, SwitchJoyconLeftID::EXTRA_0},
};

constexpr FlxGamepadMapping::LabelRow kLabels[] = {
    {ID::A, "down"},      {ID::B, "right"},          {ID::X, "left"},
    {ID::Y, "up"},        {ID::LEFT_SHOULDER, "sl"}, {ID::RIGHT_SHOULDER, "sr"},
    {ID::START, "minus"}, {ID::LEFT_TRIGGER, "zl"},  {ID::EXTRA_0, "l"},
};
}  // namespace

void SwitchJoyconLeftMapping::initValues() {
  leftStick = SwitchJoyconLeftID::LEFT_ANALOG_STICK();
  supportsMotion = true;
}

int32_t SwitchJoyconLeftMapping::getID(int32_t rawID) const { return idFromRows(kRows, rawID); }

int32_t SwitchJoyconLeftMapping::getRawID(int32_t id) const {
  return rawFromRows(kRows, id, SwitchJoyconLeftID::LEFT_ANALOG_STICK().get(), nullptr);
}

std::optional<std::string> SwitchJoyconLeftMapping::getInputLabel(int32_t id) const {
  return labelFromRows(kLabels, id);
}

BT_REFLECT(SwitchJoyconLeftMapping, "engine.input.gamepad.mappings.SwitchJoyconLeftMapping") {
  c.factory(&FlxGamepadMapping::create<SwitchJoyconLeftMapping>);
}
