// The action manager: its set registry, the device register that decides
// which sets are active, the state-switch policies, its connections to the
// engine's signals, and its once-per-step update.

#include "tests/fixtures/VirtualController.h"
#include "engine/input/actions/FlxActionManager.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "engine/FlxG.h"
#include "engine/FlxState.h"
#include "engine/input/FlxInputState.h"
#include "engine/input/actions/FlxSteamController.h"
#include "engine/input/gamepad/FlxGamepadButton.h"
#include "engine/input/gamepad/FlxGamepadInputID.h"
#include "engine/input/gamepad/FlxGamepadManager.h"
#include "engine/input/gamepad/mappings/FlxGamepadMapping.h"
#include "engine/system/frontEnds/InputFrontEnd.h"
#include "engine/system/frontEnds/SignalFrontEnd.h"
#include "platform/Application.h"
#include "platform/GameInput.h"
#include "tests/engine/EngineObjectsEnv.h"
#include "tests/engine/GameOnStage.h"
#include "tests/engine/input/actions/ActionsTestEnv.h"
#include "tests/fixtures/TraceCapture.h"

namespace {

// Drives action managers by direct calls, signal dispatches, device changes and a running game,
// then checks which sets they hold, which are active and how often actions run. The register
// stores a set index for each device, and the sets' active flags are worked out from it, so most
// tests change one and inspect the other. Fixtures range from bare engine objects to a game fed by
// a virtual controller. Signals, service callbacks and the device list are global, so each fixture
// clears up what it used, and handler counts are compared with a count taken beforehand.
class FlxActionManagerTest : public ::testing::Test {
 protected:
  // The engine objects must exist before a manager is made, because its constructor already
  // connects to the global signals.
  void SetUp() override { initEngineObjects(); }
  void TearDown() override { FlxG::shutdown(); }

  // A manager holding sets named "s0", "s1", ... (none activated).
  static Ref<FlxActionManager> withSets(int n) {
    Ref<FlxActionManager> m = make<FlxActionManager>();
    // Set "s0" gets index 0, "s1" index 1 and so on, so a test can speak of its sets by number.
    for (int i = 0; i < n; ++i) m->addSet(make<FlxActionSet>("s" + std::to_string(i)));
    return m;
  }
  // One flag per set in index order: {false, true} means that only set 1 is active.
  static std::vector<bool> activeFlags(const FlxActionManager& m) {
    std::vector<bool> out;
    for (const auto& s : m.sets) out.push_back(s->active);
    return out;
  }
};

// What a manager's two device signals carried, as "+GAMEPAD 0 xinput".
struct Heard : Object {
  std::vector<std::string> events;
  void connected(FlxInputDevice d, int32_t id, std::string model) {
    events.push_back("+" + ::toString(d) + " " + std::to_string(id) + " " + model);
  }
  void disconnected(FlxInputDevice d, int32_t id, std::string model) {
    events.push_back("-" + ::toString(d) + " " + std::to_string(id) + " " + model);
  }
};
// Hooks one recorder to both signals, so connections and disconnections land in a single list in
// the order they were fired.
Ref<Heard> listen(FlxActionManager& m) {
  Ref<Heard> heard = make<Heard>();
  m.deviceConnected->add({heard.get(), &Heard::connected});
  m.deviceDisconnected->add({heard.get(), &Heard::disconnected});
  return heard;
}

// Counts its updates.
class CountingAction : public FlxActionDigital {
 public:
  using FlxActionDigital::FlxActionDigital;
  int updates = 0;
  // Counts and then runs the normal update, so the action still behaves like any digital one.
  void update() override {
    ++updates;
    FlxActionDigital::update();
  }
};

}  // namespace

TEST_F(FlxActionManagerTest, AddActionMakesTheDefaultSetForEveryDevice) {
  Ref<FlxActionManager> m = make<FlxActionManager>();
  EXPECT_TRUE(m->addAction(make<FlxActionDigital>("a")));
  ASSERT_EQ(m->get_numSets(), 1);
  EXPECT_EQ(m->defaultSet, m->getSet(0));
  EXPECT_EQ(m->getSetName(0), "default");
  // These entries point at index 0 without any call to `activateSet`, which is why the new set is
  // active at once.
  EXPECT_EQ(m->register_->mouseSet, 0);
  EXPECT_EQ(m->register_->keyboardSet, 0);
  EXPECT_EQ(m->register_->gamepadAllSet, 0);
  EXPECT_TRUE(m->getSet(0)->active);

  EXPECT_FALSE(m->addAction(make<FlxActionDigital>("b"), 3)) << "no set 3";
  EXPECT_EQ(m->get_numSets(), 1);
  Ref<FlxActionManager> fresh = make<FlxActionManager>();
  EXPECT_FALSE(fresh->addAction(make<FlxActionDigital>("b"), 3));
  EXPECT_EQ(fresh->get_numSets(), 1) << "the default set is made even when the index is wrong";

  Ref<FlxActionManager> two = withSets(2);
  // One call takes both kinds, and each action goes into the list of its own kind.
  EXPECT_TRUE(two->addActions({make<FlxActionDigital>("x"), make<FlxActionAnalog>("y")}, 1));
  EXPECT_EQ(two->getSet(1)->digitalActions.size(), 1u);
  EXPECT_EQ(two->getSet(1)->analogActions.size(), 1u);
  // With an empty list there is nothing that could fail, so the answer is true.
  EXPECT_TRUE(two->addActions({}, 1));
}

TEST_F(FlxActionManagerTest, RegistryLookups) {
  Ref<FlxActionManager> m = withSets(2);
  Ref<FlxActionSet> s = m->getSet(0);
  EXPECT_EQ(m->addSet(s), -1) << "already held";
  // Identity decides what counts as already held, not the name: another object called "s0" is
  // accepted as index 2. Sets read from a file differ, as there a name already taken is skipped.
  Ref<FlxActionSet> third = make<FlxActionSet>("s0");
  EXPECT_EQ(m->addSet(third), 2);
  EXPECT_EQ(m->getSetIndex("s0"), 0) << "the first set of that name";
  EXPECT_EQ(m->getSetIndex("nope"), -1);
  // With three sets held, 3 is the first index past the end. Bad indices on either side give an
  // empty name or null.
  for (int32_t bad : {-1, 3, INT_MAX, INT_MIN}) {
    EXPECT_EQ(m->getSetName(bad), "");
    EXPECT_EQ(m->getSet(bad), nullptr);
  }
  // The second argument decides the set's fate: false leaves it alive for its other holders, and
  // leaving it out destroys it, as the next removal shows.
  EXPECT_TRUE(m->removeSet(third, false));
  EXPECT_FALSE(m->removeSet(third)) << "no longer held";
  EXPECT_FALSE(third->isDestroyed()) << "removed without destroying";
  EXPECT_TRUE(m->removeSet(s));
  EXPECT_TRUE(s->isDestroyed());
}

TEST_F(FlxActionManagerTest, RemovingASetKeepsEveryDeviceOnTheSetItActivated) {
  // addAction's default set (0) is active for every device; "menu" (1) is
  // activated for the keyboard and gamepad 1. The default set then goes at
  // a state switch: "menu" moves to index 0.
  Ref<FlxActionManager> m = make<FlxActionManager>();
  m->addAction(make<FlxActionDigital>("a"));
  Ref<FlxActionSet> menu = make<FlxActionSet>("menu");
  Ref<FlxActionSet> extra = make<FlxActionSet>("extra");
  m->addSet(menu);
  m->addSet(extra);
  m->activateSet(1, FlxInputDevice::KEYBOARD, FlxInputDeviceID::ALL);
  m->activateSet(2, FlxInputDevice::GAMEPAD, 1);
  // The default set covers all gamepads, and that entry outranks the one of a single gamepad, so
  // it is cleared to let gamepad 1 use its own. A direct write to the register does not touch the
  // active flags; `onChange` brings them up to date.
  m->register_->gamepadAllSet = -1;
  m->onChange();

  // The default reset policy removes set 0. The keyboard's entry goes from 1 to 0 and gamepad 1's
  // from 2 to 1, so both still name the same sets, while the mouse's entry of 0 becomes -1.
  FlxG::signals->preStateSwitch->dispatch();
  ASSERT_EQ(m->get_numSets(), 2);
  EXPECT_EQ(m->getSetActivatedForDevice(FlxInputDevice::KEYBOARD), menu);
  EXPECT_EQ(m->getSetActivatedForDevice(FlxInputDevice::GAMEPAD, 1), extra);
  // The entries that named the removed set name nothing now, not "menu".
  EXPECT_EQ(m->getSetActivatedForDevice(FlxInputDevice::MOUSE), nullptr);
  EXPECT_EQ(m->register_->mouseSet, -1);
  EXPECT_TRUE(menu->active);
  EXPECT_TRUE(extra->active);
  EXPECT_EQ(m->defaultSet, nullptr);

  // Removing the first of two sets activated elsewhere renumbers the rest.
  m->removeSet(menu);
  // "menu" was 0 and "extra" 1. The keyboard's entry named the removed set and is cleared, and
  // gamepad 1's entry drops from 1 to 0. Gamepad 0 had no set and must stay at -1 rather than be
  // shifted.
  EXPECT_EQ(m->register_->keyboardSet, -1);
  EXPECT_EQ(m->register_->gamepadSets, (std::vector<int32_t>{-1, 0}));
  EXPECT_EQ(m->getSetActivatedForDevice(FlxInputDevice::GAMEPAD, 1), extra);
}

TEST_F(FlxActionManagerTest, DeactivatingASetLeavesTheSetsOfOtherDevices) {
  Ref<FlxActionManager> m = withSets(3);
  m->activateSet(1, FlxInputDevice::KEYBOARD, FlxInputDeviceID::ALL);
  m->activateSet(0, FlxInputDevice::MOUSE, FlxInputDeviceID::ALL);
  m->activateSet(2, FlxInputDevice::GAMEPAD, 0);
  m->activateSet(0, FlxInputDevice::GAMEPAD, 1);
  EXPECT_EQ(activeFlags(*m), (std::vector<bool>{true, true, true}));

  // Set 0 serves the mouse and gamepad 1, so only those two entries clear. The keyboard keeps set
  // 1, gamepad 0 keeps set 2, and both sets stay active.
  m->deactivateSet(0);
  EXPECT_EQ(m->register_->keyboardSet, 1);
  EXPECT_EQ(m->register_->mouseSet, -1);
  EXPECT_EQ(m->register_->gamepadSets, (std::vector<int32_t>{2, -1}));
  EXPECT_EQ(activeFlags(*m), (std::vector<bool>{false, true, true}));

  // All gamepads on set 1, then set 2 deactivated: set 1 stays.
  m->activateSet(1, FlxInputDevice::GAMEPAD, FlxInputDeviceID::ALL);
  // The entry for all gamepads is cleared only when it names the set being deactivated.
  m->deactivateSet(2);
  EXPECT_EQ(m->register_->gamepadAllSet, 1);
  m->deactivateSet(-1);  // any set: everything clears
  EXPECT_EQ(activeFlags(*m), (std::vector<bool>{false, false, false}));
}

TEST_F(FlxActionManagerTest, GamepadEntriesAddedBelowANewIdNameNoSet) {
  Ref<FlxActionManager> m = withSets(2);
  m->activateSet(1, FlxInputDevice::GAMEPAD, 2);
  // Storing id 2 in an empty list makes it three long. The two filler entries have to be -1,
  // because 0 is a valid index and would activate set 0 for gamepads 0 and 1.
  EXPECT_EQ(m->register_->gamepadSets, (std::vector<int32_t>{-1, -1, 1}));
  EXPECT_EQ(activeFlags(*m), (std::vector<bool>{false, true})) << "gamepads 0 and 1 activated nothing";

  TraceCapture traces;
  // Ids beyond the limit are refused with a trace before the list grows; sizing it for INT_MAX
  // would ask for over two billion entries. The second call uses the id just past the limit.
  m->activateSet(0, FlxInputDevice::GAMEPAD, INT_MAX);
  m->activateSet(0, FlxInputDevice::STEAM_CONTROLLER, ActionSetRegister::MAX_DEVICE_ID + 1);
  EXPECT_EQ(m->register_->gamepadSets.size(), 3u) << "an id from outside does not size the list";
  EXPECT_TRUE(m->register_->steamControllerSets.empty());
  EXPECT_EQ(traces.count("activation ignored"), 2);

  // An index without a set is not kept for a set added later.
  m->activateSet(5, FlxInputDevice::KEYBOARD, FlxInputDeviceID::ALL);
  EXPECT_EQ(m->register_->keyboardSet, -1);
}

TEST_F(FlxActionManagerTest, ActiveSetsFollowTheRegister) {
  Ref<FlxActionManager> m = withSets(3);
  // Both entries are written by hand to set up a conflict: all gamepads on set 1, gamepad 0 on set
  // 2. Set 2 ends up inactive, and a lookup for gamepad 0 gives set 1 too.
  m->register_->gamepadAllSet = 1;
  m->register_->gamepadSets = {2};
  m->onChange();
  EXPECT_EQ(activeFlags(*m), (std::vector<bool>{false, true, false})) << "the all-gamepads set wins";
  EXPECT_EQ(m->getSetActivatedForDevice(FlxInputDevice::GAMEPAD, 0), m->getSet(1));
  // Asked about all devices without an id, the lookup answers here with the set used by all
  // gamepads; with a single id it gives null.
  EXPECT_EQ(m->getSetActivatedForDevice(FlxInputDevice::ALL), m->getSet(1));
  EXPECT_EQ(m->getSetActivatedForDevice(FlxInputDevice::ALL, 0), nullptr);
  EXPECT_EQ(m->getSetActivatedForDevice(FlxInputDevice::GAMEPAD, FlxInputDeviceID::NONE), nullptr);
  EXPECT_EQ(m->getSetActivatedForDevice(FlxInputDevice::OTHER), nullptr);

  // No active gamepad: activating for the first active one writes nothing.
  m->activateSet(0, FlxInputDevice::GAMEPAD, FlxInputDeviceID::FIRST_ACTIVE);
  EXPECT_EQ(m->register_->gamepadSets, std::vector<int32_t>{2});
  // No controller of the service either.
  m->activateSet(0, FlxInputDevice::STEAM_CONTROLLER, FlxInputDeviceID::FIRST_ACTIVE);
  EXPECT_TRUE(m->register_->steamControllerSets.empty());
  m->activateSet(0, FlxInputDevice::STEAM_CONTROLLER, FlxInputDeviceID::ALL);
  // The entry for all controllers answers for any id, so 7 resolves to set 0 although no such
  // controller was ever seen.
  EXPECT_EQ(m->getSetActivatedForDevice(FlxInputDevice::STEAM_CONTROLLER, 7), m->getSet(0));
  EXPECT_TRUE(m->getSet(0)->active);
}

TEST_F(FlxActionManagerTest, StateSwitchPolicies) {
  struct Case {
    ResetPolicy policy;
    // Names of the sets that remain after the switch, in index order.
    std::vector<std::string> left;
    bool defaultDestroyed;
  };
  const Case cases[] = {
      {ResetPolicy::DEFAULT_SET_ONLY, {"mine"}, true},
      {ResetPolicy::ALL_SETS, {}, true},
      {ResetPolicy::NONE, {"default", "mine"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.policy));
    Ref<FlxActionManager> m = make<FlxActionManager>();
    m->resetOnStateSwitch = c.policy;
    m->addAction(make<FlxActionDigital>("a"));
    // Holding references to both sets keeps the objects around after the manager drops them, so
    // `isDestroyed` can still be asked.
    Ref<FlxActionSet> dflt = m->defaultSet;
    Ref<FlxActionSet> mine = make<FlxActionSet>("mine");
    m->addSet(mine);
    FlxG::signals->preStateSwitch->dispatch();
    std::vector<std::string> left;
    for (const auto& s : m->sets) left.push_back(s->name);
    EXPECT_EQ(left, c.left);
    EXPECT_EQ(dflt->isDestroyed(), c.defaultDestroyed);
    EXPECT_EQ(mine->isDestroyed(), c.policy == ResetPolicy::ALL_SETS);
    // `defaultSet` has to be cleared whenever the set is removed, or the manager would go on
    // pointing at a destroyed one.
    EXPECT_EQ(m->defaultSet == nullptr, c.policy != ResetPolicy::NONE);
    // Every manager listens to the same global signal, so this one is disconnected before the next
    // case dispatches it.
    m->destroy();
  }
}

TEST_F(FlxActionManagerTest, DestroyDisconnectsEveryListener) {
  // Counted first and compared by difference, so the test does not depend on who else listens to
  // the signal.
  const size_t before = FlxG::signals->preStateSwitch->handlers.size();
  Ref<FlxActionManager> m = make<FlxActionManager>();
  m->resetOnStateSwitch = ResetPolicy::ALL_SETS;
  m->addAction(make<FlxActionDigital>("a"));
  EXPECT_EQ(FlxG::signals->preStateSwitch->handlers.size(), before + 1);
  // These callbacks are static, one slot each for the whole program, and making a manager fills
  // them.
  EXPECT_TRUE(FlxSteamController::onControllerConnect);
  EXPECT_TRUE(FlxSteamController::onOriginUpdate);

  m->destroy();
  EXPECT_EQ(FlxG::signals->preStateSwitch->handlers.size(), before);
  EXPECT_FALSE(FlxSteamController::onControllerConnect);
  EXPECT_FALSE(FlxSteamController::onOriginUpdate);
  EXPECT_EQ(m->get_numSets(), 0);
  // Still held, destroyed: engine events and calls find nothing to touch.
  FlxG::signals->preStateSwitch->dispatch();
  m->update();
  m->onStateSwitched();
  // A destroyed manager takes nothing new: `addAction` fails instead of building another default
  // set, and `addSet` answers -1, as it does for a set it already holds.
  EXPECT_FALSE(m->addAction(make<FlxActionDigital>("b")));
  EXPECT_EQ(m->addSet(make<FlxActionSet>("late")), -1);
  EXPECT_EQ(m->get_numSets(), 0);
}

TEST_F(FlxActionManagerTest, AManagerLetGoWithoutDestroyLeavesNoListener) {
  const size_t before = FlxG::signals->preStateSwitch->handlers.size();
  Ref<FlxActionManager> kept;
  {
    // The order matters: `kept` is made second, so the service callbacks are its own when
    // `dropped` goes at the end of the block. `kept` is declared outside and outlives it.
    Ref<FlxActionManager> dropped = make<FlxActionManager>();
    kept = make<FlxActionManager>();
    EXPECT_EQ(FlxG::signals->preStateSwitch->handlers.size(), before + 2);
  }
  // Only the listener of `dropped` is gone, removed although nobody called `destroy` on it.
  EXPECT_EQ(FlxG::signals->preStateSwitch->handlers.size(), before + 1);
  // The later manager installed the service callbacks; the earlier one's
  // end does not take them from it.
  EXPECT_TRUE(FlxSteamController::onControllerConnect);
  kept->destroy();
  // The manager that owns the callbacks does clear them.
  EXPECT_FALSE(FlxSteamController::onControllerConnect);
}

TEST_F(FlxActionManagerTest, AnActionInSeveralActiveSetsIsUpdatedOncePerPass) {
  Ref<FlxActionManager> m = withSets(2);
  m->activateSet(0, FlxInputDevice::KEYBOARD, FlxInputDeviceID::ALL);
  m->activateSet(1, FlxInputDevice::MOUSE, FlxInputDeviceID::ALL);
  Ref<CountingAction> shared = make<CountingAction>("shared");
  Ref<CountingAction> own = make<CountingAction>("own");
  m->getSet(0)->add(shared);
  m->getSet(1)->add(shared);
  m->getSet(1)->add(own);

  m->update();
  // Both sets are active and hold the action, but one pass of the manager updates it once.
  EXPECT_EQ(shared->updates, 1);
  EXPECT_EQ(own->updates, 1);
  // Sets updated by themselves (outside a pass) update every action.
  m->getSet(0)->update();
  m->getSet(1)->update();
  // One update from the manager's pass and one from each direct set update make 3; the
  // once-per-pass rule does not reach calls made on the sets themselves.
  EXPECT_EQ(shared->updates, 3);
}

TEST_F(FlxActionManagerTest, ServiceControllersAreRelayedWhileTheirSetIsActive) {
  // Nothing in the engine reports such controllers; the handlers still keep
  // their contract.
  Ref<FlxActionManager> m = withSets(2);
  Ref<Heard> heard = listen(*m);
  // Connections are passed on even with no set active, while a disconnection needs a set activated
  // for that controller.
  m->onSteamConnected(3);
  m->onSteamDisconnected(3);  // no set for it
  m->activateSet(1, FlxInputDevice::STEAM_CONTROLLER, FlxInputDeviceID::ALL);
  m->onSteamConnected(4);
  m->onSteamDisconnected(4);
  m->onSteamDisconnected(-1);
  // The disconnection of 3 came before any set was activated, and -1 is no valid id, so neither
  // appears. The model is empty for these controllers, which leaves the space at the end of each
  // entry.
  EXPECT_EQ(heard->events, (std::vector<std::string>{"+STEAM_CONTROLLER 3 ", "+STEAM_CONTROLLER 4 ",
                                                     "-STEAM_CONTROLLER 4 "}));
  // A controller's disconnection does not undo the activation.
  EXPECT_EQ(m->register_->steamControllerAllSet, 1);
  EXPECT_EQ(activeFlags(*m), (std::vector<bool>{false, true}));
}

TEST_F(FlxActionManagerTest, CheapChecksum) {
  const std::vector<int32_t> list = {1, 2, 3};
  // The sum a runs 1, 3, 6, and b adds up each a: 1, 4, 10. The result puts b above the low byte:
  // 10 * 256 + 6 = 2566.
  EXPECT_EQ(ActionSetRegister::cheapChecksum(&list), 2566);  // a = 6, b = 10
  EXPECT_EQ(ActionSetRegister::cheapChecksum(nullptr), 0);
  const std::vector<int32_t> empty;
  // A missing list and an empty one both give 0, so the checksum cannot tell them apart.
  EXPECT_EQ(ActionSetRegister::cheapChecksum(&empty), 0);
  // 32-bit sums wrap: 127 + (2^31 - 1) is -2147483522, whose remainder is -2;
  // b = 125, and the negative a fills the upper bits.
  const std::vector<int32_t> wraps = {INT_MAX, INT_MAX};
  // The first element leaves both sums at 127, the remainder of 2^31 - 1 divided by 255; the
  // second one overflows. Combining 125 * 256 with -2 by bitwise or gives -2, since the bits of b
  // are already set in it.
  EXPECT_EQ(ActionSetRegister::cheapChecksum(&wraps), -2);
}

namespace {

class FlxActionManagerGameTest : public actiontest::ActionGameTest {};

}  // namespace

TEST_F(FlxActionManagerGameTest, RegisteredManagerUpdatesEachActionOncePerStep) {
  // Once added to `FlxG::inputs`, the manager is updated by the game in every step without a call
  // from the test.
  Ref<FlxActionManager> m = FlxG::inputs->add(make<FlxActionManager>());
  m->resetOnStateSwitch = ResetPolicy::NONE;
  m->addSet(make<FlxActionSet>("one"));
  m->addSet(make<FlxActionSet>("two"));
  m->activateSet(0, FlxInputDevice::KEYBOARD, FlxInputDeviceID::ALL);
  m->activateSet(1, FlxInputDevice::GAMEPAD, FlxInputDeviceID::ALL);
  Ref<CountingAction> shared = make<CountingAction>("shared");
  m->getSet(0)->add(shared);
  m->getSet(1)->add(shared);

  // Three steps in one frame; game code updates the manager as well.
  steps(3, [&] { m->update(); });
  // In each step the manager is updated twice, by the game and by the callback, and the action
  // sits in two active sets. That makes twelve chances in three steps, yet it runs three times: a
  // second pass in the same step skips it.
  EXPECT_EQ(shared->updates, 3);
  steps(1);
  EXPECT_EQ(shared->updates, 4);
}

TEST_F(FlxActionManagerGameTest, AStateSwitchRemovesTheDefaultSet) {
  Ref<FlxActionManager> m = FlxG::inputs->add(make<FlxActionManager>());
  m->addAction(make<FlxActionDigital>("a"));
  Ref<FlxActionSet> mine = make<FlxActionSet>("mine");
  m->addSet(mine);
  m->activateSet(1, FlxInputDevice::KEYBOARD, FlxInputDeviceID::ALL);
  // This only requests the switch; the next step carries it out and fires the signal that removes
  // the default set.
  FlxG::switchState(make<FlxState>());
  step();
  ASSERT_EQ(m->get_numSets(), 1);
  EXPECT_EQ(m->getSet(0), mine);
  // "mine" moved from index 1 to 0, and the keyboard's entry moved with it.
  EXPECT_EQ(m->getSetActivatedForDevice(FlxInputDevice::KEYBOARD), mine);
  EXPECT_TRUE(mine->active);
}

namespace {

// Gamepads come and go through the platform's device list, as a controller
// plugged in or pulled out does.
class FlxActionManagerGamepadTest : public FlxActionManagerTest {
 protected:
  void SetUp() override {
    FlxActionManagerTest::SetUp();
    platform::GameInput::shutdown();  // no device left over from elsewhere
    // Made after the device list is emptied, so that the first device plugged in becomes gamepad
    // 0, the id the tests rely on.
    FlxG::gamepads = make<FlxGamepadManager>();
  }
  void TearDown() override {
    // Undone in reverse order: the gamepad manager, then the device list, then the engine objects.
    FlxG::gamepads->destroy();
    platform::GameInput::shutdown();
    FlxActionManagerTest::TearDown();
  }
  // The name also decides the model a gamepad is given: "Xbox 360 Controller" is reported as
  // xinput and "Wireless Controller" as ps4.
  static Ref<platform::GameInputDevice> plug(const std::string& name) {
    auto d = make<platform::GameInputDevice>(name, name);
    platform::GameInput::addDevice(d);
    return d;
  }

};

}  // namespace

TEST_F(FlxActionManagerGamepadTest, ConnectionsAreRelayedDisconnectionsOnlyForAnActiveSet) {
  Ref<FlxActionManager> m = withSets(2);
  Ref<Heard> heard = listen(*m);
  Ref<platform::GameInputDevice> xbox = plug("Xbox 360 Controller");
  Ref<platform::GameInputDevice> ps4 = plug("Wireless Controller");
  EXPECT_EQ(heard->events, (std::vector<std::string>{"+GAMEPAD 0 xinput", "+GAMEPAD 1 ps4"}))
      << "connections are relayed with no set using gamepads";

  m->activateSet(1, FlxInputDevice::GAMEPAD, 0);
  heard->events.clear();
  // Only gamepad 0 has a set, so pulling gamepad 1 is not passed on, while pulling gamepad 0 is.
  platform::GameInput::removeDevice(ps4.get());
  EXPECT_TRUE(heard->events.empty()) << "gamepad 1 activated no set";
  platform::GameInput::removeDevice(xbox.get());
  EXPECT_EQ(heard->events, std::vector<std::string>{"-GAMEPAD 0 xinput"});
}

TEST_F(FlxActionManagerGamepadTest, DestroyDisconnectsFromTheGamepadManager) {
  const size_t connectedBefore = FlxG::gamepads->deviceConnected->handlers.size();
  const size_t disconnectedBefore = FlxG::gamepads->deviceDisconnected->handlers.size();
  Ref<FlxActionManager> m = withSets(1);
  Ref<Heard> heard = listen(*m);
  EXPECT_EQ(FlxG::gamepads->deviceConnected->handlers.size(), connectedBefore + 1);
  m->destroy();
  EXPECT_EQ(FlxG::gamepads->deviceConnected->handlers.size(), connectedBefore);
  EXPECT_EQ(FlxG::gamepads->deviceDisconnected->handlers.size(), disconnectedBefore);
  // The gamepad manager still sees this device come and go; the destroyed action manager must not
  // pass it on.
  Ref<platform::GameInputDevice> pad = plug("Xbox 360 Controller");
  platform::GameInput::removeDevice(pad.get());
  EXPECT_TRUE(heard->events.empty());
}

TEST_F(FlxActionManagerGamepadTest, FirstActiveGamepadIsTheOneWithInput) {
  Ref<FlxActionManager> m = withSets(2);
  Ref<platform::GameInputDevice> idle = plug("Xbox 360 Controller");
  Ref<platform::GameInputDevice> busy = plug("Xbox 360 Controller");
  // A device lists its axes first and its buttons after them, so the index equal to the number of
  // axes is a button.
  busy->getControlAt(platform::GameInputDevice::NUM_AXES)->value = 1;  // its first button
  // The pressed control makes the gamepad count as active only once the gamepad manager has read
  // it.
  FlxG::gamepads->update();
  m->activateSet(1, FlxInputDevice::GAMEPAD, FlxInputDeviceID::FIRST_ACTIVE);
  // "First active" is resolved when the set is activated and stored under the id found, here 1.
  // The idle gamepad 0 gets the filler -1.
  EXPECT_EQ(m->register_->gamepadSets, (std::vector<int32_t>{-1, 1}));
  EXPECT_EQ(m->getSetActivatedForDevice(FlxInputDevice::GAMEPAD, FlxInputDeviceID::FIRST_ACTIVE), m->getSet(1));
  EXPECT_EQ(activeFlags(*m), (std::vector<bool>{false, true}));
}

namespace {

// A registered manager in a running game fed by a virtual SDL controller:
// its button events pass through the application's event pump into
// FlxG.gamepads, and the game's update steps update the manager after it.
class FlxActionManagerControllerTest : public ::testing::Test, public GameOnStage {
 protected:
  void SetUp() override {
    app = bt_test::makeControllerApp(32, 32);
    ASSERT_TRUE(app);
    initEngineObjects();
    makeGame([] { return make<FlxState>(); });
    start();
    ASSERT_TRUE(FlxG::gamepads);
    // Made only after the game has started, because a new manager connects to the signals of
    // `FlxG::gamepads`, which has to exist by then.
    manager = FlxG::inputs->add(make<FlxActionManager>());
    heard = listen(*manager);
  }
  void TearDown() override {
    bt_test::detachAllVirtualControllers(app.get());
    // The fixture lets go of its manager before the game and the engine objects it is connected to
    // are taken down.
    manager = nullptr;
    dropGame();
    FlxG::shutdown();
    platform::GameInput::shutdown();
  }
  SDL_Joystick* attach() { return bt_test::attachVirtualController(*app); }
  static void detach(SDL_Joystick* j) { bt_test::detachVirtualController(j); }
  // Pumps the window events, then runs exactly one update step.
  void pumpAndStep() {
    app->pumpEvents();
    // The frame lasts just as long as the accumulator needs to reach a full step, rounded up to
    // whole milliseconds. With a step of 16.67 ms and 0.5 ms carried over, 16.17 becomes 17: one
    // step runs and 0.83 ms remain. Rounded down to 16, the frame would run no step.
    frame(static_cast<int32_t>(std::ceil(game->_stepMS - game->_accumulator)));
  }

  Ref<platform::Application> app;
  Ref<FlxActionManager> manager;
  Ref<Heard> heard;
};

}  // namespace

TEST_F(FlxActionManagerControllerTest, AHeldButtonRunsTheCallbackOncePerStep) {
  SDL_Joystick* j = attach();
  ASSERT_NE(j, nullptr);
  // The connection is passed on by attaching alone, before any update step has run.
  EXPECT_EQ(heard->events, std::vector<std::string>{"+GAMEPAD 0 unknown"});
  FlxGamepad* pad = FlxG::gamepads->getByID(0);
  ASSERT_NE(pad, nullptr);

  // "jump" answers to the pad's A button and is listed in two sets: the
  // pad's own and the keyboard's.
  int calls = 0;
  Ref<FlxActionDigital> jump = make<FlxActionDigital>("jump", [&](FlxActionDigital*) { ++calls; });
  // The mapping turns the A button into the raw id this gamepad uses for it. `PRESSED` triggers in
  // every step while the button is held, not just the first.
  jump->addInput(Ref<FlxGamepadButton>(pad->getButton(pad->mapping->getRawID(FlxGamepadInputID::A))),
                 FlxInputState::PRESSED);
  manager->addSet(make<FlxActionSet>("pad"));
  manager->addSet(make<FlxActionSet>("keys"));
  manager->getSet(0)->add(jump);
  manager->getSet(1)->add(jump);
  manager->activateSet(0, FlxInputDevice::GAMEPAD, 0);
  manager->activateSet(1, FlxInputDevice::KEYBOARD, FlxInputDeviceID::ALL);

  pumpAndStep();
  EXPECT_EQ(calls, 0);
  // The press reaches the gamepad only when the next `pumpAndStep` pumps the events.
  SDL_JoystickSetVirtualButton(j, 0, 1);  // A down
  for (int i = 0; i < 3; ++i) pumpAndStep();
  // Three steps with the button held give three calls, not six, although both sets holding the
  // action are active.
  EXPECT_EQ(calls, 3);
  SDL_JoystickSetVirtualButton(j, 0, 0);
  // The release is pumped before the step runs, so this step already adds no call.
  pumpAndStep();
  EXPECT_EQ(calls, 3);

  // Pulled out while its set is active: relayed.
  detach(j);
  pumpAndStep();
  // Gamepad 0 has the set "pad" activated, which is what lets its disconnection through.
  EXPECT_EQ(heard->events.back(), "-GAMEPAD 0 unknown");
  // After destroy, controllers come and go unheard.
  manager->destroy();
  heard->events.clear();
  attach();
  pumpAndStep();
  EXPECT_TRUE(heard->events.empty());
}
