#pragma once
// The engine's single access point to process-wide engine state: the game
// object, the game size, the timing settings, the world bounds for overlap
// tests and every front end. Everything here is static and main-thread only.
//
// Set-up is explicit: `FlxG::initClass()` creates the class-level values and
// front ends (before any game object exists); `FlxG::init` is run by the game
// object's constructor; `FlxG::reset` at every game reset. `FlxG::shutdown`
// drops everything again (tests, program exit).

#include "runtime/ReflectDecl.h"
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/FlxBasic.h"
#include "engine/system/FlxVersion.h"
#include "runtime/Object.h"

class FlxCamera;
class FlxGame;
class FlxState;
class FlxObject;
class FlxSprite;
class FlxRect;
class FlxRandom;
class FlxSave;
class SignalFrontEnd;
class LogFrontEnd;
class ConsoleFrontEnd;
class PluginFrontEnd;
class BitmapFrontEnd;
class BaseScaleMode;
class InputFrontEnd;
class FlxKeyboard;
class SoundFrontEnd;
class FlxGamepadManager;
namespace platform {
class DisplayObject;
class Stage;
}  // namespace platform
class CameraFrontEnd;
class VCRFrontEnd;
class DebuggerFrontEnd;
class WatchFrontEnd;
class BitmapLogFrontEnd;
class FlxSwipe;
class FlxMouse;
class FlxTouchManager;

// The render path.
enum class FlxRenderMethod : int32_t { DRAW_TILES = 0, BLITTING = 1 };

// Callbacks of overlap tests: notify (a, b) and process (a, b) -> bool.
using FlxOverlapNotify = std::function<void(FlxBasic*, FlxBasic*)>;
using FlxOverlapProcess = std::function<bool(FlxBasic*, FlxBasic*)>;

class FlxG {
  BT_INTERFACE(FlxG)

 public:
  FlxG() = delete;

  // Timing and switches.
  static bool autoPause;
  static bool fixedTimestep;
  static double timeScale;
  static int32_t worldDivisions;
  static double elapsed;
  static double maxElapsed;
  static FlxVersion VERSION;
  static FlxRenderMethod renderMethod;
  static bool renderBlit;
  static bool renderTile;

  // Game size.
  static int32_t width;
  static int32_t height;
  static int32_t initialWidth;
  static int32_t initialHeight;

  // Objects and front ends (null until created by initClass / init).
  static Ref<FlxGame> game;
  static Ref<FlxCamera> camera;
  static Ref<FlxRect> worldBounds;
  static Ref<FlxSave> save;
  static Ref<FlxRandom> random;
  static Ref<SignalFrontEnd> signals;
  static Ref<LogFrontEnd> log;
  static Ref<ConsoleFrontEnd> console;
  static Ref<PluginFrontEnd> plugins;
  static Ref<BitmapFrontEnd> bitmap;
  static Ref<InputFrontEnd> inputs;
  // Input managers, made by `init` and registered with `inputs` in this
  // order (the order they are updated in): keys, mouse, touches, gamepads.
  static Ref<FlxKeyboard> keys;
  static Ref<CameraFrontEnd> cameras;
  static Ref<VCRFrontEnd> vcr;
  static Ref<DebuggerFrontEnd> debugger;
  static Ref<WatchFrontEnd> watch;
  static Ref<BitmapLogFrontEnd> bitmapLog;
  static Ref<SoundFrontEnd> sound;
  static Ref<FlxGamepadManager> gamepads;
  // The swipes of the current update step, appended by mouse buttons and
  // touches as they are seen released; emptied (nothing destroyed) at the end
  // of every update step.
  static std::vector<Ref<FlxSwipe>> swipes;
  // The touch manager, made and registered with `inputs` by `init` (the
  // mouse beside it is reached through `get_mouse`).
  static Ref<FlxTouchManager> touches;

  // Class initialisation: creates the class-level values and front ends in
  // their documented order. Safe to call again (recreates them).
  static void initClass();
  // Drops every object held here (tests and program exit).
  static void shutdown();

  // Run once by the game object's constructor.
  static void init(FlxGame* game, int32_t width, int32_t height);
  static void initRenderMethod();
  static void initSave();
  // Restores the defaults at a game reset.
  static void reset();

  static FlxState* get_state();
  // The stage the game is on (else the application's stage; null without).
  static platform::Stage* get_stage();
  static bool get_onMobile() { return false; }
  // The stage's display state is one of the two full-screen states.
  static bool get_fullscreen();
  static bool set_fullscreen(bool value);
  // How the game area is fitted to the window.
  static const Ref<BaseScaleMode>& get_scaleMode() { return scaleMode_; }
  // Stores the mode and measures the current stage size with it at once.
  static Ref<BaseScaleMode> set_scaleMode(Ref<BaseScaleMode> mode);

  // The mouse, made and registered with `inputs` by `init`.
  static const Ref<FlxMouse>& get_mouse() { return mouse_; }
  // Registers a mouse when none is held; otherwise puts it in the held
  // mouse's place in `inputs` and destroys the old one. Gives the mouse then
  // held.
  static Ref<FlxMouse> set_mouse(Ref<FlxMouse> newMouse);

  // Update steps per second, stored as the size of `rate` within
  // 1 .. maxUpdateFramerate (0 would never step again, a huge rate would run
  // millions of steps a frame); sets the game's step length. Gives the rate
  // stored.
  static constexpr int32_t maxUpdateFramerate = 1000;
  static int32_t get_updateFramerate() { return updateFramerate_; }
  static int32_t set_updateFramerate(int32_t rate);
  // Draws per second, stored as the size of `rate` within
  // 1 .. maxDrawFramerate (0 would give the stage no frames and the game an
  // unbounded backlog); the stage's frame rate follows, and the game's
  // backlog is bounded by two draws' time. Gives the rate stored.
  static constexpr int32_t maxDrawFramerate = 1000;
  static int32_t get_drawFramerate() { return drawFramerate_; }
  static int32_t set_drawFramerate(int32_t rate);
  // Both rates back to 0, "not set yet", as the class starts (the game's
  // set-up sets them); for the class list's tear-down.
  static void resetFramerates() { updateFramerate_ = drawFramerate_ = 0; }

  // Requests a switch at the next update step (when the current state agrees).
  static void switchState(Ref<FlxState> nextState);
  static void resetState();
  static void resetGame();

  // The scale mode measures a window of this size.
  static void resizeGame(int32_t width, int32_t height);
  // Asks the platform for a new window size.
  static void resizeWindow(int32_t width, int32_t height);
  // Inserts a display object into the game below the input container (and
  // so below the mouse cursor), moved by `indexModifier` (clamped to the
  // child list); returns the child.
  static platform::DisplayObject* addChildBelowMouse(const Ref<platform::DisplayObject>& child,
                                                     int32_t indexModifier = 0);
  // Removes the child when it is the game's; returns it.
  static platform::DisplayObject* removeChild(platform::DisplayObject* child);
  // Whether the two sprites' shown pixels overlap where both are at least
  // this opaque (see `FlxCollision::pixelPerfectCheck`).
  static bool pixelPerfectOverlap(FlxSprite* sprite1, FlxSprite* sprite2, int32_t alphaTolerance = 255,
                                  FlxCamera* camera = nullptr);
  // Opens a web address in the system browser. Only http and https
  // addresses are opened (the scheme in any letter case); an address without
  // a scheme is taken as http; any other scheme is refused. Returns whether
  // the address was handed to the browser.
  static bool openURL(const std::string& url, const std::string& target = "_blank");
  // The address `openURL` would open, or none when it refuses it.
  static std::optional<std::string> urlToOpen(const std::string& url);

  // Quad-tree overlap of two objects or groups (null: the current state).
  static bool overlap(FlxBasic* objectOrGroup1 = nullptr, FlxBasic* objectOrGroup2 = nullptr,
                      const FlxOverlapNotify& notifyCallback = nullptr,
                      const FlxOverlapProcess& processCallback = nullptr);
  // `overlap` with collision separation as the process callback.
  static bool collide(FlxBasic* objectOrGroup1 = nullptr, FlxBasic* objectOrGroup2 = nullptr,
                      const FlxOverlapNotify& notifyCallback = nullptr);

 private:
  // Written through the setters, which keep them within their bounds.
  static int32_t updateFramerate_;
  static int32_t drawFramerate_;
  // Written through set_scaleMode (which measures the stage with the new
  // mode) and set_mouse (which swaps the mouse in the input list).
  static Ref<BaseScaleMode> scaleMode_;
  static Ref<FlxMouse> mouse_;
};
