// FlxG.gamepads fed by a real SDL controller: a virtual controller with
// the standard layout is attached, pressed, pushed and pulled under the
// headless video driver; its events pass through the application's event
// pump, and the game's update steps turn them into gamepad states.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/fixtures/VirtualController.h"
#include "../../EngineObjectsEnv.h"
#include "../../GameOnStage.h"
#include "engine/FlxG.h"
#include "engine/FlxGame.h"
#include "engine/FlxState.h"
#include "engine/input/FlxInputState.h"
#include "engine/input/gamepad/FlxGamepadInputID.h"
#include "engine/input/gamepad/FlxGamepadManager.h"
#include "engine/system/frontEnds/InputFrontEnd.h"
#include "platform/Application.h"
#include "platform/GameInput.h"

using ID = FlxGamepadInputID;

namespace {

struct Seen : Object {
  std::vector<std::string> events;
  void connected(FlxGamepad* g) { events.push_back("connected " + std::to_string(g->id)); }
  void disconnected(FlxGamepad* g) {
    events.push_back("disconnected " + std::to_string(g->id) + (g->pressed->get_A() ? " holding A" : ""));
  }
};

class FlxGamepadControllerTest : public ::testing::Test, public GameOnStage {
 protected:
  void SetUp() override {
    app = bt_test::makeControllerApp(32, 32);
    ASSERT_TRUE(app);
    initEngineObjects();
    makeGame([] { return make<FlxState>(); });
    start();
    ASSERT_TRUE(FlxG::gamepads);
    FlxG::gamepads->deviceConnected->add({seen.get(), &Seen::connected});
    FlxG::gamepads->deviceDisconnected->add({seen.get(), &Seen::disconnected});
  }
  void TearDown() override {
    bt_test::detachAllVirtualControllers(app.get());
    dropGame();
    FlxG::shutdown();
    platform::GameInput::shutdown();
  }
  SDL_Joystick* attach() { return bt_test::attachVirtualController(*app); }
  static void detach(SDL_Joystick* j) { bt_test::detachVirtualController(j); }
  // Pumps the window events, then runs exactly one update step of the game.
  void pumpAndStep() {
    app->pumpEvents();
    frame(static_cast<int32_t>(std::ceil(game->_stepMS - game->_accumulator)));
  }

  Ref<platform::Application> app;
  Ref<Seen> seen = make<Seen>();
};

}  // namespace

TEST_F(FlxGamepadControllerTest, GamepadsAreFourthInTheInputList) {
  ASSERT_FALSE(FlxG::inputs->list.empty());
  EXPECT_EQ(FlxG::inputs->list.back().get(), FlxG::gamepads.get());
  EXPECT_LE(FlxG::inputs->list.size(), 4u);
}

TEST_F(FlxGamepadControllerTest, ButtonsAndSticksReachTheGame) {
  SDL_Joystick* j = attach();
  ASSERT_NE(j, nullptr);
  EXPECT_EQ(seen->events, (std::vector<std::string>{"connected 0"}));
  ASSERT_EQ(FlxG::gamepads->get_numActiveGamepads(), 1);
  FlxGamepad* pad = FlxG::gamepads->_gamepads[0].get();
  EXPECT_EQ(pad->get_model(), FlxGamepadModel::UNKNOWN);  // "Virtual Controller": read as XInput
  EXPECT_EQ(pad->get_name(), "Virtual Controller");
  pumpAndStep();
  EXPECT_EQ(FlxG::gamepads->getFirstActiveGamepad(), nullptr);

  SDL_JoystickSetVirtualButton(j, 0, 1);  // A
  pumpAndStep();
  EXPECT_TRUE(FlxG::gamepads->anyJustPressed(ID::A));
  EXPECT_EQ(FlxG::gamepads->getFirstActiveGamepadID(), 0);
  pumpAndStep();
  EXPECT_FALSE(FlxG::gamepads->anyJustPressed(ID::A));
  EXPECT_TRUE(FlxG::gamepads->anyPressed(ID::A));
  SDL_JoystickSetVirtualButton(j, 0, 0);
  pumpAndStep();
  EXPECT_TRUE(FlxG::gamepads->anyJustReleased(ID::A));

  SDL_JoystickSetVirtualAxis(j, 0, 26214);  // left stick 0.8 to the right
  SDL_JoystickSetVirtualButton(j, 11, 1);   // d-pad up
  pumpAndStep();
  EXPECT_NEAR(pad->getXAxis(ID::LEFT_ANALOG_STICK), 0.8, 1e-4);
  EXPECT_EQ(pad->getYAxis(ID::LEFT_ANALOG_STICK), 0);
  EXPECT_TRUE(pad->justPressed->get_LEFT_STICK_DIGITAL_RIGHT());
  EXPECT_TRUE(pad->analog->justMoved->get_LEFT_STICK());
  EXPECT_TRUE(pad->pressed->get_DPAD_UP());
  SDL_JoystickSetVirtualAxis(j, 5, 32767);  // right trigger fully in
  pumpAndStep();
  EXPECT_EQ(pad->analog->value->get_RIGHT_TRIGGER(), 1.0);
  EXPECT_TRUE(pad->pressed->get_RIGHT_TRIGGER());
}

TEST_F(FlxGamepadControllerTest, PulledWhileHeldAndPluggedBackIn) {
  SDL_Joystick* j = attach();
  SDL_JoystickSetVirtualButton(j, 0, 1);
  pumpAndStep();
  ASSERT_TRUE(FlxG::gamepads->anyPressed(ID::A));
  detach(j);
  pumpAndStep();
  EXPECT_EQ(seen->events.back(), "disconnected 0 holding A");
  EXPECT_EQ(FlxG::gamepads->get_numActiveGamepads(), 0);
  EXPECT_FALSE(FlxG::gamepads->anyPressed(ID::A));
  EXPECT_EQ(FlxG::gamepads->getByID(0), nullptr);

  // A new controller takes the freed place and starts at rest.
  attach();
  pumpAndStep();
  EXPECT_EQ(seen->events.back(), "connected 0");
  ASSERT_NE(FlxG::gamepads->getByID(0), nullptr);
  EXPECT_FALSE(FlxG::gamepads->anyPressed(ID::A));
}

TEST_F(FlxGamepadControllerTest, StateSwitchReleasesTheGamepads) {
  SDL_Joystick* j = attach();
  SDL_JoystickSetVirtualButton(j, 1, 1);  // B
  pumpAndStep();
  ASSERT_TRUE(FlxG::gamepads->anyPressed(ID::B));
  FlxG::inputs->onStateSwitch();
  EXPECT_FALSE(FlxG::gamepads->anyPressed(ID::B));
  pumpAndStep();  // still held on the controller: pressed again
  EXPECT_TRUE(FlxG::gamepads->anyJustPressed(ID::B));
}
