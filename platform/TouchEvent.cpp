/*
 * Builds touch events and copies them, with the stage position carried over separately from the
 * constructor's arguments.
 */
#include "platform/TouchEvent.h"

namespace platform {

TouchEvent::TouchEvent(std::string type, bool bubbles, bool cancelable, int touchPointID,
                       bool isPrimaryTouchPoint, double localX, double localY, double pressure)
    : Event(std::move(type), bubbles, cancelable),
      touchPointID(touchPointID),
      isPrimaryTouchPoint(isPrimaryTouchPoint),
      localX(localX),
      localY(localY),
      pressure(pressure) {}

Ref<Event> TouchEvent::clone() const {
  auto e = make<TouchEvent>(type(), bubbles(), cancelable(), touchPointID, isPrimaryTouchPoint, localX, localY,
                            pressure);
  // The constructor takes no stage position, so without these two assignments the copy would
  // report 0, 0.
  e->stageX = stageX;
  e->stageY = stageY;
  return e;
}

}  // namespace platform
