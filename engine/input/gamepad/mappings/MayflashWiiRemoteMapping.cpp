/*
 * Holds the raw-id tables of a Wii remote on a Mayflash adapter: one for the bare remote, one with
 * a nunchuck and one with a classic controller. The constructor passes them to WiiFamilyMapping,
 * which picks a table by the current attachment on every translation. Labels depend on the
 * attachment too.
 */
#include "engine/input/gamepad/mappings/MayflashWiiRemoteMapping.h"

#include "engine/input/gamepad/FlxGamepadInputID.h"
#include "engine/input/gamepad/id/MayflashWiiRemoteID.h"
#include "engine/input/gamepad/mappings/WiiRemoteMapping.h"
#include "runtime/Reflect.h"

namespace {
using ID = FlxGamepadInputID;

// The bare remote has no shoulder or trigger rows, and this table is searched without sticks, so
// LEFT_SHOULDER and LEFT_STICK_DIGITAL_UP both translate to -1.
constexpr FlxGamepadMapping::RawRow kDefault[] = {
    {ID::A, MayflashWiiRemoteID::REMOTE_A},
    {ID::B, MayflashWiiRemoteID::REMOTE_B},
    {ID::X, MayflashWiiRemoteID::REMOTE_X},
    {ID::Y, MayflashWiiRemoteID::REMOTE_Y},
    {ID::BACK, MayflashWiiRemoteID::REMOTE_BACK},
    {ID::START, MayflashWiiRemoteID::REMOTE_START},
    {ID::GUIDE, MayflashWiiRemoteID::REMOTE_GUIDE},
    {ID::DPAD_UP, MayflashWiiRemoteID::REMOTE_DPAD_UP},
    {ID::DPAD_DOWN, MayflashWiiRemoteID::REMOTE_DPAD_DOWN},
    {ID::DPAD_LEFT, MayflashWiiRemoteID::REMOTE_DPAD_LEFT},
    {ID::DPAD_RIGHT, MayflashWiiRemoteID::REMOTE_DPAD_RIGHT},
};

// The pointer rows work in one direction only: getRawID finds POINTER_X here, but getID skips the
// row when it looks up that raw number.
constexpr FlxGamepadMapping::RawRow kNunchuk[] = {
    {ID::A, MayflashWiiRemoteID::NUNCHUCK_A},
    {ID::B, MayflashWiiRemoteID::NUNCHUCK_B},
    {ID::X, MayflashWiiRemoteID::NUNCHUCK_X},
    {ID::Y, MayflashWiiRemoteID::NUNCHUCK_Y},
    {ID::LEFT_SHOULDER, MayflashWiiRemoteID::NUNCHUCK_LEFT_SHOULDER},
    {ID::BACK, MayflashWiiRemoteID::NUNCHUCK_BACK},
    {ID::START, MayflashWiiRemoteID::NUNCHUCK_START},
    {ID::GUIDE, MayflashWiiRemoteID::NUNCHUCK_GUIDE},
    {ID::DPAD_UP, MayflashWiiRemoteID::NUNCHUCK_DPAD_UP},
    {ID::DPAD_DOWN, MayflashWiiRemoteID::NUNCHUCK_DPAD_DOWN},
    {ID::DPAD_LEFT, MayflashWiiRemoteID::NUNCHUCK_DPAD_LEFT},
    {ID::DPAD_RIGHT, MayflashWiiRemoteID::NUNCHUCK_DPAD_RIGHT},
    {ID::LEFT_TRIGGER, MayflashWiiRemoteID::NUNCHUCK_LEFT_TRIGGER},
    {ID::POINTER_X, MayflashWiiRemoteID::NUNCHUCK_POINTER_X},
    {ID::POINTER_Y, MayflashWiiRemoteID::NUNCHUCK_POINTER_Y},
};

// Has both shoulders and both triggers but no pointer rows, so POINTER_X gives -1 under this
// attachment.
constexpr FlxGamepadMapping::RawRow kClassicController[] = {
    {ID::A, MayflashWiiRemoteID::CLASSIC_A},
    {ID::B, MayflashWiiRemoteID::CLASSIC_B},
    {ID::X, MayflashWiiRemoteID::CLASSIC_X},
    {ID::Y, MayflashWiiRemoteID::CLASSIC_Y},
    {ID::LEFT_SHOULDER, MayflashWiiRemoteID::CLASSIC_LEFT_SHOULDER},
    {ID::RIGHT_SHOULDER, MayflashWiiRemoteID::CLASSIC_RIGHT_SHOULDER},
    {ID::BACK, MayflashWiiRemoteID::CLASSIC_BACK},
    {ID::START, MayflashWiiRemoteID::CLASSIC_START},
    {ID::GUIDE, MayflashWiiRemoteID::CLASSIC_GUIDE},
    {ID::DPAD_UP, MayflashWiiRemoteID::CLASSIC_DPAD_UP},
    {ID::DPAD_DOWN, MayflashWiiRemoteID::CLASSIC_DPAD_DOWN},
    {ID::DPAD_LEFT, MayflashWiiRemoteID::CLASSIC_DPAD_LEFT},
    {ID::DPAD_RIGHT, MayflashWiiRemoteID::CLASSIC_DPAD_RIGHT},
    {ID::LEFT_TRIGGER, MayflashWiiRemoteID::CLASSIC_LEFT_TRIGGER},
    {ID::RIGHT_TRIGGER, MayflashWiiRemoteID::CLASSIC_RIGHT_TRIGGER},
};
}  // namespace

// The base keeps spans, not copies, so the tables must outlive every mapping; as namespace-scope
// constants they do.
MayflashWiiRemoteMapping::MayflashWiiRemoteMapping() : WiiFamilyMapping(kDefault, kNunchuk, kClassicController) {}

// Leaves the sticks alone, because create runs set_attachment before this and a stick assigned
// here would replace the one chosen for the attachment.
void MayflashWiiRemoteMapping::initValues() { supportsPointer = true; }

std::optional<std::string> MayflashWiiRemoteMapping::getInputLabel(int32_t id) const {
  // The attachment is passed along because the same identifier can be a different button on each
  // one. When no label comes back, the base label is used, provided the current table has a raw
  // id.
  if (auto label = WiiRemoteMapping::getWiiInputLabel(id, get_attachment())) return label;
  return FlxGamepadMapping::getInputLabel(id);
}

BT_REFLECT(MayflashWiiRemoteMapping, "engine.input.gamepad.mappings.MayflashWiiRemoteMapping") {
  c.scriptable();
  c.factory(&FlxGamepadMapping::create<MayflashWiiRemoteMapping>);
  // WiiFamilyMapping is a template with no reflection table of its own, so its per-attachment
  // translations are registered on this class.
  bindTranslations(c);
}
