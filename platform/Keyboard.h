#pragma once
// Key codes of key events: the legacy virtual-key numbering (letters 65-90,
// digits 48-57, numpad 96-111, F-keys 112-123, punctuation 186-222) plus
// 301 (print screen) and 302 (menu). Keys are mapped by their physical
// position. A key-down's character code is the character the system's text
// input reports for it (the user's layout and input method applied); when
// it reports none (keys typed with Control, keys that type nothing), the
// character the key types on a US layout with the shift and caps lock state.

#include <cstdint>

namespace platform {

class Keyboard {
 public:
  static constexpr int BACKSPACE = 8, TAB = 9, ENTER = 13, SHIFT = 16, CONTROL = 17, ALTERNATE = 18,
                       BREAK = 19, CAPS_LOCK = 20, ESCAPE = 27, SPACE = 32, PAGE_UP = 33, PAGE_DOWN = 34,
                       END = 35, HOME = 36, LEFT = 37, UP = 38, RIGHT = 39, DOWN = 40, INSERT = 45,
                       DELETE = 46, WINDOWS = 15, NUMBER_0 = 48, A = 65, NUMPAD_0 = 96,
                       NUMPAD_MULTIPLY = 106, NUMPAD_ADD = 107, NUMPAD_SUBTRACT = 109,
                       NUMPAD_DECIMAL = 110, NUMPAD_DIVIDE = 111, F1 = 112, NUM_LOCK = 144,
                       SCROLL_LOCK = 145, SEMICOLON = 186, EQUAL = 187, COMMA = 188, MINUS = 189,
                       PERIOD = 190, SLASH = 191, BACKQUOTE = 192, LEFTBRACKET = 219, BACKSLASH = 220,
                       RIGHTBRACKET = 221, QUOTE = 222, PRINT_SCREEN = 301, MENU = 302;

  // Modifier state for `charCodeFor`.
  struct Modifiers {
    bool shift = false;
    bool capsLock = false;
    bool numLock = true;
  };

  // The key code of an SDL scancode; 0 for keys without one.
  static int keyCodeFromScancode(int scancode);
  // Whether the scancode is on the numeric keypad.
  static bool isNumpad(int scancode);
  // The character (UTF-16 code) the key types on a US layout, 0 for keys
  // that type none.
  static int charCodeFor(int scancode, Modifiers mods);
};

}  // namespace platform
