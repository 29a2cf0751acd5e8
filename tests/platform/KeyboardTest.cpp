#include "platform/Keyboard.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "RenderHarness.h"
#include "platform/KeyboardEvent.h"

using namespace platform;

namespace {

struct KeyLog : Object {
  std::vector<std::tuple<std::string, int, int>> events;
  void onKey(KeyboardEvent& e) { events.emplace_back(e.type(), e.keyCode, e.charCode); }
};

SDL_Event keyEvent(Uint32 type, SDL_Scancode sc, Uint16 mod = KMOD_NUM) {
  SDL_Event e{};
  e.type = type;
  e.key.type = type;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.scancode = sc;
  e.key.keysym.sym = SDL_GetKeyFromScancode(sc);
  e.key.keysym.mod = mod;
  return e;
}

}  // namespace

TEST(KeyboardTest, SdlKeyEventsArriveWithEngineCodesAndCharacters) {
  auto app = bt_test::makeApp(32, 32);
  ASSERT_TRUE(app);
  auto log = make<KeyLog>();
  app->stage().addEventListener(KeyboardEvent::KEY_DOWN, Listener(log.get(), &KeyLog::onKey));
  app->stage().addEventListener(KeyboardEvent::KEY_UP, Listener(log.get(), &KeyLog::onKey));
  struct Case {
    SDL_Scancode sc;
    Uint16 mod;
    int keyCode, charCode;
  };
  const Case cases[] = {
      {SDL_SCANCODE_A, KMOD_NUM, 65, 'a'},
      {SDL_SCANCODE_A, KMOD_NUM | KMOD_LSHIFT, 65, 'A'},
      {SDL_SCANCODE_Z, KMOD_CAPS, 90, 'Z'},
      {SDL_SCANCODE_E, 0, 69, 'e'},
      {SDL_SCANCODE_P, 0, 80, 'p'},
      {SDL_SCANCODE_0, 0, 48, '0'},
      {SDL_SCANCODE_1, KMOD_LSHIFT, 49, '!'},
      {SDL_SCANCODE_9, 0, 57, '9'},
      {SDL_SCANCODE_KP_0, KMOD_NUM, 96, '0'},
      {SDL_SCANCODE_KP_9, KMOD_NUM, 105, '9'},
      {SDL_SCANCODE_KP_PLUS, KMOD_NUM, 107, '+'},
      {SDL_SCANCODE_KP_MINUS, KMOD_NUM, 109, '-'},
      {SDL_SCANCODE_KP_PERIOD, KMOD_NUM, 110, '.'},
      {SDL_SCANCODE_KP_MULTIPLY, KMOD_NUM, 106, '*'},
      {SDL_SCANCODE_KP_DIVIDE, KMOD_NUM, 111, '/'},
      {SDL_SCANCODE_MINUS, 0, 189, '-'},
      {SDL_SCANCODE_MINUS, KMOD_RSHIFT, 189, '_'},
      {SDL_SCANCODE_EQUALS, KMOD_LSHIFT, 187, '+'},
      {SDL_SCANCODE_LEFTBRACKET, 0, 219, '['},
      {SDL_SCANCODE_RIGHTBRACKET, KMOD_LSHIFT, 221, '}'},
      {SDL_SCANCODE_BACKSLASH, 0, 220, '\\'},
      {SDL_SCANCODE_SEMICOLON, 0, 186, ';'},
      {SDL_SCANCODE_APOSTROPHE, KMOD_LSHIFT, 222, '"'},
      {SDL_SCANCODE_COMMA, 0, 188, ','},
      {SDL_SCANCODE_PERIOD, 0, 190, '.'},
      {SDL_SCANCODE_SLASH, 0, 191, '/'},
      {SDL_SCANCODE_GRAVE, 0, 192, '`'},
      {SDL_SCANCODE_LEFT, 0, 37, 0},
      {SDL_SCANCODE_UP, 0, 38, 0},
      {SDL_SCANCODE_RIGHT, 0, 39, 0},
      {SDL_SCANCODE_DOWN, 0, 40, 0},
      {SDL_SCANCODE_SPACE, 0, 32, ' '},
      {SDL_SCANCODE_RETURN, 0, 13, 13},
      {SDL_SCANCODE_TAB, 0, 9, 9},
      {SDL_SCANCODE_ESCAPE, 0, 27, 27},
      {SDL_SCANCODE_BACKSPACE, 0, 8, 8},
      {SDL_SCANCODE_DELETE, 0, 46, 127},
      {SDL_SCANCODE_F1, 0, 112, 0},
      {SDL_SCANCODE_F12, 0, 123, 0},
      {SDL_SCANCODE_LSHIFT, KMOD_LSHIFT, 16, 0},
      {SDL_SCANCODE_RCTRL, KMOD_RCTRL, 17, 0},
      {SDL_SCANCODE_HOME, 0, 36, 0},
      {SDL_SCANCODE_PAGEDOWN, 0, 34, 0},
  };
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  for (const Case& c : cases) {
    log->events.clear();
    SDL_Event down = keyEvent(SDL_KEYDOWN, c.sc, c.mod), up = keyEvent(SDL_KEYUP, c.sc, c.mod);
    ASSERT_EQ(SDL_PushEvent(&down), 1);
    ASSERT_EQ(SDL_PushEvent(&up), 1);
    app->pumpEvents();
    ASSERT_EQ(log->events.size(), 2u) << SDL_GetScancodeName(c.sc);
    EXPECT_EQ(std::get<0>(log->events[0]), "keyDown");
    EXPECT_EQ(std::get<1>(log->events[0]), c.keyCode) << SDL_GetScancodeName(c.sc);
    EXPECT_EQ(std::get<2>(log->events[0]), c.charCode) << SDL_GetScancodeName(c.sc);
    EXPECT_EQ(std::get<0>(log->events[1]), "keyUp");
    EXPECT_EQ(std::get<1>(log->events[1]), c.keyCode);
  }
}

// The engine corrects some native "charCode_keyCode" pairs to other keys.
// No key of ours may ever produce one of those pairs by accident.
TEST(KeyboardTest, NoKeyProducesANativeCorrectionPair) {
  std::set<std::pair<int, int>> rows = {{0, 64},   {0, 65},   {0, 67},   {0, 69},   {0, 73},   {0, 266},
                                        {123, 222}, {125, 187}, {126, 233}, {48, 224}, {49, 38},  {50, 233},
                                        {51, 34},  {52, 222}, {53, 40},  {54, 189}, {55, 232}, {56, 95},
                                        {57, 231}, {43, 75},  {45, 77},  {47, 79},  {46, 78},  {42, 74}};
  for (int k = 80; k <= 90; ++k) rows.insert({0, k});
  for (int c = 48; c <= 57; ++c) rows.insert({c, 64 + (c - 48)});
  for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc) {
    int code = Keyboard::keyCodeFromScancode(sc);
    if (code == 0) continue;
    for (int m = 0; m < 8; ++m) {
      Keyboard::Modifiers mods{(m & 1) != 0, (m & 2) != 0, (m & 4) != 0};
      int ch = Keyboard::charCodeFor(sc, mods);
      EXPECT_EQ(rows.count({ch, code}), 0u) << SDL_GetScancodeName(static_cast<SDL_Scancode>(sc));
    }
  }
}
