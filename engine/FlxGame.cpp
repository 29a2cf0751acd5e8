#include "engine/FlxGame.h"

#include <algorithm>

#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/system/frontEnds/BitmapFrontEnd.h"
#include "engine/system/frontEnds/PluginFrontEnd.h"
#include "engine/system/frontEnds/SignalFrontEnd.h"
#include "engine/system/scaleModes/BaseScaleMode.h"
#include "platform/Lib.h"

namespace {
template <class S, class... A>
void dispatch(const Ref<S>& signal, A... args) {
  if (signal) signal->dispatch(args...);
}
}  // namespace

FlxGame::FlxGame(int32_t gameWidth, int32_t gameHeight, StateFactory initialState, int32_t updateFramerate,
                 int32_t drawFramerate, bool skipSplash, bool startFullscreen)
    : _startFullscreen(startFullscreen), getTimer(&platform::Lib::getTimer) {
  FlxG::init(this, gameWidth, gameHeight);
  FlxG::set_updateFramerate(updateFramerate);
  FlxG::set_drawFramerate(drawFramerate);
  _accumulator = _stepMS;
  // There is no start-up splash in this engine: the first state comes first.
  (void)skipSplash;
  _skipSplash = true;
  _initialState = initialState ? std::move(initialState) : StateFactory([] { return make<FlxState>(); });
}

FlxGame::~FlxGame() = default;

void FlxGame::create() {
  if (_created) return;
  _created = true;
  _startTime = getTimer();
  _total = getTicks();
  resetGame();
  switchState();
}

int32_t FlxGame::getTicks() const { return platform::Lib::elapsed(_startTime, getTimer()); }

void FlxGame::onEnterFrame() {
  ticks = getTicks();
  _elapsedMS = platform::Lib::elapsed(_total, ticks);
  _total = ticks;
  if (_lostFocus && FlxG::autoPause) return;
  if (FlxG::fixedTimestep) {
    _accumulator = std::min(_maxAccumulation, _accumulator + _elapsedMS);
    while (_accumulator >= _stepMS) {
      step();
      _accumulator -= _stepMS;
    }
  } else {
    step();
  }
  draw();
}

void FlxGame::onFocusLost() {
  _lostFocus = true;
  if (FlxG::signals) dispatch(FlxG::signals->focusLost);
  if (_state) _state->onFocusLost();
}

void FlxGame::onFocus() {
  _lostFocus = false;
  if (FlxG::signals) dispatch(FlxG::signals->focusGained);
  if (_state) _state->onFocus();
}

void FlxGame::resizeGame(int32_t width, int32_t height) {
  if (FlxG::scaleMode) FlxG::scaleMode->onMeasure(width, height);
  if (_state) _state->onResize(width, height);
  if (FlxG::signals) dispatch(FlxG::signals->gameResized, width, height);
}

void FlxGame::step() {
  if (_resetGame) {
    resetGame();
    _resetGame = false;
  }
  update();
}

void FlxGame::update() {
  if (!_state || !_state->active || !_state->exists) return;
  if (_requestedState != _state) switchState();
  updateElapsed();
  if (FlxG::signals) dispatch(FlxG::signals->preUpdate);
  if (FlxG::plugins) FlxG::plugins->update(FlxG::elapsed);
  // Held for the step: a switch requested during the update must not free
  // the state that is running.
  Ref<FlxState> state = _state;
  state->tryUpdate(FlxG::elapsed);
  if (FlxG::signals) dispatch(FlxG::signals->postUpdate);
}

void FlxGame::switchState() {
  if (FlxG::signals) dispatch(FlxG::signals->preStateSwitch);
  if (_state) _state->destroy();
  if (FlxG::bitmap) FlxG::bitmap->clearCache();
  _state = _requestedState;
  if (!_state) {
    // A reset or a switch always requests a state; make one when none was.
    _state = _requestedState = make<FlxState>();
  }
  if (_gameJustStarted && FlxG::signals) dispatch(FlxG::signals->preGameStart);
  if (FlxG::signals) dispatch(FlxG::signals->preStateCreate, _state.get());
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
  _requestedState = _initialState();
  _gameJustStarted = true;
  FlxG::reset();
  if (FlxG::signals) dispatch(FlxG::signals->postGameReset);
}

void FlxGame::updateElapsed() {
  if (FlxG::fixedTimestep) {
    FlxG::elapsed = FlxG::timeScale * _stepSeconds;
  } else {
    FlxG::elapsed = (_elapsedMS / 1000.0) * FlxG::timeScale;
    const double cap = FlxG::maxElapsed * FlxG::timeScale;
    if (FlxG::elapsed > cap) FlxG::elapsed = cap;
  }
}

void FlxGame::draw() {
  if (!_state || !_state->visible || !_state->exists) return;
  if (FlxG::signals) dispatch(FlxG::signals->preDraw);
  if (FlxG::plugins) FlxG::plugins->draw();
  Ref<FlxState> state = _state;
  state->draw();
  if (FlxG::signals) dispatch(FlxG::signals->postDraw);
}
