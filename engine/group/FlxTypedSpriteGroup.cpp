/*
 * Keeps the members of an inner group in step with one sprite that stands for them all. Property
 * setters compare old and new values, walk the members with a small static transform, and then
 * store the group's own value, because relative transforms need the old one. Joining sprites are
 * shifted into the group's coordinates by preAdd, so members hold absolute positions. Offset,
 * origin, scale and scroll factor are callback points whose changes start the same walk. Methods
 * that have already handled the members raise _skipTransformChildren while they set the group's
 * own state. After destroy the inner group is null and the walks do nothing.
 */
#include "engine/group/FlxTypedSpriteGroup.h"

#include <cmath>
#include <limits>
#include <typeinfo>

#include "engine/FlxCamera.h"
#include "engine/math/FlxCallbackPoint.h"
#include "engine/math/FlxPoint.h"
#include "engine/math/FlxRect.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"

// ---- construction

FlxTypedSpriteGroupBase::FlxTypedSpriteGroupBase(double x, double y, int32_t maxSize,
                                                 const GroupFactory& makeGroup)
    : FlxSprite(x, y) {
  // The sprite part took the object's and the sprite's points; a group uses
  // callback points instead, and keeps no last position.
  initVars();
  // Built after initVars, so the scale and scroll factor values set there find no inner group and
  // no members to walk. Without a factory the group holds plain FlxSprite members.
  group = makeGroup ? makeGroup(maxSize) : Ref<FlxTypedGroupBase>(make<FlxTypedGroup<FlxSprite>>(maxSize));
}

FlxTypedSpriteGroupBase::~FlxTypedSpriteGroupBase() {
  // The callback points call back into this group: someone still holding
  // one must not reach a group that is gone.
  for (const Ref<FlxPoint>& p : {offset, origin, scale, scrollFactor})
    if (p) p->destroy();
}

namespace {

// A member's point takes both coordinates of the group's at once. A member
// that is itself a group hears of it once, not once per coordinate: groups
// nested n deep would otherwise walk their members 2^n times.
void assignMemberPoint(FlxPoint* target, const FlxPoint* value) {
  // Either side can be null, for instance a point that destroy has already cleared; the member
  // then keeps what it has.
  if (!target || !value) return;
  if (auto* notified = dynamic_cast<FlxCallbackPoint*>(target))
    notified->assign(value->get_x(), value->get_y());
  else
    target->set(value->get_x(), value->get_y());
}

}  // namespace

// Binds one of the group's callbacks to a new point. The lambda holds a bare this, not a counted
// reference, so the point does not keep the group alive; the destructor therefore has to destroy
// points that others may still hold.
Ref<FlxCallbackPoint> FlxTypedSpriteGroupBase::makeCallbackPoint(
    void (FlxTypedSpriteGroupBase::*callback)(FlxPoint*)) {
  return make<FlxCallbackPoint>([this, callback](FlxPoint* p) { (this->*callback)(p); });
}

// Replaces the points made by the base construction with callback points. The constructor body
// calls it explicitly, because a virtual call made while the base part is being built does not
// reach this override.
void FlxTypedSpriteGroupBase::initVars() {
  // extentHelper relies on this tag to cast a member to a sprite group without a dynamic check.
  engineType = FlxBasicKind::SPRITE_GROUP;
  // The old points are given back before the fields are overwritten.
  last = FlxDestroyUtil::put(last);
  offset = FlxDestroyUtil::put(offset);
  origin = FlxDestroyUtil::put(origin);
  scale = FlxDestroyUtil::put(scale);
  scrollFactor = FlxDestroyUtil::put(scrollFactor);
  offset = makeCallbackPoint(&FlxTypedSpriteGroupBase::offsetCallback);
  origin = makeCallbackPoint(&FlxTypedSpriteGroupBase::originCallback);
  scale = makeCallbackPoint(&FlxTypedSpriteGroupBase::scaleCallback);
  scrollFactor = makeCallbackPoint(&FlxTypedSpriteGroupBase::scrollFactorCallback);
  scale->set(1, 1);
  scrollFactor->set(1, 1);
  // The object construction's own value stays (the object's `initVars`,
  // which would take the class default, is replaced by this one).
  pixelPerfectPosition = true;
}

// Returns null for an empty slot or after destroy. The cast is unchecked and relies on the inner
// group holding nothing but sprites. The index is passed on as it is, so callers keep it below
// slotCount.
FlxSprite* FlxTypedSpriteGroupBase::spriteAt(int32_t i) const {
  return group ? static_cast<FlxSprite*>(group->slot(i)) : nullptr;
}

// ---- member management

void FlxTypedSpriteGroupBase::preAdd(FlxSprite* sprite) {
  // Turns the sprite's position from group-relative into absolute: with the group at x 100, a
  // sprite at 30 ends up at 130. If the sprite is itself a group, its setter moves its own members
  // too.
  sprite->set_x(sprite->get_x() + get_x());
  sprite->set_y(sprite->get_y() + get_y());
  // Alpha is combined, not replaced: a sprite at 0.5 joining a group at 0.5 becomes 0.25. The
  // scroll factor and cameras below are overwritten with the group's.
  sprite->set_alpha(sprite->get_alpha() * get_alpha());
  assignMemberPoint(sprite->scrollFactor.get(), scrollFactor.get());
  sprite->set_cameras(_cameras);
  if (get_clipRect()) {
    // Converts the group's clip rectangle into the sprite's own coordinates. This runs after the
    // position shift above and depends on it: group at 100, sprite now at 130 and clip x of 10
    // give 10 - 130 + 100 = -20. The size is unchanged.
    sprite->set_clipRect(FlxRect::get(get_clipRect()->x - sprite->get_x() + get_x(), get_clipRect()->y - sprite->get_y() + get_y(),
                                      get_clipRect()->width, get_clipRect()->height));
  }
}

// Checks the sprite, adapts it with preAdd and then hands it to the inner group. A null sprite, or
// a group already destroyed, gives null and changes nothing.
Ref<FlxSprite> FlxTypedSpriteGroupBase::add(const Ref<FlxSprite>& sprite) {
  if (!sprite || !group) return nullptr;
  group->requireMember(sprite.get());  // before the sprite is moved into the group
  preAdd(sprite.get());
  return Ref<FlxSprite>(static_cast<FlxSprite*>(group->addBasic(sprite).get()));
}

Ref<FlxSprite> FlxTypedSpriteGroupBase::insert(int32_t position, const Ref<FlxSprite>& sprite) {
  if (!sprite || !group) return nullptr;
  // Same order as in add: the type check comes first, so that a refused sprite has not been moved
  // or faded.
  group->requireMember(sprite.get());
  preAdd(sprite.get());
  return Ref<FlxSprite>(static_cast<FlxSprite*>(group->insertBasic(position, sprite).get()));
}

Ref<FlxSprite> FlxTypedSpriteGroupBase::remove(FlxSprite* sprite, bool splice) {
  if (!sprite || !group) return nullptr;
  // Takes the group's position off again, the reverse of preAdd: a member at 130 in a group at 100
  // leaves at 30. The group's cameras are dropped as well.
  sprite->set_x(sprite->get_x() - get_x());
  sprite->set_y(sprite->get_y() - get_y());
  sprite->set_cameras(nullptr);
  return Ref<FlxSprite>(static_cast<FlxSprite*>(group->removeBasic(sprite, splice).get()));
}

Ref<FlxSprite> FlxTypedSpriteGroupBase::replace(FlxSprite* oldSprite, const Ref<FlxSprite>& newSprite) {
  if (!group) return nullptr;
  return Ref<FlxSprite>(static_cast<FlxSprite*>(group->replaceBasic(oldSprite, newSprite).get()));
}

Ref<FlxSprite> FlxTypedSpriteGroupBase::recycle(const Class* objectClass,
                                                const std::function<Ref<FlxSprite>()>& factory,
                                                bool force, bool revive) {
  if (!group) return nullptr;
  FlxTypedGroupBase::Factory basicFactory;
  // An empty factory must stay empty: wrapping it would give a callable that looks usable and
  // throws when called. Capturing by reference is enough, since the wrapper is used during this
  // call.
  if (factory) basicFactory = [&factory]() -> Ref<FlxBasic> { return factory(); };
  Ref<FlxBasic> b = group->recycleBasic(objectClass, basicFactory, force, revive);
  return Ref<FlxSprite>(static_cast<FlxSprite*>(b.get()));
}

void FlxTypedSpriteGroupBase::clear() {
  if (group) group->clear();
}

// ---- passing changes on

void FlxTypedSpriteGroupBase::multiTransformChildren(
    std::initializer_list<void (*)(FlxSprite*, double)> functions, std::initializer_list<double> values) {
  // Each function consumes one value, so a shorter value list would be read past its end. Surplus
  // values are ignored.
  if (values.size() < functions.size()) return;
  walkChildren(
      [&](FlxSprite* s) {
        // The value pointer starts over for each member, so all of them get the same function and
        // value pairs.
        const double* v = values.begin();
        for (auto f : functions) f(s, *v++);
      },
      true);
}

// Adds a difference instead of setting a position, which preserves the members' layout. For a
// nested group, set_x passes the same difference further down.
void FlxTypedSpriteGroupBase::xTransform(FlxSprite* s, double v) { s->set_x(s->get_x() + v); }
void FlxTypedSpriteGroupBase::yTransform(FlxSprite* s, double v) { s->set_y(s->get_y() + v); }
void FlxTypedSpriteGroupBase::angleTransform(FlxSprite* s, double v) { s->set_angle(s->get_angle() + v); }
void FlxTypedSpriteGroupBase::alphaTransform(FlxSprite* s, double v) {
  // Multiplying keeps the members' alphas in proportion to each other. The test for v == 0 sends a
  // zero factor through this branch, away from the division below.
  if (s->get_alpha() != 0 || v == 0) s->set_alpha(s->get_alpha() * v);
  else s->set_alpha(1 / v);
}
void FlxTypedSpriteGroupBase::directAlphaTransform(FlxSprite* s, double v) { s->set_alpha(v); }
void FlxTypedSpriteGroupBase::gColorTransform(FlxSprite* s, uint32_t v) { s->set_color(v); }
void FlxTypedSpriteGroupBase::blendTransform(FlxSprite* s, std::optional<platform::BlendMode> v) {
  s->set_blend(v);
}
void FlxTypedSpriteGroupBase::facingTransform(FlxSprite* s, int32_t v) { s->set_facing(v); }
void FlxTypedSpriteGroupBase::flipXTransform(FlxSprite* s, bool v) { s->set_flipX(v); }
void FlxTypedSpriteGroupBase::flipYTransform(FlxSprite* s, bool v) { s->set_flipY(v); }
void FlxTypedSpriteGroupBase::movesTransform(FlxSprite* s, bool v) { s->set_moves(v); }
void FlxTypedSpriteGroupBase::immovableTransform(FlxSprite* s, bool v) { s->set_immovable(v); }
void FlxTypedSpriteGroupBase::solidTransform(FlxSprite* s, bool v) { s->set_solid(v); }
void FlxTypedSpriteGroupBase::pixelPerfectTransform(FlxSprite* s, bool v) { s->set_pixelPerfectRender(v); }
void FlxTypedSpriteGroupBase::visibleTransform(FlxSprite* s, bool v) { s->set_visible(v); }
void FlxTypedSpriteGroupBase::activeTransform(FlxSprite* s, bool v) { s->set_active(v); }
void FlxTypedSpriteGroupBase::aliveTransform(FlxSprite* s, bool v) { s->set_alive(v); }
void FlxTypedSpriteGroupBase::existsTransform(FlxSprite* s, bool v) { s->set_exists(v); }
void FlxTypedSpriteGroupBase::cameraTransform(FlxSprite* s, Ref<FlxCamera> v) { s->set_camera(v); }
void FlxTypedSpriteGroupBase::camerasTransform(FlxSprite* s, FlxCameraListRef v) { s->set_cameras(v); }
// The four point transforms copy coordinates into the member's own point; the point object itself
// is never shared between group and member.
void FlxTypedSpriteGroupBase::offsetTransform(FlxSprite* s, FlxPoint* v) { assignMemberPoint(s->offset.get(), v); }
void FlxTypedSpriteGroupBase::originTransform(FlxSprite* s, FlxPoint* v) { assignMemberPoint(s->origin.get(), v); }
void FlxTypedSpriteGroupBase::scaleTransform(FlxSprite* s, FlxPoint* v) { assignMemberPoint(s->scale.get(), v); }
void FlxTypedSpriteGroupBase::scrollFactorTransform(FlxSprite* s, FlxPoint* v) {
  assignMemberPoint(s->scrollFactor.get(), v);
}

// Gives each member a rectangle of its own, because the same area has different local coordinates
// for members at different positions. A null rectangle removes the clipping.
void FlxTypedSpriteGroupBase::clipRectTransform(FlxSprite* s, const Ref<FlxRect>& v) {
  if (!v) {
    s->set_clipRect(nullptr);
    return;
  }
  s->set_clipRect(FlxRect::get(v->x - s->get_x() + get_x(), v->y - s->get_y() + get_y(), v->width, v->height));
}

// ---- property setters

namespace {
// Float comparison where NaN on either side counts as a change.
bool differs(double a, double b) { return !(a == b); }
}  // namespace

double FlxTypedSpriteGroupBase::set_x(double value) {
  // Members move by the difference, so it must be taken before the base setter stores the new
  // value: going from 100 to 130 adds 30 to each. A group that does not exist changes only its own
  // position.
  if (get_exists() && differs(get_x(), value)) transformChildren(&xTransform, value - get_x());
  return FlxObject::set_x(value);
}

double FlxTypedSpriteGroupBase::set_y(double value) {
  if (get_exists() && differs(get_y(), value)) transformChildren(&yTransform, value - get_y());
  return FlxObject::set_y(value);
}

double FlxTypedSpriteGroupBase::set_angle(double value) {
  if (get_exists() && differs(get_angle(), value)) transformChildren(&angleTransform, value - get_angle());
  return FlxObject::set_angle(value);
}

double FlxTypedSpriteGroupBase::set_alpha(double value) {
  // Clamps to 0..1 before comparing, so setting 1.5 on a fully opaque group is no change. NaN
  // fails both tests and passes through.
  value = value > 1 ? 1 : (value < 0 ? 0 : value);
  if (get_exists() && differs(get_alpha(), value)) {
    // The ratio would divide by zero when the group's alpha is 0, so the value is then set
    // directly, as it is with directAlpha; both give all members the same alpha. Otherwise the
    // ratio applies: from 0.5 to 0.25 the factor is 0.5, and a member at 0.8 goes to 0.4.
    if (directAlpha || get_alpha() == 0) transformChildren(&directAlphaTransform, value);
    else transformChildren(&alphaTransform, value / get_alpha());
  }
  // Stored last, since both the comparison and the ratio read the old alpha.
  storeAlpha(value);
  return value;
}

uint32_t FlxTypedSpriteGroupBase::set_color(uint32_t value) {
  if (get_exists() && get_color() != value) transformChildren(&gColorTransform, value);
  storeColor(value);
  return value;
}

std::optional<platform::BlendMode> FlxTypedSpriteGroupBase::set_blend(std::optional<platform::BlendMode> value) {
  if (get_exists() && get_blend() != value) transformChildren(&blendTransform, value);
  storeBlend(value);
  return value;
}

int32_t FlxTypedSpriteGroupBase::set_facing(int32_t value) {
  if (get_exists() && get_facing() != value) transformChildren(&facingTransform, value);
  storeFacing(value);
  return value;
}

bool FlxTypedSpriteGroupBase::set_flipX(bool value) {
  if (get_exists() && get_flipX() != value) transformChildren(&flipXTransform, value);
  storeFlipX(value);
  return value;
}

bool FlxTypedSpriteGroupBase::set_flipY(bool value) {
  if (get_exists() && get_flipY() != value) transformChildren(&flipYTransform, value);
  storeFlipY(value);
  return value;
}

bool FlxTypedSpriteGroupBase::set_moves(bool value) {
  if (get_exists() && get_moves() != value) transformChildren(&movesTransform, value);
  return FlxObject::set_moves(value);
}

bool FlxTypedSpriteGroupBase::set_immovable(bool value) {
  if (get_exists() && get_immovable() != value) transformChildren(&immovableTransform, value);
  return FlxObject::set_immovable(value);
}

bool FlxTypedSpriteGroupBase::set_solid(bool value) {
  if (get_exists() && get_solid() != value) transformChildren(&solidTransform, value);
  return FlxObject::set_solid(value);
}

bool FlxTypedSpriteGroupBase::set_pixelPerfectRender(bool value) {
  // The current value is optional. While it is unset it differs from true and from false alike, so
  // the first assignment reaches the members either way.
  if (get_exists() && get_pixelPerfectRender() != std::optional<bool>(value))
    transformChildren(&pixelPerfectTransform, value);
  return FlxObject::set_pixelPerfectRender(value);
}

bool FlxTypedSpriteGroupBase::set_visible(bool value) {
  if (get_exists() && get_visible() != value) transformChildren(&visibleTransform, value);
  return FlxBasic::set_visible(value);
}

bool FlxTypedSpriteGroupBase::set_active(bool value) {
  if (get_exists() && get_active() != value) transformChildren(&activeTransform, value);
  return FlxBasic::set_active(value);
}

bool FlxTypedSpriteGroupBase::set_alive(bool value) {
  // Unlike most setters here, this does not ask whether the group exists, so a change of alive is
  // passed on even from a group that is switched off.
  if (get_alive() != value) transformChildren(&aliveTransform, value);
  return FlxBasic::set_alive(value);
}

bool FlxTypedSpriteGroupBase::set_exists(bool value) {
  // Must not depend on get_exists being true: when the group is switched back on, the old value is
  // still false and the members have to be told.
  if (get_exists() != value) transformChildren(&existsTransform, value);
  return FlxBasic::set_exists(value);
}

Ref<FlxCamera> FlxTypedSpriteGroupBase::set_camera(Ref<FlxCamera> value) {
  // Compares the camera objects by identity, not by their contents.
  if (get_camera().get() != value.get()) transformChildren(&cameraTransform, value);
  return FlxBasic::set_camera(value);
}

FlxCameraListRef FlxTypedSpriteGroupBase::set_cameras(FlxCameraListRef value) {
  if (get_cameras() != value) transformChildren(&camerasTransform, value);
  return FlxBasic::set_cameras(value);
}

Ref<FlxRect> FlxTypedSpriteGroupBase::set_clipRect(Ref<FlxRect> rect) {
  // There is no comparison with the old rectangle, so assigning the same one again recalculates
  // the members' copies, for example after its fields were edited. A lambda is used because
  // clipRectTransform needs this group's position and is not static.
  if (get_exists()) walkChildren([&](FlxSprite* s) { clipRectTransform(s, rect); }, false);
  return FlxSprite::set_clipRect(rect);
}

// ---- extent

double FlxTypedSpriteGroupBase::extentHelper(bool yAxis, bool maximum) {
  // Nested sprite groups count with their own extent, other members with
  // their hitbox; a NaN candidate never replaces the value.
  double value = (maximum ? -1 : 1) * std::numeric_limits<double>::infinity();
  // With no filled slot the starting infinity is returned unchanged, which is why the callers deal
  // with a length of 0 first. Example: members at x 10 with width 20 and at x 50 with width 5 give
  // a minimum of 10 and a maximum of 55.
  for (int32_t i = 0; group && i < group->slotCount(); ++i) {
    FlxSprite* s = spriteAt(i);
    if (!s) continue;
    double candidate;
    if (s->engineType == FlxBasicKind::SPRITE_GROUP) {
      auto* nested = static_cast<FlxTypedSpriteGroupBase*>(s);
      // Calls the public find methods, not the helpers, so an empty nested group counts as a point
      // at its own position instead of contributing an infinity.
      candidate = yAxis ? (maximum ? nested->findMaxY() : nested->findMinY())
                        : (maximum ? nested->findMaxX() : nested->findMinX());
    } else {
      const double start = yAxis ? s->get_y() : s->get_x();
      candidate = maximum ? start + (yAxis ? s->get_height() : s->get_width()) : start;
    }
    if (maximum ? candidate > value : candidate < value) value = candidate;
  }
  return value;
}

double FlxTypedSpriteGroupBase::findMinXHelper() { return extentHelper(false, false); }
double FlxTypedSpriteGroupBase::findMaxXHelper() { return extentHelper(false, true); }
double FlxTypedSpriteGroupBase::findMinYHelper() { return extentHelper(true, false); }
double FlxTypedSpriteGroupBase::findMaxYHelper() { return extentHelper(true, true); }

// An empty group has no extent, so its own position stands in for both ends.
double FlxTypedSpriteGroupBase::findMinX() { return get_length() == 0 ? get_x() : findMinXHelper(); }
double FlxTypedSpriteGroupBase::findMaxX() { return get_length() == 0 ? get_x() : findMaxXHelper(); }
double FlxTypedSpriteGroupBase::findMinY() { return get_length() == 0 ? get_y() : findMinYHelper(); }
double FlxTypedSpriteGroupBase::findMaxY() { return get_length() == 0 ? get_y() : findMaxYHelper(); }

double FlxTypedSpriteGroupBase::get_width() const {
  // The helpers are not declared const, though walking the members for their extent writes nothing
  // in this group.
  auto* self = const_cast<FlxTypedSpriteGroupBase*>(this);
  // The width follows from the members on each call and is not stored: ends at 10 and 55 give 45.
  return get_length() == 0 ? 0 : self->findMaxXHelper() - self->findMinXHelper();
}

double FlxTypedSpriteGroupBase::get_height() const {
  auto* self = const_cast<FlxTypedSpriteGroupBase*>(this);
  return get_length() == 0 ? 0 : self->findMaxYHelper() - self->findMinYHelper();
}

// ---- sprite operations

void FlxTypedSpriteGroupBase::setPosition(double newX, double newY) {
  // Both differences are taken before the group's position changes. One walk then moves each
  // member on both axes, where set_x and set_y would need two.
  const double dx = newX - get_x(), dy = newY - get_y();
  multiTransformChildren({&xTransform, &yTransform}, {dx, dy});
  // The members have already moved; without the flag the two setters below would move them a
  // second time.
  _skipTransformChildren = true;
  set_x(newX);
  set_y(newY);
  _skipTransformChildren = false;
}

void FlxTypedSpriteGroupBase::reset(double newX, double newY) {
  for (int32_t i = 0; group && i < group->slotCount(); ++i) {
    // The counted reference keeps the member alive through its own reset, even if that takes it
    // out of the group. The slot count is read again for each step for the same reason.
    Ref<FlxBasic> held = group->held(i);
    auto* s = static_cast<FlxSprite*>(held.get());
    // Keeps each member's distance from the group: group at 100, member at 130 and a reset to 50
    // give 50 + 130 - 100 = 80. The group must still have its old position here, so the members go
    // before the group.
    if (s) s->reset(newX + s->get_x() - get_x(), newY + s->get_y() - get_y());
  }
  // Members were reset one by one above. The flag keeps the position setters, and whatever revive
  // sets, from reaching them again.
  _skipTransformChildren = true;
  touching = NONE;
  wasTouching = NONE;
  set_x(newX);
  set_y(newY);
  if (velocity) velocity->set(0, 0);
  FlxBasic::revive();
  _skipTransformChildren = false;
}

void FlxTypedSpriteGroupBase::kill() {
  // Setters reached from the base kill must not pass alive and exists on by themselves; the inner
  // group's kill handles the members afterwards. revive follows the same pattern.
  _skipTransformChildren = true;
  FlxBasic::kill();
  _skipTransformChildren = false;
  if (group) group->kill();
}

void FlxTypedSpriteGroupBase::revive() {
  _skipTransformChildren = true;
  FlxBasic::revive();
  _skipTransformChildren = false;
  if (group) group->revive();
}

void FlxTypedSpriteGroupBase::update(double elapsed) {
  // Held for the walk: a member may destroy this group while it updates.
  if (Ref<FlxTypedGroupBase> g = group) g->update(elapsed);
  // Runs after the members' updates and independently of them, so a group without an inner group
  // can still move.
  if (get_moves()) updateMotion(elapsed);
}

void FlxTypedSpriteGroupBase::draw() {
  if (Ref<FlxTypedGroupBase> g = group) g->draw();
}

Ref<FlxSprite> FlxTypedSpriteGroupBase::clone() {
  // No factory is passed, so the copy's inner group holds plain FlxSprite members. The copy has
  // the same position and maximum size.
  auto copy = make<FlxTypedSpriteGroupBase>(get_x(), get_y(), get_maxSize());
  for (int32_t i = 0; group && i < group->slotCount(); ++i) {
    // Going through add applies preAdd to each cloned member. Empty slots are not carried over, so
    // indices can differ from the source.
    if (FlxSprite* s = spriteAt(i)) copy->add(s->clone());
  }
  return copy;
}

// One member that exists, is visible and is on screen is enough. An empty group is never on
// screen.
bool FlxTypedSpriteGroupBase::isOnScreen(FlxCamera* camera) {
  for (int32_t i = 0; group && i < group->slotCount(); ++i) {
    FlxSprite* s = spriteAt(i);
    if (s && s->get_exists() && s->get_visible() && s->isOnScreen(camera)) return true;
  }
  return false;
}

bool FlxTypedSpriteGroupBase::anyMemberAt(const Ref<FlxPoint>& point,
                                          const std::function<bool(FlxSprite*, const Ref<FlxPoint>&)>& test) {
  // Each member's test gives a weak point back to the pool; every member is
  // therefore handed its own weak copy, and the caller's point goes back once.
  const double px = point ? point->get_x() : 0, py = point ? point->get_y() : 0;
  const bool weak = point && point->_weak;
  bool found = false;
  // Stops at the first hit, so later members are not tested.
  for (int32_t i = 0; !found && group && i < group->slotCount(); ++i) {
    Ref<FlxBasic> held = group->held(i);
    auto* s = static_cast<FlxSprite*>(held.get());
    if (!s || !s->get_exists() || !s->get_visible()) continue;
    // A point that is not weak survives the tests, so the same object can be handed to each
    // member.
    if (!weak) {
      found = test(s, point);
    } else {
      Ref<FlxPoint> copy = FlxPoint::weak(px, py);
      found = test(s, copy);
      copy->putWeak();  // no effect when the member's test already gave it back
    }
  }
  // Reached on hit and miss alike, and also when there are no members, so a weak point from the
  // caller is given back in each case.
  if (point) point->putWeak();
  return found;
}

bool FlxTypedSpriteGroupBase::overlapsPoint(const Ref<FlxPoint>& point, bool inScreenSpace, FlxCamera* camera) {
  return anyMemberAt(point, [&](FlxSprite* s, const Ref<FlxPoint>& p) {
    return s->overlapsPoint(p, inScreenSpace, camera);
  });
}

bool FlxTypedSpriteGroupBase::pixelsOverlapPoint(const Ref<FlxPoint>& point, int32_t mask, FlxCamera* camera) {
  return anyMemberAt(point, [&](FlxSprite* s, const Ref<FlxPoint>& p) {
    return s->pixelsOverlapPoint(p, mask, camera);
  });
}

FlxPointList FlxTypedSpriteGroupBase::replaceColor(uint32_t oldColor, uint32_t newColor, bool fetchPositions) {
  // Null when positions were not asked for, which differs from an empty list, the result when they
  // were asked for and none were found.
  FlxPointList joined = fetchPositions ? std::make_shared<std::vector<Ref<FlxPoint>>>() : nullptr;
  for (int32_t i = 0; group && i < group->slotCount(); ++i) {
    Ref<FlxBasic> held = group->held(i);
    auto* s = static_cast<FlxSprite*>(held.get());
    if (!s) continue;
    FlxPointList positions = s->replaceColor(oldColor, newColor, fetchPositions);
    // A member that returns no list adds no positions.
    if (joined && positions) joined->insert(joined->end(), positions->begin(), positions->end());
  }
  return joined;
}

void FlxTypedSpriteGroupBase::destroy() {
  // The points and the inner group are cleared before the base destroy, so setters reached from
  // there find no group to walk. The null fields also make the destructor skip points that are
  // already destroyed.
  offset = FlxDestroyUtil::destroy(offset);
  origin = FlxDestroyUtil::destroy(origin);
  scale = FlxDestroyUtil::destroy(scale);
  scrollFactor = FlxDestroyUtil::destroy(scrollFactor);
  group = FlxDestroyUtil::destroy(group);
  FlxSprite::destroy();
}

// ---- access by name

BT_REFLECT(FlxTypedSpriteGroupBase, "engine.group.FlxTypedSpriteGroup") {
  c.scriptable();
  // The factory argument cannot be given through reflection, so a group constructed by this name
  // holds plain FlxSprite members.
  c.ctor<double, double, int32_t>();
  // The inner group is declared untyped, but the group walks its members
  // as sprites of the type it was made for: a replacement must be a group
  // of that same kind.
  c.property(
      "group", [](FlxTypedSpriteGroupBase& g) { return g.group; },
      [](FlxTypedSpriteGroupBase& g, Ref<FlxTypedGroupBase> v) {
        // Compares exact dynamic types, so even a class derived from the current group's type is
        // refused. Null is accepted, and so is a group of another type when there is no current
        // one to compare with.
        if (v && g.group && typeid(*v) != typeid(*g.group)) {
          auto members = [](const FlxTypedGroupBase& group) {
            const Class* c = group.memberClass();
            return std::string(c ? c->shortName() : "Object");
          };
          throw Error("Invalid value for FlxTypedSpriteGroup.group: expected a group of " + members(*g.group) +
                      ", got a group of " + members(*v));
        }
        g.group = std::move(v);
      });
  // Reads as null once the inner group is gone. There is no setter, so the list cannot be replaced
  // by name.
  c.property("members", [](FlxTypedSpriteGroupBase& g) {
    return g.group ? toDynamic(g.group->members) : Dynamic();
  });
  c.property("length", &FlxTypedSpriteGroupBase::get_length);
  c.field("directAlpha", &FlxTypedSpriteGroupBase::directAlpha);
  c.property("maxSize", &FlxTypedSpriteGroupBase::get_maxSize, &FlxTypedSpriteGroupBase::set_maxSize);
  c.field("_skipTransformChildren", &FlxTypedSpriteGroupBase::_skipTransformChildren).scriptWritable();
  c.property("_sprites", [](FlxTypedSpriteGroupBase& g) {
    return g.group ? toDynamic(g.group->members) : Dynamic();
  });
  // add and remove are virtual, and calling through a member pointer still dispatches, so a
  // derived group's override is the one that runs.
  c.method("add", &FlxTypedSpriteGroupBase::add);
  c.method("insert", &FlxTypedSpriteGroupBase::insert);
  c.method("remove", &FlxTypedSpriteGroupBase::remove);
  c.method("clear", &FlxTypedSpriteGroupBase::clear);
  c.method("setPosition", &FlxTypedSpriteGroupBase::setPosition);
  c.method("findMinX", &FlxTypedSpriteGroupBase::findMinX);
  c.method("findMaxX", &FlxTypedSpriteGroupBase::findMaxX);
  c.method("findMinY", &FlxTypedSpriteGroupBase::findMinY);
  c.method("findMaxY", &FlxTypedSpriteGroupBase::findMaxY);
}
