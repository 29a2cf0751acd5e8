#include "platform/Application.h"

#include "platform/audio/Mixer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "platform/FileReference.h"
#include "platform/GameInput.h"
#include "platform/KeyboardEvent.h"
#include "platform/TextEvent.h"
#include "platform/Keyboard.h"
#include "platform/Lib.h"
#include "platform/MouseEvent.h"
#include "platform/PngCodec.h"
#include "platform/StopSignals.h"
#include "platform/TouchEvent.h"
#include "platform/fs/FileSystem.h"
#include "platform/render/GLContext.h"
#include "platform/render/GLRenderer.h"
#include "runtime/TopLevel.h"
#include "runtime/Trace.h"
#include "runtime/Utf16.h"

namespace platform {

namespace {
Application* gCurrent = nullptr;

void errorBox(std::string_view title, std::string_view message) { Window::alert(message, title); }

bool parseInt(const std::string& s, int& out) {
  char* end = nullptr;
  long v = std::strtol(s.c_str(), &end, 10);
  if (s.empty() || *end != '\0' || v < 0 || v > 100000) return false;
  out = static_cast<int>(v);
  return true;
}

bool parseBool(const std::string& s, bool& out) {
  if (s == "true" || s == "1") return out = true, true;
  if (s == "false" || s == "0") return out = false, true;
  return false;
}
}  // namespace

// ---- start-up options

namespace {
// Applies one "--window-<name> <value>" override; false when the name is
// unknown or the value is not valid for it.
bool applyWindowOverride(const std::string& name, const std::string& value, WindowAttributes& w) {
  if (name == "width") return parseInt(value, w.width) && w.width > 0;
  if (name == "height") return parseInt(value, w.height) && w.height > 0;
  if (name == "title") return w.title = value, true;
  if (name == "fullscreen") return parseBool(value, w.fullscreen);
  if (name == "resizable") return parseBool(value, w.resizable);
  if (name == "borderless") return parseBool(value, w.borderless);
  if (name == "hidden") return parseBool(value, w.hidden);
  if (name == "vsync") return parseBool(value, w.vsync);
  if (name == "fps") {
    int fps = 0;
    if (!parseInt(value, fps) || fps <= 0) return false;
    w.frameRate = fps;
    return true;
  }
  return false;
}
bool hasPngExtension(const std::string& path) {
  if (path.size() < 4) return false;
  std::string ext = path.substr(path.size() - 4);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".png";
}
}  // namespace

StartOptions StartOptions::parse(int argc, const char* const* argv) {
  StartOptions o;
  // A valid frame count, and any "--screenshot" at all: a count with no
  // screenshot switch is a mistake of its own, but not beside a screenshot
  // switch that was refused (that one has said what is wrong).
  bool framesGiven = false, screenshotGiven = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i] ? argv[i] : "";
    // A switch's value is the next argument, unless that is another switch.
    const char* next = i + 1 < argc ? argv[i + 1] : nullptr;
    bool hasValue = next && std::string_view(next).rfind("--", 0) != 0;
    if (a == "--screenshot") {
      screenshotGiven = true;
      if (!hasValue || !*next) {
        o.errors.push_back("--screenshot needs the name of a PNG file to write");
        if (hasValue) ++i;  // the empty name is this switch's, not an argument of its own
        continue;
      }
      // Only PNG is written: a name that promises another format would hold
      // bytes its readers cannot take.
      const std::string path = argv[++i];
      if (!hasPngExtension(path)) {
        o.errors.push_back("--screenshot " + path + ": only PNG files are written; give a name ending in .png");
        continue;
      }
      o.screenshotPath = path;
    } else if (a == "--frames") {
      if (!hasValue) {
        o.errors.push_back("--frames needs a number of frames");
        continue;
      }
      const std::string value = argv[++i];
      int n = 0;
      if (parseInt(value, n) && n > 0)
        o.screenshotFrames = n, framesGiven = true;
      else
        o.errors.push_back("--frames " + value + ": not a whole number of frames from 1 to 100000");
    } else if (a.rfind("--window-", 0) == 0) {
      if (!hasValue) {
        o.errors.push_back(a + " needs a value");
        continue;
      }
      const std::string name = a.substr(9), value = argv[++i];
      WindowAttributes check;
      if (applyWindowOverride(name, value, check))
        o.windowOverrides.emplace_back(name, value);
      else
        o.errors.push_back(a + " " + value + ": not a known window setting or not a valid value for it");
    } else {
      o.rest.push_back(a);
    }
  }
  if (framesGiven && !screenshotGiven)
    o.errors.push_back("--frames counts the frames before a screenshot: give --screenshot too");
  return o;
}

void StartOptions::applyTo(WindowAttributes& w) const {
  for (const auto& [name, value] : windowOverrides)
    if (!applyWindowOverride(name, value, w)) trace("ignored --window-" + name + " " + value);
}

const char* StartOptions::usage() {
  return "  --screenshot FILE.png    save a frame as a PNG file, then quit\n"
         "  --frames N               the frame to save with --screenshot (default 1)\n"
         "  --window-width N, --window-height N\n"
         "                           the window's size in pixels\n"
         "  --window-title TEXT      the window's title\n"
         "  --window-fullscreen B, --window-resizable B, --window-borderless B,\n"
         "  --window-hidden B, --window-vsync B\n"
         "                           window settings, B is true/false or 1/0\n"
         "  --window-fps N           frames per second\n";
}

// ---- application

Ref<Application> Application::create(const WindowAttributes& attrs, const StartOptions& options) {
  Lib::initialize();
  FileSystem::initialize();
  if (!GLContext::initVideo()) return nullptr;
  GLContext::setAttributes();
  Uint32 flags = SDL_WINDOW_OPENGL;
  if (attrs.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (attrs.borderless) flags |= SDL_WINDOW_BORDERLESS;
  if (attrs.hidden) flags |= SDL_WINDOW_HIDDEN;
  if (attrs.alwaysOnTop) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
  if (attrs.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, attrs.antialiasing > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, attrs.antialiasing);
  SDL_Window* w = SDL_CreateWindow(attrs.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   std::max(1, attrs.width), std::max(1, attrs.height), flags);
  if (!w) {
    BT_TRACE(std::string("could not open the window: ") + SDL_GetError());
    return nullptr;
  }
  Ref<Application> app(new Application(w, attrs, options));
  if (!app->context_) return nullptr;
  return app;
}

static_assert(SDL_NUM_SCANCODES <= 512, "one character slot per scancode");

Application::Application(SDL_Window* w, const WindowAttributes& attrs, const StartOptions& options)
    : window_(w), options_(options) {
  std::fill(std::begin(downChar_), std::end(downChar_), -1);
  context_ = GLContext::create(w);
  if (!context_) {
    SDL_DestroyWindow(w);
    window_ = Window(nullptr);
    return;
  }
  SDL_GL_SetSwapInterval(attrs.vsync ? 1 : 0);
  GLContext::setShared(context_.get());
  int ww = 0, wh = 0;
  SDL_GL_GetDrawableSize(w, &ww, &wh);
  stage_ = make<Stage>(ww, wh, 0xFF000000 | attrs.background);
  stage_->setApplication(this);
  stage_->setFrameRate(attrs.frameRate);
  if (attrs.fullscreen) stage_->displayStateFromWindow(StageDisplayState::FULL_SCREEN_INTERACTIVE);
  root_ = make<Sprite>();
  stage_->addChild(root_);
  meta.emplace_back("name", attrs.title);
  gCurrent = this;
  setErrorBoxFunction(&errorBox);
  lastClock_ = Lib::getTimer();
}

Application::~Application() {
  if (gCurrent == this) {
    gCurrent = nullptr;
    setErrorBoxFunction(nullptr);
  }
  if (stage_) {
    stage_->setApplication(nullptr);
    stage_->removeChildren();
  }
  context_.reset();
  if (window_.handle()) SDL_DestroyWindow(window_.handle());
}

Application* Application::current() { return gCurrent; }

GLRenderer& Application::renderer() { return context_->renderer(); }

std::string Application::metaValue(const std::string& key) const {
  for (const auto& [k, v] : meta)
    if (k == key) return v;
  return "";
}

void Application::quit(int code) {
  if (quitting_) return;
  quitting_ = true;
  exitCode_ = code;
}

int Application::exec() {
  Ref<Application> hold(this);
  while (step()) {
    if (Lib::manualClock()) continue;
    double wait = nextFrameAt_ - timeline();
    if (wait > 1) SDL_Delay(static_cast<Uint32>(std::min(wait - 1, 100.0)));
  }
  // No message box (one another thread shows) outlives the loop.
  Window::closeMessageBoxes();
  auto listeners = exitListeners_;
  for (auto& fn : listeners) fn(exitCode_);
  return exitCode_;
}

bool Application::step() {
  pumpEvents();
  // SIGTERM or SIGINT: the loop ends as when the window closes.
  if (StopSignals::requested()) quit(0);
  if (quitting_) return false;
  double now = timeline();
  if (now >= nextFrameAt_) {
    double interval = 1000.0 / stage_->frameRate();
    nextFrameAt_ += interval;
    if (nextFrameAt_ < now) nextFrameAt_ = now + interval;  // fell behind: do not run catch-up frames
    runFrame();
  }
  return !quitting_;
}

double Application::timeline() {
  const int now = Lib::getTimer();
  timeline_ += Lib::elapsed(lastClock_, now);
  lastClock_ = now;
  return timeline_;
}

void Application::runFrame() {
  Ref<Application> hold(this);
  // Refill streamed sounds and deliver their events before the frame's logic.
  audio::Mixer::pump();
  // Save dialogs that ended deliver their events here, on the main thread.
  FileReference::pump();
  stage_->broadcastEnterFrame();
  drawFrame();
  ++frames_;
  if (!options_.screenshotPath.empty() && frames_ == options_.screenshotFrames) {
    // A frame that could not be saved is a failed run (the reason is traced).
    quit(saveFrame(options_.screenshotPath) ? 0 : 1);
  }
  SDL_GL_SwapWindow(window_.handle());
  // Lines held back while traces came thick reach the log within a frame.
  flushTraces();
}

void Application::drawFrame() {
  if (!context_->makeCurrent()) return;
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_.handle(), &w, &h);
  context_->renderer().renderStage(*stage_, w, h);
}

bool Application::readFrame(std::vector<uint8_t>& rgba, int& width, int& height) {
  SDL_GL_GetDrawableSize(window_.handle(), &width, &height);
  if (width <= 0 || height <= 0 || !context_->makeCurrent()) return false;
  context_->renderer().readFramebuffer(width, height, rgba);
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;  // the window is opaque
  return true;
}

Ref<BitmapData> Application::captureFrame() {
  std::vector<uint8_t> px;
  int w = 0, h = 0;
  if (!readFrame(px, w, h)) return nullptr;
  Ref<BitmapData> b = BitmapData::create(w, h, true, 0);
  if (!b) return nullptr;
  b->writePremultipliedRGBA(px.data());
  return b;
}

bool Application::saveFrame(const std::string& path) {
  // Opaque pixels read the same premultiplied or not: they go to the
  // encoder as read.
  std::vector<uint8_t> px;
  int w = 0, h = 0;
  std::vector<uint8_t> png;
  if (readFrame(px, w, h)) png = PngCodec::encodeRGBA(px.data(), w, h);
  if (png.empty() || !FileSystem::writeBytes(path, png)) {
    BT_TRACE("could not save the frame to \"" + path + "\"");
    return false;
  }
  return true;
}

void Application::applyDisplayState(StageDisplayState s) {
  window_.setFullscreen(s != StageDisplayState::NORMAL);
}

// ---- events

void Application::pumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    // The character a key types arrives as a text-input event right behind
    // its key-down; that character (the user's layout and input method
    // applied) becomes the key-down's character code.
    typedChar_ = 0;
    SDL_Event next;
    if (e.type == SDL_KEYDOWN && SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
        next.type == SDL_TEXTINPUT)
      typedChar_ = std::max(0, utf16::charCodeAt(next.text.text, 0));
    handleEvent(e);
    typedChar_ = 0;
  }
}

void Application::handleEvent(const SDL_Event& e) {
  Ref<Application> hold(this);
  switch (e.type) {
    case SDL_QUIT:
      quit(0);
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: {
          Ref<Event> ev = make<Event>(Event::ACTIVATE);
          stage_->dispatchEvent(*ev);
          break;
        }
        case SDL_WINDOWEVENT_FOCUS_LOST: {
          // The engine drops every touch when focus goes; fingers still down
          // are numbered afresh if they go on moving, so their slots must
          // not stay taken.
          fingers_.clear();
          Ref<Event> ev = make<Event>(Event::DEACTIVATE);
          stage_->dispatchEvent(*ev);
          break;
        }
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED: {
          int w = 0, h = 0;
          SDL_GL_GetDrawableSize(window_.handle(), &w, &h);
          if (w <= 0 || h <= 0) w = e.window.data1, h = e.window.data2;
          stage_->displayStateFromWindow(window_.fullscreen() ? (stage_->displayState() == StageDisplayState::NORMAL
                                                                     ? StageDisplayState::FULL_SCREEN_INTERACTIVE
                                                                     : stage_->displayState())
                                                              : StageDisplayState::NORMAL);
          stage_->resize(w, h);
          break;
        }
        case SDL_WINDOWEVENT_LEAVE: {
          Ref<Event> ev = make<Event>(Event::MOUSE_LEAVE);
          stage_->dispatchEvent(*ev);
          break;
        }
        case SDL_WINDOWEVENT_CLOSE:
          quit(0);
          break;
        default:
          break;
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      dispatchKey(e);
      break;
    case SDL_TEXTINPUT: {
      auto ev = make<TextEvent>(TextEvent::TEXT_INPUT, true, true, std::string(e.text.text));
      if (!ev->text.empty()) stage_->dispatchEvent(*ev);
      break;
    }
    case SDL_MOUSEMOTION: {
      const Point at = toStage(e.motion.x, e.motion.y);
      dispatchMouse(MouseEvent::MOUSE_MOVE, at.x, at.y, e.motion.state, 0);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      bool down = e.type == SDL_MOUSEBUTTONDOWN;
      const char* type = nullptr;
      int slot = 0;
      if (e.button.button == SDL_BUTTON_LEFT) type = down ? MouseEvent::MOUSE_DOWN : MouseEvent::MOUSE_UP;
      else if (e.button.button == SDL_BUTTON_MIDDLE)
        type = down ? MouseEvent::MIDDLE_MOUSE_DOWN : MouseEvent::MIDDLE_MOUSE_UP, slot = 1;
      else if (e.button.button == SDL_BUTTON_RIGHT)
        type = down ? MouseEvent::RIGHT_MOUSE_DOWN : MouseEvent::RIGHT_MOUSE_UP, slot = 2;
      if (!type) break;
      const Point at = toStage(e.button.x, e.button.y);
      const double x = at.x, y = at.y;
      DisplayObject* target = stage_->hitTarget(x, y);
      dispatchMouse(type, x, y, down && slot == 0 ? 1 : 0, 0);
      if (down) {
        pressTarget_[slot] = target;
      } else if (pressTarget_[slot].get() == target) {
        static const char* kClicks[3] = {MouseEvent::CLICK, MouseEvent::MIDDLE_CLICK, MouseEvent::RIGHT_CLICK};
        dispatchMouse(kClicks[slot], x, y, 0, 0);
      }
      break;
    }
    case SDL_MOUSEWHEEL: {
      // Whole notches of the vertical wheel, positive away from the user.
      // A sideways-only scroll is not a wheel turn: passed on as delta 0 it
      // would wipe out a real turn in the same frame.
      int delta = e.wheel.y;
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) delta = -delta;
      if (delta == 0) break;
      dispatchMouse(MouseEvent::MOUSE_WHEEL, stage_->mouseX(), stage_->mouseY(), 0, delta);
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
      dispatchTouch(e);
      break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERAXISMOTION:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      GameInput::handleEvent(e);
      break;
    default:
      break;
  }
}

Point Application::toStage(int windowX, int windowY) const {
  // Window coordinates are in the window's points; the stage counts the
  // drawable's pixels, which differ on high-density displays.
  int ww = 0, wh = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(window_.handle(), &ww, &wh);
  SDL_GL_GetDrawableSize(window_.handle(), &dw, &dh);
  return Point(ww > 0 && dw > 0 ? double(windowX) * dw / ww : windowX,
               wh > 0 && dh > 0 ? double(windowY) * dh / wh : windowY);
}

void Application::dispatchKey(const SDL_Event& e) {
  int sc = e.key.keysym.scancode;
  int code = Keyboard::keyCodeFromScancode(sc);
  Keyboard::Modifiers mods;
  Uint16 m = e.key.keysym.mod;
  mods.shift = (m & KMOD_SHIFT) != 0;
  mods.capsLock = (m & KMOD_CAPS) != 0;
  mods.numLock = (m & KMOD_NUM) != 0;
  int ch = Keyboard::charCodeFor(sc, mods);
  // A key-up carries the character code of its key-down, so that both
  // resolve to the same key whatever the modifiers did in between.
  const bool tracked = sc >= 0 && sc < kScancodes;
  if (e.type == SDL_KEYDOWN) {
    if (typedChar_ != 0) ch = typedChar_;
    if (tracked) downChar_[sc] = ch;
  } else if (tracked && downChar_[sc] >= 0) {
    ch = std::exchange(downChar_[sc], -1);
  }
  KeyLocation loc = Keyboard::isNumpad(sc) ? KeyLocation::NumPad : KeyLocation::Standard;
  if (sc == SDL_SCANCODE_LSHIFT || sc == SDL_SCANCODE_LCTRL || sc == SDL_SCANCODE_LALT || sc == SDL_SCANCODE_LGUI)
    loc = KeyLocation::Left;
  if (sc == SDL_SCANCODE_RSHIFT || sc == SDL_SCANCODE_RCTRL || sc == SDL_SCANCODE_RALT || sc == SDL_SCANCODE_RGUI)
    loc = KeyLocation::Right;
  Ref<KeyboardEvent>& kept = keyEvents_[e.type == SDL_KEYDOWN ? 0 : 1];
  if (!kept || kept->refCount() > 1)
    kept = make<KeyboardEvent>(e.type == SDL_KEYDOWN ? KeyboardEvent::KEY_DOWN : KeyboardEvent::KEY_UP, true, false);
  // Held here too while it is dispatched, so that a key dispatched from a
  // listener meanwhile gets an event of its own.
  Ref<KeyboardEvent> ev = kept;
  ev->charCode = ch;
  ev->keyCode = code;
  ev->keyLocation = loc;
  ev->ctrlKey = (m & KMOD_CTRL) != 0;
  ev->altKey = (m & KMOD_ALT) != 0;
  ev->shiftKey = mods.shift;
  ev->commandKey = (m & KMOD_GUI) != 0;
  ev->repeat = e.key.repeat != 0;
  ev->age = eventAge(e.key.timestamp);
  stage_->dispatchEvent(*ev);
}

int Application::eventAge(uint32_t timestamp) {
  // The system's stamp and its clock wrap round together; no stamp, or an
  // age beyond a few seconds (a stamp in the future among them), is no
  // stamp of this run's clock.
  if (timestamp == 0) return 0;
  const Uint32 age = SDL_GetTicks() - timestamp;
  return age <= kMaxEventAgeMs ? static_cast<int>(age) : 0;
}

void Application::dispatchMouse(const char* type, double x, double y, int buttonState, int delta) {
  stage_->setMousePosition(x, y);
  Ref<DisplayObject> target(stage_->hitTarget(x, y));
  SDL_Keymod m = SDL_GetModState();
  auto make_ = [&](const char* t, DisplayObject* on, DisplayObject* related) {
    auto ev = make<MouseEvent>(t, true, false, 0, 0, related, (m & KMOD_CTRL) != 0, (m & KMOD_ALT) != 0,
                               (m & KMOD_SHIFT) != 0, buttonState != 0, delta);
    Point local = on->globalToLocal(Point(x, y));
    ev->localX = local.x;
    ev->localY = local.y;
    ev->stageX = x;
    ev->stageY = y;
    return ev;
  };
  if (std::string_view(type) == MouseEvent::MOUSE_MOVE) {
    Ref<DisplayObject> old = over_.lock();
    if (old != target) {
      if (old) {
        auto out = make_(MouseEvent::MOUSE_OUT, old.get(), target.get());
        old->dispatchEvent(*out);
      }
      over_ = target.get();
      auto over = make_(MouseEvent::MOUSE_OVER, target.get(), old.get());
      target->dispatchEvent(*over);
    }
  }
  auto ev = make_(type, target.get(), nullptr);
  target->dispatchEvent(*ev);
}

void Application::dispatchTouch(const SDL_Event& e) {
  long long finger = e.tfinger.fingerId;
  auto it = std::find(fingers_.begin(), fingers_.end(), finger);
  int id;
  if (it == fingers_.end()) {
    it = std::find(fingers_.begin(), fingers_.end(), -1LL);
    if (it == fingers_.end()) {
      fingers_.push_back(finger);
      id = static_cast<int>(fingers_.size() - 1);
    } else {
      *it = finger;
      id = static_cast<int>(it - fingers_.begin());
    }
  } else {
    id = static_cast<int>(it - fingers_.begin());
  }
  const char* type = e.type == SDL_FINGERDOWN ? TouchEvent::TOUCH_BEGIN
                     : e.type == SDL_FINGERUP ? TouchEvent::TOUCH_END
                                              : TouchEvent::TOUCH_MOVE;
  // Positions come as shares of the window; a driver's NaN or infinity
  // reads as the window's edge at 0 rather than reaching integer conversions.
  auto finite = [](float v) { return std::isfinite(v) ? double(v) : 0.0; };
  auto ev = make<TouchEvent>(type, true, false, id, id == 0);
  ev->stageX = finite(e.tfinger.x) * stage_->stageWidth();
  ev->stageY = finite(e.tfinger.y) * stage_->stageHeight();
  ev->localX = ev->stageX;
  ev->localY = ev->stageY;
  ev->pressure = finite(e.tfinger.pressure);
  if (e.type == SDL_FINGERUP) fingers_[id] = -1;
  stage_->dispatchEvent(*ev);
}

}  // namespace platform
