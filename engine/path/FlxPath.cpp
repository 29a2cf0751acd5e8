/*
 * Moves an object along a list of points by setting its velocity on each update. `update` measures
 * the distance to the current node, lets `advancePath` snap and step the index when the node is
 * within reach, then aims the velocity at the node that follows. `onEnd` marks the path finished
 * and restores the object's immovable flag, and `cancel` also stops the object. The path remembers
 * which points it took from the pool itself, so that `destroy` gives back only those. One static
 * scratch point, shared by all paths, carries the object's position from `referencePoint` to
 * `calculateVelocity`.
 */
#include "engine/path/FlxPath.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <unordered_set>
#include <utility>

#include "engine/FlxObject.h"
#include "engine/math/FlxPoint.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"

Ref<FlxPoint> FlxPath::_point;

void FlxPath::initClass() { _point = FlxPoint::get(); }

// Later use is still possible: `pathScratch` takes a new point when the field is null.
void FlxPath::shutdownClass() { _point = nullptr; }

namespace {

// The scratch point, also before class initialisation has run.
FlxPoint* pathScratch() {
  if (!FlxPath::_point) FlxPath::_point = FlxPoint::get();
  return FlxPath::_point.get();
}

bool nodeIndexIn(int32_t index, const FlxPath::Nodes& nodes) {
  // The sign is tested before the cast, as a negative index would turn into a huge unsigned one.
  return index >= 0 && static_cast<size_t>(index) < nodes.size();
}

}  // namespace

FlxPath::FlxPath(const Nodes* nodes) {
  if (nodes) takeNodes(*nodes);
}

FlxPath::~FlxPath() = default;

void FlxPath::checkLength(size_t length, const char* operation) {
  if (length > MAX_NODES)
    throw Error(std::string("FlxPath.") + operation + ": a path takes at most " + std::to_string(MAX_NODES) +
                " nodes, not " + std::to_string(length));
}

void FlxPath::takeNodes(const Nodes& nodes) {
  // Checked before the assignment, so a list that is too long leaves the old nodes in place.
  checkLength(nodes.size(), "nodes");
  _nodes = nodes;
  // Points the path took that the new list no longer holds are the caller's
  // (who may still hold the old list): not given back, only forgotten.
  if (taken_.empty()) return;
  std::unordered_set<const FlxPoint*> kept;
  for (const Ref<FlxPoint>& p : _nodes) kept.insert(p.get());
  std::erase_if(taken_, [&](const Ref<FlxPoint>& p) { return !kept.count(p.get()); });
}

// Ends the path's claim on a point: `destroy` will no longer put it back in the pool.
void FlxPath::forget(const FlxPoint* node) {
  auto it = std::find_if(taken_.begin(), taken_.end(), [&](const Ref<FlxPoint>& p) { return p.get() == node; });
  if (it != taken_.end()) taken_.erase(it);
}

bool FlxPath::tookFromPool(const FlxPoint* node) const {
  return std::any_of(taken_.begin(), taken_.end(), [&](const Ref<FlxPoint>& p) { return p.get() == node; });
}

// Takes a point from the pool and records it in `taken_`; the caller still has to insert it into
// `_nodes`. The length check comes first, so a full path takes nothing from the pool.
Ref<FlxPoint> FlxPath::newNode(double x, double y) {
  checkLength(_nodes.size() + 1, "add");
  Ref<FlxPoint> p = FlxPoint::get(x, y);
  taken_.push_back(p);
  return p;
}

// Null leaves the nodes unchanged. The returned reference is the live list, so edits made through
// it bypass the length check and the `taken_` record.
FlxPath::Nodes& FlxPath::set_nodes(const Nodes* value) {
  if (value) takeNodes(*value);
  return _nodes;
}

bool FlxPath::set_immovable(bool value) {
  FlxObject* target = object.get();
  // Only a running path touches the object here; before the first update, `update` applies the
  // flag itself. Requiring a changed value keeps a repeated true from saving the path's own
  // setting as the object's original.
  if (target && !_firstUpdate && !finished && value != immovable_) {
    if (value) {
      _wasObjectImmovable = target->get_immovable();
      target->set_immovable(true);
    } else if (_wasObjectImmovable) {
      target->set_immovable(*_wasObjectImmovable);
      _wasObjectImmovable.reset();
    }
  }
  return immovable_ = value;
}

void FlxPath::set_onComplete(CompleteCallback callback) {
  // Stored behind a shared pointer so that `complete` can keep the running callback alive while it
  // is being replaced. An empty callback is stored as null.
  onComplete_ = callback ? std::make_shared<const CompleteCallback>(std::move(callback)) : nullptr;
}

// Null nodes keep the current list, and an empty list sets the properties without starting. The
// last parameter is not used.
FlxPath* FlxPath::start(const Nodes* nodes, double newSpeed, int32_t mode, bool rotate, bool) {
  if (nodes) takeNodes(*nodes);
  setProperties(newSpeed, mode, rotate);
  if (!_nodes.empty()) restart();
  return this;
}

FlxPath* FlxPath::setProperties(double newSpeed, int32_t mode, bool rotate) {
  // The sign is dropped; direction comes from the mode. `_inc` is left alone here and is derived
  // from the mode by `restart`.
  speed = std::abs(newSpeed);
  _mode = mode;
  autoRotate = rotate;
  return this;
}

FlxPath* FlxPath::restart() {
  finished = false;
  _firstUpdate = true;
  active = !_nodes.empty();
  if (!active) return this;
  // Backward modes begin at the end: with 4 nodes the index starts at 3 and steps by -1.
  if (_mode == BACKWARD || _mode == LOOP_BACKWARD) {
    nodeIndex = static_cast<int32_t>(_nodes.size()) - 1;
    _inc = -1;
  } else {
    nodeIndex = 0;
    _inc = 1;
  }
  return this;
}

// Restores only `autoCenter`; nodes, progress and speed stay as they are.
FlxPath* FlxPath::reset() {
  autoCenter = true;
  return this;
}

void FlxPath::setNode(int32_t index) {
  const int32_t last = static_cast<int32_t>(_nodes.size()) - 1;
  if (index < 0) index = 0;
  if (index > last) index = last;
  nodeIndex = index;
  // The object is placed on the chosen node and the index moves on. With 4 nodes going forward,
  // index 1 puts the object on node 1, heading for node 2; index 9 is cut to 3 and ends the path.
  advancePath(true);
}

// Steps to the next node and returns it, or null when the index is outside the list. One-way modes
// end through `onEnd`; looping and yoyo modes keep running but still report completion at each
// wrap or turn.
FlxPoint* FlxPath::advancePath(bool snap) {
  if (snap && nodeIndexIn(nodeIndex, _nodes)) {
    if (FlxObject* target = object.get()) {
      const FlxPoint& node = *_nodes[static_cast<size_t>(nodeIndex)];
      // Only the enabled axes are moved. With centring, a node at x 100 places an object 20 wide
      // at x 90.
      if (axes.get_x()) target->set_x(node.get_x() - (autoCenter ? target->get_width() * 0.5 : 0));
      if (axes.get_y()) target->set_y(node.get_y() - (autoCenter ? target->get_height() * 0.5 : 0));
    }
  }
  nodeIndex += _inc;
  const int32_t n = static_cast<int32_t>(_nodes.size());
  bool completed = false;
  switch (_mode) {
    case BACKWARD:
      if (nodeIndex < 0) {
        nodeIndex = 0;
        onEnd();
        completed = true;
      }
      break;
    case LOOP_FORWARD:
      if (nodeIndex >= n) {
        nodeIndex = 0;
        completed = true;
      }
      break;
    case LOOP_BACKWARD:
      if (nodeIndex < 0) {
        nodeIndex = std::max(n - 1, 0);
        completed = true;
      }
      break;
    case YOYO:
      // Turns without visiting the end node twice: with 4 nodes, stepping from 3 to 4 gives 2, and
      // stepping from 0 to -1 gives 1. A single node stays at 0.
      if (_inc > 0 && nodeIndex >= n) {
        nodeIndex = std::max(n - 2, 0);
        _inc = -_inc;
        completed = true;
      } else if (_inc <= 0 && nodeIndex < 0) {
        nodeIndex = n <= 1 ? std::max(n - 1, 0) : 1;
        _inc = -_inc;
        completed = true;
      }
      break;
    default:
      if (nodeIndex >= n) {
        nodeIndex = n - 1;
        onEnd();
        completed = true;
      }
      break;
  }
  // Runs after the index and the finished state are settled, so the callback can restart the path.
  // The list is read again afterwards because the callback may have changed it.
  if (completed) complete();
  return nodeIndexIn(nodeIndex, _nodes) ? _nodes[static_cast<size_t>(nodeIndex)].get() : nullptr;
}

void FlxPath::complete() {
  // Held for the call: the callback may replace itself, detach the path or
  // drop the last other reference to it.
  std::shared_ptr<const CompleteCallback> callback = onComplete_;
  if (!callback) return;
  Ref<FlxPath> self(this);
  (*callback)(this);
}

// Nodes can be removed while the path runs. The index is pulled back into the list, for example
// from 4 to 2 when three nodes remain; an empty list cancels the path, and false tells `update` to
// stop.
bool FlxPath::keepIndexInList() {
  if (_nodes.empty()) {
    cancel();
    return false;
  }
  const int32_t last = static_cast<int32_t>(_nodes.size()) - 1;
  if (nodeIndex < 0) nodeIndex = 0;
  if (nodeIndex > last) nodeIndex = last;
  return true;
}

// Returns the shared scratch point, valid only until the next call. With centring, an object at
// (10, 20) sized 16 by 16 gives (18, 28).
FlxPoint* FlxPath::referencePoint(FlxObject& target) const {
  FlxPoint* p = pathScratch();
  p->set(target.get_x(), target.get_y());
  if (autoCenter) p->add(target.get_width() * 0.5, target.get_height() * 0.5);
  return p;
}

void FlxPath::update(double elapsed) {
  // Held for the step: a completion callback may drop the last reference
  // to the path or to its object.
  Ref<FlxPath> self(this);
  Ref<FlxObject> target(object.get());
  // No object, or a destroyed one (its motion points are gone).
  if (!target || !target->velocity) return;
  // The original flag is saved when movement begins, not when the path is started, because `onEnd`
  // needs it to restore the object.
  if (_firstUpdate) {
    if (immovable_) {
      _wasObjectImmovable = target->get_immovable();
      target->set_immovable(true);
    }
    _firstUpdate = false;
  }
  if (!keepIndexInList()) return;
  FlxPoint* p = referencePoint(*target);
  Ref<FlxPoint> node = _nodes[static_cast<size_t>(nodeIndex)];
  double distance;
  // On a single-axis path only that axis counts, so an offset on the other one does not keep a
  // node from being reached.
  if (axes == FlxAxes::X)
    distance = std::abs(node->get_x() - p->get_x());
  else if (axes == FlxAxes::Y)
    distance = std::abs(node->get_y() - p->get_y());
  else
    distance = std::hypot(node->get_x() - p->get_x(), node->get_y() - p->get_y());

  // Reached when closer than one step: at speed 100 and 0.02 seconds the step is 2, so 1.5 away
  // snaps to the node, while exactly 2 away does not yet.
  if (distance < speed * elapsed) {
    FlxPoint* next = advancePath(true);
    node = next;
  }
  // The completion callback may have detached or destroyed the object.
  target = object.get();
  if (!target || !target->velocity || speed == 0) return;
  if (!node) {
    // `advancePath` gave no node, so the index is brought back into the list, or the update ends
    // if the list is empty.
    if (!keepIndexInList()) return;
    node = _nodes[static_cast<size_t>(nodeIndex)];
  }

  // Measured again: the snap may have moved the object, and a callback may have used the shared
  // scratch point for another path.
  p = referencePoint(*target);
  if (std::abs(p->get_x() - node->get_x()) <= FlxPoint::EPSILON &&
      std::abs(p->get_y() - node->get_y()) <= FlxPoint::EPSILON) {
    target->velocity->set(0, 0);
  } else {
    calculateVelocity(*target, *node, axes == FlxAxes::X, axes == FlxAxes::Y);
  }

  if (autoRotate) {
    // Its own spin is cleared so that the angle set next is not turned further.
    target->angularVelocity = 0;
    target->angularAcceleration = 0;
    target->set_angle(angle + angleOffset);
  }
  // Tested after the callback has run, so a path restarted from there is not cancelled.
  if (finished) cancel();
}

// Relies on `referencePoint` having just filled the scratch point for this object. The angle is in
// degrees with y pointing down: 0 is right, 90 down and -90 up.
void FlxPath::calculateVelocity(FlxObject& target, const FlxPoint& node, bool horizontalOnly, bool verticalOnly) {
  const FlxPoint& p = *pathScratch();
  FlxPoint& velocity = *target.velocity;
  // Straight moves use the speed directly, without trigonometric rounding. On a single-axis path
  // the other velocity component is left untouched.
  if (horizontalOnly || p.get_y() == node.get_y()) {
    velocity.set_x(node.get_x() > p.get_x() ? speed : -speed);
    angle = velocity.get_x() < 0 ? 180 : 0;
    if (!horizontalOnly) velocity.set_y(0);
  } else if (verticalOnly || p.get_x() == node.get_x()) {
    velocity.set_y(node.get_y() > p.get_y() ? speed : -speed);
    angle = velocity.get_y() < 0 ? -90 : 90;
    if (!verticalOnly) velocity.set_x(0);
  } else {
    double vx = node.get_x() - p.get_x(), vy = node.get_y() - p.get_y();
    if (!(std::abs(vx) < FlxPoint::EPSILON && std::abs(vy) < FlxPoint::EPSILON)) {
      // From (0, 0) to (30, 40) at speed 100, the velocity is about (60, 80) and the angle about
      // 53.13.
      const double a = std::atan2(vy, vx);
      vx = speed * std::cos(a);
      vy = speed * std::sin(a);
    }
    velocity.set(vx, vy);
    angle = std::atan2(vy, vx) * 180 / std::numbers::pi;
  }
}

// Stops the object without calling the completion callback. The nodes and the object stay
// attached, so `restart` can run the path again.
FlxPath* FlxPath::cancel() {
  onEnd();
  if (FlxObject* target = object.get())
    if (target->velocity) target->velocity->set(0, 0);
  return this;
}

FlxPath* FlxPath::onEnd() {
  finished = true;
  active = false;
  FlxObject* target = object.get();
  // Tests whether a value was saved, not what it is, so a saved false is restored too. The reset
  // below keeps a repeated call from writing the flag again.
  if (_wasObjectImmovable && target) target->set_immovable(*_wasObjectImmovable);
  _wasObjectImmovable.reset();
  return this;
}

FlxPath* FlxPath::add(double x, double y) {
  Ref<FlxPoint> p = newNode(x, y);
  _nodes.push_back(std::move(p));
  return this;
}

FlxPath* FlxPath::addAt(double x, double y, int32_t index) {
  if (index < 0) return this;
  Ref<FlxPoint> p = newNode(x, y);
  // An index past the end appends: 10 in a list of 3 becomes 3. Negative indexes were ignored
  // above.
  const size_t at = std::min(static_cast<size_t>(index), _nodes.size());
  _nodes.insert(_nodes.begin() + static_cast<ptrdiff_t>(at), std::move(p));
  return this;
}

FlxPath* FlxPath::addPoint(const Ref<FlxPoint>& node, bool asReference) {
  if (!node) return this;
  // By reference, the list shares the caller's point, which `destroy` will not put back; otherwise
  // its coordinates are copied into a point the path owns.
  if (asReference) {
    checkLength(_nodes.size() + 1, "addPoint");
    _nodes.push_back(node);
  } else {
    _nodes.push_back(newNode(node->get_x(), node->get_y()));
  }
  return this;
}

FlxPath* FlxPath::addPointAt(const Ref<FlxPoint>& node, int32_t index, bool asReference) {
  if (!node || index < 0) return this;
  Ref<FlxPoint> p = node;
  if (asReference)
    checkLength(_nodes.size() + 1, "addPointAt");
  else
    p = newNode(node->get_x(), node->get_y());
  const size_t at = std::min(static_cast<size_t>(index), _nodes.size());
  _nodes.insert(_nodes.begin() + static_cast<ptrdiff_t>(at), std::move(p));
  return this;
}

Ref<FlxPoint> FlxPath::remove(const Ref<FlxPoint>& node) {
  auto it = std::find(_nodes.begin(), _nodes.end(), node);
  if (!node || it == _nodes.end()) return nullptr;
  Ref<FlxPoint> out = std::move(*it);
  _nodes.erase(it);
  // The caller now holds the point, so the path must not return it to the pool later.
  forget(out.get());
  return out;
}

Ref<FlxPoint> FlxPath::removeAt(int32_t index) {
  if (_nodes.empty() || index < 0) return nullptr;
  // An index past the end removes the last node: 10 in a list of 3 becomes 2. A negative one
  // removes nothing.
  const size_t at = std::min(static_cast<size_t>(index), _nodes.size() - 1);
  Ref<FlxPoint> out = std::move(_nodes[at]);
  _nodes.erase(_nodes.begin() + static_cast<ptrdiff_t>(at));
  forget(out.get());
  return out;
}

Ref<FlxPoint> FlxPath::head() const { return _nodes.empty() ? nullptr : _nodes.front(); }

Ref<FlxPoint> FlxPath::tail() const { return _nodes.empty() ? nullptr : _nodes.back(); }

void FlxPath::destroy() {
  if (!taken_.empty()) {
    // A point leaves this set when it is put, so one listed twice goes back once; points added by
    // reference are not in it.
    std::unordered_set<const FlxPoint*> mine;
    for (const Ref<FlxPoint>& p : taken_) mine.insert(p.get());
    for (const Ref<FlxPoint>& p : _nodes)
      if (p && mine.erase(p.get())) p->put();
  }
  taken_.clear();
  _nodes.clear();
  object = nullptr;
  onComplete_ = nullptr;
}

BT_REFLECT(FlxPath, "engine.path.FlxPath") {
  c.ctor<const FlxPath::Nodes*>();
  c.implements<IFlxDestroyable>();
  c.staticField("FORWARD", &FlxPath::FORWARD);
  c.staticField("BACKWARD", &FlxPath::BACKWARD);
  c.staticField("LOOP_FORWARD", &FlxPath::LOOP_FORWARD);
  c.staticField("LOOP_BACKWARD", &FlxPath::LOOP_BACKWARD);
  c.staticField("YOYO", &FlxPath::YOYO);
  c.staticField("_point", &FlxPath::_point);
  // Assigning null from a script leaves the current nodes in place, as `set_nodes` does.
  c.property(
      "nodes", [](FlxPath& p) { return p.get_nodes(); },
      [](FlxPath& p, const std::optional<FlxPath::Nodes>& v) { p.set_nodes(v ? &*v : nullptr); });
  c.field("speed", &FlxPath::speed);
  c.property("immovable", &FlxPath::get_immovable, &FlxPath::set_immovable, &FlxPath::immovable_);
  c.field("angle", &FlxPath::angle);
  c.field("autoCenter", &FlxPath::autoCenter);
  c.field("autoRotate", &FlxPath::autoRotate);
  c.field("angleOffset", &FlxPath::angleOffset);
  c.field("active", &FlxPath::active);
  c.property("onComplete", &FlxPath::get_onComplete, &FlxPath::set_onComplete);
  c.field("nodeIndex", &FlxPath::nodeIndex);
  c.field("finished", &FlxPath::finished);
  c.field("axes", &FlxPath::axes);
  c.field("_mode", &FlxPath::_mode);
  c.field("_inc", &FlxPath::_inc);
  c.field("_wasObjectImmovable", &FlxPath::_wasObjectImmovable);
  c.field("_firstUpdate", &FlxPath::_firstUpdate);
  // Has no setter, so scripts can read the attached object but not replace it here.
  c.property("object", [](FlxPath& p) { return Ref<FlxObject>(p.object.get()); });
  c.method("start", &FlxPath::start, defaults(100.0, FlxPath::FORWARD, false, false));
  c.method("setProperties", &FlxPath::setProperties, defaults(100.0, FlxPath::FORWARD, false));
  c.method("restart", &FlxPath::restart);
  c.method("reset", &FlxPath::reset);
  c.method("setNode", &FlxPath::setNode);
  c.method("advancePath", &FlxPath::advancePath, defaults(true));
  c.method("update", &FlxPath::update);
  c.method("cancel", &FlxPath::cancel);
  c.method("onEnd", &FlxPath::onEnd);
  c.method("add", &FlxPath::add);
  c.method("addAt", &FlxPath::addAt);
  c.method("addPoint", &FlxPath::addPoint, defaults(false));
  c.method("addPointAt", &FlxPath::addPointAt, defaults(false));
  c.method("remove", &FlxPath::remove);
  c.method("removeAt", &FlxPath::removeAt);
  c.method("head", &FlxPath::head);
  c.method("tail", &FlxPath::tail);
  c.method("destroy", &FlxPath::destroy);
}
