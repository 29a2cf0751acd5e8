/*
 * Supplies the table searches that the model mappings share, and base answers for a mapping that
 * overrides nothing. A subclass hands its rows to rawFromRows or idFromRows; both try the rows
 * first and then the digital directions of the sticks. Labels run the same way: the model's own
 * rows first, then the common table here, which answers only for identifiers the model can
 * translate to a raw id.
 */
#include "engine/input/gamepad/mappings/FlxGamepadMapping.h"

#include "engine/input/gamepad/FlxGamepadInputID.h"
#include "runtime/Reflect.h"

namespace {
using ID = FlxGamepadInputID;

// Fallback labels for identifiers a model does not name itself. EXTRA_0 and the motion and pointer
// axes have no row, so they get no label from here.
constexpr FlxGamepadMapping::LabelRow kBaseLabels[] = {
    {ID::A, "a"},
    {ID::B, "b"},
    {ID::X, "x"},
    {ID::Y, "y"},
    {ID::LEFT_SHOULDER, "lb"},
    {ID::RIGHT_SHOULDER, "rb"},
    {ID::BACK, "back"},
    {ID::START, "start"},
    {ID::LEFT_STICK_CLICK, "ls-click"},
    {ID::RIGHT_STICK_CLICK, "rs-click"},
    {ID::GUIDE, "guide"},
    {ID::DPAD_UP, "up"},
    {ID::DPAD_DOWN, "down"},
    {ID::DPAD_LEFT, "left"},
    {ID::DPAD_RIGHT, "right"},
    {ID::LEFT_TRIGGER_BUTTON, "l2-click"},
    {ID::RIGHT_TRIGGER_BUTTON, "r2-click"},
    {ID::LEFT_TRIGGER, "lt"},
    {ID::RIGHT_TRIGGER, "rt"},
    {ID::LEFT_ANALOG_STICK, "ls"},
    {ID::RIGHT_ANALOG_STICK, "rs"},
    {ID::DPAD, "dpad"},
    {ID::LEFT_STICK_DIGITAL_UP, "ls-up"},
    {ID::LEFT_STICK_DIGITAL_RIGHT, "ls-right"},
    {ID::LEFT_STICK_DIGITAL_DOWN, "ls-down"},
    {ID::LEFT_STICK_DIGITAL_LEFT, "ls-left"},
    {ID::RIGHT_STICK_DIGITAL_UP, "rs-up"},
    {ID::RIGHT_STICK_DIGITAL_RIGHT, "rs-right"},
    {ID::RIGHT_STICK_DIGITAL_DOWN, "rs-down"},
    {ID::RIGHT_STICK_DIGITAL_LEFT, "rs-left"},
};

// Lets idFromRows pass over these rows and keep searching, so a later row with the same raw number
// can still be found.
bool isAxisIdentifier(int32_t id) {
  return id == ID::TILT_PITCH || id == ID::TILT_ROLL || id == ID::POINTER_X || id == ID::POINTER_Y;
}

// The stick direction identifier whose raw id this is (up, down, left,
// right, in that order of comparison); -1 never names a direction.
int32_t directionOf(const FlxGamepadAnalogStick* stick, int32_t rawID, int32_t up, int32_t down, int32_t left,
                    int32_t right) {
  // Without the -1 test, a raw id meaning "no input" would match a stick direction that is itself
  // set to -1.
  if (!stick || rawID == -1) return -1;
  if (rawID == stick->rawUp) return up;
  if (rawID == stick->rawDown) return down;
  if (rawID == stick->rawLeft) return left;
  if (rawID == stick->rawRight) return right;
  return -1;
}
}  // namespace

// A mapping that overrides none of these translates nothing, and through getInputLabel it has no
// labels either.
int32_t FlxGamepadMapping::getID(int32_t) const { return -1; }
int32_t FlxGamepadMapping::getRawID(int32_t) const { return -1; }
bool FlxGamepadMapping::isAxisFlipped(int32_t) const { return false; }
bool FlxGamepadMapping::isAxisForMotion(int32_t) const { return false; }

// Only stores the value. An override that also picks sticks by attachment, as WiiFamilyMapping
// does, has to call this to keep attachment_ in step.
FlxGamepadAttachment FlxGamepadMapping::set_attachment(FlxGamepadAttachment value) {
  attachment_ = value;
  return value;
}

std::optional<std::string> FlxGamepadMapping::getInputLabel(int32_t id) const {
  // getRawID is virtual, so the model's own table decides here whether the control exists.
  if (getRawID(id) == -1) return std::nullopt;
  return findLabel(kBaseLabels, id);
}

// The pointer is borrowed from the mapping's reference, and it is null when the model has not set
// that stick.
FlxGamepadAnalogStick* FlxGamepadMapping::getAnalogStick(int32_t id) const {
  if (id == ID::LEFT_ANALOG_STICK) return leftStick.get();
  if (id == ID::RIGHT_ANALOG_STICK) return rightStick.get();
  return nullptr;
}

// The sticks are parameters, not the mapping's own members, so the result does not depend on
// initValues having run.
int32_t FlxGamepadMapping::rawFromRows(std::span<const RawRow> rows, int32_t id, const FlxGamepadAnalogStick* left,
                                       const FlxGamepadAnalogStick* right) {
  // A matching row ends the search even if its raw id is -1; the sticks are consulted only for
  // identifiers without a row.
  for (const RawRow& r : rows)
    if (r.id == id) return r.raw;
  switch (id) {
    case ID::LEFT_STICK_DIGITAL_UP:
      return left ? left->rawUp : -1;
    case ID::LEFT_STICK_DIGITAL_RIGHT:
      return left ? left->rawRight : -1;
    case ID::LEFT_STICK_DIGITAL_DOWN:
      return left ? left->rawDown : -1;
    case ID::LEFT_STICK_DIGITAL_LEFT:
      return left ? left->rawLeft : -1;
    case ID::RIGHT_STICK_DIGITAL_UP:
      return right ? right->rawUp : -1;
    case ID::RIGHT_STICK_DIGITAL_RIGHT:
      return right ? right->rawRight : -1;
    case ID::RIGHT_STICK_DIGITAL_DOWN:
      return right ? right->rawDown : -1;
    case ID::RIGHT_STICK_DIGITAL_LEFT:
      return right ? right->rawLeft : -1;
    default:
      return -1;
  }
}

int32_t FlxGamepadMapping::idFromRows(std::span<const RawRow> rows, int32_t rawID, bool compareSticks) const {
  // Rows win over sticks: if raw id 2 is both a button row and a stick direction, the button is
  // returned.
  for (const RawRow& r : rows)
    if (r.raw == rawID && !isAxisIdentifier(r.id)) return r.id;
  if (!compareSticks) return -1;
  int32_t id = directionOf(leftStick.get(), rawID, ID::LEFT_STICK_DIGITAL_UP, ID::LEFT_STICK_DIGITAL_DOWN,
                           ID::LEFT_STICK_DIGITAL_LEFT, ID::LEFT_STICK_DIGITAL_RIGHT);
  // The left stick is tried first, so a raw id that both sticks share is reported as a left
  // direction.
  if (id != -1) return id;
  return directionOf(rightStick.get(), rawID, ID::RIGHT_STICK_DIGITAL_UP, ID::RIGHT_STICK_DIGITAL_DOWN,
                     ID::RIGHT_STICK_DIGITAL_LEFT, ID::RIGHT_STICK_DIGITAL_RIGHT);
}

std::optional<std::string> FlxGamepadMapping::findLabel(std::span<const LabelRow> rows, int32_t id) {
  for (const LabelRow& r : rows)
    if (r.id == id) return std::string(r.label);
  return std::nullopt;
}

std::optional<std::string> FlxGamepadMapping::labelFromRows(std::span<const LabelRow> rows, int32_t id) const {
  if (auto own = findLabel(rows, id)) return own;
  // The qualified name switches off virtual dispatch. A plain getInputLabel(id) would call the
  // model's override, which calls labelFromRows again without end.
  return FlxGamepadMapping::getInputLabel(id);
}

BT_REFLECT_ENUM(Manufacturer, "engine.input.gamepad.mappings.Manufacturer") {
  // The names repeat the enumerators in their declared order, so a new one has to be added in both
  // places.
  e.values({"GooglePepper", "AdobeWindows", "Unknown"});
}

BT_REFLECT(FlxGamepadMapping, "engine.input.gamepad.mappings.FlxGamepadMapping") {
  c.scriptable();
  c.factory(&FlxGamepadMapping::create<FlxGamepadMapping>);
  c.field("supportsMotion", &FlxGamepadMapping::supportsMotion);
  c.field("supportsPointer", &FlxGamepadMapping::supportsPointer);
  c.field("leftStick", &FlxGamepadMapping::leftStick);
  c.field("rightStick", &FlxGamepadMapping::rightStick);
  c.property("attachment", &FlxGamepadMapping::get_attachment, &FlxGamepadMapping::set_attachment, &FlxGamepadMapping::attachment_);
  c.field("manufacturer", &FlxGamepadMapping::manufacturer);
  c.method("initValues", &FlxGamepadMapping::initValues);
  c.method("getID", &FlxGamepadMapping::getID);
  c.method("getRawID", &FlxGamepadMapping::getRawID);
  c.method("isAxisFlipped", &FlxGamepadMapping::isAxisFlipped);
  c.method("isAxisForMotion", &FlxGamepadMapping::isAxisForMotion);
  c.method("getInputLabel", &FlxGamepadMapping::getInputLabel);
  c.method("getAnalogStick", &FlxGamepadMapping::getAnalogStick, defaults(-1));
  c.method("set_attachment", &FlxGamepadMapping::set_attachment);
}
