#include "engine/FlxG.h"

#include <algorithm>
#include <cmath>
#include <cctype>
#include <cstdlib>
#include <utility>

#include "engine/FlxCamera.h"
#include "engine/FlxGame.h"
#include "engine/FlxObject.h"
#include "engine/FlxState.h"
#include "engine/effects/postprocess/PostProcess.h"
#include "engine/group/FlxTypedGroup.h"
#include "engine/input/gamepad/FlxGamepadManager.h"
#include "engine/input/FlxSwipe.h"
#include "engine/input/mouse/FlxMouse.h"
#include "engine/input/touch/FlxTouchManager.h"
#include "engine/math/FlxMath.h"
#include "engine/math/FlxQuadTree.h"
#include "engine/util/FlxCollision.h"
#include "engine/math/FlxRect.h"
#include "engine/system/frontEnds/BitmapFrontEnd.h"
#include "engine/system/frontEnds/BitmapLogFrontEnd.h"
#include "engine/system/frontEnds/CameraFrontEnd.h"
#include "engine/system/frontEnds/DebuggerFrontEnd.h"
#include "engine/system/frontEnds/VCRFrontEnd.h"
#include "engine/system/frontEnds/WatchFrontEnd.h"
#include "engine/system/frontEnds/SignalFrontEnd.h"
#include "runtime/Trace.h"

#include "engine/input/keyboard/FlxKeyboard.h"
#include "engine/system/frontEnds/InputFrontEnd.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "platform/Application.h"
#include "platform/Lib.h"
#include "platform/Stage.h"

#include "engine/math/FlxRandom.h"
#include "engine/system/frontEnds/ConsoleFrontEnd.h"
#include "engine/system/frontEnds/LogFrontEnd.h"
#include "engine/system/frontEnds/PluginFrontEnd.h"
#include "engine/system/scaleModes/RatioScaleMode.h"
#include "engine/util/FlxSave.h"
#include "engine/util/FlxSharedObject.h"
#include "runtime/Json.h"
#include "runtime/Reflect.h"

bool FlxG::autoPause = true;
bool FlxG::fixedTimestep = true;
double FlxG::timeScale = 1.0;
int32_t FlxG::worldDivisions = 6;
double FlxG::elapsed = 0;
double FlxG::maxElapsed = 0.1;
int32_t FlxG::updateFramerate_ = 0;
int32_t FlxG::drawFramerate_ = 0;
FlxVersion FlxG::VERSION{5, 1, 0};
FlxRenderMethod FlxG::renderMethod = FlxRenderMethod::DRAW_TILES;
bool FlxG::renderBlit = false;
bool FlxG::renderTile = false;
int32_t FlxG::width = 0;
int32_t FlxG::height = 0;
int32_t FlxG::initialWidth = 0;
int32_t FlxG::initialHeight = 0;
Ref<FlxGame> FlxG::game;
Ref<FlxCamera> FlxG::camera;
Ref<FlxRect> FlxG::worldBounds;
Ref<FlxSave> FlxG::save;
Ref<FlxRandom> FlxG::random;
Ref<SignalFrontEnd> FlxG::signals;
Ref<LogFrontEnd> FlxG::log;
Ref<ConsoleFrontEnd> FlxG::console;
Ref<PluginFrontEnd> FlxG::plugins;
Ref<BitmapFrontEnd> FlxG::bitmap;
Ref<BaseScaleMode> FlxG::scaleMode_;
Ref<InputFrontEnd> FlxG::inputs;
Ref<FlxKeyboard> FlxG::keys;
Ref<CameraFrontEnd> FlxG::cameras;
Ref<VCRFrontEnd> FlxG::vcr;
Ref<DebuggerFrontEnd> FlxG::debugger;
Ref<WatchFrontEnd> FlxG::watch;
Ref<BitmapLogFrontEnd> FlxG::bitmapLog;
Ref<SoundFrontEnd> FlxG::sound;
Ref<FlxGamepadManager> FlxG::gamepads;
std::vector<Ref<FlxSwipe>> FlxG::swipes;
Ref<FlxMouse> FlxG::mouse_;
Ref<FlxTouchManager> FlxG::touches;

void FlxG::initClass() {
  // The render path is chosen by `init`, when the game starts.
  renderBlit = false;
  renderTile = false;
  timeScale = 1.0;
  autoPause = true;
  fixedTimestep = true;
  worldDivisions = 6;
  VERSION = FlxVersion(5, 1, 0);
  elapsed = 0;
  maxElapsed = 0.1;
  scaleMode_ = make<RatioScaleMode>(false);
  cameras = make<CameraFrontEnd>();
  debugger = make<DebuggerFrontEnd>();
  watch = make<WatchFrontEnd>();
  bitmapLog = make<BitmapLogFrontEnd>();
  worldBounds = FlxRect::get(0, 0, 0, 0);
  save = make<FlxSave>();
  random = make<FlxRandom>();
  swipes.clear();
  // Managers of an earlier set-up stop listening to the stage.
  if (mouse_) mouse_->destroy();
  if (touches) touches->destroy();
  mouse_ = nullptr;
  touches = nullptr;
  inputs = make<InputFrontEnd>();
  console = make<ConsoleFrontEnd>();
  log = make<LogFrontEnd>();
  bitmap = make<BitmapFrontEnd>();
  initialWidth = 0;
  initialHeight = 0;
  signals = make<SignalFrontEnd>();
}

// Class-level members by name (scripts, the debugger). The front ends and
// the game are read only: replacing one behind the loop's back would leave
// the old one wired to the stage.
BT_REFLECT(FlxG, "engine.FlxG") {
  c.scriptable();
  c.staticField("autoPause", &FlxG::autoPause);
  c.staticField("fixedTimestep", &FlxG::fixedTimestep);
  // Numbers the loop steps by are finite by name; the overlap pass's tree
  // halves its cells `worldDivisions` times, so the count stays small.
  c.staticField("timeScale", &FlxG::timeScale).finite();
  c.staticField("worldDivisions", &FlxG::worldDivisions).range(1, 32);
  c.staticField("elapsed", &FlxG::elapsed).finite();
  c.staticField("maxElapsed", &FlxG::maxElapsed).finite();
  c.staticProperty("updateFramerate", &FlxG::get_updateFramerate, &FlxG::set_updateFramerate);
  c.staticProperty("drawFramerate", &FlxG::get_drawFramerate, &FlxG::set_drawFramerate);
  c.staticProperty("renderBlit", [] { return FlxG::renderBlit; });
  c.staticProperty("renderTile", [] { return FlxG::renderTile; });
  c.staticProperty("width", [] { return FlxG::width; });
  c.staticProperty("height", [] { return FlxG::height; });
  c.staticProperty("initialWidth", [] { return FlxG::initialWidth; });
  c.staticProperty("initialHeight", [] { return FlxG::initialHeight; });
  c.staticProperty("game", [] { return FlxG::game; });
  c.staticProperty("camera", [] { return FlxG::camera; });
  c.staticProperty("worldBounds", [] { return FlxG::worldBounds; });
  c.staticProperty("save", [] { return FlxG::save; });
  c.staticProperty("random", [] { return FlxG::random; });
  c.staticProperty("signals", [] { return FlxG::signals; });
  c.staticProperty("log", [] { return FlxG::log; });
  c.staticProperty("console", [] { return FlxG::console; });
  c.staticProperty("plugins", [] { return FlxG::plugins; });
  c.staticProperty("bitmap", [] { return FlxG::bitmap; });
  c.staticProperty("scaleMode", &FlxG::get_scaleMode, &FlxG::set_scaleMode);
  c.staticProperty("inputs", [] { return FlxG::inputs; });
  c.staticProperty("keys", [] { return FlxG::keys; });
  c.staticProperty("cameras", [] { return FlxG::cameras; });
  c.staticProperty("vcr", [] { return FlxG::vcr; });
  c.staticProperty("debugger", [] { return FlxG::debugger; });
  c.staticProperty("watch", [] { return FlxG::watch; });
  c.staticProperty("bitmapLog", [] { return FlxG::bitmapLog; });
  c.staticProperty("sound", [] { return FlxG::sound; });
  c.staticProperty("gamepads", [] { return FlxG::gamepads; });
  c.staticProperty("mouse", &FlxG::get_mouse, &FlxG::set_mouse);
  c.staticProperty("touches", [] { return FlxG::touches; });
  c.staticProperty("swipes", [] { return FlxG::swipes; });
  c.staticProperty("state", [] { return Ref<FlxState>(FlxG::get_state()); });
  c.staticProperty("onMobile", [] { return FlxG::get_onMobile(); });
  c.staticProperty("fullscreen", [] { return FlxG::get_fullscreen(); }, &FlxG::set_fullscreen);
  c.staticMethod("switchState", &FlxG::switchState);
  c.staticMethod("resetState", &FlxG::resetState);
  c.staticMethod("resetGame", &FlxG::resetGame);
  c.staticMethod("resizeGame", &FlxG::resizeGame);
  c.staticMethod("resizeWindow", &FlxG::resizeWindow);
  c.staticMethod("addPostProcess", [](Args a) -> Dynamic {
    Ref<PostProcess> p;
    if (!a.empty() && !a[0].isNull() && !fromDynamic(a[0], p))
      throw Error("FlxG.addPostProcess: expected PostProcess, got " + Reflect::valueTypeName(a[0]));
    // Post-processing passes are not run: the pass is handed back.
    return Dynamic(p.get());
  });
  c.staticMethod("removePostProcess", [](Args) -> Dynamic { return Dynamic(); });
  c.staticMethod("openURL", &FlxG::openURL, defaults("_blank"));
}

void FlxG::shutdown() {
  game = nullptr;
  camera = nullptr;
  worldBounds = nullptr;
  save = nullptr;
  random = nullptr;
  signals = nullptr;
  log = nullptr;
  console = nullptr;
  plugins = nullptr;
  // Destroyed, not only dropped: a cached graphic and its frame collections
  // hold each other until the graphic is destroyed.
  if (bitmap) bitmap->reset();
  bitmap = nullptr;
  scaleMode_ = nullptr;
  if (inputs) inputs->destroy();
  inputs = nullptr;
  keys = nullptr;
  gamepads = nullptr;
  mouse_ = nullptr;
  touches = nullptr;
  VCRFrontEnd::useSystemCursor = nullptr;
  swipes.clear();
  if (sound) sound->destroy(true);
  sound = nullptr;
  BaseScaleMode::moveGame = nullptr;
  CameraFrontEnd::attachCameraSprite = nullptr;
  CameraFrontEnd::detachCameraSprite = nullptr;
  cameras = nullptr;
  vcr = nullptr;
  debugger = nullptr;
  watch = nullptr;
  bitmapLog = nullptr;
  FlxCamera::_defaultCameras = nullptr;
}

namespace {
// Puts an input manager into its `FlxG` field: registered when none is
// held; otherwise in the held one's place in `FlxG.inputs`, which is then
// destroyed. Holding the same manager again changes nothing (replacing it
// by itself would destroy it).
template <class T>
void installManager(Ref<T>& held, Ref<T> fresh) {
  if (!held) {
    held = FlxG::inputs ? FlxG::inputs->add(fresh) : fresh;
    return;
  }
  if (fresh == held || !FlxG::inputs) return;
  if (FlxG::inputs->replace(held.get(), fresh)) {
    Ref<T> old = std::exchange(held, fresh);
    old->destroy();
  }
}
}  // namespace

void FlxG::init(FlxGame* newGame, int32_t w, int32_t h) {
  game = newGame;
  width = std::abs(w);
  height = std::abs(h);
  initRenderMethod();
  initialWidth = width;
  initialHeight = height;
  // The scale mode places the game's display in the window.
  BaseScaleMode::moveGame = [](double x, double y) {
    if (!game) return;
    game->setX(x);
    game->setY(y);
  };
  // A camera is shown by its display sprite in the game's display list,
  // directly below the input container and above the cameras added before.
  CameraFrontEnd::attachCameraSprite = [](const Ref<platform::Sprite>& sprite) {
    if (!game) return;
    const int at = game->_inputContainer ? game->getChildIndex(game->_inputContainer.get()) : -1;
    if (at >= 0)
      game->addChildAt(sprite, at);
    else
      game->addChild(sprite);
  };
  CameraFrontEnd::detachCameraSprite = [](platform::Sprite* sprite) {
    if (game && sprite->parent() == game.get()) game->removeChild(sprite);
  };
  if (platform::Stage* stage = get_stage()) resizeGame(stage->stageWidth(), stage->stageHeight());
  // The input managers, in their update order: the keyboard, the mouse,
  // the touch manager, the gamepads. A second game made without a shutdown
  // in between puts its mouse and touch manager in the places of the first
  // one's.
  keys = inputs->add(make<FlxKeyboard>());
  set_mouse(make<FlxMouse>(newGame ? newGame->_inputContainer : nullptr));
  installManager(touches, make<FlxTouchManager>());
  VCRFrontEnd::useSystemCursor = [] { return mouse_ && mouse_->get_useSystemCursor(); };
  gamepads = inputs->add(make<FlxGamepadManager>());
  initSave();
  // The plug-in list makes the timer manager (and the other managers that
  // run outside the state) as it is created.
  plugins = make<PluginFrontEnd>();
  vcr = make<VCRFrontEnd>();
  // After the save is bound: the sound front end reads the saved volume.
  sound = make<SoundFrontEnd>();
}

Ref<FlxMouse> FlxG::set_mouse(Ref<FlxMouse> newMouse) {
  installManager(mouse_, std::move(newMouse));
  return mouse_;
}

void FlxG::initRenderMethod() {
  // The game window always has an OpenGL context.
  renderMethod = FlxRenderMethod::DRAW_TILES;
  renderBlit = renderMethod == FlxRenderMethod::BLITTING;
  renderTile = renderMethod == FlxRenderMethod::DRAW_TILES;
  FlxObject::defaultPixelPerfectPosition = renderBlit;
}

void FlxG::initSave() {
  if (!save || save->get_isBound()) return;
  save->bind(FlxSave::validate(FlxSharedObject::file()));
  if (save->isEmpty()) save->mergeDataFrom("engine", std::nullopt, false, false);
}

void FlxG::reset() {
  if (random) random->resetInitialSeed();
  if (bitmap) bitmap->reset();
  if (inputs) inputs->reset();
  if (sound) sound->destroy(true);
  elapsed = 0;
  timeScale = 1.0;
  maxElapsed = 0.1;
  autoPause = true;
  fixedTimestep = true;
  if (!worldBounds) worldBounds = FlxRect::get();
  worldBounds->set(-10, -10, width + 20, height + 20);
  worldDivisions = 6;
}

FlxState* FlxG::get_state() { return game ? game->_state.get() : nullptr; }

int32_t FlxG::set_updateFramerate(int32_t rate) {
  updateFramerate_ = static_cast<int32_t>(std::clamp<int64_t>(std::llabs(rate), 1, maxUpdateFramerate));
  if (game) {
    game->_stepMS = 1000.0 / updateFramerate_;
    game->_stepSeconds = game->_stepMS / 1000.0;
    if (game->_stepMS > game->_maxAccumulation) game->_maxAccumulation = game->_stepMS;
  }
  return updateFramerate_;
}

int32_t FlxG::set_drawFramerate(int32_t rate) {
  drawFramerate_ = static_cast<int32_t>(std::clamp<int64_t>(std::llabs(rate), 1, maxDrawFramerate));
  if (game) {
    if (platform::Stage* stage = game->stage()) stage->setFrameRate(drawFramerate_);
    game->_maxAccumulation = 2000.0 / drawFramerate_ - 1;
    if (game->_stepMS > game->_maxAccumulation) game->_maxAccumulation = game->_stepMS;
  }
  return drawFramerate_;
}

void FlxG::switchState(Ref<FlxState> nextState) {
  FlxState* current = get_state();
  if (!game) return;
  if (!current || current->switchTo(nextState.get())) game->_requestedState = nextState;
}

void FlxG::resetState() {
  FlxState* current = get_state();
  if (!current) return;
  Ref<FlxState> fresh;
  if (const Class* cls = current->getClass()) {
    try {
      fresh = refCast<FlxState>(cls->create());
    } catch (const Error& e) {
      BT_TRACE("resetState: " + e.message());
    }
  }
  if (fresh) switchState(fresh);
}

void FlxG::resetGame() {
  if (game) game->_resetGame = true;
}

// ---- overlap

bool FlxG::overlap(FlxBasic* objectOrGroup1, FlxBasic* objectOrGroup2, const FlxOverlapNotify& notifyCallback,
                   const FlxOverlapProcess& processCallback) {
  if (!objectOrGroup1) objectOrGroup1 = get_state();
  if (objectOrGroup2 == objectOrGroup1) objectOrGroup2 = nullptr;
  if (!objectOrGroup1) return false;
  FlxQuadTree::divisions = worldDivisions;
  const double bx = worldBounds ? worldBounds->x : 0, by = worldBounds ? worldBounds->y : 0;
  const double bw = worldBounds ? worldBounds->width : 0, bh = worldBounds ? worldBounds->height : 0;
  Ref<FlxQuadTree> quadTree = FlxQuadTree::recycle(bx, by, bw, bh);
  // The tree goes back to the pool also when a callback raises.
  struct GiveBack {
    FlxQuadTree* tree;
    ~GiveBack() { tree->destroy(); }
  } giveBack{quadTree.get()};
  quadTree->load(objectOrGroup1, objectOrGroup2, notifyCallback, processCallback);
  return quadTree->execute();
}

bool FlxG::pixelPerfectOverlap(FlxSprite* sprite1, FlxSprite* sprite2, int32_t alphaTolerance, FlxCamera* camera) {
  return FlxCollision::pixelPerfectCheck(sprite1, sprite2, alphaTolerance, camera);
}

bool FlxG::collide(FlxBasic* objectOrGroup1, FlxBasic* objectOrGroup2, const FlxOverlapNotify& notifyCallback) {
  static const FlxOverlapProcess separate = [](FlxBasic* a, FlxBasic* b) {
    return FlxObject::separate(static_cast<FlxObject*>(a), static_cast<FlxObject*>(b));
  };
  return overlap(objectOrGroup1, objectOrGroup2, notifyCallback, separate);
}

// ---- stage, window and display list

platform::Stage* FlxG::get_stage() {
  if (game && game->stage()) return game->stage();
  platform::Sprite* root = platform::Lib::current();
  return root ? root->stage() : nullptr;
}

bool FlxG::get_fullscreen() {
  platform::Stage* stage = get_stage();
  if (!stage) return false;
  const platform::StageDisplayState s = stage->displayState();
  return s == platform::StageDisplayState::FULL_SCREEN || s == platform::StageDisplayState::FULL_SCREEN_INTERACTIVE;
}

bool FlxG::set_fullscreen(bool value) {
  if (platform::Stage* stage = get_stage())
    stage->setDisplayState(value ? platform::StageDisplayState::FULL_SCREEN : platform::StageDisplayState::NORMAL);
  return value;
}

Ref<BaseScaleMode> FlxG::set_scaleMode(Ref<BaseScaleMode> mode) {
  scaleMode_ = mode;
  if (game) game->onResize();
  return mode;
}

void FlxG::resizeGame(int32_t w, int32_t h) {
  if (scaleMode_) scaleMode_->onMeasure(w, h);
}

void FlxG::resizeWindow(int32_t w, int32_t h) {
  if (platform::Application* app = platform::Lib::application()) app->window().resize(w, h);
}

platform::DisplayObject* FlxG::addChildBelowMouse(const Ref<platform::DisplayObject>& child, int32_t indexModifier) {
  if (!game || !child) return child.get();
  int32_t index = game->getChildIndex(game->_inputContainer.get());
  index = FlxMath::maxAdd(index, indexModifier, game->numChildren());
  game->addChildAt(child, index);
  return child.get();
}

platform::DisplayObject* FlxG::removeChild(platform::DisplayObject* child) {
  if (game && child && child->parent() == game.get()) game->removeChild(child);
  return child;
}

std::optional<std::string> FlxG::urlToOpen(const std::string& url) {
  // A scheme is letters, digits, "+", "-" and "." after a letter, up to the
  // first ":"; "host:port" (digits after the colon) is no scheme.
  size_t colon = 0;
  while (colon < url.size() && (std::isalnum(static_cast<unsigned char>(url[colon])) || url[colon] == '+' ||
                                url[colon] == '-' || url[colon] == '.'))
    ++colon;
  const bool hasScheme = colon > 0 && colon < url.size() && url[colon] == ':' &&
                         std::isalpha(static_cast<unsigned char>(url[0])) &&
                         !(colon + 1 < url.size() && std::isdigit(static_cast<unsigned char>(url[colon + 1])));
  std::string address = hasScheme ? url : "http://" + url;
  if (!platform::Lib::urlAllowed(address)) return std::nullopt;
  return address;
}

bool FlxG::openURL(const std::string& url, const std::string& target) {
  std::optional<std::string> address = urlToOpen(url);
  if (!address) {
    // Quoted and escaped: the address comes from scripts, and a line break
    // in it must not start a trace line of its own.
    std::string shown;
    Json::quote(shown, url);
    BT_TRACE("openURL: refused " + shown + ": not a well-formed http or https address");
    return false;
  }
  return platform::Lib::getURL(*address, target);
}
