// Game controllers through SDL: a virtual controller (SDL's virtual
// joystick with the standard controller layout) is attached, driven and
// detached under the headless video driver, and its events go through the
// application's event pump into the game-input device list.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RenderHarness.h"
#include "platform/GameInput.h"

using namespace platform;

namespace {

struct DeviceLog : Object {
  std::vector<std::string> events;
  void on(GameInputEvent& e) { events.push_back(e.type() + " " + (e.device ? e.device->name() : "?")); }
};

class GameInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A hidden test window never has the focus, and SDL drops controller
    // input of unfocused programs unless told otherwise.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    app = bt_test::makeApp(32, 32);
    ASSERT_TRUE(app);
    GameInput::shutdown();
    ASSERT_TRUE(GameInput::initialize());
    input = make<GameInput>();
    input->addEventListener(GameInputEvent::DEVICE_ADDED, Listener(log.get(), &DeviceLog::on));
    input->addEventListener(GameInputEvent::DEVICE_REMOVED, Listener(log.get(), &DeviceLog::on));
  }
  void TearDown() override {
    while (!attached.empty()) detach(attached.back());
    app->pumpEvents();
    input = nullptr;
    GameInput::shutdown();
  }
  // A virtual controller: 6 axes, 15 buttons, laid out as SDL's standard controller.
  int attach() {
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
    EXPECT_GE(index, 0) << SDL_GetError();
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
    attached.push_back(id);
    return id;
  }
  void detach(SDL_JoystickID id) {
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    std::erase(attached, id);
  }
  // The opened joystick of a listed virtual controller.
  static SDL_Joystick* joystick(SDL_JoystickID id) { return SDL_JoystickFromInstanceID(id); }
  static double control(int device, int index) { return GameInput::getDeviceAt(device)->getControlAt(index)->value; }

  Ref<Application> app;
  Ref<GameInput> input;
  Ref<DeviceLog> log = make<DeviceLog>();
  std::vector<SDL_JoystickID> attached;
};

}  // namespace

TEST_F(GameInputTest, VirtualControllerArrivesThroughThePumpWithTheStandardControls) {
  attach();
  EXPECT_EQ(GameInput::numDevices(), 0);  // nothing before the pump delivers it
  app->pumpEvents();
  ASSERT_EQ(GameInput::numDevices(), 1);
  GameInputDevice* d = GameInput::getDeviceAt(0);
  EXPECT_EQ(d->name(), "Virtual Controller");
  EXPECT_EQ(d->numControls(), 21);
  EXPECT_EQ(d->getControlAt(0)->id(), "AXIS_LEFT_X");
  EXPECT_EQ(d->getControlAt(6)->id(), "BUTTON_A");
  EXPECT_EQ(d->getControlAt(20)->id(), "BUTTON_DPAD_RIGHT");
  EXPECT_EQ(d->getControlAt(4)->minValue(), 0);
  EXPECT_EQ(d->getControlAt(1)->minValue(), -1);
  EXPECT_EQ(d->getControlAt(21), nullptr);
  EXPECT_EQ(d->getControlAt(-1), nullptr);
  EXPECT_EQ(GameInput::getDeviceAt(1), nullptr);
  EXPECT_EQ(log->events, (std::vector<std::string>{"deviceAdded Virtual Controller"}));
  for (int i = 0; i < 21; ++i) EXPECT_EQ(control(0, i), 0) << i;
}

TEST_F(GameInputTest, ButtonsAndAxesChangeThroughThePump) {
  const SDL_JoystickID id = attach();
  app->pumpEvents();
  ASSERT_EQ(GameInput::numDevices(), 1);
  SDL_Joystick* j = joystick(id);
  ASSERT_NE(j, nullptr);
  // Joystick button n is controller button n (A, B, X, Y, back, guide,
  // start, sticks, shoulders, d-pad up, down, left, right).
  SDL_JoystickSetVirtualButton(j, 0, 1);   // A
  SDL_JoystickSetVirtualButton(j, 14, 1);  // d-pad right
  SDL_JoystickSetVirtualAxis(j, 0, 32767);
  SDL_JoystickSetVirtualAxis(j, 1, -32768);
  SDL_JoystickSetVirtualAxis(j, 4, 32767);  // a trigger fully in
  EXPECT_EQ(control(0, 6), 0);  // not before the pump
  app->pumpEvents();
  EXPECT_EQ(control(0, 6), 1);
  EXPECT_EQ(control(0, 20), 1);
  EXPECT_EQ(control(0, 7), 0);
  EXPECT_EQ(control(0, 0), 1.0);
  EXPECT_EQ(control(0, 1), -1.0);  // -32768 is clamped to the bottom of the range
  EXPECT_EQ(control(0, 4), 1.0);
  SDL_JoystickSetVirtualButton(j, 0, 0);
  SDL_JoystickSetVirtualAxis(j, 0, 0);
  SDL_JoystickSetVirtualAxis(j, 4, -32768);  // the trigger's whole joystick range maps to 0..1
  app->pumpEvents();
  EXPECT_EQ(control(0, 6), 0);
  EXPECT_EQ(control(0, 0), 0);
  EXPECT_EQ(control(0, 4), 0);
}

TEST_F(GameInputTest, RemovalLeavesTheListAndTheDeviceAtRest) {
  const SDL_JoystickID first = attach();
  attach();
  app->pumpEvents();
  ASSERT_EQ(GameInput::numDevices(), 2);
  Ref<GameInputDevice> held(GameInput::getDeviceAt(0));
  Ref<GameInputDevice> second(GameInput::getDeviceAt(1));
  held->enabled = true;
  SDL_JoystickSetVirtualButton(joystick(first), 2, 1);
  app->pumpEvents();
  ASSERT_EQ(held->getControlAt(8)->value, 1);
  detach(first);  // pulled while a button is held
  app->pumpEvents();
  ASSERT_EQ(GameInput::numDevices(), 1);
  EXPECT_EQ(GameInput::getDeviceAt(0), second.get());  // the one behind moved up
  EXPECT_FALSE(held->connected());
  EXPECT_FALSE(held->enabled);
  EXPECT_EQ(held->getControlAt(8)->value, 0);
  EXPECT_EQ(log->events.back(), "deviceRemoved Virtual Controller");
  // A later removal event for the same device changes nothing.
  GameInput::removeDevice(held.get());
  EXPECT_EQ(GameInput::numDevices(), 1);
}

TEST_F(GameInputTest, AttachedAndDetachedBeforeThePumpLeavesNothing) {
  const SDL_JoystickID id = attach();
  detach(id);
  app->pumpEvents();
  EXPECT_EQ(GameInput::numDevices(), 0);
  // Whatever was announced was also taken back.
  int added = 0, removed = 0;
  for (const auto& e : log->events) (e.rfind("deviceAdded", 0) == 0 ? added : removed)++;
  EXPECT_EQ(added, removed);
}

TEST_F(GameInputTest, ControllersPresentAtStartAreListedOnce) {
  GameInput::shutdown();
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0);  // keeps the virtual joystick across the restart
  attach();
  ASSERT_TRUE(GameInput::initialize());
  EXPECT_EQ(GameInput::numDevices(), 1);  // listed by the start-up scan, before any pump
  app->pumpEvents();                      // the queued addition is the same controller
  EXPECT_EQ(GameInput::numDevices(), 1);
  while (!attached.empty()) detach(attached.back());
  app->pumpEvents();
  EXPECT_EQ(GameInput::numDevices(), 0);
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

TEST_F(GameInputTest, DevicesMadeByHandUseTheSamePath) {
  auto d = make<GameInputDevice>("hand", "Hand Pad");
  GameInput::addDevice(d);
  GameInput::addDevice(d);  // already listed
  GameInput::addDevice(nullptr);
  EXPECT_EQ(GameInput::numDevices(), 1);
  EXPECT_TRUE(d->connected());
  GameInput::removeDevice(d.get());
  GameInput::removeDevice(nullptr);
  EXPECT_EQ(log->events, (std::vector<std::string>{"deviceAdded Hand Pad", "deviceRemoved Hand Pad"}));
  // An object that stops listening hears nothing more.
  input = nullptr;
  GameInput::addDevice(d);
  EXPECT_EQ(log->events.size(), 2u);
  GameInput::removeDevice(d.get());
}
