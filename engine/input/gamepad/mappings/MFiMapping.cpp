/*
 * Translates MFi pads through rows and sticks taken from MFiID. It has no labels of its own, so
 * the base table names its controls, with A as "a".
 */
#include "engine/input/gamepad/mappings/MFiMapping.h"

#include "engine/input/gamepad/id/MFiID.h"
#include "engine/input/gamepad/mappings/PadRawRows.h"
#include "runtime/Reflect.h"

namespace {
constexpr PadRawRows kRows = padRawRows<MFiID>();
}  // namespace

void MFiMapping::initValues() {
  leftStick = MFiID::LEFT_ANALOG_STICK();
  rightStick = MFiID::RIGHT_ANALOG_STICK();
}

// Also compares this mapping's own sticks, so stick directions are recognised only after
// initValues has run.
int32_t MFiMapping::getID(int32_t rawID) const {
  return idFromRows(kRows, rawID);
}

int32_t MFiMapping::getRawID(int32_t id) const {
  return rawFromRows(kRows, id, MFiID::LEFT_ANALOG_STICK().get(), MFiID::RIGHT_ANALOG_STICK().get());
}

BT_REFLECT(MFiMapping, "engine.input.gamepad.mappings.MFiMapping") {
  c.scriptable();
  c.factory(&FlxGamepadMapping::create<MFiMapping>);
}
