// The keyboard inside the game loop: key events arrive on the game's stage
// between frames, the input front end ages the keys at the start of every
// update step, and state switches, sub-states and focus changes release
// held keys.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "../GameOnStage.h"
#include "../state/StateTestEnv.h"
#include "engine/FlxG.h"
#include "engine/input/keyboard/FlxKeyboard.h"
#include "engine/system/frontEnds/InputFrontEnd.h"
#include "platform/Event.h"
#include "platform/KeyboardEvent.h"
#include "runtime/Reflect.h"

using namespace statetest;

namespace {

// What one update step saw of key A.
struct Seen {
  bool justPressed, pressed, justReleased;
  bool operator==(const Seen&) const = default;
};
constexpr Seen kJustPressed{true, true, false}, kHeld{false, true, false}, kJustReleased{false, false, true},
    kUp{false, false, false};

std::ostream& operator<<(std::ostream& os, const Seen& s) {
  return os << "{" << s.justPressed << "," << s.pressed << "," << s.justReleased << "}";
}

// A screen whose member records, every update step, what it sees of key A.
class Watching : public FlxState {
 public:
  explicit Watching(std::vector<Seen>* seen) : seen(seen) {}
  void create() override {
    auto tick = make<Tick>("watch");
    tick->onUpdate = [this] {
      seen->push_back({FlxG::keys->justPressed->get_A(), FlxG::keys->pressed->get_A(),
                       FlxG::keys->justReleased->get_A()});
    };
    add(tick);
  }
  std::vector<Seen>* seen;
};

class KeyboardInLoopTest : public FlxStateTest, public GameOnStage {
 protected:
  void SetUp() override {
    FlxStateTest::SetUp();
    useScratchHome();
    // Steps of 20 ms and room for many in one frame.
    makeGame([this] { return Ref<FlxState>(make<Watching>(&seen)); }, 50, 10);
    start();
    frame(20);  // the first frame runs two steps and leaves no remainder
    seen.clear();
  }
  void TearDown() override {
    dropGame();
    FlxStateTest::TearDown();
  }
  void key(const char* type, int code, int charCode) {
    auto e = make<platform::KeyboardEvent>(type, true, false, charCode, code);
    stage->dispatchEvent(*e);
  }
  // One frame that runs `n` update steps.
  void steps(int n) { frame(20 * n); }
  void pressA() { key(platform::KeyboardEvent::KEY_DOWN, FlxKey::A, 'a'); }
  void releaseA() { key(platform::KeyboardEvent::KEY_UP, FlxKey::A, 'a'); }

  std::vector<Seen> seen;
};

}  // namespace

TEST_F(KeyboardInLoopTest, TheKeyboardIsTheFirstManagerAndListensToTheGamesStage) {
  ASSERT_TRUE(FlxG::keys);
  ASSERT_FALSE(FlxG::inputs->list.empty());
  EXPECT_EQ(FlxG::inputs->list.front().get(), FlxG::keys.get());
  std::set<std::string> classes;
  for (const auto& m : FlxG::inputs->list)
    EXPECT_TRUE(classes.insert(InputFrontEnd::shortClassName(*m)).second) << InputFrontEnd::shortClassName(*m);
  // The keyboard was made before the game was on the stage and followed it.
  EXPECT_TRUE(stage->hasEventListener(platform::KeyboardEvent::KEY_DOWN));
  EXPECT_TRUE(stage->hasEventListener(platform::KeyboardEvent::KEY_UP));
}

// A just state is seen by the first update step after the event only, also
// when one frame runs several steps.
TEST_F(KeyboardInLoopTest, JustStatesLastExactlyOneUpdateStep) {
  pressA();
  steps(3);
  EXPECT_EQ(seen, (std::vector<Seen>{kJustPressed, kHeld, kHeld}));
  seen.clear();
  key(platform::KeyboardEvent::KEY_DOWN, FlxKey::A, 'a');  // the system's repeat while held
  steps(1);
  EXPECT_EQ(seen, (std::vector<Seen>{kHeld}));
  seen.clear();
  releaseA();
  steps(2);
  steps(1);
  EXPECT_EQ(seen, (std::vector<Seen>{kJustReleased, kUp, kUp}));
  seen.clear();
  // Down and up between two steps (a slow frame): the press is not lost;
  // the step sees it, the next one the release.
  pressA();
  releaseA();
  steps(1);
  steps(1);
  steps(1);
  EXPECT_EQ(seen, (std::vector<Seen>{kJustPressed, kJustReleased, kUp}));
  seen.clear();
  // The same seen by two steps of one frame.
  pressA();
  releaseA();
  steps(2);
  EXPECT_EQ(seen, (std::vector<Seen>{kJustPressed, kJustReleased}));
  seen.clear();
  // Down, up and down again before a step: two presses, each seen by a
  // step of its own, then held.
  pressA();
  releaseA();
  pressA();
  steps(3);
  EXPECT_EQ(seen, (std::vector<Seen>{kJustPressed, kJustPressed, kHeld}));
  seen.clear();
  releaseA();
  steps(2);
  seen.clear();
  // A frame too short for a step keeps the just state for the next one.
  pressA();
  frame(5);
  frame(15);
  EXPECT_EQ(seen, (std::vector<Seen>{kJustPressed}));
}

// Every press is seen by a step of its own, in the order made: presses
// that one step cannot show (the key went down again before a step saw its
// last press) wait, and each later step shows the next; presses made while
// some wait join them behind. A key let go reads just released a step
// after its last press shows; one still held reads held.
TEST_F(KeyboardInLoopTest, EveryPressIsSeenByAStepOfItsOwn) {
  // One frame's events: 'p' press, 'r' release, then the steps run after
  // them; the frames run one after another.
  struct Frame {
    const char* events;
    int steps;
  };
  struct Case {
    const char* what;
    std::vector<Frame> frames;
    std::vector<Seen> want;
  };
  const Case cases[] = {
      {"two taps in one frame", {{"prpr", 4}}, {kJustPressed, kJustPressed, kJustReleased, kUp}},
      {"three taps in one frame, one step a frame",
       {{"prprpr", 1}, {"", 1}, {"", 1}, {"", 1}},
       {kJustPressed, kJustPressed, kJustPressed, kJustReleased}},
      {"a tap, then a press held", {{"prp", 3}}, {kJustPressed, kJustPressed, kHeld}},
      {"a tap joins the taps that wait", {{"prpr", 1}, {"pr", 3}}, {kJustPressed, kJustPressed, kJustPressed, kJustReleased}},
      {"a held key's repeats are no presses", {{"p", 1}, {"p", 1}, {"pp", 2}}, {kJustPressed, kHeld, kHeld, kHeld}},
      {"a repeat before a step saw the press", {{"pp", 2}}, {kJustPressed, kHeld}},
      {"a repeat, then the release, before a step", {{"ppr", 3}}, {kJustPressed, kJustReleased, kUp}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    seen.clear();
    for (const Frame& f : c.frames) {
      for (const char* e = f.events; *e; ++e) *e == 'p' ? pressA() : releaseA();
      steps(f.steps);
    }
    EXPECT_EQ(seen, c.want);
    releaseA();
    steps(3);
  }
}

// A flood of presses in one frame (a script calling the key handlers in a
// loop) waits in a bounded queue: the steps show the first presses up to the
// bound, then the key rests.
TEST_F(KeyboardInLoopTest, AFloodOfPressesWaitsInABoundedQueue) {
  for (int i = 0; i < 20000; ++i) {
    pressA();
    releaseA();
  }
  const size_t shown = 1 + FlxKeyManager::kMaxWaitingPresses;  // the first moves the key at once
  for (size_t i = 0; i < shown + 50; ++i) steps(1);
  ASSERT_EQ(seen.size(), shown + 50);
  for (size_t i = 0; i < seen.size(); ++i)
    EXPECT_EQ(seen[i], i < shown ? kJustPressed : i == shown ? kJustReleased : kUp) << "step " << i;
}

// The presses each step shows, by key, keep the order they were made in:
// presses of different keys made in one frame are shown together, a key's
// second press waits, and every later press waits behind it.
TEST_F(KeyboardInLoopTest, PressesOfSeveralKeysShowInTheOrderMade) {
  // With the character each key types (a letter's code without one is
  // another key's).
  auto tap = [this](int code) {
    const int charCode = code == FlxKey::A ? 'a' : code == FlxKey::B ? 'b' : code == FlxKey::ENTER ? 13 : 0;
    key(platform::KeyboardEvent::KEY_DOWN, code, charCode);
    key(platform::KeyboardEvent::KEY_UP, code, charCode);
  };
  using Shown = std::vector<int32_t>;
  const int32_t A = FlxKey::A, B = FlxKey::B, DOWN = FlxKey::DOWN, ENTER = FlxKey::ENTER;
  struct Case {
    const char* what;
    std::vector<int32_t> taps;  // made in one frame
    std::vector<Shown> want;    // by the steps after it
  };
  const Case cases[] = {
      {"two keys", {A, B}, {{A, B}, {}}},
      {"a key again after another", {A, B, A}, {{A, B}, {A}, {}}},
      {"three downs and enter", {DOWN, DOWN, DOWN, ENTER}, {{DOWN}, {DOWN}, {DOWN}, {ENTER}, {}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const int32_t code : c.taps) tap(code);
    std::vector<Shown> shown;
    for (size_t i = 0; i < c.want.size(); ++i) {
      steps(1);
      shown.push_back(FlxG::keys->pressesThisStep());
    }
    EXPECT_EQ(shown, c.want);
    steps(2);
  }
}

// A key pressed before the step that performs a switch, which no step has
// seen yet, was pressed for the new screen: it sees the press, whether or
// not switches release inputs.
TEST_F(KeyboardInLoopTest, StateSwitchesReleaseHeldKeysButKeepAPressNoStepHasSeen) {
  for (bool resetOnSwitch : {true, false}) {
    SCOPED_TRACE(resetOnSwitch);
    FlxG::inputs->resetOnStateSwitch = resetOnSwitch;
    FlxG::switchState(make<Watching>(&seen));
    pressA();
    seen.clear();
    steps(1);
    steps(1);
    EXPECT_EQ(seen, (std::vector<Seen>{kJustPressed, kHeld}));
    releaseA();
    steps(1);
  }
  // A key held while the switch happens reads just released on the new screen.
  FlxG::inputs->resetOnStateSwitch = true;
  pressA();
  steps(1);
  FlxG::switchState(make<Watching>(&seen));
  seen.clear();
  steps(1);
  steps(1);
  EXPECT_EQ(seen, (std::vector<Seen>{kJustReleased, kUp}));
}

TEST_F(KeyboardInLoopTest, SubStatesReleaseHeldKeysOnlyOverAScreenThatStopsUpdating) {
  for (bool persistent : {false, true}) {
    SCOPED_TRACE(persistent);
    FlxG::get_state()->persistentUpdate = persistent;
    pressA();
    steps(1);
    FlxG::get_state()->openSubState(make<Sub>("over"));
    steps(1);  // the sub-state opens in this step, before the keys are read again
    const FlxInput* a = FlxG::keys->getKey(FlxKey::A);
    EXPECT_EQ(a->current, persistent ? FlxInputState::PRESSED : FlxInputState::JUST_RELEASED);
    steps(1);
    EXPECT_EQ(FlxG::keys->pressed->get_A(), persistent);
    // Closing it does not touch the keys.
    pressA();
    steps(1);
    FlxG::get_state()->closeSubState();
    steps(1);
    steps(1);
    EXPECT_TRUE(FlxG::keys->pressed->get_A());
    EXPECT_FALSE(FlxG::keys->justReleased->get_A());
    releaseA();
    steps(1);
  }
}

TEST_F(KeyboardInLoopTest, LosingTheWindowReleasesHeldKeysWhileAutoPauseIsOn) {
  pressA();
  steps(1);
  auto deactivate = make<platform::Event>(platform::Event::DEACTIVATE);
  auto activate = make<platform::Event>(platform::Event::ACTIVATE);
  stage->dispatchEvent(*deactivate);
  steps(5);  // paused: no steps
  stage->dispatchEvent(*activate);
  seen.clear();
  steps(1);
  steps(1);
  EXPECT_EQ(seen, (std::vector<Seen>{kJustReleased, kUp}));  // though no key-up came

  FlxG::autoPause = false;
  pressA();
  steps(1);
  stage->dispatchEvent(*deactivate);
  seen.clear();
  steps(1);
  EXPECT_EQ(seen, (std::vector<Seen>{kHeld}));
  stage->dispatchEvent(*activate);
}

TEST_F(KeyboardInLoopTest, ASecondKeyboardIsNeitherListedNorUpdated) {
  const size_t managers = FlxG::inputs->list.size();
  Ref<FlxKeyboard> second = make<FlxKeyboard>();
  EXPECT_EQ(FlxG::inputs->add(second), FlxG::keys);  // the keyboard that is updated
  EXPECT_EQ(FlxG::inputs->list.size(), managers);
  second->updateKeyStates(FlxKey::B, true);
  steps(1);
  steps(1);
  EXPECT_EQ(second->getKey(FlxKey::B)->current, FlxInputState::JUST_PRESSED);
  second->destroy();
  // Replacing the keyboard keeps its place in the update order.
  Ref<FlxKeyboard> third = make<FlxKeyboard>();
  Ref<FlxKeyboard> old = FlxG::keys;
  EXPECT_EQ(FlxG::inputs->replace(second.get(), third), nullptr);
  EXPECT_EQ(FlxG::inputs->replace(old.get(), third), third);
  EXPECT_EQ(FlxG::inputs->list.front().get(), third.get());
  EXPECT_EQ(FlxG::inputs->list.size(), managers);
  third->destroy();
  FlxG::inputs->list.front() = old;
}

TEST_F(KeyboardInLoopTest, KeysByDottedPathFromTheGlobalAccessPoint) {
  pressA();
  steps(1);
  Dynamic flxG(Reflect::resolveClass("engine.FlxG"));
  EXPECT_TRUE(Reflect::getPath(flxG, "keys.pressed.A").asBool());
  EXPECT_TRUE(Reflect::getPath(flxG, "keys.justPressed.ANY").asBool());
  EXPECT_FALSE(Reflect::getPath(flxG, "keys.justPressed.B").asBool());
  EXPECT_TRUE(Reflect::getPath(flxG, "keys.enabled").asBool());
  EXPECT_TRUE(Reflect::getPath(flxG, "inputs.resetOnStateSwitch").asBool());
  Reflect::setPath(flxG, "inputs.resetOnStateSwitch", Dynamic(false));
  EXPECT_FALSE(FlxG::inputs->resetOnStateSwitch);
  EXPECT_EQ(Reflect::getPath(flxG, "inputs.list.0").objectAs<FlxKeyboard>(), FlxG::keys.get());
  Reflect::callMethod(Reflect::field(flxG, "keys"), "reset");
  steps(1);
  EXPECT_TRUE(FlxG::keys->justReleased->get_A());
}
