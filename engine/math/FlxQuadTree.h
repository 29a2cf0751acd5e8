#pragma once
// The broad phase of overlap and collision tests. One test is one pass:
// take a root over the world bounds (`recycle`), `load` one or two objects
// or groups, `execute`, then `destroy` the root, which returns every node
// and list cell to the pools. Objects are sorted into the smallest nodes
// that hold them; within a node they are compared by their swept boxes
// (from the position before this frame's motion to the current one).
//
// The working state of a pass is class-wide, so passes do not nest: while
// a pass runs its callbacks (inside `execute`), every operation that would
// start, load, run or take apart a tree raises an Error instead of
// overwriting the state the running pass reads. A tree that is already in
// the pool is not pooled twice.

#include <cstdint>
#include <functional>

#include "engine/FlxBasic.h"
#include "engine/FlxObject.h"
#include "engine/math/FlxLinkedList.h"
#include "engine/math/FlxRect.h"
#include "runtime/Object.h"
#include "runtime/ReflectDecl.h"

class FlxQuadTree : public FlxRect {
  BT_CLASS(FlxQuadTree, FlxRect)

 public:
  using NotifyCallback = std::function<void(FlxBasic*, FlxBasic*)>;
  using ProcessCallback = std::function<bool(FlxBasic*, FlxBasic*)>;

  static constexpr int32_t A_LIST = 0;
  static constexpr int32_t B_LIST = 1;

  bool exists = false;
  bool _canSubdivide = false;
  Ref<FlxLinkedList> _headA;
  Ref<FlxLinkedList> _tailA;
  Ref<FlxLinkedList> _headB;
  Ref<FlxLinkedList> _tailB;
  Ref<FlxQuadTree> _northWestTree;
  Ref<FlxQuadTree> _northEastTree;
  Ref<FlxQuadTree> _southEastTree;
  Ref<FlxQuadTree> _southWestTree;
  double _leftEdge = 0;
  double _rightEdge = 0;
  double _topEdge = 0;
  double _bottomEdge = 0;
  double _halfWidth = 0;
  double _halfHeight = 0;
  double _midpointX = 0;
  double _midpointY = 0;
  // Pool link.
  Ref<FlxQuadTree> next;

  // Granularity of the next root: its minimum node size is
  // floor((width + height) / (2 * divisions)).
  static int32_t divisions;
  static int32_t _min;
  // Raw: the list cells of the pass hold the objects.
  static FlxObject* _object;
  static double _objectLeftEdge;
  static double _objectTopEdge;
  static double _objectRightEdge;
  static double _objectBottomEdge;
  static int32_t _list;
  static bool _useBothLists;
  static NotifyCallback _notifyCallback;
  static ProcessCallback _processingCallback;
  static FlxLinkedList* _iterator;
  static double _objectHullX;
  static double _objectHullY;
  static double _objectHullWidth;
  static double _objectHullHeight;
  static double _checkObjectHullX;
  static double _checkObjectHullY;
  static double _checkObjectHullWidth;
  static double _checkObjectHullHeight;
  static Ref<FlxQuadTree> _cachedTreesHead;
  static int32_t _NUM_CACHED_QUAD_TREES;

  FlxQuadTree(double x, double y, double width, double height, FlxQuadTree* parent = nullptr);

  // A tree from the pool reset to the arguments, or a new one.
  static Ref<FlxQuadTree> recycle(double x, double y, double width, double height,
                                  FlxQuadTree* parent = nullptr);
  // Unlinks every pooled tree.
  static void clearCache();
  // Empties the pools of trees and list cells and puts the class-wide pass
  // state and `divisions` back to the values the class starts with.
  static void shutdownClass();

  void reset(double x, double y, double width, double height, FlxQuadTree* parent = nullptr);
  // Adds the first operand to list A and, when given, the second to list B.
  void load(FlxBasic* objectOrGroup1, FlxBasic* objectOrGroup2 = nullptr,
            const NotifyCallback& notifyCallback = nullptr,
            const ProcessCallback& processCallback = nullptr);
  // Adds an object, or every member of a group (at any depth), to a list.
  void add(FlxBasic* objectOrGroup, int32_t list);
  // Runs the pass; true when at least one pair counted.
  bool execute();
  // Returns this node, every node below it and all their list cells to the
  // pools.
  void destroy() override;

  void addObject();
  void addToList();
  bool overlapNode();

  // Whether a pass is running its comparisons (and so its callbacks).
  static bool passRunning() { return executing_; }

 private:
  static bool executing_;
  // Raises the Error that names `operation` while a pass runs.
  static void refuseDuringPass(const char* operation);
  void resetNode(double x, double y, double width, double height, FlxQuadTree* parent);
  void addTo(FlxBasic* objectOrGroup, int32_t list);
  void placeObject();
  void appendToLists();
  bool executeNode();
  bool compareWithIterator();
  void destroyNode();
  void addMember(FlxBasic* member);
  static void appendTo(Ref<FlxLinkedList>& tail, FlxObject* object);
  FlxQuadTree* child(Ref<FlxQuadTree>& slot, double x, double y);
};
