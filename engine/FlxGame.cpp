/*
 * Runs the game's main loop: once on the stage it creates the first state, then turns stage events
 * into update steps and draws. A stage frame goes through onEnterFrame, which measures the elapsed
 * time, runs step once or several times depending on FlxG::fixedTimestep, and draws once. Resets
 * and state switches are only requested from outside: a flag and _requestedState are picked up at
 * the start of a later step, so a running state is not replaced in the middle of its update. The
 * FlxG statics hold the shared timing, front ends and signals, and nearly all of them are checked
 * for null before use.
 */
#include "engine/FlxGame.h"

#include "runtime/Reflect.h"

#include <algorithm>
#include <cmath>

#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/FrameFill.h"
#include "engine/system/FlxSplash.h"
#include "engine/graphics/tile/FlxDrawBaseItem.h"
#include "engine/input/FlxSwipe.h"
#include "engine/system/frontEnds/BitmapFrontEnd.h"
#include "engine/system/frontEnds/CameraFrontEnd.h"
#include "engine/system/frontEnds/VCRFrontEnd.h"
#include "engine/system/frontEnds/InputFrontEnd.h"
#include "engine/system/frontEnds/PluginFrontEnd.h"
#include "engine/system/frontEnds/SignalFrontEnd.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "engine/system/scaleModes/BaseScaleMode.h"
#include "platform/Assets.h"
#include "platform/Event.h"
#include "platform/Lib.h"
#include "platform/Stage.h"

namespace {
// A null signal is skipped, but callers must still check FlxG::signals itself before reaching for
// one of its members.
template <class S, class... A>
void dispatch(const Ref<S>& signal, A... args) {
  if (signal) signal->dispatch(args...);
}

// Identities of the game's platform listeners (for their removal).
const char kAdded = 0, kFrame = 0, kActivate = 0, kDeactivate = 0, kResize = 0, kAssets = 0;

// Goes through the application's root sprite because the constructor needs a stage size before the
// game has been added to any stage.
platform::Stage* currentStage() {
  platform::Sprite* root = platform::Lib::current();
  return root ? root->stage() : nullptr;
}
}  // namespace

BT_REFLECT(FlxGame, "engine.FlxGame") {
  c.field("focusLostFramerate", &FlxGame::focusLostFramerate);
  c.field("soundTray", &FlxGame::soundTray);
  c.field("ticks", &FlxGame::ticks);
  c.field("filtersEnabled", &FlxGame::filtersEnabled);
  c.field("_gameJustStarted", &FlxGame::_gameJustStarted);
  c.field("_state", &FlxGame::_state).readOnly();
  c.field("_total", &FlxGame::_total);
  c.field("_startTime", &FlxGame::_startTime);
  c.field("_accumulator", &FlxGame::_accumulator);
  c.field("_elapsedMS", &FlxGame::_elapsedMS);
  c.field("_stepMS", &FlxGame::_stepMS);
  c.field("_stepSeconds", &FlxGame::_stepSeconds);
  c.field("_maxAccumulation", &FlxGame::_maxAccumulation);
  c.field("_lostFocus", &FlxGame::_lostFocus);
  c.field("_skipSplash", &FlxGame::_skipSplash);
  c.field("_startFullscreen", &FlxGame::_startFullscreen);
  c.field("_requestedState", &FlxGame::_requestedState).readOnly();
  c.field("_resetGame", &FlxGame::_resetGame);
  c.method("getTicks", &FlxGame::getTicks);
  c.method("resizeGame", &FlxGame::resizeGame);
}

FlxGame::FlxGame(int32_t gameWidth, int32_t gameHeight, StateFactory initialState, int32_t updateFramerate,
                 int32_t drawFramerate, bool skipSplash, bool startFullscreen)
    : _startFullscreen(startFullscreen), getTimer(&platform::Lib::getTimer) {
  // Must exist before FlxG::init, which hands it to the mouse it makes.
  _inputContainer = make<platform::Sprite>();
  // A size of 0 means "as large as the stage" for that dimension alone: 0 by 480 on an 800 by 600
  // stage gives 800 by 480.
  if (gameWidth == 0 || gameHeight == 0) {
    platform::Stage* stage = currentStage();
    if (gameWidth == 0) gameWidth = stage ? stage->stageWidth() : 0;
    if (gameHeight == 0) gameHeight = stage ? stage->stageHeight() : 0;
  }
  FlxG::init(this, gameWidth, gameHeight);
  // The update rate first: the draw-rate setter bounds the backlog below by
  // the step length the update-rate setter has just computed.
  FlxG::set_updateFramerate(updateFramerate);
  FlxG::set_drawFramerate(drawFramerate);
  // The backlog starts at one whole step, so the first unpaused frame in fixed mode runs an update
  // before it draws, even if no time has passed.
  _accumulator = _stepMS;
  _skipSplash = skipSplash;
  // An empty factory is replaced here, so resetGame can call _initialState without a check.
  _initialState = initialState ? std::move(initialState) : StateFactory([] { return make<FlxState>(); });
  addEventListener(platform::Event::ADDED_TO_STAGE,
                   platform::Listener::fromCallable(&kAdded, [this](platform::Event&) { create(); }));
}

FlxGame::~FlxGame() = default;

void FlxGame::create() {
  platform::Stage* s = stage();
  if (!s) return;
  // The listener is matched by its key, so an empty callable is enough to name it. Without the
  // removal, adding the game to a stage again would run the whole set-up a second time.
  removeEventListener(platform::Event::ADDED_TO_STAGE, platform::Listener::fromCallable(&kAdded, [](platform::Event&) {}));
  // Must be set before getTicks, which counts from it.
  _startTime = getTimer();
  _total = getTicks();
  FlxG::set_fullscreen(_startFullscreen);
  s->scaleMode = platform::StageScaleMode::NO_SCALE;
  s->align = platform::StageAlign::TOP_LEFT;
  s->setFrameRate(FlxG::get_drawFramerate());
  addChild(_inputContainer);
  if (_customSoundTray) soundTray = _customSoundTray();
  if (soundTray) addChild(soundTray);
  s->addEventListener(platform::Event::DEACTIVATE,
                      platform::Listener::fromCallable(this, &kDeactivate, [this](platform::Event&) { onFocusLost(); }));
  s->addEventListener(platform::Event::ACTIVATE,
                      platform::Listener::fromCallable(this, &kActivate, [this](platform::Event&) { onFocus(); }));
  // The first switch is made by hand: resetGame requests the state and switchState installs it. It
  // can't be left to the loop, since update returns at once while _state is null.
  resetGame();
  switchState();
  s->addEventListener(platform::Event::ENTER_FRAME,
                      platform::Listener::fromCallable(this, &kFrame, [this](platform::Event&) { onEnterFrame(); }));
  s->addEventListener(platform::Event::RESIZE,
                      platform::Listener::fromCallable(this, &kResize, [this](platform::Event&) { onResize(); }));
  // Comes after the first state exists, so that state receives an onResize with the starting size.
  resizeGame(s->stageWidth(), s->stageHeight());
  platform::Assets::events().addEventListener(
      platform::Event::CHANGE, platform::Listener::fromCallable(&kAssets, [](platform::Event&) {
        if (FlxG::bitmap) FlxG::bitmap->onAssetsReload();
      }));
}

int32_t FlxGame::getTicks() const { return platform::Lib::elapsed(_startTime, getTimer()); }

// Only stores the list; applyFilters puts it on the display at the end of the next update step. An
// empty optional means no filters.
void FlxGame::setFilters(std::optional<std::vector<Ref<platform::BitmapFilter>>> filters) {
  _filters = std::move(filters);
}

void FlxGame::onEnterFrame() {
  ticks = getTicks();
  _elapsedMS = platform::Lib::elapsed(_total, ticks);
  _total = ticks;
  if (Ref<FlxSoundTray> tray = soundTray; tray && tray->active) tray->update(_elapsedMS);
  // The time of a paused frame is dropped: it never reaches the backlog.
  if (_lostFocus && FlxG::autoPause) return;
  // The recorder's pause holds everything but a pending switch and a
  // requested single frame.
  if (FlxG::vcr && FlxG::vcr->paused) {
    // A requested frame is used up here and lets one frame through. Otherwise the frame passes
    // only if a state switch is waiting.
    if (FlxG::vcr->stepRequested)
      FlxG::vcr->stepRequested = false;
    else if (_state == _requestedState)
      return;
  }
  if (FlxG::fixedTimestep) {
    // The cap stops a long frame from causing a burst of catch-up steps. At 60 updates and 60
    // draws a second a step is 16.67 ms and the cap 32.33 ms: after a 100 ms frame one step runs,
    // 15.67 ms carries over and the rest is lost.
    _accumulator = std::min(_maxAccumulation, _accumulator + _elapsedMS);
    for (int32_t steps = 0; _accumulator >= _stepMS; ++steps) {
      // The time cap alone can still allow many steps: at 1000 updates and 1 draw a second it is
      // 1999 ms, or 1999 steps of 1 ms.
      if (steps == maxStepsPerFrame) {
        // Whole steps left over are dropped; the part of a step carries on.
        _accumulator = std::fmod(_accumulator, _stepMS);
        break;
      }
      step();
      _accumulator -= _stepMS;
    }
  } else {
    step();
  }
  draw();
}

// The signal and the state are told in either case; slowing the stage and notifying sound and
// input happen only with autoPause. The switch is read after those callbacks, so a change they
// make to it counts at once.
void FlxGame::onFocusLost() {
  _lostFocus = true;
  if (FlxG::signals) dispatch(FlxG::signals->focusLost);
  if (Ref<FlxState> state = _state) state->onFocusLost();
  if (!FlxG::autoPause) return;
  if (platform::Stage* s = stage()) s->setFrameRate(focusLostFramerate);
  if (FlxG::sound) FlxG::sound->onFocusLost();
  if (FlxG::inputs) FlxG::inputs->onFocusLost();
}

void FlxGame::onFocus() {
  _lostFocus = false;
  if (FlxG::signals) dispatch(FlxG::signals->focusGained);
  if (Ref<FlxState> state = _state) state->onFocus();
  if (!FlxG::autoPause) return;
  if (platform::Stage* s = stage()) s->setFrameRate(FlxG::get_drawFramerate());
  if (FlxG::sound) FlxG::sound->onFocus();
  if (FlxG::inputs) FlxG::inputs->onFocus();
}

// Also called by FlxG::set_scaleMode, so a new scale mode is applied to the current stage size
// without waiting for a resize event.
void FlxGame::onResize() {
  platform::Stage* s = stage();
  if (!s) return;
  const int32_t width = s->stageWidth(), height = s->stageHeight();
  if (FlxG::renderTile && FlxG::bitmap) FlxG::bitmap->onContext();
  resizeGame(width, height);
}

// The scale mode measures first, so the state, the cameras and the signal's listeners run with the
// new measurements in place.
void FlxGame::resizeGame(int32_t width, int32_t height) {
  if (FlxG::get_scaleMode()) FlxG::get_scaleMode()->onMeasure(width, height);
  if (Ref<FlxState> state = _state) state->onResize(width, height);
  if (FlxG::cameras) FlxG::cameras->resize();
  if (FlxG::signals) dispatch(FlxG::signals->gameResized, width, height);
  if (Ref<FlxSoundTray> tray = soundTray) tray->screenCenter();
}

void FlxGame::step() {
  // resetGame only replaces _requestedState; the update below then performs the switch in this
  // same step.
  if (_resetGame) {
    resetGame();
    _resetGame = false;
  }
  update();
}

void FlxGame::update() {
  // An inactive state holds back the whole step, including input, sound, plug-ins and a pending
  // switch.
  if (!_state || !_state->get_active() || !_state->get_exists()) return;
  // Switching before the time and input are updated gives the new state a complete first step.
  if (_requestedState != _state) switchState();
  updateElapsed();
  if (FlxG::signals) dispatch(FlxG::signals->preUpdate);
  updateInput();
  if (FlxG::sound) FlxG::sound->update(FlxG::elapsed);
  if (FlxG::plugins) FlxG::plugins->update(FlxG::elapsed);
  // Held for the step: a switch requested during the update must not free
  // the state that is running.
  Ref<FlxState> state = _state;
  state->tryUpdate(FlxG::elapsed);
  if (FlxG::cameras) FlxG::cameras->update(FlxG::elapsed);
  if (FlxG::signals) dispatch(FlxG::signals->postUpdate);
  // Swipes are seen by the step that made them and by nothing later.
  FlxG::swipes.clear();
  applyFilters();
}

void FlxGame::applyFilters() {
  static const std::vector<Ref<platform::BitmapFilter>> none;
  // Both choices are existing vectors, so the reference binds without a copy; this is why the
  // empty list is a static.
  const std::vector<Ref<platform::BitmapFilter>>& wanted = _filters && filtersEnabled ? *_filters : none;
  // Unchanged filters are not set again (no copy per step).
  if (filters() != wanted) platform::DisplayObject::setFilters(wanted);
}

void FlxGame::updateInput() {
  ++updateSteps;
  if (FlxG::inputs) FlxG::inputs->update();
}

// The order matters: preStateSwitch is sent while the old state is still alive, and the bitmap
// cache is cleared after that state is destroyed but before the new one's create can load
// graphics.
void FlxGame::switchState() {
  if (FlxG::cameras) FlxG::cameras->reset();
  if (FlxG::inputs) FlxG::inputs->onStateSwitch();
  if (FlxG::sound) FlxG::sound->destroy();
  if (FlxG::signals) dispatch(FlxG::signals->preStateSwitch);
  if (Ref<FlxState> old = _state) old->destroy();
  if (FlxG::bitmap) FlxG::bitmap->clearCache();
  FrameFill::newScreen();
  _state = _requestedState;
  if (!_state) {
    // A reset or a switch always requests a state; make one when none was.
    _state = _requestedState = make<FlxState>();
  }
  if (_gameJustStarted && FlxG::signals) dispatch(FlxG::signals->preGameStart);
  if (FlxG::signals) dispatch(FlxG::signals->preStateCreate, _state.get());
  // Keeps the state alive through its own create. If create requests another state,
  // _requestedState differs from _state again and the next update switches.
  Ref<FlxState> state = _state;
  state->create();
  if (_gameJustStarted) gameStart();
  if (FlxG::signals) dispatch(FlxG::signals->postStateSwitch);
}

void FlxGame::gameStart() {
  if (FlxG::signals) dispatch(FlxG::signals->postGameStart);
  _gameJustStarted = false;
}

void FlxGame::resetGame() {
  if (FlxG::signals) dispatch(FlxG::signals->preGameReset);
  if (_skipSplash || FlxSplash::nextState) {
    // The factory runs before FlxG::reset below, so a timeScale set in the state's constructor
    // goes back to 1, while one set in its create stays.
    _requestedState = _initialState();
    if (!FlxSplash::nextState) _gameJustStarted = true;
  } else {
    // The first reset of a game that shows the splash: the splash hands over
    // to the first state and arms the start signals itself.
    FlxSplash::nextState = _initialState;
    _requestedState = make<FlxSplash>();
    _skipSplash = true;
  }
  FlxG::reset();
  if (FlxG::signals) dispatch(FlxG::signals->postGameReset);
}

void FlxGame::updateElapsed() {
  if (FlxG::fixedTimestep) {
    FlxG::elapsed = FlxG::timeScale * _stepSeconds;
  } else {
    FlxG::elapsed = (_elapsedMS / 1000.0) * FlxG::timeScale;
    // The cap is scaled too, so it limits real time. With maxElapsed 0.1 and timeScale 0.5, a 250
    // ms frame gives 0.125, cut to 0.05.
    const double cap = FlxG::maxElapsed * FlxG::timeScale;
    if (FlxG::elapsed > cap) FlxG::elapsed = cap;
  }
}

void FlxGame::draw() {
  if (!_state || !_state->get_visible() || !_state->get_exists()) return;
  if (FlxG::signals) dispatch(FlxG::signals->preDraw);
  if (FlxG::renderTile) FlxDrawBaseItem::drawCalls = 0;
  FrameFill::newFrame();
  // Everything drawn by plug-ins and the state must fall between lock and unlock. In tile mode the
  // cameras render only after both have drawn, and plug-ins draw before the state.
  if (FlxG::cameras) FlxG::cameras->lock();
  if (FlxG::plugins) FlxG::plugins->draw();
  Ref<FlxState> state = _state;
  state->draw();
  if (FlxG::cameras) {
    if (FlxG::renderTile) FlxG::cameras->render();
    FlxG::cameras->unlock();
  }
  if (FlxG::signals) dispatch(FlxG::signals->postDraw);
}
