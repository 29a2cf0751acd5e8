#pragma once
// Moves one engine object along a list of points, its nodes, at a constant
// speed. The path never moves the object itself: each update sets the
// object's velocity toward the node it heads for, and the object's own motion
// step moves it. Within one update's travel of that node the object is
// snapped onto it and the path turns to the next node; what follows the last
// node is the mode's (stop, loop, or turn back). An object holds at most one
// path (`FlxObject::path`) and calls `update` before its motion step while
// the path is `active`.
//
// Nodes: the constructor and `start` take the points of the array they are
// given, so the path and the caller share them; nodes added by coordinates,
// or as copies, are points the path takes from the point pool. `destroy`
// gives back to the pool only the points the path took from it and still
// holds; a node that `remove` or `removeAt` hands out is the caller's from
// then on. A node list is at most MAX_NODES long (checked before anything is
// copied). A node index that no longer names a node while the path runs (the
// list was shortened or replaced) is brought back into the list, as
// `setNode` brings back an index; a running path whose list became empty is
// cancelled.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/util/FlxAxes.h"
#include "engine/util/FlxDestroyUtil.h"
#include "runtime/Object.h"
#include "runtime/ReflectDecl.h"

class FlxObject;
class FlxPoint;

class FlxPath : public Object, public IFlxDestroyable {
  BT_CLASS(FlxPath, Object)

 public:
  using Nodes = std::vector<Ref<FlxPoint>>;
  using CompleteCallback = std::function<void(FlxPath*)>;

  // What happens after the last node.
  static constexpr int32_t FORWARD = 0x0000;
  static constexpr int32_t BACKWARD = 0x0001;
  static constexpr int32_t LOOP_FORWARD = 0x0010;
  static constexpr int32_t LOOP_BACKWARD = 0x0100;
  static constexpr int32_t YOYO = 0x1000;

  // The longest node list a path takes (4 194 304, a route across the
  // largest tile map).
  static constexpr size_t MAX_NODES = size_t{1} << 22;

  // The scratch point every path writes its object's reference position
  // into (class initialisation takes it from the pool).
  static Ref<FlxPoint> _point;
  static void initClass();
  static void shutdownClass();

  // A copy of the given array (its points shared), or an empty list.
  explicit FlxPath(const Nodes* nodes = nullptr);
  ~FlxPath() override;

  double speed = 0;
  double angle = 0;
  bool autoCenter = true;
  bool autoRotate = false;
  double angleOffset = 0;
  bool active = false;
  int32_t nodeIndex = 0;
  bool finished = false;
  FlxAxes axes = FlxAxes::XY;
  int32_t _mode = FORWARD;
  int32_t _inc = 1;
  std::optional<bool> _wasObjectImmovable;
  bool _firstUpdate = false;
  // The object that follows the path (set by `FlxObject::set_path`); held
  // weakly, as the object holds its path.
  Weak<FlxObject> object;

  // The node list itself (not a copy).
  Nodes& get_nodes() { return _nodes; }
  const Nodes& get_nodes() const { return _nodes; }
  // Replaces the node list when given one; returns the list.
  Nodes& set_nodes(const Nodes* value);
  bool get_immovable() const { return immovable_; }
  bool set_immovable(bool value);
  CompleteCallback get_onComplete() const { return onComplete_ ? *onComplete_ : CompleteCallback(); }
  void set_onComplete(CompleteCallback callback);

  // Takes the given nodes (`nodesAsReference` is accepted for the callers
  // that pass it: a C++ array is a value, so the list holds the same points
  // either way), sets speed, mode and auto-rotation, and restarts when
  // there are nodes.
  FlxPath* start(const Nodes* nodes = nullptr, double speed = 100, int32_t mode = FORWARD,
                 bool autoRotate = false, bool nodesAsReference = false);
  FlxPath* setProperties(double speed = 100, int32_t mode = FORWARD, bool autoRotate = false);
  FlxPath* restart();
  FlxPath* reset();
  // Places the object on the node (the index brought into the list) and
  // heads for the next one.
  void setNode(int32_t index);
  // Snaps the object onto the current node (when asked), moves to the next
  // index by mode and ends or turns the path at the end of the list; the
  // new target, or null when the index names no node.
  FlxPoint* advancePath(bool snap = true);
  void update(double elapsed);
  FlxPath* cancel();
  FlxPath* onEnd();

  FlxPath* add(double x, double y);
  // A negative index changes nothing; one past the end appends.
  FlxPath* addAt(double x, double y, int32_t index);
  FlxPath* addPoint(const Ref<FlxPoint>& node, bool asReference = false);
  FlxPath* addPointAt(const Ref<FlxPoint>& node, int32_t index, bool asReference = false);
  // The first entry that is this very point, taken out; null when absent.
  Ref<FlxPoint> remove(const Ref<FlxPoint>& node);
  // The node at the index, taken out (the last one for an index at or past
  // the end); null for an empty list or a negative index.
  Ref<FlxPoint> removeAt(int32_t index);
  Ref<FlxPoint> head() const;
  Ref<FlxPoint> tail() const;
  // Gives back the points the path took from the pool, then drops the node
  // list, the object and the completion callback.
  void destroy() override;

  // Whether the path took this node from the pool (it gives it back on
  // `destroy`).
  bool tookFromPool(const FlxPoint* node) const;

 private:
  Nodes _nodes;
  // The pool points the path took and still answers for; every entry is
  // (or was, until the caller changed the list itself) one of `_nodes`.
  Nodes taken_;
  bool immovable_ = false;
  // Shared so that a callback that replaces or clears it while it runs
  // keeps the running one alive.
  std::shared_ptr<const CompleteCallback> onComplete_;

  // Refuses a list longer than MAX_NODES.
  static void checkLength(size_t length, const char* operation);
  void takeNodes(const Nodes& nodes);
  void forget(const FlxPoint* node);
  Ref<FlxPoint> newNode(double x, double y);
  // Brings `nodeIndex` back into the list; false (and the path cancelled)
  // when there is no node at all.
  bool keepIndexInList();
  // The object's reference position, in `_point`.
  FlxPoint* referencePoint(FlxObject& target) const;
  void calculateVelocity(FlxObject& target, const FlxPoint& node, bool horizontalOnly, bool verticalOnly);
  void complete();
};
