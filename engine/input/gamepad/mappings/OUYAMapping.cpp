/*
 * Translates OUYA pads using rows and sticks from OUYAID, and puts a few of the pad's own button
 * names ahead of the common labels.
 */
#include "engine/input/gamepad/mappings/OUYAMapping.h"

#include "engine/input/gamepad/FlxGamepadInputID.h"
#include "engine/input/gamepad/id/OUYAID.h"
#include "engine/input/gamepad/mappings/PadRawRows.h"
#include "runtime/Reflect.h"

namespace {
using ID = FlxGamepadInputID;

constexpr PadRawRows kRows = padRawRows<OUYAID>();

// Labels and identifiers cross over here: the button labelled "a" is identifier B, while
// identifier A reads "o". Unlisted identifiers such as START use the base label, "start".
constexpr FlxGamepadMapping::LabelRow kLabels[] = {
    {ID::A, "o"}, {ID::B, "a"}, {ID::X, "u"}, {ID::Y, "y"}, {ID::GUIDE, "home"},
};
}  // namespace

void OUYAMapping::initValues() {
  leftStick = OUYAID::LEFT_ANALOG_STICK();
  rightStick = OUYAID::RIGHT_ANALOG_STICK();
}

int32_t OUYAMapping::getID(int32_t rawID) const { return idFromRows(kRows, rawID); }

// Stick directions come from OUYAID itself, so this works even before initValues.
int32_t OUYAMapping::getRawID(int32_t id) const {
  return rawFromRows(kRows, id, OUYAID::LEFT_ANALOG_STICK().get(), OUYAID::RIGHT_ANALOG_STICK().get());
}

std::optional<std::string> OUYAMapping::getInputLabel(int32_t id) const { return labelFromRows(kLabels, id); }

BT_REFLECT(OUYAMapping, "engine.input.gamepad.mappings.OUYAMapping") {
  c.scriptable();
  c.factory(&FlxGamepadMapping::create<OUYAMapping>);
}
