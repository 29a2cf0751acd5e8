/*
 * Passes text between SDL's clipboard and std::string, checking first that the video subsystem is
 * up.
 */
#include "platform/Clipboard.h"

#include <SDL2/SDL.h>

#include <cstring>

namespace platform {

std::string Clipboard::text() {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || !SDL_HasClipboardText()) return {};
  char* raw = SDL_GetClipboardText();
  if (!raw) return {};
  // Stops at the terminator or at the limit, so raw[n] can be read below in both cases.
  size_t n = ::strnlen(raw, kMaxTextBytes);
  // A cut text ends on a whole character.
  if (raw[n] != '\0')
    while (n > 0 && (static_cast<unsigned char>(raw[n]) & 0xC0) == 0x80) --n;
  std::string out(raw, n);
  SDL_free(raw);
  return out;
}

bool Clipboard::setText(const std::string& s) {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
  return SDL_SetClipboardText(s.c_str()) == 0;
}

}  // namespace platform
