/*
 * Translates between a Wii remote's raw input ids and the engine's gamepad ids, and names those
 * inputs for display. The constructor hands three row tables to the base class, one each for the
 * bare remote, the Nunchuk and the Classic Controller. Axis and label queries read the current
 * attachment on each call, so their answers can change when an extension is plugged in or removed.
 * A label is looked up first among the Wii names and then in the general gamepad mapping.
 */
#include "engine/input/gamepad/mappings/WiiRemoteMapping.h"

#include "engine/input/gamepad/FlxGamepadInputID.h"
#include "engine/input/gamepad/id/WiiRemoteID.h"
#include "runtime/Reflect.h"

namespace {
using ID = FlxGamepadInputID;

// The bare remote has no rows for shoulders, triggers or extra buttons, but it does have both tilt
// axes.
constexpr FlxGamepadMapping::RawRow kDefault[] = {
    {ID::A, WiiRemoteID::REMOTE_A},
    {ID::B, WiiRemoteID::REMOTE_B},
    {ID::X, WiiRemoteID::REMOTE_X},
    {ID::Y, WiiRemoteID::REMOTE_Y},
    {ID::BACK, WiiRemoteID::REMOTE_BACK},
    {ID::START, WiiRemoteID::REMOTE_START},
    {ID::GUIDE, WiiRemoteID::REMOTE_GUIDE},
    {ID::DPAD_UP, WiiRemoteID::REMOTE_DPAD_UP},
    {ID::DPAD_DOWN, WiiRemoteID::REMOTE_DPAD_DOWN},
    {ID::DPAD_LEFT, WiiRemoteID::REMOTE_DPAD_LEFT},
    {ID::DPAD_RIGHT, WiiRemoteID::REMOTE_DPAD_RIGHT},
    {ID::TILT_PITCH, WiiRemoteID::REMOTE_TILT_PITCH},
    {ID::TILT_ROLL, WiiRemoteID::REMOTE_TILT_ROLL},
};

// Compared with the bare remote, this adds one shoulder and one trigger, both on the left side.
// The tilt rows stay, with raw ids of their own.
constexpr FlxGamepadMapping::RawRow kNunchuk[] = {
    {ID::A, WiiRemoteID::NUNCHUCK_A},
    {ID::B, WiiRemoteID::NUNCHUCK_B},
    {ID::X, WiiRemoteID::NUNCHUCK_X},
    {ID::Y, WiiRemoteID::NUNCHUCK_Y},
    {ID::LEFT_SHOULDER, WiiRemoteID::NUNCHUCK_LEFT_SHOULDER},
    {ID::BACK, WiiRemoteID::NUNCHUCK_BACK},
    {ID::START, WiiRemoteID::NUNCHUCK_START},
    {ID::GUIDE, WiiRemoteID::NUNCHUCK_GUIDE},
    {ID::DPAD_UP, WiiRemoteID::NUNCHUCK_DPAD_UP},
    {ID::DPAD_DOWN, WiiRemoteID::NUNCHUCK_DPAD_DOWN},
    {ID::DPAD_LEFT, WiiRemoteID::NUNCHUCK_DPAD_LEFT},
    {ID::DPAD_RIGHT, WiiRemoteID::NUNCHUCK_DPAD_RIGHT},
    {ID::LEFT_TRIGGER, WiiRemoteID::NUNCHUCK_LEFT_TRIGGER},
    {ID::TILT_PITCH, WiiRemoteID::NUNCHUCK_TILT_PITCH},
    {ID::TILT_ROLL, WiiRemoteID::NUNCHUCK_TILT_ROLL},
};

// No tilt rows here, which agrees with isAxisForMotion answering false for this attachment. In
// exchange it has both shoulders, both triggers and two extra buttons.
constexpr FlxGamepadMapping::RawRow kClassicController[] = {
    {ID::A, WiiRemoteID::CLASSIC_A},
    {ID::B, WiiRemoteID::CLASSIC_B},
    {ID::X, WiiRemoteID::CLASSIC_X},
    {ID::Y, WiiRemoteID::CLASSIC_Y},
    {ID::LEFT_SHOULDER, WiiRemoteID::CLASSIC_LEFT_SHOULDER},
    {ID::RIGHT_SHOULDER, WiiRemoteID::CLASSIC_RIGHT_SHOULDER},
    {ID::BACK, WiiRemoteID::CLASSIC_BACK},
    {ID::START, WiiRemoteID::CLASSIC_START},
    {ID::GUIDE, WiiRemoteID::CLASSIC_GUIDE},
    {ID::DPAD_UP, WiiRemoteID::CLASSIC_DPAD_UP},
    {ID::DPAD_DOWN, WiiRemoteID::CLASSIC_DPAD_DOWN},
    {ID::DPAD_LEFT, WiiRemoteID::CLASSIC_DPAD_LEFT},
    {ID::DPAD_RIGHT, WiiRemoteID::CLASSIC_DPAD_RIGHT},
    {ID::LEFT_TRIGGER, WiiRemoteID::CLASSIC_LEFT_TRIGGER},
    {ID::RIGHT_TRIGGER, WiiRemoteID::CLASSIC_RIGHT_TRIGGER},
    {ID::EXTRA_0, WiiRemoteID::CLASSIC_EXTRA_0},
    {ID::EXTRA_1, WiiRemoteID::CLASSIC_EXTRA_1},
};
}  // namespace

// The argument order carries the meaning: remote alone, Nunchuk, Classic Controller. All three
// have the same row type, so a swapped pair would still compile and give wrong ids.
WiiRemoteMapping::WiiRemoteMapping() : WiiFamilyMapping(kDefault, kNunchuk, kClassicController) {}

void WiiRemoteMapping::initValues() { supportsMotion = true; }

// Axis 4 is flipped under every attachment; the attachment is not consulted.
bool WiiRemoteMapping::isAxisFlipped(int32_t axisID) const { return axisID == 4; }

bool WiiRemoteMapping::isAxisForMotion(int32_t axisID) const {
  // The attachment test must come first, because axes 2 and 3 are motion axes just for the other
  // attachments. Axis 2 gives true with a Nunchuk and false with a Classic Controller.
  if (get_attachment() == FlxGamepadAttachment::WII_CLASSIC_CONTROLLER) return false;
  return axisID == 2 || axisID == 3;
}

namespace {
// The BACK, START and GUIDE rows matter to direct callers of getLabelDefault; getWiiInputLabel
// answers those ids before it reaches this table.
constexpr FlxGamepadMapping::LabelRow kLabelsDefault[] = {
    {ID::BACK, "minus"}, {ID::START, "plus"}, {ID::GUIDE, "home"}, {ID::X, "1"}, {ID::Y, "2"}};
constexpr FlxGamepadMapping::LabelRow kLabelsNunchuk[] = {
    {ID::X, "1"}, {ID::Y, "2"}, {ID::LEFT_SHOULDER, "c"}, {ID::LEFT_TRIGGER, "z"}};
// The printed letters differ from the engine ids: the input with id A is labelled "b", and X is
// labelled "y". The shoulders are "zl" and "zr", while the triggers are "l" and "r".
constexpr FlxGamepadMapping::LabelRow kLabelsClassicController[] = {{ID::A, "b"},
                                                                    {ID::B, "a"},
                                                                    {ID::X, "y"},
                                                                    {ID::Y, "x"},
                                                                    {ID::LEFT_SHOULDER, "zl"},
                                                                    {ID::RIGHT_SHOULDER, "zr"},
                                                                    {ID::LEFT_TRIGGER, "l"},
                                                                    {ID::RIGHT_TRIGGER, "r"},
                                                                    {ID::EXTRA_0, "1"},
                                                                    {ID::EXTRA_1, "2"}};
}  // namespace

std::optional<std::string> WiiRemoteMapping::getLabelDefault(int32_t id) { return findLabel(kLabelsDefault, id); }
// Asked directly for BACK this finds no row, whereas getWiiInputLabel gives "minus" for the same
// id and attachment.
std::optional<std::string> WiiRemoteMapping::getLabelNunchuk(int32_t id) { return findLabel(kLabelsNunchuk, id); }
std::optional<std::string> WiiRemoteMapping::getLabelClassicController(int32_t id) {
  return findLabel(kLabelsClassicController, id);
}

std::optional<std::string> WiiRemoteMapping::getWiiInputLabel(int32_t id, FlxGamepadAttachment attachment) {
  switch (id) {
    case ID::BACK:
      return "minus";
    case ID::START:
      return "plus";
    case ID::GUIDE:
      return "home";
    default:
      break;
  }
  switch (attachment) {
    case FlxGamepadAttachment::WII_NUNCHUCK:
      return getLabelNunchuk(id);
    case FlxGamepadAttachment::WII_CLASSIC_CONTROLLER:
      return getLabelClassicController(id);
    // Any attachment other than the two above, NONE included, uses the bare remote's labels.
    default:
      return getLabelDefault(id);
  }
}

std::optional<std::string> WiiRemoteMapping::getInputLabel(int32_t id) const {
  // A bare remote has no Wii label for A, so that id falls through to the base class, while X
  // stops here with "1".
  if (auto label = getWiiInputLabel(id, get_attachment())) return label;
  return FlxGamepadMapping::getInputLabel(id);
}

BT_REFLECT(WiiRemoteMapping, "engine.input.gamepad.mappings.WiiRemoteMapping") {
  c.scriptable();
  c.factory(&FlxGamepadMapping::create<WiiRemoteMapping>);
  bindTranslations(c);
  // A script that leaves out the arguments asks for id -1 with no attachment.
  c.staticMethod("getWiiInputLabel", &WiiRemoteMapping::getWiiInputLabel, defaults(-1, FlxGamepadAttachment::NONE));
  c.staticMethod("getLabelNunchuk", &WiiRemoteMapping::getLabelNunchuk, defaults(-1));
  c.staticMethod("getLabelClassicController", &WiiRemoteMapping::getLabelClassicController, defaults(-1));
  c.staticMethod("getLabelDefault", &WiiRemoteMapping::getLabelDefault, defaults(-1));
}
