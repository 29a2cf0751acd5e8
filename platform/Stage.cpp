#include "platform/Stage.h"

#include <cmath>

#include "platform/Application.h"

namespace platform {

Stage::Stage(int width, int height, uint32_t color)
    : stageWidth_(width), stageHeight_(height), color_(color), enterFrameEvent_(make<Event>(Event::ENTER_FRAME)) {}

Stage::~Stage() {
  // The children leave the stage in the base destructor, after the list is
  // gone: forget them now.
  for (DisplayObject* o : frameListeners_)
    if (o) o->frameSlot_ = -1;
}

void Stage::resize(int width, int height) {
  if (width == stageWidth_ && height == stageHeight_) return;
  stageWidth_ = width;
  stageHeight_ = height;
  Ref<Event> e = make<Event>(Event::RESIZE);
  dispatchEvent(*e);
}

void Stage::setFrameRate(double fps) {
  if (std::isnan(fps)) return;
  frameRate_ = std::clamp(fps, 0.01, 1000.0);
}

void Stage::setDisplayState(StageDisplayState s) {
  if (s == displayState_) return;
  displayState_ = s;
  if (application_) application_->applyDisplayState(s);
}

void Stage::addFrameListener(DisplayObject* o) {
  if (o->frameSlot_ >= 0) return;
  o->frameSlot_ = static_cast<int>(frameListeners_.size());
  frameListeners_.push_back(o);
  frameOrderStale_ = true;
}

void Stage::dropFrameListener(DisplayObject* o) {
  if (o->frameSlot_ < 0) return;
  frameListeners_[o->frameSlot_] = nullptr;
  o->frameSlot_ = -1;
  ++frameListenerHoles_;
}

void Stage::collectFrameListeners(DisplayObject* o) {
  if (o->frameSlot_ >= 0) {
    o->frameSlot_ = static_cast<int>(frameListeners_.size());
    frameListeners_.push_back(o);
  }
  for (size_t i = 0; i < o->childCount(); ++i) collectFrameListeners(o->childAtIndex(i));
}

void Stage::tidyFrameListeners() {
  if (frameOrderStale_) {
    // Every listed object is on this stage, so a walk finds each exactly once.
    frameListeners_.clear();
    for (size_t i = 0; i < childCount(); ++i) collectFrameListeners(childAtIndex(i));
  } else if (frameListenerHoles_ > 0) {
    size_t n = 0;
    for (DisplayObject* o : frameListeners_) {
      if (!o) continue;
      o->frameSlot_ = static_cast<int>(n);
      frameListeners_[n++] = o;
    }
    frameListeners_.resize(n);
  }
  frameOrderStale_ = false;
  frameListenerHoles_ = 0;
}

void Stage::broadcastEnterFrame() {
  Ref<Stage> hold(refCount() > 0 ? this : nullptr);
  dispatchEvent(*enterFrameEvent_);
  // Slots keep their place while a broadcast walks them.
  if (broadcasting_ == 0) tidyFrameListeners();
  ++broadcasting_;
  const size_t count = frameListeners_.size();
  for (size_t i = 0; i < count; ++i) {
    DisplayObject* listed = frameListeners_[i];
    if (!listed) continue;
    Ref<DisplayObject> o(listed);
    o->dispatchEvent(*enterFrameEvent_);
    // A listener held weakly whose owner is gone leaves no listener behind.
    if (o->stage_ == this && !o->hasEventListener(Event::ENTER_FRAME)) dropFrameListener(o.get());
  }
  --broadcasting_;
}

namespace {
// The mouse target inside `o`: the topmost visible, mouse-enabled object
// whose content lies under the point; objects that are not mouse-enabled
// let the point through to what is below.
DisplayObject* hitIn(DisplayObject* o, double sx, double sy) {
  if (!o->visible()) return nullptr;
  if (o->scrollRect()) {
    Point local = o->globalToLocal(Point(sx, sy));
    const Rectangle& r = *o->scrollRect();
    if (!(local.x >= 0 && local.y >= 0 && local.x < r.width && local.y < r.height)) return nullptr;
  }
  auto* container = dynamic_cast<DisplayObjectContainer*>(o);
  for (size_t i = o->childCount(); i-- > 0;) {
    DisplayObject* c = o->childAtIndex(i);
    if (container && !container->mouseChildren()) {
      if (o->mouseEnabled() && c->visible() && c->hitTestPoint(sx, sy, true)) return o;
      continue;
    }
    if (DisplayObject* t = hitIn(c, sx, sy)) return t;
  }
  if (!o->mouseEnabled()) return nullptr;
  Point local = o->globalToLocal(Point(sx, sy));
  if (o->scrollRect()) local = Point(local.x + o->scrollRect()->x, local.y + o->scrollRect()->y);
  return o->hitTestContent(local.x, local.y) ? o : nullptr;
}
}  // namespace

DisplayObject* Stage::hitTarget(double stageX, double stageY) {
  for (size_t i = childCount(); i-- > 0;)
    if (DisplayObject* t = hitIn(childAtIndex(i), stageX, stageY)) return t;
  return this;
}

}  // namespace platform
