/*
 * Translates a single right Joy-Con with rows from SwitchJoyconRightID. Its stick fills the left
 * slot, so code that reads the left stick works with either Joy-Con.
 */
#include "engine/input/gamepad/mappings/SwitchJoyconRightMapping.h"

#include "engine/input/gamepad/FlxGamepadInputID.h"
#include "engine/input/gamepad/id/SwitchJoyconRightID.h"
#include "engine/input/gamepad/mappings/PadRawRows.h"
#include "runtime/Reflect.h"

namespace {
using ID = FlxGamepadInputID;

constexpr PadRawRows kRows = padRawRows<SwitchJoyconRightID>();

// B and X trade letters compared with the base table: identifier B reads "x" and X reads "b".
// Without these rows the base would answer "b" and "x".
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
  // Only the left slot is filled; a pushed stick is therefore reported as LEFT_STICK_DIGITAL
  // directions.
  leftStick = SwitchJoyconRightID::LEFT_ANALOG_STICK();
  supportsMotion = true;
}

int32_t SwitchJoyconRightMapping::getID(int32_t rawID) const { return idFromRows(kRows, rawID); }

int32_t SwitchJoyconRightMapping::getRawID(int32_t id) const {
  // The null right stick makes the right-hand digital directions translate to -1.
  return rawFromRows(kRows, id, SwitchJoyconRightID::LEFT_ANALOG_STICK().get(), nullptr);
}

std::optional<std::string> SwitchJoyconRightMapping::getInputLabel(int32_t id) const {
  return labelFromRows(kLabels, id);
}

BT_REFLECT(SwitchJoyconRightMapping, "engine.input.gamepad.mappings.SwitchJoyconRightMapping") {
  c.scriptable();
  c.factory(&FlxGamepadMapping::create<SwitchJoyconRightMapping>);
}
