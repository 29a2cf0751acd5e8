/*
 * Translates PlayStation 4 pads with rows and sticks from PS4ID, and marks the model as having
 * motion and pointer input.
 */
#include "engine/input/gamepad/mappings/PS4Mapping.h"

#include "engine/input/gamepad/FlxGamepadInputID.h"
#include "engine/input/gamepad/id/PS4ID.h"
#include "engine/input/gamepad/mappings/PadRawRows.h"
#include "runtime/Reflect.h"

namespace {
using ID = FlxGamepadInputID;

constexpr PadRawRows kRows = padRawRows<PS4ID>();

// The label "x" belongs to identifier A; identifier X reads "square". LEFT_TRIGGER_BUTTON is not
// listed, so it takes "l2-click" from the base table when it has a raw id.
constexpr FlxGamepadMapping::LabelRow kLabels[] = {
    {ID::A, "x"},
    {ID::B, "circle"},
    {ID::X, "square"},
    {ID::Y, "triangle"},
    {ID::LEFT_SHOULDER, "l1"},
    {ID::RIGHT_SHOULDER, "r1"},
    {ID::BACK, "share"},
    {ID::START, "options"},
    {ID::GUIDE, "ps"},
    {ID::LEFT_TRIGGER, "l2"},
    {ID::RIGHT_TRIGGER, "r2"},
};
}  // namespace

void PS4Mapping::initValues() {
  leftStick = PS4ID::LEFT_ANALOG_STICK();
  rightStick = PS4ID::RIGHT_ANALOG_STICK();
  supportsMotion = true;
  // FlxGamepadPointerValueList checks this flag and reports 0 for X and Y without it.
  supportsPointer = true;
}

int32_t PS4Mapping::getID(int32_t rawID) const {
  return idFromRows(kRows, rawID);
}

int32_t PS4Mapping::getRawID(int32_t id) const {
  return rawFromRows(kRows, id, PS4ID::LEFT_ANALOG_STICK().get(), PS4ID::RIGHT_ANALOG_STICK().get());
}

std::optional<std::string> PS4Mapping::getInputLabel(int32_t id) const { return labelFromRows(kLabels, id); }

BT_REFLECT(PS4Mapping, "engine.input.gamepad.mappings.PS4Mapping") {
  c.scriptable();
  c.factory(&FlxGamepadMapping::create<PS4Mapping>);
}
