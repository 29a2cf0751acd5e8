// The first player's controls answering real input: SDL key events and a
// virtual SDL game controller go through the platform's event pump into a
// game on a hidden window, stepped one update step at a time on the
// hand-stepped clock; a screen asks the controls inside its update, by
// accessor and by name, as the game's screens and scripts do.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "GameTestEnv.h"
#include "engine/FlxG.h"
#include "engine/FlxGame.h"
#include "engine/FlxState.h"
#include "engine/input/FlxInputState.h"
#include "engine/input/actions/FlxActionInputDigital.h"
#include "engine/input/gamepad/FlxGamepadInputID.h"
#include "engine/input/gamepad/FlxGamepadManager.h"
#include "engine/input/keyboard/FlxKey.h"
#include "platform/Application.h"
#include "platform/GameInput.h"
#include "runtime/Reflect.h"
#include "source/core/ClientPrefs.h"
#include "source/input/Controls.h"
#include "source/input/PlayerSettings.h"
#include "source/screens/MusicBeatState.h"
#include "source/screens/MusicBeatSubstate.h"
#include "tests/engine/GameOnStage.h"
#include "tests/fixtures/SdlEvents.h"
#include "tests/fixtures/TraceCapture.h"
#include "tests/fixtures/VirtualController.h"

namespace {

// One control's three answers (a single control answers only as pressed).
struct ControlNames {
  Control control;
  const char* bind;  // its key-bind name, and its held action's name
  const char* accessor;
  bool single;
};
constexpr ControlNames kControls[] = {
    {Control::UI_UP, "ui_up", "UI_UP", false},         {Control::UI_LEFT, "ui_left", "UI_LEFT", false},
    {Control::UI_RIGHT, "ui_right", "UI_RIGHT", false}, {Control::UI_DOWN, "ui_down", "UI_DOWN", false},
    {Control::NOTE_UP, "note_up", "NOTE_UP", false},   {Control::NOTE_LEFT, "note_left", "NOTE_LEFT", false},
    {Control::NOTE_RIGHT, "note_right", "NOTE_RIGHT", false},
    {Control::NOTE_DOWN, "note_down", "NOTE_DOWN", false},
    {Control::RESET, "reset", "RESET", true},          {Control::ACCEPT, "accept", "ACCEPT", true},
    {Control::BACK, "back", "BACK", true},             {Control::PAUSE, "pause", "PAUSE", true},
};

// The C++ accessors of each control: held, just pressed, just released
// (the single controls: just pressed only).
struct Accessors {
  bool (Controls::*held)();
  bool (Controls::*press)();
  bool (Controls::*release)();
};
const Accessors kAccessors[] = {
    {&Controls::get_UI_UP, &Controls::get_UI_UP_P, &Controls::get_UI_UP_R},
    {&Controls::get_UI_LEFT, &Controls::get_UI_LEFT_P, &Controls::get_UI_LEFT_R},
    {&Controls::get_UI_RIGHT, &Controls::get_UI_RIGHT_P, &Controls::get_UI_RIGHT_R},
    {&Controls::get_UI_DOWN, &Controls::get_UI_DOWN_P, &Controls::get_UI_DOWN_R},
    {&Controls::get_NOTE_UP, &Controls::get_NOTE_UP_P, &Controls::get_NOTE_UP_R},
    {&Controls::get_NOTE_LEFT, &Controls::get_NOTE_LEFT_P, &Controls::get_NOTE_LEFT_R},
    {&Controls::get_NOTE_RIGHT, &Controls::get_NOTE_RIGHT_P, &Controls::get_NOTE_RIGHT_R},
    {&Controls::get_NOTE_DOWN, &Controls::get_NOTE_DOWN_P, &Controls::get_NOTE_DOWN_R},
    {nullptr, &Controls::get_RESET, nullptr},
    {nullptr, &Controls::get_ACCEPT, nullptr},
    {nullptr, &Controls::get_BACK, nullptr},
    {nullptr, &Controls::get_PAUSE, nullptr},
};

// What every control answered in one step, as "NAME held/press/release"
// lines for the answers that were true. Each answer is read by accessor,
// by property name, by getter name and by action name, and all four must
// agree (a disagreement is reported as such).
std::set<std::string> answers(Controls& c) {
  std::set<std::string> out;
  const Dynamic self(static_cast<Object*>(&c));
  for (size_t i = 0; i < std::size(kControls); ++i) {
    const ControlNames& n = kControls[i];
    const Accessors& a = kAccessors[i];
    struct Sense {
      bool (Controls::*fn)();
      std::string suffix, action, word;
    };
    std::vector<Sense> senses;
    if (n.single) {
      senses.push_back({a.press, "", n.bind, "press"});
    } else {
      senses.push_back({a.held, "", n.bind, "held"});
      senses.push_back({a.press, "_P", std::string(n.bind) + "-press", "press"});
      senses.push_back({a.release, "_R", std::string(n.bind) + "-release", "release"});
    }
    for (const Sense& s : senses) {
      const std::string property = n.accessor + s.suffix;
      const bool byAccessor = (c.*s.fn)();
      const Dynamic byProperty = Reflect::field(self, property);
      const Dynamic byGetter = Reflect::callMethod(self, "get_" + property);
      const bool byAction = c.checkByName(s.action);
      if (!byProperty.isBool() || byProperty.boolValue() != byAccessor || !byGetter.isBool() ||
          byGetter.boolValue() != byAccessor || byAction != byAccessor)
        out.insert(property + " disagrees by name");
      if (byAccessor) out.insert(std::string(n.accessor) + " " + s.word);
    }
  }
  return out;
}

// The answers expected when the controls in `bound` see one state.
std::set<std::string> expect(const std::set<std::string>& bound, const char* word, bool singlesToo) {
  std::set<std::string> out;
  for (const ControlNames& n : kControls)
    if (bound.count(n.accessor) && (!n.single || singlesToo)) out.insert(std::string(n.accessor) + " " + word);
  return out;
}

// The physical key of a key code of the default bindings.
SDL_Scancode scancodeOf(int32_t code) {
  if (code >= FlxKey::A && code <= FlxKey::Z) return static_cast<SDL_Scancode>(SDL_SCANCODE_A + (code - FlxKey::A));
  if (code == FlxKey::ZERO) return SDL_SCANCODE_0;
  if (code >= FlxKey::ONE && code <= FlxKey::NINE)
    return static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (code - FlxKey::ONE));
  switch (code) {
    case FlxKey::LEFT: return SDL_SCANCODE_LEFT;
    case FlxKey::RIGHT: return SDL_SCANCODE_RIGHT;
    case FlxKey::UP: return SDL_SCANCODE_UP;
    case FlxKey::DOWN: return SDL_SCANCODE_DOWN;
    case FlxKey::SPACE: return SDL_SCANCODE_SPACE;
    case FlxKey::ENTER: return SDL_SCANCODE_RETURN;
    case FlxKey::BACKSPACE: return SDL_SCANCODE_BACKSPACE;
    case FlxKey::ESCAPE: return SDL_SCANCODE_ESCAPE;
    default: return SDL_SCANCODE_UNKNOWN;
  }
}

// A screen that runs the test's function inside every update step.
class AskingState : public FlxState {
 public:
  std::function<void()> onStep;
  void update(double elapsed) override {
    FlxState::update(elapsed);
    if (onStep) onStep();
  }
};

class ControlsInputTest : public ::testing::Test, public GameOnStage {
 protected:
  void SetUp() override {
    app = bt_test::makeControllerApp(320, 240);
    if (!app) GTEST_SKIP() << "no window available";
    initGameClasses();
    screen = make<AskingState>();
    Ref<AskingState> first = screen;
    makeGame([first] { return Ref<FlxState>(first); });
    stage = Ref<platform::Stage>(&app->stage());
    start();
    // The hidden window's focus events must not pause the game.
    FlxG::autoPause = false;
    app->pumpEvents();
  }
  void TearDown() override {
    if (screen) screen->onStep = nullptr;
    bt_test::detachAllVirtualControllers(app.get());
    dropGame();
    FlxG::shutdown();
    platform::GameInput::shutdown();
    app = nullptr;
  }
  // The players and their key bindings, as the first screen sets them up.
  Controls& players() {
    PlayerSettings::init();
    ClientPrefs::reloadControls();
    return *PlayerSettings::player1->controls;
  }
  // Pumps the window's events, then runs exactly one update step that
  // calls `ask` from inside the screen's update.
  void step(std::function<void()> ask = nullptr) {
    app->pumpEvents();
    screen->onStep = std::move(ask);
    const uint32_t before = game->updateSteps;
    frame(static_cast<int32_t>(std::ceil(game->_stepMS - game->_accumulator)));
    screen->onStep = nullptr;
    ASSERT_EQ(game->updateSteps, before + 1);
  }
  std::set<std::string> stepAndAnswer(Controls& c) {
    std::set<std::string> seen;
    step([&] { seen = answers(c); });
    return seen;
  }
  void key(Uint32 type, SDL_Scancode sc) {
    SDL_Event e = bt_test::keyEvent(type, sc);
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }

  Ref<platform::Application> app;
  Ref<AskingState> screen;
};

// Every key of every binding of the settings store's default table, pressed,
// held, released and let go: the controls whose key list holds that key
// answer held, just pressed and just released in exactly the right steps,
// and no other control answers.
TEST_F(ControlsInputTest, EveryDefaultKeyAnswersItsControlsInTheRightSteps) {
  Controls& c = players();
  std::map<int32_t, std::set<std::string>> controlsOfKey;
  for (const ControlNames& n : kControls) {
    const Dynamic list = ClientPrefs::keyBinds.get(n.bind);
    ASSERT_TRUE(list.isArray()) << n.bind;
    for (int32_t i = 0; i < list.length(); ++i)
      if (list.at(i).asInt() != FlxKey::NONE) controlsOfKey[list.at(i).asInt()].insert(n.accessor);
  }
  ASSERT_GE(controlsOfKey.size(), 10u);
  EXPECT_EQ(stepAndAnswer(c), std::set<std::string>{});

  for (const auto& [code, bound] : controlsOfKey) {
    const SDL_Scancode sc = scancodeOf(code);
    ASSERT_NE(sc, SDL_SCANCODE_UNKNOWN) << "no physical key for code " << code;
    SCOPED_TRACE("key " + std::to_string(code));
    key(SDL_KEYDOWN, sc);
    std::set<std::string> down = expect(bound, "held", false);
    for (const std::string& s : expect(bound, "press", true)) down.insert(s);
    EXPECT_EQ(stepAndAnswer(c), down);
    EXPECT_EQ(stepAndAnswer(c), expect(bound, "held", false));
    key(SDL_KEYUP, sc);
    EXPECT_EQ(stepAndAnswer(c), expect(bound, "release", false));
    EXPECT_EQ(stepAndAnswer(c), std::set<std::string>{});
  }
}

// The controls page's bindings reach the game when the settings re-apply
// them: the new key answers, the old one no longer does.
TEST_F(ControlsInputTest, ReloadedBindingsReplaceTheKeysOfTheFirstPlayer) {
  Controls& c = players();
  ClientPrefs::keyBinds.set("note_left", Dynamic::array({Dynamic(FlxKey::J), Dynamic(FlxKey::NONE)}));
  ClientPrefs::reloadControls();
  key(SDL_KEYDOWN, SDL_SCANCODE_A);
  EXPECT_EQ(stepAndAnswer(c), (std::set<std::string>{"UI_LEFT held", "UI_LEFT press"}));
  key(SDL_KEYUP, SDL_SCANCODE_A);
  step();
  key(SDL_KEYDOWN, SDL_SCANCODE_J);
  EXPECT_EQ(stepAndAnswer(c), (std::set<std::string>{"NOTE_LEFT held", "NOTE_LEFT press"}));
  EXPECT_EQ(c.keyboardScheme, KeyboardScheme::solo());
}

// The default buttons of gamepad 0, each pressed on a virtual controller:
// the controls of the default table answer, held and pressed, then released.
TEST_F(ControlsInputTest, EveryDefaultButtonOfTheFirstGamepadAnswersItsControls) {
  SDL_Joystick* pad = bt_test::attachVirtualController(*app);
  ASSERT_NE(pad, nullptr);
  step();
  Controls& c = players();
  ASSERT_EQ(c.gamepadsAdded, std::vector<int32_t>{0});

  // How each input of the default table is worked on the controller: a
  // button (its index in the standard layout) or an axis pushed all the way.
  struct Work {
    int32_t id;
    int button;  // -1: an axis
    int axis;
    Sint16 value;
    std::set<std::string> controls;
  };
  using ID = FlxGamepadInputID;
  const Work works[] = {
      {ID::A, 0, 0, 0, {"ACCEPT", "NOTE_DOWN"}},
      {ID::B, 1, 0, 0, {"BACK", "NOTE_RIGHT"}},
      {ID::X, 2, 0, 0, {"NOTE_LEFT"}},
      {ID::Y, 3, 0, 0, {"NOTE_UP"}},
      {ID::START, 6, 0, 0, {"ACCEPT", "PAUSE"}},
      {ID::LEFT_STICK_CLICK, 7, 0, 0, {"RESET"}},
      {ID::DPAD_UP, 11, 0, 0, {"UI_UP", "NOTE_UP"}},
      {ID::DPAD_DOWN, 12, 0, 0, {"UI_DOWN", "NOTE_DOWN"}},
      {ID::DPAD_LEFT, 13, 0, 0, {"UI_LEFT", "NOTE_LEFT"}},
      {ID::DPAD_RIGHT, 14, 0, 0, {"UI_RIGHT", "NOTE_RIGHT"}},
      {ID::LEFT_STICK_DIGITAL_LEFT, -1, 0, -32768, {"UI_LEFT", "NOTE_LEFT"}},
      {ID::LEFT_STICK_DIGITAL_RIGHT, -1, 0, 32767, {"UI_RIGHT", "NOTE_RIGHT"}},
      {ID::LEFT_STICK_DIGITAL_UP, -1, 1, -32768, {"UI_UP", "NOTE_UP"}},
      {ID::LEFT_STICK_DIGITAL_DOWN, -1, 1, 32767, {"UI_DOWN", "NOTE_DOWN"}},
      {ID::RIGHT_STICK_DIGITAL_LEFT, -1, 2, -32768, {"NOTE_LEFT"}},
      {ID::RIGHT_STICK_DIGITAL_RIGHT, -1, 2, 32767, {"NOTE_RIGHT"}},
      {ID::RIGHT_STICK_DIGITAL_UP, -1, 3, -32768, {"NOTE_UP"}},
      {ID::RIGHT_STICK_DIGITAL_DOWN, -1, 3, 32767, {"NOTE_DOWN"}},
  };
  EXPECT_EQ(stepAndAnswer(c), std::set<std::string>{});
  for (const Work& w : works) {
    SCOPED_TRACE("gamepad input " + std::to_string(w.id));
    if (w.button >= 0) SDL_JoystickSetVirtualButton(pad, w.button, 1);
    else SDL_JoystickSetVirtualAxis(pad, w.axis, w.value);
    std::set<std::string> down = expect(w.controls, "held", false);
    for (const std::string& s : expect(w.controls, "press", true)) down.insert(s);
    EXPECT_EQ(stepAndAnswer(c), down);
    EXPECT_EQ(stepAndAnswer(c), expect(w.controls, "held", false));
    if (w.button >= 0) SDL_JoystickSetVirtualButton(pad, w.button, 0);
    else SDL_JoystickSetVirtualAxis(pad, w.axis, 0);
    EXPECT_EQ(stepAndAnswer(c), expect(w.controls, "release", false));
    EXPECT_EQ(stepAndAnswer(c), std::set<std::string>{});
  }
}

// The start button is both pause and accept: a song screen asks only for
// pause, and the pause menu it opens asks for accept from its first step on.
// The held button must not read as a fresh accept there.
TEST_F(ControlsInputTest, AControlNobodyAskedDoesNotReportAnOldPressLater) {
  SDL_Joystick* pad = bt_test::attachVirtualController(*app);
  ASSERT_NE(pad, nullptr);
  step();
  Controls& c = players();
  bool paused = false;
  SDL_JoystickSetVirtualButton(pad, 6, 1);  // start
  step([&] { paused = c.get_PAUSE(); });
  EXPECT_TRUE(paused);
  for (int i = 0; i < 3; ++i) {
    bool accepted = true;
    step([&] { accepted = c.get_ACCEPT(); });
    EXPECT_FALSE(accepted) << "step " << i << " after the pause";
  }
  SDL_JoystickSetVirtualButton(pad, 6, 0);
  step();
  SDL_JoystickSetVirtualButton(pad, 6, 1);
  bool accepted = false;
  step([&] { accepted = c.get_ACCEPT(); });
  EXPECT_TRUE(accepted);
}

// An input that answers "pressed" and counts how often it is asked.
class CountingInput : public FlxActionInputDigital {
 public:
  CountingInput() : FlxActionInputDigital(FlxInputDevice::OTHER, 0, FlxInputState::PRESSED) {}
  bool check(FlxAction*) override {
    ++checks;
    return true;
  }
  int checks = 0;
};

TEST_F(ControlsInputTest, AControlIsWorkedOutAtMostOncePerUpdateStep) {
  Controls& c = players();
  Ref<CountingInput> counter = make<CountingInput>();
  c._note_leftP->add(counter);
  const Dynamic self(static_cast<Object*>(&c));
  for (int i = 0; i < 3; ++i)
    step([&] {
      EXPECT_TRUE(c.get_NOTE_LEFT_P());
      EXPECT_TRUE(c.get_NOTE_LEFT_P());
      EXPECT_TRUE(Reflect::field(self, "NOTE_LEFT_P").boolValue());
      EXPECT_TRUE(c.checkByName("note_left-press"));
    });
  EXPECT_EQ(counter->checks, 3);
  // Steps in which nobody asks still work each control out once, at the end.
  step();
  step();
  EXPECT_EQ(counter->checks, 5);
}

// Every screen and overlay reads the first player's controls.
TEST_F(ControlsInputTest, ScreensReadTheFirstPlayersControls) {
  Ref<MusicBeatState> state = make<MusicBeatState>();
  Ref<MusicBeatSubstate> overlay = make<MusicBeatSubstate>();
  // Before the players exist: a set without inputs, never a null one.
  EXPECT_FALSE(state->get_controls().get_ACCEPT());
  Controls& c = players();
  EXPECT_EQ(&state->get_controls(), &c);
  EXPECT_EQ(&overlay->get_controls(), &c);
  EXPECT_EQ(Reflect::field(Dynamic(static_cast<Object*>(state.get())), "controls").object(), &c);
  EXPECT_EQ(Reflect::field(Dynamic(static_cast<Object*>(overlay.get())), "controls").object(), &c);
  key(SDL_KEYDOWN, SDL_SCANCODE_RETURN);
  bool accepted = false;
  step([&] { accepted = state->get_controls().get_ACCEPT(); });
  EXPECT_TRUE(accepted);
}

}  // namespace

namespace {

size_t padInputs(Controls& c) {
  size_t n = 0;
  for (const Ref<FlxActionDigital>& a : c.digitalActions)
    for (const Ref<FlxActionInput>& i : *a->inputs) n += i->device == FlxInputDevice::GAMEPAD;
  return n;
}
size_t keyInputs(Controls& c) {
  size_t n = 0;
  for (const Ref<FlxActionDigital>& a : c.digitalActions)
    for (const Ref<FlxActionInput>& i : *a->inputs) n += i->device == FlxInputDevice::KEYBOARD;
  return n;
}

TEST_F(ControlsInputTest, WithoutGamepadsOnlyTheFirstPlayerIsMadeWithTheUserKeys) {
  PlayerSettings::init();
  ASSERT_TRUE(PlayerSettings::player1);
  EXPECT_FALSE(PlayerSettings::player2);
  EXPECT_EQ(PlayerSettings::numPlayers, 1);
  const Ref<Controls> first = PlayerSettings::player1->controls;
  Controls& c = *first;
  EXPECT_EQ(c.name, "player0");
  EXPECT_EQ(c.keyboardScheme, KeyboardScheme::solo());
  EXPECT_EQ(c.getInputsFor(Control::UI_UP, Device::keys()), (std::vector<int32_t>{FlxKey::W, FlxKey::UP}));
  EXPECT_EQ(padInputs(c), 0u);

  PlayerSettings::reset();
  EXPECT_FALSE(PlayerSettings::player1);
  EXPECT_EQ(PlayerSettings::numPlayers, 0);
  PlayerSettings::init();
  EXPECT_NE(PlayerSettings::player1->controls.get(), &c);
  EXPECT_EQ(PlayerSettings::numPlayers, 1);

  Ref<PlayerSettings> second = make<PlayerSettings>(1, KeyboardScheme::none());
  EXPECT_EQ(second->controls->name, "player1");
  EXPECT_EQ(keyInputs(*second->controls), 0u);
  second->setKeyboardScheme(KeyboardScheme::duo(false));
  EXPECT_EQ(second->controls->getInputsFor(Control::ACCEPT, Device::keys()), (std::vector<int32_t>{FlxKey::O}));
}

// The main menu initialises the players every time it opens: the first
// gamepad's default buttons are bound once, however often that happens.
TEST_F(ControlsInputTest, OpeningTheMainMenuAgainDoesNotBindTheGamepadAgain) {
  SDL_Joystick* pad = bt_test::attachVirtualController(*app);
  ASSERT_NE(pad, nullptr);
  step();
  PlayerSettings::init();
  Controls& c = *PlayerSettings::player1->controls;
  const size_t once = padInputs(c);
  // 4 menu directions of 2 buttons and 4 note directions of 4, each in its
  // three actions, and 2 + 1 + 1 + 1 buttons of the single controls.
  EXPECT_EQ(once, 77u);
  for (int opening = 0; opening < 20; ++opening) {
    PlayerSettings::init();
    ClientPrefs::reloadControls();
  }
  EXPECT_EQ(&*PlayerSettings::player1->controls, &c);
  EXPECT_EQ(PlayerSettings::numPlayers, 1);
  EXPECT_EQ(c.gamepadsAdded, std::vector<int32_t>{0});
  EXPECT_EQ(padInputs(c), once);
  EXPECT_FALSE(PlayerSettings::player2);

  // A gamepad taken away from the set is bound again at the next opening.
  c.removeDevice(Device::gamepad(0));
  EXPECT_EQ(padInputs(c), 0u);
  PlayerSettings::init();
  EXPECT_EQ(padInputs(c), once);
  EXPECT_EQ(c.gamepadsAdded, std::vector<int32_t>{0});
}

TEST_F(ControlsInputTest, ASecondGamepadMakesASecondPlayerWithoutKeys) {
  SDL_Joystick* first = bt_test::attachVirtualController(*app);
  SDL_Joystick* second = bt_test::attachVirtualController(*app);
  ASSERT_TRUE(first && second);
  step();
  ASSERT_EQ(FlxG::gamepads->get_numActiveGamepads(), 2);
  PlayerSettings::init();
  ASSERT_TRUE(PlayerSettings::player2);
  EXPECT_EQ(PlayerSettings::numPlayers, 2);
  Controls& one = *PlayerSettings::player1->controls;
  Controls& two = *PlayerSettings::player2->controls;
  EXPECT_EQ(two.name, "player1");
  EXPECT_EQ(two.keyboardScheme, KeyboardScheme::none());
  EXPECT_EQ(keyInputs(two), 0u);
  EXPECT_EQ(two.gamepadsAdded, std::vector<int32_t>{1});

  // A on the second pad is the second player's accept only.
  SDL_JoystickSetVirtualButton(second, 0, 1);
  bool acceptOne = true, acceptTwo = false;
  step([&] {
    acceptOne = one.get_ACCEPT();
    acceptTwo = two.get_ACCEPT();
  });
  EXPECT_FALSE(acceptOne);
  EXPECT_TRUE(acceptTwo);

  PlayerSettings::init();
  EXPECT_EQ(PlayerSettings::numPlayers, 2);
  EXPECT_EQ(two.gamepadsAdded, std::vector<int32_t>{1});
}

// The first of two pads pulled out: the manager still counts one active
// pad, but slot 0 is empty. The players are made, nothing is bound to the
// empty slot, and the diagnostic says so.
TEST_F(ControlsInputTest, AnEmptyFirstGamepadSlotIsReportedAndSkipped) {
  SDL_Joystick* first = bt_test::attachVirtualController(*app);
  SDL_Joystick* second = bt_test::attachVirtualController(*app);
  ASSERT_TRUE(first && second);
  step();
  bt_test::detachVirtualController(first);
  step();
  ASSERT_EQ(FlxG::gamepads->get_numActiveGamepads(), 1);
  ASSERT_EQ(FlxG::gamepads->getByID(0), nullptr);
  TraceCapture traces;
  PlayerSettings::init();
  EXPECT_TRUE(traces.mentions("Unexpected null gamepad. id:0"));
  ASSERT_TRUE(PlayerSettings::player1);
  EXPECT_TRUE(PlayerSettings::player1->controls->gamepadsAdded.empty());
  EXPECT_EQ(padInputs(*PlayerSettings::player1->controls), 0u);
}

TEST_F(ControlsInputTest, PlayerSettingsByName) {
  const Dynamic cls = Reflect::resolvePath("PlayerSettings");
  ASSERT_FALSE(cls.isNull());
  Reflect::callMethod(cls, "init");
  EXPECT_EQ(Reflect::field(cls, "numPlayers").asInt(), 1);
  const Dynamic p1 = Reflect::field(cls, "player1");
  EXPECT_EQ(p1.object(), PlayerSettings::player1.get());
  EXPECT_EQ(Reflect::getPath(cls, "player1.controls.name").asString(), "player0");
  EXPECT_TRUE(Reflect::getPath(cls, "player1.controls.ACCEPT").isBool());
  EXPECT_FALSE(Reflect::field(cls, "onAvatarAdd").isNull());
  EXPECT_TRUE(Reflect::field(cls, "player2").isNull());
  Reflect::callMethod(cls, "reset");
  EXPECT_TRUE(Reflect::field(cls, "player1").isNull());
}

}  // namespace
