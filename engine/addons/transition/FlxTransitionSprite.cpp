/*
 * Runs one tile of a transition as a small state machine over four frame animations. The
 * constructor cuts a strip into frames, builds the animations and leaves the tile on its last
 * frame. After that, start stores a pending status, update counts the delay and passes the status
 * to setStatus, and the end of the animation comes back through onFinishAnim, which settles on
 * FULL or EMPTY. The _finished flag, cleared by start, stops later animation ends from moving the
 * status again.
 */
#include "engine/addons/transition/FlxTransitionSprite.h"

#include <cmath>
#include <vector>

#include "engine/addons/transition/TransitionData.h"
#include "engine/addons/transition/TransitionEffect.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/graphics/FlxGraphic.h"
#include "engine/util/FlxTimer.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"

namespace {

constexpr int32_t kDefaultFrameRate = 40;

// UNSET shares "empty", so a tile whose delay runs out before start was called shows frame 0. For
// an unknown status the result is null, and setStatus then records the value but leaves the
// animation as it is.
const char* animationOf(int32_t status) {
  switch (status) {
    case TransitionStatus::EMPTY:
    case TransitionStatus::UNSET: return "empty";
    case TransitionStatus::IN: return "in";
    case TransitionStatus::OUT: return "out";
    case TransitionStatus::FULL: return "full";
    default: return nullptr;
  }
}

}  // namespace

Ref<FlxGraphic> FlxTransitionSprite::graphicOf(const Dynamic& asset) {
  if (asset.isNull()) return nullptr;
  if (asset.isClass()) return FlxGraphic::fromClass(asset.classValue());
  return FlxGraphicSource::fromDynamic(asset).resolve();
}

FlxTransitionSprite::FlxTransitionSprite(double x, double y, double delay, const Dynamic& graphic,
                                         int32_t tileWidth, int32_t tileHeight, int32_t frameRate)
    : FlxSprite(x, y) {
  _newStatus = TransitionStatus::UNSET;
  _starting = true;
  _finished = false;
  // The count in update would never reach a NaN or infinite delay, so the pending change would
  // never be applied.
  _delay = std::isfinite(delay) && delay >= 0 ? delay : 0;
  if (Ref<FlxGraphic> strip = graphicOf(graphic))
    loadGraphic(strip, true, tileWidth > 0 ? tileWidth : 0, tileHeight > 0 ? tileHeight : 0);
  // No frames means that the graphic did not resolve or that it gave no tiles; both cases end in
  // the same fallback.
  if (numFrames < 1) {
    if (!graphic.isNull()) BT_TRACE("transition tile: no tiles cut from its graphic; the diamond strip is used");
    loadGraphic(FlxGraphic::fromClass(&GraphicTransTileDiamond::staticClass()), true, 32, 32);
  }
  if (this->get_graphic()) {
    // Keeps the graphic when states change or its last sprite lets go of it, so that later tiles
    // can use it again.
    this->get_graphic()->persist = true;
    this->get_graphic()->set_destroyOnNoUse(false);
  }
  const double rate = frameRate > 0 ? frameRate : kDefaultFrameRate;
  std::vector<int32_t> in, out;
  // With 17 frames, "in" runs 1 to 15, "out" runs 15 to 1 and "full" is 16. With two frames both
  // lists stay empty.
  for (int32_t i = 1; i <= numFrames - 2; ++i) in.push_back(i);
  out.assign(in.rbegin(), in.rend());
  animation->add("empty", std::vector<int32_t>{0}, 0, false);
  animation->add("in", in, rate, false);
  animation->add("full", std::vector<int32_t>{numFrames - 1}, 0, false);
  animation->add("out", out, rate, false);
  animation->play(std::string("full"));
  animation->finishCallback = [this](const std::optional<std::string>& name) { onFinishAnim(name); };
  status = TransitionStatus::FULL;
}

FlxTransitionSprite::~FlxTransitionSprite() = default;

void FlxTransitionSprite::setStatus(int32_t value) {
  const char* name = animationOf(value);
  if (name) animation->play(std::string(name));
  animation->finishCallback = [this](const std::optional<std::string>& n) { onFinishAnim(n); };
  status = value;
  // Nothing to play: the change the animation's end would make happens now.
  if (name && (value == TransitionStatus::IN || value == TransitionStatus::OUT) && !animation->exists(name)) {
    // Set before the nested call, so that a later animation end changes nothing. The nesting is
    // one level deep, because FULL and EMPTY fail the test above.
    _finished = true;
    setStatus(value == TransitionStatus::IN ? TransitionStatus::FULL : TransitionStatus::EMPTY);
  }
}

void FlxTransitionSprite::start(int32_t value) {
  _starting = true;
  _finished = false;
  _count = 0;
  _newStatus = value;
}

void FlxTransitionSprite::applyPendingStatus() {
  _starting = false;
  _count = 0;
  setStatus(_newStatus);
  _newStatus = TransitionStatus::UNSET;
}

void FlxTransitionSprite::update(double elapsed) {
  FlxSprite::update(elapsed);
  if (!_starting) return;
  // With a delay of 0.25 and updates of 0.1 seconds, the third update applies the change.
  _count += elapsed;
  if (_count >= _delay) applyPendingStatus();
}

void FlxTransitionSprite::onTime(FlxTimer*) { applyPendingStatus(); }

void FlxTransitionSprite::onFinishAnim(const std::optional<std::string>&) {
  if (_finished) return;
  _finished = true;
  if (status == TransitionStatus::IN)
    setStatus(TransitionStatus::FULL);
  else if (status == TransitionStatus::OUT)
    setStatus(TransitionStatus::EMPTY);
}

BT_REFLECT(FlxTransitionSprite, "engine.addons.transition.FlxTransitionSprite") {
  c.scriptable();
  c.ctor<double, double, double, Dynamic, int32_t, int32_t, int32_t>(defaults(32, 32, 40));
  c.field("_delay", &FlxTransitionSprite::_delay);
  c.field("_count", &FlxTransitionSprite::_count);
  c.field("_starting", &FlxTransitionSprite::_starting);
  c.field("_finished", &FlxTransitionSprite::_finished);
  c.field("status", &FlxTransitionSprite::status);
  c.field("_newStatus", &FlxTransitionSprite::_newStatus);
  c.method("setStatus", &FlxTransitionSprite::setStatus);
  c.method("startStatus", &FlxTransitionSprite::startStatus);
  c.method("start", &FlxTransitionSprite::start);
  c.method("onTime", [](FlxTransitionSprite& s, Args) -> Dynamic {
    s.onTime(nullptr);
    return Dynamic();
  });
  c.method("onFinishAnim", [](FlxTransitionSprite& s, Args a) -> Dynamic {
    s.onFinishAnim(!a.empty() && a[0].isString() ? std::optional<std::string>(a[0].asString()) : std::nullopt);
    return Dynamic();
  });
}
