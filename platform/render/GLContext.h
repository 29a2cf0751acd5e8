#pragma once
// A window's OpenGL context with its renderer. The application's context is
// the shared one; without an application, a hidden offscreen window and
// context are made on first use so that bitmaps can still be drawn into.
//
// With no display (BT_HEADLESS set, or neither DISPLAY nor WAYLAND_DISPLAY)
// SDL's offscreen video driver is chosen, which renders with Mesa through
// EGL; SDL_VIDEODRIVER, when set, wins.

#include <memory>

struct SDL_Window;

namespace platform {

class GLRenderer;

class GLContext {
 public:
  // Initialises SDL's video subsystem (once); false with a trace on failure.
  static bool initVideo();
  // Sets the GL attributes every context of ours is made with.
  static void setAttributes();

  // Makes a context for the window and its renderer; null with a trace.
  static std::unique_ptr<GLContext> create(SDL_Window* window);
  ~GLContext();

  bool makeCurrent();
  GLRenderer& renderer() { return *renderer_; }

  // Makes `context` current for the scope's time (nothing for null), then
  // the context that was current before.
  class Current {
   public:
    explicit Current(GLContext* context);
    ~Current();
    Current(const Current&) = delete;
    Current& operator=(const Current&) = delete;

   private:
    bool switched_ = false;
    void* previousWindow_ = nullptr;
    void* previousContext_ = nullptr;
  };
  SDL_Window* window() const { return window_; }

  // The shared context: the application's when set, else the hidden one.
  static void setShared(GLContext* c);
  static GLContext* shared();
  static GLRenderer* sharedRenderer();
  // The shared renderer when a context already exists (none is made, none
  // is made current): for reading its limits.
  static GLRenderer* existingRenderer();
  // Drops the hidden context (at exit or between tests).
  static void releaseHidden();

 private:
  GLContext() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  std::unique_ptr<GLRenderer> renderer_;
};

}  // namespace platform
