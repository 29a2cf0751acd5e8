#include "engine/util/FlxTimer.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/FlxG.h"
#include "engine/system/frontEnds/SignalFrontEnd.h"
#include "runtime/Reflect.h"

namespace {

// A manager of its own, subscribed to a fresh engine signal front end.
class FlxTimerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedSignals = FlxG::signals;
    savedGlobal = FlxTimer::globalManager;
    FlxTimer::globalManager = nullptr;  // a game made by another test installs one
    FlxG::signals = make<SignalFrontEnd>();
    manager = make<FlxTimerManager>();
  }
  void TearDown() override {
    manager->destroy();
    FlxG::signals = savedSignals;
    FlxTimer::globalManager = savedGlobal;
  }
  Ref<FlxTimer> timer() { return make<FlxTimer>(manager.get()); }

  Ref<SignalFrontEnd> savedSignals;
  Ref<FlxTimerManager> savedGlobal;
  Ref<FlxTimerManager> manager;
};

TEST_F(FlxTimerTest, DefaultStartIsOneLoopOfOneSecond) {
  int calls = 0;
  auto t = timer();
  t->start();
  EXPECT_EQ(t->get_time(), 1.0);
  EXPECT_EQ(t->get_loops(), 1);
  EXPECT_TRUE(t->_inManager);
  t->onComplete = [&](FlxTimer*) { ++calls; };
  manager->update(0.5);
  EXPECT_EQ(calls, 0);
  EXPECT_DOUBLE_EQ(t->get_progress(), 0.5);
  EXPECT_DOUBLE_EQ(t->get_timeLeft(), 0.5);
  manager->update(0.5);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(t->finished);
  EXPECT_FALSE(t->active);
  EXPECT_TRUE(manager->_timers.empty());
  EXPECT_FALSE(t->_inManager);
}

TEST_F(FlxTimerTest, ThreeLoopsCallBackThreeTimesWithCounters) {
  auto t = timer();
  std::vector<std::pair<int, int>> seen;
  t->start(0.5, [&](FlxTimer* x) { seen.emplace_back(x->get_elapsedLoops(), x->get_loopsLeft()); }, 3);
  for (int i = 0; i < 6; ++i) manager->update(0.25);
  EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{1, 2}, {2, 1}, {3, 0}}));
  EXPECT_TRUE(t->finished);
  EXPECT_TRUE(manager->_timers.empty());
}

TEST_F(FlxTimerTest, SeveralLoopsInOneStepMakeOneCallback) {
  // Time 0 with 3 loops: all three in the first update, one callback.
  auto t0 = timer();
  std::vector<int> seen0;
  t0->start(0, [&](FlxTimer* x) { seen0.push_back(x->get_elapsedLoops()); }, 3);
  manager->update(0.016);
  EXPECT_EQ(seen0, std::vector<int>{3});
  EXPECT_TRUE(t0->finished);

  // 1.2 s over a 0.5 s endless timer: two loops, 0.2 s carried, one callback.
  auto t = timer();
  int calls = 0;
  t->start(0.5, [&](FlxTimer*) { ++calls; }, 0);
  manager->update(1.2);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(t->get_elapsedLoops(), 2);
  EXPECT_EQ(t->get_loopsLeft(), -2);
  EXPECT_NEAR(t->_timeCounter, 0.2, 1e-12);
  EXPECT_FALSE(t->finished);
}

TEST_F(FlxTimerTest, NegativeArgumentsAreTakenBySize) {
  auto t = timer();
  t->start(-2.5, nullptr, -4);
  EXPECT_EQ(t->get_time(), 2.5);
  EXPECT_EQ(t->get_loops(), 4);
}

TEST_F(FlxTimerTest, EndlessZeroLengthTimerCountsOneLoopPerStep) {
  auto t = timer();
  int calls = 0;
  t->start(0, [&](FlxTimer*) { ++calls; }, 0);
  manager->update(0.016);  // must not spin forever
  manager->update(0.016);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(t->get_elapsedLoops(), 2);
}

// Scripts write the fields by name; a value a timer cannot run with is stored
// as `start` stores it, so the timer still comes to an end.
TEST_F(FlxTimerTest, TimeAndLoopsWrittenByNameAreStoredBySize) {
  struct Case {
    const char* field;
    Dynamic written;
    double readBack;
  };
  const Case cases[] = {
      {"loops", Dynamic(-3), 3},
      {"loops", Dynamic(INT32_MIN), 0},  // no size fits: endless, as from `start`
      {"loops", Dynamic(7), 7},
      {"time", Dynamic(-0.5), 0.5},
      {"time", Dynamic(std::nan("")), 0},
      {"time", Dynamic(2.25), 2.25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " = " + c.written.toString());
    auto t = timer();
    Reflect::setField(Dynamic(t), c.field, c.written, Access::Script);
    EXPECT_EQ(Reflect::field(Dynamic(t), c.field).asNumber(), c.readBack);
    t->cancel();
  }
}

// A running zero-length timer whose count a script turned negative used to
// count without end inside one step.
TEST_F(FlxTimerTest, ZeroLengthTimerGivenANegativeCountByNameRunsThatManyLoops) {
  auto t = timer();
  std::vector<int> seen;
  t->start(1.0, [&](FlxTimer* x) { seen.push_back(x->get_elapsedLoops()); }, 1);
  Reflect::setField(Dynamic(t), "time", Dynamic(0.0), Access::Script);
  Reflect::setField(Dynamic(t), "loops", Dynamic(-3), Access::Script);
  ASSERT_EQ(t->get_loops(), 3);
  manager->update(1.0 / 60);
  EXPECT_EQ(seen, std::vector<int>{3});
  EXPECT_TRUE(t->finished);
  EXPECT_TRUE(manager->_timers.empty());
}

// An endless timer of a short loop reaches the largest count after a while
// of play; there its count stays, and it keeps calling back every step.
TEST_F(FlxTimerTest, EndlessTimerCountStopsAtTheLargestValueAndKeepsCallingBack) {
  auto t = timer();
  int calls = 0;
  t->start(0.001, [&](FlxTimer*) { ++calls; }, 0);
  t->_loopsCounter = INT32_MAX - 3;
  manager->update(0.0105);  // ten loops, three of them still counted
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(t->get_elapsedLoops(), INT32_MAX);
  EXPECT_EQ(t->get_loopsLeft(), -INT32_MAX);
  manager->update(0.01);
  manager->update(0.01);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(t->get_elapsedLoops(), INT32_MAX);
  EXPECT_FALSE(t->finished);
}

// A NaN step (an update called by name) or a NaN length would leave a timer
// that can never end, and `completeAll` spinning on it.
TEST_F(FlxTimerTest, NaNStepsAndLengthsDoNotStopTheTimer) {
  auto t = timer();
  int calls = 0;
  t->start(0.5, [&](FlxTimer*) { ++calls; }, 1);
  t->update(std::nan(""));
  EXPECT_EQ(t->get_elapsedTime(), 0);
  manager->update(0.5);
  EXPECT_EQ(calls, 1);

  auto n = timer();
  std::vector<int> seen;
  n->start(std::nan(""), [&](FlxTimer* x) { seen.push_back(x->get_elapsedLoops()); }, 2);
  EXPECT_EQ(n->get_time(), 0);
  manager->completeAll();
  EXPECT_EQ(seen, (std::vector<int>{2}));  // a length of 0 runs all its loops in one pass
  EXPECT_TRUE(n->finished);
}

// Loop counts and times from content that would take billions of
// subtractions in one step are counted at once; each step still makes one
// callback.
TEST_F(FlxTimerTest, HugeLoopCountsInOneStepDoNotStallTheStep) {
  struct Case {
    const char* name;
    double time;
    int32_t loops;
    double step;
    int32_t loopsAfterFirstStep;  // -1: checked as about step / time
    bool finishedAfterFirstStep;
  };
  const Case cases[] = {
      {"a billion loops of a nanosecond, half of them", 1e-9, 1000000000, 0.5, -1, false},
      {"zero-length timer of the largest count", 0, INT32_MAX, 1.0 / 60, INT32_MAX, true},
      {"endless timer of a vanishing time: one loop per step", 1e-300, 0, 1.0 / 60, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto t = timer();
    int calls = 0;
    t->start(c.time, [&](FlxTimer*) { ++calls; }, c.loops);
    manager->update(c.step);
    EXPECT_EQ(calls, 1);
    if (c.loopsAfterFirstStep >= 0) {
      EXPECT_EQ(t->get_elapsedLoops(), c.loopsAfterFirstStep);
    } else {
      EXPECT_NEAR(t->get_elapsedLoops(), c.step / c.time, 2);
    }
    EXPECT_EQ(t->finished, c.finishedAfterFirstStep);
    if (c.time > 0) {
      EXPECT_LT(t->_timeCounter, c.time * 4);
    }
    manager->update(c.step * 1.5);
    EXPECT_EQ(calls, 1 + (c.finishedAfterFirstStep ? 0 : 1));
    if (c.loops > 0) {
      EXPECT_TRUE(t->finished);
      EXPECT_EQ(t->get_elapsedLoops(), c.loops);
    }
    t->cancel();
  }
}

TEST_F(FlxTimerTest, CallbackRestartingItsOwnTimerRunsItAgain) {
  auto t = timer();
  int calls = 0;
  std::function<void(FlxTimer*)> again = [&](FlxTimer* x) {
    if (++calls < 3) x->start(1.0, again, 1);
  };
  t->start(1.0, again, 1);
  manager->update(1.0);
  ASSERT_EQ(manager->_timers.size(), 1u);
  EXPECT_EQ(t->_timeCounter, 0);
  manager->update(1.0);
  manager->update(1.0);
  EXPECT_EQ(calls, 3);
  EXPECT_TRUE(manager->_timers.empty());
  // reset keeps callback and loops
  t->reset(2.0);
  EXPECT_EQ(t->get_time(), 2.0);
  EXPECT_EQ(manager->_timers.size(), 1u);
  t->reset();
  EXPECT_EQ(t->get_time(), 2.0);
  EXPECT_EQ(manager->_timers.size(), 1u);
}

TEST_F(FlxTimerTest, TimerCancelledByAnotherCallbackStillGetsItsCall) {
  auto a = timer();
  auto b = timer();
  std::string log;
  a->start(1.0, [&](FlxTimer*) {
    log += "a";
    b->cancel();
  }, 0);
  b->start(1.0, [&](FlxTimer*) { log += "b"; }, 0);
  manager->update(1.0);
  EXPECT_EQ(log, "ab");
  EXPECT_EQ(manager->_timers.size(), 1u);
  manager->update(1.0);
  EXPECT_EQ(log, "aba");
}

TEST_F(FlxTimerTest, CancelInsideForEachSkipsTheMovedTimer) {
  auto a = timer(), b = timer(), c = timer();
  a->start(5);
  b->start(5);
  c->start(5);
  std::vector<FlxTimer*> visited;
  manager->forEach([&](FlxTimer* t) {
    visited.push_back(t);
    if (t == a.get()) t->cancel();
  });
  EXPECT_EQ(visited, (std::vector<FlxTimer*>{a.get(), b.get()}));
  EXPECT_EQ(manager->_timers[0].get(), c.get());
  EXPECT_EQ(manager->_timers[1].get(), b.get());
}

TEST_F(FlxTimerTest, PausedAndDestroyedTimers) {
  auto t = timer();
  int calls = 0;
  t->start(1.0, [&](FlxTimer*) { ++calls; });
  manager->update(0.5);
  t->active = false;
  manager->update(5.0);
  EXPECT_DOUBLE_EQ(t->get_elapsedTime(), 0.5);
  t->active = true;
  t->destroy();
  manager->update(0.5);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(t->finished);  // it completed, silently
  EXPECT_TRUE(manager->_timers.empty());
}

TEST_F(FlxTimerTest, StateSwitchClearsTimersAndKeepsThemSilent) {
  auto t = timer();
  int calls = 0;
  t->start(1.0, [&](FlxTimer*) { ++calls; });
  FlxG::signals->preStateSwitch->dispatch();
  EXPECT_TRUE(manager->_timers.empty());
  manager->update(2.0);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(t->_inManager);
  // Kept across the switch and started again: back in the list, and it runs.
  t->start(1.0, [&](FlxTimer*) { ++calls; });
  EXPECT_EQ(manager->_timers.size(), 1u);
  manager->update(1.0);
  EXPECT_EQ(calls, 1);
  // Cancelled and started again, it is in the list once.
  t->cancel();
  t->start(1.0, [&](FlxTimer*) { ++calls; });
  t->start(1.0, [&](FlxTimer*) { ++calls; });
  EXPECT_EQ(manager->_timers.size(), 1u);
  manager->update(1.0);
  EXPECT_EQ(calls, 2);
}

TEST_F(FlxTimerTest, DestroyedManagerLeavesTheSignal) {
  EXPECT_EQ(FlxG::signals->preStateSwitch->handlers.size(), 1u);
  auto other = make<FlxTimerManager>();
  EXPECT_EQ(FlxG::signals->preStateSwitch->handlers.size(), 2u);
  other->destroy();
  EXPECT_EQ(FlxG::signals->preStateSwitch->handlers.size(), 1u);
  EXPECT_FALSE(other->get_exists());
  EXPECT_FALSE(other->get_visible());
}

TEST_F(FlxTimerTest, CompleteAllRunsFiniteActiveTimersToTheirEnd) {
  auto finite = timer(), endless = timer(), paused = timer();
  std::vector<int> seen;
  finite->start(2.0, [&](FlxTimer* t) { seen.push_back(t->get_elapsedLoops()); }, 3);
  endless->start(2.0, [&](FlxTimer*) { seen.push_back(-1); }, 0);
  paused->start(2.0, [&](FlxTimer*) { seen.push_back(-2); }, 2);
  paused->active = false;
  manager->completeAll();
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(finite->finished);
  EXPECT_FALSE(endless->finished);
  EXPECT_FALSE(paused->finished);
  EXPECT_EQ(manager->_timers.size(), 2u);

  // A callback that pauses its own timer ends the completion instead of spinning.
  auto pauser = timer();
  int calls = 0;
  pauser->start(1.0, [&](FlxTimer* t) {
    ++calls;
    t->active = false;
  }, 5);
  manager->completeAll();
  EXPECT_EQ(calls, 1);
}

TEST_F(FlxTimerTest, TimerWithoutManagerCanStartAndCancel) {
  auto t = make<FlxTimer>();  // no global manager here
  ASSERT_FALSE(FlxTimer::globalManager);
  t->start(1.0);
  EXPECT_FALSE(t->_inManager);
  t->cancel();
  EXPECT_TRUE(t->finished);
}

}  // namespace

#include "engine/FlxGame.h"
#include "engine/FlxState.h"
#include "platform/Stage.h"
#include "platform/fs/StorageFolder.h"
#include "../EngineObjectsEnv.h"

namespace {

// A state switch run by the game object itself drops the global manager's timers.
TEST(FlxTimerStateSwitch, GameSwitchDropsTimersOfTheOldScreen) {
  platform::StorageFolder::setUserDataRootOverride(std::string(BT_BINARY_DIR) + "/engsaves-timer-home");
  initEngineObjects();
  FlxTimer::globalManager = make<FlxTimerManager>();
  int32_t clock = 1000;
  auto game = make<FlxGame>(1280, 720, [] { return make<FlxState>(); }, 60, 60, true);
  game->getTimer = [&clock] { return clock; };
  auto stage = make<platform::Stage>(1280, 720);
  stage->addChild(game);

  int calls = 0;
  auto t = make<FlxTimer>();
  t->start(0.5, [&](FlxTimer*) { ++calls; });
  ASSERT_EQ(FlxTimer::globalManager->_timers.size(), 1u);
  FlxG::switchState(make<FlxState>());
  clock += 17;
  stage->broadcastEnterFrame();
  EXPECT_TRUE(FlxTimer::globalManager->_timers.empty());
  FlxTimer::globalManager->update(1.0);
  EXPECT_EQ(calls, 0);

  FlxTimer::globalManager->destroy();
  FlxTimer::globalManager = nullptr;
  game = nullptr;
  stage = nullptr;
  FlxG::shutdown();
  platform::StorageFolder::setUserDataRootOverride("");
}

}  // namespace
