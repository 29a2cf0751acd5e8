// Tweens: the base timing (delays, ease, direction, types), the manager's
// pass (finish, removal, state switches, cancel and complete by object) and
// property tweens by name, on display objects and records.
#include "engine/tweens/FlxTween.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "TweenTestEnv.h"
#include "engine/FlxG.h"
#include "engine/system/frontEnds/PluginFrontEnd.h"
#include "engine/system/frontEnds/SignalFrontEnd.h"
#include "engine/tweens/FlxEase.h"
#include "engine/tweens/misc/VarTween.h"
#include "platform/Sprite.h"
#include "runtime/Reflect.h"

namespace {

class FlxTweenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedSignals = FlxG::signals;
    savedGlobal = FlxTween::globalManager;
    FlxG::signals = make<SignalFrontEnd>();
    manager = make<FlxTweenManager>();
    FlxTween::globalManager = manager;
  }
  void TearDown() override {
    manager->destroy();
    FlxG::signals = savedSignals;
    FlxTween::globalManager = savedGlobal;
  }
  // A base tween of the manager, configured as the concrete kinds do.
  Ref<FlxTween> plain(double duration, TweenOptions options = {}) {
    return plainTween(*manager, duration, std::move(options));
  }

  static TweenOptions typed(int32_t type) {
    TweenOptions o;
    o.type = type;
    return o;
  }

  Ref<SignalFrontEnd> savedSignals;
  Ref<FlxTweenManager> savedGlobal;
  Ref<FlxTweenManager> manager;
};

TEST(FlxEaseTest, QuadraticCurvesAtKnownPoints) {
  struct Case {
    double (*ease)(double);
    double t, expected;
  } cases[] = {
      {&FlxEase::quadOut, 0, 0},      {&FlxEase::quadOut, 0.25, 0.4375}, {&FlxEase::quadOut, 0.5, 0.75},
      {&FlxEase::quadOut, 1, 1},      {&FlxEase::quadIn, 0.5, 0.25},     {&FlxEase::quadInOut, 0.25, 0.125},
      {&FlxEase::quadInOut, 0.5, 0.5}, {&FlxEase::quadInOut, 0.75, 0.875}, {&FlxEase::linear, 0.3, 0.3},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(c.ease(c.t), c.expected) << c.t;
  const Dynamic ease(&FlxEase::staticClass());
  EXPECT_DOUBLE_EQ(Reflect::callMethod(ease, "quadOut", std::vector<Dynamic>{0.25}).asNumber(), 0.4375);
}

TEST_F(FlxTweenTest, DelayThenScaleThenFinishWithoutAFinalOnUpdate) {
  int starts = 0, updates = 0, completes = 0;
  TweenOptions o;
  o.startDelay = 1;
  o.onStart = [&](FlxTween*) { ++starts; };
  o.onUpdate = [&](FlxTween*) { ++updates; };
  o.onComplete = [&](FlxTween*) { ++completes; };
  auto t = plain(2, o);
  manager->update(0.5);
  EXPECT_EQ(updates, 0);  // still waiting
  manager->update(0.5);
  EXPECT_EQ(t->scale, 0);
  EXPECT_EQ(starts, 0);  // only once the time is past the delay
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(t->get_percent(), 0);
  manager->update(0.5);
  EXPECT_DOUBLE_EQ(t->scale, 0.25);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(updates, 2);
  manager->update(1.5);  // time 3.0: the end
  EXPECT_EQ(t->scale, 1);
  EXPECT_TRUE(t->finished);
  EXPECT_EQ(updates, 2);
  EXPECT_EQ(completes, 1);
  // One-shot: removed and destroyed after its run.
  EXPECT_TRUE(manager->_tweens.empty());
  EXPECT_FALSE(t->get_active());
  EXPECT_EQ(t->manager.get(), nullptr);
  EXPECT_FALSE(t->onComplete);
}

TEST_F(FlxTweenTest, TypesDirectionsAndDelaysFollowTheirRules) {
  struct Case {
    int32_t given, stored;
    bool backward;
  } cases[] = {{0, FlxTween::ONESHOT, false},
               {FlxTween::BACKWARD, FlxTween::BACKWARD | FlxTween::PERSIST, true},
               {FlxTween::LOOPING | FlxTween::BACKWARD, FlxTween::LOOPING | FlxTween::BACKWARD, true},
               {FlxTween::PINGPONG, FlxTween::PINGPONG, false}};
  for (const Case& c : cases) {
    TweenOptions o;
    o.type = c.given;
    auto t = make<FlxTween>(o, manager.get());
    EXPECT_EQ(t->get_type(), c.stored) << c.given;
    EXPECT_EQ(t->backward, c.backward) << c.given;
  }
  TweenOptions none;
  auto t = make<FlxTween>(none, manager.get());
  EXPECT_EQ(t->get_type(), FlxTween::ONESHOT);
  EXPECT_FALSE(none.type) << "options are taken by const reference: the caller's stay as given";
  EXPECT_EQ(t->set_startDelay(-2), 2);
  EXPECT_EQ(t->get_startDelay(), 2);
  // Backward: 1 − progress, ending at 0, kept (persistent) but inactive.
  TweenOptions back;
  back.type = FlxTween::BACKWARD;
  auto b = plain(2, back);
  manager->update(0.5);
  EXPECT_DOUBLE_EQ(b->scale, 0.75);
  manager->update(2);
  EXPECT_EQ(b->scale, 0);
  ASSERT_EQ(manager->_tweens.size(), 1u);
  EXPECT_FALSE(b->get_active());
  // Percent: written as a time.
  TweenOptions d;
  d.startDelay = 1;
  auto p = plain(2, d);
  p->set_percent(0.5);
  EXPECT_EQ(p->_secondsSinceStart, 2);
  // A duration of 0 ends at the next update.
  int calls = 0;
  TweenOptions z;
  z.onComplete = [&](FlxTween*) { ++calls; };
  auto zero = plain(0, z);
  manager->update(5);
  EXPECT_FALSE(zero->get_active());
  EXPECT_EQ(calls, 1);
}

// A run of no length has nothing to go through: at the first update past its
// delay it is started and completed once and ends by its type, so nothing
// waiting for it (its chain, a caller's completion) waits for ever.
TEST_F(FlxTweenTest, ARunOfNoLengthEndsAtTheFirstUpdatePastItsDelay) {
  struct Case {
    const char* name;
    double duration;
    int32_t type;
    double startDelay;
    std::vector<double> steps;
    std::vector<std::string> calls;  // after all the steps
    double scale;                    // after all the steps
    bool inManager;
  };
  const double nan = std::nan("");
  const Case cases[] = {
      {"one-shot", 0, FlxTween::ONESHOT, 0, {0.016, 0.016}, {"start", "complete"}, 1, false},
      {"one-shot, NaN long", nan, FlxTween::ONESHOT, 0, {0.016, 0.016}, {"start", "complete"}, 1, false},
      {"one-shot, updated with no time", 0, FlxTween::ONESHOT, 0, {0}, {"start", "complete"}, 1, false},
      {"after its start delay", 0, FlxTween::ONESHOT, 0.5, {0.25}, {}, 0, true},
      {"after its start delay, passed", 0, FlxTween::ONESHOT, 0.5, {0.25, 0.25}, {"start", "complete"}, 1, false},
      {"persistent: stays, inactive", 0, FlxTween::PERSIST, 0, {0.016, 0.016}, {"start", "complete"}, 1, true},
      {"backward ends at 0", 0, FlxTween::BACKWARD, 0, {0.016}, {"start", "complete"}, 0, true},
      {"looping: one run per update", 0, FlxTween::LOOPING, 0, {0.016, 0.016, 0.016},
       {"start", "complete", "start", "complete", "start", "complete"}, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> calls;
    TweenOptions o;
    o.type = c.type;
    o.startDelay = c.startDelay;
    o.onStart = [&](FlxTween*) { calls.push_back("start"); };
    o.onUpdate = [&](FlxTween*) { calls.push_back("update"); };
    o.onComplete = [&](FlxTween*) { calls.push_back("complete"); };
    auto t = plain(c.duration, o);
    EXPECT_TRUE(t->get_active());
    for (double step : c.steps) manager->update(step);
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(t->scale, c.scale);
    EXPECT_EQ(std::find(manager->_tweens.begin(), manager->_tweens.end(), t) != manager->_tweens.end(), c.inManager);
    manager->clear();
  }
  // Ping-pong turns round at every run, like any other.
  TweenOptions pp;
  pp.type = FlxTween::PINGPONG;
  auto p = plain(0, pp);
  std::vector<bool> directions;
  for (int i = 0; i < 3; ++i) {
    manager->update(0.016);
    directions.push_back(p->backward);
  }
  EXPECT_EQ(directions, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(p->executions, 3);
}

TEST_F(FlxTweenTest, LoopingUsesTheLoopDelayAndPingPongTurnsAround) {
  TweenOptions loop;
  loop.type = FlxTween::LOOPING;
  loop.startDelay = 0.5;
  loop.loopDelay = 1;
  int completes = 0;
  loop.onComplete = [&](FlxTween*) { ++completes; };
  auto l = plain(1, loop);
  manager->update(1.5);  // delay 0.5 + run 1.0
  EXPECT_EQ(completes, 1);
  EXPECT_TRUE(l->get_active());
  manager->update(0.75);  // within the loop delay of 1
  EXPECT_EQ(l->scale, 0);  // the new run's start, kept while its delay runs
  EXPECT_EQ(l->_secondsSinceStart, 0.75);
  manager->update(0.75);  // 0.5 into the second run
  EXPECT_DOUBLE_EQ(l->scale, 0.5);

  TweenOptions pp;
  pp.type = FlxTween::PINGPONG;
  auto p = plain(1, pp);
  manager->update(1);
  EXPECT_TRUE(p->backward);
  manager->update(0.25);
  EXPECT_DOUBLE_EQ(p->scale, 0.75);
  manager->update(0.75);
  EXPECT_FALSE(p->backward);
  EXPECT_EQ(manager->_tweens.size(), 2u);
}

TEST_F(FlxTweenTest, AStepPastTheEndGivesTheExactEndAndALoopStartsItsNextRunAfresh) {
  int updates = 0, completes = 0;
  TweenOptions o;
  o.onUpdate = [&](FlxTween*) { ++updates; };
  o.onComplete = [&](FlxTween*) { ++completes; };
  o.ease = &FlxEase::quadIn;
  auto once = plain(1, o);
  manager->update(7.5);  // far past the end: quadIn(7.5) would be 56.25
  EXPECT_EQ(once->scale, 1);
  EXPECT_EQ(updates, 0);
  EXPECT_EQ(completes, 1);
  TweenOptions loop = o;
  loop.type = FlxTween::LOOPING;
  auto looping = plain(1, loop);
  manager->update(2.5);  // one run ends per pass, however long the step
  EXPECT_EQ(completes, 2);
  EXPECT_EQ(looping->executions, 1);
  EXPECT_TRUE(looping->get_active());
  manager->update(0.5);  // the next run began at time 0, not 0.5 in
  EXPECT_DOUBLE_EQ(looping->scale, 0.25);
  EXPECT_EQ(completes, 2);
}

TEST_F(FlxTweenTest, PausedInOnCompleteALoopWaitsAndRestartsWhenActiveAgain) {
  TweenOptions o;
  o.type = FlxTween::LOOPING;
  o.loopDelay = -0.5;  // taken as 0.5
  o.onComplete = [](FlxTween* t) { t->set_active(false); };
  auto t = plain(1, o);
  manager->update(1);
  EXPECT_FALSE(t->get_active());
  EXPECT_TRUE(t->_waitingForRestart);
  manager->update(3);  // skipped while paused
  EXPECT_EQ(t->executions, 1);
  t->set_active(true);
  EXPECT_FALSE(t->_waitingForRestart);
  EXPECT_EQ(t->_secondsSinceStart, 0);
  EXPECT_EQ(t->_delayToUse, 0.5);
  EXPECT_EQ(t->get_percent(), 0);
  manager->update(1);
  EXPECT_DOUBLE_EQ(t->scale, 0.5);
}

TEST_F(FlxTweenTest, AChainRunsInOrderWithWaitsAndAZeroLengthLink) {
  std::vector<std::string> events;
  auto note = [&](const char* name) {
    TweenOptions o;
    o.onStart = [&events, name](FlxTween*) { events.push_back(std::string(name) + " starts"); };
    o.onComplete = [&events, name](FlxTween*) { events.push_back(std::string(name) + " ends"); };
    return o;
  };
  auto a = plain(1, note("a"));
  auto b = plain(1, note("b"));
  auto zero = plain(0, note("zero"));
  auto c = plain(1, note("c"));
  a->then(b.get())->wait(0.5)->then(zero.get())->wait(0)->then(c.get());
  EXPECT_EQ(manager->_tweens.size(), 1u);  // all but a wait in its chain
  manager->update(0.5);
  manager->update(0.5);  // a ends; b is started and added in the finish step
  ASSERT_EQ(manager->_tweens.size(), 1u);
  EXPECT_EQ(manager->_tweens[0], b);
  EXPECT_FALSE(a->get_active());
  manager->update(1);  // b ends; the wait begins
  manager->update(0.25);
  EXPECT_FALSE(c->get_active());
  manager->update(0.25);  // the wait ends: the zero-length link starts
  EXPECT_TRUE(zero->get_active());
  EXPECT_FALSE(c->get_active());
  manager->update(0.25);  // it ends at once, and wait(0) starts
  EXPECT_FALSE(c->get_active());
  manager->update(0.25);  // wait(0) ends: c starts
  EXPECT_TRUE(c->get_active());
  ASSERT_EQ(manager->_tweens.size(), 1u);  // nothing left behind that can never run
  EXPECT_EQ(manager->_tweens[0], c);
  manager->update(1);
  EXPECT_EQ(events, (std::vector<std::string>{"a starts", "a ends", "b starts", "b ends", "zero starts", "zero ends",
                                              "c starts", "c ends"}));
  EXPECT_TRUE(manager->_tweens.empty());
  // Chained to a tween that has already ended for good: runs as made.
  auto d = plain(1);
  a->then(d.get());
  EXPECT_TRUE(d->get_active());
  ASSERT_EQ(manager->_tweens.size(), 1u);
}

TEST_F(FlxTweenTest, OneShotEndCallsOnCompleteThenStartsTheNextThenLeaves) {
  std::vector<std::string> seen;
  TweenOptions o;
  Ref<FlxTween> b = plain(1);
  o.onComplete = [&](FlxTween* t) {
    seen.push_back(b->get_active() ? "next active" : "next waiting");
    seen.push_back(t->manager.get() ? "in manager" : "left");
  };
  auto a = plain(1, o);
  a->then(b.get());
  manager->update(1);
  EXPECT_EQ(seen, (std::vector<std::string>{"next waiting", "in manager"}));
  EXPECT_TRUE(b->get_active());
  EXPECT_EQ(a->manager.get(), nullptr);
}

TEST_F(FlxTweenTest, CancelChainStopsTheRunningSuccessorAndDropsTheWaitingOnes) {
  // Persistent: a one-shot tween is destroyed at its end, which forgets
  // the tween it started.
  auto a = plain(1, typed(FlxTween::PERSIST));
  auto b = plain(1);
  auto c = plain(1);
  a->then(b.get())->then(c.get());
  manager->update(1);  // a ends, b runs holding [c]
  ASSERT_TRUE(b->get_active());
  EXPECT_EQ(a->_nextTweenInChain, b);
  a->cancelChain();
  EXPECT_FALSE(b->get_active());
  EXPECT_FALSE(c->get_active());
  manager->update(5);
  EXPECT_TRUE(manager->_tweens.empty());
  EXPECT_FALSE(c->get_active());
}

TEST_F(FlxTweenTest, APersistentTweenStaysAfterItsEndAndRunsAgainWithItsLoopDelay) {
  TweenOptions o = typed(FlxTween::PERSIST);
  o.startDelay = 2;
  o.loopDelay = 0.5;
  int completes = 0;
  o.onComplete = [&](FlxTween*) { ++completes; };
  auto t = plain(1, o);
  manager->update(3);
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(t->get_active());
  EXPECT_EQ(t->_secondsSinceStart, 3);  // start delay + duration
  manager->update(1);                   // skipped
  t->start();
  EXPECT_EQ(t->_delayToUse, 0.5);
  manager->update(1);
  EXPECT_DOUBLE_EQ(t->scale, 0.5);
  manager->update(0.5);
  EXPECT_EQ(completes, 2);
  ASSERT_EQ(manager->_tweens.size(), 1u);
}

TEST_F(FlxTweenTest, CancelEndsWithoutOnCompleteAndStartsTheChain) {
  int completes = 0;
  TweenOptions o;
  o.onComplete = [&](FlxTween*) { ++completes; };
  auto a = plain(1, o);
  auto b = plain(1);
  a->then(b.get());
  EXPECT_EQ(manager->_tweens.size(), 1u);  // b waits in a's chain
  EXPECT_FALSE(b->get_active());
  a->cancel();
  EXPECT_EQ(completes, 0);
  EXPECT_TRUE(b->get_active());
  ASSERT_EQ(manager->_tweens.size(), 1u);
  EXPECT_EQ(manager->_tweens[0], b);
  // A chain that leads back to itself cancels without running away.
  b->then(b.get());
  b->cancelChain();
  EXPECT_TRUE(manager->_tweens.empty() || !manager->_tweens[0]->get_active());
}

TEST_F(FlxTweenTest, StateSwitchClearsEveryTweenAndDestroyLeavesTheSignal) {
  auto a = plain(1);
  TweenOptions persist;
  persist.type = FlxTween::PERSIST;
  auto b = plain(1, persist);
  FlxG::signals->preStateSwitch->dispatch();
  EXPECT_TRUE(manager->_tweens.empty());
  EXPECT_FALSE(a->get_active());
  EXPECT_FALSE(b->get_active());
  EXPECT_EQ(b->manager.get(), nullptr);
  EXPECT_EQ(FlxG::signals->preStateSwitch->handlers.size(), 1u);
  manager->destroy();
  EXPECT_EQ(FlxG::signals->preStateSwitch->handlers.size(), 0u);
}

TEST_F(FlxTweenTest, PluginListMakesTheGlobalManagerAfterTheTimers) {
  FlxTween::globalManager = nullptr;
  auto savedMaker = PluginFrontEnd::makeTweenManager;
  FlxTween::initClass();
  auto plugins = make<PluginFrontEnd>();
  PluginFrontEnd::makeTweenManager = savedMaker;
  ASSERT_GE(plugins->list.size(), 2u);
  EXPECT_EQ(plugins->list[1].get(), FlxTween::globalManager.get());
  EXPECT_FALSE(FlxTween::globalManager->get_visible());
  // The plug-in list's update drives it.
  auto sprite = make<platform::Sprite>();
  FlxTween::tween(Dynamic(sprite.get()), Dynamic::record({{"x", 10.0}}), 1);
  plugins->update(0.5);
  EXPECT_DOUBLE_EQ(sprite->x(), 5);
  FlxTween::globalManager->destroy();
}

TEST_F(FlxTweenTest, PropertyTweenReadsItsStartAtTheFirstUpdateAndWritesThroughSetters) {
  auto sprite = make<platform::Sprite>();
  const Dynamic target(sprite.get());
  TweenOptions o;
  o.ease = &FlxEase::quadOut;
  int completes = 0;
  o.onComplete = [&](FlxTween*) { ++completes; };
  auto t = FlxTween::tween(target, Dynamic::record({{"alpha", 0.0}, {"x", 100}}), 3.0, o);
  sprite->setAlpha(0.5);  // changed before the first pass: the start
  sprite->setX(40);
  manager->update(1.5);  // quadOut(0.5) = 0.75 of the way
  EXPECT_DOUBLE_EQ(sprite->alpha(), 0.125);
  EXPECT_DOUBLE_EQ(sprite->x(), 85);
  EXPECT_TRUE(t->isTweenOf(target, nullptr));
  const std::string alpha = "alpha", y = "y";
  EXPECT_TRUE(t->isTweenOf(target, &alpha));
  EXPECT_FALSE(t->isTweenOf(target, &y));
  manager->update(2.0);
  EXPECT_EQ(sprite->alpha(), 0);
  EXPECT_EQ(sprite->x(), 100);
  EXPECT_EQ(completes, 1);
  // Beyond the clamp of the setter: alpha never leaves 0..1 on the way.
  sprite->setAlpha(1);
  FlxTween::tween(target, Dynamic::record({{"alpha", 3.0}}), 1.0);
  manager->update(0.5);
  EXPECT_EQ(sprite->alpha(), 1);
}

TEST_F(FlxTweenTest, DottedPathsReachMemberObjectsAndCancelByPathFindsThem) {
  Dynamic inner = Dynamic::record({{"x", 0.0}, {"y", 0.0}});
  Dynamic object = Dynamic::record({{"scale", inner}, {"angle", 0.0}});
  auto t = FlxTween::tween(object, Dynamic::record({{"scale.x", 2.0}}), 1.0);
  auto u = FlxTween::tween(object, Dynamic::record({{"angle", 90.0}}), 1.0);
  manager->update(0.25);
  EXPECT_DOUBLE_EQ(inner.get("x").asNumber(), 0.5);
  EXPECT_DOUBLE_EQ(object.get("angle").asNumber(), 22.5);
  std::vector<std::string> paths{"scale.y", "nothing.x"};
  FlxTween::cancelTweensOf(object, &paths);  // neither field is tweened
  EXPECT_EQ(manager->_tweens.size(), 2u);
  paths = {"scale.x"};
  FlxTween::cancelTweensOf(object, &paths);
  ASSERT_EQ(manager->_tweens.size(), 1u);
  EXPECT_EQ(manager->_tweens[0].get(), u.get());
  EXPECT_FALSE(t->get_active());
  FlxTween::completeTweensOf(object);  // to the end now; finished in the next pass
  EXPECT_DOUBLE_EQ(object.get("angle").asNumber(), 90);
  EXPECT_EQ(manager->_tweens.size(), 1u);
  manager->update(0);
  EXPECT_TRUE(manager->_tweens.empty());
  EXPECT_THROW(FlxTween::cancelTweensOf(Dynamic()), Error);
}

TEST_F(FlxTweenTest, TweensAreMadeByNameWithOptionRecords) {
  auto sprite = make<platform::Sprite>();
  int completes = 0;
  Dynamic onComplete = Dynamic::function([&](Args) -> Dynamic {
    ++completes;
    return Dynamic();
  });
  Dynamic options = Dynamic::record(
      {{"ease", Reflect::field(Dynamic(&FlxEase::staticClass()), "quadOut")}, {"onComplete", onComplete}});
  Dynamic t = Reflect::callMethod(Dynamic(&FlxTween::staticClass()), "tween",
                                  std::vector<Dynamic>{Dynamic(sprite.get()), Dynamic::record({{"y", 8.0}}), 2.0,
                                                       options});
  ASSERT_TRUE(t.isObject());
  manager->update(1);
  EXPECT_DOUBLE_EQ(sprite->y(), 6);  // quadOut(0.5) × 8
  manager->update(1);
  EXPECT_EQ(completes, 1);
  EXPECT_THROW(TweenOptions::fromDynamic(Dynamic::record({{"type", "loop"}})), Error);
}

}  // namespace

TEST_F(FlxTweenTest, AWaitRunsAndEndsOnTheManagerOfItsChain) {
  auto other = make<FlxTweenManager>();
  auto onOther = [&](double duration) {
    TweenOptions o;
    auto t = make<FlxTween>(o, other.get());
    t->duration = duration;
    t->start();
    other->add(t.get());
    return t;
  };
  auto a = onOther(1);
  auto c = onOther(1);
  a->wait(0.5)->then(c.get());
  other->update(1);  // a ends: the wait starts on a's manager
  ASSERT_EQ(other->_tweens.size(), 1u);
  EXPECT_EQ(other->_tweens[0]->manager.get(), other.get());
  other->update(0.5);  // the wait ends and leaves; c runs
  ASSERT_EQ(other->_tweens.size(), 1u);
  EXPECT_EQ(other->_tweens[0], c);
  EXPECT_TRUE(c->get_active());
  EXPECT_TRUE(manager->_tweens.empty());  // nothing went to the global manager
  other->destroy();
}

TEST_F(FlxTweenTest, NaNDurationsAndNaNEasesWriteNoNaN) {
  // A duration of NaN (from a script) ends at once at its end value instead
  // of never ending.
  auto never = plain(std::nan(""));
  EXPECT_TRUE(never->get_active());
  manager->update(1);
  EXPECT_FALSE(never->get_active());
  EXPECT_DOUBLE_EQ(never->scale, 1);

  // An ease giving NaN leaves the run unshaped.
  TweenOptions o;
  o.ease = [](double) { return std::nan(""); };
  auto t = plain(1, o);
  manager->update(0.25);
  EXPECT_DOUBLE_EQ(t->scale, 0.25);
}
