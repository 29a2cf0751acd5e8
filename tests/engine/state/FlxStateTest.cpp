/*
 * Drives a state with tick members and sub-states, then compares the names they write to the
 * shared journal, so both the calls and their order are checked. Opening or closing a sub-state
 * only records a request; the change happens in a later resetSubState, reached through tryUpdate
 * or called directly by a test. Tests clear the log between steps so that each expectation covers
 * one step.
 */
#include "engine/FlxState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "StateTestEnv.h"
#include "engine/FlxCamera.h"
#include "engine/FlxSubState.h"
#include "tests/fixtures/CameraCapture.h"

using namespace statetest;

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
  // Without this, the parent's update under persistentUpdate below would request A again in the
  // middle of the check.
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
  // Sub::create adds the one Tick, so member 0 exists only after the step above has created A.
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
  // Sub notes its own name before the base destroy reaches its members, hence "destroy sub A"
  // ahead of "destroy A".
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
  // Applies the pending request at once, with no update step, so no update entries are logged.
  state->resetSubState();
  a->closeCallback = [&] { signals.push_back("closeCallback A"); };
  state->openSubState(b);
  state->resetSubState();
  // The outgoing sub-state finishes closing, callback first and signal second, before the next one
  // is announced.
  EXPECT_EQ(signals, (std::vector<std::string>{"open A", "closeCallback A", "close A", "open B"}));
  EXPECT_FALSE(a->get_exists());  // destroyed with destroySubStates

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
  // Pass 0 creates D, opens it and closes it without destroying it; pass 1 opens the same object
  // again, so openCallback has run twice but create once.
  for (int i = 0; i < 2; ++i) {
    state->openSubState(d);
    state->resetSubState();
    d->close();
    state->resetSubState();
  }
  EXPECT_EQ(opened, 2);
  EXPECT_EQ(std::count(log.begin(), log.end(), "create D"), 1);
  EXPECT_TRUE(d->get_exists());
  // close() on a sub-state that is not open does nothing.
  state->_requestSubStateReset = false;
  d->close();
  EXPECT_FALSE(state->_requestSubStateReset);
}

TEST_F(FlxStateTest, DrawHonoursPersistentDrawAndPaintsSubStateBackground) {
  auto cam = make<FlxCamera>(0, 0, 640, 360);
  // The state is given no cameras of its own, so this makes cam the one whose fills can be read
  // back.
  FlxCamera::_defaultCameras = std::make_shared<FlxCameraList>(FlxCameraList{cam});
  auto state = make<FlxState>();
  state->add(make<Tick>("parent"));
  auto sub = make<Sub>("A");
  sub->set_bgColor(0x80ff0000u);
  state->openSubState(sub);
  state->resetSubState();
  state->draw();
  // "create A" comes from resetSubState above; draw adds only the last two entries, parent beneath
  // sub-state.
  EXPECT_EQ(log, (std::vector<std::string>{"create A", "draw parent", "draw A"}));
  EXPECT_EQ(bt_test::canvasFills(*cam), std::vector<uint32_t>{0x80ff0000u});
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
  // The test's own pointer keeps A reachable after its destroy, so the cleared link to the parent
  // can be read.
  EXPECT_EQ(sub->_parentState.get(), nullptr);
}
