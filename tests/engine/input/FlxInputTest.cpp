#include "engine/input/FlxInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/Reflect.h"
#include "tests/engine/input/InputStates.h"

namespace {

// The four answers in the order justReleased, released, pressed, justPressed.
std::vector<bool> answers(const FlxInput& in) {
  return {in.get_justReleased(), in.get_released(), in.get_pressed(), in.get_justPressed()};
}

// Drives an input through a script of events ('p' press, 'r' release, 'u'
// update) and records `current` after each update.
std::vector<int32_t> run(FlxInput& in, const std::string& script) {
  std::vector<int32_t> seen;
  for (char op : script) {
    if (op == 'p') in.press();
    if (op == 'r') in.release();
    if (op == 'u') {
      in.update();
      seen.push_back(in.current);
    }
  }
  return seen;
}

}  // namespace

TEST(FlxInputTest, ANewInputIsPlainlyReleased) {
  FlxInput in(7);
  EXPECT_EQ(in.ID, 7);
  EXPECT_EQ(answers(in), (std::vector<bool>{false, true, false, false}));
  EXPECT_EQ(in.last, R);
}

// Each state's four answers and hasState: RELEASED includes the just-released
// step, PRESSED the just-pressed one; numbers outside the four answer false.
TEST(FlxInputTest, AnswersFollowTheCurrentState) {
  struct Case {
    int32_t state;
    std::vector<bool> expected;  // justReleased, released, pressed, justPressed
  };
  const Case cases[] = {{JR, {true, true, false, false}},
                        {R, {false, true, false, false}},
                        {P, {false, false, true, false}},
                        {JP, {false, false, true, true}},
                        {3, {false, false, false, false}},
                        {-2, {false, false, false, false}}};
  for (const Case& c : cases) {
    FlxInput in;
    in.current = c.state;
    EXPECT_EQ(answers(in), c.expected) << c.state;
    const int32_t probes[] = {JR, R, P, JP};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(in.hasState(probes[i]), c.expected[i]) << c.state << " " << probes[i];
    EXPECT_FALSE(in.hasState(3));
    EXPECT_FALSE(in.hasState(-2));
  }
}

// The transition table of press and release from each state.
TEST(FlxInputTest, PressAndReleaseFromEveryState) {
  struct Case {
    int32_t from, afterPress, afterRelease;
  };
  const Case cases[] = {{R, JP, R}, {JP, P, JR}, {P, P, JR}, {JR, JP, R}, {5, JP, R}};
  for (const Case& c : cases) {
    FlxInput a, b;
    a.current = b.current = c.from;
    a.press();
    b.release();
    EXPECT_EQ(a.current, c.afterPress) << c.from;
    EXPECT_EQ(a.last, c.from);
    EXPECT_EQ(b.current, c.afterRelease) << c.from;
    EXPECT_EQ(b.last, c.from);
  }
}

// Event sequences between update steps and what each step sees.
TEST(FlxInputTest, AJustStateIsSeenByExactlyOneStep) {
  struct Case {
    const char* script;
    std::vector<int32_t> steps;
  };
  const Case cases[] = {
      {"puuu", {JP, P, P}},           // press: just pressed for one step, then held
      {"pruu", {JR, R}},              // pressed and released before a step: never just pressed
      {"ppuu", {P, P}},               // auto-repeat in the same step hides the just press
      {"puupuu", {JP, P, P, P}},      // auto-repeat while held: no second just press
      {"puruu", {JP, JR, R}},         // press, step, release, steps
      {"puurpuu", {JP, P, JP, P}},    // released and pressed again before a step
      {"uu", {R, R}},                 // nothing happens
      {"ruu", {R, R}},                // a release of a key that is up is no event
  };
  for (const Case& c : cases) {
    FlxInput in;
    EXPECT_EQ(run(in, c.script), c.steps) << c.script;
  }
}

TEST(FlxInputTest, ResetReleasesAtOnceWithoutAJustRelease) {
  FlxInput in;
  run(in, "puu");
  ASSERT_TRUE(in.get_pressed());
  in.reset();
  EXPECT_EQ(answers(in), (std::vector<bool>{false, true, false, false}));
  in.update();
  EXPECT_FALSE(in.get_justReleased());
  EXPECT_EQ(in.current, R);
  EXPECT_EQ(in.last, R);
}

TEST(FlxInputTest, AnOutOfRangeStateIsCopiedByUpdate) {
  FlxInput in;
  in.current = 9;
  in.last = 2;
  in.update();
  EXPECT_EQ(in.current, 9);
  EXPECT_EQ(in.last, 9);
}

TEST(FlxInputTest, ReachableByName) {
  Ref<Object> made = Reflect::createInstance("engine.input.FlxInput", std::vector<Dynamic>{Dynamic(32)});
  ASSERT_TRUE(made);
  Dynamic in(made);
  EXPECT_EQ(Reflect::field(in, "ID").asInt(), 32);
  Reflect::callMethod(in, "press");
  Reflect::callMethod(in, "update");
  EXPECT_TRUE(Reflect::field(in, "justPressed").asBool());
  EXPECT_TRUE(Reflect::callMethod(in, "get_pressed").asBool());
  EXPECT_TRUE(Reflect::callMethod(in, "hasState", std::vector<Dynamic>{Dynamic(1)}).asBool());
  Reflect::setField(in, "current", Dynamic(-1));
  Reflect::setField(in, "last", Dynamic(-1));
  Reflect::setField(in, "ID", Dynamic(40));
  EXPECT_TRUE(Reflect::field(in, "justReleased").asBool());
  Reflect::callMethod(in, "update");
  EXPECT_TRUE(Reflect::field(in, "released").asBool());
  EXPECT_FALSE(Reflect::field(in, "justReleased").asBool());
  EXPECT_EQ(Reflect::field(in, "ID").asInt(), 40);
  EXPECT_THROW(Reflect::setField(in, "pressed", Dynamic(true)), std::exception);
  // The read-only view answers the same through the interface.
  const Class* view = Reflect::resolveClass("engine.input.IFlxInput");
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->isInstance(made.get()));
  Dynamic states(Reflect::resolveClass("engine.input.FlxInputState"));
  EXPECT_EQ(Reflect::field(states, "JUST_RELEASED").asInt(), -1);
  EXPECT_EQ(Reflect::field(states, "JUST_PRESSED").asInt(), 2);
}
