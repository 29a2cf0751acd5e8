/*
 * Translates Logitech pads by feeding tables built from LogitechID to the shared searches in
 * FlxGamepadMapping. The sticks set in initValues serve getID, while getRawID takes them straight
 * from LogitechID.
 */
#include "engine/input/gamepad/mappings/LogitechMapping.h"

#include "engine/input/gamepad/FlxGamepadInputID.h"
#include "engine/input/gamepad/id/LogitechID.h"
#include "engine/input/gamepad/mappings/PadRawRows.h"
#include "runtime/Reflect.h"

namespace {
using ID = FlxGamepadInputID;

// Built at compile time; a standard control that LogitechID lacks gets no row.
constexpr PadRawRows kRows = padRawRows<LogitechID>();

// The digits are label text and play no part in translation. The d-pad is not listed, so DPAD_UP
// falls back to the base label "up" if it has a raw id.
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

// Rows are searched before sticks, so a number used by both comes back as the button.
int32_t LogitechMapping::getID(int32_t rawID) const { return idFromRows(kRows, rawID); }

int32_t LogitechMapping::getRawID(int32_t id) const {
  return rawFromRows(kRows, id, LogitechID::LEFT_ANALOG_STICK().get(), LogitechID::RIGHT_ANALOG_STICK().get());
}

std::optional<std::string> LogitechMapping::getInputLabel(int32_t id) const { return labelFromRows(kLabels, id); }

BT_REFLECT(LogitechMapping, "engine.input.gamepad.mappings.LogitechMapping") {
  c.scriptable();
  c.factory(&FlxGamepadMapping::create<LogitechMapping>);
}
