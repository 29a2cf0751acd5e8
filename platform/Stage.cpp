#include "platform/Stage.h"

#include <cmath>

#include "platform/Application.h"

namespace platform {

Stage::Stage(int width, int height, uint32_t color)
    : stageWidth_(width), stageHeight_(height), color_(color), enterFrameEvent_(make<Event>(Event::ENTER_FRAME)) {
  broadcastScratch_.reserve(64);
}

Stage::~Stage() = default;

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

void Stage::collectListeners(DisplayObject* o, const char* type) {
  if (o != this && o->hasEventListener(type)) broadcastScratch_.emplace_back(o);
  for (size_t i = 0; i < o->childCount(); ++i) collectListeners(o->childAtIndex(i), type);
}

void Stage::broadcastEnterFrame() {
  Ref<Stage> hold(refCount() > 0 ? this : nullptr);
  dispatchEvent(*enterFrameEvent_);
  broadcastScratch_.clear();
  collectListeners(this, Event::ENTER_FRAME);
  // Objects that are added by a listener wait for the next frame.
  for (size_t i = 0; i < broadcastScratch_.size(); ++i) {
    Ref<DisplayObject> o = broadcastScratch_[i];
    o->dispatchEvent(*enterFrameEvent_);
  }
  broadcastScratch_.clear();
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
