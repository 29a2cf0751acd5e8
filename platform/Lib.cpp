#include "platform/Lib.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <thread>

#ifndef _WIN32
#include <spawn.h>
#include <sys/wait.h>
#include <cerrno>
extern char** environ;
#endif

#include "platform/Application.h"
#include "platform/Sprite.h"
#include "runtime/Json.h"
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
  // No spaces or control characters, nor the characters an address may only
  // hold percent-encoded (quotes, angle brackets, backslash, caret,
  // backquote, braces, bar).
  for (unsigned char ch : url)
    if (ch < 0x21 || ch == 0x7F || std::strchr("\"<>\\^`{|}", ch)) return false;
  return true;
}

namespace {
// The system's opener: on Windows the shell's "open" of the address (no
// command line is parsed); elsewhere the desktop's opener program started
// directly with the address as its only argument, reaped by a thread of its
// own so that no finished opener lingers.
bool systemOpenUrl(const std::string& url) {
#ifdef _WIN32
  if (SDL_OpenURL(url.c_str()) != 0) {
    BT_TRACE(std::string("could not open \"") + url + "\": " + SDL_GetError());
    return false;
  }
  return true;
#else
#ifdef __APPLE__
  const char* program = "open";
#else
  const char* program = "xdg-open";
#endif
  std::string arg0 = program, arg1 = url;
  char* argv[] = {arg0.data(), arg1.data(), nullptr};
  pid_t pid = 0;
  const int err = posix_spawnp(&pid, program, nullptr, nullptr, argv, environ);
  if (err != 0) {
    BT_TRACE(std::string("could not open \"") + url + "\": " + program + ": " + std::strerror(err));
    return false;
  }
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
#endif
}

Lib::UrlOpener& urlOpener() {
  static Lib::UrlOpener opener;
  return opener;
}
}  // namespace

void Lib::setUrlOpener(UrlOpener opener) { urlOpener() = std::move(opener); }

bool Lib::getURL(const std::string& url, const std::string& target) {
  (void)target;  // every target opens the system browser
  if (!urlAllowed(url)) {
    std::string shown;
    Json::quote(shown, url);  // escaped: a line break must not start a trace line
    BT_TRACE("refused to open " + shown + ": only http and https addresses are opened");
    return false;
  }
  const UrlOpener& opener = urlOpener();
  return opener ? opener(url) : systemOpenUrl(url);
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
