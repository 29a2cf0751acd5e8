#include "engine/input/gamepad/mappings/OUYAMapping.h"

#include "engine/input/gamepad/FlxGamepadInputID.h"
#include "engine/input/gamepad/id/OUYAID.h"
#include "runtime/Reflect.h"

namespace {
using ID = FlxGamepadInputID;

constexpr FlxGamepadMapping::RawRow kRows[] = {
    {ID::A, OUYAID::A},
    {ID::B, OUYAID::B},
    {ID::X, OUYAID::X},
    {ID::Y, OUYAID::Y},
    {ID::LEFT_SHOULDER, OUYAID::LEFT_SHOULDER},
    {ID::RIGHT_SHOULDER, OUYAID::RIGHT_SHOULDER},
    {ID::LEFT_STICK_CLICK, OUYAID::LEFT_STICK_CLICK},
    {ID::RIGHT_STICK_CLICK, OUYAID::RIGHT_STICK_CLICK},
    {ID::GUIDE, OUYAID::GUIDE},
    {ID::DPAD_UP, OUYAID::DPAD_UP},
    {ID::DPAD_DOWN, OUYAID::DPAD_DOWN},
    {ID::DPAD_LEFT, OUYAID::DPAD_LEFT},
    {ID::DPAD_RIGHT, OUYAID::DPAD_RIGHT},
    {ID::LEFT_TRIGGER, OUYAID::LEFT_TRIGGER},
    {ID::RIGHT_TRIGGER, OUYAID::RIGHT_TRIGGER},
};

constexpr FlxGamepadMapping::LabelRow kLabels[] = {
    {ID::A, "o"}, {ID::B, "a"}, {ID::X, "u"}, {ID::Y, "y"}, {ID::GUIDE, "home"},
};
}  // namespace

void OUYAMapping::initValues() {
  leftStick = OUYAID::LEFT_ANALOG_STICK();
  rightStick = OUYAID::RIGHT_ANALOG_STICK();
}

int32_t OUYAMapping::getID(int32_t rawID) const { return idFromRows(kRows, rawID); }

int32_t OUYAMapping::getRawID(int32_t id) const {
  return rawFromRows(kRows, id, OUYAID::LEFT_ANALOG_STICK().get(), OUYAID::RIGHT_ANALOG_STICK().get());
}

std::optional<std::string> OUYAMapping::getInputLabel(int32_t id) const { return labelFromRows(kLabels, id); }

BT_REFLECT(OUYAMapping, "engine.input.gamepad.mappings.OUYAMapping") {
  c.factory(&FlxGamepadMapping::create<OUYAMapping>);
}
