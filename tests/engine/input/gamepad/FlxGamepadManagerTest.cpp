// The gamepad manager over the platform's device list: models from device
// names, ids from list positions, connection and disconnection signals,
// devices that come and go at awkward moments, and the queries across all
// gamepads. Devices are made by hand and go through the platform's own
// add and remove path.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/FlxInputState.h"
#include "engine/input/gamepad/FlxGamepadInputID.h"
#include "engine/input/gamepad/FlxGamepadManager.h"
#include "engine/input/gamepad/id/XInputID.h"
#include "engine/math/FlxBasePoint.h"
#include "platform/GameInput.h"

using ID = FlxGamepadInputID;
using State = FlxInputState;
using platform::GameInput;
using platform::GameInputDevice;

namespace {
// Runs a fresh manager against the process-wide device list and records its signals as short
// strings. Plugging or removing a device reaches the manager at once, while a changed control
// value only shows in the gamepads after manager->update(). A gamepad's id is its index in
// _gamepads, and removal leaves a null entry there so that the other ids stay put. Several tests
// hold a Ref to a gamepad so they can inspect it after the manager has let it go.
struct ConnectionLog : Object {
  // In order of arrival: "+0" for a connection, "-0 live" for a disconnection, and "-0 live A" if
  // A was held at that moment.
  std::vector<std::string> events;
  void onConnected(FlxGamepad* g) { events.push_back("+" + std::to_string(g->id)); }
  void onDisconnected(FlxGamepad* g) {
    // Still whole: id, model and buttons readable, not yet destroyed.
    events.push_back("-" + std::to_string(g->id) + (g->connected ? " live" : " dead") +
                     (g->checkStatus(ID::A, State::PRESSED) ? " A" : ""));
  }
};

class FlxGamepadManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FlxBasePoint::initClass();
    GameInput::shutdown();  // no device left over from elsewhere
    // A new manager binds the devices already listed, so the list has to be empty by now for ids
    // to start from 0.
    manager = make<FlxGamepadManager>();
    manager->deviceConnected->add({log.get(), &ConnectionLog::onConnected});
    manager->deviceDisconnected->add({log.get(), &ConnectionLog::onDisconnected});
  }
  void TearDown() override {
    // Destroying comes first so that the manager has stopped listening before the device list is
    // shut down. Two tests have already destroyed it by this point, so destroy must accept a
    // second call.
    manager->destroy();
    GameInput::shutdown();
  }
  // Uses the name as the device id as well, so two devices plugged with the same name differ only
  // as objects. The gamepad exists when this returns, without an update.
  Ref<GameInputDevice> plug(const std::string& name) {
    auto d = make<GameInputDevice>(name, name);
    GameInput::addDevice(d);
    return d;
  }
  // Only writes the device's control; call manager->update() before asking a gamepad about it.
  // Controls are raw ids, such as 6 for A and 7 for B on XInput, and a value of 0 lets go.
  static void press(GameInputDevice* d, int control, double value = 1) { d->getControlAt(control)->value = value; }

  Ref<FlxGamepadManager> manager;
  Ref<ConnectionLog> log = make<ConnectionLog>();
};
}  // namespace

// Some names could fit more than one model, so the order of matching counts: "OUYA Logitech
// hybrid" must come out as OUYA, and "Joy-Con L+R" as SWITCH_PRO and not as a left or right half.
TEST(FlxGamepadManagerModels, ModelFromDeviceName) {
  const struct {
    const char* name;
    FlxGamepadModel model;
  } cases[] = {
      {"Xbox 360 Controller", FlxGamepadModel::XINPUT},
      {"XINPUT compatible input device", FlxGamepadModel::XINPUT},
      {"Wireless Controller", FlxGamepadModel::PS4},
      {"PS4_Controller", FlxGamepadModel::PS4},
      {"Nintendo RVL-CNT-01-TR", FlxGamepadModel::WII_REMOTE},
      {"Nintendo RVL-CNT-01", FlxGamepadModel::WII_REMOTE},
      {"Mayflash Wiimote PC Adapter", FlxGamepadModel::MAYFLASH_WII_REMOTE},
      {"Joy-Con (L)", FlxGamepadModel::SWITCH_JOYCON_LEFT},
      {"Joy-Con (R)", FlxGamepadModel::SWITCH_JOYCON_RIGHT},
      {"Joy-Con L+R", FlxGamepadModel::SWITCH_PRO},
      {"Pro Controller", FlxGamepadModel::SWITCH_PRO},
      {"Logitech Dual Action", FlxGamepadModel::LOGITECH},
      {"OUYA Logitech hybrid", FlxGamepadModel::OUYA},
      {"MFi Gamepad", FlxGamepadModel::MFI},
      {"Xbox One Controller", FlxGamepadModel::UNKNOWN},
      {"", FlxGamepadModel::UNKNOWN},
  };
  for (const auto& c : cases) EXPECT_EQ(FlxGamepadManager::getModelFromDeviceName(c.name), c.model) << c.name;
  EXPECT_EQ(FlxGamepadManager::getModelFromDeviceName(std::nullopt), FlxGamepadModel::UNKNOWN);
}

TEST_F(FlxGamepadManagerTest, DevicesGetIdsFromTheirPlaceAndLeaveEmptyEntries) {
  auto a = plug("Xbox 360 Controller");
  auto b = plug("Wireless Controller");
  EXPECT_EQ(log->events, (std::vector<std::string>{"+0", "+1"}));
  ASSERT_EQ(manager->get_numActiveGamepads(), 2);
  // These references keep both gamepads alive after the manager drops its own, so padA->connected
  // can still be read after the removal.
  Ref<FlxGamepad> padA = manager->_gamepads[0], padB = manager->_gamepads[1];
  EXPECT_EQ(padA->get_model(), FlxGamepadModel::XINPUT);
  EXPECT_EQ(padB->get_model(), FlxGamepadModel::PS4);
  EXPECT_TRUE(a->enabled);
  EXPECT_EQ(manager->firstActive, padA);
  EXPECT_EQ(manager->lastActive, padB);

  GameInput::removeDevice(a.get());
  EXPECT_EQ(log->events.back(), "-0 live");
  EXPECT_FALSE(padA->connected);
  EXPECT_EQ(manager->_gamepads[0], nullptr);
  EXPECT_EQ(manager->_activeGamepads[0], nullptr);
  // The reference is cleared and does not move on to B, which is still connected.
  EXPECT_EQ(manager->firstActive, nullptr);
  EXPECT_EQ(manager->lastActive, padB);
  EXPECT_EQ(padB->id, 1);
  EXPECT_EQ(manager->getByID(0), nullptr);
  EXPECT_EQ(manager->getByID(1), padB.get());
  EXPECT_EQ(manager->getByID(7), nullptr);

  // B now sits at place 0 of the platform's list and C at place 1, whose
  // gamepad still reads B: C takes the free id 0 and both pads keep working.
  auto c = plug("Pro Controller");
  EXPECT_EQ(log->events.back(), "+0");
  EXPECT_EQ(manager->_gamepads[1], padB);
  EXPECT_EQ(padB->_device, b);
  ASSERT_NE(manager->_gamepads[0], nullptr);
  EXPECT_EQ(manager->_gamepads[0]->_device, c);
  EXPECT_EQ(manager->_gamepads[0]->get_model(), FlxGamepadModel::SWITCH_PRO);
  // The active list has to take the new gamepad at the same index, replacing the null left by A.
  EXPECT_EQ(manager->_activeGamepads[0], manager->_gamepads[0]);
  press(b.get(), 6);
  press(c.get(), 7);
  manager->update();
  EXPECT_TRUE(padB->pressed->get_A());
  EXPECT_TRUE(manager->_gamepads[0]->pressed->get_B());
}

TEST_F(FlxGamepadManagerTest, EmptiedListStartsOverAtIdZero) {
  auto a = plug("Xbox 360 Controller");
  auto b = plug("Xbox 360 Controller");
  GameInput::removeDevice(a.get());
  GameInput::removeDevice(b.get());
  EXPECT_EQ(manager->get_numActiveGamepads(), 0);
  // The emptied entries remain, so the size of this list is not the number of connected gamepads.
  EXPECT_EQ(manager->_activeGamepads.size(), 2u);
  auto c = plug("Xbox 360 Controller");
  ASSERT_NE(manager->_gamepads[0], nullptr);
  EXPECT_EQ(manager->_gamepads[0]->_device, c);
  EXPECT_EQ(manager->_activeGamepads[0], manager->_gamepads[0]);
  EXPECT_EQ(manager->_activeGamepads[1], nullptr);
  // Removing a device no gamepad reads changes nothing.
  GameInput::removeDevice(a.get());
  // A device without a gamepad, or a null one, is ignored by the direct calls as well.
  manager->removeGamepad(a.get());
  manager->removeGamepad(nullptr);
  manager->addGamepad(nullptr);
  EXPECT_EQ(manager->get_numActiveGamepads(), 1);
}

TEST_F(FlxGamepadManagerTest, RemovedWhileHeldAndWithinOneStep) {
  auto a = plug("Xbox 360 Controller");
  press(a.get(), 6);
  manager->update();
  ASSERT_TRUE(manager->anyPressed(ID::A));
  GameInput::removeDevice(a.get());
  EXPECT_EQ(log->events.back(), "-0 live A");  // told before the gamepad goes
  EXPECT_FALSE(manager->anyPressed(ID::A));
  EXPECT_EQ(a->getControlAt(6)->value, 0);  // a removed device reads at rest
  // The only entry is now null, and the update has to step over it.
  manager->update();

  // Plugged and pulled between two steps.
  log->events.clear();
  auto b = plug("Wireless Controller");
  GameInput::removeDevice(b.get());
  manager->update();
  // Both signals went out while the device was plugged and pulled, with no update in between, and
  // the freed id 0 was used again.
  EXPECT_EQ(log->events, (std::vector<std::string>{"+0", "-0 live"}));
  EXPECT_EQ(manager->get_numActiveGamepads(), 0);
}

TEST_F(FlxGamepadManagerTest, ListenerMayDestroyTheManagerDuringRemoval) {
  auto a = plug("Xbox 360 Controller");
  auto b = plug("Xbox 360 Controller");
  // Its callback empties the manager while that manager is still inside the removal, so nothing
  // after the signal may rely on the entry still being there.
  struct Destroyer : Object {
    // A plain pointer; the fixture's own Ref keeps the manager alive through destroy.
    FlxGamepadManager* m = nullptr;
    int seen = 0;
    void on(FlxGamepad* g) {
      ++seen;
      EXPECT_EQ(g->get_model(), FlxGamepadModel::XINPUT);
      m->destroy();
    }
  };
  auto d = make<Destroyer>();
  d->m = manager.get();
  manager->deviceDisconnected->add({d.get(), &Destroyer::on});
  GameInput::removeDevice(a.get());
  EXPECT_EQ(d->seen, 1);
  EXPECT_TRUE(manager->_gamepads.empty());
  // Destroyed: no longer listening, no further signals.
  GameInput::removeDevice(b.get());
  plug("Xbox 360 Controller");
  // Still 1: neither the second removal nor the new device got through to the destroyed manager.
  EXPECT_EQ(d->seen, 1);
  EXPECT_TRUE(manager->_gamepads.empty());
  manager->update();
}

TEST_F(FlxGamepadManagerTest, ADestroyedManagerHandsOutNoGamepad) {
  auto a = plug("Xbox 360 Controller");
  auto b = plug("Wireless Controller");
  press(a.get(), 6);
  manager->update();
  // Held here because destroy drops the manager's references, and the connected flags are read
  // afterwards.
  Ref<FlxGamepad> padA = manager->getByID(0), padB = manager->getByID(1);
  ASSERT_TRUE(padA && padB);
  manager->destroy();
  EXPECT_FALSE(padA->connected);
  EXPECT_FALSE(padB->connected);
  // No query reaches a destroyed pad, by position, by activity or by id.
  for (int32_t position : {0, 1, 2}) EXPECT_EQ(manager->getByID(position), nullptr) << position;
  EXPECT_EQ(manager->getFirstActiveGamepad(), nullptr);
  EXPECT_EQ(manager->getFirstActiveGamepadID(), -1);
  EXPECT_EQ(manager->get_numActiveGamepads(), 0);
  EXPECT_FALSE(manager->anyButton());
  EXPECT_TRUE(manager->getActiveGamepads().empty());
  EXPECT_EQ(manager->firstActive, nullptr);
  EXPECT_EQ(manager->lastActive, nullptr);
}

TEST_F(FlxGamepadManagerTest, ManyDevicesEachGetAGamepad) {
  std::vector<Ref<GameInputDevice>> devices;
  for (int i = 0; i < 40; ++i) devices.push_back(plug("Xbox 360 Controller"));
  EXPECT_EQ(manager->get_numActiveGamepads(), 40);
  EXPECT_EQ(manager->_gamepads[39]->id, 39);
  press(devices[39].get(), 9);
  manager->update();
  EXPECT_EQ(manager->getFirstActiveGamepadID(), 39);
  // Removes ids 0, 2, up to 38, which is 20 of 40. The odd ids stay, so the list is left with gaps
  // throughout.
  for (int i = 0; i < 40; i += 2) GameInput::removeDevice(devices[static_cast<size_t>(i)].get());
  EXPECT_EQ(manager->get_numActiveGamepads(), 20);
}

TEST_F(FlxGamepadManagerTest, QueriesAcrossGamepads) {
  // NONE needs at least one gamepad that holds nothing. With no gamepads it is false, and with two
  // idle ones below it becomes true.
  EXPECT_FALSE(manager->anyPressed(ID::NONE));  // no gamepads at all
  EXPECT_EQ(manager->getFirstActiveGamepad(), nullptr);
  EXPECT_EQ(manager->getFirstActiveGamepadID(), -1);
  auto a = plug("Xbox 360 Controller");
  auto b = plug("Xbox 360 Controller");
  manager->update();
  EXPECT_EQ(manager->get_numActiveGamepads(), 2);
  EXPECT_EQ(manager->getFirstActiveGamepad(), nullptr);  // connected but idle
  EXPECT_TRUE(manager->anyPressed(ID::NONE));
  EXPECT_FALSE(manager->anyPressed(ID::ANY));

  press(b.get(), 7);       // B on the second pad
  press(b.get(), 0, 0.7);  // and its left stick to the right
  manager->update();
  EXPECT_TRUE(manager->anyJustPressed(ID::B));
  EXPECT_TRUE(manager->anyHasState(ID::ANY, State::JUST_PRESSED));
  EXPECT_TRUE(manager->anyPressed(ID::NONE));    // the first pad holds nothing
  EXPECT_FALSE(manager->anyPressed(ID::GUIDE));  // XInput has no raw id for it
  EXPECT_FALSE(manager->anyPressed(ID::DPAD));
  EXPECT_EQ(manager->getFirstActiveGamepadID(), 1);
  EXPECT_EQ(manager->getActiveGamepadIDs(), (std::vector<int32_t>{1}));
  // Ids passed in are kept at the front and the active ones appended, so {5} becomes {5, 1}, even
  // though no gamepad has id 5.
  EXPECT_EQ(manager->getActiveGamepadIDs({5}), (std::vector<int32_t>{5, 1}));
  EXPECT_EQ(manager->getActiveGamepads().size(), 1u);
  EXPECT_TRUE(manager->anyInput());
  EXPECT_TRUE(manager->anyButton());
  EXPECT_EQ(manager->anyMovedXAxis(XInputID::LEFT_ANALOG_STICK().get()), 0.7);
  EXPECT_EQ(manager->anyMovedYAxis(XInputID::LEFT_ANALOG_STICK().get()), 0);
  // A null stick counts as not moved and gives 0.
  EXPECT_EQ(manager->anyMovedXAxis(nullptr), 0);

  // Only B is let go; the stick's control stays at 0.7.
  press(b.get(), 7, 0);
  manager->update();
  EXPECT_TRUE(manager->anyJustReleased(ID::B));
  manager->globalDeadZone = 0.3;
  // The new dead zone shows on the connected gamepads at once, without an update.
  for (const auto& g : manager->_gamepads) EXPECT_EQ(g->get_deadZone(), 0.3);

  // Focus loss and resets release everything.
  manager->onFocusLost();
  // The device's stick control still reads 0.7. The gamepads' own states were released, and no
  // update has run since to read the device again.
  EXPECT_FALSE(manager->anyButton(State::PRESSED));
}

TEST_F(FlxGamepadManagerTest, DevicesListedBeforeTheManagerAreBoundAtOnce) {
  auto a = plug("Wireless Controller");
  auto second = make<FlxGamepadManager>();
  ASSERT_EQ(second->get_numActiveGamepads(), 1);
  EXPECT_EQ(second->_gamepads[0]->_device, a);
  EXPECT_EQ(second->_gamepads[0]->get_model(), FlxGamepadModel::PS4);
  // Destroying takes the gamepads down without disconnection signals.
  auto seen = make<ConnectionLog>();
  second->deviceDisconnected->add({seen.get(), &ConnectionLog::onDisconnected});
  // Taken before destroy, which empties the manager's list.
  Ref<FlxGamepad> pad = second->_gamepads[0];
  second->destroy();
  EXPECT_FALSE(pad->connected);
  EXPECT_TRUE(seen->events.empty());
  EXPECT_EQ(second->firstActive, nullptr);
  GameInput::removeDevice(a.get());
  EXPECT_TRUE(seen->events.empty());
}

TEST_F(FlxGamepadManagerTest, CreateAndRemoveByIdDirectly) {
  // Id 4 grows the list to five entries, and 0 to 3 stay null.
  FlxGamepad* g = manager->createByID(4, FlxGamepadModel::MFI);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(manager->_gamepads.size(), 5u);
  EXPECT_EQ(manager->createByID(4, FlxGamepadModel::PS4), g);  // existing one, model unchanged
  EXPECT_EQ(g->get_model(), FlxGamepadModel::MFI);
  // A negative id cannot be an index, so no gamepad is made.
  EXPECT_EQ(manager->createByID(-1), nullptr);
  manager->update();  // a gamepad without a device
  manager->removeByID(4);
  manager->removeByID(99);
  manager->removeByID(-3);
  EXPECT_EQ(manager->get_numActiveGamepads(), 0);
  // Removal by id sends the disconnection signal once, and the ids without a gamepad send none.
  // createByID sends no connection signal, or "+4" would stand first.
  EXPECT_EQ(log->events, (std::vector<std::string>{"-4 live"}));
}
