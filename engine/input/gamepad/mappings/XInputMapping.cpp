/*
 * Maps XInput raw ids to engine ids and back through one row table built at compile time, and sets
 * both analog sticks.
 */
#include "engine/input/gamepad/mappings/XInputMapping.h"

#include "engine/input/gamepad/id/XInputID.h"
#include "engine/input/gamepad/mappings/PadRawRows.h"
#include "runtime/Reflect.h"

namespace {
constexpr PadRawRows kRows = padRawRows<XInputID>();
}  // namespace

void XInputMapping::initValues() {
  leftStick = XInputID::LEFT_ANALOG_STICK();
  rightStick = XInputID::RIGHT_ANALOG_STICK();
}

int32_t XInputMapping::getID(int32_t rawID) const {
  return idFromRows(kRows, rawID);
}

// Both sticks' raw ids go along with the table, which getID does not need for the opposite
// direction.
int32_t XInputMapping::getRawID(int32_t id) const {
  return rawFromRows(kRows, id, XInputID::LEFT_ANALOG_STICK().get(), XInputID::RIGHT_ANALOG_STICK().get());
}

BT_REFLECT(XInputMapping, "engine.input.gamepad.mappings.XInputMapping") {
  c.scriptable();
  c.factory(&FlxGamepadMapping::create<XInputMapping>);
}
