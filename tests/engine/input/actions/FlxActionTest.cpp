// Actions: one evaluation of the inputs per update step, the callback on
// every true answer, the input list's operations, and callbacks that
// destroy or release their action while it runs.

#include "engine/input/actions/FlxAction.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ActionsTestEnv.h"
#include "engine/FlxGame.h"
#include "engine/input/actions/FlxActionDigital.h"

using namespace actiontest;

namespace {

using Calls = std::vector<std::string>;

class FlxActionTest : public ActionGameTest {};

}  // namespace

TEST_F(FlxActionTest, InputsAreConsultedOncePerStepLastAddedFirstAndTheCallbackOnEveryTrueAnswer) {
  Calls calls;
  int called = 0;
  auto action = make<FlxActionDigital>("accept", [&](FlxActionDigital* a) {
    EXPECT_EQ(a->name, "accept");
    ++called;
  });
  auto first = make<StubInput>("first", &calls), second = make<StubInput>("second", &calls);
  action->add(first)->add(second);
  first->state = FlxInputState::PRESSED;  // only the first added one is on

  std::vector<bool> answers;
  step([&] {
    for (int i = 0; i < 3; ++i) answers.push_back(action->check());
  });
  EXPECT_EQ(answers, (std::vector<bool>{true, true, true}));
  EXPECT_EQ(calls, (Calls{"update second", "check second", "update first", "check first"}));
  EXPECT_EQ(called, 3);
  EXPECT_TRUE(action->triggered);

  // The next step evaluates again; an answer read between steps is the cached one.
  first->state = FlxInputState::RELEASED;
  calls.clear();
  EXPECT_TRUE(action->check());
  EXPECT_TRUE(calls.empty());
  step([&] { EXPECT_FALSE(action->check()); });
  EXPECT_EQ(calls.size(), 4u);
  EXPECT_FALSE(action->triggered);
  EXPECT_EQ(called, 4);
}

TEST_F(FlxActionTest, EveryUpdateStepOfAFrameEvaluatesAgain) {
  Calls calls;
  auto action = make<FlxActionDigital>("ui_up");
  auto input = make<StubInput>("key", &calls, FlxInputState::JUST_PRESSED);
  action->add(input);
  input->state = FlxInputState::JUST_PRESSED;
  std::vector<bool> answers;
  steps(2, [&] {
    answers.push_back(action->check());
    answers.push_back(action->check());
    input->state = FlxInputState::PRESSED;  // what the source reports from the next step on
  });
  EXPECT_EQ(answers, (std::vector<bool>{true, true, false, false}));
  EXPECT_EQ(calls, (Calls{"update key", "check key", "update key", "check key"}));
}

TEST_F(FlxActionTest, NothingIsConsultedBeforeTheFirstUpdateStepOrWithoutAGame) {
  Calls calls;
  auto action = make<FlxActionDigital>("accept");
  auto input = make<StubInput>("key", &calls);
  input->state = FlxInputState::PRESSED;
  action->add(input);
  EXPECT_FALSE(action->check());
  auto lone = make<FlxActionDigital>("back");
  lone->add(input);
  dropGame();
  FlxG::game = nullptr;
  EXPECT_FALSE(lone->check());
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(lone->triggered);
}

TEST_F(FlxActionTest, AnActionWithoutInputsIsOff) {
  auto action = make<FlxActionDigital>("accept");
  action->triggered = true;
  step([&] { EXPECT_FALSE(action->check()); });
  EXPECT_FALSE(action->triggered);
}

TEST_F(FlxActionTest, ADestroyedInputIsDroppedAtTheNextEvaluationUnconsulted) {
  Calls calls;
  auto action = make<FlxActionDigital>("accept");
  auto kept = make<StubInput>("kept", &calls), gone = make<StubInput>("gone", &calls);
  gone->state = FlxInputState::PRESSED;
  action->add(kept)->add(gone);
  gone->destroy();
  EXPECT_EQ(action->inputs->size(), 2u);  // still listed until the action looks
  step([&] { EXPECT_FALSE(action->check()); });
  EXPECT_EQ(calls, (Calls{"update kept", "check kept"}));
  ASSERT_EQ(action->inputs->size(), 1u);
  EXPECT_EQ((*action->inputs)[0], kept);
}

TEST(FlxActionListTest, AddRemoveAndDestroyTheInputs) {
  auto action = make<FlxActionDigital>("accept");
  auto a = make<StubInput>("a", nullptr), b = make<StubInput>("b", nullptr), c = make<StubInput>("c", nullptr);
  EXPECT_EQ(action->addGenericInput(a), action.get());
  EXPECT_EQ(action->addGenericInput(a), action.get());
  action->add(b)->add(c);
  EXPECT_EQ(action->inputs->size(), 3u);
  EXPECT_TRUE(action->checkExists(b.get()));

  action->remove(b);  // unlisted, alive
  EXPECT_FALSE(action->checkExists(b.get()));
  EXPECT_FALSE(b->destroyed);
  action->remove(b, true);  // not listed, destroyed all the same
  EXPECT_TRUE(b->destroyed);
  action->remove(nullptr, true);

  action->removeAll(false);
  EXPECT_TRUE(action->inputs->empty());
  EXPECT_FALSE(a->destroyed || c->destroyed);
  action->add(a)->add(c);
  action->removeAll();
  EXPECT_TRUE(action->inputs->empty());
  EXPECT_TRUE(a->destroyed && c->destroyed);

  auto d = make<StubInput>("d", nullptr);
  action->add(d);
  action->destroy();
  EXPECT_TRUE(d->destroyed);
  EXPECT_FALSE(action->inputs.has_value());
  EXPECT_FALSE(action->check());
  action->add(a);  // a destroyed action's list is made again on demand
  EXPECT_TRUE(action->checkExists(a.get()));
}

TEST(FlxActionListTest, MatchNamesAndText) {
  auto accept = make<FlxActionDigital>("accept"), same = make<FlxActionDigital>("accept"),
       handled = make<FlxActionDigital>("accept"), other = make<FlxActionDigital>("back");
  handled->steamHandle = 3;
  EXPECT_TRUE(accept->match(same.get()));
  EXPECT_FALSE(accept->match(handled.get()));
  EXPECT_FALSE(accept->match(other.get()));
  EXPECT_FALSE(accept->match(nullptr));
  EXPECT_EQ(accept->steamHandle, -1);
  EXPECT_EQ(accept->toString(), "FlxAction(DIGITAL) name:accept");
  EXPECT_EQ(make<FlxActionDigital>()->toString(), "FlxAction(DIGITAL) name:");
}

// A callback may destroy its action, drop the last reference to it (as an
// action set that is destroyed does) or replace itself while it runs.
TEST_F(FlxActionTest, ACallbackMayDestroyOrReleaseItsActionWhileItRuns) {
  Calls calls;
  std::vector<Ref<FlxActionDigital>> set;
  int ran = 0;
  set.push_back(make<FlxActionDigital>("pause", [&](FlxActionDigital* a) {
    ++ran;
    a->destroy();
    set.clear();  // the last reference goes
    EXPECT_EQ(a->callback, nullptr);
    EXPECT_FALSE(a->inputs.has_value());
  }));
  auto input = make<StubInput>("key", &calls);
  input->state = FlxInputState::PRESSED;
  set[0]->add(input);
  Weak<FlxActionDigital> watch(set[0]);
  FlxActionDigital* raw = set[0].get();
  step([&] { EXPECT_TRUE(raw->check()); });
  EXPECT_EQ(ran, 1);
  EXPECT_TRUE(watch.expired());
  EXPECT_TRUE(input->destroyed);

  // A callback that replaces itself finishes its own run; the new one runs next time.
  std::vector<std::string> said;
  auto action = make<FlxActionDigital>("accept");
  action->callback = [&](FlxActionDigital* a) {
    std::string word = "first";
    a->callback = [&](FlxActionDigital*) { said.push_back("second"); };
    said.push_back(word);
  };
  auto held = make<StubInput>("held", nullptr);
  held->state = FlxInputState::PRESSED;
  action->add(held);
  step([&] {
    action->check();
    action->check();
  });
  EXPECT_EQ(said, (std::vector<std::string>{"first", "second"}));
}
