/*
 * Constructs and copies mouse events, with the related object kept in `related_` and reached as a
 * plain pointer through its accessors.
 */
#include "platform/MouseEvent.h"

#include "platform/DisplayObject.h"

namespace platform {

MouseEvent::MouseEvent(std::string type, bool bubbles, bool cancelable, double localX, double localY,
                       DisplayObject* relatedObject, bool ctrlKey, bool altKey, bool shiftKey,
                       bool buttonDown, int delta, bool commandKey, int clickCount)
    : Event(std::move(type), bubbles, cancelable),
      localX(localX),
      localY(localY),
      ctrlKey(ctrlKey),
      altKey(altKey),
      shiftKey(shiftKey),
      buttonDown(buttonDown),
      commandKey(commandKey),
      delta(delta),
      clickCount(clickCount),
      related_(relatedObject) {}

DisplayObject* MouseEvent::relatedObject() const { return related_.get(); }
void MouseEvent::setRelatedObject(DisplayObject* o) { related_ = o; }

Ref<Event> MouseEvent::clone() const {
  auto e = make<MouseEvent>(type(), bubbles(), cancelable(), localX, localY, related_.get(), ctrlKey, altKey,
                            shiftKey, buttonDown, delta, commandKey, clickCount);
  // The stage position is not a constructor argument, so it is carried over by hand; without these
  // lines the copy would keep its local coordinates but lose where on the stage the event took
  // place.
  e->stageX = stageX;
  e->stageY = stageY;
  return e;
}

}  // namespace platform
