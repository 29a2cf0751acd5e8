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
  // With no display it becomes a trace line instead of blocking.
  static void alert(std::string_view message, std::string_view title);

 private:
  SDL_Window* handle_;
};

}  // namespace platform
