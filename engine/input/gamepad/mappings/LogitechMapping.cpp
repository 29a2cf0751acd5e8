#include "engine/input/gamepad/mappings/LogitechMapping.h"

#include "engine/input/gamepad/FlxGamepadInputID.h"
#include "engine/input/gamepad/id/LogitechID.h"
#include "runtime/Reflect.h"

namespace {
using ID = FlxGamepadInputID;

constexpr FlxGamepadMapping::RawRow kRows[] = {
    {ID::A, LogitechID::A},
    {ID::B, LogitechID::B},
    {ID::X, LogitechID::X},
    {ID::Y, LogitechID::Y},
    {ID::LEFT_SHOULDER, LogitechID::LEFT_SHOULDER},
    {ID::RIGHT_SHOULDER, LogitechID::RIGHT_SHOULDER},
    {ID::BACK, LogitechID::BACK},
    {ID::START, LogitechID::START},
    {ID::LEFT_STICK_CLICK, LogitechID::LEFT_STICK_CLICK},
    {ID::RIGHT_STICK_CLICK, LogitechID::RIGHT_STICK_CLICK},
    {ID::GUIDE, LogitechID::GUIDE},
    {ID::DPAD_UP, LogitechID::DPAD_UP},
    {ID::DPAD_DOWN, LogitechID::DPAD_DOWN},
    {ID::DPAD_LEFT, LogitechID::DPAD_LEFT},
    {ID::DPAD_RIGHT, LogitechID::DPAD_RIGHT},
    {ID::LEFT_TRIGGER, LogitechID::LEFT_TRIGGER},
    {ID::RIGHT_TRIGGER, LogitechID::RIGHT_TRIGGER},
};

constexpr FlxGamepadMapping::LabelRow kLabels[] = {
    {ID::A, "2"},
    {ID::B, "3"},
    {ID::X, "1"},
    {ID::Y, "4"},
    {ID::LEFT_SHOULDER, "5"},
    {ID::RIGHT_SHOULDER, "6"},
    {ID::BACK, "9"},
    {ID::START, "10"},
    {ID::GUIDE, "logitech"},
    {ID::LEFT_TRIGGER, "7"},
    {ID::RIGHT_TRIGGER, "8"},
};
}  // namespace

void LogitechMapping::initValues() {
  leftStick = LogitechID::LEFT_ANALOG_STICK();
  rightStick = LogitechID::RIGHT_ANALOG_STICK();
}

int32_t LogitechMapping::getID(int32_t rawID) const { return idFromRows(kRows, rawID); }

int32_t LogitechMapping::getRawID(int32_t id) const {
  return rawFromRows(kRows, id, LogitechID::LEFT_ANALOG_STICK().get(), LogitechID::RIGHT_ANALOG_STICK().get());
}

std::optional<std::string> LogitechMapping::getInputLabel(int32_t id) const { return labelFromRows(kLabels, id); }

BT_REFLECT(LogitechMapping, "engine.input.gamepad.mappings.LogitechMapping") {
  c.factory(&FlxGamepadMapping::create<LogitechMapping>);
}
