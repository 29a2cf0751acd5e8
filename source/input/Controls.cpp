/*
 * Turns keyboard and gamepad bindings into named digital actions that the game asks by control. A
 * direction control owns three actions (held, press, release) and a single control owns one;
 * `forEachBound` spreads each binding over them with the matching input state, and the bind and
 * unbind methods go through it. The constructor makes the actions, then applies a keyboard scheme,
 * then has the set updated after each game step. `keyboardScheme` and `gamepadsAdded` only record
 * what was bound; the inputs themselves live in the actions. The last part checks script arguments
 * and binds the class by name.
 */
#include "source/input/Controls.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/FlxG.h"
#include "engine/input/FlxInputState.h"
#include "engine/input/actions/FlxActionInput.h"
#include "engine/input/actions/FlxActionInputDigital.h"
#include "engine/input/actions/FlxActionManager.h"
#include "engine/input/gamepad/FlxGamepadInputID.h"
#include "engine/input/keyboard/FlxKey.h"
#include "engine/system/frontEnds/InputFrontEnd.h"
#include "engine/system/frontEnds/SignalFrontEnd.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"
#include "source/core/ClientPrefs.h"

BT_REFLECT_ENUM(Control, "Control") {
  e.values({"UI_UP", "UI_LEFT", "UI_RIGHT", "UI_DOWN", "NOTE_UP", "NOTE_LEFT", "NOTE_RIGHT", "NOTE_DOWN", "RESET",
            "ACCEPT", "BACK", "PAUSE"});
}
BT_REFLECT_ENUM(KeyboardScheme::Kind, "KeyboardScheme") { e.value("Solo").value("Duo", 1).value("None").value("Custom"); }
BT_REFLECT_ENUM(Device::Kind, "Device") { e.value("Keys").value("Gamepad", 1); }

namespace {

// The typed null pointer selects the enum by its type alone, so no value of it is needed.
const Enum& schemeEnum() { return btEnumOf(static_cast<KeyboardScheme::Kind*>(nullptr)); }
const Enum& deviceEnum() { return btEnumOf(static_cast<Device::Kind*>(nullptr)); }

constexpr int32_t kPressed = FlxInputState::PRESSED;
constexpr int32_t kJustPressed = FlxInputState::JUST_PRESSED;
constexpr int32_t kJustReleased = FlxInputState::JUST_RELEASED;
// Fills the unused places in the fixed-size key rows below; `addKeys` skips it, so it never
// becomes an input.
constexpr int32_t kUnboundKey = FlxKey::NONE;
// As an argument to `isGamepad` or `removeGamepad` this id matches the inputs of every gamepad.
constexpr int32_t kEveryGamepad = FlxInputDeviceID::ALL;

using Slot = Ref<FlxActionDigital> Controls::*;

// Each control's actions: held, press, release for a direction; only the
// press slot for the four single controls.
struct ControlActions {
  // `held` and `release` are null together, and `press` is set in every row. The code tells a
  // direction from a single control by testing `held`.
  Slot held, press, release;
};
// Indexed by the numeric value of `Control`, so the rows must keep the enum's order; a row out of
// place would bind keys to another control's actions.
constexpr ControlActions kActions[] = {
    {&Controls::_ui_up, &Controls::_ui_upP, &Controls::_ui_upR},
    {&Controls::_ui_left, &Controls::_ui_leftP, &Controls::_ui_leftR},
    {&Controls::_ui_right, &Controls::_ui_rightP, &Controls::_ui_rightR},
    {&Controls::_ui_down, &Controls::_ui_downP, &Controls::_ui_downR},
    {&Controls::_note_up, &Controls::_note_upP, &Controls::_note_upR},
    {&Controls::_note_left, &Controls::_note_leftP, &Controls::_note_leftR},
    {&Controls::_note_right, &Controls::_note_rightP, &Controls::_note_rightR},
    {&Controls::_note_down, &Controls::_note_downP, &Controls::_note_downR},
    {nullptr, &Controls::_reset, nullptr},
    {nullptr, &Controls::_accept, nullptr},
    {nullptr, &Controls::_back, nullptr},
    {nullptr, &Controls::_pause, nullptr},
};
// Also indexed by the value of `Control`: `controlNamed` casts the position of a name straight to
// the enum.
constexpr std::array<const char*, 12> kControlNames = {"UI_UP",      "UI_LEFT",   "UI_RIGHT", "UI_DOWN",
                                                       "NOTE_UP",    "NOTE_LEFT", "NOTE_RIGHT", "NOTE_DOWN",
                                                       "RESET",      "ACCEPT",    "BACK",     "PAUSE"};

// Guards the table against a value cast from a bad number; a negative one becomes a huge unsigned
// index and is refused by the same test.
const ControlActions& actionsOf(Control c) {
  const auto i = static_cast<size_t>(c);
  if (i >= std::size(kActions)) throw Error("Controls: no control of index " + std::to_string(i));
  return kActions[i];
}

// The actions in the set's order, with their names.
struct NamedSlot {
  // A pointer to member, so one table can fill the fields of whichever set is being built.
  Slot slot;
  const char* name;
};
// The names are the keys of `byName`, used by `checkByName` and by `copyFrom` to pair the actions
// of two sets, so renaming one changes what scripts must ask for.
constexpr NamedSlot kOrder[] = {
    {&Controls::_ui_up, "ui_up"},
    {&Controls::_ui_left, "ui_left"},
    {&Controls::_ui_right, "ui_right"},
    {&Controls::_ui_down, "ui_down"},
    {&Controls::_ui_upP, "ui_up-press"},
    {&Controls::_ui_leftP, "ui_left-press"},
    {&Controls::_ui_rightP, "ui_right-press"},
    {&Controls::_ui_downP, "ui_down-press"},
    {&Controls::_ui_upR, "ui_up-release"},
    {&Controls::_ui_leftR, "ui_left-release"},
    {&Controls::_ui_rightR, "ui_right-release"},
    {&Controls::_ui_downR, "ui_down-release"},
    {&Controls::_note_up, "note_up"},
    {&Controls::_note_left, "note_left"},
    {&Controls::_note_right, "note_right"},
    {&Controls::_note_down, "note_down"},
    {&Controls::_note_upP, "note_up-press"},
    {&Controls::_note_leftP, "note_left-press"},
    {&Controls::_note_rightP, "note_right-press"},
    {&Controls::_note_downP, "note_down-press"},
    {&Controls::_note_upR, "note_up-release"},
    {&Controls::_note_leftR, "note_left-release"},
    {&Controls::_note_rightR, "note_right-release"},
    {&Controls::_note_downR, "note_down-release"},
    {&Controls::_accept, "accept"},
    {&Controls::_back, "back"},
    {&Controls::_pause, "pause"},
    {&Controls::_reset, "reset"},
};

// The scheme rows in the order they are applied: the control, its key-bind
// name for Solo, and its keys for Duo(true) and Duo(false).
struct SchemeRow {
  // A row takes part in Solo through `bindName`, which is looked up in the user's key binds, and
  // in Duo through the fixed keys.
  Control control;
  const char* bindName;
  // Always two places; a control with one key has the unbound mark in the second.
  std::array<int32_t, 2> duoFirst;
  // One key only, so `setKeyboardScheme` passes it on as a span of length 1 over this field.
  int32_t duoSecond;
};
constexpr SchemeRow kSchemeRows[] = {
    {Control::UI_UP, "ui_up", {FlxKey::W, kUnboundKey}, FlxKey::UP},
    {Control::UI_DOWN, "ui_down", {FlxKey::S, kUnboundKey}, FlxKey::DOWN},
    {Control::UI_LEFT, "ui_left", {FlxKey::A, kUnboundKey}, FlxKey::LEFT},
    {Control::UI_RIGHT, "ui_right", {FlxKey::D, kUnboundKey}, FlxKey::RIGHT},
    {Control::NOTE_UP, "note_up", {FlxKey::W, kUnboundKey}, FlxKey::UP},
    {Control::NOTE_DOWN, "note_down", {FlxKey::S, kUnboundKey}, FlxKey::DOWN},
    {Control::NOTE_LEFT, "note_left", {FlxKey::A, kUnboundKey}, FlxKey::LEFT},
    {Control::NOTE_RIGHT, "note_right", {FlxKey::D, kUnboundKey}, FlxKey::RIGHT},
    {Control::ACCEPT, "accept", {FlxKey::G, FlxKey::Z}, FlxKey::O},
    {Control::BACK, "back", {FlxKey::H, FlxKey::X}, FlxKey::P},
    {Control::PAUSE, "pause", {FlxKey::ONE, kUnboundKey}, FlxKey::ENTER},
    {Control::RESET, "reset", {FlxKey::R, kUnboundKey}, FlxKey::BACKSPACE},
};

// The default gamepad buttons, in binding order.
struct DefaultButtons {
  Control control;
  std::vector<int32_t> buttons;
};
// Kept inside a function because the rows hold vectors, which cannot form a `constexpr` table like
// the others; it is built on the first call and then shared.
const std::vector<DefaultButtons>& defaultButtons() {
  using ID = FlxGamepadInputID;
  // A button may serve several controls at once: A is bound to both ACCEPT and NOTE_DOWN, START to
  // both ACCEPT and PAUSE. Which one counts depends on the action being asked.
  static const std::vector<DefaultButtons> table = {
      {Control::ACCEPT, {ID::A, ID::START}},
      {Control::BACK, {ID::B}},
      {Control::UI_UP, {ID::DPAD_UP, ID::LEFT_STICK_DIGITAL_UP}},
      {Control::UI_DOWN, {ID::DPAD_DOWN, ID::LEFT_STICK_DIGITAL_DOWN}},
      {Control::UI_LEFT, {ID::DPAD_LEFT, ID::LEFT_STICK_DIGITAL_LEFT}},
      {Control::UI_RIGHT, {ID::DPAD_RIGHT, ID::LEFT_STICK_DIGITAL_RIGHT}},
      {Control::NOTE_UP, {ID::DPAD_UP, ID::LEFT_STICK_DIGITAL_UP, ID::RIGHT_STICK_DIGITAL_UP, ID::Y}},
      {Control::NOTE_DOWN, {ID::DPAD_DOWN, ID::LEFT_STICK_DIGITAL_DOWN, ID::RIGHT_STICK_DIGITAL_DOWN, ID::A}},
      {Control::NOTE_LEFT, {ID::DPAD_LEFT, ID::LEFT_STICK_DIGITAL_LEFT, ID::RIGHT_STICK_DIGITAL_LEFT, ID::X}},
      {Control::NOTE_RIGHT, {ID::DPAD_RIGHT, ID::LEFT_STICK_DIGITAL_RIGHT, ID::RIGHT_STICK_DIGITAL_RIGHT, ID::B}},
      {Control::PAUSE, {ID::START}},
      {Control::RESET, {ID::LEFT_STICK_CLICK}},
  };
  return table;
}

// A key-bind list is the user's (or a script's) data: only whole numbers
// that can be key codes are bound, and a list is read no further than a
// controls page could ever fill it, so a runaway list cannot make thousands
// of inputs.
constexpr int32_t kMaxKeysPerBind = 16;
constexpr int32_t kLowestKeyCode = FlxKey::ANY;
constexpr int32_t kHighestKeyCode = 511;

// Bad user data never throws here: a missing or malformed list gives no keys, a bad entry is left
// out, and either case leaves one trace message. The order of the good entries is kept.
std::vector<int32_t> keysOfBind(const char* bindName) {
  std::vector<int32_t> keys;
  const Dynamic& binds = ClientPrefs::keyBinds;
  // The binds may be a record or a string map; anything else is read as a missing list.
  const Dynamic list = binds.isRecord() || binds.stringMapBox() ? binds.get(bindName) : Dynamic();
  if (!list.isArray()) {
    BT_TRACE(std::string("Controls: the key binding \"") + bindName + "\" is " +
             (list.isNull() ? "missing" : "not a list of key codes") + "; its control gets no keys");
    return keys;
  }
  const int32_t n = list.length();
  // A list of 20 entries is already marked as refused here, and the loop then reads its first 16.
  bool refused = n > kMaxKeysPerBind;
  for (int32_t i = 0; i < std::min(n, kMaxKeysPerBind); ++i) {
    const Dynamic k = list.at(i);
    // Comparing the number with its integer form refuses fractions: 65.5 can equal no integer,
    // while 65.0 passes. The range test then limits what is left to possible codes.
    if (!k.isNumber() || k.asNumber() != static_cast<double>(k.asInt()) || k.asInt() < kLowestKeyCode ||
        k.asInt() > kHighestKeyCode) {
      refused = true;
      continue;
    }
    keys.push_back(k.asInt());
  }
  if (refused)
    BT_TRACE(std::string("Controls: the key binding \"") + bindName + "\" holds entries that are not key codes" +
             " (or more than " + std::to_string(kMaxKeysPerBind) + "); only its key codes are bound");
  return keys;
}

// Walks the inputs from the last to the first, unlisting (not destroying)
// those `drop` picks.
template <class Pred>
void removeInputsIf(FlxActionDigital& action, Pred drop) {
  if (!action.inputs) return;
  // Going backwards keeps the indexes still to be visited valid when an entry is taken out: with
  // three inputs the order is 2, 1, 0, and removing entry 2 moves neither 1 nor 0.
  for (size_t i = action.inputs->size(); i-- > 0;) {
    // The list is looked at again on each turn, because `remove` works on this same list and may
    // leave it shorter or gone.
    if (!action.inputs || i >= action.inputs->size()) continue;
    // An own reference, so the input outlives its place in the list while it is being removed.
    Ref<FlxActionInput> input = (*action.inputs)[i];
    if (input && drop(*input)) action.remove(input, false);
  }
}

bool codeListed(std::span<const int32_t> codes, int32_t code) {
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

}  // namespace

// ---- KeyboardScheme, Device

Dynamic KeyboardScheme::toDynamic() const {
  // Only Duo carries an argument, the flag for which of its two key sets is used; the other kinds
  // are plain enum values.
  if (kind != Kind::Duo) return schemeEnum().value(static_cast<int32_t>(kind));
  Dynamic args[] = {Dynamic(duoFirst)};
  return schemeEnum().createByIndex(static_cast<int32_t>(Kind::Duo), Args(args, 1));
}

// Returns false for a null, for a value of another enum and for a Duo without a bool argument.
// `out` is written only on success, so a caller's default survives a failed read.
bool KeyboardScheme::fromDynamic(const Dynamic& d, KeyboardScheme& out) {
  const EnumValue* v = d.enumValue();
  // Enum types are compared by address: another enum's value is refused even if its index would
  // fit.
  if (!v || &v->type() != &schemeEnum()) return false;
  KeyboardScheme s;
  s.kind = static_cast<Kind>(v->index());
  if (s.kind == Kind::Duo) {
    if (v->args().empty() || !v->args()[0].isBool()) return false;
    s.duoFirst = v->args()[0].boolValue();
  }
  out = s;
  return true;
}

Dynamic Device::toDynamic() const {
  // Keys has no argument, so an id left in the struct is not carried over.
  if (kind == Kind::Keys) return deviceEnum().value(static_cast<int32_t>(Kind::Keys));
  Dynamic args[] = {Dynamic(id)};
  return deviceEnum().createByIndex(static_cast<int32_t>(Kind::Gamepad), Args(args, 1));
}

// Follows the same contract as the scheme's reader: false and an untouched `out` on a mismatch. A
// Gamepad value must carry an integer id.
bool Device::fromDynamic(const Dynamic& d, Device& out) {
  const EnumValue* v = d.enumValue();
  if (!v || &v->type() != &deviceEnum()) return false;
  Device dev;
  dev.kind = static_cast<Kind>(v->index());
  if (dev.kind == Kind::Gamepad) {
    if (v->args().empty() || !v->args()[0].isInt()) return false;
    dev.id = v->args()[0].asInt();
  }
  out = dev;
  return true;
}

// ---- the set

Controls::Controls(std::string name, KeyboardScheme scheme) : FlxActionSet(std::move(name)) {
  // Each action is stored three times by reference: in its own field, in the set's list and in
  // `byName`. All three name the same object, so a binding made through one is seen through the
  // others.
  for (const NamedSlot& s : kOrder) {
    Ref<FlxActionDigital> action = make<FlxActionDigital>(s.name);
    this->*s.slot = action;
    add(action);
    byName.emplace(s.name, action);
  }
  // Comes after the loop, since binding dereferences the action fields. There is nothing bound
  // yet, so no reset is asked for.
  setKeyboardScheme(scheme, false);
  // Without the signals front end the set is built all the same, but nothing updates it by itself.
  if (FlxG::signals) FlxG::signals->postUpdate->add({this, &Controls::onStepEnded});
}

Controls::~Controls() {
  // By identity: no listener (and no weak handle to this set) is made while
  // the set goes away.
  if (FlxG::signals && FlxG::signals->postUpdate)
    FlxG::signals->postUpdate->removeById(FlxListenerId::of(this, &Controls::onStepEnded));
}

void Controls::update() { FlxActionSet::update(); }

// The listener stays registered until the destructor runs, so a set that was destroyed but is
// still referenced can be called here and must do nothing.
void Controls::onStepEnded() {
  // Asked actions answer from their stored result: only the unasked ones
  // walk their inputs here.
  if (!isDestroyed()) update();
}

// The match is exact and case-sensitive: "NOTE_LEFT" is found, "note_left" is not. Callers with
// free-form text raise its case first, as `getDialogueNameFromToken` does.
std::optional<Control> Controls::controlNamed(std::string_view name) {
  for (size_t i = 0; i < kControlNames.size(); ++i)
    if (name == kControlNames[i]) return static_cast<Control>(i);
  return std::nullopt;
}

// Takes action names such as "ui_up-press", not control names such as "UI_UP". An unknown name
// answers false instead of throwing.
bool Controls::checkByName(std::string_view name) {
  auto at = byName.find(name);
  return at != byName.end() && at->second && at->second->check();
}

// Gives the one action that stands for a control: the held one for a direction, the press one for
// ACCEPT, BACK, PAUSE and RESET. Callers use it to read bindings, since a direction's three
// actions normally get the same codes.
FlxActionDigital& Controls::getActionFromControl(Control control) {
  const ControlActions& a = actionsOf(control);
  return *(this->*(a.held ? a.held : a.press));
}

// The single place that knows which state belongs to which action. Binding one key to NOTE_LEFT
// therefore makes three inputs (pressed, just pressed, just released), while binding one to ACCEPT
// makes a single just-pressed input. `fn` is called before this returns and is not kept.
void Controls::forEachBound(Control control, const BoundFn& fn) {
  if (!fn) throw Error("Controls.forEachBound: no function to call");
  const ControlActions& a = actionsOf(control);
  if (a.held) {
    fn(*(this->*a.held), kPressed);
    fn(*(this->*a.press), kJustPressed);
    fn(*(this->*a.release), kJustReleased);
  } else {
    fn(*(this->*a.press), kJustPressed);
  }
}

// Adds to what the action already has and does not look for duplicates itself; a caller who wants
// a replacement removes the old keys first.
void Controls::addKeys(FlxActionDigital& action, std::span<const int32_t> keys, int32_t state) {
  for (int32_t key : keys)
    if (key != kUnboundKey) action.addKey(key, state);
}

// Goes by device and code and ignores the state, so a listed key leaves the action whatever state
// it was bound with. Gamepad inputs that share the same number stay.
void Controls::removeKeys(FlxActionDigital& action, std::span<const int32_t> keys) {
  removeInputsIf(action, [&](const FlxActionInput& input) {
    return input.device == FlxInputDevice::KEYBOARD && codeListed(keys, input.inputID);
  });
}

// The wildcard works in one direction only: asking for every gamepad matches an input of any id,
// but asking for id 0 does not match an input that was itself bound to the wildcard id.
bool Controls::isGamepad(const FlxActionInput& input, int32_t id) {
  return input.device == FlxInputDevice::GAMEPAD && (id == kEveryGamepad || id == input.deviceID);
}

// For Keys the device's `id` plays no part.
bool Controls::isDevice(const FlxActionInput& input, const Device& device) {
  if (device.kind == Device::Kind::Keys) return input.device == FlxInputDevice::KEYBOARD;
  return isGamepad(input, device.id);
}

// Registers the action manager with the input front end; when there is no front end yet, the call
// does nothing, so it belongs after the engine's setup.
void Controls::init() {
  if (FlxG::inputs) FlxG::inputs->add(make<FlxActionManager>());
}

// ---- keyboard bindings

void Controls::setKeyboardScheme(KeyboardScheme scheme, bool reset) {
  // The reset takes away every keyboard input, including keys bound by hand. Without it the
  // scheme's keys are added on top of the old ones.
  if (reset) removeKeyboard();
  keyboardScheme = scheme;
  switch (scheme.kind) {
    case KeyboardScheme::Kind::Solo:
      // The user's binds are read at the moment of the call, so a later change to them takes
      // effect only when the scheme is applied again.
      for (const SchemeRow& row : kSchemeRows) bindKeys(row.control, keysOfBind(row.bindName));
      break;
    case KeyboardScheme::Kind::Duo:
      for (const SchemeRow& row : kSchemeRows) {
        if (scheme.duoFirst) bindKeys(row.control, row.duoFirst);
        else bindKeys(row.control, std::span<const int32_t>(&row.duoSecond, 1));
      }
      break;
    // These kinds have no keys of their own. With a reset, None leaves the set without a keyboard,
    // and Custom leaves it empty for the caller to fill.
    case KeyboardScheme::Kind::None:
    case KeyboardScheme::Kind::Custom:
      break;
  }
}

// The lambda holds a view of the keys, not a copy; that is enough because `forEachBound` finishes
// before the caller's list can go away.
void Controls::bindKeys(Control control, std::span<const int32_t> keys) {
  forEachBound(control, [keys](FlxActionDigital& action, int32_t state) { addKeys(action, keys, state); });
}

// Takes the keys from all of the control's actions, so a direction cannot keep a release input for
// a key whose press is gone.
void Controls::unbindKeys(Control control, std::span<const int32_t> keys) {
  forEachBound(control, [keys](FlxActionDigital& action, int32_t) { removeKeys(action, keys); });
}

// Walks the set's own action list rather than the control table, so an action added to the set
// from elsewhere loses its keys too.
void Controls::removeKeyboard() {
  for (size_t i = 0; i < digitalActions.size(); ++i) {
    Ref<FlxActionDigital> action = digitalActions[i];
    if (action)
      removeInputsIf(*action, [](const FlxActionInput& input) { return input.device == FlxInputDevice::KEYBOARD; });
  }
}

// ---- gamepad bindings

void Controls::addGamepad(int32_t id, const std::map<Control, std::vector<int32_t>>& buttons) {
  // The id is recorded even if `buttons` is empty, and once per call, so adding a gamepad twice
  // lists it twice.
  gamepadsAdded.push_back(id);
  for (const auto& [control, list] : buttons) bindButtons(control, id, list);
}

// Binds the default table on top of whatever the id already has; to start afresh, call
// `removeGamepad` with the id first.
void Controls::addDefaultGamepad(int32_t id) {
  gamepadsAdded.push_back(id);
  for (const DefaultButtons& row : defaultButtons()) bindButtons(row.control, id, row.buttons);
}

// Unlike `addGamepad`, leaves `gamepadsAdded` alone, so it suits changes to a gamepad that is
// already recorded.
void Controls::bindButtons(Control control, int32_t id, std::span<const int32_t> buttons) {
  forEachBound(control, [&](FlxActionDigital& action, int32_t state) { addButtons(action, buttons, state, id); });
}

// Unbinding the last button does not take the id out of `gamepadsAdded`; only `removeGamepad` does
// that.
void Controls::unbindButtons(Control control, int32_t id, std::span<const int32_t> buttons) {
  forEachBound(control, [&](FlxActionDigital& action, int32_t) { removeButtons(action, id, buttons); });
}

// Every code is passed on as given; there is no unbound mark to skip here as there is for keys.
void Controls::addButtons(FlxActionDigital& action, std::span<const int32_t> buttons, int32_t state, int32_t id) {
  for (int32_t button : buttons) action.addGamepad(button, state, id);
}

// An input has to match both the gamepad and one of the codes, so the same button on another
// gamepad stays bound unless the wildcard id is given.
void Controls::removeButtons(FlxActionDigital& action, int32_t id, std::span<const int32_t> buttons) {
  removeInputsIf(action, [&](const FlxActionInput& input) { return isGamepad(input, id) && codeListed(buttons, input.inputID); });
}

// Unlists the gamepad's inputs from all actions first and then updates the record, so the two
// agree afterwards.
void Controls::removeGamepad(int32_t id) {
  for (size_t i = 0; i < digitalActions.size(); ++i) {
    Ref<FlxActionDigital> action = digitalActions[i];
    if (action) removeInputsIf(*action, [id](const FlxActionInput& input) { return isGamepad(input, id); });
  }
  // Every input of the id is gone, so no copy of it stays listed as bound.
  if (id == kEveryGamepad) gamepadsAdded.clear();
  else gamepadsAdded.erase(std::remove(gamepadsAdded.begin(), gamepadsAdded.end(), id), gamepadsAdded.end());
}

// Appends to `list` without clearing it and returns the same list. Only the action chosen by
// `getActionFromControl` is read, so a key bound to a direction is listed once and not three
// times.
std::vector<int32_t>& Controls::getInputsFor(Control control, const Device& device, std::vector<int32_t>& list) {
  FlxActionDigital& action = getActionFromControl(control);
  if (!action.inputs) return list;
  for (const Ref<FlxActionInput>& input : *action.inputs) {
    // An input can be destroyed elsewhere while it is still listed here; its code no longer counts
    // as a binding.
    if (!input || input->destroyed) continue;
    // Keyboard inputs carry the first-active device id (-2) too: the device
    // decides, so Gamepad(-2) lists buttons only.
    const bool wanted = device.kind == Device::Kind::Keys
                            ? input->device == FlxInputDevice::KEYBOARD
                            : input->device == FlxInputDevice::GAMEPAD && input->deviceID == device.id;
    if (wanted) list.push_back(input->inputID);
  }
  return list;
}

std::vector<int32_t> Controls::getInputsFor(Control control, const Device& device) {
  std::vector<int32_t> list;
  getInputsFor(control, device, list);
  return list;
}

// Names the first input only, with keys in square brackets and gamepad buttons in round ones. An
// action without inputs gives an empty text, while a device of another kind throws.
std::string Controls::getDialogueName(FlxActionDigital& action) {
  if (!action.inputs || action.inputs->empty() || !action.inputs->front()) return "";
  const FlxActionInput& input = *action.inputs->front();
  // A code the name tables lack shows as the empty-slot mark, as the
  // controls page shows it, never as "null".
  switch (input.device) {
    case FlxInputDevice::KEYBOARD: {
      const std::optional<std::string_view> name = FlxKey::toString(input.inputID);
      return "[" + std::string(name ? *name : "---") + "]";
    }
    case FlxInputDevice::GAMEPAD: {
      const std::optional<std::string> name = FlxGamepadInputID::toString(input.inputID);
      return "(" + (name ? *name : std::string("---")) + ")";
    }
    default:
      throw Error("unhandled device: " + ::toString(input.device));
  }
}

std::string Controls::getDialogueNameFromToken(std::string_view token) {
  std::string upper(token);
  // Changes only the letters a to z ('a' is 97, and 97 - 32 = 65 is 'A'), so the result does not
  // depend on the locale. "note_left" becomes "NOTE_LEFT" and is then looked up as a control.
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char ch) { return static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 32 : ch); });
  const std::optional<Control> control = controlNamed(upper);
  if (!control) throw Error("Controls.getDialogueNameFromToken: no control named \"" + upper + "\"");
  return getDialogueName(getActionFromControl(*control));
}

// ---- across devices

void Controls::mergeKeyboardScheme(KeyboardScheme scheme) {
  // Only the record changes here; no key is bound. None merged with Solo gives Solo, Solo merged
  // with Duo gives Custom, and merging None into anything leaves it as it was.
  if (scheme.kind == KeyboardScheme::Kind::None) return;
  keyboardScheme = keyboardScheme.kind == KeyboardScheme::Kind::None ? scheme : KeyboardScheme::custom();
}

// Pairs actions by name and adds the other set's inputs to this one's, limited to one device if
// `device` is given. Existing bindings stay, and names that this set lacks are passed over.
void Controls::copyFrom(Controls& other, std::optional<Device> device) {
  for (const auto& [name, from] : other.byName) {
    auto to = byName.find(name);
    if (!from || !from->inputs || to == byName.end() || !to->second) continue;
    // A copy of the list: adding to this set's action never walks the one
    // being read, also when both sets are the same.
    const std::vector<Ref<FlxActionInput>> inputs = *from->inputs;
    for (const Ref<FlxActionInput>& input : inputs) {
      if (!input || (device && !isDevice(*input, *device))) continue;
      // The action is handed the same input reference that the other set holds, not a newly made
      // one; the check keeps an input it already has from being added again.
      if (!to->second->checkExists(input.get())) to->second->addGenericInput(input);
    }
  }
  if (!device) {
    // Copied first for the same reason as the inputs above: `other` may be this very set, and the
    // loop can grow `gamepadsAdded`.
    const std::vector<int32_t> ids = other.gamepadsAdded;
    for (int32_t id : ids)
      if (std::find(gamepadsAdded.begin(), gamepadsAdded.end(), id) == gamepadsAdded.end()) gamepadsAdded.push_back(id);
    mergeKeyboardScheme(other.keyboardScheme);
  } else if (device->kind == Device::Kind::Gamepad) {
    gamepadsAdded.push_back(device->id);
  } else {
    mergeKeyboardScheme(other.keyboardScheme);
  }
}

void Controls::replaceBinding(Control control, const Device& device, std::optional<int32_t> toAdd,
                              std::optional<int32_t> toRemove) {
  // Also covers the case where both are empty. Past this line at least one is set: a removal alone
  // unbinds, an addition alone binds, and both together swap one code for another.
  if (toAdd == toRemove) return;
  if (device.kind == Device::Kind::Keys) {
    // The span views the value inside the optional parameter, which lives until this method
    // returns.
    if (toRemove) unbindKeys(control, std::span<const int32_t>(&*toRemove, 1));
    if (toAdd) bindKeys(control, std::span<const int32_t>(&*toAdd, 1));
  } else {
    if (toRemove) unbindButtons(control, device.id, std::span<const int32_t>(&*toRemove, 1));
    if (toAdd) bindButtons(control, device.id, std::span<const int32_t>(&*toAdd, 1));
  }
}

void Controls::removeDevice(const Device& device) {
  // Applying None also records it as the scheme, so the next merge or copy can take over the
  // incoming scheme instead of turning Custom. The `reset` argument is left to its default.
  if (device.kind == Device::Kind::Keys) setKeyboardScheme(KeyboardScheme::none());
  else removeGamepad(device.id);
}

// ---- by name

namespace {

// Reads a script argument by zero-based index but reports it counting from 1: a bad value at index
// 0 is named "argument 1" in the message.
Control controlArg(Args a, size_t i, const char* op) {
  Control c{};
  if (i >= a.size() || !fromDynamic(a[i], c))
    throw Error(std::string("Controls.") + op + ": argument " + std::to_string(i + 1) + " must be a Control");
  return c;
}

Device deviceArg(Args a, size_t i, const char* op) {
  Device d;
  if (i >= a.size() || !Device::fromDynamic(a[i], d))
    throw Error(std::string("Controls.") + op + ": argument " + std::to_string(i + 1) + " must be a Device");
  return d;
}

// A missing or null argument means no limit to one device; a value that is present but is not a
// Device still throws.
std::optional<Device> optionalDeviceArg(Args a, size_t i, const char* op) {
  if (i >= a.size() || a[i].isNull()) return std::nullopt;
  return deviceArg(a, i, op);
}

// Returns a reference to the caller's object, so it is meant for use during the call and not for
// keeping. Null, non-objects and objects of other classes all throw.
FlxActionDigital& actionArg(Args a, size_t i, const char* op) {
  FlxActionDigital* action = i < a.size() && a[i].isObject() ? dynamic_cast<FlxActionDigital*>(a[i].object()) : nullptr;
  if (!action)
    throw Error(std::string("Controls.") + op + ": argument " + std::to_string(i + 1) + " must be a digital action");
  return *action;
}

const FlxActionInput& inputArg(Args a, size_t i, const char* op) {
  FlxActionInput* input = i < a.size() && a[i].isObject() ? dynamic_cast<FlxActionInput*>(a[i].object()) : nullptr;
  if (!input)
    throw Error(std::string("Controls.") + op + ": argument " + std::to_string(i + 1) + " must be an action input");
  return *input;
}

// The whole list has to convert; if it does not, the error is thrown before any code is bound or
// unbound.
std::vector<int32_t> codesArg(Args a, size_t i, const char* op) {
  std::vector<int32_t> codes;
  if (i >= a.size() || !fromDynamic(a[i], codes))
    throw Error(std::string("Controls.") + op + ": argument " + std::to_string(i + 1) + " must be a list of codes");
  return codes;
}

// A map of buttons by control, given by name as a record or string map
// keyed by control names ("NOTE_LEFT": [13, 2]).
std::map<Control, std::vector<int32_t>> buttonMapArg(Args a, size_t i, const char* op) {
  std::map<Control, std::vector<int32_t>> out;
  // Without a map the result is empty, and the gamepad is then recorded with no buttons.
  if (i >= a.size() || a[i].isNull()) return out;
  const Dynamic& m = a[i];
  if (!m.isRecord() && !m.stringMapBox())
    throw Error(std::string("Controls.") + op + ": argument 2 must be a map from control names to buttons");
  for (const std::string& key : m.keys()) {
    const std::optional<Control> c = Controls::controlNamed(key);
    std::vector<int32_t> buttons;
    // One bad entry refuses the whole map. As the map is complete before the binding method is
    // called, an error leaves the set unchanged.
    if (!c || !fromDynamic(m.get(key), buttons))
      throw Error(std::string("Controls.") + op + ": \"" + key + "\" is not a control with a list of buttons");
    out[*c] = std::move(buttons);
  }
  return out;
}

// An absent code means "nothing to add" or "nothing to remove" in `replaceBinding`.
std::optional<int32_t> optionalCode(Args a, size_t i) {
  if (i >= a.size() || a[i].isNull()) return std::nullopt;
  return argOr<int32_t>(a, i, 0);
}

}  // namespace

// Methods whose arguments are plain values are bound directly. Those taking controls, devices,
// schemes or code lists go through lambdas that convert with the helpers above, so a script's
// mistake ends in an error that names the method.
BT_REFLECT(Controls, "Controls") {
  c.factory([](Args a) {
    KeyboardScheme scheme;
    // With no scheme given, the default-constructed one is used; a value of the wrong type is
    // refused rather than replaced by it.
    if (a.size() > 1 && !a[1].isNull() && !KeyboardScheme::fromDynamic(a[1], scheme))
      throw Error("Controls: argument 2 must be a KeyboardScheme");
    return make<Controls>(argOr<std::string>(a, 0, ""), scheme);
  });
  c.property("_ui_up", &Controls::_ui_up);
  c.property("_ui_left", &Controls::_ui_left);
  c.property("_ui_right", &Controls::_ui_right);
  c.property("_ui_down", &Controls::_ui_down);
  c.property("_ui_upP", &Controls::_ui_upP);
  c.property("_ui_leftP", &Controls::_ui_leftP);
  c.property("_ui_rightP", &Controls::_ui_rightP);
  c.property("_ui_downP", &Controls::_ui_downP);
  c.property("_ui_upR", &Controls::_ui_upR);
  c.property("_ui_leftR", &Controls::_ui_leftR);
  c.property("_ui_rightR", &Controls::_ui_rightR);
  c.property("_ui_downR", &Controls::_ui_downR);
  c.property("_note_up", &Controls::_note_up);
  c.property("_note_left", &Controls::_note_left);
  c.property("_note_right", &Controls::_note_right);
  c.property("_note_down", &Controls::_note_down);
  c.property("_note_upP", &Controls::_note_upP);
  c.property("_note_leftP", &Controls::_note_leftP);
  c.property("_note_rightP", &Controls::_note_rightP);
  c.property("_note_downP", &Controls::_note_downP);
  c.property("_note_upR", &Controls::_note_upR);
  c.property("_note_leftR", &Controls::_note_leftR);
  c.property("_note_rightR", &Controls::_note_rightR);
  c.property("_note_downR", &Controls::_note_downR);
  c.property("_accept", &Controls::_accept);
  c.property("_back", &Controls::_back);
  c.property("_pause", &Controls::_pause);
  c.property("_reset", &Controls::_reset);
  // The map is built anew on every read, so adding or removing names in it does not change the
  // set. The actions in it are the real ones.
  c.property("byName", [](Controls& self) {
    Dynamic map = Dynamic::stringMap();
    for (const auto& [name, action] : self.byName) map.set(name, Dynamic(static_cast<Object*>(action.get())));
    return map;
  });
  c.field("gamepadsAdded", &Controls::gamepadsAdded);
  c.property(
      "keyboardScheme", [](Controls& self) { return self.keyboardScheme.toDynamic(); },
      [](Controls& self, const Dynamic& v) {
        KeyboardScheme s;
        if (!KeyboardScheme::fromDynamic(v, s))
          throw Error("Controls.keyboardScheme: expected KeyboardScheme, got " + Reflect::valueTypeName(v));
        // Assigning the property only changes the record and binds no keys; a script that wants
        // the keys as well has to call `setKeyboardScheme`.
        self.keyboardScheme = s;
      });

// Binds each getter twice, as a property and as a method, so a script can read `UI_UP` or call
// `get_UI_UP()`. The name is turned into text by the preprocessor, so the C++ getter and the
// script name cannot drift apart.
#define BT_CONTROLS_ACCESSOR(NAME)                    \
  c.property(#NAME, &Controls::get_##NAME);           \
  c.method("get_" #NAME, &Controls::get_##NAME);
  BT_CONTROLS_ACCESSOR(UI_UP)
  BT_CONTROLS_ACCESSOR(UI_LEFT)
  BT_CONTROLS_ACCESSOR(UI_RIGHT)
  BT_CONTROLS_ACCESSOR(UI_DOWN)
  BT_CONTROLS_ACCESSOR(UI_UP_P)
  BT_CONTROLS_ACCESSOR(UI_LEFT_P)
  BT_CONTROLS_ACCESSOR(UI_RIGHT_P)
  BT_CONTROLS_ACCESSOR(UI_DOWN_P)
  BT_CONTROLS_ACCESSOR(UI_UP_R)
  BT_CONTROLS_ACCESSOR(UI_LEFT_R)
  BT_CONTROLS_ACCESSOR(UI_RIGHT_R)
  BT_CONTROLS_ACCESSOR(UI_DOWN_R)
  BT_CONTROLS_ACCESSOR(NOTE_UP)
  BT_CONTROLS_ACCESSOR(NOTE_LEFT)
  BT_CONTROLS_ACCESSOR(NOTE_RIGHT)
  BT_CONTROLS_ACCESSOR(NOTE_DOWN)
  BT_CONTROLS_ACCESSOR(NOTE_UP_P)
  BT_CONTROLS_ACCESSOR(NOTE_LEFT_P)
  BT_CONTROLS_ACCESSOR(NOTE_RIGHT_P)
  BT_CONTROLS_ACCESSOR(NOTE_DOWN_P)
  BT_CONTROLS_ACCESSOR(NOTE_UP_R)
  BT_CONTROLS_ACCESSOR(NOTE_LEFT_R)
  BT_CONTROLS_ACCESSOR(NOTE_RIGHT_R)
  BT_CONTROLS_ACCESSOR(NOTE_DOWN_R)
  BT_CONTROLS_ACCESSOR(ACCEPT)
  BT_CONTROLS_ACCESSOR(BACK)
  BT_CONTROLS_ACCESSOR(PAUSE)
  BT_CONTROLS_ACCESSOR(RESET)
#undef BT_CONTROLS_ACCESSOR

  c.method("update", &Controls::update);
  c.method("checkByName", [](Controls& self, Args a) { return self.checkByName(argOr<std::string>(a, 0, "")); });
  c.method("getActionFromControl", [](Controls& self, Args a) {
    return Dynamic(static_cast<Object*>(&self.getActionFromControl(controlArg(a, 0, "getActionFromControl"))));
  });
  c.method("forEachBound", [](Controls& self, Args a) {
    const Control control = controlArg(a, 0, "forEachBound");
    if (a.size() < 2 || !a[1].isFunction()) throw Error("Controls.forEachBound: argument 2 must be a function");
    // Holds the function for the whole walk. The lambda below may refer to this local because the
    // calls all happen before the method returns.
    const Dynamic fn = a[1];
    self.forEachBound(control, [&fn](FlxActionDigital& action, int32_t state) {
      Dynamic args[] = {Dynamic(static_cast<Object*>(&action)), Dynamic(state)};
      fn.call(Args(args, 2));
    });
  });
  c.method("setKeyboardScheme", [](Controls& self, Args a) {
    KeyboardScheme scheme;
    if (a.empty() || !KeyboardScheme::fromDynamic(a[0], scheme))
      throw Error("Controls.setKeyboardScheme: argument 1 must be a KeyboardScheme");
    // A script that leaves out the second argument gets the reset, so the old keys are removed
    // before the new ones are bound.
    self.setKeyboardScheme(scheme, argOr<bool>(a, 1, true));
  });
  c.method("bindKeys", [](Controls& self, Args a) {
    self.bindKeys(controlArg(a, 0, "bindKeys"), codesArg(a, 1, "bindKeys"));
  });
  c.method("unbindKeys", [](Controls& self, Args a) {
    self.unbindKeys(controlArg(a, 0, "unbindKeys"), codesArg(a, 1, "unbindKeys"));
  });
  c.method("removeKeyboard", &Controls::removeKeyboard);
  c.method("addGamepad", [](Controls& self, Args a) {
    self.addGamepad(argOr<int32_t>(a, 0, 0), buttonMapArg(a, 1, "addGamepad"));
  });
  c.method("addGamepadLiteral", [](Controls& self, Args a) {
    self.addGamepadLiteral(argOr<int32_t>(a, 0, 0), buttonMapArg(a, 1, "addGamepadLiteral"));
  });
  c.method("addDefaultGamepad", &Controls::addDefaultGamepad);
  c.method("bindButtons", [](Controls& self, Args a) {
    self.bindButtons(controlArg(a, 0, "bindButtons"), argOr<int32_t>(a, 1, 0), codesArg(a, 2, "bindButtons"));
  });
  c.method("unbindButtons", [](Controls& self, Args a) {
    self.unbindButtons(controlArg(a, 0, "unbindButtons"), argOr<int32_t>(a, 1, 0), codesArg(a, 2, "unbindButtons"));
  });
  // Called without an id, it removes the inputs of every gamepad and empties the record.
  c.method("removeGamepad", &Controls::removeGamepad, defaults(kEveryGamepad));
  c.method("getInputsFor", [](Controls& self, Args a) -> Dynamic {
    // The codes are collected before the script's list is touched, so a bad control or device
    // throws without leaving a half-filled list.
    const std::vector<int32_t> found =
        self.getInputsFor(controlArg(a, 0, "getInputsFor"), deviceArg(a, 1, "getInputsFor"));
    // The caller's list is appended to in place, as a shared list.
    Dynamic list = a.size() > 2 && a[2].isArray() ? a[2] : Dynamic::array();
    for (int32_t id : found) list.push(Dynamic(id));
    return list;
  });
  c.method("getDialogueName",
           [](Controls&, Args a) { return Controls::getDialogueName(actionArg(a, 0, "getDialogueName")); });
  c.method("getDialogueNameFromToken",
           [](Controls& self, Args a) { return self.getDialogueNameFromToken(argOr<std::string>(a, 0, "")); });
  c.method("mergeKeyboardScheme", [](Controls& self, Args a) {
    KeyboardScheme scheme;
    if (a.empty() || !KeyboardScheme::fromDynamic(a[0], scheme))
      throw Error("Controls.mergeKeyboardScheme: argument 1 must be a KeyboardScheme");
    self.mergeKeyboardScheme(scheme);
  });
  c.method("copyFrom", [](Controls& self, Args a) {
    self.copyFrom(*requiredObjectArg<Controls>(a, 0, "Controls.copyFrom"), optionalDeviceArg(a, 1, "copyFrom"));
  });
  c.method("copyTo", [](Controls& self, Args a) {
    self.copyTo(*requiredObjectArg<Controls>(a, 0, "Controls.copyTo"), optionalDeviceArg(a, 1, "copyTo"));
  });
  // The code to add comes third and the one to remove fourth; null in either place skips that
  // half.
  c.method("replaceBinding", [](Controls& self, Args a) {
    self.replaceBinding(controlArg(a, 0, "replaceBinding"), deviceArg(a, 1, "replaceBinding"), optionalCode(a, 2),
                        optionalCode(a, 3));
  });
  c.method("removeDevice", [](Controls& self, Args a) { self.removeDevice(deviceArg(a, 0, "removeDevice")); });

  c.staticMethod("init", &Controls::init);
  c.staticMethod("addKeys", [](Args a) {
    Controls::addKeys(actionArg(a, 0, "addKeys"), codesArg(a, 1, "addKeys"), argOr<int32_t>(a, 2, 0));
  });
  c.staticMethod("removeKeys",
                 [](Args a) { Controls::removeKeys(actionArg(a, 0, "removeKeys"), codesArg(a, 1, "removeKeys")); });
  // The argument order differs from `removeButtons` below: here the codes come second and the
  // gamepad id last, there the id is second and the codes are last.
  c.staticMethod("addButtons", [](Args a) {
    Controls::addButtons(actionArg(a, 0, "addButtons"), codesArg(a, 1, "addButtons"), argOr<int32_t>(a, 2, 0),
                         argOr<int32_t>(a, 3, 0));
  });
  c.staticMethod("removeButtons", [](Args a) {
    Controls::removeButtons(actionArg(a, 0, "removeButtons"), argOr<int32_t>(a, 1, 0), codesArg(a, 2, "removeButtons"));
  });
  c.staticMethod("isDevice", [](Args a) {
    return Controls::isDevice(inputArg(a, 0, "isDevice"), deviceArg(a, 1, "isDevice"));
  });
  c.staticMethod("isGamepad",
                 [](Args a) { return Controls::isGamepad(inputArg(a, 0, "isGamepad"), argOr<int32_t>(a, 1, 0)); });
}
