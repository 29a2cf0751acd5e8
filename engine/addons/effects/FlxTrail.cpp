/*
 * Records where and how a target sprite is drawn every few updates and spreads those records over
 * a row of reused copies, the newest on the first copy. `update` counts calls, pushes one record
 * to the front of each enabled list and then places as many copies as there are positions. The
 * lists are read by a shared index, so values recorded together must be pushed together.
 * `resetTrail` empties the lists but keeps the copies, while `destroy` also lets go of the target.
 */
#include "engine/addons/effects/FlxTrail.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/animation/FlxAnimation.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/math/FlxPoint.h"
#include "engine/util/FlxDestroyUtil.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"

FlxTrail::FlxTrail(Ref<FlxSprite> target_, FlxGraphicSource graphic, int32_t length, int32_t delay_, double alpha,
                   double diff) {
  // A target without an origin (none given, or destroyed) turns copies
  // about (0, 0).
  const bool hasOrigin = target_ && target_->origin;
  // The pivot is read once, before `target_` is moved from. A later change of the target's origin
  // does not reach the copies.
  _spriteOrigin = FlxPoint::get(hasOrigin ? target_->origin->get_x() : 0, hasOrigin ? target_->origin->get_y() : 0);
  target = std::move(target_);
  delay = delay_;
  _graphic = std::move(graphic);
  _transp = alpha;
  _difference = diff;
  // Needs `target`, `_graphic`, `_transp` and `_difference` set already, since it builds the
  // copies from them.
  increaseLength(length);
  set_solid(false);
}

FlxTrail::~FlxTrail() = default;

void FlxTrail::increaseLength(int32_t amount) {
  if (amount <= 0) return;
  // Compared by subtraction, because adding a huge `amount` to the length could overflow. With 990
  // copies, a request for 20 is cut to 10.
  if (amount > MAX_LENGTH - _trailLength) {
    BT_TRACE("FlxTrail: a trail has at most " + std::to_string(MAX_LENGTH) + " copies; " +
             std::to_string(amount) + " more were asked for " + std::to_string(_trailLength));
    amount = MAX_LENGTH - _trailLength;
    if (amount <= 0) return;
  }
  _trailLength += amount;
  for (int32_t i = 0; i < amount; ++i) {
    auto copy = make<FlxSprite>(0, 0);
    if (_graphic.empty()) {
      if (targetReadable()) copy->loadGraphicFromSprite(target.get());
    } else {
      copy->loadGraphic(_graphic);
    }
    // A copy stays hidden until `placeCopy` has a record for it.
    copy->set_exists(false);
    copy->set_active(false);
    add(copy);
    // `_transp` lives on between calls, so copies added later go on fading where the last ones
    // stopped. An alpha of 0.4 and a step of 0.05 give 0.4, 0.35, 0.3 and so on.
    copy->set_alpha(_transp);
    _transp -= _difference;
    copy->set_solid(get_solid());
    if (copy->get_alpha() <= 0) copy->kill();
  }
}

// The image is kept as well as loaded: copies added later use it, and while it is not empty
// `update` and `placeCopy` leave frames, flips and animations alone.
void FlxTrail::changeGraphic(const FlxGraphicSource& image) {
  _graphic = image;
  for (int32_t i = 0; i < _trailLength; ++i)
    if (FlxSprite* copy = member(i)) copy->loadGraphic(_graphic);
}

void FlxTrail::changeValuesEnabled(bool angle, bool x, bool y, bool scale) {
  rotationsEnabled = angle;
  xEnabled = x;
  yEnabled = y;
  scalesEnabled = scale;
}

// The copies remain members and come back one by one as new records arrive. `_counter` runs on, so
// the next recording comes when it was due anyway.
void FlxTrail::resetTrail() {
  // The points are dropped, not given back: a reader of the old lists may
  // still hold them.
  _recentPositions.clear();
  _recentAngles.clear();
  _recentScales.clear();
  _recentFrames.clear();
  _recentFlipX.clear();
  _recentFlipY.clear();
  _recentAnimations.clear();
  for (int32_t i = 0; i < get_length(); ++i)
    if (FlxSprite* copy = member(i)) copy->set_exists(false);
}

bool FlxTrail::targetReadable() const { return target && target->offset && target->scale && target->origin; }

// The oldest point is taken out before the insert, so the list does not outgrow the trail. With a
// length of 3, the list [c, b, a] becomes [a, c, b], with a holding the new values.
void FlxTrail::recordPoint(std::vector<Ref<FlxPoint>>& list, double x, double y) {
  Ref<FlxPoint> p;
  if (!list.empty() && list.size() >= size_t(_trailLength)) {
    p = std::move(list.back());
    list.pop_back();
  } else {
    p = FlxPoint::get();
  }
  p->set(x, y);
  list.insert(list.begin(), std::move(p));
}

void FlxTrail::update(double elapsed) {
  Ref<FlxTrail> keep(this);
  ++_counter;
  // A delay of 3 records on calls 3, 6, 9 and so on; 0 or less records on every call. With 10
  // copies, the last one then stands 27 calls behind the first.
  if (_counter >= delay && _trailLength >= 1 && targetReadable()) {
    _counter = 0;
    recordPoint(_recentPositions, target->get_x() - target->offset->get_x(), target->get_y() - target->offset->get_y());
    if (rotationsEnabled) cacheValue(_recentAngles, target->get_angle());
    if (scalesEnabled) recordPoint(_recentScales, target->scale->get_x(), target->scale->get_y());
    // Frame numbers and animation names fit the copies only while they show the target's own
    // frames. The four values are pushed together so that they share an index.
    if (framesEnabled && _graphic.empty() && target->animation) {
      cacheValue(_recentFrames, target->animation->get_frameIndex());
      cacheValue(_recentFlipX, target->get_flipX());
      cacheValue(_recentFlipY, target->get_flipY());
      cacheValue(_recentAnimations, Ref<FlxAnimation>(target->animation->get_curAnim()));
    }
    // Early on there are fewer records than copies: the first recording places copy 0 alone, and
    // the rest stay hidden.
    for (size_t i = 0; i < _recentPositions.size(); ++i)
      if (FlxSprite* copy = member(int32_t(i))) placeCopy(*copy, i);
  }
  FlxTypedSpriteGroupBase::update(elapsed);
}

// Expects `i` to be a valid index into the positions. The other lists may be shorter, so each of
// them is checked before it is read.
void FlxTrail::placeCopy(FlxSprite& copy, size_t i) {
  copy.set_x(_recentPositions[i]->get_x());
  copy.set_y(_recentPositions[i]->get_y());
  if (rotationsEnabled) {
    // A copy without an entry (the switch came on after recording began)
    // stands unturned.
    copy.set_angle(i < _recentAngles.size() ? _recentAngles[i] : 0.0);
    copy.origin->set(_spriteOrigin->get_x(), _spriteOrigin->get_y());
  }
  // Without an entry the copy keeps the scale it has.
  if (scalesEnabled && i < _recentScales.size()) copy.scale->set(_recentScales[i]->get_x(), _recentScales[i]->get_y());
  if (framesEnabled && _graphic.empty() && copy.animation) {
    // The copy plays its own animation of the recorded one's name (the
    // recorded objects are the target's; playing or stopping them would
    // change the target). The animation goes first: starting it may move
    // the frame, and the copy must show the recorded one.
    Ref<FlxAnimation> recorded = i < _recentAnimations.size() ? _recentAnimations[i] : nullptr;
    // Null when nothing was playing or the copy has no animation of that name; the copy then plays
    // none.
    Ref<FlxAnimation> own = recorded && recorded->name ? copy.animation->getByName(*recorded->name) : nullptr;
    // Set only on a change, so that an animation the copy already plays is not started again.
    if (own.get() != copy.animation->get_curAnim()) copy.animation->set_curAnim(own);
    copy.animation->set_frameIndex(i < _recentFrames.size() ? _recentFrames[i] : 0);
    copy.set_flipX(i < _recentFlipX.size() && _recentFlipX[i]);
    copy.set_flipY(i < _recentFlipY.size() && _recentFlipY[i]);
  }
  // Comes last, so the copy appears with all its values in place.
  copy.set_exists(true);
}

// Here the points do go back to the pool, unlike in `resetTrail`. The target is only released, not
// destroyed, and with it null a later `update` records nothing.
void FlxTrail::destroy() {
  FlxDestroyUtil::putArray(_recentPositions);
  FlxDestroyUtil::putArray(_recentScales);
  _recentAngles.clear();
  _recentFrames.clear();
  _recentFlipX.clear();
  _recentFlipY.clear();
  _recentAnimations.clear();
  _spriteOrigin = FlxDestroyUtil::put(_spriteOrigin);
  target = nullptr;
  _graphic = {};
  FlxTypedSpriteGroupBase::destroy();
}

namespace {
// The first source that is set wins: graphic, then bitmap, then asset id. An empty source gives
// null.
Dynamic graphicToDynamic(const FlxGraphicSource& g) {
  if (g.graphic) return toDynamic(g.graphic);
  if (g.bitmap) return toDynamic(g.bitmap);
  if (g.assetId) return Dynamic(*g.assetId);
  return Dynamic();
}
}  // namespace

BT_REFLECT(FlxTrail, "engine.addons.effects.FlxTrail") {
  c.scriptable();
  c.ctor<Ref<FlxSprite>, FlxGraphicSource, int32_t, int32_t, double, double>(defaults(10, 3, 0.4, 0.05));
  c.field("target", &FlxTrail::target);
  c.field("delay", &FlxTrail::delay);
  c.field("xEnabled", &FlxTrail::xEnabled);
  c.field("yEnabled", &FlxTrail::yEnabled);
  c.field("rotationsEnabled", &FlxTrail::rotationsEnabled);
  c.field("scalesEnabled", &FlxTrail::scalesEnabled);
  c.field("framesEnabled", &FlxTrail::framesEnabled);
  c.field("_counter", &FlxTrail::_counter);
  c.field("_trailLength", &FlxTrail::_trailLength);
  // Has no setter: scripts change the image through `changeGraphic`, which also reloads the
  // copies.
  c.property("_graphic", [](const FlxTrail& t) { return graphicToDynamic(t._graphic); });
  c.field("_transp", &FlxTrail::_transp);
  c.field("_difference", &FlxTrail::_difference);
  c.field("_recentPositions", &FlxTrail::_recentPositions);
  c.field("_recentAngles", &FlxTrail::_recentAngles);
  c.field("_recentScales", &FlxTrail::_recentScales);
  c.field("_recentFrames", &FlxTrail::_recentFrames);
  c.field("_recentFlipX", &FlxTrail::_recentFlipX);
  c.field("_recentFlipY", &FlxTrail::_recentFlipY);
  c.field("_recentAnimations", &FlxTrail::_recentAnimations);
  c.field("_spriteOrigin", &FlxTrail::_spriteOrigin);
  c.method("cacheValue", [](FlxTrail& t, Args a) -> Dynamic {
    // On a list given by name: the value goes to the front, the list is cut
    // to the trail's length.
    if (a.empty() || !a[0].isArray()) throw Error("cacheValue: expected Array, got " +
                                                  Reflect::valueTypeName(a.empty() ? Dynamic() : a[0]));
    auto& items = a[0].arrayBox()->items;
    items.insert(items.begin(), a.size() > 1 ? a[1] : Dynamic());
    // A negative length counts as 0 and empties the list; cast straight to `size_t` it would
    // become a huge limit.
    if (items.size() > size_t(std::max(t._trailLength, 0))) items.resize(size_t(std::max(t._trailLength, 0)));
    return Dynamic();
  });
  c.method("resetTrail", &FlxTrail::resetTrail);
  c.method("changeGraphic", [](FlxTrail& t, Args a) {
    t.changeGraphic(a.empty() ? FlxGraphicSource() : FlxGraphicSource::fromDynamic(a[0]));
  });
  c.method("increaseLength", &FlxTrail::increaseLength);
  c.method("changeValuesEnabled", &FlxTrail::changeValuesEnabled, defaults(true, true, true));
  c.method("update", &FlxTrail::update);
  c.method("destroy", &FlxTrail::destroy);
}
