#include "platform/Window.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <string>

#include "platform/Application.h"
#include "runtime/Trace.h"

namespace platform {

int Window::width() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(handle_, &w, &h);
  return w;
}

int Window::height() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(handle_, &w, &h);
  return h;
}

void Window::resize(int width, int height) {
  if (width <= 0 || height <= 0) return;
  SDL_SetWindowSize(handle_, width, height);
}

bool Window::fullscreen() const {
  return (SDL_GetWindowFlags(handle_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

void Window::setFullscreen(bool on) {
  if (SDL_SetWindowFullscreen(handle_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    BT_TRACE(std::string("full screen change failed: ") + SDL_GetError());
}

std::string Window::title() const { return SDL_GetWindowTitle(handle_); }
void Window::setTitle(const std::string& t) { SDL_SetWindowTitle(handle_, t.c_str()); }

void Window::alert(std::string_view message, std::string_view title) {
  std::string t(title), m(message);
  const char* driver = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : nullptr;
  bool headless = std::getenv("BT_HEADLESS") || (driver && std::string(driver) == "offscreen") ||
                  (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"));
  if (!headless) {
    Application* app = Application::current();
    SDL_Window* parent = app ? app->window().handle() : nullptr;
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, t.c_str(), m.c_str(), parent) == 0) return;
  }
  trace(t + ": " + m);
}

}  // namespace platform
