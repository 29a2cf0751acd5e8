#pragma once
// The application's window: title, size, full screen, and the message box.

#include <string>
#include <string_view>

struct SDL_Window;

namespace platform {

class Window {
 public:
  explicit Window(SDL_Window* handle) : handle_(handle) {}

  SDL_Window* handle() const { return handle_; }
  int width() const;
  int height() const;
  // Asks for a new client size (the stage follows with "resize").
  void resize(int width, int height);
  bool fullscreen() const;
  void setFullscreen(bool on);
  std::string title() const;
  void setTitle(const std::string& t);

  // A modal message box (an error box) over the window when there is one.
  // With no display, or once the program is stopping on a signal, it becomes
  // a trace line instead of blocking. The box is shown by a process of its
  // own that never outlives the program (see Window.cpp).
  // Keys, buttons and touches pressed while the box was up were the box's:
  // when it closes they are dropped (releases are kept, so that nothing
  // held before the box stays held).
  static void alert(std::string_view message, std::string_view title);
  // What shows the box and waits for it to close, for a test to stand in
  // for the window system's (a box kept up for a time, with input arriving
  // meanwhile); null: the window system's.
  static void (*showMessageBox)(std::string_view message, std::string_view title);
  // Ends the process of a box that is up (the call that showed it then
  // traces its text and returns). Safe in a signal handler.
  static void closeMessageBoxes();
  // The same for a program stopping on a signal: a box that is just being
  // opened ends too, and none opens from now on. Safe in a signal handler.
  static void stopMessageBoxes();

 private:
  SDL_Window* handle_;
};

}  // namespace platform
