#include "platform/Keyboard.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "RenderHarness.h"
#include "platform/KeyboardEvent.h"
#include "platform/TextEvent.h"
#include "tests/fixtures/SdlEvents.h"

using namespace platform;
using bt_test::keyEvent;
using bt_test::textEvent;

namespace {

struct KeyLog : Object {
  std::vector<std::tuple<std::string, int, int>> events;
  void onKey(KeyboardEvent& e) { events.emplace_back(e.type(), e.keyCode, e.charCode); }
};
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

namespace {

struct TextLog : Object {
  std::vector<std::string> texts;
  void onText(TextEvent& e) { texts.push_back(e.text); }
};
}  // namespace

// Typed text comes from the system's text input, so it follows the user's
// layout and input method: a key-down followed by its text input carries
// that character; the key-up carries the key-down's character whatever the
// modifiers are then; the text itself reaches the stage as "textInput".
TEST(KeyboardTest, TypedCharactersComeFromTheSystemsTextInput) {
  auto app = bt_test::makeApp(32, 32);
  ASSERT_TRUE(app);
  auto keys = make<KeyLog>();
  auto texts = make<TextLog>();
  app->stage().addEventListener(KeyboardEvent::KEY_DOWN, Listener(keys.get(), &KeyLog::onKey));
  app->stage().addEventListener(KeyboardEvent::KEY_UP, Listener(keys.get(), &KeyLog::onKey));
  app->stage().addEventListener(TextEvent::TEXT_INPUT, Listener(texts.get(), &TextLog::onText));
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  struct Case {
    SDL_Scancode sc;
    Uint16 downMod, upMod;
    const char* typed;
    int charCode;
  };
  const Case cases[] = {
      {SDL_SCANCODE_Q, 0, 0, "a", 'a'},                       // a French layout's A on the Q key
      {SDL_SCANCODE_2, 0, KMOD_LSHIFT, "\xC3\xA9", 0xE9},      // é on the 2 key; shift let go after
      {SDL_SCANCODE_F, 0, 0, "\xD0\xB0", 0x430},               // a Cyrillic letter
      {SDL_SCANCODE_EQUALS, KMOD_RALT, 0, "}", '}'},           // AltGr
      {SDL_SCANCODE_A, KMOD_LSHIFT, 0, "\xF0\x9F\x98\x80", 0xD83D},  // beyond U+FFFF: its first unit
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(SDL_GetScancodeName(c.sc));
    keys->events.clear();
    texts->texts.clear();
    SDL_Event down = keyEvent(SDL_KEYDOWN, c.sc, c.downMod), text = textEvent(c.typed),
              up = keyEvent(SDL_KEYUP, c.sc, c.upMod);
    ASSERT_EQ(SDL_PushEvent(&down), 1);
    ASSERT_EQ(SDL_PushEvent(&text), 1);
    ASSERT_EQ(SDL_PushEvent(&up), 1);
    app->pumpEvents();
    ASSERT_EQ(keys->events.size(), 2u);
    EXPECT_EQ(std::get<1>(keys->events[0]), Keyboard::keyCodeFromScancode(c.sc));
    EXPECT_EQ(std::get<2>(keys->events[0]), c.charCode);
    EXPECT_EQ(std::get<2>(keys->events[1]), c.charCode);
    EXPECT_EQ(texts->texts, (std::vector<std::string>{c.typed}));
  }
  // Text with no key before it (an input method's commit) is text only; a
  // key-down whose text input is not next in line keeps its own character.
  keys->events.clear();
  texts->texts.clear();
  SDL_Event commit = textEvent("\xE4\xBD\xA0\xE5\xA5\xBD"), down = keyEvent(SDL_KEYDOWN, SDL_SCANCODE_B, 0),
            other = keyEvent(SDL_KEYUP, SDL_SCANCODE_C, 0), late = textEvent("x");
  for (SDL_Event* e : {&commit, &down, &other, &late}) ASSERT_EQ(SDL_PushEvent(e), 1);
  app->pumpEvents();
  EXPECT_EQ(texts->texts, (std::vector<std::string>{"\xE4\xBD\xA0\xE5\xA5\xBD", "x"}));
  ASSERT_EQ(keys->events.size(), 2u);
  EXPECT_EQ(std::get<2>(keys->events[0]), 'b');
}

// A key event carries how long ago the system stamped it, so that a listener
// can tell when the key went down however late the frame that takes it; a
// stamp from no clock of this run (none at all, or one in the future) reads
// as just now.
TEST(KeyboardTest, AKeyEventCarriesTheAgeOfItsSystemStamp) {
  auto app = bt_test::makeApp(32, 32);
  ASSERT_TRUE(app);
  std::vector<int> ages;
  int id;
  app->stage().addEventListener(KeyboardEvent::KEY_DOWN,
                                Listener::fromCallable(&id, [&](Event& e) { ages.push_back(static_cast<KeyboardEvent&>(e).age); }));
  struct Case {
    const char* name;
    Uint32 stampedAgo;
    int lowest, highest;
  };
  const Case cases[] = {
      {"stamped as it is taken", 0, 0, 5},
      {"stamped 40 ms before it is taken", 40, 40, 45},
      {"stamped with no time", 0, 0, 0},
      {"stamped in the future", static_cast<Uint32>(-1000), 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ages.clear();
    SDL_Event e = keyEvent(SDL_KEYDOWN, SDL_SCANCODE_A);
    // The stamps wrap round with the system's clock, early in a run too.
    e.key.timestamp = std::string(c.name) == "stamped with no time" ? 0 : SDL_GetTicks() - c.stampedAgo;
    app->handleEvent(e);
    ASSERT_EQ(ages.size(), 1u);
    EXPECT_GE(ages[0], c.lowest);
    EXPECT_LE(ages[0], c.highest);
  }
}
