// Input combinations read from real input: SDL key events and virtual SDL
// controllers go through the application's event pump into `FlxG.keys` and
// `FlxG.gamepads`, and the bindings answer from what the game saw.

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "CursorInputEnv.h"
#include "engine/addons/ui/FlxMultiGamepad.h"
#include "engine/addons/ui/FlxMultiGamepadAnalogStick.h"
#include "engine/addons/ui/FlxMultiKey.h"
#include "engine/addons/ui/GamepadAutoConnectPreference.h"
#include "engine/input/gamepad/FlxGamepad.h"
#include "engine/input/gamepad/FlxGamepadInputID.h"
#include "engine/input/gamepad/FlxGamepadManager.h"
#include "engine/input/keyboard/FlxKey.h"
#include "runtime/Reflect.h"

namespace {

using Codes = FlxBaseMultiInput::Codes;
using ID = FlxGamepadInputID;
using Stick = FlxMultiGamepadAnalogStick;

// Checks when key, button and stick bindings report just pressed, pressed and just released, and
// how their records, equality and by-name construction behave. Most input tests follow one path: a
// key event or a virtual controller change is issued, step() runs a frame, and the binding is then
// asked for its state. Bindings are queried after the step, so events issued before the same
// step() are seen together, and a just-pressed or just-released answer lasts one step. The
// equality and naming tests need no input and work on the objects alone.
class FlxMultiInputTest : public CursorInputEnv {};

// A present list of codes.
Codes list(std::initializer_list<int32_t> codes) { return std::vector<int32_t>(codes); }

// Covers only the three modifiers used as held keys in the table below. Any other code gives
// SDL_SCANCODE_UNKNOWN, so a new row that holds another key needs its own case here first.
SDL_Scancode scancodeOf(int32_t code) {
  switch (code) {
    case FlxKey::SHIFT: return SDL_SCANCODE_LSHIFT;
    case FlxKey::CONTROL: return SDL_SCANCODE_LCTRL;
    case FlxKey::ALT: return SDL_SCANCODE_LALT;
    default: return SDL_SCANCODE_UNKNOWN;
  }
}

}  // namespace

// Every row runs the same cycle with a new binding: hold the modifiers, press Tab, keep it down
// for one more step, then let everything go.
TEST_F(FlxMultiInputTest, AKeyFiresWithOneHeldCombinationKeyAndNoHeldForbiddenKey) {
  struct Case {
    const char* what;
    Codes combos, forbiddens;
    std::vector<int32_t> held;
    // Expected for both justPressed() and pressed() in the step where Tab goes down, and for
    // pressed() while it stays down.
    bool fires;
  };
  const std::vector<int32_t> none;
  // An absent list and an empty one differ for combinations: absent asks for nothing, while an
  // empty list holds no key that could satisfy it, so the binding does not fire. For forbidden
  // keys both let it fire. One held combination is enough: with {CONTROL, SHIFT}, Shift alone
  // fires. A held forbidden key wins over a held combination.
  const Case cases[] = {
      {"plain key", std::nullopt, std::nullopt, none, true},
      {"plain key, other keys held", std::nullopt, std::nullopt, {FlxKey::SHIFT, FlxKey::ALT}, true},
      {"combination not held", list({FlxKey::SHIFT}), std::nullopt, none, false},
      {"combination held", list({FlxKey::SHIFT}), std::nullopt, {FlxKey::SHIFT}, true},
      {"one of two combinations held", list({FlxKey::CONTROL, FlxKey::SHIFT}), std::nullopt, {FlxKey::SHIFT}, true},
      {"empty combination list", Codes(std::vector<int32_t>{}), std::nullopt, {FlxKey::SHIFT}, false},
      {"forbidden not held", std::nullopt, list({FlxKey::SHIFT}), none, true},
      {"forbidden held", std::nullopt, list({FlxKey::SHIFT}), {FlxKey::SHIFT}, false},
      {"forbidden held beside a held combination", list({FlxKey::CONTROL}), list({FlxKey::SHIFT}),
       {FlxKey::CONTROL, FlxKey::SHIFT}, false},
      {"empty forbidden list", std::nullopt, Codes(std::vector<int32_t>{}), {FlxKey::SHIFT}, true},
      {"unknown codes in the lists are skipped", list({9999, FlxKey::SHIFT}), list({9998}), {FlxKey::SHIFT}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto binding = make<FlxMultiKey>(FlxKey::TAB, c.combos, c.forbiddens);
    // The modifiers go down one step before Tab, so they are already held, not just pressed, when
    // the binding is first tested.
    for (int32_t k : c.held) key(true, scancodeOf(k));
    step();
    key(true, SDL_SCANCODE_TAB);
    step();
    EXPECT_EQ(binding->justPressed(), c.fires);
    EXPECT_EQ(binding->pressed(), c.fires);
    // No new event here: the just-pressed answer must end after one step while the held answer
    // stays.
    step();
    EXPECT_FALSE(binding->justPressed());
    EXPECT_EQ(binding->pressed(), c.fires);
    key(false, SDL_SCANCODE_TAB);
    for (int32_t k : c.held) key(false, scancodeOf(k));
    step();
    EXPECT_FALSE(binding->pressed());
    // One more step lets the releases age, so the next row does not start in the frame where these
    // keys came up.
    step();
  }
}

TEST_F(FlxMultiInputTest, AReleaseIgnoresTheCombinationsButNotTheForbiddenKeys) {
  auto withShift = make<FlxMultiKey>(FlxKey::TAB, list({FlxKey::SHIFT}));
  auto notWithControl = make<FlxMultiKey>(FlxKey::TAB, std::nullopt, list({FlxKey::CONTROL}));
  // Shift and Tab arrive in the same step, and the combination still counts.
  key(true, SDL_SCANCODE_LSHIFT);
  key(true, SDL_SCANCODE_TAB);
  step();
  ASSERT_TRUE(withShift->justPressed());
  key(false, SDL_SCANCODE_LSHIFT);  // the combination goes first
  step();
  EXPECT_FALSE(withShift->pressed());
  // Control goes down in the very step where Tab comes up, so the release is judged with the
  // forbidden key held and Shift already up.
  key(true, SDL_SCANCODE_LCTRL);
  key(false, SDL_SCANCODE_TAB);
  step();
  // Shift came up a step earlier, yet the release is still reported, so code waiting for it is not
  // left hanging when the modifier is let go first.
  EXPECT_TRUE(withShift->justReleased());
  EXPECT_FALSE(notWithControl->justReleased());  // Control is held
  key(false, SDL_SCANCODE_LCTRL);
  step();
  EXPECT_FALSE(withShift->justReleased());
}

TEST_F(FlxMultiInputTest, ADestroyedKeyBindingTestsItsKeyAloneAndAGamepadBindingNothing) {
  auto keyBinding = make<FlxMultiKey>(FlxKey::TAB, list({FlxKey::SHIFT}));
  // attachGamepad fills this in with the virtual device; the test moves buttons through it and
  // reads them back through the FlxGamepad.
  SDL_Joystick* pad = nullptr;
  Ref<FlxGamepad> gamepad = attachGamepad(pad);
  ASSERT_TRUE(gamepad);
  auto button = make<FlxMultiGamepad>(gamepad, ID::A);
  // destroy() clears the bindings' fields, but the references held here keep the objects alive, so
  // they can still be queried below.
  keyBinding->destroy();
  button->destroy();
  EXPECT_FALSE(keyBinding->combos.has_value());
  EXPECT_EQ(button->gamepad, nullptr);
  key(true, SDL_SCANCODE_TAB);
  SDL_JoystickSetVirtualButton(pad, 0, 1);
  step();
  EXPECT_TRUE(keyBinding->justPressed());  // Shift is no longer needed
  // The gamepad itself does see A, so the false answers that follow come from the binding having
  // dropped its gamepad and not from missing input.
  EXPECT_TRUE(gamepad->checkStatus(ID::A, 2));
  EXPECT_FALSE(button->justPressed());
  EXPECT_FALSE(button->pressed());
}

TEST_F(FlxMultiInputTest, GamepadButtonsCombineOnTheirOwnGamepad) {
  SDL_Joystick* pad = nullptr;
  Ref<FlxGamepad> gamepad = attachGamepad(pad);
  ASSERT_TRUE(gamepad);
  auto plain = make<FlxMultiGamepad>(gamepad, ID::A);
  auto withShoulder = make<FlxMultiGamepad>(gamepad, ID::A, list({ID::LEFT_SHOULDER, ID::RIGHT_SHOULDER}));
  auto notWithDpad = make<FlxMultiGamepad>(gamepad, ID::A, std::nullopt, list({ID::DPAD_UP}));
  auto anyButton = make<FlxMultiGamepad>(gamepad, ID::ANY);
  // The forbidden list is present but empty, so it is the null gamepad that decides the answers
  // below.
  auto noGamepad = make<FlxMultiGamepad>(nullptr, ID::A, std::nullopt, Codes(std::vector<int32_t>{}));

  // Virtual button 0 arrives as ID::A; neither a shoulder nor the d-pad is down yet.
  SDL_JoystickSetVirtualButton(pad, 0, 1);
  step();
  EXPECT_TRUE(plain->justPressed());
  EXPECT_TRUE(anyButton->justPressed());
  EXPECT_FALSE(withShoulder->justPressed());
  EXPECT_TRUE(notWithDpad->justPressed());
  EXPECT_FALSE(noGamepad->justPressed());
  EXPECT_FALSE(noGamepad->checkForbiddens(false));  // without a gamepad even this is false
  SDL_JoystickSetVirtualButton(pad, 0, 0);
  step();
  EXPECT_TRUE(plain->justReleased());

  // Both go down a step before A, so they count as held when A is pressed.
  SDL_JoystickSetVirtualButton(pad, 10, 1);  // right shoulder
  SDL_JoystickSetVirtualButton(pad, 11, 1);  // d-pad up
  step();
  SDL_JoystickSetVirtualButton(pad, 0, 1);
  step();
  // Only the right shoulder of the two listed is held, and that is enough.
  EXPECT_TRUE(withShoulder->justPressed());
  EXPECT_TRUE(withShoulder->pressed());
  EXPECT_FALSE(notWithDpad->justPressed());
  EXPECT_FALSE(notWithDpad->pressed());
  EXPECT_TRUE(plain->pressed());
}

// Follows one push of the left stick to the right and back to rest, with the dead zone moved
// around the reading in between.
TEST_F(FlxMultiInputTest, AStickDirectionCountsOnlyBeyondTheDeadZone) {
  SDL_Joystick* pad = nullptr;
  Ref<FlxGamepad> gamepad = attachGamepad(pad);
  ASSERT_TRUE(gamepad);
  auto right = make<Stick>(gamepad, Stick::getStickInput("left_analog_stick_x_plus"));
  auto left = make<Stick>(gamepad, Stick::getStickInput("left_analog_stick_x_minus"));
  auto down = make<Stick>(gamepad, Stick::getStickInput("left_analog_stick_y_plus"));
  auto otherStick = make<Stick>(gamepad, Stick::getStickInput("right_analog_stick_x_plus"));
  EXPECT_EQ(right->input, ID::LEFT_ANALOG_STICK);

  SDL_JoystickSetVirtualAxis(pad, 0, 26214);  // 0.8 to the right
  step();
  EXPECT_TRUE(right->justPressed());
  EXPECT_TRUE(right->pressed());
  EXPECT_FALSE(left->justPressed());
  EXPECT_FALSE(left->pressed());
  EXPECT_FALSE(down->pressed());
  EXPECT_FALSE(otherStick->pressed());
  step();
  EXPECT_FALSE(right->justPressed());
  EXPECT_TRUE(right->pressed());

  // The dead zone is a strict bound: the reading itself does not pass it.
  const double reading = gamepad->getXAxis(ID::LEFT_ANALOG_STICK);
  // The raw axis value does not convert to exactly 0.8, so the bound tests below use the reading
  // itself.
  ASSERT_NEAR(reading, 0.8, 1e-3);
  // No step follows: pressed() compares with the dead zone in force at the call. With the bound
  // equal to the reading the stick does not count; 0.01 lower, about 0.79 against 0.8, it does.
  gamepad->set_deadZone(reading);
  EXPECT_FALSE(right->pressed());
  gamepad->set_deadZone(reading - 0.01);
  EXPECT_TRUE(right->pressed());
  gamepad->set_deadZone(FlxGamepad::DEFAULT_DEAD_ZONE);

  // Letting go counts for both directions of the axis.
  SDL_JoystickSetVirtualAxis(pad, 0, 0);
  step();
  EXPECT_TRUE(right->justReleased());
  EXPECT_TRUE(left->justReleased());
  // The Y axis never left rest, so it has no release to report.
  EXPECT_FALSE(down->justReleased());
  EXPECT_FALSE(right->pressed());
}

TEST_F(FlxMultiInputTest, AStickRecordWithoutAValidStickTestsFalse) {
  SDL_Joystick* pad = nullptr;
  Ref<FlxGamepad> gamepad = attachGamepad(pad);
  ASSERT_TRUE(gamepad);
  // Both axes go to about -0.92, well past the dead zone, so a record that reads either axis in
  // the negative direction finds a deflection.
  SDL_JoystickSetVirtualAxis(pad, 0, -30000);
  SDL_JoystickSetVirtualAxis(pad, 1, -30000);
  step();
  struct Case {
    const char* what;
    std::optional<Stick::StickInput> record;
    bool pressed;
  };
  // A missing id, or one that is not a stick, makes the record test false, while a missing
  // direction or axis falls back to a default and still works.
  const Case cases[] = {
      {"no record", std::nullopt, false},
      {"no id", Stick::StickInput{std::nullopt, XY::X, false}, false},
      {"a button id", Stick::StickInput{ID::A, XY::X, false}, false},
      {"no direction counts as negative", Stick::StickInput{ID::LEFT_ANALOG_STICK, XY::X, std::nullopt}, true},
      {"no axis counts as Y", Stick::StickInput{ID::LEFT_ANALOG_STICK, std::nullopt, false}, true},
      {"positive direction", Stick::StickInput{ID::LEFT_ANALOG_STICK, XY::X, true}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Made after the step that moved the stick: pressed() reads the gamepad's current state, so a
    // new binding needs no frame of its own.
    auto s = make<Stick>(gamepad, c.record);
    EXPECT_EQ(s->pressed(), c.pressed);
  }
  // The name is valid here, so the false answer comes from the null gamepad.
  EXPECT_FALSE(make<Stick>(nullptr, Stick::getStickInput("LEFT_ANALOG_STICK_X_MINUS"))->pressed());
}

TEST_F(FlxMultiInputTest, StickDirectionNamesGiveTheirRecordsInAnyLetterCase) {
  struct Case {
    const char* name;
    int32_t id;
    XY axis;
    bool positive;
  };
  // The ids are written as plain numbers, 19 for the left stick and 20 for the right, so a change
  // to the constants' values shows up here.
  const Case cases[] = {
      {"left_analog_stick_x_minus", 19, XY::X, false},  {"LEFT_ANALOG_STICK_X_PLUS", 19, XY::X, true},
      {"Left_Analog_Stick_Y_Minus", 19, XY::Y, false},  {"left_analog_stick_y_plus", 19, XY::Y, true},
      {"right_analog_stick_x_minus", 20, XY::X, false}, {"RIGHT_analog_stick_x_plus", 20, XY::X, true},
      {"right_analog_stick_y_minus", 20, XY::Y, false}, {"right_analog_stick_Y_PLUS", 20, XY::Y, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = Stick::getStickInput(c.name);
    ASSERT_TRUE(r);
    EXPECT_EQ(*r, (Stick::StickInput{c.id, c.axis, c.positive}));
  }
  // A name without a direction, a misspelt one, an empty one and one for another input all give no
  // record; there is no partial match.
  for (const char* wrong : {"left_analog_stick_x", "left_analog_stik_x_plus", "", "dpad_up"})
    EXPECT_FALSE(Stick::getStickInput(wrong)) << wrong;
  // By name: a record with exactly the three fields.
  const Dynamic arg("RIGHT_ANALOG_STICK_Y_MINUS");
  Dynamic byName = Reflect::callMethod(Dynamic(Reflect::resolveClass("engine.addons.ui.FlxMultiGamepadAnalogStick")),
                                       "getStickInput", Args(&arg, 1));
  // Compares an ordered list, so an extra, missing or reordered field fails.
  EXPECT_EQ(Reflect::fieldNames(byName), (std::vector<std::string>{"id", "axis", "positive"}));
  EXPECT_EQ(Reflect::field(byName, "id").asInt(), 20);
  EXPECT_FALSE(Reflect::field(byName, "positive").asBool());
}

TEST_F(FlxMultiInputTest, EqualityAsksForTheSameKindInputListsAndSource) {
  auto p = make<FlxMultiKey>(FlxKey::TAB, list({FlxKey::A}));
  auto q = make<FlxMultiKey>(FlxKey::TAB, list({FlxKey::A, FlxKey::B}));
  auto stickX = make<Stick>(nullptr, Stick::getStickInput("left_analog_stick_x_plus"));
  auto stickY = make<Stick>(nullptr, Stick::getStickInput("left_analog_stick_y_minus"));
  // Shared by both sides of the last row, because the source is compared along with the input.
  auto pad = make<FlxGamepad>(3, nullptr);
  struct Case {
    const char* what;
    Ref<FlxBaseMultiInput> a, b;
    bool equal;
  };
  // Lists compare as sets: {A, B} equals {B, A} and {A} equals {A, A}. Each list must lie inside
  // the other, so {A} against {A, B} is listed in both orders; a check in one direction only would
  // pass one of them. Rows using 9 and 19 give different kinds the same number to show that the
  // kind counts too.
  const Case cases[] = {
      {"P's list inside Q's", p, q, false},
      {"Q's list not inside P's", q, p, false},
      {"the same lists in another order", q, make<FlxMultiKey>(FlxKey::TAB, list({FlxKey::B, FlxKey::A})), true},
      {"the same codes repeated", p, make<FlxMultiKey>(FlxKey::TAB, list({FlxKey::A, FlxKey::A})), true},
      {"forbidden list inside another", make<FlxMultiKey>(FlxKey::TAB, std::nullopt, list({FlxKey::SHIFT})),
       make<FlxMultiKey>(FlxKey::TAB, std::nullopt, list({FlxKey::SHIFT, FlxKey::ALT})), false},
      {"null", p, nullptr, false},
      {"another key", p, make<FlxMultiKey>(FlxKey::ENTER, list({FlxKey::A})), false},
      {"another kind with the same code", make<FlxMultiGamepad>(nullptr, 9), make<FlxMultiKey>(9), false},
      {"a button and a stick of the same code", make<FlxMultiGamepad>(nullptr, 19), stickX, false},
      {"absent against empty list", make<FlxMultiKey>(FlxKey::TAB), make<FlxMultiKey>(FlxKey::TAB, list({})), false},
      {"forbidden lists compared too", make<FlxMultiKey>(FlxKey::TAB, std::nullopt, list({FlxKey::SHIFT})),
       make<FlxMultiKey>(FlxKey::TAB, std::nullopt, list({FlxKey::ALT})), false},
      {"one stick, other axis and direction", stickX, stickY, false},
      {"one stick, other direction", stickX,
       make<Stick>(nullptr, Stick::getStickInput("left_analog_stick_x_minus")), false},
      {"one stick, the same direction", stickX,
       make<Stick>(nullptr, Stick::getStickInput("LEFT_ANALOG_STICK_X_PLUS")), true},
      {"another gamepad", make<FlxMultiGamepad>(nullptr, ID::A),
       make<FlxMultiGamepad>(make<FlxGamepad>(3, nullptr), ID::A), false},
      {"the same gamepad", make<FlxMultiGamepad>(pad, ID::A), make<FlxMultiGamepad>(pad, ID::A), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The right side may be null and must then compare unequal; the left side is called through,
    // so a row must not leave it null.
    EXPECT_EQ(c.a->equals(c.b.get()), c.equal);
  }
}

TEST_F(FlxMultiInputTest, BindingsAndThePreferenceAreMadeAndReadByName) {
  // Only two arguments are passed, so the forbidden list has to come out absent, not empty.
  const Dynamic args[] = {Dynamic(FlxKey::TAB), Dynamic::array({Dynamic(FlxKey::SHIFT)})};
  Ref<Object> k = Reflect::createInstance("engine.addons.ui.FlxMultiKey", Args(args, 2));
  auto* binding = dynamic_cast<FlxMultiKey*>(k.get());
  ASSERT_NE(binding, nullptr);
  EXPECT_EQ(binding->input, FlxKey::TAB);
  EXPECT_EQ(binding->combos, list({FlxKey::SHIFT}));
  EXPECT_FALSE(binding->forbiddens.has_value());

  for (GamepadAutoConnectPreference pref :
       {GamepadAutoConnectPreference{}, GamepadAutoConnectPreference{GamepadAutoConnectPreference::Kind::Never, 0},
        GamepadAutoConnectPreference::gamepadID(3)}) {
    // Starts with an id of 9, unlike the Never and GamepadID(3) values, so a conversion that
    // returned true without writing its result would be caught.
    GamepadAutoConnectPreference back{GamepadAutoConnectPreference::Kind::LastActive, 9};
    ASSERT_TRUE(GamepadAutoConnectPreference::fromDynamic(pref.toDynamic(), back));
    EXPECT_EQ(back, pref);
  }
  EXPECT_EQ(GamepadAutoConnectPreference::gamepadID(3).toDynamic().toString(), "GamepadAutoConnectPreference.GamepadID(3)");
  GamepadAutoConnectPreference unused;
  // A value that is not a preference is reported by the return value, not by an exception.
  EXPECT_FALSE(GamepadAutoConnectPreference::fromDynamic(Dynamic(1), unused));
}
