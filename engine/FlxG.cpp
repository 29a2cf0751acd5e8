#include "engine/FlxG.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/FlxCamera.h"
#include "engine/FlxGame.h"
#include "engine/FlxObject.h"
#include "engine/FlxState.h"
#include "engine/group/FlxTypedGroup.h"
#include "engine/math/FlxQuadTree.h"
#include "engine/math/FlxRect.h"
#include "engine/system/frontEnds/BitmapFrontEnd.h"
#include "engine/system/frontEnds/SignalFrontEnd.h"
#include "runtime/Trace.h"

#include "engine/math/FlxRandom.h"
#include "engine/system/frontEnds/ConsoleFrontEnd.h"
#include "engine/system/frontEnds/LogFrontEnd.h"
#include "engine/system/frontEnds/PluginFrontEnd.h"
#include "engine/system/scaleModes/RatioScaleMode.h"
#include "engine/util/FlxSave.h"
#include "engine/util/FlxSharedObject.h"
#include "runtime/Reflect.h"

bool FlxG::autoPause = true;
bool FlxG::fixedTimestep = true;
double FlxG::timeScale = 1.0;
int32_t FlxG::worldDivisions = 6;
double FlxG::elapsed = 0;
double FlxG::maxElapsed = 0.1;
int32_t FlxG::updateFramerate = 0;
int32_t FlxG::drawFramerate = 0;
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
Ref<BaseScaleMode> FlxG::scaleMode;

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
  log = make<LogFrontEnd>();
  console = make<ConsoleFrontEnd>();
  bitmap = make<BitmapFrontEnd>();
  worldBounds = FlxRect::get(0, 0, 0, 0);
  save = make<FlxSave>();
  random = make<FlxRandom>();
  initialWidth = 0;
  initialHeight = 0;
  signals = make<SignalFrontEnd>();
  scaleMode = make<RatioScaleMode>(false);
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
  bitmap = nullptr;
  scaleMode = nullptr;
  FlxCamera::_defaultCameras = nullptr;
}

void FlxG::init(FlxGame* newGame, int32_t w, int32_t h) {
  game = newGame;
  width = std::abs(w);
  height = std::abs(h);
  initRenderMethod();
  initialWidth = width;
  initialHeight = height;
  initSave();
  // The plug-in list makes the timer manager (and the other managers that
  // run outside the state) as it is created.
  plugins = make<PluginFrontEnd>();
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
  updateFramerate = rate;
  if (game) {
    game->_stepMS = std::abs(1000.0 / rate);
    game->_stepSeconds = game->_stepMS / 1000.0;
    if (game->_stepMS > game->_maxAccumulation) game->_maxAccumulation = game->_stepMS;
  }
  return rate;
}

int32_t FlxG::set_drawFramerate(int32_t rate) {
  drawFramerate = std::abs(rate);
  if (game) {
    game->_maxAccumulation = 2000.0 / drawFramerate - 1;
    if (game->_stepMS > game->_maxAccumulation) game->_maxAccumulation = game->_stepMS;
  }
  return rate;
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
  quadTree->load(objectOrGroup1, objectOrGroup2, notifyCallback, processCallback);
  const bool result = quadTree->execute();
  quadTree->destroy();
  return result;
}

bool FlxG::collide(FlxBasic* objectOrGroup1, FlxBasic* objectOrGroup2, const FlxOverlapNotify& notifyCallback) {
  static const FlxOverlapProcess separate = [](FlxBasic* a, FlxBasic* b) {
    return FlxObject::separate(static_cast<FlxObject*>(a), static_cast<FlxObject*>(b));
  };
  return overlap(objectOrGroup1, objectOrGroup2, notifyCallback, separate);
}
