/*
 * Turns a device's raw control values into button states and dead-zoned axis readings. On each
 * `update`, control values go into buttons indexed by raw id, stick axes also press or release
 * direction buttons through `handleAxisMove`, and then the buttons advance their own state.
 * Queries by identifier are first translated to raw ids by `mapping`, which `set_model` replaces.
 * Axis queries read the device directly, not the values stored by `update`. After a disconnect
 * `update` does nothing and `getButton` gives null, while status queries still look at the buttons
 * that exist.
 */
#include "engine/input/gamepad/FlxGamepad.h"

#include <cmath>

#include "engine/input/FlxInputState.h"
#include "engine/input/gamepad/FlxGamepadAnalogStick.h"
#include "engine/input/gamepad/FlxGamepadInputID.h"
#include "engine/input/gamepad/FlxGamepadManager.h"
#include "engine/input/gamepad/lists/FlxGamepadAnalogList.h"
#include "engine/input/gamepad/lists/FlxGamepadButtonList.h"
#include "engine/input/gamepad/lists/FlxGamepadMotionValueList.h"
#include "engine/input/gamepad/lists/FlxGamepadPointerValueList.h"
#include "engine/input/gamepad/mappings/LogitechMapping.h"
#include "engine/input/gamepad/mappings/MFiMapping.h"
#include "engine/input/gamepad/mappings/MayflashWiiRemoteMapping.h"
#include "engine/input/gamepad/mappings/OUYAMapping.h"
#include "engine/input/gamepad/mappings/PS4Mapping.h"
#include "engine/input/gamepad/mappings/PSVitaMapping.h"
#include "engine/input/gamepad/mappings/SwitchJoyconLeftMapping.h"
#include "engine/input/gamepad/mappings/SwitchJoyconRightMapping.h"
#include "engine/input/gamepad/mappings/SwitchProMapping.h"
#include "engine/input/gamepad/mappings/WiiRemoteMapping.h"
#include "engine/input/gamepad/mappings/XInputMapping.h"
#include "engine/math/FlxPoint.h"
#include "engine/util/FlxStringUtil.h"
#include "engine/util/LabelValuePair.h"
#include "platform/GameInput.h"
#include "runtime/Reflect.h"

namespace {
using ID = FlxGamepadInputID;
using State = FlxInputState;

// Counts the step of the press as well as the steps after it. These tests are plain functions so
// that `firstRawIDWhere` and `firstIDWhere` can take them by pointer.
bool isDown(int32_t s) { return s == State::PRESSED || s == State::JUST_PRESSED; }
bool isJustPressed(int32_t s) { return s == State::JUST_PRESSED; }
bool isJustReleased(int32_t s) { return s == State::JUST_RELEASED; }
}  // namespace

FlxGamepad::FlxGamepad(int32_t ID, FlxGamepadManager* manager, std::optional<FlxGamepadModel> model,
                       std::optional<FlxGamepadAttachment> withAttachment)
    : id(ID), axis(6, 0.0), manager(manager) {
  // A new gamepad hands its mapping an attachment (NONE unless given), so
  // that the Wii remote models have their pad from the start.
  attachment_ = withAttachment.value_or(FlxGamepadAttachment::NONE);
  // The lists are built before the mapping for this model is assigned, so their constructors
  // cannot rely on it.
  pressed = make<FlxGamepadButtonList>(State::PRESSED, this);
  released = make<FlxGamepadButtonList>(State::RELEASED, this);
  justPressed = make<FlxGamepadButtonList>(State::JUST_PRESSED, this);
  justReleased = make<FlxGamepadButtonList>(State::JUST_RELEASED, this);
  analog = make<FlxGamepadAnalogList>(this);
  motion = make<FlxGamepadMotionValueList>(this);
  pointer = make<FlxGamepadPointerValueList>(this);
  this->model_ = model.value_or(FlxGamepadModel::XINPUT);
  // Must follow the assignment of `attachment_`, which `createMappingForModel` reads.
  mapping = createMappingForModel(this->model_);
  // `set_model` leaves this field alone, so a later change of model does not overwrite it.
  detectedModel = this->model_;
}

FlxGamepad::~FlxGamepad() = default;

// ---- life

std::optional<std::string> FlxGamepad::get_name() const {
  // Without a device there is no name at all, which callers can tell apart from an empty one.
  if (!_device) return std::nullopt;
  return _device->name();
}

// The new mapping receives the stored attachment, but changes made to the old mapping's sticks do
// not carry over. Buttons keep their state by raw id, so a button held during the change may
// answer to a different identifier afterwards.
FlxGamepadModel FlxGamepad::set_model(FlxGamepadModel value) {
  model_ = value;
  mapping = createMappingForModel(value);
  return value;
}

// Stored as well as passed on, so that a mapping made later by `set_model` gets it too.
FlxGamepadAttachment FlxGamepad::set_attachment(FlxGamepadAttachment value) {
  attachment_ = value;
  mapping->set_attachment(value);
  return value;
}

// Only builds a mapping; the caller has to install it. A model without a case of its own falls to
// the default, so a newly added model behaves as XInput until it gets a case.
Ref<FlxGamepadMapping> FlxGamepad::createMappingForModel(FlxGamepadModel value) const {
  const auto a = std::optional<FlxGamepadAttachment>(attachment_);
  switch (value) {
    case FlxGamepadModel::LOGITECH:
      return FlxGamepadMapping::create<LogitechMapping>(a);
    case FlxGamepadModel::OUYA:
      return FlxGamepadMapping::create<OUYAMapping>(a);
    case FlxGamepadModel::PS4:
      return FlxGamepadMapping::create<PS4Mapping>(a);
    case FlxGamepadModel::PSVITA:
      return FlxGamepadMapping::create<PSVitaMapping>(a);
    case FlxGamepadModel::MAYFLASH_WII_REMOTE:
      return FlxGamepadMapping::create<MayflashWiiRemoteMapping>(a);
    case FlxGamepadModel::WII_REMOTE:
      return FlxGamepadMapping::create<WiiRemoteMapping>(a);
    case FlxGamepadModel::MFI:
      return FlxGamepadMapping::create<MFiMapping>(a);
    case FlxGamepadModel::SWITCH_PRO:
      return FlxGamepadMapping::create<SwitchProMapping>(a);
    case FlxGamepadModel::SWITCH_JOYCON_LEFT:
      return FlxGamepadMapping::create<SwitchJoyconLeftMapping>(a);
    case FlxGamepadModel::SWITCH_JOYCON_RIGHT:
      return FlxGamepadMapping::create<SwitchJoyconRightMapping>(a);
    default:
      return FlxGamepadMapping::create<XInputMapping>(a);  // XINPUT, UNKNOWN
  }
}

// A manager-wide value wins over the gamepad's own, and NaN stands for "not set" in both. With a
// global 0.2 and an own 0.5 the result is 0.2; with a global NaN it is 0.5; with both NaN it is
// the default. Negative values are raised to 0.
double FlxGamepad::get_deadZone() const {
  if (FlxGamepadManager* m = manager.get())
    if (m->globalDeadZone && !std::isnan(*m->globalDeadZone)) return std::max(0.0, *m->globalDeadZone);
  if (std::isnan(_deadZone)) return DEFAULT_DEAD_ZONE;
  return std::max(0.0, _deadZone);
}

// Stored unchecked and clamped only on reading: after setting -1 this returns -1, but
// `get_deadZone` gives 0. Setting NaN brings the default back.
double FlxGamepad::set_deadZone(double value) {
  _deadZone = value;
  return value;
}

void FlxGamepad::update() {
  // Returning here also skips the button updates at the end, so buttons hold their last state
  // while there is no connected device.
  if (!_device || !connected) return;
  const int count = _device->numControls();
  for (int i = 0; i < count; ++i) {
    const platform::GameInputControl* control = _device->getControlAt(i);
    FlxGamepadButton* b = getButton(i);
    // Null for raw ids from `MAX_RAW_ID` up; those controls are ignored.
    if (!b) continue;
    const double value = control ? control->value : 0.0;
    // Must run before `b->value` is overwritten, since that still holds the previous step's value
    // and `handleAxisMove` needs both to detect a crossing. It may grow `buttons`, but `b` stays
    // valid because the vector holds references, not the buttons themselves.
    if (isAxisForAnalogStick(i)) handleAxisMove(i, value, b->value);
    b->value = value;
    const double magnitude = std::abs(value);
    const double deadZone = get_deadZone();
    // With a dead zone of 0.15, a value of 0.1 releases and 0.3 presses, while exactly 0.15 meets
    // neither test and leaves the button as it was. The test for 0 matters when the dead zone is
    // 0, where a resting control would otherwise never be released.
    if (magnitude < deadZone || value == 0)
      b->release();
    else if (magnitude > deadZone)
      b->press();
  }
  // Walks the buttons, not the controls, so direction buttons whose raw ids lie beyond the control
  // count advance too. It comes after all presses and releases, so those take part in the same
  // step.
  for (const Ref<FlxGamepadButton>& b : buttons)
    if (b) b->update();
}

void FlxGamepad::reset() {
  for (const Ref<FlxGamepadButton>& b : buttons)
    if (b) b->reset();
  // Zeroes the entries but keeps their number, whereas `destroy` empties the list.
  std::fill(axis.begin(), axis.end(), 0.0);
}

void FlxGamepad::destroy() {
  // Cleared first: `getButton` refuses while this is false, so no button can be created again
  // after the list is emptied.
  connected = false;
  buttons.clear();
  buttons.shrink_to_fit();
  axis.clear();
  // From here on `get_deadZone` uses the gamepad's own value or the default.
  manager = nullptr;
}

std::optional<std::string> FlxGamepad::getInputLabel(int32_t inputID) const { return mapping->getInputLabel(inputID); }

// Shows the dead zone in force, so a manager-wide value appears in place of the gamepad's own.
std::string FlxGamepad::toString() const {
  return FlxStringUtil::getDebugString({LabelValuePair::weak("id", id), LabelValuePair::weak("model", toDynamic(model_)),
                                        LabelValuePair::weak("deadZone", get_deadZone())});
}

// ---- buttons

FlxGamepadButton* FlxGamepad::findButton(int32_t rawID) const {
  // Lookup only: unlike `getButton` it never creates a button, so const queries leave the list
  // unchanged.
  if (rawID < 0 || static_cast<size_t>(rawID) >= buttons.size()) return nullptr;
  return buttons[static_cast<size_t>(rawID)].get();
}

// Creates the button on first use. With three slots in the list, raw id 7 grows it to eight and
// leaves slots 3 to 6 null, which is why the loops over `buttons` test each entry. The pointer
// returned is owned by the list.
FlxGamepadButton* FlxGamepad::getButton(int32_t rawID) {
  if (rawID < 0 || rawID >= MAX_RAW_ID || !connected) return nullptr;
  const auto index = static_cast<size_t>(rawID);
  if (index >= buttons.size()) buttons.resize(index + 1);
  if (!buttons[index]) buttons[index] = make<FlxGamepadButton>(rawID);
  return buttons[index].get();
}

bool FlxGamepad::anyButton(int32_t state) const {
  for (const Ref<FlxGamepadButton>& b : buttons)
    if (b && b->hasState(state)) return true;
  return false;
}

// A button that has not been created yet answers false for whatever status is asked, released
// included.
bool FlxGamepad::checkStatusRaw(int32_t rawID, int32_t status) const {
  const FlxGamepadButton* b = findButton(rawID);
  return b && b->hasState(status);
}

// `NONE` is the exact opposite of `ANY`: asked with `PRESSED`, it is true when no button is
// pressed. Other identifiers go through the mapping, and a negative raw id ends as false in
// `findButton`.
bool FlxGamepad::checkStatus(int32_t inputID, int32_t status) const {
  if (inputID == ID::ANY) return anyButton(status);
  if (inputID == ID::NONE) return !anyButton(status);
  return checkStatusRaw(mapping->getRawID(inputID), status);
}

// One match is enough, and an empty list gives false. `ANY` and `NONE` work as elements here, but
// not in the raw variant, which skips `checkStatus`.
bool FlxGamepad::checkButtonArrayState(std::span<const int32_t> IDs, int32_t state) const {
  for (int32_t inputID : IDs)
    if (checkStatus(inputID, state)) return true;
  return false;
}

bool FlxGamepad::checkButtonArrayStateRaw(std::span<const int32_t> rawIDs, int32_t state) const {
  for (int32_t rawID : rawIDs)
    if (checkStatusRaw(rawID, state)) return true;
  return false;
}

bool FlxGamepad::anyPressed(std::span<const int32_t> IDs) const { return checkButtonArrayState(IDs, State::PRESSED); }
bool FlxGamepad::anyJustPressed(std::span<const int32_t> IDs) const {
  return checkButtonArrayState(IDs, State::JUST_PRESSED);
}
bool FlxGamepad::anyJustReleased(std::span<const int32_t> IDs) const {
  return checkButtonArrayState(IDs, State::JUST_RELEASED);
}
bool FlxGamepad::anyPressedRaw(std::span<const int32_t> rawIDs) const {
  return checkButtonArrayStateRaw(rawIDs, State::PRESSED);
}
bool FlxGamepad::anyJustPressedRaw(std::span<const int32_t> rawIDs) const {
  return checkButtonArrayStateRaw(rawIDs, State::JUST_PRESSED);
}
bool FlxGamepad::anyJustReleasedRaw(std::span<const int32_t> rawIDs) const {
  return checkButtonArrayStateRaw(rawIDs, State::JUST_RELEASED);
}

bool FlxGamepad::anyInput() const {
  if (anyButton(State::PRESSED)) return true;
  // No dead zone is applied to these entries, so the smallest nonzero value counts as input.
  for (double v : axis)
    if (v != 0) return true;  // NaN counts as moved
  return false;
}

// Buttons are stored by raw id, so the first match has the lowest one. Gives -1 when none matches.
int32_t FlxGamepad::firstRawIDWhere(bool (*test)(int32_t current)) const {
  for (const Ref<FlxGamepadButton>& b : buttons)
    if (b && test(b->current)) return b->ID;
  return -1;
}

int32_t FlxGamepad::firstIDWhere(bool (*test)(int32_t current)) const {
  // Raw ids without an identifier (a stick's axis, whose directions come
  // later in the array) are passed over, so a stick reads as its direction.
  for (const Ref<FlxGamepadButton>& b : buttons) {
    if (!b || !test(b->current)) continue;
    // Translates back from raw id to identifier. If raw id 0 is a held stick axis that maps to a
    // negative value, the search moves on and can return the stick's direction button further
    // along.
    const int32_t id = mapping->getID(b->ID);
    if (id >= 0) return id;
  }
  // No match gives `NONE` here, where the raw search gives -1.
  return ID::NONE;
}

int32_t FlxGamepad::firstJustPressedRawID() const { return firstRawIDWhere(&isJustPressed); }
int32_t FlxGamepad::firstJustReleasedRawID() const { return firstRawIDWhere(&isJustReleased); }
// `isDown` includes the step of the press, so a button pressed in this step is found both here and
// by the just-pressed searches.
int32_t FlxGamepad::firstPressedRawID() const { return firstRawIDWhere(&isDown); }
int32_t FlxGamepad::firstPressedID() const { return firstIDWhere(&isDown); }
int32_t FlxGamepad::firstJustPressedID() const { return firstIDWhere(&isJustPressed); }
int32_t FlxGamepad::firstJustReleasedID() const { return firstIDWhere(&isJustReleased); }

// ---- axes and sticks

double FlxGamepad::applyAxisFlip(double axisValue, int32_t axisID) const {
  return mapping->isAxisFlipped(axisID) ? -axisValue : axisValue;
}

bool FlxGamepad::isAxisForAnalogStick(int32_t axisIndex) const { return getAnalogStickByAxis(axisIndex) != nullptr; }

// The left stick is tried first, so it wins if both name the same axis. The stick belongs to the
// current mapping, so the pointer should not be kept across `set_model`.
FlxGamepadAnalogStick* FlxGamepad::getAnalogStickByAxis(int32_t axisIndex) const {
  FlxGamepadAnalogStick* left = mapping->leftStick.get();
  if (left && (left->x == axisIndex || left->y == axisIndex)) return left;
  FlxGamepadAnalogStick* right = mapping->rightStick.get();
  if (right && (right->x == axisIndex || right->y == axisIndex)) return right;
  return nullptr;
}

// Applies no dead zone. A missing or disabled device, or an id outside the control range, reads as
// 0.
double FlxGamepad::getAxisValue(int32_t axisID) const {
  if (axisID == -1) return 0;
  double value = 0;
  if (_device && _device->enabled && axisID >= 0 && axisID < _device->numControls())
    value = _device->getControlAt(axisID)->value;
  // Only stick axes are flipped; another axis, such as a trigger's, keeps the device's sign.
  if (isAxisForAnalogStick(axisID)) value = applyAxisFlip(value, axisID);
  return value;
}

// Strictly greater, so a value exactly on the dead zone reads as 0.
bool FlxGamepad::beyondDeadZone(double value) const { return std::abs(value) > get_deadZone(); }

double FlxGamepad::getAnalogAxisValueIndependent(int32_t axisID) const {
  const double value = getAxisValue(axisID);
  return beyondDeadZone(value) ? value : 0;
}

// Judges the stick by its distance from the centre, not axis by axis. With a dead zone of 0.5 and
// both axes at 0.4 the length is about 0.57, so 0.4 is returned, where the independent mode would
// give 0.
double FlxGamepad::getAnalogAxisValueCircular(const FlxGamepadAnalogStick* stick, int32_t axisID) const {
  if (!stick) return 0;
  Ref<FlxPoint> v = FlxPoint::get(getAxisValue(stick->x), getAxisValue(stick->y));
  const double length = std::sqrt(v->get_x() * v->get_x() + v->get_y() * v->get_y());
  // Returned to the pool only after the length is computed, since a pooled point may be reused
  // afterwards.
  v->put();
  return length > get_deadZone() ? getAxisValue(axisID) : 0;
}

double FlxGamepad::getAnalogXAxisValue(const FlxGamepadAnalogStick* stick) const {
  if (!stick) return 0;
  return deadZoneMode == FlxGamepadDeadZoneMode::CIRCULAR ? getAnalogAxisValueCircular(stick, stick->x)
                                                          : getAnalogAxisValueIndependent(stick->x);
}

double FlxGamepad::getAnalogYAxisValue(const FlxGamepadAnalogStick* stick) const {
  if (!stick) return 0;
  return deadZoneMode == FlxGamepadDeadZoneMode::CIRCULAR ? getAnalogAxisValueCircular(stick, stick->y)
                                                          : getAnalogAxisValueIndependent(stick->y);
}

// If the mapping gives null for an id, the axis getters below turn it into 0.
FlxGamepadAnalogStick* FlxGamepad::stickFor(int32_t axesID) const { return mapping->getAnalogStick(axesID); }

double FlxGamepad::getXAxis(int32_t axesID) const { return getAnalogXAxisValue(stickFor(axesID)); }
double FlxGamepad::getYAxis(int32_t axesID) const { return getAnalogYAxisValue(stickFor(axesID)); }

// The point comes from `FlxPoint`'s pool and is handed to the caller, who may `put` it back when
// done.
Ref<FlxPoint> FlxGamepad::getAnalogAxes(int32_t axesID) const {
  return FlxPoint::get(getXAxis(axesID), getYAxis(axesID));
}

// Uses the per-axis dead zone whatever `deadZoneMode` says, because a single axis has no partner
// to form a circle with.
double FlxGamepad::getAxis(int32_t axisButtonID) const {
  return getAnalogAxisValueIndependent(mapping->getRawID(axisButtonID));
}

double FlxGamepad::getAxisRaw(int32_t rawAxisID) const { return getAnalogAxisValueIndependent(rawAxisID); }

void FlxGamepad::handleAxisMove(int32_t axisID, double newValue, double oldValue) {
  // Both values are flipped, so the old and new readings are compared in the same orientation and
  // the matching direction button is released later.
  newValue = applyAxisFlip(newValue, axisID);
  oldValue = applyAxisFlip(oldValue, axisID);
  const FlxGamepadAnalogStick* stick = getAnalogStickByAxis(axisID);
  if (!stick) return;
  if (stick->mode == FlxAnalogToDigitalMode::ONLY_DIGITAL || stick->mode == FlxAnalogToDigitalMode::BOTH) {
    // One call for each direction: 1 stands for right or down, -1 for left or up. A jump from 0.8
    // to -0.9 with a threshold of 0.5 therefore releases one button and presses the other in the
    // same step.
    handleAxisMoveSub(stick, axisID, newValue, oldValue, 1);
    handleAxisMoveSub(stick, axisID, newValue, oldValue, -1);
  }
}

// Acts only when the value crosses the threshold, not while it stays on one side. With a threshold
// of 0.5, moving x from 0.2 to 0.8 presses the right button; moving on to 0.9 does nothing;
// falling to 0.5 releases it.
void FlxGamepad::handleAxisMoveSub(const FlxGamepadAnalogStick* stick, int32_t axisID, double value, double oldValue,
                                   double sign) {
  if (!stick) return;
  // Stays -1 if the axis is neither of the stick's own; `getButton` answers that with null and
  // nothing is pressed.
  int32_t digitalID = -1;
  if (axisID == stick->x)
    digitalID = sign < 0 ? stick->rawLeft : stick->rawRight;
  else if (axisID == stick->y)
    digitalID = sign < 0 ? stick->rawUp : stick->rawDown;
  const double t = stick->digitalThreshold;
  // Multiplying by the sign lets one comparison serve both directions: for left, -0.8 becomes 0.8.
  const double now = sign * value, before = sign * oldValue;
  // Written as negated comparisons so that NaN counts as not past the threshold: going from 0.8 to
  // NaN releases the button.
  if (now > t && !(before > t)) {
    if (FlxGamepadButton* b = getButton(digitalID)) b->press();
  } else if (!(now > t) && before > t) {
    if (FlxGamepadButton* b = getButton(digitalID)) b->release();
  }
}

// ---- by name

BT_REFLECT(FlxGamepad, "engine.input.gamepad.FlxGamepad") {
  c.scriptable();
  c.implements<IFlxDestroyable>();
  c.field("id", &FlxGamepad::id);
  c.property("name", &FlxGamepad::get_name);
  c.property("model", &FlxGamepad::get_model, &FlxGamepad::set_model, &FlxGamepad::model_);
  c.field("detectedModel", &FlxGamepad::detectedModel);
  c.field("mapping", &FlxGamepad::mapping);
  c.field("connected", &FlxGamepad::connected);
  c.property("attachment", &FlxGamepad::get_attachment, &FlxGamepad::set_attachment, &FlxGamepad::attachment_);
  c.property("deadZone", &FlxGamepad::get_deadZone, &FlxGamepad::set_deadZone);
  c.field("deadZoneMode", &FlxGamepad::deadZoneMode);
  c.field("pressed", &FlxGamepad::pressed);
  c.field("released", &FlxGamepad::released);
  c.field("justPressed", &FlxGamepad::justPressed);
  c.field("justReleased", &FlxGamepad::justReleased);
  c.field("analog", &FlxGamepad::analog);
  c.field("motion", &FlxGamepad::motion);
  c.field("pointer", &FlxGamepad::pointer);
  c.field("axis", &FlxGamepad::axis);
  c.field("axisActive", &FlxGamepad::axisActive);
  // The gamepad does not own its manager: the getter locks the weak reference, which gives null
  // once the manager is gone.
  c.property(
      "manager", [](FlxGamepad& g) { return g.manager.lock(); },
      [](FlxGamepad& g, Ref<FlxGamepadManager> m) { g.manager = m; });
  // The stored value, possibly NaN or negative, next to `deadZone`, which gives the one in force.
  c.field("_deadZone", &FlxGamepad::_deadZone);
  c.field("buttons", &FlxGamepad::buttons);
  c.method("update", &FlxGamepad::update);
  c.method("reset", &FlxGamepad::reset);
  c.method("destroy", &FlxGamepad::destroy);
  c.method("getInputLabel", &FlxGamepad::getInputLabel);
  c.method("toString", &FlxGamepad::toString);
  c.method("checkStatus", &FlxGamepad::checkStatus);
  c.method("checkStatusRaw", &FlxGamepad::checkStatusRaw);
  c.method("checkButtonArrayState", &FlxGamepad::checkButtonArrayState);
  c.method("checkButtonArrayStateRaw", &FlxGamepad::checkButtonArrayStateRaw);
  c.method("anyPressed", &FlxGamepad::anyPressed);
  c.method("anyJustPressed", &FlxGamepad::anyJustPressed);
  c.method("anyJustReleased", &FlxGamepad::anyJustReleased);
  c.method("anyPressedRaw", &FlxGamepad::anyPressedRaw);
  c.method("anyJustPressedRaw", &FlxGamepad::anyJustPressedRaw);
  c.method("anyJustReleasedRaw", &FlxGamepad::anyJustReleasedRaw);
  // A call by name without an argument asks for `PRESSED`.
  c.method("anyButton", &FlxGamepad::anyButton, defaults(FlxInputState::PRESSED));
  c.method("anyInput", &FlxGamepad::anyInput);
  c.method("firstJustPressedRawID", &FlxGamepad::firstJustPressedRawID);
  c.method("firstJustReleasedRawID", &FlxGamepad::firstJustReleasedRawID);
  c.method("firstPressedRawID", &FlxGamepad::firstPressedRawID);
  c.method("firstPressedID", &FlxGamepad::firstPressedID);
  c.method("firstJustPressedID", &FlxGamepad::firstJustPressedID);
  c.method("firstJustReleasedID", &FlxGamepad::firstJustReleasedID);
  // Handed out as an Object: a handle typed as the button would call the
  // button's own `release` (the input's) when dropped.
  c.method("getButton", &FlxGamepad::getButton, defaults(-1));
  c.method("getAxisValue", &FlxGamepad::getAxisValue);
  c.method("applyAxisFlip", &FlxGamepad::applyAxisFlip);
  c.method("isAxisForAnalogStick", &FlxGamepad::isAxisForAnalogStick);
  c.method("getAnalogStickByAxis", &FlxGamepad::getAnalogStickByAxis, defaults(-1));
  c.method("getAnalogAxisValueIndependent", &FlxGamepad::getAnalogAxisValueIndependent);
  // Leaving out the axis passes -1, which `getAxisValue` reads as 0.
  c.method("getAnalogAxisValueCircular", &FlxGamepad::getAnalogAxisValueCircular, defaults(-1));
  c.method("getAnalogXAxisValue", &FlxGamepad::getAnalogXAxisValue);
  c.method("getAnalogYAxisValue", &FlxGamepad::getAnalogYAxisValue);
  c.method("getXAxisRaw", &FlxGamepad::getXAxisRaw);
  c.method("getYAxisRaw", &FlxGamepad::getYAxisRaw);
  c.method("getXAxis", &FlxGamepad::getXAxis);
  c.method("getYAxis", &FlxGamepad::getYAxis);
  c.method("getAnalogAxes", &FlxGamepad::getAnalogAxes);
  c.method("getAxis", &FlxGamepad::getAxis);
  c.method("getAxisRaw", &FlxGamepad::getAxisRaw);
  c.method("createMappingForModel", &FlxGamepad::createMappingForModel);
  c.method("handleAxisMove", &FlxGamepad::handleAxisMove);
  // The defaults cover the parameters after the stick, which must be given: axis, new value, old
  // value and sign.
  c.method("handleAxisMoveSub", &FlxGamepad::handleAxisMoveSub, defaults(-1, 0.0, 0.0, 1.0));
}
