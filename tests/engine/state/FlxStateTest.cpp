#include "engine/FlxState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "../EngineObjectsEnv.h"
#include "engine/FlxCamera.h"
#include "engine/FlxGame.h"
#include "engine/FlxSubState.h"
#include "engine/system/frontEnds/BitmapFrontEnd.h"
#include "engine/system/frontEnds/SignalFrontEnd.h"
#include "platform/Lib.h"

namespace {

std::vector<std::string>* journal = nullptr;
void note(const std::string& s) {
  if (journal) journal->push_back(s);
}

// A member that notes each update under a name.
class Tick : public FlxBasic {
 public:
  explicit Tick(std::string n) : name(std::move(n)) {}
  void update(double) override {
    note(name);
    if (onUpdate) onUpdate();
  }
  void draw() override { note("draw " + name); }
  void destroy() override {
    note("destroy " + name);
    FlxBasic::destroy();
  }
  std::string name;
  std::function<void()> onUpdate;
};

class Sub : public FlxSubState {
 public:
  explicit Sub(std::string n) : name(std::move(n)) {}
  void create() override {
    note("create " + name);
    add(make<Tick>(name));
  }
  void destroy() override {
    note("destroy sub " + name);
    FlxSubState::destroy();
  }
  std::string name;
};

class FlxStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    initEngineObjects();
    journal = &log;
  }
  void TearDown() override {
    journal = nullptr;
    FlxG::shutdown();
  }
  std::vector<std::string> log;
};

}  // namespace

TEST_F(FlxStateTest, SubStateOpenedFromOwnUpdateRunsInTheSameStep) {
  auto state = make<FlxState>();
  auto tick = make<Tick>("parent");
  state->add(tick);
  auto sub = make<Sub>("A");
  tick->onUpdate = [&] { state->openSubState(sub); };
  state->tryUpdate(0.1);
  EXPECT_EQ(log, (std::vector<std::string>{"parent", "create A", "A"}));
  EXPECT_EQ(state->subState, sub);
  EXPECT_EQ(sub->_parentState.get(), state.get());
  tick->onUpdate = nullptr;
  log.clear();
  state->tryUpdate(0.1);  // the parent is not updated while A is open
  EXPECT_EQ(log, (std::vector<std::string>{"A"}));
  state->persistentUpdate = true;
  log.clear();
  state->tryUpdate(0.1);
  EXPECT_EQ(log, (std::vector<std::string>{"parent", "A"}));
}

TEST_F(FlxStateTest, SubStateClosingItselfDuringItsUpdate) {
  auto state = make<FlxState>();
  state->add(make<Tick>("parent"));
  auto sub = make<Sub>("A");
  state->openSubState(sub);
  int closed = 0;
  sub->closeCallback = [&] { ++closed; };
  state->tryUpdate(0.1);  // parent, then A opened and updated
  auto inner = static_cast<Tick*>(sub->member(0));
  inner->onUpdate = [&] { sub->close(); };
  log.clear();
  state->tryUpdate(0.1);  // A closes itself: takes effect next step
  EXPECT_EQ(log, (std::vector<std::string>{"A"}));
  EXPECT_EQ(closed, 0);
  log.clear();
  state->tryUpdate(0.1);  // neither the parent nor A is updated; A is closed and destroyed
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(state->subState, nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"destroy sub A", "destroy A"}));
  log.clear();
  state->tryUpdate(0.1);
  EXPECT_EQ(log, (std::vector<std::string>{"parent"}));
}

TEST_F(FlxStateTest, ReplacingAndReopeningSubStates) {
  auto state = make<FlxState>();
  auto a = make<Sub>("A"), b = make<Sub>("B");
  std::vector<std::string> signals;
  state->get_subStateOpened()->add(FlxSignalListener<FlxSubState*>(
      [&](FlxSubState* s) { signals.push_back("open " + static_cast<Sub*>(s)->name); }));
  state->get_subStateClosed()->add(FlxSignalListener<FlxSubState*>(
      [&](FlxSubState* s) { signals.push_back("close " + static_cast<Sub*>(s)->name); }));
  state->openSubState(a);
  state->resetSubState();
  a->closeCallback = [&] { signals.push_back("closeCallback A"); };
  state->openSubState(b);
  state->resetSubState();
  EXPECT_EQ(signals, (std::vector<std::string>{"open A", "closeCallback A", "close A", "open B"}));
  EXPECT_FALSE(a->exists);  // destroyed with destroySubStates

  // Open then close before the change: the open wins.
  auto c = make<Sub>("C");
  state->openSubState(c);
  state->closeSubState();
  state->resetSubState();
  EXPECT_EQ(state->subState, c);

  // Kept alive: created once, opened twice.
  state->destroySubStates = false;
  int opened = 0;
  auto d = make<Sub>("D");
  d->openCallback = [&] { ++opened; };
  log.clear();
  for (int i = 0; i < 2; ++i) {
    state->openSubState(d);
    state->resetSubState();
    d->close();
    state->resetSubState();
  }
  EXPECT_EQ(opened, 2);
  EXPECT_EQ(std::count(log.begin(), log.end(), "create D"), 1);
  EXPECT_TRUE(d->exists);
  // close() on a sub-state that is not open does nothing.
  state->_requestSubStateReset = false;
  d->close();
  EXPECT_FALSE(state->_requestSubStateReset);
}

TEST_F(FlxStateTest, DrawHonoursPersistentDrawAndPaintsSubStateBackground) {
  auto cam = make<FlxCamera>(640, 360);
  FlxCamera::_defaultCameras = std::make_shared<FlxCameraList>(FlxCameraList{cam});
  auto state = make<FlxState>();
  state->add(make<Tick>("parent"));
  auto sub = make<Sub>("A");
  sub->set_bgColor(0x80ff0000u);
  state->openSubState(sub);
  state->resetSubState();
  state->draw();
  EXPECT_EQ(log, (std::vector<std::string>{"create A", "draw parent", "draw A"}));
  EXPECT_EQ(cam->fillCount, 1);
  EXPECT_EQ(cam->lastFillColor, 0x80ff0000u);
  EXPECT_NE(cam->bgColor, 0x80ff0000u);  // the cameras' own colour is untouched
  state->persistentDraw = false;
  log.clear();
  state->draw();
  EXPECT_EQ(log, (std::vector<std::string>{"draw A"}));
}

TEST_F(FlxStateTest, DestroyTakesSubStateBeforeMembers) {
  auto state = make<FlxState>();
  state->add(make<Tick>("member"));
  auto sub = make<Sub>("A");
  state->openSubState(sub);
  state->resetSubState();
  log.clear();
  state->destroy();
  EXPECT_EQ(log, (std::vector<std::string>{"destroy sub A", "destroy A", "destroy member"}));
  EXPECT_EQ(state->subState, nullptr);
  EXPECT_EQ(sub->_parentState.get(), nullptr);
}

namespace {

class Screen : public FlxState {
 public:
  explicit Screen(std::string n, bool refuse = false) : name(std::move(n)), refuse(refuse) {}
  void create() override { note("create " + name); }
  void update(double elapsed) override {
    note("update " + name);
    FlxState::update(elapsed);
  }
  void destroy() override {
    note("destroy " + name);
    FlxState::destroy();
  }
  bool switchTo(FlxState*) override { return !refuse; }
  std::string name;
  bool refuse;
};

class FlxGameTest : public FlxStateTest {
 protected:
  void SetUp() override {
    FlxStateTest::SetUp();
    // Saves of this game go to a scratch folder.
    std::string dir = std::string(BT_BINARY_DIR) + "/engobjects-home";
    setenv("XDG_DATA_HOME", dir.c_str(), 1);
    setenv("HOME", dir.c_str(), 1);
    game = make<FlxGame>(1280, 720, [] { return Ref<FlxState>(make<Screen>("first")); });
    game->getTimer = [this] { return clock; };
  }
  void TearDown() override {
    game = nullptr;
    FlxStateTest::TearDown();
  }
  Ref<FlxGame> game;
  int32_t clock = 1000;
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

  game->create();
  EXPECT_EQ(log, (std::vector<std::string>{"create first"}));
  EXPECT_EQ(FlxG::worldBounds->width, 1300);
  EXPECT_EQ(FlxG::worldBounds->y, -10);
  log.clear();
  game->onEnterFrame();  // almost no time passed: still one step
  EXPECT_EQ(log, (std::vector<std::string>{"update first"}));
  log.clear();
  clock += 100;  // a slow frame runs one step and keeps the remainder
  game->onEnterFrame();
  EXPECT_EQ(log, (std::vector<std::string>{"update first"}));
  EXPECT_DOUBLE_EQ(game->_accumulator, 32.333333333333336 - 1000.0 / 60);
}

TEST_F(FlxGameTest, SwitchHappensAtNextStepAndContinuesWithNewState) {
  game->create();
  std::vector<std::string> order;
  FlxG::signals->preStateSwitch->add(FlxSignalListener<>([&] { order.push_back("pre"); }));
  FlxG::signals->postStateSwitch->add(FlxSignalListener<>([&] { order.push_back("post"); }));
  auto second = make<Screen>("second"), third = make<Screen>("third");
  FlxG::switchState(second);
  FlxG::switchState(third);  // only the last request counts
  log.clear();
  clock += 17;
  game->onEnterFrame();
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
  clock += 17;
  game->onEnterFrame();
  EXPECT_TRUE(std::find(log.begin(), log.end(), "create fifth") == log.end());
  third->set_active(true);
  clock += 17;
  game->onEnterFrame();
  EXPECT_TRUE(std::find(log.begin(), log.end(), "create fifth") != log.end());
}

// The game reads the platform's clock, which counts from the program's start
// and wraps round after 24.9 days: frames across the wrap, and at large
// readings, take the time that really passed.
TEST_F(FlxGameTest, ElapsedTimeStaysRightWhereThePlatformClockWrapsRound) {
  platform::Lib::useManualClock(true);
  game->getTimer = &platform::Lib::getTimer;  // what a game reads unless told otherwise
  struct Case {
    int start;
    const char* what;
  } cases[] = {{INT_MAX - 20, "near the wrap"}, {2000000000, "large"}, {-50, "after the wrap"}};
  for (const Case& c : cases) {
    platform::Lib::setManualTime(c.start);
    game->_created = false;
    game->create();
    FlxG::fixedTimestep = false;
    for (int frame = 0; frame < 4; ++frame) {
      platform::Lib::advanceManualTime(16);
      game->onEnterFrame();
      EXPECT_DOUBLE_EQ(game->_elapsedMS, 16) << c.what << " frame " << frame;
      EXPECT_DOUBLE_EQ(FlxG::elapsed, 0.016) << c.what << " frame " << frame;
    }
    EXPECT_EQ(game->getTicks(), 64) << c.what;
  }
  platform::Lib::useManualClock(false);
}

TEST_F(FlxGameTest, VariableStepElapsedAndFocus) {
  game->create();
  FlxG::fixedTimestep = false;
  clock += 250;
  game->onEnterFrame();
  EXPECT_DOUBLE_EQ(FlxG::elapsed, 0.1);
  FlxG::timeScale = 0.5;
  clock += 10;
  game->onEnterFrame();
  EXPECT_DOUBLE_EQ(FlxG::elapsed, 0.005);
  game->onFocusLost();
  log.clear();
  clock += 500;
  game->onEnterFrame();
  EXPECT_TRUE(log.empty());
  game->onFocus();
  clock += 10;
  game->onEnterFrame();
  EXPECT_DOUBLE_EQ(game->_elapsedMS, 10);
}

TEST_F(FlxGameTest, SwitchClearsUnusedGraphicsAfterDestroyingOldState) {
  game->create();
  FlxGraphic::defaultPersist = false;
  auto loose = FlxG::bitmap->create(4, 4, 0xff00ff00u);
  auto held = FlxG::bitmap->create(4, 4, 0xff0000ffu);
  held->set_useCount(1);
  FlxG::switchState(make<Screen>("next"));
  clock += 17;
  game->onEnterFrame();
  EXPECT_TRUE(loose->isDestroyed);
  EXPECT_FALSE(FlxG::bitmap->checkCache(std::string("4x4:-16711936")));
  EXPECT_FALSE(held->isDestroyed);
  EXPECT_TRUE(FlxG::bitmap->checkCache(std::string("4x4:-16776961")));
}

#include "engine/system/frontEnds/PluginFrontEnd.h"
#include "engine/system/scaleModes/BaseScaleMode.h"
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
  game->create();
  bool fired = false;
  make<FlxTimer>()->start(0.01, [&](FlxTimer*) {
    fired = true;
    note("timer");
  });
  log.clear();
  clock += 17;
  game->onEnterFrame();
  EXPECT_TRUE(fired);
  EXPECT_EQ(log, (std::vector<std::string>{"timer", "plugin update", "update first", "plugin draw"}));

  ASSERT_TRUE(FlxG::scaleMode);
  game->resizeGame(2560, 1440);
  EXPECT_DOUBLE_EQ(FlxG::scaleMode->scale->x, 2.0);
  EXPECT_DOUBLE_EQ(FlxG::scaleMode->scale->y, 2.0);
}
