#include "source/screens/CustomFadeTransition.h"

#include <algorithm>
#include <array>
#include <utility>
#include <cmath>
#include <memory>

#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/FlxGame.h"
#include "engine/FlxSprite.h"
#include "engine/input/FlxInput.h"
#include "engine/input/keyboard/FlxKeyboard.h"
#include "engine/math/FlxPoint.h"
#include "engine/tweens/FlxEase.h"
#include "engine/tweens/FlxTween.h"
#include "engine/tweens/misc/VarTween.h"
#include "runtime/Convert.h"
#include "runtime/Reflect.h"

std::function<void()> CustomFadeTransition::finishCallback;
Ref<FlxCamera> CustomFadeTransition::nextCamera;
Weak<CustomFadeTransition> CustomFadeTransition::_callbackOwner;

CustomFadeTransition::CustomFadeTransition(double duration, bool transIn) : isTransIn(transIn) {
  // The grid covers the camera's whole view: zoomed out, the view reaches
  // past the game's area on every side (it is zoomed about its centre), and
  // its blocks are rounded up so that 20 × 10 of them leave no strip uncovered.
  const double zoom = std::clamp(FlxG::camera ? FlxG::camera->get_zoom() : 1.0, 0.05, 1.0);
  const double viewWidth = FlxG::width / zoom, viewHeight = FlxG::height / zoom;
  const int32_t blockWidth = toInt32(std::ceil(viewWidth / kColumns));
  const int32_t blockHeight = toInt32(std::ceil(viewHeight / kRows));
  const double left = (FlxG::width - viewWidth) / 2, top = (FlxG::height - viewHeight) / 2;

  blocks.reserve(kColumns * kRows);
  for (int32_t row = 0; row < kRows; ++row) {
    for (int32_t i = 0; i < kColumns; ++i) {
      const int32_t column = row % 2 == 0 ? kColumns - 1 - i : i;
      auto block = make<FlxSprite>(left + column * blockWidth, top + row * blockHeight);
      block->makeGraphic(blockWidth, blockHeight, 0xFF000000u);
      block->scrollFactor->set(0, 0);
      blocks.push_back(block);
      add(block);
    }
  }

  // The handlers hold the fade weakly: a fade dropped without `destroy`
  // leaves tweens that find nothing to finish.
  Weak<CustomFadeTransition> self(this);
  leTweens.reserve(blocks.size());
  for (size_t l = 0; l < blocks.size(); ++l) {
    FlxSprite& block = *blocks[l];
    const bool even = l % 2 == 0;
    // The collapsed form: a vertical line through the middle for even
    // blocks, a horizontal one for odd blocks.
    const double thinX = even ? 0 : 1, thinY = even ? 1 : 0;
    if (isTransIn)
      block.scale->set(1, 1);
    else
      block.scale->set(thinX, thinY);
    const double toX = isTransIn ? thinX : 1, toY = isTransIn ? thinY : 1;
    const auto index = static_cast<int32_t>(l);
    leTweens.push_back(FlxTween::tween(
        Dynamic(blocks[l]), Dynamic::record({{"scale.x", toX}, {"scale.y", toY}}), duration,
        {.onComplete =
             [self, index](FlxTween*) {
               if (Ref<CustomFadeTransition> fade = self.lock()) fade->blockDone(index);
             },
         .ease = &FlxEase::quintOut,
         .startDelay = kBlockDelay * index}));
  }

  if (nextCamera) {
    auto only = std::make_shared<FlxCameraList>(FlxCameraList{nextCamera});
    for (const Ref<FlxSprite>& block : blocks) block->set_cameras(only);
  }
  nextCamera = nullptr;
  if (!isTransIn) _callbackOwner = this;
}

CustomFadeTransition::~CustomFadeTransition() = default;

void CustomFadeTransition::shutdownClass() {
  finishCallback = nullptr;
  nextCamera = nullptr;
  _callbackOwner = nullptr;
}

void CustomFadeTransition::update(double elapsed) {
  if (!_finished) collectKeys();
  MusicBeatSubstate::update(elapsed);
}

void CustomFadeTransition::collectKeys() {
  Ref<FlxState> below = _parentState.lock();
  if (!isTransIn || !below || below->persistentUpdate || !FlxG::keys) return;
  // Once per step: the step that ends the fade collects before it hands over.
  const uint32_t step = FlxG::game ? FlxG::game->updateSteps : 0;
  if (collectedAtStep_ && *collectedAtStep_ == step) return;
  collectedAtStep_ = step;
  // No more than the keyboard lets wait: a fade held up for long keeps what
  // it can hand over.
  for (const int32_t code : FlxG::keys->pressesThisStep())
    if (keysPressed_.size() < FlxKeyManager::kMaxWaitingPresses) keysPressed_.push_back(code);
}

void CustomFadeTransition::passOnKeys() {
  collectKeys();
  if (FlxG::keys && !keysPressed_.empty()) FlxG::keys->handOverPresses(keysPressed_);
  keysPressed_.clear();
}

void CustomFadeTransition::draw() {
  // Drawn whole for this frame only: the block's tween sets its scale again
  // from its own start and end at the next step.
  std::array<std::pair<double, double>, kColumns * kRows> kept{};
  const size_t n = std::min(blocks.size(), kept.size());
  auto whole = [](double scale, int32_t size) { return scale < 1 && (1 - scale) * size < 2 ? 1.0 : scale; };
  for (size_t i = 0; i < n; ++i) {
    FlxSprite& b = *blocks[i];
    kept[i] = {b.scale->get_x(), b.scale->get_y()};
    b.scale->set(whole(kept[i].first, b.frameWidth), whole(kept[i].second, b.frameHeight));
  }
  MusicBeatSubstate::draw();
  for (size_t i = 0; i < n; ++i) blocks[i]->scale->set(kept[i].first, kept[i].second);
}

void CustomFadeTransition::blockDone(int32_t index) {
  if (index != static_cast<int32_t>(blocks.size()) - 1 || _finished) return;
  _finished = true;
  if (isTransIn) {
    passOnKeys();
    close();
    return;
  }
  if (_callbackOwner.get() != this) return;
  _callbackOwner = nullptr;
  // Taken out before it runs: it switches screens, and nothing may run it
  // a second time.
  std::function<void()> callback = std::move(finishCallback);
  finishCallback = nullptr;
  if (callback) callback();
}

void CustomFadeTransition::destroy() {
  if (!isTransIn && !_finished && _callbackOwner.get() == this) {
    _callbackOwner = nullptr;
    finishCallback = nullptr;
  }
  _finished = true;
  for (const Ref<FlxTween>& tween : leTweens)
    if (tween) tween->cancel();
  leTweens.clear();
  MusicBeatSubstate::destroy();
  blocks.clear();
}

BT_REFLECT(CustomFadeTransition, "CustomFadeTransition") {
  c.scriptable();
  c.ctor<double, bool>();
  c.staticField("finishCallback", &CustomFadeTransition::finishCallback);
  c.staticField("nextCamera", &CustomFadeTransition::nextCamera);
  c.field("leTweens", &CustomFadeTransition::leTweens);
  c.field("isTransIn", &CustomFadeTransition::isTransIn);
  c.field("blocks", &CustomFadeTransition::blocks);
}
