// Real SDL key events, pushed into SDL's queue and read by the platform's
// event pump, reach `FlxG.keys` of a game on the application's stage with
// the engine's key codes: every key the game's default bindings use.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "KeyboardGameEnv.h"
#include "engine/FlxGame.h"
#include "engine/input/keyboard/FlxKeyboard.h"
#include "platform/Application.h"
#include "platform/Stage.h"
#include "tests/fixtures/SdlEvents.h"

namespace {

using bt_test::keyEvent;
using bt_test::textEvent;

class KeyboardSdlTest : public KeyboardGameEnv {};
}  // namespace

TEST_F(KeyboardSdlTest, EveryDefaultBindingKeyReachesTheKeyboardWithItsCode) {
  struct Case {
    SDL_Scancode sc;
    int32_t code;
    const char* typed;  // what the system's text input sends behind the key-down, if anything
    Uint16 mod = KMOD_NUM;
  };
  const Case cases[] = {
      {SDL_SCANCODE_A, 65, "a"},          {SDL_SCANCODE_LEFT, 37, nullptr},   {SDL_SCANCODE_S, 83, "s"},
      {SDL_SCANCODE_DOWN, 40, nullptr},   {SDL_SCANCODE_W, 87, "w"},          {SDL_SCANCODE_UP, 38, nullptr},
      {SDL_SCANCODE_D, 68, "d"},          {SDL_SCANCODE_RIGHT, 39, nullptr},  {SDL_SCANCODE_SPACE, 32, " "},
      {SDL_SCANCODE_RETURN, 13, nullptr}, {SDL_SCANCODE_BACKSPACE, 8, nullptr}, {SDL_SCANCODE_ESCAPE, 27, nullptr},
      {SDL_SCANCODE_R, 82, "r"},          {SDL_SCANCODE_0, 48, "0"},          {SDL_SCANCODE_KP_PLUS, 107, "+"},
      {SDL_SCANCODE_EQUALS, 187, "="},    {SDL_SCANCODE_KP_MINUS, 109, "-"},  {SDL_SCANCODE_MINUS, 189, "-"},
      {SDL_SCANCODE_7, 55, "7"},          {SDL_SCANCODE_8, 56, "8"},
      // Typed with Control (no text input) or shift, the letters stay letters.
      {SDL_SCANCODE_R, 82, nullptr, KMOD_LCTRL}, {SDL_SCANCODE_S, 83, nullptr, KMOD_RCTRL},
      {SDL_SCANCODE_W, 87, nullptr, KMOD_LCTRL | KMOD_LSHIFT}, {SDL_SCANCODE_EQUALS, 187, "+", KMOD_LSHIFT},
      // Numbers with the number lock off.
      {SDL_SCANCODE_KP_PLUS, 107, "+", KMOD_NONE}, {SDL_SCANCODE_KP_MINUS, 109, "-", KMOD_NONE}};
  for (bool withText : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(SDL_GetScancodeName(c.sc)) + (withText ? " with text" : ""));
      if (withText && c.typed)
        push({keyEvent(SDL_KEYDOWN, c.sc, c.mod), textEvent(c.typed)});
      else
        push({keyEvent(SDL_KEYDOWN, c.sc, c.mod)});
      step();
      EXPECT_EQ(FlxG::keys->firstJustPressed(), c.code);
      EXPECT_TRUE(FlxG::keys->checkStatus(c.code, FlxInputState::JUST_PRESSED));
      step();
      EXPECT_EQ(FlxG::keys->firstPressed(), c.code);
      EXPECT_TRUE(FlxG::keys->justPressed->get_NONE());
      push({keyEvent(SDL_KEYUP, c.sc, c.mod)});
      step();
      EXPECT_EQ(FlxG::keys->firstJustReleased(), c.code);
      EXPECT_TRUE(FlxG::keys->pressed->get_NONE());
      step();
      EXPECT_EQ(FlxG::keys->firstJustReleased(), -1);
    }
  }
}

// A key the layout gives another character (here the key right of zero,
// typing "}" with AltGr on a French layout) resolves the same on the way up
// though the key-up comes with other modifiers: no key stays held.
TEST_F(KeyboardSdlTest, AKeyUpResolvesLikeItsKeyDown) {
  push({keyEvent(SDL_KEYDOWN, SDL_SCANCODE_EQUALS, KMOD_RALT), textEvent("}")});
  step();
  const int32_t down = FlxG::keys->firstJustPressed();
  EXPECT_NE(down, -1);
  push({keyEvent(SDL_KEYUP, SDL_SCANCODE_EQUALS, KMOD_NONE)});
  step();
  EXPECT_EQ(FlxG::keys->firstJustReleased(), down);
  EXPECT_TRUE(FlxG::keys->pressed->get_NONE());
}
