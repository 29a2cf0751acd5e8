/*
 * Translates SDL scancodes twice over: into the numeric key codes declared in the class, and into
 * the character a US layout would type for them. Runs of keys that are consecutive in both
 * numberings are handled by offset, the rest by a switch, and 0 is the answer for a key neither
 * covers. Nothing is stored between calls; lock and shift state reaches the character lookup
 * solely through its argument.
 */
#include "platform/Keyboard.h"

#include <SDL2/SDL_scancode.h>

namespace platform {

// Takes no modifiers, so a key has the same code whatever Shift, Caps Lock or Num Lock say. Both
// keys of a left/right pair, and the main and keypad Enter, give one code; a caller that needs the
// side has to look at the scancode.
int Keyboard::keyCodeFromScancode(int sc) {
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return A + (sc - SDL_SCANCODE_A);
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return 49 + (sc - SDL_SCANCODE_1);
  // SDL places 0 after 9, while the key codes place it before 1 (48, then 49 to 57), so zero can't
  // join the range above. The keypad has the same order, which is why KP_0 is a case of the
  // switch.
  if (sc == SDL_SCANCODE_0) return 48;
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return F1 + (sc - SDL_SCANCODE_F1);
  // 97 is NUMPAD_0 + 1: keypad 7 is six past KP_1 and gives 103.
  if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9) return 97 + (sc - SDL_SCANCODE_KP_1);
  switch (sc) {
    case SDL_SCANCODE_KP_0: return NUMPAD_0;
    case SDL_SCANCODE_KP_MULTIPLY: return NUMPAD_MULTIPLY;
    case SDL_SCANCODE_KP_PLUS: return NUMPAD_ADD;
    case SDL_SCANCODE_KP_MINUS: return NUMPAD_SUBTRACT;
    case SDL_SCANCODE_KP_PERIOD: return NUMPAD_DECIMAL;
    case SDL_SCANCODE_KP_DIVIDE: return NUMPAD_DIVIDE;
    case SDL_SCANCODE_KP_ENTER: return ENTER;
    case SDL_SCANCODE_RETURN: return ENTER;
    case SDL_SCANCODE_RETURN2: return ENTER;
    case SDL_SCANCODE_BACKSPACE: return BACKSPACE;
    case SDL_SCANCODE_TAB: return TAB;
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT: return SHIFT;
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL: return CONTROL;
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT: return ALTERNATE;
    case SDL_SCANCODE_LGUI:
    case SDL_SCANCODE_RGUI: return WINDOWS;
    case SDL_SCANCODE_PAUSE: return BREAK;
    case SDL_SCANCODE_CAPSLOCK: return CAPS_LOCK;
    case SDL_SCANCODE_ESCAPE: return ESCAPE;
    case SDL_SCANCODE_SPACE: return SPACE;
    case SDL_SCANCODE_PAGEUP: return PAGE_UP;
    case SDL_SCANCODE_PAGEDOWN: return PAGE_DOWN;
    case SDL_SCANCODE_END: return END;
    case SDL_SCANCODE_HOME: return HOME;
    case SDL_SCANCODE_LEFT: return LEFT;
    case SDL_SCANCODE_UP: return UP;
    case SDL_SCANCODE_RIGHT: return RIGHT;
    case SDL_SCANCODE_DOWN: return DOWN;
    case SDL_SCANCODE_INSERT: return INSERT;
    case SDL_SCANCODE_DELETE: return DELETE;
    case SDL_SCANCODE_NUMLOCKCLEAR: return NUM_LOCK;
    case SDL_SCANCODE_SCROLLLOCK: return SCROLL_LOCK;
    case SDL_SCANCODE_SEMICOLON: return SEMICOLON;
    case SDL_SCANCODE_EQUALS: return EQUAL;
    case SDL_SCANCODE_COMMA: return COMMA;
    case SDL_SCANCODE_MINUS: return MINUS;
    case SDL_SCANCODE_PERIOD: return PERIOD;
    case SDL_SCANCODE_SLASH: return SLASH;
    case SDL_SCANCODE_GRAVE: return BACKQUOTE;
    case SDL_SCANCODE_LEFTBRACKET: return LEFTBRACKET;
    case SDL_SCANCODE_BACKSLASH: return BACKSLASH;
    case SDL_SCANCODE_RIGHTBRACKET: return RIGHTBRACKET;
    case SDL_SCANCODE_APOSTROPHE: return QUOTE;
    case SDL_SCANCODE_PRINTSCREEN: return PRINT_SCREEN;
    case SDL_SCANCODE_APPLICATION:
    case SDL_SCANCODE_MENU: return MENU;
    default: return 0;
  }
}

bool Keyboard::isNumpad(int sc) {
  // The range relies on SDL numbering the keypad's operators, Enter, digits and period
  // consecutively; Num Lock lies outside it and is tested by itself.
  return (sc >= SDL_SCANCODE_KP_DIVIDE && sc <= SDL_SCANCODE_KP_PERIOD) || sc == SDL_SCANCODE_NUMLOCKCLEAR;
}

int Keyboard::charCodeFor(int sc, Modifiers m) {
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) {
    // Shift and Caps Lock cancel each other: with both on, or neither, the letter is lower case.
    // The C key gives 'a' + 2 = 99, or 67 with just one of them.
    bool upper = m.shift != m.capsLock;
    return (upper ? 'A' : 'a') + (sc - SDL_SCANCODE_A);
  }
  static const char kDigits[] = "1234567890";
  static const char kShiftDigits[] = "!@#$%^&*()";
  // Here SDL's order helps: 0 directly follows 9, so index 9 is '0' in one table and ')' in the
  // other. Shift with the 7 key takes index 6, '&'.
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_0) {
    int i = sc - SDL_SCANCODE_1;
    return m.shift ? kShiftDigits[i] : kDigits[i];
  }
  if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_0) {
    // Without Num Lock the keypad digits type nothing, though their key codes stay the same. Shift
    // is not consulted for them.
    if (!m.numLock) return 0;
    int i = sc - SDL_SCANCODE_KP_1;
    return kDigits[i];
  }
  // Caps Lock plays no part in punctuation; Shift alone chooses between the two characters.
  auto pick = [&](char plain, char shifted) { return static_cast<int>(m.shift ? shifted : plain); };
  switch (sc) {
    case SDL_SCANCODE_SPACE: return ' ';
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return 13;
    case SDL_SCANCODE_BACKSPACE: return 8;
    case SDL_SCANCODE_TAB: return 9;
    case SDL_SCANCODE_ESCAPE: return 27;
    case SDL_SCANCODE_DELETE: return 127;
    case SDL_SCANCODE_MINUS: return pick('-', '_');
    case SDL_SCANCODE_EQUALS: return pick('=', '+');
    case SDL_SCANCODE_LEFTBRACKET: return pick('[', '{');
    case SDL_SCANCODE_RIGHTBRACKET: return pick(']', '}');
    case SDL_SCANCODE_BACKSLASH: return pick('\\', '|');
    case SDL_SCANCODE_SEMICOLON: return pick(';', ':');
    case SDL_SCANCODE_APOSTROPHE: return pick('\'', '"');
    case SDL_SCANCODE_GRAVE: return pick('`', '~');
    case SDL_SCANCODE_COMMA: return pick(',', '<');
    case SDL_SCANCODE_PERIOD: return pick('.', '>');
    case SDL_SCANCODE_SLASH: return pick('/', '?');
    case SDL_SCANCODE_KP_DIVIDE: return '/';
    case SDL_SCANCODE_KP_MULTIPLY: return '*';
    case SDL_SCANCODE_KP_MINUS: return '-';
    case SDL_SCANCODE_KP_PLUS: return '+';
    case SDL_SCANCODE_KP_PERIOD: return m.numLock ? '.' : 0;
    default: return 0;
  }
}

}  // namespace platform
