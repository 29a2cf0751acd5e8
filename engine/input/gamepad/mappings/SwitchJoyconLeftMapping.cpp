/*
 * Translates a single left Joy-Con with rows from SwitchJoyconLeftID and one stick. The missing
 * right stick is left empty throughout.
 */
#include "engine/input/gamepad/mappings/SwitchJoyconLeftMapping.h"

#include "engine/input/gamepad/FlxGamepadInputID.h"
#include "engine/input/gamepad/id/SwitchJoyconLeftID.h"
#include "engine/input/gamepad/mappings/PadRawRows.h"
#include "runtime/Reflect.h"

namespace {
using ID = FlxGamepadInputID;

constexpr PadRawRows kRows = padRawRows<SwitchJoyconLeftID>();

// The face identifiers carry direction names, so A reads "down" and Y reads "up". EXTRA_0 needs
// its row, as the base table has no label for it.
constexpr FlxGamepadMapping::LabelRow kLabels[] = {
    {ID::A, "down"},      {ID::B, "right"},          {ID::X, "left"},
    {ID::Y, "up"},        {ID::LEFT_SHOULDER, "sl"}, {ID::RIGHT_SHOULDER, "sr"},
    {ID::START, "minus"}, {ID::LEFT_TRIGGER, "zl"},  {ID::EXTRA_0, "l"},
};
}  // namespace

void SwitchJoyconLeftMapping::initValues() {
  // rightStick stays null, so getAnalogStick returns null for RIGHT_ANALOG_STICK and getID never
  // reports a right direction.
  leftStick = SwitchJoyconLeftID::LEFT_ANALOG_STICK();
  supportsMotion = true;
}

int32_t SwitchJoyconLeftMapping::getID(int32_t rawID) const { return idFromRows(kRows, rawID); }

int32_t SwitchJoyconLeftMapping::getRawID(int32_t id) const {
  // With null for the right stick, RIGHT_STICK_DIGITAL_UP and its siblings translate to -1.
  return rawFromRows(kRows, id, SwitchJoyconLeftID::LEFT_ANALOG_STICK().get(), nullptr);
}

std::optional<std::string> SwitchJoyconLeftMapping::getInputLabel(int32_t id) const {
  return labelFromRows(kLabels, id);
}

BT_REFLECT(SwitchJoyconLeftMapping, "engine.input.gamepad.mappings.SwitchJoyconLeftMapping") {
  c.scriptable();
  c.factory(&FlxGamepadMapping::create<SwitchJoyconLeftMapping>);
}
