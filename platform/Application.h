#pragma once
// The application: one window with an OpenGL context, the stage with its
// root sprite, and the loop that pumps window events and runs frames.
//
// Events are dispatched on the main thread between frames: window focus
// becomes "activate"/"deactivate", size changes "resize", keys "keyDown" /
// "keyUp" on the stage (a key-down's character code is the character the
// key typed through the system's text input when there is one), typed text
// "textInput" on the stage, mouse buttons, moves and the wheel go to the object
// under the pointer and bubble up to the stage, touches become touch events
// on the stage, game controllers change the game-input device list and its
// controls (GameInput). A frame ("enterFrame" to every listener, then
// drawing) runs whenever 1000 / frameRate milliseconds have passed on
// `Lib::getTimer`.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Sprite.h"
#include "platform/Stage.h"
#include "platform/Window.h"
#include "runtime/Object.h"

union SDL_Event;

namespace platform {

class KeyboardEvent;

class GLContext;
class GLRenderer;

struct WindowAttributes {
  int width = 1280;
  int height = 720;
  std::string title = "BrindlecastTavrel";
  bool resizable = true;
  bool fullscreen = false;
  bool borderless = false;
  bool hidden = false;
  bool alwaysOnTop = false;
  bool vsync = false;
  int antialiasing = 0;
  uint32_t background = 0x000000;
  double frameRate = 60;
};

// Start-up switches of the platform.
struct StartOptions {
  // "--screenshot <file.png>": save the window's frame after `screenshotFrames`
  // frames ("--frames N", default 1), then quit.
  std::string screenshotPath;
  int screenshotFrames = 1;
  // "--window-<name> <value>" pairs, applied by `applyTo`.
  std::vector<std::pair<std::string, std::string>> windowOverrides;
  // Arguments that are not the platform's, in order.
  std::vector<std::string> rest;
  // What was wrong with the platform's switches, one sentence each: a switch
  // without its value, a value that is not valid, "--frames" without
  // "--screenshot". Programs refuse to start when there is any.
  std::vector<std::string> errors;

  static StartOptions parse(int argc, const char* const* argv);
  // Applies "--window-width/height/title/fullscreen/resizable/borderless/
  // hidden/vsync/fps" overrides; bad values are traced and ignored.
  void applyTo(WindowAttributes& attrs) const;
  // The platform's switches, for a program's "--help" text.
  static const char* usage();
};

class Application : public Object {
 public:
  // Opens the window and its context; null with a trace when that fails.
  static Ref<Application> create(const WindowAttributes& attrs, const StartOptions& options = {});
  // The running application (the last one created and not yet destroyed).
  static Application* current();
  ~Application() override;

  Window& window() { return window_; }
  Stage& stage() { return *stage_; }
  Sprite& root() { return *root_; }
  GLRenderer& renderer();

  // Ordered string map of application settings ("name", "file", ...).
  std::vector<std::pair<std::string, std::string>> meta;
  std::string metaValue(const std::string& key) const;

  // Runs until `quit` or the window closes; returns the exit code. The
  // exit listeners run before it returns.
  int exec();
  // One pass: pumps events and runs a frame if one is due. False once the
  // application is quitting.
  bool step();
  // Runs one frame now: "enterFrame", drawing, buffer swap.
  void runFrame();
  // Draws the stage into the window's back buffer (no events, no swap).
  void drawFrame();
  // Translates and dispatches every pending window event.
  void pumpEvents();
  // Dispatches one SDL event (used by the pump; tests feed events here).
  void handleEvent(const SDL_Event& e);

  void quit(int code = 0);
  bool quitting() const { return quitting_; }
  int exitCode() const { return exitCode_; }
  void addExitListener(std::function<void(int)> fn) { exitListeners_.push_back(std::move(fn)); }

  // Called by the stage when its display state is set.
  void applyDisplayState(StageDisplayState s);

  int framesRendered() const { return frames_; }
  // Writes the last drawn frame as a PNG; false with a trace on failure.
  bool saveFrame(const std::string& path);
  // The window's current frame as a bitmap (premultiplied read-back).
  Ref<BitmapData> captureFrame();

 private:
  Application(SDL_Window* w, const WindowAttributes& attrs, const StartOptions& options);
  void dispatchMouse(const char* type, double x, double y, int buttonState, int delta);
  void dispatchKey(const SDL_Event& e);
  // How long ago (ms) the system stamped an event of its queue.
  static int eventAge(uint32_t timestamp);
  static constexpr uint32_t kMaxEventAgeMs = 5000;
  void dispatchTouch(const SDL_Event& e);
  // A window position (points) in stage pixels.
  Point toStage(int windowX, int windowY) const;
  // Reads the window's last drawn frame as opaque RGBA, top row first;
  // false when there is no frame to read.
  bool readFrame(std::vector<uint8_t>& rgba, int& width, int& height);

  Window window_;
  std::unique_ptr<GLContext> context_;
  Ref<Stage> stage_;
  Ref<Sprite> root_;
  StartOptions options_;
  bool quitting_ = false;
  int exitCode_ = 0;
  int frames_ = 0;
  // Frames are due on the application's own timeline: the clock's steps
  // added up (Lib::elapsed), so that the schedule holds across its wrap.
  double timeline();
  double timeline_ = 0;
  int lastClock_ = 0;
  double nextFrameAt_ = 0;
  std::vector<std::function<void(int)>> exitListeners_;
  Weak<DisplayObject> over_;
  Weak<DisplayObject> pressTarget_[3];
  std::vector<long long> fingers_;
  // The character of the text input behind the key-down being dispatched.
  int typedChar_ = 0;
  // Per scancode, the character code its last key-down carried (-1: none
  // since its last key-up).
  static constexpr int kScancodes = 512;
  int downChar_[kScancodes];
  // The key-down and key-up events, each dispatched again for the next key
  // of its kind, so that a key press makes nothing; one a listener kept is
  // left to it and a new one made.
  Ref<KeyboardEvent> keyEvents_[2];
};

}  // namespace platform
