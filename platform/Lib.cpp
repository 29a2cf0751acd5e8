#include "platform/Lib.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdint>

#include "platform/Application.h"
#include "platform/Sprite.h"
#include "runtime/Trace.h"

namespace platform {

namespace {
struct Clock {
  bool started = false;
  std::chrono::steady_clock::time_point start;
  bool manual = false;
  int manualMs = 0;
};
Clock& clock() {
  static Clock c;
  return c;
}
bool gCursorVisible = true;
}  // namespace

int Multitouch::inputMode = Multitouch::INPUT_MODE_TOUCH_POINT;

void Lib::initialize() {
  Clock& c = clock();
  if (c.started) return;
  c.started = true;
  c.start = std::chrono::steady_clock::now();
}

int Lib::getTimer() {
  Clock& c = clock();
  if (c.manual) return c.manualMs;
  if (!c.started) initialize();
  auto d = std::chrono::steady_clock::now() - c.start;
  // Kept to its low 32 bits: wraps round after 24.9 days (see `elapsed`).
  return static_cast<int>(static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(d).count()));
}

void Lib::useManualClock(bool on) {
  Clock& c = clock();
  if (on && !c.manual) c.manualMs = getTimer();
  c.manual = on;
}

bool Lib::manualClock() { return clock().manual; }
void Lib::setManualTime(int ms) { clock().manualMs = ms; }
void Lib::advanceManualTime(int ms) {
  int& now = clock().manualMs;
  now = static_cast<int>(static_cast<unsigned>(now) + static_cast<unsigned>(ms));
}

Sprite* Lib::current() {
  Application* a = Application::current();
  return a ? &a->root() : nullptr;
}

Application* Lib::application() { return Application::current(); }

bool Lib::urlAllowed(const std::string& url) {
  auto startsWith = [&](const char* p) {
    size_t n = std::char_traits<char>::length(p);
    if (url.size() <= n) return false;
    for (size_t i = 0; i < n; ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != p[i]) return false;
    return true;
  };
  if (!startsWith("http://") && !startsWith("https://")) return false;
  for (unsigned char ch : url)
    if (ch < 0x21 || ch == 0x7F) return false;  // no spaces or control characters
  return true;
}

bool Lib::getURL(const std::string& url, const std::string& target) {
  (void)target;  // every target opens the system browser
  if (!urlAllowed(url)) {
    BT_TRACE("refused to open \"" + url + "\": only http and https addresses are opened");
    return false;
  }
  if (SDL_OpenURL(url.c_str()) != 0) {
    BT_TRACE(std::string("could not open \"") + url + "\": " + SDL_GetError());
    return false;
  }
  return true;
}

void Mouse::show() {
  gCursorVisible = true;
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(SDL_ENABLE);
}

void Mouse::hide() {
  gCursorVisible = false;
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(SDL_DISABLE);
}

bool Mouse::visible() { return gCursorVisible; }

}  // namespace platform
