// Gamepad buttons, sticks, triggers and the directional pad as action
// inputs, fed by a virtual SDL controller whose events pass through the
// application's event pump into FlxG.gamepads, in frames of one or two
// update steps.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ActionsTestEnv.h"
#include "engine/input/actions/FlxActionAnalog.h"
#include "engine/input/actions/FlxActionDigital.h"
#include "engine/input/actions/FlxActionInputAnalogGamepad.h"
#include "engine/input/actions/FlxActionInputDigitalGamepad.h"
#include "engine/input/gamepad/FlxGamepadInputID.h"

using namespace actiontest;
using ID = FlxGamepadInputID;

namespace {

// Raw controls of the virtual controller (SDL's standard layout).
constexpr int kButtonA = 0, kButtonB = 1, kDpadUp = 11, kDpadDown = 12, kDpadLeft = 13, kDpadRight = 14;
constexpr int kLeftX = 0, kLeftTrigger = 4;

class GamepadActionTest : public AppActionGameTest {
 protected:
  // Each action's update in one step: its answer and its values.
  struct Read {
    bool on;
    double x, y;
    bool operator==(const Read&) const = default;
  };
  std::vector<Read> read(const std::vector<Ref<FlxActionAnalog>>& actions) {
    std::vector<Read> out;
    step([&] {
      for (const Ref<FlxActionAnalog>& a : actions) {
        a->update();
        out.push_back({a->triggered, std::round(a->get_x() * 1000) / 1000, std::round(a->get_y() * 1000) / 1000});
      }
    });
    return out;
  }
};

}  // namespace

TEST_F(GamepadActionTest, AButtonOnTheFirstActiveANamedOrAnyGamepad) {
  SDL_Joystick* pad = attachController();
  ASSERT_NE(pad, nullptr);
  std::vector<Ref<FlxActionDigital>> actions{
      make<FlxActionDigital>("jp")->addGamepad(ID::A, JP),
      make<FlxActionDigital>("first")->addGamepad(ID::A, P),
      make<FlxActionDigital>("all")->addGamepad(ID::A, P, FlxInputDeviceID::ALL),
      make<FlxActionDigital>("pad0")->addGamepad(ID::A, P, 0),
      make<FlxActionDigital>("pad2")->addGamepad(ID::A, P, 2),
      make<FlxActionDigital>("unmapped")->addGamepad(ID::EXTRA_0, P),
      make<FlxActionDigital>("pad0Up")->addGamepad(ID::A, JR, 0),
  };
  step();
  SDL_JoystickSetVirtualButton(pad, kButtonA, 1);
  EXPECT_EQ(answers(2, actions), (Answers{{true, false},
                                          {true, true},
                                          {true, true},
                                          {true, true},
                                          {false, false},
                                          {false, false},
                                          {false, false}}));

  // Pulled while held: every input of that pad is released, the named
  // gamepad's as well as the first active one's, with one just-released step.
  detachController(pad);
  EXPECT_EQ(answers(2, actions), (Answers{{false, false},
                                          {false, false},
                                          {false, false},
                                          {false, false},
                                          {false, false},
                                          {false, false},
                                          {true, false}}));
  auto firstReleased = make<FlxActionDigital>("fr")->addGamepad(ID::A, JR);
  std::vector<Ref<FlxActionDigital>> after{firstReleased};
  EXPECT_EQ(answers(1, after), (Answers{{false}}));  // a new input starts released
}

TEST_F(GamepadActionTest, AnyAndNoneButtons) {
  SDL_Joystick* pad = attachController();
  ASSERT_NE(pad, nullptr);
  std::vector<Ref<FlxActionDigital>> actions{
      make<FlxActionDigital>("anyUp")->addGamepad(ID::ANY, R, 0),
      make<FlxActionDigital>("anyDown")->addGamepad(ID::ANY, P, 0),
      make<FlxActionDigital>("none")->addGamepad(ID::NONE, P, 0),
  };
  EXPECT_EQ(answers(1, actions), (Answers{{true}, {false}, {true}}));
  SDL_JoystickSetVirtualButton(pad, kButtonB, 1);
  // `NONE` is off only in the step in which a button went down.
  EXPECT_EQ(answers(2, actions), (Answers{{true, true}, {true, true}, {false, true}}));
  auto input = make<FlxActionInputDigitalGamepad>(0, JP);
  EXPECT_EQ(input->toString(), "FlxActionInputDigitalGamepad{inputID:0,trigger:2,deviceID:-2,device:GAMEPAD,type:DIGITAL}");
}

TEST_F(GamepadActionTest, SticksTriggersAndTheDirectionalPad) {
  SDL_Joystick* pad = attachController();
  ASSERT_NE(pad, nullptr);
  using A = FlxInputAxis;
  std::vector<Ref<FlxActionAnalog>> actions{
      make<FlxActionAnalog>("stick")->addGamepad(ID::LEFT_ANALOG_STICK, P),
      make<FlxActionAnalog>("triggerEither")->addGamepad(ID::LEFT_TRIGGER, R),
      make<FlxActionAnalog>("triggerX")->addGamepad(ID::LEFT_TRIGGER, P, A::AXIS_X),
      make<FlxActionAnalog>("dpad")->addGamepad(ID::DPAD, P),
      make<FlxActionAnalog>("all")->addGamepad(ID::LEFT_ANALOG_STICK, R, A::AXIS_EITHER, FlxInputDeviceID::ALL),
      make<FlxActionAnalog>("button")->addGamepad(ID::A, R),
  };
  step();
  SDL_JoystickSetVirtualAxis(pad, kLeftX, 26214);          // 0.8 to the right
  SDL_JoystickSetVirtualAxis(pad, kLeftTrigger, 32767);    // fully in
  SDL_JoystickSetVirtualButton(pad, kDpadLeft, 1);
  SDL_JoystickSetVirtualButton(pad, kDpadRight, 1);        // left wins
  SDL_JoystickSetVirtualButton(pad, kDpadUp, 1);
  SDL_JoystickSetVirtualButton(pad, kDpadDown, 1);         // up wins
  SDL_JoystickSetVirtualButton(pad, kButtonA, 1);
  EXPECT_EQ(read(actions), (std::vector<Read>{{true, 0.8, 0},
                                              {true, 1, 0},  // y of a trigger is always still
                                              {true, 1, 0},
                                              {true, -1, -1},
                                              {true, 0, 0},  // ALL leaves the input at rest
                                              {true, 0, 0}}));  // a button id feeds no values
  // Stick pulled out: the stick input stops, then rests.
  auto stopped = make<FlxActionAnalog>("stopped")->addGamepad(ID::LEFT_ANALOG_STICK, JR, A::AXIS_EITHER, 0);
  std::vector<Ref<FlxActionAnalog>> stopping{stopped};
  read(stopping);
  detachController(pad);
  EXPECT_EQ(read(stopping), (std::vector<Read>{{true, 0, 0}}));
  EXPECT_EQ(read(stopping), (std::vector<Read>{{false, 0, 0}}));
}
