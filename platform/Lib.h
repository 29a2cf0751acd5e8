#pragma once
// Process-wide services of the platform: the millisecond clock, the root
// display object, the running application and the URL opener.

#include <functional>
#include <string>

namespace platform {

class Application;
class Sprite;

class Lib {
 public:
  // Records the start of the clock; called by the application at start-up
  // (and by tests). Later calls do nothing.
  static void initialize();

  // Milliseconds since `initialize`, monotonic; the manual clock's value
  // while it is on. The value is 32 bits wide and wraps round after 24.9
  // days: time between two readings is taken with `elapsed`, never by
  // subtracting them.
  static int getTimer();
  // Milliseconds from one reading of `getTimer` to a later one, right across
  // the clock's wrap (readings less than 24.9 days apart).
  static int elapsed(int from, int to) {
    return static_cast<int>(static_cast<unsigned>(to) - static_cast<unsigned>(from));
  }
  // A clock that only moves when told (deterministic tests and frame steps);
  // it wraps round as the real one does.
  static void useManualClock(bool on);
  static bool manualClock();
  static void setManualTime(int ms);
  static void advanceManualTime(int ms);

  // The root sprite on the stage (null without an application).
  static Sprite* current();
  static Application* application();

  // Opens an http or https address in the system browser. Anything else
  // (other schemes, control characters, empty text) is refused with a
  // trace; returns whether the address was handed on. The address reaches
  // the opener as one argument of its own, never through a shell.
  static bool getURL(const std::string& url, const std::string& target = "_blank");
  // The check alone.
  static bool urlAllowed(const std::string& url);
  // What receives the addresses `getURL` lets through: by default the
  // system's opener program. Tests put their own in (no browser starts);
  // null restores the default. Returns whether the address was handed on.
  using UrlOpener = std::function<bool(const std::string& url)>;
  static void setUrlOpener(UrlOpener opener);
};

// The operating system's mouse cursor.
class Mouse {
 public:
  static void show();
  static void hide();
  static bool visible();
};

// Touch input capabilities.
class Multitouch {
 public:
  static constexpr int INPUT_MODE_GESTURE = 0, INPUT_MODE_NONE = 1, INPUT_MODE_TOUCH_POINT = 2;
  static int maxTouchPoints() { return 2; }
  static int inputMode;
};

}  // namespace platform
