/*
 * Keeps an ordered list of counted references to children, with a back pointer from each child to
 * its container. The other adding, moving and removing calls end in addChildAt or removeChild,
 * which keep list, parent and stage in step. Listeners run inside both: removal events go out
 * while the child is still attached, added ones once its parent is set.
 */
#include "platform/DisplayObjectContainer.h"

#include <algorithm>

#include "platform/Stage.h"
#include "runtime/Trace.h"

namespace platform {

namespace {
void dispatchSimple(DisplayObject* target, const char* type, bool bubbles) {
  Ref<Event> e = make<Event>(type, bubbles, false);
  target->dispatchEvent(*e);
}

// Parents hear the event before their children. The count is read again at each step because a
// listener may add or remove children while the loop runs.
void dispatchTree(DisplayObject* o, const char* type) {
  Ref<DisplayObject> hold(o);
  dispatchSimple(o, type, false);
  for (size_t i = 0; i < o->childCount(); ++i) dispatchTree(o->childAtIndex(i), type);
}
}  // namespace

DisplayObjectContainer::DisplayObjectContainer() = default;

DisplayObjectContainer::~DisplayObjectContainer() {
  // Children can outlive the container through other references, so their back pointers are
  // cleared; no removal events are sent.
  for (auto& c : children_) {
    c->parent_ = nullptr;
    c->setStageRecursive(nullptr);
  }
}

DisplayObject* DisplayObjectContainer::addChild(const Ref<DisplayObject>& child) {
  // A child already here is taken out before it is put back, so the top index is one lower: with 3
  // children it is 2, the end of the remaining two.
  return addChildAt(child, numChildren() - (child && child->parent_ == this ? 1 : 0));
}

DisplayObject* DisplayObjectContainer::addChildAt(const Ref<DisplayObject>& child, int index) {
  if (!child) {
    BT_TRACE("addChild: the child is null");
    return nullptr;
  }
  for (const DisplayObject* p = this; p; p = p->parent_) {
    if (p == child.get()) {
      BT_TRACE("addChild: an object cannot be added to itself or to one of its children");
      return nullptr;
    }
  }
  Ref<DisplayObject> hold = child;
  if (child->parent_ == this) {
    auto it = std::find(children_.begin(), children_.end(), child);
    children_.erase(it);
    index = std::clamp(index, 0, numChildren());
    children_.insert(children_.begin() + index, child);
    if (Stage* s = stageOrSelf()) s->childrenReordered();
    return child.get();
  }
  if (child->parent_) child->parent_->removeChild(child.get());
  // Clamped only now, since leaving the old parent runs listeners that may change this list.
  index = std::clamp(index, 0, numChildren());
  children_.insert(children_.begin() + index, child);
  child->parent_ = this;
  dispatchSimple(child.get(), Event::ADDED, true);
  if (Stage* s = stageOrSelf()) {
    child->setStageRecursive(s);
    dispatchTree(child.get(), Event::ADDED_TO_STAGE);
  }
  return child.get();
}

DisplayObject* DisplayObjectContainer::removeChild(DisplayObject* child) {
  if (!child || child->parent_ != this) return nullptr;
  Ref<DisplayObject> hold(child);
  dispatchSimple(child, Event::REMOVED, true);
  if (child->stage_) dispatchTree(child, Event::REMOVED_FROM_STAGE);
  auto it = std::find(children_.begin(), children_.end(), hold);
  if (it != children_.end()) children_.erase(it);  // a listener may have moved it already
  // Skipped when a listener has already given the child another parent.
  if (child->parent_ == this) {
    child->parent_ = nullptr;
    child->setStageRecursive(nullptr);
  }
  return child;
}

Ref<DisplayObject> DisplayObjectContainer::removeChildAt(int index) {
  if (index < 0 || index >= numChildren()) return nullptr;
  Ref<DisplayObject> c = children_[index];
  removeChild(c.get());
  return c;
}

void DisplayObjectContainer::removeChildren(int begin, int end) {
  end = std::min(end, numChildren() - 1);
  // Goes downward so a removal does not shift the indexes still to come. The end is inclusive: 1
  // to 3 of five children leaves the old 0 and 4.
  for (int i = end; i >= begin && i >= 0; --i) removeChildAt(i);
}

DisplayObject* DisplayObjectContainer::getChildAt(int index) const {
  if (index < 0 || index >= numChildren()) return nullptr;
  return children_[index].get();
}

DisplayObject* DisplayObjectContainer::getChildByName(const std::string& name) const {
  for (auto& c : children_)
    if (c->name() == name) return c.get();
  return nullptr;
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
  for (size_t i = 0; i < children_.size(); ++i)
    if (children_[i].get() == child) return static_cast<int>(i);
  return -1;
}

void DisplayObjectContainer::setChildIndex(DisplayObject* child, int index) {
  if (getChildIndex(child) < 0) return;
  addChildAt(Ref<DisplayObject>(child), index);
}

Stage* DisplayObjectContainer::stageOrSelf() {
  return stage() ? stage() : dynamic_cast<Stage*>(this);
}

bool DisplayObjectContainer::contains(const DisplayObject* child) const {
  // Climbs from the child, so the cost follows its depth; null gives false.
  for (const DisplayObject* p = child; p; p = p->parent_)
    if (p == this) return true;
  return false;
}

}  // namespace platform
