#pragma once
// A display object with children, drawn in order (index 0 first, at the
// bottom). Adding a child that already has a parent moves it; "added" and,
// when the container is on the stage, "addedToStage" fire inside the call.

#include <vector>

#include "platform/DisplayObject.h"

namespace platform {

class DisplayObjectContainer : public DisplayObject {
 public:
  DisplayObjectContainer();
  ~DisplayObjectContainer() override;

  // Appends (or moves to the top). Returns the child; null and a trace for
  // null, this object or one of its ancestors.
  DisplayObject* addChild(const Ref<DisplayObject>& child);
  // Inserts at `index` (clamped to 0..numChildren) or moves there.
  DisplayObject* addChildAt(const Ref<DisplayObject>& child, int index);
  // Removes a direct child; does nothing for anything else.
  DisplayObject* removeChild(DisplayObject* child);
  // Null for an index outside 0..numChildren-1.
  Ref<DisplayObject> removeChildAt(int index);
  void removeChildren(int begin = 0, int end = 0x7fffffff);
  DisplayObject* getChildAt(int index) const;
  DisplayObject* getChildByName(const std::string& name) const;
  // -1 when `child` is not a direct child.
  int getChildIndex(const DisplayObject* child) const;
  void setChildIndex(DisplayObject* child, int index);
  int numChildren() const { return static_cast<int>(children_.size()); }
  // True for this object and anything below it.
  bool contains(const DisplayObject* child) const;

  bool mouseChildren() const { return mouseChildren_; }
  void setMouseChildren(bool v) { mouseChildren_ = v; }

  size_t childCount() const override { return children_.size(); }
  DisplayObject* childAtIndex(size_t i) const override { return children_[i].get(); }

 private:
  // The stage this container is on, or itself when it is the stage.
  Stage* stageOrSelf();

  std::vector<Ref<DisplayObject>> children_;
  bool mouseChildren_ = true;
};

}  // namespace platform
