// Blinking objects on the global timer manager, stepped by hand.

#include "engine/effects/FlxFlicker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "../EngineObjectsEnv.h"
#include "engine/FlxG.h"
#include "engine/system/frontEnds/SignalFrontEnd.h"
#include "engine/util/FlxTimer.h"
#include "runtime/Reflect.h"

namespace {

// An object whose `visible` setter can run a hook (a subclass that reacts to
// being shown or hidden).
class Blinker : public FlxObject {
 public:
  bool set_visible(bool value) override {
    FlxObject::set_visible(value);
    if (onVisible) onVisible(value);
    return value;
  }
  std::function<void(bool)> onVisible;
};

class FlxFlickerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    initEngineObjects();
    savedGlobal = FlxTimer::globalManager;
    timers = make<FlxTimerManager>();
    FlxTimer::globalManager = timers;
    FlxG::elapsed = 0;
    FlxG::set_updateFramerate(60);
  }
  void TearDown() override {
    // Whatever still runs stops, as at a state switch.
    FlxG::signals->preStateSwitch->dispatch();
    expectConsistent();
    timers->destroy();
    FlxTimer::globalManager = savedGlobal;
    FlxG::elapsed = 0;
    FlxG::shutdown();
  }

  // One update step of `dt` seconds, as the game runs it.
  void step(double dt) {
    FlxG::elapsed = dt;
    timers->update(dt);
  }

  // Every registry entry is a running flicker of that very object (or of an
  // object gone since, until its next toggle), never an idle one in the
  // pool, and every timer in the manager drives a running flicker.
  void expectConsistent() {
    auto* pool = FlxFlicker::get_pool();
    for (const auto& [key, f] : FlxFlicker::_boundObjects()) {
      EXPECT_TRUE(f->object.get() == key || !f->object);
      ASSERT_TRUE(f->timer);
      for (int32_t i = 0; i < pool->_count; ++i) EXPECT_NE(pool->_pool[i].get(), f.get());
    }
    for (const auto& t : timers->_timers) {
      bool driven = false;
      for (const auto& [key, f] : FlxFlicker::_boundObjects()) driven = driven || f->timer.get() == t.get();
      EXPECT_TRUE(driven) << "a timer runs for no flicker";
    }
  }

  Ref<FlxTimerManager> savedGlobal;
  Ref<FlxTimerManager> timers;
};

// 0.02 is half of 0.04 in binary as well, so two steps make one interval
// exactly and the toggles fall on every second step.
constexpr double kHalfInterval = 0.02;

}  // namespace

TEST_F(FlxFlickerTest, DefaultsToggleEveryIntervalAndEndVisibleAfterOneSecond) {
  auto obj = make<FlxObject>();
  std::vector<std::string> calls;
  FlxFlicker* f = FlxFlicker::flicker(
      obj.get(), 1, 0.04, true, true, [&](FlxFlicker*) { calls.push_back("complete"); },
      [&](FlxFlicker*) { calls.push_back("progress"); });
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(FlxFlicker::isFlickering(obj.get()));
  EXPECT_EQ(f->timer->get_loops(), 25);

  std::vector<bool> seen;
  for (int i = 1; i <= 50; ++i) {
    step(kHalfInterval);
    seen.push_back(obj->get_visible());
    if (i < 50) {
      EXPECT_TRUE(FlxFlicker::isFlickering(obj.get())) << "step " << i;
    }
  }
  // Invisible after the first 0.04 s, visible after the next, ...
  for (int i = 1; i < 50; ++i) EXPECT_EQ(seen[i - 1], (i / 2) % 2 == 0) << "step " << i;
  // ... and at 1 s the 25th toggle and the end visibility in the same step.
  EXPECT_TRUE(seen[49]);
  EXPECT_FALSE(FlxFlicker::isFlickering(obj.get()));
  ASSERT_EQ(calls.size(), 26u);
  EXPECT_EQ(calls[24], "progress");
  EXPECT_EQ(calls[25], "complete");
  EXPECT_TRUE(timers->_timers.empty());
}

// Toggle counts and end states; steps and intervals are exact in binary.
TEST_F(FlxFlickerTest, TogglesAndEndStateFollowDurationIntervalAndStep) {
  struct Case {
    const char* name;
    double duration, interval, stepLength;
    bool endVisibility;
    int steps;          // steps to run
    int toggles;        // progress calls expected
    int completions;    // completion calls expected
    bool visibleAtEnd;  // after the steps
  };
  const Case cases[] = {
      // 12.5 loops truncate to 12.
      {"truncated loop count", 0.5, 0.04, kHalfInterval, true, 30, 12, 1, true},
      // An even number of toggles would end visible; the end visibility wins.
      {"ends invisible", 0.5, 0.04, kHalfInterval, false, 30, 12, 1, false},
      {"ends invisible, odd", 1, 0.04, kHalfInterval, false, 60, 25, 1, false},
      // Four loops per step: one toggle per step, 64 loops in 16 steps.
      {"interval shorter than the step", 1, 1.0 / 64, 1.0 / 16, true, 20, 16, 1, true},
      // A duration shorter than the interval: no loop count, no end.
      {"duration below the interval", 0.03, 0.04, kHalfInterval, true, 40, 20, 0, true},
      {"duration 0", 0, 0.25, 0.25, true, 7, 7, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto obj = make<FlxObject>();
    int toggles = 0, completions = 0;
    FlxFlicker::flicker(
        obj.get(), c.duration, c.interval, c.endVisibility, true, [&](FlxFlicker*) { ++completions; },
        [&](FlxFlicker*) { ++toggles; });
    for (int i = 0; i < c.steps; ++i) step(c.stepLength);
    EXPECT_EQ(toggles, c.toggles);
    EXPECT_EQ(completions, c.completions);
    EXPECT_EQ(obj->get_visible(), c.visibleAtEnd);
    EXPECT_EQ(FlxFlicker::isFlickering(obj.get()), c.completions == 0);
    // A flicker without an end runs until it is stopped, which shows the object.
    FlxFlicker::stopFlickering(obj.get());
    EXPECT_EQ(obj->get_visible(), c.completions == 0 || c.visibleAtEnd);
    EXPECT_FALSE(FlxFlicker::isFlickering(obj.get()));
  }
}

// Intervals that content may give: none of them may stall a step or leave
// a flicker that can never end when it has a duration.
TEST_F(FlxFlickerTest, DegenerateIntervalsNeitherHangNorRunForever) {
  struct Case {
    const char* name;
    double duration, interval, elapsedBefore;
    double expectedInterval;  // 0: not checked
    int maxSteps;             // steps of 1/60 s within which it must end; 0: endless
  };
  const Case cases[] = {
      {"interval 0 takes the step length", 0.25, 0, 1.0 / 16, 1.0 / 16, 4},
      {"negative interval takes the step length", 0.25, -1, 1.0 / 16, 1.0 / 16, 4},
      {"interval 0 before the first step: one step at the update rate", 1, 0, 0, 1.0 / 60, 61},
      {"not-a-number interval takes the step length", 0.25, std::nan(""), 1.0 / 16, 1.0 / 16, 4},
      {"a billion loops of a nanosecond", 1, 1e-9, 1.0 / 60, 1e-9, 61},
      {"a vanishing interval, endless", 1, 1e-300, 1.0 / 60, 1e-300, 0},
      {"infinite duration", std::numeric_limits<double>::infinity(), 0.04, 1.0 / 60, 0.04, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto obj = make<FlxObject>();
    FlxG::elapsed = c.elapsedBefore;
    int completions = 0, toggles = 0;
    FlxFlicker* f = FlxFlicker::flicker(
        obj.get(), c.duration, c.interval, true, true, [&](FlxFlicker*) { ++completions; },
        [&](FlxFlicker*) { ++toggles; });
    EXPECT_DOUBLE_EQ(f->interval, c.expectedInterval);
    const double dt = c.elapsedBefore > 0 ? c.elapsedBefore : 1.0 / 60;
    const int steps = c.maxSteps > 0 ? c.maxSteps : 120;
    for (int i = 0; i < steps && FlxFlicker::isFlickering(obj.get()); ++i) step(dt);
    if (c.maxSteps > 0) {
      EXPECT_EQ(completions, 1);
      EXPECT_FALSE(FlxFlicker::isFlickering(obj.get()));
    } else {
      EXPECT_EQ(completions, 0);
      EXPECT_GT(toggles, 0);
      EXPECT_TRUE(FlxFlicker::isFlickering(obj.get()));
      FlxFlicker::stopFlickering(obj.get());
    }
    EXPECT_TRUE(obj->get_visible());
  }
}

TEST_F(FlxFlickerTest, RestartFlagKeepsOrReplacesTheRunningFlicker) {
  auto obj = make<FlxObject>();
  int firstCompletions = 0;
  FlxFlicker* first = FlxFlicker::flicker(obj.get(), 1, 0.04, true, true, [&](FlxFlicker*) { ++firstCompletions; });
  Ref<FlxTimer> firstTimer = first->timer;
  step(kHalfInterval);
  step(kHalfInterval);
  step(kHalfInterval);
  ASSERT_FALSE(obj->get_visible());

  // Without restart: the same flicker, its timer untouched, new arguments ignored.
  EXPECT_EQ(FlxFlicker::flicker(obj.get(), 5, 0.5, false, false), first);
  EXPECT_EQ(first->timer, firstTimer);
  EXPECT_EQ(first->duration, 1);
  EXPECT_DOUBLE_EQ(firstTimer->_timeCounter, kHalfInterval);
  EXPECT_FALSE(obj->get_visible());

  // With restart: visible at once, the old run dropped without its callback.
  int secondCompletions = 0;
  FlxFlicker* second =
      FlxFlicker::flicker(obj.get(), 0.08, 0.04, true, true, [&](FlxFlicker*) { ++secondCompletions; });
  EXPECT_TRUE(obj->get_visible());
  EXPECT_NE(second->timer, firstTimer);
  EXPECT_FALSE(firstTimer->active);
  EXPECT_EQ(timers->_timers.size(), 1u);
  for (int i = 0; i < 60; ++i) step(kHalfInterval);
  EXPECT_EQ(firstCompletions, 0);
  EXPECT_EQ(secondCompletions, 1);
}

TEST_F(FlxFlickerTest, StopMakesVisibleAndCallsNothing) {
  for (bool endVisibility : {true, false}) {
    auto a = make<FlxObject>(), b = make<FlxObject>();
    int calls = 0;
    auto count = [&](FlxFlicker*) { ++calls; };
    FlxFlicker* fa = FlxFlicker::flicker(a.get(), 1, 0.04, endVisibility, true, count, count);
    FlxFlicker::flicker(b.get(), 1, 0.04, endVisibility, true, count, count);
    step(0.04);
    ASSERT_FALSE(a->get_visible());
    calls = 0;
    fa->stop();
    FlxFlicker::stopFlickering(b.get());
    FlxFlicker::stopFlickering(b.get());  // not flickering any more: nothing
    EXPECT_TRUE(a->get_visible());
    EXPECT_TRUE(b->get_visible());
    EXPECT_FALSE(FlxFlicker::isFlickering(a.get()));
    EXPECT_FALSE(FlxFlicker::isFlickering(b.get()));
    for (int i = 0; i < 60; ++i) step(kHalfInterval);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(a->get_visible());
    EXPECT_TRUE(timers->_timers.empty());
  }
  EXPECT_FALSE(FlxFlicker::isFlickering(nullptr));
  EXPECT_EQ(FlxFlicker::flicker(nullptr), nullptr);
}

// What a callback (or the object's own visible setter) may do to the
// flicker that is calling it. Each case runs two seconds and must leave the
// registry, the pool and the timers consistent.
TEST_F(FlxFlickerTest, CallbacksMayStopRestartOrDestroyWhileCalledBack) {
  struct Ctx {
    Ref<Blinker> obj;
    Ref<Blinker> other;
    int completions = 0;
    int progress = 0;
    int restarts = 0;
    std::function<void(FlxFlicker*)> again;
  };
  struct Case {
    const char* name;
    std::function<void(Ctx&)> arm;  // sets up the flicker(s) and hooks
    int completions;
    bool flickeringAfter;
    bool visibleAfter;
  };
  auto onProgress = [](std::function<void(Ctx&, FlxFlicker*)> act) {
    return [act](Ctx& c) {
      FlxFlicker::flicker(
          c.obj.get(), 0.16, 0.04, false, true, [&c](FlxFlicker*) { ++c.completions; },
          [&c, act](FlxFlicker* f) {
            ++c.progress;
            act(c, f);
          });
    };
  };
  auto onCompletion = [](std::function<void(Ctx&, FlxFlicker*)> act) {
    return [act](Ctx& c) {
      FlxFlicker::flicker(c.obj.get(), 0.16, 0.04, false, true, [&c, act](FlxFlicker* f) {
        ++c.completions;
        act(c, f);
      });
    };
  };
  const Case cases[] = {
      {"completion restarts its own object once", onCompletion([](Ctx& c, FlxFlicker*) {
         if (c.restarts++ == 0) FlxFlicker::flicker(c.obj.get(), 0.08, 0.04, true, true, [&c](FlxFlicker*) { ++c.completions; });
       }),
       2, false, true},
      {"completion restarts without the restart flag", onCompletion([](Ctx& c, FlxFlicker* f) {
         EXPECT_EQ(FlxFlicker::flicker(c.obj.get(), 1, 0.04, true, false), f);
       }),
       1, false, false},
      {"completion restarts from inside a restarted completion", onCompletion([](Ctx& c, FlxFlicker*) {
         c.again = [&c](FlxFlicker*) {
           ++c.completions;
           if (++c.restarts < 3) FlxFlicker::flicker(c.obj.get(), 0.04, 0.04, true, true, c.again);
         };
         FlxFlicker::flicker(c.obj.get(), 0.04, 0.04, true, true, c.again);
       }),
       4, false, true},
      {"completion stops its own flicker", onCompletion([](Ctx& c, FlxFlicker*) { FlxFlicker::stopFlickering(c.obj.get()); }),
       1, false, true},
      {"completion releases its flicker", onCompletion([](Ctx&, FlxFlicker* f) { f->release(); }), 1, false, false},
      {"completion destroys and drops the object", onCompletion([](Ctx& c, FlxFlicker*) {
         c.obj->destroy();
         c.obj = nullptr;
       }),
       1, false, false},
      {"progress stops at the second toggle", onProgress([](Ctx& c, FlxFlicker*) {
         if (c.progress == 2) FlxFlicker::stopFlickering(c.obj.get());
       }),
       0, false, true},
      {"progress restarts its own object", onProgress([](Ctx& c, FlxFlicker*) {
         if (c.progress == 2) FlxFlicker::flicker(c.obj.get(), 0.08, 0.04, true, true, [&c](FlxFlicker*) { ++c.completions; });
       }),
       1, false, true},
      {"progress releases its flicker", onProgress([](Ctx&, FlxFlicker* f) { f->release(); }), 0, false, false},
      {"progress destroys and drops the object", onProgress([](Ctx& c, FlxFlicker*) {
         c.obj->destroy();
         c.obj = nullptr;
       }),
       0, false, false},
      {"progress starts a flicker on another object", onProgress([](Ctx& c, FlxFlicker*) {
         FlxFlicker::flicker(c.other.get(), 0.08, 0.04, true, false);
       }),
       1, false, false},
      {"the visible setter stops the flicker", [](Ctx& c) {
         c.obj->onVisible = [&c](bool v) {
           if (!v) FlxFlicker::stopFlickering(c.obj.get());
         };
         FlxFlicker::flicker(c.obj.get(), 0.16, 0.04, false, true, [&c](FlxFlicker*) { ++c.completions; });
       },
       0, false, true},
      {"the visible setter restarts the flicker", [](Ctx& c) {
         c.obj->onVisible = [&c](bool v) {
           if (!v && c.restarts++ == 0) FlxFlicker::flicker(c.obj.get(), 0.08, 0.04, true, true, [&c](FlxFlicker*) { ++c.completions; });
         };
         FlxFlicker::flicker(c.obj.get(), 0.16, 0.04, false, true, [&c](FlxFlicker*) { ++c.completions; });
       },
       1, false, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Ctx c;
    c.obj = make<Blinker>();
    c.other = make<Blinker>();
    const Blinker* address = c.obj.get();
    k.arm(c);
    for (int i = 0; i < 100; ++i) {
      step(kHalfInterval);
      expectConsistent();
    }
    EXPECT_EQ(c.completions, k.completions);
    if (c.obj) {
      EXPECT_EQ(FlxFlicker::isFlickering(c.obj.get()), k.flickeringAfter);
      EXPECT_EQ(c.obj->get_visible(), k.visibleAfter);
    } else {
      EXPECT_FALSE(FlxFlicker::isFlickering(address));
    }
    EXPECT_FALSE(FlxFlicker::isFlickering(c.other.get()));
    EXPECT_TRUE(timers->_timers.empty());
  }
}

TEST_F(FlxFlickerTest, ObjectGoneWhileFlickeringEndsTheRunWithoutCallbacks) {
  int calls = 0;
  auto count = [&](FlxFlicker*) { ++calls; };
  auto obj = make<FlxObject>();
  const FlxObject* address = obj.get();
  FlxFlicker::flicker(obj.get(), 0, 0.04, true, true, count, count);  // endless
  step(0.04);
  ASSERT_EQ(calls, 1);

  // Destroyed but still held: it reads as destroyed and keeps blinking.
  obj->destroy();
  step(0.04);
  EXPECT_EQ(calls, 2);

  // Gone: the next toggle ends the run, and its entry is dropped at once
  // for a lookup even before that.
  obj = nullptr;
  EXPECT_FALSE(FlxFlicker::isFlickering(address));
  EXPECT_TRUE(FlxFlicker::_boundObjects().empty());
  EXPECT_TRUE(timers->_timers.empty());

  // Gone between two steps without any lookup: the step ends it.
  obj = make<FlxObject>();
  FlxFlicker::flicker(obj.get(), 0, 0.04, true, true, count, count);
  obj = nullptr;
  step(0.04);
  EXPECT_TRUE(FlxFlicker::_boundObjects().empty());
  EXPECT_TRUE(timers->_timers.empty());
  EXPECT_EQ(calls, 2);
}

TEST_F(FlxFlickerTest, StateSwitchStopsEveryFlickerVisible) {
  auto a = make<FlxObject>(), b = make<FlxObject>();
  FlxFlicker::flicker(a.get(), 0, 0.04);
  FlxFlicker::flicker(b.get(), 5, 0.04, false);
  step(0.04);
  ASSERT_FALSE(a->get_visible());
  FlxG::signals->preStateSwitch->dispatch();
  EXPECT_FALSE(FlxFlicker::isFlickering(a.get()));
  EXPECT_FALSE(FlxFlicker::isFlickering(b.get()));
  EXPECT_TRUE(a->get_visible());
  EXPECT_TRUE(b->get_visible());
  // Flickers start again after the switch.
  FlxFlicker::flicker(a.get(), 0.04, 0.04);
  step(0.04);
  EXPECT_FALSE(FlxFlicker::isFlickering(a.get()));
}

TEST_F(FlxFlickerTest, ReachableByName) {
  auto obj = make<FlxObject>();
  const Class* cls = Reflect::resolveClass("engine.effects.FlxFlicker");
  ASSERT_NE(cls, nullptr);
  int completions = 0;
  Dynamic done = Dynamic::function([&](Args) -> Dynamic {
    ++completions;
    return Dynamic();
  });
  auto call = [&](std::string_view name, std::vector<Dynamic> args) {
    return Reflect::callMethod(Dynamic(cls), name, args);
  };
  Dynamic f = call("flicker", {Dynamic(obj.get()), 0.08, 0.04, false, true, done});
  ASSERT_TRUE(f.isObject());
  EXPECT_TRUE(call("isFlickering", {Dynamic(obj.get())}).asBool());
  for (int i = 0; i < 4; ++i) step(kHalfInterval);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(obj->get_visible());
  EXPECT_THROW(call("flicker", {Dynamic(obj.get()), 1, 0.04, true, true, 3}), Error);
  EXPECT_THROW(call("flicker", {Dynamic("text")}), Error);
}
