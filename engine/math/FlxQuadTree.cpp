/*
 * Finds overlapping objects by sorting them into a tree of ever smaller boxes and comparing only
 * those that share a box. A pass makes or recycles a root, calls load, then execute, then destroy,
 * which returns the nodes to a pool. The object being placed or compared, the cursor, the
 * callbacks and the smallest box size are static, so only one pass can be prepared or run at a
 * time. Public operations therefore go through refuseDuringPass, while internal recursion uses
 * unguarded counterparts such as placeObject and executeNode.
 */
#include "engine/math/FlxQuadTree.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/group/FlxTypedGroup.h"
#include "engine/math/FlxPoint.h"
#include "engine/util/FlxDestroyUtil.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"

// Governs how finely a root is divided; it is read when a root node is reset, not during a pass.
int32_t FlxQuadTree::divisions = 6;
int32_t FlxQuadTree::_min = 0;
// The object being placed during loading, and later the left-hand object of the comparisons.
FlxObject* FlxQuadTree::_object = nullptr;
// The four edges describe the object being placed and are set by addMember; comparisons use the
// hull fields instead.
double FlxQuadTree::_objectLeftEdge = 0;
double FlxQuadTree::_objectTopEdge = 0;
double FlxQuadTree::_objectRightEdge = 0;
double FlxQuadTree::_objectBottomEdge = 0;
int32_t FlxQuadTree::_list = FlxQuadTree::A_LIST;
bool FlxQuadTree::_useBothLists = false;
FlxQuadTree::NotifyCallback FlxQuadTree::_notifyCallback;
FlxQuadTree::ProcessCallback FlxQuadTree::_processingCallback;
// Cursor into the list being compared; compareWithIterator starts wherever it stands and leaves it
// null.
FlxLinkedList* FlxQuadTree::_iterator = nullptr;
double FlxQuadTree::_objectHullX = 0;
double FlxQuadTree::_objectHullY = 0;
double FlxQuadTree::_objectHullWidth = 0;
double FlxQuadTree::_objectHullHeight = 0;
double FlxQuadTree::_checkObjectHullX = 0;
double FlxQuadTree::_checkObjectHullY = 0;
double FlxQuadTree::_checkObjectHullWidth = 0;
double FlxQuadTree::_checkObjectHullHeight = 0;
// Head of the pool, a chain linked through each node's next.
Ref<FlxQuadTree> FlxQuadTree::_cachedTreesHead;
int32_t FlxQuadTree::_NUM_CACHED_QUAD_TREES = 0;
bool FlxQuadTree::executing_ = false;

// Raises before anything is changed, so a refused call from a callback leaves the running pass
// intact.
void FlxQuadTree::refuseDuringPass(const char* operation) {
  if (executing_)
    throw Error(std::string("FlxQuadTree.") + operation +
                ": an overlap pass is running its callbacks; a callback cannot start, load, run or end a pass "
                "(the pass state is shared by every tree)");
}

FlxQuadTree::FlxQuadTree(double x, double y, double width, double height, FlxQuadTree* parent)
    : FlxRect(x, y, width, height) {
  refuseDuringPass("new");
  resetNode(x, y, width, height, parent);
}

// Takes the most recently pooled node, or makes one when the pool is empty. A non-null parent
// makes the node a child, which inherits the parent's lists.
Ref<FlxQuadTree> FlxQuadTree::recycle(double x, double y, double width, double height, FlxQuadTree* parent) {
  refuseDuringPass("recycle");
  if (!_cachedTreesHead) return make<FlxQuadTree>(x, y, width, height, parent);
  Ref<FlxQuadTree> tree = _cachedTreesHead;
  _cachedTreesHead = std::move(tree->next);
  // A node in use must not keep a link into the pool, or it would hold pooled nodes alive.
  tree->next = nullptr;
  --_NUM_CACHED_QUAD_TREES;
  tree->resetNode(x, y, width, height, parent);
  return tree;
}

void FlxQuadTree::clearCache() {
  refuseDuringPass("clearCache");
  Ref<FlxQuadTree> tree = std::move(_cachedTreesHead);
  // Cuts a node from its successor before releasing it, so a long chain is not torn down through
  // nested destructors.
  while (tree) {
    Ref<FlxQuadTree> after = std::move(tree->next);
    tree = std::move(after);
  }
  _NUM_CACHED_QUAD_TREES = 0;
}

void FlxQuadTree::shutdownClass() {
  // Must come first: with the flag still set, clearCache would raise.
  executing_ = false;
  clearCache();
  FlxLinkedList::clearCache();
  divisions = 6;
  _min = 0;
  _object = nullptr;
  _objectLeftEdge = _objectTopEdge = _objectRightEdge = _objectBottomEdge = 0;
  _list = A_LIST;
  _useBothLists = false;
  _notifyCallback = nullptr;
  _processingCallback = nullptr;
  _iterator = nullptr;
  _objectHullX = _objectHullY = _objectHullWidth = _objectHullHeight = 0;
  _checkObjectHullX = _checkObjectHullY = _checkObjectHullWidth = _checkObjectHullHeight = 0;
}

// A list has at least one cell, and an empty list is a cell without an object. The first object
// fills that cell; later ones get a new cell, and tail, taken by reference, moves on to it.
void FlxQuadTree::appendTo(Ref<FlxLinkedList>& tail, FlxObject* object) {
  if (tail->object) {
    Ref<FlxLinkedList> cell = FlxLinkedList::recycle();
    tail->next = cell;
    tail = std::move(cell);
  }
  tail->object = object;
}

void FlxQuadTree::reset(double newX, double newY, double newWidth, double newHeight, FlxQuadTree* parent) {
  refuseDuringPass("reset");
  resetNode(newX, newY, newWidth, newHeight, parent);
}

// Prepares a new or recycled node. A root computes the size limit, while a child first copies its
// parent's lists.
void FlxQuadTree::resetNode(double newX, double newY, double newWidth, double newHeight, FlxQuadTree* parent) {
  set(newX, newY, newWidth, newHeight);
  exists = true;
  // Head and tail start as the same empty cell, which appendTo depends on.
  _headA = _tailA = FlxLinkedList::recycle();
  _headB = _tailB = FlxLinkedList::recycle();
  // Objects held by a dividing node cover it entirely, so they belong in its quadrants as well. A
  // quadrant created later copies them here; existing ones receive them through appendToLists.
  if (parent) {
    if (parent->_headA->object)
      for (FlxLinkedList* cell = parent->_headA.get(); cell; cell = cell->next.get())
        appendTo(_tailA, cell->object.get());
    if (parent->_headB->object)
      for (FlxLinkedList* cell = parent->_headB.get(); cell; cell = cell->next.get())
        appendTo(_tailB, cell->object.get());
  } else {
    // A division count below 1 would divide by zero; it counts as 1.
    const int32_t d = divisions < 1 ? 1 : divisions;
    // The limit is half the average of... one division's worth of the mean side: 800 by 600 with 6
    // divisions gives 1400 / 12, floored to 116. It is static, so resetting another root changes
    // it for all trees.
    _min = static_cast<int32_t>(std::floor((width + height) / (2.0 * d)));
  }
  // One side above the limit is enough. With a limit of 116, a 200 by 150 node still divides and
  // its 100 by 75 quadrants do not.
  _canSubdivide = width > _min || height > _min;
  // Quadrants are created on demand by child, so empty regions cost no nodes.
  _northWestTree = nullptr;
  _northEastTree = nullptr;
  _southEastTree = nullptr;
  _southWestTree = nullptr;
  _leftEdge = x;
  _rightEdge = x + width;
  _halfWidth = width * 0.5;
  _midpointX = _leftEdge + _halfWidth;
  _topEdge = y;
  _bottomEdge = y + height;
  _halfHeight = height * 0.5;
  _midpointY = _topEdge + _halfHeight;
}

// Adds to the lists already present and replaces the callbacks. Without a second argument the
// first set is compared with itself; with one, list A is compared against list B.
void FlxQuadTree::load(FlxBasic* objectOrGroup1, FlxBasic* objectOrGroup2, const NotifyCallback& notifyCallback,
                       const ProcessCallback& processCallback) {
  refuseDuringPass("load");
  addTo(objectOrGroup1, A_LIST);
  if (objectOrGroup2) {
    addTo(objectOrGroup2, B_LIST);
    _useBothLists = true;
  } else {
    _useBothLists = false;
  }
  _notifyCallback = notifyCallback;
  _processingCallback = processCallback;
}

void FlxQuadTree::add(FlxBasic* objectOrGroup, int32_t list) {
  refuseDuringPass("add");
  addTo(objectOrGroup, list);
}

// Walks groups recursively and places the objects found in them. A null argument is ignored.
void FlxQuadTree::addTo(FlxBasic* objectOrGroup, int32_t list) {
  if (!objectOrGroup) return;
  // Read later by appendToLists to choose between the A and B lists.
  _list = list;
  if (FlxTypedGroupBase* group = FlxTypedGroupBase::resolveGroup(objectOrGroup)) {
    const int32_t length = group->length;
    for (int32_t i = 0; i < length; ++i) {
      FlxBasic* member = group->slot(i);
      // Empty slots and members that do not exist are skipped before any nested group is entered.
      if (!member || !member->get_exists()) continue;
      if (FlxTypedGroupBase::resolveGroup(member))
        addTo(member, list);
      else
        addMember(member);
    }
    return;
  }
  if (objectOrGroup->get_exists()) addMember(objectOrGroup);
}

void FlxQuadTree::addMember(FlxBasic* member) {
  // A plain basic (neither object nor group) cannot take part.
  auto* object = dynamic_cast<FlxObject*>(member);
  // An object that collides on no side is left out of the tree altogether.
  if (!object || object->get_allowCollisions() == 0) return;
  _object = object;
  // Placement uses the box at the current position; the swept hull comes in only when pairs are
  // compared.
  _objectLeftEdge = object->get_x();
  _objectTopEdge = object->get_y();
  _objectRightEdge = object->get_x() + object->get_width();
  _objectBottomEdge = object->get_y() + object->get_height();
  placeObject();
}

// Creates the quadrant on first use with this node as parent, so that it starts with the objects
// already held here.
FlxQuadTree* FlxQuadTree::child(Ref<FlxQuadTree>& slot, double cx, double cy) {
  if (!slot) slot = recycle(cx, cy, _halfWidth, _halfHeight, this);
  return slot.get();
}

namespace {
// The object being added lies wholly inside (strictly) the box.
bool objectWithin(double left, double top, double right, double bottom) {
  // Strict on all sides, so an object touching a border falls through to the straddling tests. In
  // a node from 0 to 100, an object from 10 to 50 is not within the left half, yet it reaches only
  // that half.
  return FlxQuadTree::_objectLeftEdge > left && FlxQuadTree::_objectRightEdge < right &&
         FlxQuadTree::_objectTopEdge > top && FlxQuadTree::_objectBottomEdge < bottom;
}
// The object being added reaches into the box.
bool objectReaches(double left, double top, double right, double bottom) {
  // Merely touching an edge does not count, so an object wholly outside the node goes into no
  // quadrant.
  return FlxQuadTree::_objectRightEdge > left && FlxQuadTree::_objectLeftEdge < right &&
         FlxQuadTree::_objectBottomEdge > top && FlxQuadTree::_objectTopEdge < bottom;
}
}  // namespace

void FlxQuadTree::addObject() {
  refuseDuringPass("addObject");
  placeObject();
}

// Keeps the current object here if the node is too small to divide or is covered entirely;
// otherwise passes it down to the quadrants it touches.
void FlxQuadTree::placeObject() {
  if (!_canSubdivide || (_objectLeftEdge <= _leftEdge && _objectRightEdge >= _rightEdge &&
                         _objectTopEdge <= _topEdge && _objectBottomEdge >= _bottomEdge)) {
    appendToLists();
    return;
  }
  // Wholly inside one quadrant: that branch alone.
  if (objectWithin(_leftEdge, _topEdge, _midpointX, _midpointY)) {
    child(_northWestTree, _leftEdge, _topEdge)->placeObject();
  } else if (objectWithin(_leftEdge, _midpointY, _midpointX, _bottomEdge)) {
    child(_southWestTree, _leftEdge, _midpointY)->placeObject();
  } else if (objectWithin(_midpointX, _topEdge, _rightEdge, _midpointY)) {
    child(_northEastTree, _midpointX, _topEdge)->placeObject();
  } else if (objectWithin(_midpointX, _midpointY, _rightEdge, _bottomEdge)) {
    child(_southEastTree, _midpointX, _midpointY)->placeObject();
  } else {
    // Straddling: every quadrant it reaches into.
    if (objectReaches(_leftEdge, _topEdge, _midpointX, _midpointY))
      child(_northWestTree, _leftEdge, _topEdge)->placeObject();
    // These tests are independent, not alternatives: an object over the centre is placed in all
    // four quadrants.
    if (objectReaches(_midpointX, _topEdge, _rightEdge, _midpointY))
      child(_northEastTree, _midpointX, _topEdge)->placeObject();
    if (objectReaches(_midpointX, _midpointY, _rightEdge, _bottomEdge))
      child(_southEastTree, _midpointX, _midpointY)->placeObject();
    if (objectReaches(_leftEdge, _midpointY, _midpointX, _bottomEdge))
      child(_southWestTree, _leftEdge, _midpointY)->placeObject();
  }
}

void FlxQuadTree::addToList() {
  refuseDuringPass("addToList");
  appendToLists();
}

// Records the object here and in the existing quadrants below, because comparisons look only at
// the lists of a single node.
void FlxQuadTree::appendToLists() {
  appendTo(_list == A_LIST ? _tailA : _tailB, _object);
  if (!_canSubdivide) return;
  if (_northWestTree) _northWestTree->appendToLists();
  if (_northEastTree) _northEastTree->appendToLists();
  if (_southEastTree) _southEastTree->appendToLists();
  if (_southWestTree) _southWestTree->appendToLists();
}

namespace {
// Marks a pass as running for the extent of its comparisons, also when a
// callback raises.
struct RunningPass {
  // A reference to the caller's flag, cleared on scope exit, so an exception cannot leave later
  // calls refused.
  bool& flag;
  explicit RunningPass(bool& f) : flag(f) { flag = true; }
  ~RunningPass() { flag = false; }
};
}  // namespace

// Returns true if at least one overlapping pair was accepted. The lists stay filled afterwards,
// until destroy.
bool FlxQuadTree::execute() {
  refuseDuringPass("execute");
  RunningPass running(executing_);
  return executeNode();
}

// Compares the objects of this node, then visits the quadrants. Two objects that share several
// nodes are compared in each, so the callbacks can run more than once for one pair.
bool FlxQuadTree::executeNode() {
  bool result = false;
  if (_headA->object) {
    for (FlxLinkedList* cell = _headA.get(); cell; cell = cell->next.get()) {
      _object = cell->object.get();
      // With one list, starting after the current cell avoids mirrored pairs: x, y, z gives x-y,
      // x-z and y-z.
      _iterator = _useBothLists ? _headB.get() : cell->next.get();
      // Existence is tested again because a callback earlier in the pass may have changed it since
      // loading.
      if (_object && _object->get_exists() && _object->get_allowCollisions() > 0 && _iterator && _iterator->object) {
        if (compareWithIterator()) result = true;
      }
    }
  }
  if (_northWestTree && _northWestTree->executeNode()) result = true;
  if (_northEastTree && _northEastTree->executeNode()) result = true;
  if (_southEastTree && _southEastTree->executeNode()) result = true;
  if (_southWestTree && _southWestTree->executeNode()) result = true;
  return result;
}

namespace {
// The box an object swept this frame: from where it was to where it is.
void hullOf(const FlxObject* o, double& hx, double& hy, double& hw, double& hh) {
  // An object without a last position is treated as not having moved.
  const double lastX = o->last ? o->last->get_x() : o->get_x();
  const double lastY = o->last ? o->last->get_y() : o->get_y();
  hx = o->get_x() < lastX ? o->get_x() : lastX;
  hy = o->get_y() < lastY ? o->get_y() : lastY;
  // The distance moved widens the box: an object 8 wide that went from x 10 to 14 has a hull from
  // 10 with width 12.
  hw = o->get_width() + std::fabs(o->get_x() - lastX);
  hh = o->get_height() + std::fabs(o->get_y() - lastY);
}
}  // namespace

bool FlxQuadTree::overlapNode() {
  refuseDuringPass("overlapNode");
  // Called by name outside a pass there may be no object to compare.
  if (!_object) return false;
  RunningPass running(executing_);
  return compareWithIterator();
}

// Checks _object against the cells from _iterator to the end of the list.
bool FlxQuadTree::compareWithIterator() {
  // Computed once before the loop, so a callback that moves _object does not alter its hull for
  // the remaining cells.
  hullOf(_object, _objectHullX, _objectHullY, _objectHullWidth, _objectHullHeight);
  bool overlapProcessed = false;
  while (_iterator) {
    FlxObject* checkObject = _iterator->object.get();
    // An object present in both lists would otherwise meet itself.
    if (checkObject == _object || !checkObject || !checkObject->get_exists() ||
        checkObject->get_allowCollisions() <= 0) {
      _iterator = _iterator->next.get();
      continue;
    }
    hullOf(checkObject, _checkObjectHullX, _checkObjectHullY, _checkObjectHullWidth, _checkObjectHullHeight);
    // Strict comparisons: hulls that only share an edge do not overlap, so one spanning 10 to 22
    // misses one starting at 22.
    if (_objectHullX + _objectHullWidth > _checkObjectHullX &&
        _checkObjectHullX + _checkObjectHullWidth > _objectHullX &&
        _objectHullY + _objectHullHeight > _checkObjectHullY &&
        _checkObjectHullY + _checkObjectHullHeight > _objectHullY) {
      // The processing callback can reject a pair, which then neither notifies nor counts in the
      // result. Without that callback the pair is accepted.
      if (!_processingCallback || _processingCallback(_object, checkObject)) {
        overlapProcessed = true;
        if (_notifyCallback) _notifyCallback(_object, checkObject);
      }
    }
    // The cursor is shared static state, so it is tested again after the callbacks have run.
    if (_iterator) _iterator = _iterator->next.get();
  }
  return overlapProcessed;
}

void FlxQuadTree::destroy() {
  refuseDuringPass("destroy");
  destroyNode();
}

// Releases the lists, pools the quadrants and then pushes this node onto the pool.
void FlxQuadTree::destroyNode() {
  // A pooled tree is already back: pooling it again would link it to itself.
  if (!exists) return;
  _headA = FlxDestroyUtil::destroy(_headA);
  _headB = FlxDestroyUtil::destroy(_headB);
  _tailA = FlxDestroyUtil::destroy(_tailA);
  _tailB = FlxDestroyUtil::destroy(_tailB);
  // Children go back before this node, in this order.
  for (Ref<FlxQuadTree>* slot : {&_northWestTree, &_northEastTree, &_southWestTree, &_southEastTree}) {
    if (*slot) (*slot)->destroyNode();
    *slot = nullptr;
  }
  // These are shared, so destroying any node also drops the callbacks and cursor of whatever was
  // loaded.
  _object = nullptr;
  _iterator = nullptr;
  _processingCallback = nullptr;
  _notifyCallback = nullptr;
  exists = false;
  // The old head has to be linked before it is replaced. The pool is last in, first out, so a
  // destroyed root is the first node recycled.
  next = _cachedTreesHead;
  _cachedTreesHead = Ref<FlxQuadTree>(this);
  ++_NUM_CACHED_QUAD_TREES;
}

BT_REFLECT(FlxQuadTree, "engine.math.FlxQuadTree") {
  // Not for scripts: the pooled nodes of the overlap pass, whose links a
  // script could turn into a cycle; scripts test overlaps through FlxG.
  c.ctor<double, double, double, double, FlxQuadTree*>();
  c.staticField("A_LIST", &FlxQuadTree::A_LIST);
  c.staticField("B_LIST", &FlxQuadTree::B_LIST);
  c.field("exists", &FlxQuadTree::exists);
  c.field("_canSubdivide", &FlxQuadTree::_canSubdivide);
  c.field("_headA", &FlxQuadTree::_headA);
  c.field("_tailA", &FlxQuadTree::_tailA);
  c.field("_headB", &FlxQuadTree::_headB);
  c.field("_tailB", &FlxQuadTree::_tailB);
  c.field("_northWestTree", &FlxQuadTree::_northWestTree);
  c.field("_northEastTree", &FlxQuadTree::_northEastTree);
  c.field("_southEastTree", &FlxQuadTree::_southEastTree);
  c.field("_southWestTree", &FlxQuadTree::_southWestTree);
  c.field("_leftEdge", &FlxQuadTree::_leftEdge);
  c.field("_rightEdge", &FlxQuadTree::_rightEdge);
  c.field("_topEdge", &FlxQuadTree::_topEdge);
  c.field("_bottomEdge", &FlxQuadTree::_bottomEdge);
  c.field("_halfWidth", &FlxQuadTree::_halfWidth);
  c.field("_halfHeight", &FlxQuadTree::_halfHeight);
  c.field("_midpointX", &FlxQuadTree::_midpointX);
  c.field("_midpointY", &FlxQuadTree::_midpointY);
  c.field("next", &FlxQuadTree::next);
  // A new value takes effect when the next root is reset.
  c.staticField("divisions", &FlxQuadTree::divisions);
  c.staticField("_min", &FlxQuadTree::_min);
  c.staticField("_object", &FlxQuadTree::_object);
  c.staticField("_objectLeftEdge", &FlxQuadTree::_objectLeftEdge);
  c.staticField("_objectTopEdge", &FlxQuadTree::_objectTopEdge);
  c.staticField("_objectRightEdge", &FlxQuadTree::_objectRightEdge);
  c.staticField("_objectBottomEdge", &FlxQuadTree::_objectBottomEdge);
  c.staticField("_list", &FlxQuadTree::_list);
  c.staticField("_useBothLists", &FlxQuadTree::_useBothLists);
  c.staticField("_notifyCallback", &FlxQuadTree::_notifyCallback);
  c.staticField("_processingCallback", &FlxQuadTree::_processingCallback);
  c.staticField("_iterator", &FlxQuadTree::_iterator);
  c.staticField("_objectHullX", &FlxQuadTree::_objectHullX);
  c.staticField("_objectHullY", &FlxQuadTree::_objectHullY);
  c.staticField("_objectHullWidth", &FlxQuadTree::_objectHullWidth);
  c.staticField("_objectHullHeight", &FlxQuadTree::_objectHullHeight);
  c.staticField("_checkObjectHullX", &FlxQuadTree::_checkObjectHullX);
  c.staticField("_checkObjectHullY", &FlxQuadTree::_checkObjectHullY);
  c.staticField("_checkObjectHullWidth", &FlxQuadTree::_checkObjectHullWidth);
  c.staticField("_checkObjectHullHeight", &FlxQuadTree::_checkObjectHullHeight);
  c.staticField("_cachedTreesHead", &FlxQuadTree::_cachedTreesHead);
  c.staticField("_NUM_CACHED_QUAD_TREES", &FlxQuadTree::_NUM_CACHED_QUAD_TREES);
  c.staticMethod("recycle", &FlxQuadTree::recycle);
  c.staticMethod("clearCache", &FlxQuadTree::clearCache);
  c.method("reset", &FlxQuadTree::reset);
  // An omitted callback becomes an empty one: no filter accepts all overlapping pairs, and no
  // notification just leaves the result of execute.
  c.method("load", &FlxQuadTree::load, defaults(FlxQuadTree::NotifyCallback(), FlxQuadTree::ProcessCallback()));
  c.method("add", &FlxQuadTree::add);
  c.method("execute", &FlxQuadTree::execute);
  c.method("destroy", &FlxQuadTree::destroy);
  // These three work on the static fields: addObject needs _object, its four edges and _list,
  // addToList needs _object and _list, and overlapNode needs _object and _iterator.
  c.method("addObject", &FlxQuadTree::addObject);
  c.method("addToList", &FlxQuadTree::addToList);
  c.method("overlapNode", &FlxQuadTree::overlapNode);
}
