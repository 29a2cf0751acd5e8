// The control set's bindings as data: which inputs each scheme, gamepad,
// copy and replacement leaves on which action, with which state and device,
// and the set's members by name. The answers to real key and button events
// are in ControlsInputTest.cpp.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "GameTestEnv.h"
#include "engine/input/FlxInputState.h"
#include "engine/input/actions/FlxActionInputDigitalGamepad.h"
#include "engine/input/actions/FlxActionInputDigitalKeyboard.h"
#include "engine/input/actions/FlxActionInputDigitalMouse.h"
#include "engine/input/keyboard/FlxKey.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"
#include "source/core/ClientPrefs.h"
#include "source/input/Controls.h"
#include "tests/fixtures/TraceCapture.h"

namespace {

// Inputs are expected with one of these three triggers: held on a direction's plain action, press
// on its "-press" twin and on the single actions, release on its "-release" twin.
constexpr int32_t kHeld = FlxInputState::PRESSED;
constexpr int32_t kPress = FlxInputState::JUST_PRESSED;
constexpr int32_t kRelease = FlxInputState::JUST_RELEASED;

// (code, state, device id) of an action's inputs of one device, in order.
struct In {
  // In the rows below, keyboard inputs carry the device id -2 and gamepad inputs the id of their
  // pad.
  int32_t code, state, deviceID;
  // Comparing all three members lets a vector comparison check code, state, device id and binding
  // order at once.
  bool operator==(const In&) const = default;
};
// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of In; without
// it a failed comparison would print raw bytes.
std::ostream& operator<<(std::ostream& os, const In& i) {
  return os << "{" << i.code << ", " << i.state << ", " << i.deviceID << "}";
}

// Filters by kind of device only, so the inputs of several gamepads come back together, in the
// order in which the action holds them.
std::vector<In> inputsOf(const FlxActionDigital& action, FlxInputDevice device) {
  std::vector<In> out;
  for (const Ref<FlxActionInput>& i : *action.inputs)
    if (i->device == device) out.push_back({i->inputID, i->trigger, i->deviceID});
  return out;
}
std::vector<In> keysOf(const FlxActionDigital& a) { return inputsOf(a, FlxInputDevice::KEYBOARD); }
std::vector<In> padOf(const FlxActionDigital& a) { return inputsOf(a, FlxInputDevice::GAMEPAD); }

// Counts inputs, not distinct keys: one key bound to a direction sits on the held, press and
// release actions and so counts three times.
size_t countOf(Controls& c, FlxInputDevice device) {
  size_t n = 0;
  for (const Ref<FlxActionDigital>& a : c.digitalActions) n += inputsOf(*a, device).size();
  return n;
}

// Every input of every action, as (action name, code, state, device, id).
std::vector<std::string> allInputs(Controls& c) {
  // Flattening to text lets two whole sets be compared with a single EXPECT_EQ. The order of
  // actions, and of inputs within an action, is part of the result.
  std::vector<std::string> out;
  for (const Ref<FlxActionDigital>& a : c.digitalActions)
    for (const Ref<FlxActionInput>& i : *a->inputs)
      out.push_back(a->name + " " + std::to_string(i->inputID) + " " + std::to_string(i->trigger) + " " +
                    toString(i->device) + " " + std::to_string(i->deviceID));
  return out;
}

// Lets a braced list stand inside the EXPECT macros: the call's parentheses hide its commas from
// the preprocessor, and the comparison gets a real vector to deduce its type from.
std::vector<int32_t> ints(std::initializer_list<int32_t> l) { return l; }

class ControlsTest : public ::testing::Test {
 protected:
  // The classes are set up before a test makes its first object or looks one up by name.
  void SetUp() override { initGameClasses(); }
  // Without an argument the set starts on the none scheme and has no inputs, so a test sees just
  // what it binds itself.
  Ref<Controls> set(KeyboardScheme scheme = KeyboardScheme::none()) { return make<Controls>("test", scheme); }
};

TEST_F(ControlsTest, ANewSetHasItsTwentyEightActionsInOrderAndNoInputs) {
  Ref<Controls> c = set();
  const std::vector<std::string> expected = {
      "ui_up", "ui_left", "ui_right", "ui_down", "ui_up-press", "ui_left-press", "ui_right-press",
      "ui_down-press", "ui_up-release", "ui_left-release", "ui_right-release", "ui_down-release",
      "note_up", "note_left", "note_right", "note_down", "note_up-press", "note_left-press",
      "note_right-press", "note_down-press", "note_up-release", "note_left-release", "note_right-release",
      "note_down-release", "accept", "back", "pause", "reset"};
  std::vector<std::string> names;
  for (const Ref<FlxActionDigital>& a : c->digitalActions) {
    names.push_back(a->name);
    // The map and the ordered list must hold the same action objects, or a binding made through
    // one would be missing from the other.
    EXPECT_EQ(c->byName.at(a->name), a) << a->name;
    EXPECT_TRUE(a->inputs->empty()) << a->name;
    EXPECT_FALSE(c->checkByName(a->name)) << a->name;
  }
  EXPECT_EQ(names, expected);
  EXPECT_EQ(c->byName.size(), 28u);
  EXPECT_EQ(c->keyboardScheme, KeyboardScheme::none());
  EXPECT_TRUE(c->gamepadsAdded.empty());
  EXPECT_TRUE(c->active);
  // An unknown name answers false instead of throwing, just like a known action with no inputs.
  EXPECT_FALSE(c->checkByName("no such action"));
}

TEST_F(ControlsTest, ForEachBoundVisitsHeldPressReleaseOrTheSingleAction) {
  Ref<Controls> c = set();
  std::vector<std::pair<std::string, int32_t>> seen;
  // Records each visit in order, so the comparisons below check the sequence and the state handed
  // over as well as the actions.
  auto note = [&](FlxActionDigital& a, int32_t s) { seen.emplace_back(a.name, s); };
  c->forEachBound(Control::NOTE_LEFT, note);
  EXPECT_EQ(seen, (std::vector<std::pair<std::string, int32_t>>{
                      {"note_left", kHeld}, {"note_left-press", kPress}, {"note_left-release", kRelease}}));
  seen.clear();
  // A single action is visited once, with the press state; it has no held or release twin.
  c->forEachBound(Control::ACCEPT, note);
  EXPECT_EQ(seen, (std::vector<std::pair<std::string, int32_t>>{{"accept", kPress}}));
  // A null callback is reported as an Error.
  EXPECT_THROW(c->forEachBound(Control::UI_UP, nullptr), Error);

  // For a direction this gives the held action, the first of its three, not the press or release
  // one.
  EXPECT_EQ(c->getActionFromControl(Control::UI_UP).name, "ui_up");
  EXPECT_EQ(c->getActionFromControl(Control::RESET).name, "reset");
  EXPECT_EQ(c->getActionFromControl(Control::PAUSE).name, "pause");
}

TEST_F(ControlsTest, AddKeysSkipsTheEmptySlotAndKeepsDuplicates) {
  Ref<Controls> c = set();
  // NONE marks an unfilled slot of a key list: {NONE, K} leaves one input, for K.
  Controls::addKeys(*c->_accept, ints({FlxKey::NONE, FlxKey::K}), kPress);
  EXPECT_EQ(keysOf(*c->_accept), (std::vector<In>{{FlxKey::K, kPress, -2}}));
  // Equal keys are not folded together, so {K, K} leaves two inputs on the action.
  Controls::addKeys(*c->_back, ints({FlxKey::K, FlxKey::K}), kPress);
  EXPECT_EQ(keysOf(*c->_back).size(), 2u);
}

TEST_F(ControlsTest, SoloBindsTheUserKeyListsWithEachActionsState) {
  // The lists have to be stored before the set is made, because the solo bindings are taken from
  // them during construction. An entry of -1 is an empty slot: {87, -1} puts one input on each of
  // the three ui_up actions.
  ClientPrefs::keyBinds.set("ui_up", Dynamic::array({Dynamic(87), Dynamic(-1)}));
  ClientPrefs::keyBinds.set("pause", Dynamic::array({Dynamic(13), Dynamic(-1)}));
  ClientPrefs::keyBinds.set("reset", Dynamic::array({Dynamic(-1), Dynamic(-1)}));
  Ref<Controls> c = set(KeyboardScheme::solo());
  EXPECT_EQ(c->keyboardScheme, KeyboardScheme::solo());
  EXPECT_EQ(keysOf(*c->_ui_up), (std::vector<In>{{87, kHeld, -2}}));
  EXPECT_EQ(keysOf(*c->_ui_upP), (std::vector<In>{{87, kPress, -2}}));
  EXPECT_EQ(keysOf(*c->_ui_upR), (std::vector<In>{{87, kRelease, -2}}));
  EXPECT_EQ(keysOf(*c->_pause), (std::vector<In>{{13, kPress, -2}}));
  // Two empty slots leave the action with no keyboard input at all.
  EXPECT_TRUE(keysOf(*c->_reset).empty());
  // The settings store's defaults: two keys each for the other controls.
  EXPECT_EQ(keysOf(*c->_note_left), (std::vector<In>{{FlxKey::A, kHeld, -2}, {FlxKey::LEFT, kHeld, -2}}));
}

TEST_F(ControlsTest, SchemesWithAndWithoutTheReset) {
  Ref<Controls> c = set(KeyboardScheme::solo());
  const std::vector<std::string> once = allInputs(*c);
  // By default the old keyboard inputs are removed first, so applying the same scheme again
  // changes nothing.
  c->setKeyboardScheme(KeyboardScheme::solo());
  EXPECT_EQ(allInputs(*c), once);
  // With false the old inputs stay and the scheme's are added on top. The set has no gamepad yet,
  // so the size of "once" is its keyboard count, and exactly double is expected.
  c->setKeyboardScheme(KeyboardScheme::solo(), false);
  EXPECT_EQ(countOf(*c, FlxInputDevice::KEYBOARD), 2 * once.size());

  c->addDefaultGamepad(0);
  const size_t pad = countOf(*c, FlxInputDevice::GAMEPAD);
  // The reset reaches keyboard inputs only; the gamepad count taken just before must survive it.
  c->setKeyboardScheme(KeyboardScheme::none());
  EXPECT_EQ(countOf(*c, FlxInputDevice::KEYBOARD), 0u);
  EXPECT_EQ(countOf(*c, FlxInputDevice::GAMEPAD), pad);
  // Custom binds no keys of its own. It is only recorded as the scheme, for bindings made one by
  // one.
  c->setKeyboardScheme(KeyboardScheme::custom());
  EXPECT_EQ(countOf(*c, FlxInputDevice::KEYBOARD), 0u);
  EXPECT_EQ(c->keyboardScheme, KeyboardScheme::custom());
}

TEST_F(ControlsTest, DuoBindsItsFixedHalves) {
  // The flag picks the half: true gives the first player's keys, false the second's. In the first
  // half W serves both the menu and the note direction, so one key may sit on actions of different
  // controls.
  Ref<Controls> first = set(KeyboardScheme::duo(true));
  EXPECT_EQ(keysOf(*first->_accept), (std::vector<In>{{FlxKey::G, kPress, -2}, {FlxKey::Z, kPress, -2}}));
  EXPECT_EQ(keysOf(*first->_back), (std::vector<In>{{FlxKey::H, kPress, -2}, {FlxKey::X, kPress, -2}}));
  EXPECT_EQ(keysOf(*first->_ui_up), (std::vector<In>{{FlxKey::W, kHeld, -2}}));
  EXPECT_EQ(keysOf(*first->_note_up), (std::vector<In>{{FlxKey::W, kHeld, -2}}));
  EXPECT_EQ(keysOf(*first->_pause), (std::vector<In>{{FlxKey::ONE, kPress, -2}}));
  Ref<Controls> second = set(KeyboardScheme::duo(false));
  EXPECT_EQ(keysOf(*second->_accept), (std::vector<In>{{FlxKey::O, kPress, -2}}));
  EXPECT_EQ(keysOf(*second->_reset), (std::vector<In>{{FlxKey::BACKSPACE, kPress, -2}}));
  // A release action is checked too, because each key of a half must reach all three actions of a
  // direction.
  EXPECT_EQ(keysOf(*second->_ui_leftR), (std::vector<In>{{FlxKey::LEFT, kRelease, -2}}));
  EXPECT_EQ(second->keyboardScheme, KeyboardScheme::duo(false));
}

TEST_F(ControlsTest, UnbindKeysTakesEveryInputOfTheListedKeysOnly) {
  Ref<Controls> c = set(KeyboardScheme::duo(true));
  c->addDefaultGamepad(0);
  // Only G goes: Z stays on the same action, and so do both gamepad buttons.
  c->unbindKeys(Control::ACCEPT, ints({FlxKey::G}));
  EXPECT_EQ(keysOf(*c->_accept), (std::vector<In>{{FlxKey::Z, kPress, -2}}));
  EXPECT_EQ(padOf(*c->_accept).size(), 2u);
  // Binding J twice leaves two J inputs on each of the three actions; the single unbind below has
  // to remove both copies from all of them.
  c->bindKeys(Control::UI_LEFT, ints({FlxKey::J}));
  c->bindKeys(Control::UI_LEFT, ints({FlxKey::J}));
  c->unbindKeys(Control::UI_LEFT, ints({FlxKey::J}));
  // The expected trigger is read from the action itself, so one line fits held, press and release.
  // This relies on the front input being the scheme's A key, which holds because the keys were
  // bound before the gamepad.
  for (FlxActionDigital* a : {c->_ui_left.get(), c->_ui_leftP.get(), c->_ui_leftR.get()})
    EXPECT_EQ(keysOf(*a), (std::vector<In>{{FlxKey::A, a->inputs->front()->trigger, -2}})) << a->name;
}

// A key-bind list is the user's or a script's data: what is not a key code
// is skipped with a diagnostic, and a runaway list binds a bounded number.
TEST_F(ControlsTest, SoloBindsOnlyKeyCodesOfUntrustedLists) {
  // The capture must exist before the set is made, since the diagnostics are written while the
  // constructor reads the lists.
  TraceCapture traces;
  // Text in place of a list binds nothing, even though "W" is the name of a key.
  ClientPrefs::keyBinds.set("ui_up", Dynamic("W"));
  // Just the last entry is usable: the others are text, a fraction and a number beyond the int32_t
  // range. A bad entry is skipped without dropping the rest of the list.
  ClientPrefs::keyBinds.set("ui_down", Dynamic::array({Dynamic("S"), Dynamic(2.5), Dynamic(1e12), Dynamic(83)}));
  Dynamic many = Dynamic::array();
  // Each entry is a valid code, so only the limit on a list's length can stop them: at most 16 may
  // be bound.
  for (int i = 0; i < 100000; ++i) many.push(Dynamic(65));
  ClientPrefs::keyBinds.set("accept", many);
  // A null value is reported as a missing list, with its own message.
  ClientPrefs::keyBinds.set("back", Dynamic());
  Ref<Controls> c = set(KeyboardScheme::solo());
  EXPECT_TRUE(keysOf(*c->_ui_up).empty());
  EXPECT_EQ(keysOf(*c->_ui_down), (std::vector<In>{{83, kHeld, -2}}));
  EXPECT_LE(keysOf(*c->_accept).size(), 16u);
  EXPECT_TRUE(keysOf(*c->_back).empty());
  EXPECT_TRUE(traces.mentions("\"ui_up\""));
  EXPECT_TRUE(traces.mentions("\"ui_down\""));
  EXPECT_TRUE(traces.mentions("\"accept\""));
  EXPECT_TRUE(traces.mentions("\"back\" is missing"));
}

TEST_F(ControlsTest, DefaultGamepadBindsEveryControlForItsId) {
  Ref<Controls> c = set();
  c->addDefaultGamepad(0);
  EXPECT_EQ(c->gamepadsAdded, ints({0}));
  // Expected buttons on each action, not on the three actions of a direction together: NOTE_UP has
  // 4 on held, 4 on press and 4 on release.
  const std::pair<Control, size_t> counts[] = {
      {Control::UI_UP, 2},     {Control::UI_DOWN, 2},   {Control::UI_LEFT, 2},    {Control::UI_RIGHT, 2},
      {Control::NOTE_UP, 4},   {Control::NOTE_DOWN, 4}, {Control::NOTE_LEFT, 4},  {Control::NOTE_RIGHT, 4},
      {Control::ACCEPT, 2},    {Control::BACK, 1},      {Control::PAUSE, 1},      {Control::RESET, 1}};
  for (auto [control, n] : counts)
    c->forEachBound(control, [&](FlxActionDigital& a, int32_t state) {
      // forEachBound passes the state that belongs to the action, so comparing each input's
      // trigger with it catches a button bound to the wrong twin.
      const std::vector<In> pad = padOf(a);
      EXPECT_EQ(pad.size(), n) << a.name;
      for (const In& i : pad) {
        EXPECT_EQ(i.deviceID, 0) << a.name;
        EXPECT_EQ(i.state, state) << a.name;
      }
    });
  // Each button is listed once per control, although a direction holds it on three actions:
  // NOTE_LEFT has twelve gamepad inputs here but four codes.
  EXPECT_EQ(c->getInputsFor(Control::NOTE_LEFT, Device::gamepad(0)), ints({13, 37, 41, 2}));
  EXPECT_EQ(c->getInputsFor(Control::ACCEPT, Device::gamepad(0)), ints({0, 7}));
  EXPECT_EQ(c->getInputsFor(Control::RESET, Device::gamepad(0)), ints({8}));
}

TEST_F(ControlsTest, BindAndUnbindButtonsOfOneControl) {
  Ref<Controls> c = set();
  // One call reaches all three actions of a direction, each with its own trigger; for BACK below
  // it reaches the single action.
  c->bindButtons(Control::UI_LEFT, 1, ints({13}));
  EXPECT_EQ(padOf(*c->_ui_left), (std::vector<In>{{13, kHeld, 1}}));
  EXPECT_EQ(padOf(*c->_ui_leftP), (std::vector<In>{{13, kPress, 1}}));
  EXPECT_EQ(padOf(*c->_ui_leftR), (std::vector<In>{{13, kRelease, 1}}));
  c->bindButtons(Control::BACK, 1, ints({13}));
  EXPECT_EQ(padOf(*c->_back), (std::vector<In>{{13, kPress, 1}}));

  Ref<Controls> d = set();
  d->addDefaultGamepad(0);
  // Button 0 is also bound to ACCEPT. Unbinding works on one control, so NOTE_DOWN loses it from
  // its actions while ACCEPT keeps {0, 7}.
  d->unbindButtons(Control::NOTE_DOWN, 0, ints({0}));
  EXPECT_EQ(d->getInputsFor(Control::NOTE_DOWN, Device::gamepad(0)), ints({12, 36, 40}));
  EXPECT_EQ(padOf(*d->_note_downP).size(), 3u);
  EXPECT_EQ(d->getInputsFor(Control::ACCEPT, Device::gamepad(0)), ints({0, 7}));
  // Another gamepad's buttons are not touched.
  d->bindButtons(Control::NOTE_DOWN, 1, ints({0}));
  // Gamepad 0 no longer has button 0 here, so this call finds nothing of its own to remove and
  // must leave gamepad 1's input with the same code alone.
  d->unbindButtons(Control::NOTE_DOWN, 0, ints({0}));
  EXPECT_EQ(d->getInputsFor(Control::NOTE_DOWN, Device::gamepad(1)), ints({0}));
}

TEST_F(ControlsTest, RemovingAGamepadLeavesNoStaleId) {
  Ref<Controls> c = set(KeyboardScheme::solo());
  const size_t keys = countOf(*c, FlxInputDevice::KEYBOARD);
  c->addDefaultGamepad(0);
  // Adding a gamepad twice is not filtered: its id and its inputs are both recorded a second time.
  c->addDefaultGamepad(0);
  c->addDefaultGamepad(1);
  EXPECT_EQ(c->gamepadsAdded, ints({0, 0, 1}));
  EXPECT_EQ(c->getInputsFor(Control::ACCEPT, Device::gamepad(0)), ints({0, 7, 0, 7}));
  // One removal takes both copies of the inputs and both entries of the id, leaving {1} of {0, 0,
  // 1}.
  c->removeGamepad(0);
  EXPECT_TRUE(c->getInputsFor(Control::ACCEPT, Device::gamepad(0)).empty());
  EXPECT_EQ(c->getInputsFor(Control::ACCEPT, Device::gamepad(1)), ints({0, 7}));
  EXPECT_EQ(c->gamepadsAdded, ints({1}));
  // Without an id, the inputs of all gamepads go, and the list of ids is emptied with them.
  c->removeGamepad();
  EXPECT_EQ(countOf(*c, FlxInputDevice::GAMEPAD), 0u);
  EXPECT_TRUE(c->gamepadsAdded.empty());
  EXPECT_EQ(countOf(*c, FlxInputDevice::KEYBOARD), keys);
}

TEST_F(ControlsTest, InputsForTheKeyboardOrAGamepadNeverMixDevices) {
  Ref<Controls> c = set(KeyboardScheme::solo());
  c->addDefaultGamepad(0);
  // A button is bound under the id -2 on purpose, so that a lookup by id alone would confuse it
  // with the keyboard inputs.
  c->bindButtons(Control::NOTE_LEFT, -2, ints({4}));
  EXPECT_EQ(c->getInputsFor(Control::NOTE_LEFT, Device::keys()), ints({FlxKey::A, FlxKey::LEFT}));
  // Keyboard inputs also carry the device id -2: Gamepad(-2) lists buttons only.
  EXPECT_EQ(c->getInputsFor(Control::NOTE_LEFT, Device::gamepad(-2)), ints({4}));
  // The three-argument form appends to the caller's list and does not clear it, so the 99 stays in
  // front.
  std::vector<int32_t> list = {99};
  c->getInputsFor(Control::NOTE_LEFT, Device::gamepad(0), list);
  EXPECT_EQ(list, ints({99, 13, 37, 41, 2}));
}

TEST_F(ControlsTest, DialogueNamesOfTheFirstInput) {
  Ref<Controls> c = set();
  EXPECT_EQ(Controls::getDialogueName(*c->_accept), "");
  // Only the first input is named, so SPACE does not show. Keys are put in square brackets,
  // gamepad buttons in round ones.
  c->bindKeys(Control::ACCEPT, ints({FlxKey::ENTER, FlxKey::SPACE}));
  EXPECT_EQ(Controls::getDialogueName(*c->_accept), "[ENTER]");
  c->bindButtons(Control::UI_LEFT, 0, ints({13}));
  EXPECT_EQ(Controls::getDialogueName(*c->_ui_left), "(DPAD_LEFT)");
  EXPECT_EQ(c->getDialogueNameFromToken("accept"), "[ENTER]");
  // A token is matched without regard to case, but a name that fits no control throws.
  EXPECT_EQ(c->getDialogueNameFromToken("Ui_Left"), "(DPAD_LEFT)");
  EXPECT_THROW(c->getDialogueNameFromToken("jump"), Error);
  // A code without a name shows as the empty-slot mark, never as "null".
  c->bindKeys(Control::BACK, ints({500}));
  EXPECT_EQ(c->getDialogueNameFromToken("BACK"), "[---]");
  c->bindButtons(Control::PAUSE, 0, ints({23}));
  EXPECT_EQ(c->getDialogueNameFromToken("pause"), "(---)");
  // The mouse input is added to the action directly, because it belongs to neither kind of device
  // that the binding calls above handle.
  c->_reset->add(make<FlxActionInputDigitalMouse>(-1, kPress));
  try {
    c->getDialogueNameFromToken("reset");
    // Reached only if nothing was thrown. A try block is used in place of EXPECT_THROW because the
    // message is checked too.
    ADD_FAILURE() << "a mouse input has no dialogue name";
  } catch (const Error& e) {
    EXPECT_EQ(e.message(), "unhandled device: MOUSE");
  }
}

TEST_F(ControlsTest, MergingSchemes) {
  Ref<Controls> c = set();
  // None is neutral on either side: merged into a scheme it leaves that scheme, and a set on none
  // takes the scheme merged into it.
  c->mergeKeyboardScheme(KeyboardScheme::none());
  EXPECT_EQ(c->keyboardScheme, KeyboardScheme::none());
  c->mergeKeyboardScheme(KeyboardScheme::solo());
  EXPECT_EQ(c->keyboardScheme, KeyboardScheme::solo());
  c->mergeKeyboardScheme(KeyboardScheme::none());
  EXPECT_EQ(c->keyboardScheme, KeyboardScheme::solo());
  // Merging solo into solo also ends as custom; equal schemes are not treated as no change.
  c->mergeKeyboardScheme(KeyboardScheme::solo());
  EXPECT_EQ(c->keyboardScheme, KeyboardScheme::custom());
}

TEST_F(ControlsTest, CopyingSharesInputsOnceAndMergesIdsAndSchemes) {
  Ref<Controls> from = set(KeyboardScheme::solo());
  from->addDefaultGamepad(0);
  from->addDefaultGamepad(1);
  Ref<Controls> to = set();
  to->copyFrom(*from);
  // The second copy finds every input already there and adds none, so both sets still list the
  // same inputs.
  to->copyFrom(*from);
  EXPECT_EQ(allInputs(*to), allInputs(*from));
  // Equal text would also fit cloned inputs; this compares the references to show that both sets
  // hold the very same input objects.
  for (const auto& [name, action] : from->byName)
    for (size_t i = 0; i < action->inputs->size(); ++i)
      EXPECT_EQ((*to->byName.at(name)->inputs)[i], (*action->inputs)[i]) << name;
  EXPECT_EQ(to->gamepadsAdded, ints({0, 1}));
  EXPECT_EQ(to->keyboardScheme, KeyboardScheme::custom());  // None, then Solo, then Solo again

  Ref<Controls> pads = set();
  // Copying one gamepad records its id on each call, giving {1, 1}, whereas the full copy above
  // merged the ids to {0, 1}. The inputs are not doubled in either case.
  pads->copyFrom(*from, Device::gamepad(1));
  pads->copyFrom(*from, Device::gamepad(1));
  EXPECT_EQ(pads->gamepadsAdded, ints({1, 1}));
  EXPECT_EQ(countOf(*pads, FlxInputDevice::KEYBOARD), 0u);
  EXPECT_EQ(pads->getInputsFor(Control::ACCEPT, Device::gamepad(1)), ints({0, 7}));
  EXPECT_TRUE(pads->getInputsFor(Control::ACCEPT, Device::gamepad(0)).empty());
  EXPECT_EQ(pads->keyboardScheme, KeyboardScheme::none());

  Ref<Controls> keys = set();
  // The same copy started from the source. Limited to the keyboard, it carries the scheme along
  // but no gamepad ids.
  from->copyTo(*keys, Device::keys());
  EXPECT_EQ(countOf(*keys, FlxInputDevice::GAMEPAD), 0u);
  EXPECT_EQ(keys->getInputsFor(Control::UI_UP, Device::keys()), from->getInputsFor(Control::UI_UP, Device::keys()));
  EXPECT_EQ(keys->keyboardScheme, KeyboardScheme::solo());
  EXPECT_TRUE(keys->gamepadsAdded.empty());

  // Removing from one set leaves the shared input with the other.
  keys->unbindKeys(Control::UI_UP, ints({FlxKey::W}));
  EXPECT_EQ(from->getInputsFor(Control::UI_UP, Device::keys()), ints({FlxKey::W, FlxKey::UP}));
  // Unbinding must only drop the other set's reference: destroying the input would break the set
  // that still uses it.
  EXPECT_FALSE(from->_ui_up->inputs->front()->destroyed);
}

TEST_F(ControlsTest, ReplacingOneBindingRemovesFirstThenAdds) {
  Ref<Controls> c = set(KeyboardScheme::solo());
  const std::vector<std::string> before = allInputs(*c);
  // With neither a new nor an old code there is nothing to do. Replacing W by W is a no-op too;
  // removing and adding it would move W behind UP.
  c->replaceBinding(Control::UI_UP, Device::keys());
  c->replaceBinding(Control::UI_UP, Device::keys(), FlxKey::W, FlxKey::W);
  EXPECT_EQ(allInputs(*c), before);
  c->replaceBinding(Control::UI_UP, Device::keys(), FlxKey::I, FlxKey::W);
  EXPECT_EQ(c->getInputsFor(Control::UI_UP, Device::keys()), ints({FlxKey::UP, FlxKey::I}));
  EXPECT_EQ(keysOf(*c->_ui_upR).back(), (In{FlxKey::I, kRelease, -2}));
  // Without a new code the call only removes.
  c->replaceBinding(Control::UI_UP, Device::keys(), std::nullopt, FlxKey::UP);
  EXPECT_EQ(c->getInputsFor(Control::UI_UP, Device::keys()), ints({FlxKey::I}));

  c->addDefaultGamepad(0);
  // Button 1 is replaced on BACK alone; NOTE_RIGHT uses the same button and keeps it.
  c->replaceBinding(Control::BACK, Device::gamepad(0), 6, 1);
  EXPECT_EQ(c->getInputsFor(Control::BACK, Device::gamepad(0)), ints({6}));
  EXPECT_EQ(c->getInputsFor(Control::NOTE_RIGHT, Device::gamepad(0)), ints({14, 35, 39, 1}));
}

TEST_F(ControlsTest, RemovingADevice) {
  Ref<Controls> c = set(KeyboardScheme::solo());
  c->addDefaultGamepad(0);
  c->addDefaultGamepad(1);
  const size_t pads = countOf(*c, FlxInputDevice::GAMEPAD);
  // Removing the keyboard also puts the scheme back to none, so the set does not name a scheme
  // whose keys are gone.
  c->removeDevice(Device::keys());
  EXPECT_EQ(countOf(*c, FlxInputDevice::KEYBOARD), 0u);
  EXPECT_EQ(c->keyboardScheme, KeyboardScheme::none());
  EXPECT_EQ(countOf(*c, FlxInputDevice::GAMEPAD), pads);
  c->removeDevice(Device::gamepad(1));
  // Both gamepads got the same default bindings, so taking one away leaves exactly half of the
  // inputs.
  EXPECT_EQ(countOf(*c, FlxInputDevice::GAMEPAD), pads / 2);
  EXPECT_EQ(c->gamepadsAdded, ints({0}));
}

TEST_F(ControlsTest, DeviceTests) {
  Ref<FlxActionInputDigitalKeyboard> keyInput = make<FlxActionInputDigitalKeyboard>(FlxKey::A, kPress);
  Ref<FlxActionInputDigitalGamepad> padInput = make<FlxActionInputDigitalGamepad>(0, kPress, 3);
  const FlxActionInput& key = *keyInput;
  const FlxActionInput& pad = *padInput;
  EXPECT_TRUE(Controls::isDevice(key, Device::keys()));
  // A keyboard input has the device id -2 as well, so the kind of device has to be tested before
  // the id.
  EXPECT_FALSE(Controls::isDevice(key, Device::gamepad(-2)));
  EXPECT_TRUE(Controls::isDevice(pad, Device::gamepad(3)));
  // The id -1 matches a gamepad whatever its own id, here 3, but still not a keyboard input, as
  // the last check shows.
  EXPECT_TRUE(Controls::isDevice(pad, Device::gamepad(-1)));
  EXPECT_FALSE(Controls::isDevice(pad, Device::gamepad(0)));
  EXPECT_FALSE(Controls::isDevice(pad, Device::keys()));
  EXPECT_TRUE(Controls::isGamepad(pad, -1));
  EXPECT_FALSE(Controls::isGamepad(key, -1));
}

// What scripts reach: the accessors as properties and getters, the fields,
// the operations bound to the set, the enumerations by name.
TEST_F(ControlsTest, MembersByName) {
  Ref<Controls> c = set(KeyboardScheme::solo());
  const Dynamic self(static_cast<Object*>(c.get()));
  for (const char* name : {"UI_UP", "UI_LEFT_P", "NOTE_DOWN_R", "ACCEPT", "BACK", "PAUSE", "RESET"}) {
    // No key is down in this test, so each accessor must give a real false, not a null that merely
    // counts as one.
    const Dynamic v = Reflect::field(self, name);
    EXPECT_TRUE(v.isBool()) << name;
    EXPECT_FALSE(v.boolValue()) << name;
    EXPECT_TRUE(Reflect::callMethod(self, std::string("get_") + name).isBool()) << name;
  }
  // The accessors can only be read; writing one throws.
  EXPECT_THROW(Reflect::setField(self, "UI_UP", Dynamic(true)), Error);

  const Enum* control = Reflect::resolveEnum("Control");
  const Enum* device = Reflect::resolveEnum("Device");
  const Enum* scheme = Reflect::resolveEnum("KeyboardScheme");
  // Stops the test here if a lookup fails, because the pointers are used right below.
  ASSERT_TRUE(control && device && scheme);
  // The order matters to the calls below, which pick controls by position: value(5) is NOTE_LEFT
  // and value(9) is ACCEPT. It differs from the order of the actions, where reset comes last.
  EXPECT_EQ(control->names(), (std::vector<std::string>{"UI_UP", "UI_LEFT", "UI_RIGHT", "UI_DOWN", "NOTE_UP",
                                                        "NOTE_LEFT", "NOTE_RIGHT", "NOTE_DOWN", "RESET", "ACCEPT",
                                                        "BACK", "PAUSE"}));
  // Solo, None and Custom are shared values; a Duo is made with its flag.
  EXPECT_EQ(Reflect::field(self, "keyboardScheme").enumValue(), scheme->value(0).enumValue());
  Dynamic duo[] = {Dynamic(true)};
  Reflect::setField(self, "keyboardScheme", scheme->create("Duo", Args(duo, 1)));
  EXPECT_EQ(c->keyboardScheme, KeyboardScheme::duo(true));
  // A scheme's name as text is not converted to the scheme. The assignment throws and leaves the
  // Duo set before it in place.
  EXPECT_THROW(Reflect::setField(self, "keyboardScheme", Dynamic("Solo")), Error);
  EXPECT_EQ(c->keyboardScheme, KeyboardScheme::duo(true));

  Dynamic pad0[] = {Dynamic(0)};
  Reflect::callMethod(self, "addDefaultGamepad", Args(pad0, 1));
  EXPECT_EQ(Reflect::field(self, "gamepadsAdded").toString(), "[0]");
  // The list is filled in place: the script's own 5 stays in front, and the codes appended by the
  // call are visible through the same value.
  Dynamic list = Dynamic::array({Dynamic(5)});
  Dynamic args[] = {control->value(5), device->create("Gamepad", Args(pad0, 1)), list};
  Reflect::callMethod(self, "getInputsFor", Args(args, 3));
  EXPECT_EQ(list.toString(), "[5,13,37,41,2]");

  Dynamic bind[] = {control->value(9), Dynamic::array({Dynamic(FlxKey::Q)})};
  Reflect::callMethod(self, "bindKeys", Args(bind, 2));
  EXPECT_EQ(c->getInputsFor(Control::ACCEPT, Device::keys()).back(), FlxKey::Q);
  // A control given by its name as text is refused, just like the scheme above.
  Dynamic bad[] = {Dynamic("ACCEPT"), Dynamic::array({Dynamic(FlxKey::Q)})};
  EXPECT_THROW(Reflect::callMethod(self, "bindKeys", Args(bad, 2)), Error);

  Dynamic byName = Reflect::field(self, "byName");
  EXPECT_EQ(byName.keys().size(), 28u);
  // The script sees the set's own action object, not a copy of it.
  EXPECT_EQ(byName.get("note_left-press").object(), c->_note_leftP.get());
  Dynamic check[] = {Dynamic("accept")};
  EXPECT_FALSE(Reflect::callMethod(self, "checkByName", Args(check, 1)).boolValue());

  Dynamic made[] = {Dynamic("made"), scheme->value(2)};
  Ref<Object> byClass = Reflect::createInstance("Controls", Args(made, 2));
  ASSERT_TRUE(byClass);
  // The cast is unchecked; it holds because the instance was just created under the class name
  // "Controls".
  EXPECT_EQ(static_cast<Controls*>(byClass.get())->name, "made");
}

}  // namespace
