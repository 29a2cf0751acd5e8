#pragma once
// Widgets driven by every input the widget cursor reads: real SDL mouse,
// key and virtual-controller events go through the application's event
// pump, and each step runs one update of the game whose current state is a
// recording UI screen.

#include <SDL2/SDL.h>

#include "WidgetPointerEnv.h"
#include "engine/input/gamepad/FlxGamepad.h"
#include "engine/input/gamepad/FlxGamepadManager.h"
#include "platform/GameInput.h"
#include "tests/fixtures/SdlEvents.h"
#include "tests/fixtures/VirtualController.h"

class CursorInputEnv : public WidgetPointerEnv {
 protected:
  void SetUp() override {
    // A hidden window never has the focus; SDL drops controller input of
    // programs without it unless told otherwise. The device list starts
    // afresh for every test.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    platform::GameInput::shutdown();
    WidgetPointerEnv::SetUp();
  }
  void TearDown() override {
    bt_test::detachAllVirtualControllers(app.get());
    WidgetPointerEnv::TearDown();
    platform::GameInput::shutdown();
  }

  static void key(bool down, SDL_Scancode sc, Uint16 mod = KMOD_NUM) {
    push(bt_test::keyEvent(down ? SDL_KEYDOWN : SDL_KEYUP, sc, mod));
  }
  // A key pressed in one step and let go in the next.
  void tap(SDL_Scancode sc, Uint16 mod = KMOD_NUM) {
    key(true, sc, mod);
    step();
    key(false, sc, mod);
    step();
  }

  // A virtual controller with the standard layout: buttons 0 A, 9 and 10
  // the shoulders, 11 to 14 the d-pad up, down, left, right; axes 0 and 1
  // the left stick, 2 and 3 the right one.
  SDL_Joystick* attachPad() { return bt_test::attachVirtualController(*app); }
  // A controller attached and seen by one step: the engine's gamepad of it
  // (null on failure, with the test failed).
  Ref<FlxGamepad> attachGamepad(SDL_Joystick*& joystick) {
    joystick = attachPad();
    EXPECT_NE(joystick, nullptr);
    step();
    Ref<FlxGamepad> gamepad(FlxG::gamepads ? FlxG::gamepads->getByID(0) : nullptr);
    EXPECT_TRUE(gamepad);
    return joystick ? gamepad : nullptr;
  }
  // A controller button pressed in one step and let go in the next.
  void tapButton(SDL_Joystick* pad, int button) {
    SDL_JoystickSetVirtualButton(pad, button, 1);
    step();
    SDL_JoystickSetVirtualButton(pad, button, 0);
    step();
  }
};
