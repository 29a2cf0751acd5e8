#pragma once
// Text fields driven as the program drives them: a game in a hidden window,
// SDL key, text-input and mouse events pushed onto SDL's queue and read by
// the application's event pump, one update step per frame.

#include <SDL2/SDL.h>

#include <string>
#include <utility>
#include <vector>

#include "../../input/PointerTestEnv.h"
#include "UITestEnv.h"
#include "engine/FlxState.h"
#include "engine/addons/ui/FlxInputText.h"
#include "platform/BitmapData.h"
#include "tests/fixtures/SdlEvents.h"

class InputTextEnv : public PointerTestEnv {
 protected:
  void SetUp() override {
    startGame();
    step();  // the first state is running
  }

  // Makes a screen that records the widget events it receives the current
  // state.
  uitest::UIScreen* useUIScreen() {
    auto screen = make<uitest::UIScreen>();
    FlxG::switchState(screen);
    step();
    return screen.get();
  }
  // The names of the events a screen received, with their data.
  static std::vector<std::string> eventsOf(const uitest::EventLog& screen) {
    std::vector<std::string> out;
    for (const uitest::Received& r : screen.events) out.push_back(r.name + "|" + r.data.toString());
    return out;
  }

  // A field on the current state, logging every callback as "text|action".
  template <class Field = FlxInputText, class... A>
  Ref<Field> addField(A&&... args) {
    auto f = make<Field>(std::forward<A>(args)...);
    f->callback = [this](const std::string& text, const std::string& action) { log.push_back(text + "|" + action); };
    FlxG::get_state()->add(f);
    return f;
  }

  // A key pressed and released; with `typed`, the text the system's text
  // input sends behind the key-down (as it does for character keys).
  void key(SDL_Scancode sc, const char* typed = nullptr, Uint16 mod = KMOD_NUM) {
    push(bt_test::keyEvent(SDL_KEYDOWN, sc, mod));
    if (typed) push(bt_test::textEvent(typed));
    push(bt_test::keyEvent(SDL_KEYUP, sc, mod));
    app->pumpEvents();
  }
  // Text committed by an input method, with no key of its own.
  void commit(const char* text) {
    push(bt_test::textEvent(text));
    app->pumpEvents();
  }
  // Letters typed one key each (a-z, 0-9 and '.' by their own keys).
  void typeKeys(const std::string& ascii) {
    for (char c : ascii) {
      const char s[2] = {c, 0};
      SDL_Scancode sc = SDL_SCANCODE_SPACE;
      if (c >= 'a' && c <= 'z') sc = static_cast<SDL_Scancode>(SDL_SCANCODE_A + (c - 'a'));
      else if (c >= '1' && c <= '9') sc = static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (c - '1'));
      else if (c == '0') sc = SDL_SCANCODE_0;
      else if (c == '.') sc = SDL_SCANCODE_PERIOD;
      else if (c == '-') sc = SDL_SCANCODE_MINUS;
      key(sc, s);
    }
  }
  // A left click at (x, y): pressed in one frame, released in the next.
  void click(int x, int y) {
    pushMotion(x, y);
    pushButton(true, SDL_BUTTON_LEFT, x, y);
    step();
    pushButton(false, SDL_BUTTON_LEFT, x, y);
    step();
  }
  // The window's picture after one more frame (straight ARGB).
  Ref<platform::BitmapData> picture() {
    step();
    return bt_test::frame(*app);
  }

  std::vector<std::string> log;
};
