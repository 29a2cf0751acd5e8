#include "source/screens/CustomFadeTransition.h"

#include <algorithm>
#include <memory>

#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/FlxSprite.h"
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
  const double zoom = std::clamp(FlxG::camera ? FlxG::camera->get_zoom() : 1.0, 0.05, 1.0);
  const int32_t width = toInt32(FlxG::width / zoom);
  const int32_t height = toInt32(FlxG::height / zoom);
  const int32_t blockWidth = width / kColumns;
  const int32_t blockHeight = height / kRows;

  blocks.reserve(kColumns * kRows);
  for (int32_t row = 0; row < kRows; ++row) {
    for (int32_t i = 0; i < kColumns; ++i) {
      const int32_t column = row % 2 == 0 ? kColumns - 1 - i : i;
      auto block = make<FlxSprite>(column * blockWidth, row * blockHeight);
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

void CustomFadeTransition::update(double elapsed) { MusicBeatSubstate::update(elapsed); }

void CustomFadeTransition::blockDone(int32_t index) {
  if (index != static_cast<int32_t>(blocks.size()) - 1 || _finished) return;
  _finished = true;
  if (isTransIn) {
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
