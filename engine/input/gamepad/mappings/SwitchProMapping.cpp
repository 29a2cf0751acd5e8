/*
 * Translates Switch Pro controllers with rows and both sticks from SwitchProID, and labels the
 * buttons in the controller's own lettering.
 */
#include "engine/input/gamepad/mappings/SwitchProMapping.h"

#include "engine/input/gamepad/FlxGamepadInputID.h"
#include "engine/input/gamepad/id/SwitchProID.h"
#include "engine/input/gamepad/mappings/PadRawRows.h"
#include "runtime/Reflect.h"

namespace {
using ID = FlxGamepadInputID;

constexpr PadRawRows kRows = padRawRows<SwitchProID>();

// The letters are swapped in pairs against the identifiers: A reads "b" and B reads "a", X reads
// "y" and Y reads "x". Compare identifiers in code, not labels.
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
  // supportsPointer keeps its default of false, so the pointer value list reads 0 for this model.
  supportsMotion = true;
}

int32_t SwitchProMapping::getID(int32_t rawID) const { return idFromRows(kRows, rawID); }

int32_t SwitchProMapping::getRawID(int32_t id) const {
  // Only directions without a row reach the two sticks passed here.
  return rawFromRows(kRows, id, SwitchProID::LEFT_ANALOG_STICK().get(), SwitchProID::RIGHT_ANALOG_STICK().get());
}

std::optional<std::string> SwitchProMapping::getInputLabel(int32_t id) const { return labelFromRows(kLabels, id); }

BT_REFLECT(SwitchProMapping, "engine.input.gamepad.mappings.SwitchProMapping") {
  c.scriptable();
  c.factory(&FlxGamepadMapping::create<SwitchProMapping>);
}
