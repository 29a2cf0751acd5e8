/*
 * Creates OpenGL contexts with their renderers and decides which one drawing code shares. A
 * context registered through setShared wins; failing that, shared creates a hidden window and
 * context on first need and keeps them until releaseHidden. gShared is a plain pointer that owns
 * nothing, while the hidden context is owned here. Drawing needs the context current, which
 * sharedRenderer arranges and existingRenderer does not.
 */
#include "platform/render/GLContext.h"

#include <SDL2/SDL.h>

#include <cstdlib>

#include "platform/render/GLRenderer.h"
#include "runtime/Trace.h"

namespace platform {

namespace {
GLContext* gShared = nullptr;
std::unique_ptr<GLContext>& hidden() {
  static std::unique_ptr<GLContext> h;
  return h;
}
SDL_Window* gHiddenWindow = nullptr;
}  // namespace

bool GLContext::initVideo() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
  const char* forced = std::getenv("SDL_VIDEODRIVER");
  bool noDisplay = !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY");
  // The hint has to be set before the video subsystem starts. A non-empty SDL_VIDEODRIVER takes
  // precedence, and BT_HEADLESS counts by being present, whatever its value.
  if ((!forced || !*forced) && (std::getenv("BT_HEADLESS") || noDisplay))
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    trace(std::string("video start-up failed: ") + SDL_GetError(), "GLContext.cpp", __LINE__);
    return false;
  }
  return true;
}

// SDL reads these when a window and its context are created, so call this before SDL_CreateWindow.
void GLContext::setAttributes() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
}

std::unique_ptr<GLContext> GLContext::create(SDL_Window* window) {
  SDL_GLContext ctx = SDL_GL_CreateContext(window);
  if (!ctx) {
    BT_TRACE(std::string("no OpenGL context: ") + SDL_GetError());
    return nullptr;
  }
  std::unique_ptr<GLContext> c(new GLContext());
  c->window_ = window;
  c->context_ = ctx;
  // Made current before the renderer is constructed, so that GL calls during its set-up would
  // reach this context.
  SDL_GL_MakeCurrent(window, ctx);
  c->renderer_ = std::make_unique<GLRenderer>();
  c->renderer_->setContext(c.get());
  return c;
}

GLContext::~GLContext() {
  if (gShared == this) gShared = nullptr;
  if (context_) {
    // The renderer is destroyed while its context is current and still exists, so that GL objects
    // it frees belong to the right context.
    makeCurrent();
    renderer_.reset();
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  }
}

bool GLContext::makeCurrent() {
  if (SDL_GL_GetCurrentContext() == context_) return true;
  return SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)) == 0;
}

// Null or an already current context needs no switch; otherwise the current window and context are
// remembered for the destructor to restore.
GLContext::Current::Current(GLContext* context) {
  if (!context || SDL_GL_GetCurrentContext() == context->context_) return;
  previousWindow_ = SDL_GL_GetCurrentWindow();
  previousContext_ = SDL_GL_GetCurrentContext();
  switched_ = context->makeCurrent();
}

GLContext::Current::~Current() {
  // With no previous context there is nothing to go back to, and the switched one stays current.
  if (switched_ && previousContext_)
    SDL_GL_MakeCurrent(static_cast<SDL_Window*>(previousWindow_), static_cast<SDL_GLContext>(previousContext_));
}

void GLContext::setShared(GLContext* c) { gShared = c; }

GLContext* GLContext::shared() {
  if (gShared) return gShared;
  if (hidden()) return hidden().get();
  if (!initVideo()) return nullptr;
  setAttributes();
  gHiddenWindow = SDL_CreateWindow("offscreen", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!gHiddenWindow) {
    BT_TRACE(std::string("no window for offscreen drawing: ") + SDL_GetError());
    return nullptr;
  }
  hidden() = create(gHiddenWindow);
  // After a failure both stay null, so the next call tries again.
  if (!hidden()) {
    SDL_DestroyWindow(gHiddenWindow);
    gHiddenWindow = nullptr;
  }
  return hidden().get();
}

GLRenderer* GLContext::sharedRenderer() {
  GLContext* c = shared();
  if (!c || !c->makeCurrent()) return nullptr;
  return &c->renderer();
}

GLRenderer* GLContext::existingRenderer() {
  GLContext* c = gShared ? gShared : hidden().get();
  return c ? &c->renderer() : nullptr;
}

void GLContext::releaseHidden() {
  // The context goes before its window, because its destructor makes it current on that window.
  hidden().reset();
  if (gHiddenWindow) SDL_DestroyWindow(gHiddenWindow);
  gHiddenWindow = nullptr;
}

}  // namespace platform
