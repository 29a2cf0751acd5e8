/*
 * Declares an event whose touch data are plain public fields, filled partly by the constructor and
 * partly by assignment afterwards.
 */
#pragma once
// "touchBegin" / "touchMove" / "touchEnd" with the touch point's id, stage
// position and pressure.

#include "platform/Event.h"

namespace platform {

class TouchEvent : public Event {
 public:
  static constexpr const char* TOUCH_BEGIN = "touchBegin";
  static constexpr const char* TOUCH_END = "touchEnd";
  static constexpr const char* TOUCH_MOVE = "touchMove";

  TouchEvent(std::string type, bool bubbles = true, bool cancelable = false, int touchPointID = 0,
             bool isPrimaryTouchPoint = false, double localX = 0, double localY = 0, double pressure = 0);

  int touchPointID = 0;
  bool isPrimaryTouchPoint = false;
  double localX = 0;
  double localY = 0;
  // Not constructor arguments: both stay 0 until assigned on the finished event, and clone copies
  // them by hand, as it must any further field of this kind.
  double stageX = 0;
  double stageY = 0;
  double pressure = 0;

  Ref<Event> clone() const override;
};

}  // namespace platform
