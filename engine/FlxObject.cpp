/*
 * Gives a game object its position, motion, overlap tests and collision response. Each step,
 * `update` stores the old position in `last`, then moves the object; the collision code later
 * reads the difference between position and `last` as that step's movement, so `last` must be
 * written before anything moves. `separate` resolves x and then y through one algorithm written
 * over `AxisX` and `AxisY`, and `updateTouchingFlags` uses the same overlap measure without moving
 * anything. Groups and tile maps are taken apart first, so that the arithmetic works on pairs of
 * single objects. Points and rectangles come from pools, and `destroy` gives them back; a null
 * `velocity` afterwards marks the object as destroyed.
 */
#include "engine/FlxObject.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>

#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/group/FlxTypedGroup.h"
#include "engine/math/FlxPoint.h"
#include "engine/math/FlxVelocity.h"
#include "engine/math/FlxRect.h"
#include "engine/path/FlxPath.h"
#include "engine/tile/FlxBaseTilemap.h"
#include "engine/util/FlxDestroyUtil.h"
#include "runtime/Convert.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"

// Copied into each object as it is constructed; a later change leaves existing objects as they
// are.
bool FlxObject::defaultPixelPerfectPosition = false;
// Slack, in world units, added to the two objects' movement when deciding how deep an overlap may
// be and still count as a collision of this step.
double FlxObject::SEPARATE_BIAS = 4.0;
// Scratch rectangles shared by every overlap computation. Their contents hold only until the next
// one, so nothing may keep them.
Ref<FlxRect> FlxObject::_firstSeparateFlxRect;
Ref<FlxRect> FlxObject::_secondSeparateFlxRect;

// `computeOverlap` also calls this when it finds either rectangle missing, so separation works
// even if nobody ran it beforehand.
void FlxObject::initClass() {
  _firstSeparateFlxRect = FlxRect::get();
  _secondSeparateFlxRect = FlxRect::get();
}

namespace {

// The result can still be null when there is no default camera, which is why callers test it
// again.
FlxCamera* cameraOrDefault(FlxCamera* camera) { return camera ? camera : FlxG::camera.get(); }

// A tile map (object kind TILEMAP) answers overlap and separation tests with
// its own per-tile test.
FlxBaseTilemap* asTilemap(FlxBasic* b) {
  // The kind is compared before the cast, so ordinary objects skip the cost of `dynamic_cast`.
  // Null in gives null out.
  return b && b->engineType == FlxBasicKind::TILEMAP ? dynamic_cast<FlxBaseTilemap*>(b) : nullptr;
}

}  // namespace

// Position and size are set before `initVars`, because that copies the position into `last`.
// During construction the calls reach this class's own versions, not a subclass's overrides, so a
// subclass has to do its own setup in its own constructor.
FlxObject::FlxObject(double x, double y, double width, double height) {
  _rect = FlxRect::get(0, 0, 0, 0);
  _point = FlxPoint::get(0, 0);
  set_x(x);
  set_y(y);
  set_width(width);
  set_height(height);
  initVars();
}

FlxObject::~FlxObject() = default;

// `last` starts equal to the position, so a new object shows no movement to the collision code
// before its first update. A scroll factor of 1 on both axes makes the object move fully with the
// camera's scroll.
void FlxObject::initVars() {
  engineType = FlxBasicKind::OBJECT;
  last = FlxPoint::get(x_, y_);
  scrollFactor = FlxPoint::get(1, 1);
  pixelPerfectPosition = defaultPixelPerfectPosition;
  initMotionVars();
}

// The speed limit is held per axis, so x and y are limited separately and not by the length of the
// velocity.
void FlxObject::initMotionVars() {
  velocity = FlxPoint::get(0, 0);
  acceleration = FlxPoint::get(0, 0);
  drag = FlxPoint::get(0, 0);
  maxVelocity = FlxPoint::get(10000, 10000);
}

// The cleared pointers double as state: `stepMotion` stops on a null `velocity`, and `separable`
// turns away an object without `velocity` or `last`. Code that may run after a setter has
// destroyed the object relies on this.
void FlxObject::destroy() {
  FlxBasic::destroy();
  velocity = FlxDestroyUtil::put(velocity);
  acceleration = FlxDestroyUtil::put(acceleration);
  drag = FlxDestroyUtil::put(drag);
  maxVelocity = FlxDestroyUtil::put(maxVelocity);
  scrollFactor = FlxDestroyUtil::put(scrollFactor);
  last = FlxDestroyUtil::put(last);
  _point = FlxDestroyUtil::put(_point);
  _rect = FlxDestroyUtil::put(_rect);
}

namespace {

// Angular velocity, acceleration and drag all exactly +0: the velocity rule
// leaves the angular velocity at +0 and both half-steps are +0.
bool atAngularRest(double velocity, double acceleration, double drag) {
  // OR-ing the bit patterns gives zero only if all three are +0. A -0 has its sign bit set and so
  // takes the full path, which keeps the shortcut's result identical to the long computation.
  return (std::bit_cast<uint64_t>(velocity) | std::bit_cast<uint64_t>(acceleration) |
          std::bit_cast<uint64_t>(drag)) == 0;
}

// The angle the setter would be given is the one held, to the bit, and no
// NaN (which the sprite's setter takes as a change).
bool sameAngle(double next, double held) {
  // Comparing bits tells +0 from -0, which `==` would not. Equal NaN patterns need the separate
  // test.
  return std::bit_cast<uint64_t>(next) == std::bit_cast<uint64_t>(held) && !std::isnan(next);
}

// The angle's setter with the angular velocity half a step on, as it sees
// it, then a whole step on. Returns whether the object is still whole: what
// the new angle shows may destroy it.
__attribute__((noinline)) bool turn(FlxObject& o, double angle, double mid, double half) {
  // The setter runs with the mid-step velocity in place. Afterwards `half` is added to whatever is
  // stored, not written over it, so a change the setter made to the angular velocity survives.
  o.angularVelocity = mid;
  o.set_angle(angle);
  o.angularVelocity += half;
  return o.velocity != nullptr;
}

// Each axis moves by the velocity half a step on, `(v + half) * elapsed`,
// and ends a whole step on, `(v + half) + half`. The angle's setter runs
// only when the angle changes: every override takes a write of the angle it
// holds as nothing (the sprite picks no new picture, the sprite group moves
// no member), and most objects never turn. A setter that is called may
// destroy the object, which ends the step. Inline in both callers: the
// update runs it for every moving object every frame.
__attribute__((always_inline)) inline void stepMotion(FlxObject& o, double elapsed) {
  // Example for one axis: if the velocity rule takes 0 to 10 over a step of 0.1 s, `half` is 5,
  // the object moves 5 * 0.1 = 0.5 and the velocity ends at 10. Using the mid-step velocity keeps
  // the distance under constant acceleration independent of the step length.
  FlxPoint* vel = o.velocity.get();
  if (!vel) return;  // destroyed
  double half = 0, mid = 0;
  const bool resting = atAngularRest(o.angularVelocity, o.angularAcceleration, o.angularDrag);
  if (!resting) {
    const double v = o.angularVelocity;
    half = (FlxVelocity::computeVelocity(v, o.angularAcceleration, o.angularDrag, o.maxAngular, elapsed) - v) * 0.5;
    mid = v + half;
  }
  const double angle = o.get_angle() + mid * elapsed;
  if (sameAngle(angle, o.get_angle())) [[likely]] {
    // The angle did not change, but the angular velocity may have, for instance when the turn was
    // too small to alter the stored double. At rest it is +0 already and needs no write.
    if (!resting) o.angularVelocity = mid + half;
  } else {
    if (!turn(o, angle, mid, half)) return;
    // Fetched again because the angle's setter may have replaced the point, which would leave the
    // earlier pointer stale.
    vel = o.velocity.get();
  }

  // Each velocity is written twice, half a step on and then a whole step
  // on, so that a point that tells an owner (a callback point) is told both;
  // a plain point's writes are two stores.
  double v = vel->get_x();
  half = (FlxVelocity::computeVelocity(v, o.acceleration->get_x(), o.drag->get_x(), o.maxVelocity->get_x(), elapsed) - v) * 0.5;
  vel->set_x(v + half);
  // Read back instead of reusing the sum, so that a point which alters what it is given also
  // decides the distance moved.
  mid = vel->get_x();
  vel->set_x(mid + half);
  o.set_x(o.get_x() + mid * elapsed);

  // The position's setter may have put another point in place, or none.
  vel = o.velocity.get();
  if (!vel) return;
  v = vel->get_y();
  half = (FlxVelocity::computeVelocity(v, o.acceleration->get_y(), o.drag->get_y(), o.maxVelocity->get_y(), elapsed) - v) * 0.5;
  vel->set_y(v + half);
  mid = vel->get_y();
  vel->set_y(mid + half);
  o.set_y(o.get_y() + mid * elapsed);
}

}  // namespace

// The path runs before the motion, so a velocity it sets already counts in this step. Contacts
// found after this call collect in `touching` until the next update moves them to `wasTouching`;
// comparing the two tells a new contact from a lasting one. An object with `moves_` off still
// refreshes `last` and the flags.
void FlxObject::update(double elapsed) {
  if (FlxPoint* l = last.get()) l->set(x_, y_);
  if (path_ && path_->active) path_->update(elapsed);
  if (moves_) stepMotion(*this, elapsed);
  wasTouching = touching;
  touching = NONE;
}

// The motion step alone: it leaves `last`, the path and the touching flags as they are.
void FlxObject::updateMotion(double elapsed) { stepMotion(*this, elapsed); }

void FlxObject::draw() {}

// Only a hint to the processor: a prefetch of a null or stale address does not fault, so no checks
// are needed. The argument 1 on `last` announces a write, since `update` stores the old position
// there.
void FlxObject::prefetchForUpdate() const {
  __builtin_prefetch(velocity.get());
  __builtin_prefetch(acceleration.get());
  __builtin_prefetch(drag.get());
  __builtin_prefetch(maxVelocity.get());
  __builtin_prefetch(last.get(), 1);
}

// `_point` is announced as written because `getScreenPosition` is often handed it as the result.
void FlxObject::prefetchForDraw() const {
  __builtin_prefetch(scrollFactor.get());
  __builtin_prefetch(_point.get(), 1);
}

// Writes into the point passed in and returns it, or takes one from the pool that the caller
// should put back. Without a camera or a scroll factor the result is the world position.
Ref<FlxPoint> FlxObject::getScreenPosition(Ref<FlxPoint> result, FlxCamera* camera) {
  if (!result) result = FlxPoint::get();
  camera = cameraOrDefault(camera);
  // Worked out in locals and written once: it runs per sprite per frame.
  double px = x_, py = y_;
  // Rounding comes before the scroll is taken off, so the result can still be fractional: x 10.7
  // with scroll 3.5 and factor 0.5 gives 10 - 1.75 = 8.25.
  if (pixelPerfectPosition) px = std::floor(px), py = std::floor(py);
  if (camera && scrollFactor) px -= camera->scroll->get_x() * scrollFactor->get_x(), py -= camera->scroll->get_y() * scrollFactor->get_y();
  result->set(px, py);
  return result;
}

Ref<FlxPoint> FlxObject::getPosition(Ref<FlxPoint> result) {
  if (!result) result = FlxPoint::get();
  result->set(x_, y_);
  return result;
}

Ref<FlxPoint> FlxObject::getMidpoint(Ref<FlxPoint> result) {
  if (!result) result = FlxPoint::get();
  result->set(x_ + get_width() * 0.5, y_ + get_height() * 0.5);
  return result;
}

Ref<FlxRect> FlxObject::getHitbox(Ref<FlxRect> result) {
  if (!result) result = FlxRect::get();
  result->set(x_, y_, get_width(), get_height());
  return result;
}

Ref<FlxRect> FlxObject::getRotatedBounds(Ref<FlxRect> result) {
  if (!result) result = FlxRect::get();
  result->set(x_, y_, get_width(), get_height());
  // The rectangle serves as both source and destination, so the unrotated bounds are gone
  // afterwards.
  return result->getRotatedBounds(angle_, nullptr, result);
}

// Overwrites `_point`. The comparisons are strict: an object whose right edge lies exactly on the
// view's left edge is off screen. With no camera at all the answer is false.
bool FlxObject::isOnScreen(FlxCamera* camera) {
  camera = cameraOrDefault(camera);
  if (!camera) return false;
  getScreenPosition(_point, camera);
  return _point->get_x() + get_width() > camera->viewOffsetX && _point->get_x() < camera->viewOffsetWidth &&
         _point->get_y() + get_height() > camera->viewOffsetY && _point->get_y() < camera->viewOffsetHeight;
}

// The returned rectangle belongs to this object and is overwritten by the next call, so the caller
// must copy what it wants to keep and must not put it back in the pool.
FlxRect* FlxObject::getBoundingBox(FlxCamera* camera) {
  getScreenPosition(_point, camera);
  _rect->set(_point->get_x(), _point->get_y(), get_width(), get_height());
  // The tile renderer keeps world rectangles as they are (no camera transform).
  if (isPixelPerfectRender(camera))
    _rect->set(std::floor(_rect->x), std::floor(_rect->y), std::floor(_rect->width),
               std::floor(_rect->height));
  return _rect.get();
}

// A value set on the object wins, even when it is false; otherwise the camera decides, and without
// a camera the answer is false.
bool FlxObject::isPixelPerfectRender(FlxCamera* camera) const {
  camera = cameraOrDefault(camera);
  if (pixelPerfectRender_.has_value()) return *pixelPerfectRender_;
  return camera && camera->pixelPerfectRender;
}

// `last` is moved along with the object. Otherwise the next collision test would take the jump as
// movement and sweep across everything between the old and the new place. Acceleration, drag,
// angular motion and health keep their values.
void FlxObject::reset(double newX, double newY) {
  touching = NONE;
  wasTouching = NONE;
  setPosition(newX, newY);
  if (last) last->set(x_, y_);
  if (velocity) velocity->set(0, 0);
  revive();
}

// Reaching exactly 0 kills: health 1 with damage 1 does. Negative damage adds health, and no upper
// limit is applied.
void FlxObject::hurt(double damage) {
  health = health - damage;
  if (health <= 0) kill();
}

// The axes are bits written in hexadecimal: 0x01 centres x, 0x10 centres y, 0x11 both, and 0 moves
// nothing. A 100 wide object in a 1280 wide game lands at x = 590. Returns the object itself for
// chaining.
FlxObject* FlxObject::screenCenter(int32_t axes) {
  if (axes & 0x01) set_x((FlxG::width - get_width()) * 0.5);
  if (axes & 0x10) set_y((FlxG::height - get_height()) * 0.5);
  return this;
}

// Goes through the setters, so a subclass that overrides them sees the change. x is written first,
// so y still has its old value while the x setter runs.
void FlxObject::setPosition(double newX, double newY) {
  set_x(newX);
  set_y(newY);
}

void FlxObject::setSize(double w, double h) {
  set_width(w);
  set_height(h);
}

double FlxObject::set_x(double value) { return x_ = value; }
double FlxObject::set_y(double value) { return y_ = value; }
double FlxObject::set_width(double value) { return width_ = value; }
double FlxObject::set_height(double value) { return height_ = value; }
double FlxObject::get_width() const { return width_; }
double FlxObject::get_height() const { return height_; }
double FlxObject::set_angle(double value) { return angle_ = value; }
bool FlxObject::set_moves(bool value) { return moves_ = value; }
bool FlxObject::set_immovable(bool value) { return immovable_ = value; }

// Replaces the whole set of sides: turning this on for an object that collides only on its top
// makes it collide on all sides.
bool FlxObject::set_solid(bool value) {
  allowCollisions_ = value ? ANY : NONE;
  return value;
}

// Once called, with either value, the camera's own setting no longer counts for this object.
bool FlxObject::set_pixelPerfectRender(bool value) {
  pixelPerfectRender_ = value;
  return value;
}

// The boolean view reaches only two of the drag modes; `ALWAYS` and `WHEN_HEAVIER` are set through
// `collisionXDrag` itself.
bool FlxObject::set_collisonXDrag(bool value) {
  collisionXDrag = value ? CollisionDragMode::WHEN_IMMOVABLE : CollisionDragMode::NEVER;
  return value;
}

// Keeps the path's back reference in step with this object. The old path is let go before the new
// one is linked, and setting the same path again changes nothing.
Ref<FlxPath> FlxObject::set_path(Ref<FlxPath> newPath) {
  if (path_ == newPath) return newPath;
  if (path_) path_->object = nullptr;
  if (newPath) newPath->object = this;
  path_ = newPath;
  return newPath;
}

std::string FlxObject::toString() const {
  auto flag = [](bool b) { return b ? "true" : "false"; };
  std::string s = "(x: " + floatToText(x_) + " | y: " + floatToText(y_) + " | w: " + floatToText(get_width()) +
                  " | h: " + floatToText(get_height()) + " | visible: " + flag(get_visible()) + " | velocity: ";
  s += velocity ? velocity->toString() : "null";
  s += ")";
  return s;
}

// ---- overlap tests

bool FlxObject::overlapsObjectAt(double px, double py, FlxBasic* objectOrGroup, bool inScreenSpace,
                                 FlxCamera* camera) {
  // A tile map tests this object against its tiles, with the map moved by
  // as much as this object is asked to be.
  if (FlxBaseTilemap* map = asTilemap(objectOrGroup))
    return map->overlapsAt(map->get_x() - (px - x_), map->get_y() - (py - y_), this, inScreenSpace, camera);
  // A null target, or one that is neither a map nor an object, has no place to compare and counts
  // as no overlap.
  auto* target = dynamic_cast<FlxObject*>(objectOrGroup);
  if (!target) return false;
  // Strict comparisons: an object at x 0 and 10 wide does not overlap one asked for at x 10, since
  // their edges only touch.
  if (!inScreenSpace) {
    return target->x_ + target->get_width() > px && target->x_ < px + get_width() &&
           target->y_ + target->get_height() > py && target->y_ < py + get_height();
  }
  // On screen the object's own place counts, whatever position was asked for.
  camera = cameraOrDefault(camera);
  // The target's position needs a point of its own, as `_point` receives this object's position on
  // the next line.
  Ref<FlxPoint> other = target->getScreenPosition(nullptr, camera);
  getScreenPosition(_point, camera);
  bool hit = other->get_x() + target->get_width() > _point->get_x() && other->get_x() < _point->get_x() + get_width() &&
             other->get_y() + target->get_height() > _point->get_y() && other->get_y() < _point->get_y() + get_height();
  // Given back only after `hit` is worked out, because a pooled point may be reused at once.
  other->put();
  return hit;
}

// For a group, each member tested comes back through `overlapsCallback` into this method, so
// nested groups are resolved in turn. The position 0, 0 is a filler, because that callback ignores
// it.
bool FlxObject::overlaps(FlxBasic* objectOrGroup, bool inScreenSpace, FlxCamera* camera) {
  if (FlxTypedGroupBase* group = FlxTypedGroupBase::resolveGroup(objectOrGroup)) {
    return FlxTypedGroupBase::overlaps(
        [this](FlxBasic* m, double px, double py, bool s, FlxCamera* c) {
          return overlapsCallback(m, px, py, s, c);
        },
        group, 0, 0, inScreenSpace, camera);
  }
  return overlapsObjectAt(x_, y_, objectOrGroup, inScreenSpace, camera);
}

// Unlike `overlaps`, the position asked for travels through the group walk to every member tested.
bool FlxObject::overlapsAt(double px, double py, FlxBasic* objectOrGroup, bool inScreenSpace,
                           FlxCamera* camera) {
  if (FlxTypedGroupBase* group = FlxTypedGroupBase::resolveGroup(objectOrGroup)) {
    return FlxTypedGroupBase::overlaps(
        [this](FlxBasic* m, double ax, double ay, bool s, FlxCamera* c) {
          return overlapsAtCallback(m, ax, ay, s, c);
        },
        group, px, py, inScreenSpace, camera);
  }
  return overlapsObjectAt(px, py, objectOrGroup, inScreenSpace, camera);
}

// Left and top edges count as inside, right and bottom edges do not: an object at x 10 and 5 wide
// holds 10 but not 15. So a point on the border of two adjoining objects hits just one. A weak
// point is released here and must not be used by the caller afterwards.
bool FlxObject::overlapsPoint(const Ref<FlxPoint>& point, bool inScreenSpace, FlxCamera* camera) {
  if (!point) return false;
  if (!inScreenSpace) {
    bool hit = point->get_x() >= x_ && point->get_x() < x_ + get_width() && point->get_y() >= y_ && point->get_y() < y_ + get_height();
    point->putWeak();
    return hit;
  }
  camera = cameraOrDefault(camera);
  // The point is shifted by the camera's full scroll, while the object's own position takes its
  // scroll factor into account, so the two differ for objects that scroll at another rate.
  double px = point->get_x() - (camera ? camera->scroll->get_x() : 0);
  double py = point->get_y() - (camera ? camera->scroll->get_y() : 0);
  getScreenPosition(_point, camera);
  point->putWeak();
  return px >= _point->get_x() && px < _point->get_x() + get_width() && py >= _point->get_y() &&
         py < _point->get_y() + get_height();
}

bool FlxObject::overlapsCallback(FlxBasic* member, double, double, bool inScreenSpace, FlxCamera* camera) {
  return overlaps(member, inScreenSpace, camera);
}

bool FlxObject::overlapsAtCallback(FlxBasic* member, double px, double py, bool inScreenSpace,
                                   FlxCamera* camera) {
  return overlapsAt(px, py, member, inScreenSpace, camera);
}

// Touching the border from outside does not count as being inside. Without world bounds the answer
// is false.
bool FlxObject::inWorldBounds() const {
  const FlxRect* b = FlxG::worldBounds.get();
  if (!b) return false;
  return x_ + get_width() > b->x && x_ < b->x + b->width && y_ + get_height() > b->y &&
         y_ < b->y + b->height;
}

// ---- collision separation

bool FlxObject::allowCollisionDrag(CollisionDragMode type, FlxObject* object1, FlxObject* object2) {
  // `object2` is the one that would carry and `object1` the one carried. A carrier that is
  // inactive or does not move passes on no movement, whatever the mode.
  if (!object2->get_active() || !object2->moves_) return false;
  switch (type) {
    case CollisionDragMode::ALWAYS:
      return true;
    case CollisionDragMode::WHEN_IMMOVABLE:
      return object2->immovable_;
    case CollisionDragMode::WHEN_HEAVIER:
      // Equal masses do not carry each other.
      return object2->immovable_ || object2->mass > object1->mass;
    default:
      return false;
  }
}

namespace {

// The two axes differ only in which coordinates they read and which sides
// they test; `Axis` names them so the algorithm is written once.
struct AxisX {
  // `last` and `otherPos` fall back to the current position when no last point exists, which makes
  // the movement zero.
  static double pos(const FlxObject* o) { return o->get_x(); }
  static double last(const FlxObject* o) { return o->last ? o->last->get_x() : o->get_x(); }
  static double size(const FlxObject* o) { return o->get_width(); }
  // Horizontal sweeps use the y from before the step. Take a box 16 high that stood at y 84 on a
  // floor at 100 and has sunk to 86: its old bottom edge is 84 + 16 = 100, which does not overlap
  // the floor, so the floor does not push it sideways.
  static double otherPos(const FlxObject* o) { return o->last ? o->last->get_y() : o->get_y(); }
  static double otherSize(const FlxObject* o) { return o->get_height(); }
  static constexpr int32_t forward = FlxObject::RIGHT, backward = FlxObject::LEFT;
  static void sweep(FlxRect* r, double sweptPos, double sweptSize, double crossPos, double crossSize) {
    r->set(sweptPos, crossPos, sweptSize, crossSize);
  }
  static double vel(const FlxObject* o) { return o->velocity->get_x(); }
  static void setVel(FlxObject* o, double v) { o->velocity->set_x(v); }
  static void setPos(FlxObject* o, double v) { o->set_x(v); }
  // Carrying on a horizontal contact moves along y.
  static CollisionDragMode carryMode(const FlxObject* o) { return o->collisionYDrag; }
  // Reads `last` without a check, so it may run only after `separable` has accepted the object;
  // the same holds for the version in `AxisY`.
  static double crossMove(const FlxObject* o) { return o->get_y() - o->last->get_y(); }
  static void carry(FlxObject* o, double d) { o->set_y(o->get_y() + d); }
};

struct AxisY {
  static double pos(const FlxObject* o) { return o->get_y(); }
  static double last(const FlxObject* o) { return o->last ? o->last->get_y() : o->get_y(); }
  static double size(const FlxObject* o) { return o->get_height(); }
  // Vertical sweeps use the current x (already moved by a horizontal separation).
  static double otherPos(const FlxObject* o) { return o->get_x(); }
  static double otherSize(const FlxObject* o) { return o->get_width(); }
  static constexpr int32_t forward = FlxObject::DOWN, backward = FlxObject::UP;
  static void sweep(FlxRect* r, double sweptPos, double sweptSize, double crossPos, double crossSize) {
    r->set(crossPos, sweptPos, crossSize, sweptSize);
  }
  static double vel(const FlxObject* o) { return o->velocity->get_y(); }
  static void setVel(FlxObject* o, double v) { o->velocity->set_y(v); }
  static void setPos(FlxObject* o, double v) { o->set_y(v); }
  // Carrying on a vertical contact moves along x.
  static CollisionDragMode carryMode(const FlxObject* o) { return o->collisionXDrag; }
  static double crossMove(const FlxObject* o) { return o->get_x() - o->last->get_x(); }
  static void carry(FlxObject* o, double d) { o->set_x(o->get_x() + d); }
};

bool rectsOverlap(const FlxRect* a, const FlxRect* b) {
  return a->x + a->width > b->x && a->x < b->x + b->width && a->y + a->height > b->y &&
         a->y < b->y + b->height;
}

template <class A>
double computeOverlap(FlxObject* o1, FlxObject* o2, bool checkMax) {
  // Movement in this step along the axis. Objects that moved by the same amount did not approach
  // each other, so they make no contact here even when they overlap.
  const double delta1 = A::pos(o1) - A::last(o1);
  const double delta2 = A::pos(o2) - A::last(o2);
  if (delta1 == delta2) return 0;
  FlxRect* r1 = FlxObject::_firstSeparateFlxRect.get();
  FlxRect* r2 = FlxObject::_secondSeparateFlxRect.get();
  if (!r1 || !r2) {
    FlxObject::initClass();
    r1 = FlxObject::_firstSeparateFlxRect.get();
    r2 = FlxObject::_secondSeparateFlxRect.get();
  }
  // Each rectangle covers the whole path of the step. An object 16 wide that went from 6 to 10
  // gives 10 - 4 = 6 with size 20, so 6 to 26. For a move backward the start stays at the current
  // position and only the size grows.
  A::sweep(r1, A::pos(o1) - std::max(delta1, 0.0), A::size(o1) + std::abs(delta1), A::otherPos(o1),
           A::otherSize(o1));
  A::sweep(r2, A::pos(o2) - std::max(delta2, 0.0), A::size(o2) + std::abs(delta2), A::otherPos(o2),
           A::otherSize(o2));
  if (!rectsOverlap(r1, r2)) return 0;
  // Bounds how deep this step's movement can have taken the pair. With movements 4 and 0 the limit
  // is 8: object 1 at 10 and 16 wide against object 2 at 24 overlaps by 2 and passes, while at 20
  // it overlaps by 12 and is ignored, so deeply embedded objects are not thrown apart.
  const double maxOverlap = std::abs(delta1) + std::abs(delta2) + FlxObject::SEPARATE_BIAS;
  double overlap;
  if (delta1 > delta2) {
    overlap = A::pos(o1) + A::size(o1) - A::pos(o2);
    if (checkMax && overlap > maxOverlap) return 0;
    // Both objects must allow the facing sides. A platform that allows only `UP` stops an object
    // falling onto it, but one rising from below needs the platform's `DOWN` and passes through.
    // The flags are set only when the contact is accepted.
    if ((o1->get_allowCollisions() & A::forward) && (o2->get_allowCollisions() & A::backward)) {
      o1->touching |= A::forward;
      o2->touching |= A::backward;
      return overlap;
    }
    return 0;
  }
  // Negative when the objects overlap, so subtracting it from object 1 pushes that object forward
  // again. Object 1 at 20 against object 2 at 6 and 16 wide gives 20 - 16 - 6 = -2.
  overlap = A::pos(o1) - A::size(o2) - A::pos(o2);
  if (checkMax && -overlap > maxOverlap) return 0;
  if ((o1->get_allowCollisions() & A::backward) && (o2->get_allowCollisions() & A::forward)) {
    o1->touching |= A::backward;
    o2->touching |= A::forward;
    return overlap;
  }
  return 0;
}


// A destroyed object has no motion points and takes no part in separation.
bool separable(const FlxObject* o) { return o->velocity && o->last; }

// A pair with a tile map on one side: the map runs `step` on each of its
// tiles that the other object overlaps (the map second: the pair flipped
// back). Null when neither side is a map.
std::optional<bool> throughTilemap(FlxObject* object1, FlxObject* object2, bool (*step)(FlxObject*, FlxObject*)) {
  // The last argument tells the map that the pair is flipped, so `step` still receives the objects
  // in the caller's order.
  if (FlxBaseTilemap* map = asTilemap(object1)) return map->overlapsWithCallback(object2, step, false);
  if (FlxBaseTilemap* map = asTilemap(object2)) return map->overlapsWithCallback(object1, step, true);
  return std::nullopt;
}

template <class A>
bool separateAxis(FlxObject* object1, FlxObject* object2, bool (*self)(FlxObject*, FlxObject*)) {
  // Two immovable objects are left alone before any overlap is computed, so this route sets no
  // touching flags for them.
  if (object1->get_immovable() && object2->get_immovable()) return false;
  // `self` is the public function for this axis, so every tile contact runs through this same
  // algorithm as an ordinary pair.
  if (std::optional<bool> mapped = throughTilemap(object1, object2, self)) return *mapped;
  if (!separable(object1) || !separable(object2)) return false;
  const double overlap = computeOverlap<A>(object1, object2, true);
  if (overlap == 0) return false;
  // Velocities and movements are read before anything is written, since both results need the old
  // values of both objects and the position setters change what the movements are computed from.
  const double v1 = A::vel(object1), v2 = A::vel(object2);
  const double m1 = object1->mass, m2 = object2->mass;
  const double e1 = object1->elasticity, e2 = object2->elasticity;
  const double delta1 = A::pos(object1) - A::last(object1), delta2 = A::pos(object2) - A::last(object2);
  // Both give way by half the overlap and share momentum. With equal masses and velocities 100 and
  // 0, elasticity 0 leaves both at 50, while elasticity 1 swaps them to 0 and 100.
  if (!object1->get_immovable() && !object2->get_immovable()) {
    A::setPos(object1, A::pos(object1) - overlap * 0.5);
    A::setPos(object2, A::pos(object2) + overlap * 0.5);
    const double momentum = m1 * v1 + m2 * v2;
    A::setVel(object1, (momentum + e1 * m2 * (v2 - v1)) / (m1 + m2));
    A::setVel(object2, (momentum + e2 * m1 * (v1 - v2)) / (m1 + m2));
  } else if (!object1->get_immovable()) {
    // Only object 1 can move, so it takes the whole correction. With velocity 100 against a
    // resting object and elasticity 0.5 it leaves at 0 - 50 = -50; with elasticity 0 it takes on
    // the other's velocity.
    A::setPos(object1, A::pos(object1) - overlap);
    A::setVel(object1, v2 - v1 * e1);
  } else {
    A::setPos(object2, A::pos(object2) + overlap);
    A::setVel(object2, v1 - v2 * e2);
  }
  // The object that moved forward into the other may ride on it: one that lands on a platform is
  // shifted by the platform's sideways movement of this step. The movement comparison picks the
  // rider, so at most one of the two is carried.
  if (FlxObject::allowCollisionDrag(A::carryMode(object1), object1, object2) && delta1 > delta2)
    A::carry(object1, A::crossMove(object2));
  else if (FlxObject::allowCollisionDrag(A::carryMode(object2), object2, object1) && delta2 > delta1)
    A::carry(object2, A::crossMove(object1));
  return true;
}

}  // namespace

double FlxObject::computeOverlapX(FlxObject* object1, FlxObject* object2, bool checkMaxOverlap) {
  return computeOverlap<AxisX>(object1, object2, checkMaxOverlap);
}

double FlxObject::computeOverlapY(FlxObject* object1, FlxObject* object2, bool checkMaxOverlap) {
  return computeOverlap<AxisY>(object1, object2, checkMaxOverlap);
}

// Both axes run, even after the first has hit, and x must come first: the vertical test reads the
// x position that the horizontal one has already corrected.
bool FlxObject::separate(FlxObject* object1, FlxObject* object2) {
  bool sx = separateX(object1, object2);
  bool sy = separateY(object1, object2);
  return sx || sy;
}

bool FlxObject::separateX(FlxObject* object1, FlxObject* object2) {
  return separateAxis<AxisX>(object1, object2, &FlxObject::separateX);
}

bool FlxObject::separateY(FlxObject* object1, FlxObject* object2) {
  return separateAxis<AxisY>(object1, object2, &FlxObject::separateY);
}

// Marks contacts without moving anything or changing velocities. Both axes are evaluated before
// they are combined, so a hit on x does not skip the flags for y.
bool FlxObject::updateTouchingFlags(FlxObject* object1, FlxObject* object2) {
  bool tx = updateTouchingFlagsX(object1, object2);
  bool ty = updateTouchingFlagsY(object1, object2);
  return tx || ty;
}

// The depth limit is off here, so even deeply overlapping objects get their flags, provided they
// moved by different amounts on this axis.
bool FlxObject::updateTouchingFlagsX(FlxObject* object1, FlxObject* object2) {
  if (std::optional<bool> mapped = throughTilemap(object1, object2, &FlxObject::updateTouchingFlagsX)) return *mapped;
  return computeOverlapX(object1, object2, false) != 0;
}

bool FlxObject::updateTouchingFlagsY(FlxObject* object1, FlxObject* object2) {
  if (std::optional<bool> mapped = throughTilemap(object1, object2, &FlxObject::updateTouchingFlagsY)) return *mapped;
  return computeOverlapY(object1, object2, false) != 0;
}

namespace {
CollisionDragMode dragModeFromCode(int32_t code, std::string_view member) {
  using M = CollisionDragMode;
  return enumFromCode(code, {M::NEVER, M::ALWAYS, M::WHEN_IMMOVABLE, M::WHEN_HEAVIER}, member, "CollisionDragMode");
}
}  // namespace

// The names below are what scripts see. Values with a setter are registered as properties so that
// a script's write goes through it, and a field is registered plainly where nothing has to follow
// from a change.
BT_REFLECT(FlxObject, "engine.FlxObject") {
  c.scriptable();
  c.ctor<double, double, double, double>();
  c.property("x", &FlxObject::get_x, &FlxObject::set_x, &FlxObject::x_);
  c.property("y", &FlxObject::get_y, &FlxObject::set_y, &FlxObject::y_);
  c.property("width", &FlxObject::get_width, &FlxObject::set_width);
  c.property("height", &FlxObject::get_height, &FlxObject::set_height);
  c.property("pixelPerfectRender", &FlxObject::get_pixelPerfectRender,
             [](FlxObject& o, bool v) { o.set_pixelPerfectRender(v); }, &FlxObject::pixelPerfectRender_);
  c.field("pixelPerfectPosition", &FlxObject::pixelPerfectPosition);
  c.property("angle", &FlxObject::get_angle, &FlxObject::set_angle, &FlxObject::angle_);
  c.property("moves", &FlxObject::get_moves, &FlxObject::set_moves, &FlxObject::moves_);
  c.property("immovable", &FlxObject::get_immovable, &FlxObject::set_immovable, &FlxObject::immovable_);
  c.property("solid", &FlxObject::get_solid, &FlxObject::set_solid);
  c.field("scrollFactor", &FlxObject::scrollFactor);
  c.field("velocity", &FlxObject::velocity);
  c.field("acceleration", &FlxObject::acceleration);
  c.field("drag", &FlxObject::drag);
  c.field("maxVelocity", &FlxObject::maxVelocity);
  c.field("last", &FlxObject::last);
  c.field("mass", &FlxObject::mass);
  c.field("elasticity", &FlxObject::elasticity);
  c.field("angularVelocity", &FlxObject::angularVelocity);
  c.field("angularAcceleration", &FlxObject::angularAcceleration);
  c.field("angularDrag", &FlxObject::angularDrag);
  c.field("maxAngular", &FlxObject::maxAngular);
  c.field("health", &FlxObject::health);
  c.field("touching", &FlxObject::touching);
  c.field("wasTouching", &FlxObject::wasTouching);
  c.property("allowCollisions", &FlxObject::get_allowCollisions, &FlxObject::set_allowCollisions, &FlxObject::allowCollisions_);
  // A boolean view of the same setting that the next property exposes as an integer mode.
  c.property("collisonXDrag", &FlxObject::get_collisonXDrag, &FlxObject::set_collisonXDrag);
  c.property(
      "collisionXDrag", [](FlxObject& o) { return static_cast<int32_t>(o.collisionXDrag); },
      [](FlxObject& o, int32_t v) { o.collisionXDrag = dragModeFromCode(v, "FlxObject.collisionXDrag"); });
  c.property(
      "collisionYDrag", [](FlxObject& o) { return static_cast<int32_t>(o.collisionYDrag); },
      [](FlxObject& o, int32_t v) { o.collisionYDrag = dragModeFromCode(v, "FlxObject.collisionYDrag"); });
  c.field("_point", &FlxObject::_point);
  c.field("_rect", &FlxObject::_rect);
  c.property("path", &FlxObject::get_path, &FlxObject::set_path).optional();
  c.method("reset", &FlxObject::reset);
  c.method("hurt", &FlxObject::hurt);
  c.method("setPosition", &FlxObject::setPosition);
  c.method("setSize", &FlxObject::setSize);
  c.method("updateMotion", &FlxObject::updateMotion);
  c.method("inWorldBounds", &FlxObject::inWorldBounds);
  c.method("isTouching", &FlxObject::isTouching);
  c.method("justTouched", &FlxObject::justTouched);
  c.method("screenCenter", [](FlxObject& o, Args a) -> Dynamic {
    // A missing or null argument means both axes.
    o.screenCenter(a.size() > 0 && !a[0].isNull() ? a[0].asInt() : 0x11);
    return Dynamic(Ref<Object>(&o));
  });
  c.method("overlaps", [](FlxObject& o, Args a) -> Dynamic {
    Ref<FlxBasic> target;
    if (a.size() > 0) fromDynamic(a[0], target);
    // The second argument counts only when it really is a boolean; otherwise the test runs in
    // world space.
    return o.overlaps(target.get(), a.size() > 1 && a[1].isBool() && a[1].asBool());
  });
  c.method("toString", &FlxObject::toString);
  c.staticField("defaultPixelPerfectPosition", &FlxObject::defaultPixelPerfectPosition);
  c.staticField("SEPARATE_BIAS", &FlxObject::SEPARATE_BIAS);
  c.staticField("_firstSeparateFlxRect", &FlxObject::_firstSeparateFlxRect);
  c.staticField("_secondSeparateFlxRect", &FlxObject::_secondSeparateFlxRect);
  c.staticMethod("separate", [](Args a) -> Dynamic {
    Ref<FlxObject> o1, o2;
    // Too few arguments, a value of another type or a null object gives false instead of reaching
    // the collision code, which reads both objects without checking them. The three registrations
    // below follow the same rule.
    if (a.size() < 2 || !fromDynamic(a[0], o1) || !fromDynamic(a[1], o2) || !o1 || !o2) return false;
    return FlxObject::separate(o1.get(), o2.get());
  });
  c.staticMethod("separateX", [](Args a) -> Dynamic {
    Ref<FlxObject> o1, o2;
    if (a.size() < 2 || !fromDynamic(a[0], o1) || !fromDynamic(a[1], o2) || !o1 || !o2) return false;
    return FlxObject::separateX(o1.get(), o2.get());
  });
  c.staticMethod("separateY", [](Args a) -> Dynamic {
    Ref<FlxObject> o1, o2;
    if (a.size() < 2 || !fromDynamic(a[0], o1) || !fromDynamic(a[1], o2) || !o1 || !o2) return false;
    return FlxObject::separateY(o1.get(), o2.get());
  });
  c.staticMethod("updateTouchingFlags", [](Args a) -> Dynamic {
    Ref<FlxObject> o1, o2;
    if (a.size() < 2 || !fromDynamic(a[0], o1) || !fromDynamic(a[1], o2) || !o1 || !o2) return false;
    return FlxObject::updateTouchingFlags(o1.get(), o2.get());
  });
}
