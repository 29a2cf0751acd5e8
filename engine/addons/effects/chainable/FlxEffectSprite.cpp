/*
 * Copies the target's current frame into a bitmap of this sprite's own, runs it through the
 * effects and lets the base class draw the outcome. `update` only advances clocks; the pixel work
 * happens in `draw`, where `copyTargetFrame` starts the chain and `showOwn` installs each
 * replacement bitmap. `shown_` links those two: it tells which bitmap may be overwritten or
 * disposed. `draw` also leaves the summed offsets in `_effectOffset`, which `getScreenPosition`
 * adds to the position.
 */
#include "engine/addons/effects/chainable/FlxEffectSprite.h"

#include <string>
#include <utility>

#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/addons/effects/EffectPixels.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/math/FlxPoint.h"
#include "engine/system/frontEnds/BitmapFrontEnd.h"
#include "engine/util/FlxDestroyUtil.h"
#include "platform/BitmapData.h"
#include "platform/geom/Point.h"
#include "runtime/Reflect.h"

FlxEffectSprite::FlxEffectSprite(Ref<FlxSprite> target_, std::vector<Ref<IFlxEffect>> effects_)
    : FlxSprite(0, 0), target(std::move(target_)), effects(std::move(effects_)) {
  _effectOffset = FlxPoint::get(0, 0);
}

FlxEffectSprite::~FlxEffectSprite() = default;

// A null `scale` or `animation` marks a target that was destroyed while this sprite still held a
// reference to it.
bool FlxEffectSprite::targetReadable() const { return target && target->scale && target->animation; }

void FlxEffectSprite::update(double elapsed) {
  // Holds a reference to itself, so that an effect dropping the last outside one cannot free the
  // sprite in mid-loop.
  Ref<FlxEffectSprite> keep(this);
  if (updateTargetAnimation && targetReadable() && target->numFrames > 1) target->updateAnimation(elapsed);
  if (effectsEnabled) {
    // Walked by index, with a reference to the current effect, because an effect's `update` may
    // change the list.
    for (size_t i = 0; i < effects.size(); ++i) {
      Ref<IFlxEffect> effect = effects[i];
      if (effect && effect->active) effect->update(elapsed);
    }
  }
  FlxSprite::update(elapsed);
}

Ref<platform::BitmapData> FlxEffectSprite::showOwn(Ref<platform::BitmapData> bitmap) {
  // An effect may hand back a bitmap that is already cached (another
  // graphic's): a copy of it is shown, so that neither the next effect nor
  // the next draw writes over or disposes the shared one.
  std::string key;
  // The bitmap already shown skips the lookup, so finding it in the cache never causes a needless
  // clone.
  if (bitmap.get() != shown_ && FlxG::bitmap && FlxG::bitmap->findKeyForBitmap(bitmap.get(), key))
    bitmap = bitmap->clone();
  effect_pixels::show(*this, bitmap);
  shown_ = bitmap.get();
  return bitmap;
}

void FlxEffectSprite::copyTargetFrame(const Ref<platform::BitmapData>& framePixels) {
  Ref<platform::BitmapData> pixels = get_pixels();
  if (!pixels || pixels->width() != framePixels->width() || pixels->height() != framePixels->height()) {
    // A wave of strength 10 turns a 32 x 32 frame into 52 x 32, so at the next draw the sizes
    // differ: the old output is disposed here and a fresh clone of the frame takes its place.
    if (pixels && pixels.get() == shown_) pixels->dispose();
    showOwn(framePixels->clone());
    return;
  }
  if (pixels.get() != shown_) {
    // A graphic loaded from the cache is not written over.
    showOwn(framePixels->clone());
    return;
  }
  // The same size: reused. A copy without blending replaces every pixel,
  // alpha included, which is what clearing and drawing over it gives.
  pixels->copyPixels(*framePixels, framePixels->rect(), platform::Point(0, 0));
}

void FlxEffectSprite::draw() {
  Ref<FlxEffectSprite> keep(this);
  if (!targetReadable()) {
    FlxSprite::draw();
    return;
  }
  // The target need not be drawn itself, so its stale frame pixels are refreshed here before they
  // are read.
  if (target->dirty) target->drawFrame();
  Ref<platform::BitmapData> framePixels = target->framePixels;
  if (!framePixels || framePixels->disposed() || framePixels->width() == 0 || framePixels->height() == 0) {
    FlxSprite::draw();
    return;
  }
  copyTargetFrame(framePixels);
  // Without this reset the offsets would pile up: −10 per draw would have moved the sprite by −100
  // after ten draws.
  _effectOffset->set(0, 0);
  if (effectsEnabled) {
    Ref<platform::BitmapData> pixels = get_pixels();
    pixels->lock();
    for (size_t i = 0; i < effects.size(); ++i) {
      Ref<IFlxEffect> effect = effects[i];
      if (!effect || !effect->active) continue;
      Ref<platform::BitmapData> out = effect->apply(pixels);
      if (!out || out->disposed()) {
        pixels->unlock();
        return;
      }
      // The lock moves with `pixels`, and the next effect gets what `showOwn` returned, which may
      // be a clone of `out`.
      if (out != pixels) {
        pixels->unlock();
        pixels = showOwn(out);
        pixels->lock();
      }
      // Read after `apply`, which may have just set it; offsets of −10 and −4 add up to −14.
      if (effect->offset) _effectOffset->add(effect->offset->get_x(), effect->offset->get_y());
    }
    pixels->unlock();
  }
  FlxSprite::draw();
}

Ref<FlxPoint> FlxEffectSprite::getScreenPosition(Ref<FlxPoint> result, FlxCamera* camera) {
  result = FlxSprite::getScreenPosition(std::move(result), camera);
  if (_effectOffset) result->add(_effectOffset->get_x(), _effectOffset->get_y());
  return result;
}

void FlxEffectSprite::destroy() {
  FlxDestroyUtil::destroyArray(effects);
  _effectOffset = FlxDestroyUtil::put(_effectOffset);
  target = nullptr;
  // Forgotten because a later bitmap could be allocated at the same address and be taken for this
  // sprite's own.
  shown_ = nullptr;
  FlxSprite::destroy();
}

BT_REFLECT(FlxEffectSprite, "engine.addons.effects.chainable.FlxEffectSprite") {
  c.scriptable();
  c.factory([](Args a) -> Ref<FlxEffectSprite> {
    Ref<FlxSprite> target;
    if (!a.empty() && !a[0].isNull()) target = requiredObjectArg<FlxSprite>(a, 0, "FlxEffectSprite");
    std::vector<Ref<IFlxEffect>> effects;
    if (a.size() > 1 && !a[1].isNull() && !::fromDynamic(a[1], effects))
      throw Error("FlxEffectSprite: expected Array<IFlxEffect>, got " + Reflect::valueTypeName(a[1]));
    return make<FlxEffectSprite>(target, std::move(effects));
  });
  c.field("effectsEnabled", &FlxEffectSprite::effectsEnabled);
  c.field("target", &FlxEffectSprite::target);
  c.field("updateTargetAnimation", &FlxEffectSprite::updateTargetAnimation);
  c.field("effects", &FlxEffectSprite::effects);
  c.field("_effectOffset", &FlxEffectSprite::_effectOffset);
  c.method("draw", &FlxEffectSprite::draw);
  c.method("update", &FlxEffectSprite::update);
  c.method("destroy", &FlxEffectSprite::destroy);
  c.method("getScreenPosition", [](FlxEffectSprite& s, Args a) -> Dynamic {
    Ref<FlxPoint> point;
    FlxCamera* camera = nullptr;
    if (a.size() > 0 && !a[0].isNull()) point = requiredObjectArg<FlxPoint>(a, 0, "getScreenPosition");
    if (a.size() > 1 && !a[1].isNull()) camera = requiredObjectArg<FlxCamera>(a, 1, "getScreenPosition").get();
    return toDynamic(s.getScreenPosition(point, camera));
  });
}
