/*
 * Translates PlayStation Vita controls with rows and sticks from PSVitaID, and names the axes
 * whose sign is inverted.
 */
#include "engine/input/gamepad/mappings/PSVitaMapping.h"

#include "engine/input/gamepad/FlxGamepadInputID.h"
#include "engine/input/gamepad/id/PSVitaID.h"
#include "engine/input/gamepad/mappings/PadRawRows.h"
#include "runtime/Reflect.h"

namespace {
using ID = FlxGamepadInputID;

constexpr PadRawRows kRows = padRawRows<PSVitaID>();

// START and GUIDE have no row, so they get "start" and "guide" from the base table if PSVitaID
// gives them raw ids.
constexpr FlxGamepadMapping::LabelRow kLabels[] = {
    {ID::A, "x"},         {ID::B, "circle"},         {ID::X, "square"},
    {ID::Y, "triangle"},  {ID::LEFT_SHOULDER, "l1"}, {ID::RIGHT_SHOULDER, "r1"},
    {ID::BACK, "select"}, {ID::LEFT_TRIGGER, "l2"},  {ID::RIGHT_TRIGGER, "r2"},
};
}  // namespace

void PSVitaMapping::initValues() {
  leftStick = PSVitaID::LEFT_ANALOG_STICK();
  rightStick = PSVitaID::RIGHT_ANALOG_STICK();
}

int32_t PSVitaMapping::getID(int32_t rawID) const { return idFromRows(kRows, rawID); }

int32_t PSVitaMapping::getRawID(int32_t id) const {
  return rawFromRows(kRows, id, PSVitaID::LEFT_ANALOG_STICK().get(), PSVitaID::RIGHT_ANALOG_STICK().get());
}

// Takes an axis number, not a button's raw id: 1 and 3 give true, while 0 and 2 give false. The
// base answers false for every axis, so this override is what marks the two.
bool PSVitaMapping::isAxisFlipped(int32_t axisID) const { return axisID == 1 || axisID == 3; }

std::optional<std::string> PSVitaMapping::getInputLabel(int32_t id) const { return labelFromRows(kLabels, id); }

BT_REFLECT(PSVitaMapping, "engine.input.gamepad.mappings.PSVitaMapping") {
  c.scriptable();
  c.factory(&FlxGamepadMapping::create<PSVitaMapping>);
}
