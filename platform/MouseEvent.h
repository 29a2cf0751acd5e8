/*
 * Carries the pointer and modifier state of one mouse event as public fields that code handling
 * the event can read and change directly. The constructor has no parameter for the stage position,
 * so `stageX` and `stageY` default to 0 and are set on the finished object. Only the related
 * object sits behind accessors, because it is stored as a weak handle.
 */
#pragma once
// Mouse button, move, wheel and over/out events. Positions are in stage
// pixels (`stageX`, `stageY`) and in the target's own space (`localX`,
// `localY`).

#include "platform/Event.h"

namespace platform {

class InteractiveObject;
class DisplayObject;

class MouseEvent : public Event {
 public:
  static constexpr const char* CLICK = "click";
  static constexpr const char* DOUBLE_CLICK = "doubleClick";
  static constexpr const char* MIDDLE_CLICK = "middleClick";
  static constexpr const char* MIDDLE_MOUSE_DOWN = "middleMouseDown";
  static constexpr const char* MIDDLE_MOUSE_UP = "middleMouseUp";
  static constexpr const char* MOUSE_DOWN = "mouseDown";
  static constexpr const char* MOUSE_MOVE = "mouseMove";
  static constexpr const char* MOUSE_OUT = "mouseOut";
  static constexpr const char* MOUSE_OVER = "mouseOver";
  static constexpr const char* MOUSE_UP = "mouseUp";
  static constexpr const char* MOUSE_WHEEL = "mouseWheel";
  static constexpr const char* RIGHT_CLICK = "rightClick";
  static constexpr const char* RIGHT_MOUSE_DOWN = "rightMouseDown";
  static constexpr const char* RIGHT_MOUSE_UP = "rightMouseUp";
  static constexpr const char* ROLL_OUT = "rollOut";
  static constexpr const char* ROLL_OVER = "rollOver";

  // Mind the order of the last arguments: `delta` stands between `buttonDown` and `commandKey`,
  // unlike in the field list below. Bool and int convert into each other silently, so swapped
  // arguments still compile.
  MouseEvent(std::string type, bool bubbles = true, bool cancelable = false, double localX = 0,
             double localY = 0, DisplayObject* relatedObject = nullptr, bool ctrlKey = false,
             bool altKey = false, bool shiftKey = false, bool buttonDown = false, int delta = 0,
             bool commandKey = false, int clickCount = 0);

  double localX = 0;
  double localY = 0;
  double stageX = 0;
  double stageY = 0;
  bool ctrlKey = false;
  bool altKey = false;
  bool shiftKey = false;
  bool buttonDown = false;
  bool commandKey = false;
  int delta = 0;
  int clickCount = 0;

  DisplayObject* relatedObject() const;
  void setRelatedObject(DisplayObject* o);

  // Returned as the base type; a caller needs a cast to reach the mouse fields.
  Ref<Event> clone() const override;

 private:
  // Weak, so the event takes no ownership of the object it names.
  Weak<DisplayObject> related_;
};

}  // namespace platform
