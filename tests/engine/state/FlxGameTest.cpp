// The frame loop of the game object on a stage driven frame by frame with a
// hand-stepped clock.

#include "engine/FlxGame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "../GameOnStage.h"
#include "../../fixtures/TraceCapture.h"
#include "StateTestEnv.h"
#include "engine/FlxCamera.h"
#include "engine/FlxSprite.h"
#include "engine/system/frontEnds/CameraFrontEnd.h"
#include "platform/BitmapData.h"
#include "engine/system/frontEnds/BitmapFrontEnd.h"
#include "engine/system/frontEnds/SignalFrontEnd.h"
#include "platform/Lib.h"
#include "platform/Stage.h"

using namespace statetest;

namespace {

// Screens made by the game start with "first".
FlxGame::StateFactory firstScreen() {
  return [] { return Ref<FlxState>(make<Screen>("first")); };
}

class FlxGameTest : public FlxStateTest, public GameOnStage {
 protected:
  void SetUp() override {
    FlxStateTest::SetUp();
    useScratchHome();
    makeGame(firstScreen());
  }
  void TearDown() override {
    dropGame();
    FlxStateTest::TearDown();
  }
};

}  // namespace

TEST_F(FlxGameTest, RatesAndFirstFrame) {
  EXPECT_DOUBLE_EQ(game->_stepMS, 1000.0 / 60);
  EXPECT_DOUBLE_EQ(game->_maxAccumulation, 32.333333333333336);
  EXPECT_DOUBLE_EQ(game->_accumulator, game->_stepMS);
  FlxG::set_updateFramerate(144);
  FlxG::set_drawFramerate(144);
  EXPECT_DOUBLE_EQ(game->_maxAccumulation, 12.88888888888889);
  FlxG::set_updateFramerate(60);
  FlxG::set_drawFramerate(240);
  EXPECT_DOUBLE_EQ(game->_maxAccumulation, 16.666666666666668);
  FlxG::set_drawFramerate(60);

  start();
  EXPECT_EQ(log, (std::vector<std::string>{"create first"}));
  EXPECT_EQ(FlxG::worldBounds->width, 1300);
  EXPECT_EQ(FlxG::worldBounds->y, -10);
  log.clear();
  frame(0);  // no time passed: still one step
  EXPECT_EQ(log, (std::vector<std::string>{"update first"}));
  log.clear();
  frame(100);  // a slow frame runs one step and keeps the remainder
  EXPECT_EQ(log, (std::vector<std::string>{"update first"}));
  EXPECT_DOUBLE_EQ(game->_accumulator, 32.333333333333336 - 1000.0 / 60);
}

TEST_F(FlxGameTest, SwitchHappensAtNextStepAndContinuesWithNewState) {
  start();
  std::vector<std::string> order;
  FlxG::signals->preStateSwitch->add(FlxSignalListener<>([&] { order.push_back("pre"); }));
  FlxG::signals->postStateSwitch->add(FlxSignalListener<>([&] { order.push_back("post"); }));
  auto second = make<Screen>("second"), third = make<Screen>("third");
  FlxG::switchState(second);
  FlxG::switchState(third);  // only the last request counts
  log.clear();
  frame(17);
  EXPECT_EQ(log, (std::vector<std::string>{"destroy first", "create third", "update third"}));
  EXPECT_EQ(order, (std::vector<std::string>{"pre", "post"}));
  EXPECT_EQ(FlxG::get_state(), third.get());

  // A state that refuses is never left.
  third->refuse = true;
  FlxG::switchState(make<Screen>("fourth"));
  EXPECT_EQ(game->_requestedState, third);

  // An inactive state holds a pending switch back.
  third->refuse = false;
  FlxG::switchState(make<Screen>("fifth"));
  third->set_active(false);
  log.clear();
  frame(17);
  EXPECT_TRUE(std::find(log.begin(), log.end(), "create fifth") == log.end());
  third->set_active(true);
  frame(17);
  EXPECT_TRUE(std::find(log.begin(), log.end(), "create fifth") != log.end());
}

// The game reads the platform's clock, which counts from the program's start
// and wraps round after 24.9 days: frames across the wrap, and at large
// readings, take the time that really passed.
TEST_F(FlxGameTest, ElapsedTimeStaysRightWhereThePlatformClockWrapsRound) {
  platform::Lib::useManualClock(true);
  struct Case {
    int start;
    const char* what;
  } cases[] = {{INT_MAX - 20, "near the wrap"}, {2000000000, "large"}, {-50, "after the wrap"}};
  for (const Case& c : cases) {
    platform::Lib::setManualTime(c.start);
    // A new game reads the platform's clock unless told otherwise.
    stage = make<platform::Stage>(1280, 720);
    game = make<FlxGame>(1280, 720, nullptr, 60, 60, true);
    start();
    FlxG::fixedTimestep = false;
    for (int frame = 0; frame < 4; ++frame) {
      platform::Lib::advanceManualTime(16);
      stage->broadcastEnterFrame();
      EXPECT_DOUBLE_EQ(game->_elapsedMS, 16) << c.what << " frame " << frame;
      EXPECT_DOUBLE_EQ(FlxG::elapsed, 0.016) << c.what << " frame " << frame;
    }
    EXPECT_EQ(game->getTicks(), 64) << c.what;
  }
  platform::Lib::useManualClock(false);
}

TEST_F(FlxGameTest, VariableStepElapsedAndFocus) {
  start();
  FlxG::fixedTimestep = false;
  frame(250);
  EXPECT_DOUBLE_EQ(FlxG::elapsed, 0.1);
  FlxG::timeScale = 0.5;
  frame(10);
  EXPECT_DOUBLE_EQ(FlxG::elapsed, 0.005);
  game->onFocusLost();
  log.clear();
  frame(500);
  EXPECT_TRUE(log.empty());
  game->onFocus();
  frame(10);
  EXPECT_DOUBLE_EQ(game->_elapsedMS, 10);
}

TEST_F(FlxGameTest, SwitchClearsUnusedGraphicsAfterDestroyingOldState) {
  start();
  FlxGraphic::defaultPersist = false;
  auto loose = FlxG::bitmap->create(4, 4, 0xff00ff00u);
  auto held = FlxG::bitmap->create(4, 4, 0xff0000ffu);
  held->set_useCount(1);
  FlxG::switchState(make<Screen>("next"));
  frame(17);
  EXPECT_TRUE(loose->isDestroyed);
  EXPECT_FALSE(FlxG::bitmap->checkCache(std::string("4x4:-16711936")));
  EXPECT_FALSE(held->isDestroyed);
  EXPECT_TRUE(FlxG::bitmap->checkCache(std::string("4x4:-16776961")));
}

#include "engine/system/frontEnds/PluginFrontEnd.h"
#include "engine/system/scaleModes/BaseScaleMode.h"
#include "engine/system/scaleModes/RatioScaleMode.h"
#include "engine/util/FlxTimer.h"
#include "runtime/Reflect.h"

namespace {
// A plug-in that notes its updates and draws among the state's.
class NotingPlugin : public FlxBasic {
  BT_CLASS(NotingPlugin, FlxBasic)
 public:
  void update(double) override { note("plugin update"); }
  void draw() override { note("plugin draw"); }
};
}  // namespace

BT_REFLECT(NotingPlugin, "tests.NotingPlugin") {}

TEST_F(FlxGameTest, PluginsAndTimersRunBeforeTheStateAndScaleModeMeasuresResizes) {
  ASSERT_TRUE(FlxG::plugins);
  ASSERT_TRUE(FlxTimer::globalManager);
  EXPECT_EQ(FlxG::plugins->list.front().get(), static_cast<FlxBasic*>(FlxTimer::globalManager.get()));
  ASSERT_TRUE(FlxG::log);
  ASSERT_TRUE(FlxG::console);
  FlxG::plugins->add(make<NotingPlugin>());
  start();
  bool fired = false;
  make<FlxTimer>()->start(0.01, [&](FlxTimer*) {
    fired = true;
    note("timer");
  });
  log.clear();
  frame(17);
  EXPECT_TRUE(fired);
  EXPECT_EQ(log, (std::vector<std::string>{"timer", "plugin update", "update first", "plugin draw"}));

  ASSERT_TRUE(FlxG::get_scaleMode());
  game->resizeGame(2560, 1440);
  EXPECT_DOUBLE_EQ(FlxG::get_scaleMode()->scale->get_x(), 2.0);
  EXPECT_DOUBLE_EQ(FlxG::get_scaleMode()->scale->get_y(), 2.0);
}

// ---- the accumulator, the variable step and the focus pause

#include "engine/system/frontEnds/InputFrontEnd.h"
#include "platform/Event.h"

namespace {

// An input manager that writes its calls into the journal.
class NotingInput : public IFlxInputManager {
 public:
  explicit NotingInput(std::string n = "input") : name(std::move(n)) {}
  void reset() override { note(name + " reset"); }
  void update() override { note(name + " update"); }
  void onFocus() override { note(name + " focus"); }
  void onFocusLost() override { note(name + " focusLost"); }
  void destroy() override { note(name + " destroy"); }
  std::string name;
};
class OtherInput : public NotingInput {
 public:
  OtherInput() : NotingInput("other") {}
};
namespace elsewhere {
// Another class under the same short name.
class NotingInput : public ::NotingInput {
 public:
  NotingInput() : ::NotingInput("elsewhere") {}
};
}  // namespace elsewhere
// An input manager whose update runs a hook (which may change the list).
class HookedInput : public NotingInput {
 public:
  explicit HookedInput(std::string n) : NotingInput(std::move(n)) {}
  void update() override {
    NotingInput::update();
    if (hook) hook();
  }
  std::function<void()> hook;
};

// Counts the update steps the current screen runs.
int countSteps(const std::vector<std::string>& log) {
  return static_cast<int>(std::count(log.begin(), log.end(), "update first"));
}

}  // namespace

TEST_F(FlxGameTest, FixedStepRunsWhatTheCappedBacklogHolds) {
  // Rates chosen so that every step length and cap is a whole number of
  // milliseconds: the cap is max(2000 / draw rate - 1, step).
  struct Case {
    int32_t updateRate, drawRate;
    std::vector<int32_t> frames;  // milliseconds of each frame
    std::vector<int> steps;       // steps each frame runs
    double accumulatorAfter;
    const char* what;
  } cases[] = {
      {50, 50, {10, 10, 10, 10}, {1, 1, 0, 1}, 0, "short frames: never two steps in one frame"},
      {50, 50, {100}, {1}, 19, "a slow frame runs one step (cap 39)"},
      {100, 25, {100}, {7}, 9, "draw rate below update rate: cap 79 allows 7 steps"},
      {50, 100, {100, 5}, {1, 0}, 5, "cap below one step is raised to the step"},
      {50, 50, {0, 0}, {1, 0}, 0, "first frame runs one step even without time"},
  };
  for (const Case& c : cases) {
    makeGame(firstScreen(), c.updateRate, c.drawRate);
    start();
    for (size_t i = 0; i < c.frames.size(); ++i) {
      log.clear();
      frame(c.frames[i]);
      EXPECT_EQ(countSteps(log), c.steps[i]) << c.what << ", frame " << i;
      EXPECT_EQ(std::count(log.begin(), log.end(), "draw first"), 0) << "a screen without members draws none";
    }
    EXPECT_DOUBLE_EQ(game->_accumulator, c.accumulatorAfter) << c.what;
    EXPECT_DOUBLE_EQ(FlxG::elapsed, 1.0 / c.updateRate) << c.what;
  }
}

// The update rate comes from scripts and saved settings: it is kept between
// 1 and 1000 steps a second, and however long the backlog a frame may hold
// (a low draw rate allows nearly two seconds), one frame runs 32 steps at most.
TEST_F(FlxGameTest, UpdateRateStaysWithinOneToAThousandAndAFrameRunsAtMost32Steps) {
  start();
  Dynamic flxG(Reflect::resolveClass("engine.FlxG"));
  struct Case {
    int32_t written, stored;
  } cases[] = {{100000000, 1000}, {1001, 1000}, {1000, 1000}, {144, 144},
               {1, 1},            {0, 1},       {-60, 60},    {INT32_MIN, 1000}};
  for (const Case& c : cases) {
    Reflect::setField(flxG, "updateFramerate", Dynamic(c.written), Access::Script);
    EXPECT_EQ(FlxG::get_updateFramerate(), c.stored) << c.written;
    EXPECT_EQ(Reflect::field(flxG, "updateFramerate").asInt(), c.stored) << c.written;
    EXPECT_DOUBLE_EQ(game->_stepMS, 1000.0 / c.stored) << c.written;
  }

  makeGame(firstScreen(), 100000000, 1);  // steps of 1 ms, backlog up to 1999 ms
  start();
  EXPECT_EQ(FlxG::get_updateFramerate(), 1000);
  EXPECT_DOUBLE_EQ(game->_maxAccumulation, 1999);
  log.clear();
  frame(2000);
  EXPECT_EQ(countSteps(log), 32);
  EXPECT_DOUBLE_EQ(game->_accumulator, 0);  // the rest of the backlog is dropped
  log.clear();
  frame(5);
  EXPECT_EQ(countSteps(log), 5);
}

// The draw rate comes from scripts and saved settings too: it is kept between
// 1 and 1000 draws a second, so the stage always gets frames and the backlog
// a frame may hold stays under two seconds. The backlog is never below one
// update step, whichever rate is written last.
TEST_F(FlxGameTest, DrawRateStaysWithinOneToAThousandAndTheBacklogStaysBounded) {
  start();
  Dynamic flxG(Reflect::resolveClass("engine.FlxG"));
  const double step60 = 1000.0 / 60;
  struct Case {
    int32_t written, stored;
    double maxAccumulation;  // ms: two draws' time less 1, at least one step
  } cases[] = {{0, 1, 1999},           {1, 1, 1999},          {-2, 2, 999},          {30, 30, 2000.0 / 30 - 1},
               {60, 60, 2000.0 / 60 - 1}, {240, 240, step60},  {1000, 1000, step60},  {1001, 1000, step60},
               {INT32_MAX, 1000, step60}, {INT32_MIN, 1000, step60}};
  for (const Case& c : cases) {
    Reflect::setField(flxG, "drawFramerate", Dynamic(c.written), Access::Script);
    EXPECT_EQ(FlxG::get_drawFramerate(), c.stored) << c.written;
    EXPECT_EQ(Reflect::field(flxG, "drawFramerate").asInt(), c.stored) << c.written;
    EXPECT_DOUBLE_EQ(stage->frameRate(), c.stored) << c.written;
    EXPECT_DOUBLE_EQ(game->_maxAccumulation, c.maxAccumulation) << c.written;
  }
  EXPECT_EQ(FlxG::set_drawFramerate(0), 1);

  // A draw rate of 0 holds at most 1999 ms of backlog: a frame after a long
  // stall runs 32 steps and drops the rest, and the next frame is ordinary.
  log.clear();
  frame(100000);
  EXPECT_EQ(countSteps(log), 32);
  EXPECT_LT(game->_accumulator, step60);
  log.clear();
  frame(17);
  EXPECT_EQ(countSteps(log), 1);

  // An update step longer than two draws raises the backlog to one step, as
  // before: a slower update rate written after the draw rate, and the draw
  // rate written after it.
  FlxG::set_drawFramerate(1000);
  FlxG::set_updateFramerate(10);
  EXPECT_DOUBLE_EQ(game->_maxAccumulation, 100);
  FlxG::set_drawFramerate(0);
  EXPECT_DOUBLE_EQ(game->_maxAccumulation, 1999);
  FlxG::set_drawFramerate(500);
  EXPECT_DOUBLE_EQ(game->_maxAccumulation, 100);
  EXPECT_EQ(FlxG::get_updateFramerate(), 10);
}

TEST_F(FlxGameTest, VariableStepRunsOneStepOfTheCappedScaledFrameTime) {
  start();
  FlxG::fixedTimestep = false;
  struct Case {
    int32_t ms;
    double timeScale, elapsed;
  } cases[] = {{250, 1, 0.1}, {10, 0.5, 0.005}, {40, 2, 0.08}, {150, 2, 0.2}, {0, 1, 0}, {100, 1, 0.1}};
  for (const Case& c : cases) {
    FlxG::timeScale = c.timeScale;
    log.clear();
    frame(c.ms);
    EXPECT_EQ(countSteps(log), 1) << c.ms << " ms";
    EXPECT_DOUBLE_EQ(FlxG::elapsed, c.elapsed) << c.ms << " ms at " << c.timeScale;
  }
  // A game reset turns the fixed step back on.
  FlxG::resetGame();
  frame(17);
  EXPECT_TRUE(FlxG::fixedTimestep);
  EXPECT_DOUBLE_EQ(FlxG::timeScale, 1);
}

TEST_F(FlxGameTest, UnfocusedWindowPausesEverythingButTheClock) {
  FlxG::inputs->add(make<NotingInput>());
  start();
  std::vector<std::string> signals;
  auto listen = [&](const Ref<FlxSignal0>& s, const char* name) {
    s->add(FlxSignalListener<>([&signals, name] { signals.push_back(name); }));
  };
  listen(FlxG::signals->preUpdate, "preUpdate");
  listen(FlxG::signals->preDraw, "preDraw");
  listen(FlxG::signals->focusLost, "focusLost");
  listen(FlxG::signals->focusGained, "focusGained");
  frame(17);
  EXPECT_DOUBLE_EQ(stage->frameRate(), 60);

  // The window's "deactivate" reaches the game through the stage.
  log.clear();
  signals.clear();
  auto deactivate = make<platform::Event>(platform::Event::DEACTIVATE);
  stage->dispatchEvent(*deactivate);
  EXPECT_EQ(signals, (std::vector<std::string>{"focusLost"}));
  EXPECT_EQ(log, (std::vector<std::string>{"input focusLost"}));
  EXPECT_DOUBLE_EQ(stage->frameRate(), 10);
  const double backlog = game->_accumulator;
  log.clear();
  signals.clear();
  for (int i = 0; i < 5; ++i) frame(100);
  EXPECT_TRUE(log.empty());  // no input, no update, no draw
  EXPECT_TRUE(signals.empty());
  EXPECT_EQ(game->ticks, clock - 1000);  // the clock still moves
  EXPECT_DOUBLE_EQ(game->_accumulator, backlog);  // paused time never enters the backlog

  auto activate = make<platform::Event>(platform::Event::ACTIVATE);
  stage->dispatchEvent(*activate);
  EXPECT_DOUBLE_EQ(stage->frameRate(), 60);
  log.clear();
  signals.clear();
  frame(10);
  EXPECT_DOUBLE_EQ(game->_elapsedMS, 10);  // no catch-up burst
  EXPECT_EQ(signals, (std::vector<std::string>{"preUpdate", "preDraw"}));

  // With auto-pause off the loop runs on; only the signal and the state's
  // hook see the focus change.
  FlxG::autoPause = false;
  log.clear();
  stage->dispatchEvent(*deactivate);
  EXPECT_TRUE(log.empty());
  EXPECT_DOUBLE_EQ(stage->frameRate(), 60);
  frame(17);
  EXPECT_EQ(countSteps(log), 1);
}

TEST_F(FlxGameTest, OrderOfAStepAndOfADraw) {
  FlxG::inputs->add(make<NotingInput>());
  FlxG::plugins->add(make<NotingPlugin>());
  std::vector<std::string>& j = log;
  auto listen = [&j](const Ref<FlxSignal0>& s, const char* name) {
    s->add(FlxSignalListener<>([&j, name] { j.push_back(name); }));
  };
  for (auto [s, n] : {std::pair{FlxG::signals->preGameReset, "preGameReset"},
                      {FlxG::signals->postGameReset, "postGameReset"},
                      {FlxG::signals->preGameStart, "preGameStart"},
                      {FlxG::signals->postGameStart, "postGameStart"},
                      {FlxG::signals->preStateSwitch, "preStateSwitch"},
                      {FlxG::signals->postStateSwitch, "postStateSwitch"},
                      {FlxG::signals->preUpdate, "preUpdate"}, {FlxG::signals->postUpdate, "postUpdate"},
                      {FlxG::signals->preDraw, "preDraw"}, {FlxG::signals->postDraw, "postDraw"}})
    listen(s, n);
  FlxG::signals->preStateCreate->add(FlxSignalListener<FlxState*>(
      [&j](FlxState* s) { j.push_back("preStateCreate " + static_cast<Screen*>(s)->name); }));
  start();
  EXPECT_EQ(log, (std::vector<std::string>{"preGameReset", "input reset", "postGameReset", "input reset",
                                           "preStateSwitch", "preGameStart", "preStateCreate first",
                                           "create first", "postGameStart", "postStateSwitch"}));
  auto screen = static_cast<Screen*>(FlxG::get_state());
  screen->add(make<Tick>("member"));
  log.clear();
  frame(17);
  EXPECT_EQ(log, (std::vector<std::string>{"preUpdate", "input update", "plugin update", "update first", "member",
                                           "postUpdate", "preDraw", "plugin draw", "draw member", "postDraw"}));

  // A requested switch comes first in the next step, then the step goes on
  // with the new screen; no game-start signals after the first.
  FlxG::switchState(make<Screen>("next"));
  log.clear();
  frame(17);
  EXPECT_EQ(log, (std::vector<std::string>{"input reset", "preStateSwitch", "destroy first", "destroy member",
                                           "preStateCreate next", "create next", "postStateSwitch", "preUpdate",
                                           "input update", "plugin update", "update next", "postUpdate",
                                           "preDraw", "plugin draw", "postDraw"}));

  // A pending reset runs before the switch it leads to.
  FlxG::resetGame();
  log.clear();
  frame(17);
  const std::vector<std::string> head(log.begin(), log.begin() + 10);
  EXPECT_EQ(head, (std::vector<std::string>{"preGameReset", "input reset", "postGameReset", "input reset",
                                            "preStateSwitch", "destroy next", "preGameStart",
                                            "preStateCreate first", "create first", "postGameStart"}));

  // An invisible screen is updated but not drawn, and no draw signals go.
  FlxG::get_state()->set_visible(false);
  log.clear();
  frame(17);
  EXPECT_EQ(log, (std::vector<std::string>{"preUpdate", "input update", "plugin update", "update first",
                                           "postUpdate"}));
}

TEST_F(FlxGameTest, InputsResetAtSwitchesAndSubStateOpeningsUnlessKept) {
  FlxG::inputs->add(make<NotingInput>());
  start();
  auto screen = static_cast<Screen*>(FlxG::get_state());
  auto count = [&] { return std::count(log.begin(), log.end(), "input reset"); };
  struct Case {
    bool persistentUpdate;
    bool open;
    long resets;
    const char* what;
  } cases[] = {{false, true, 1, "opening over a screen that stops"},
               {true, true, 0, "opening over a screen that keeps updating"},
               {false, false, 0, "closing"}};
  for (const Case& c : cases) {
    screen->persistentUpdate = c.persistentUpdate;
    if (c.open)
      screen->openSubState(make<Sub>("S"));
    else
      screen->closeSubState();
    log.clear();
    frame(17);
    EXPECT_EQ(count(), c.resets) << c.what;
  }
  // With `resetOnStateSwitch` off neither a switch nor an opening resets.
  FlxG::inputs->resetOnStateSwitch = false;
  screen->persistentUpdate = false;
  screen->openSubState(make<Sub>("T"));
  log.clear();
  frame(17);
  FlxG::switchState(make<Screen>("next"));
  frame(17);
  EXPECT_EQ(count(), 0);
}

TEST(InputFrontEndTest, HooksMayChangeTheListWhileItIsWalked) {
  InputFrontEnd inputs;
  auto first = make<HookedInput>("first");
  auto late = make<OtherInput>();
  auto second = make<HookedInput>("second");
  Ref<IFlxInputManager> replacement = make<elsewhere::NotingInput>();
  inputs.add(Ref<IFlxInputManager>(first));
  inputs.list.push_back(second);  // two of a class, as a script could list them
  // The first adds a manager, which is updated in the same pass; the second
  // replaces itself and drops the list's last hold on it while it runs.
  first->hook = [&] { inputs.add(late); };
  second->hook = [&] {
    inputs.replace(second.get(), replacement);
    second = nullptr;
  };
  std::vector<std::string> log;
  journal = &log;
  inputs.update();
  first->hook = nullptr;
  inputs.update();
  journal = nullptr;
  EXPECT_EQ(log, (std::vector<std::string>{"first update", "second update", "other update", "first update",
                                           "elsewhere update", "other update"}));
  EXPECT_EQ(inputs.list, (std::vector<Ref<IFlxInputManager>>{first, replacement, late}));
}

TEST(InputFrontEndTest, OneManagerPerClassInOrderReplaceKeepsThePlace) {
  InputFrontEnd inputs;
  auto a = make<NotingInput>("a"), a2 = make<NotingInput>("a2");
  auto b = make<OtherInput>();
  EXPECT_EQ(inputs.add(a), a);
  EXPECT_EQ(inputs.add(b), b);
  // A second manager of a listed class is not listed: the answer is the
  // listed one, the manager that the front end updates.
  EXPECT_EQ(inputs.add(a2), a);
  // The same manager again: itself, listed once.
  EXPECT_EQ(inputs.add(a), a);
  EXPECT_EQ(inputs.add(b), b);
  // Another class under a listed short name is not listed, and it is not the
  // listed class either: no manager to hand back.
  auto namesake = make<elsewhere::NotingInput>();
  EXPECT_EQ(inputs.add(namesake), nullptr);
  EXPECT_EQ(inputs.add(Ref<NotingInput>()), nullptr);
  ASSERT_EQ(inputs.list.size(), 2u);
  EXPECT_EQ(inputs.list[0], a);
  EXPECT_EQ(inputs.replace(a2.get(), make<NotingInput>("x")), nullptr);  // not listed: no change
  EXPECT_EQ(inputs.list[0], a);
  EXPECT_EQ(inputs.replace(a.get(), a2), a2);
  EXPECT_EQ(inputs.list, (std::vector<Ref<IFlxInputManager>>{a2, b}));
  std::vector<std::string> log;
  journal = &log;
  inputs.update();
  inputs.onFocusLost();
  inputs.destroy();
  journal = nullptr;
  EXPECT_EQ(log, (std::vector<std::string>{"a2 update", "other update", "a2 focusLost", "other focusLost",
                                           "a2 destroy", "other destroy"}));
  EXPECT_EQ(inputs.list.size(), 2u);  // destroyed managers stay listed
}

// ---- web addresses and the game's display list

TEST_F(FlxGameTest, OpenUrlHandsOnlyHttpAddressesToTheOpenerUnchanged) {
  std::vector<std::string> opened;
  platform::Lib::setUrlOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  struct Case {
    const char* url;
    const char* opens;  // null: refused
  } cases[] = {
      {"https://example.org/a?b=1&c=2", "https://example.org/a?b=1&c=2"},
      {"HTTPS://Example.org", "HTTPS://Example.org"},  // the scheme in any letter case
      {"hTTp://x.y", "hTTp://x.y"},
      {"example.org/page", "http://example.org/page"},  // no scheme: http
      {"localhost:8080/x", "http://localhost:8080/x"},  // host and port, no scheme
      // Characters a shell would act on reach the opener as they are: they
      // are never read by a shell.
      {"https://x.org/$(id);a=1", "https://x.org/$(id);a=1"},
      {"javascript:alert(1)", nullptr},
      {"JavaScript:alert(1)", nullptr},
      {"file:///etc/passwd", nullptr},
      {"ftp://x.org", nullptr},
      {"data:text/html,hi", nullptr},
      {"https://x.org/`id`", nullptr},
      {"https://x.org/a|b", nullptr},
      {"https://x.org/a b", nullptr},
      {"https://x.org/\"q\"", nullptr},
      {"https://x.org/\nrm", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    opened.clear();
    EXPECT_EQ(FlxG::openURL(c.url), c.opens != nullptr) << c.url;
    if (c.opens)
      EXPECT_EQ(opened, (std::vector<std::string>{c.opens})) << c.url;
    else
      EXPECT_TRUE(opened.empty()) << c.url;
  }
  // A refused address is told escaped: its line break starts no trace line.
  {
    TraceCapture traces;
    FlxG::openURL("https://x.org/\nFlxG.cpp:1: forged");
    ASSERT_EQ(traces.lines().size(), 1u);
    EXPECT_EQ(traces.lines()[0].find('\n'), std::string::npos) << traces.lines()[0];
    EXPECT_NE(traces.lines()[0].find("\\nFlxG.cpp:1: forged"), std::string::npos) << traces.lines()[0];
  }
  platform::Lib::setUrlOpener(nullptr);
}

TEST_F(FlxGameTest, ChildrenBelowTheMouseAndTheStageSettings) {
  start();
  // The default camera's display, the input container, the volume tray.
  ASSERT_EQ(FlxG::cameras->list->size(), 1u);
  ASSERT_EQ(game->numChildren(), 3);
  EXPECT_EQ(game->getChildIndex(game->soundTray.get()), 2);
  EXPECT_EQ(game->getChildIndex(FlxG::camera->flashSprite.get()), 0);
  game->removeChild(FlxG::camera->flashSprite.get());
  auto a = make<platform::Sprite>(), b = make<platform::Sprite>(), c = make<platform::Sprite>();
  FlxG::addChildBelowMouse(a);
  EXPECT_EQ(game->getChildIndex(a.get()), 0);
  EXPECT_EQ(game->getChildIndex(game->_inputContainer.get()), 1);
  FlxG::addChildBelowMouse(b, 100);  // clamped: on top of everything, the tray too
  EXPECT_EQ(game->getChildIndex(b.get()), 3);
  FlxG::addChildBelowMouse(c, -100);  // clamped: at the bottom
  EXPECT_EQ(game->getChildIndex(c.get()), 0);
  EXPECT_EQ(FlxG::removeChild(b.get()), b.get());
  EXPECT_EQ(b->parent(), nullptr);
  auto stranger = make<platform::Sprite>();
  stage->addChild(stranger);
  FlxG::removeChild(stranger.get());  // not the game's: stays where it is
  EXPECT_EQ(stranger->parent(), stage.get());

  EXPECT_EQ(stage->scaleMode, platform::StageScaleMode::NO_SCALE);
  EXPECT_EQ(stage->align, platform::StageAlign::TOP_LEFT);
  EXPECT_FALSE(FlxG::get_fullscreen());
  FlxG::set_fullscreen(true);
  EXPECT_TRUE(FlxG::get_fullscreen());
  FlxG::set_fullscreen(false);
  EXPECT_FALSE(FlxG::get_fullscreen());
  FlxG::set_drawFramerate(30);
  EXPECT_DOUBLE_EQ(stage->frameRate(), 30);

  // A resize of the stage reaches the scale mode, which places the game.
  stage->resize(2560, 1080);
  EXPECT_DOUBLE_EQ(FlxG::get_scaleMode()->scale->get_x(), 1.5);
  EXPECT_DOUBLE_EQ(game->x(), (2560 - 1920) / 2.0);
  EXPECT_DOUBLE_EQ(game->y(), 0);
}

// A new scale mode measures the stage as it is stored, whether C++ or a
// script stores it: on a 2560 x 1080 stage the 1280 x 720 game fits at 1.5
// (the height limits it) and covers the window at 2 (the width does), its
// 1440 rows centred, 180 above and below the window.
TEST_F(FlxGameTest, AScaleModeStoredInCodeOrByNameMeasuresTheStageAtOnce) {
  start();
  stage->resize(2560, 1080);
  ASSERT_DOUBLE_EQ(FlxG::get_scaleMode()->scale->get_x(), 1.5);
  const Dynamic flxG(Reflect::resolveClass("engine.FlxG"));
  struct Way {
    const char* what;
    std::function<void(Ref<BaseScaleMode>)> store;
  };
  const Way ways[] = {
      {"set_scaleMode", [](Ref<BaseScaleMode> m) { FlxG::set_scaleMode(m); }},
      {"by name", [&](Ref<BaseScaleMode> m) { Reflect::setField(flxG, "scaleMode", Dynamic(m), Access::Script); }},
  };
  for (const Way& w : ways) {
    SCOPED_TRACE(w.what);
    Ref<BaseScaleMode> cover = make<RatioScaleMode>(true);
    w.store(cover);
    EXPECT_EQ(FlxG::get_scaleMode(), cover);
    EXPECT_EQ(Reflect::field(flxG, "scaleMode").object(), cover.get());
    EXPECT_DOUBLE_EQ(cover->scale->get_x(), 2.0);
    EXPECT_DOUBLE_EQ(cover->scale->get_y(), 2.0);
    EXPECT_DOUBLE_EQ(game->x(), 0);
    EXPECT_DOUBLE_EQ(game->y(), -180);
    w.store(make<RatioScaleMode>(false));
    EXPECT_DOUBLE_EQ(FlxG::get_scaleMode()->scale->get_x(), 1.5);
    EXPECT_DOUBLE_EQ(game->x(), 320);
  }
}

// ---- cameras and the recorder's pause

#include "engine/graphics/tile/FlxDrawBaseItem.h"
#include "engine/system/frontEnds/CameraFrontEnd.h"
#include "engine/system/frontEnds/VCRFrontEnd.h"

namespace {
// A camera that notes its passes.
class NotingCamera : public FlxCamera {
 public:
  NotingCamera() : FlxCamera(0, 0, 320, 180) {}
  void update(double elapsed) override {
    note("camera update");
    FlxCamera::update(elapsed);
  }
  void render() override {
    note("camera render");
    FlxCamera::render();
  }
  void drawFX() override {
    note("camera fx");
    FlxCamera::drawFX();
  }
};
}  // namespace

TEST_F(FlxGameTest, CamerasRunLastInAStepAndAroundTheDrawAndAreResetAtSwitches) {
  start();
  auto cam = make<NotingCamera>();
  FlxG::cameras->add(cam);
  static_cast<Screen*>(FlxG::get_state())->add(make<Tick>("member"));
  FlxDrawBaseItem::drawCalls = 99;
  log.clear();
  frame(17);
  EXPECT_EQ(log, (std::vector<std::string>{"update first", "member", "camera update", "draw member",
                                           "camera render", "camera fx"}));
  EXPECT_EQ(FlxDrawBaseItem::drawCalls, 0);  // counted afresh every draw

  // A switch replaces every camera by one new default camera.
  FlxG::switchState(make<Screen>("next"));
  frame(17);
  EXPECT_FALSE(cam->get_exists());
  ASSERT_EQ(FlxG::cameras->list->size(), 1u);
  EXPECT_NE((*FlxG::cameras->list)[0].get(), cam.get());
  EXPECT_EQ(FlxG::camera, (*FlxG::cameras->list)[0]);
}

TEST_F(FlxGameTest, RecorderPauseHoldsFramesButLetsASwitchAndSingleStepsThrough) {
  start();
  FlxG::vcr->paused = true;
  log.clear();
  frame(17);
  frame(17);
  EXPECT_TRUE(log.empty());  // no update, no draw
  EXPECT_EQ(game->ticks, 34);  // the clock still advances

  FlxG::vcr->stepRequested = true;  // exactly one frame
  frame(17);
  frame(17);
  EXPECT_EQ(log, (std::vector<std::string>{"update first"}));
  EXPECT_FALSE(FlxG::vcr->stepRequested);

  // A pending switch is never held back; the pause holds again after it.
  FlxG::switchState(make<Screen>("next"));
  log.clear();
  frame(17);
  frame(17);
  EXPECT_EQ(log, (std::vector<std::string>{"destroy first", "create next", "update next"}));
}

TEST_F(FlxGameTest, CameraDisplaysSitBelowTheInputContainerAndShowWhatTheStateDraws) {
  start();
  ASSERT_EQ(FlxG::cameras->list->size(), 1u);
  Ref<FlxCamera> first = FlxG::camera;
  auto second = make<FlxCamera>(0, 0, 1280, 720);
  FlxG::cameras->add(second, false);
  // In the order added, both below the input container.
  EXPECT_EQ(game->getChildIndex(first->flashSprite.get()), 0);
  EXPECT_EQ(game->getChildIndex(second->flashSprite.get()), 1);
  EXPECT_EQ(game->getChildIndex(game->_inputContainer.get()), 2);
  FlxG::cameras->remove(second, false);
  EXPECT_EQ(second->flashSprite->parent(), nullptr);
  EXPECT_EQ(game->numChildren(), 3);  // with the volume tray

  // A red square drawn by the state shows in the game's picture over the
  // camera's background.
  first->bgColor = 0xff0000ffu;
  auto square = FlxSprite::create(100, 50);
  square->makeGraphic(40, 30, 0xffff0000u);
  FlxG::get_state()->add(square);
  frame(17);
  auto picture = platform::BitmapData::create(1280, 720, true, 0);
  picture->draw(*game);
  EXPECT_EQ(picture->getPixel32(120, 65), 0xffff0000u);
  EXPECT_EQ(picture->getPixel32(99, 65), 0xff0000ffu);
  EXPECT_EQ(picture->getPixel32(140, 65), 0xff0000ffu);
  EXPECT_EQ(picture->getPixel32(120, 80), 0xff0000ffu);

  // A switch puts the new default camera's display in the old one's place.
  FlxG::switchState(make<Screen>("next"));
  frame(17);
  EXPECT_EQ(first->flashSprite ? first->flashSprite->parent() : nullptr, nullptr);
  EXPECT_EQ(game->numChildren(), 3);
  EXPECT_EQ(game->getChildIndex(FlxG::camera->flashSprite.get()), 0);
}

TEST_F(FlxGameTest, GlobalsAndTheGameAreReachableByName) {
  start();
  Dynamic flxG(Reflect::resolveClass("engine.FlxG"));
  ASSERT_FALSE(flxG.isNull());
  // The game, its fields and the current state, by dotted path.
  EXPECT_EQ(Reflect::getPath(flxG, "game.focusLostFramerate").asInt(), 10);
  Reflect::setPath(flxG, "game.focusLostFramerate", Dynamic(5), Access::Script);
  EXPECT_EQ(game->focusLostFramerate, 5);
  EXPECT_EQ(Reflect::getPath(flxG, "state").object(), static_cast<Object*>(FlxG::get_state()));
  EXPECT_EQ(Reflect::getPath(flxG, "width").asInt(), 1280);
  // Writes run the setters: the update rate sets the step length.
  Reflect::setField(flxG, "updateFramerate", Dynamic(30), Access::Script);
  EXPECT_EQ(FlxG::get_updateFramerate(), 30);
  EXPECT_DOUBLE_EQ(game->_stepMS, 1000.0 / 30);
  Reflect::setField(flxG, "timeScale", Dynamic(0.5), Access::Script);
  EXPECT_DOUBLE_EQ(FlxG::timeScale, 0.5);
  // A wrong type is refused and changes nothing; the front ends, the game
  // and the loop's own fields are not for scripts to replace.
  EXPECT_THROW(Reflect::setField(flxG, "timeScale", Dynamic(std::string("fast")), Access::Script), Error);
  EXPECT_DOUBLE_EQ(FlxG::timeScale, 0.5);
  // Numbers the loop steps by stay finite, and the overlap tree's halvings
  // few: a NaN step or a tree that never stops halving would stop the game.
  for (const char* field : {"timeScale", "elapsed", "maxElapsed"})
    for (double bad : {std::nan(""), std::numeric_limits<double>::infinity()})
      EXPECT_THROW(Reflect::setField(flxG, field, Dynamic(bad), Access::Script), Error) << field;
  EXPECT_DOUBLE_EQ(FlxG::timeScale, 0.5);
  for (int32_t bad : {0, 33, 1000000})
    EXPECT_THROW(Reflect::setField(flxG, "worldDivisions", Dynamic(bad), Access::Script), Error) << bad;
  Reflect::setField(flxG, "worldDivisions", Dynamic(8), Access::Script);
  EXPECT_EQ(FlxG::worldDivisions, 8);
  Ref<FlxGame> before = FlxG::game;
  EXPECT_THROW(Reflect::setField(flxG, "game", Dynamic(), Access::Script), Error);
  EXPECT_EQ(FlxG::game, before);
  EXPECT_THROW(Reflect::setPath(flxG, "game._accumulator", Dynamic(1e9), Access::Script), Error);
  EXPECT_NE(game->_accumulator, 1e9);
}
