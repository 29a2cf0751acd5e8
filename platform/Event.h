#pragma once
// Base of every event the platform dispatches: a type name, the bubbling and
// cancel flags, and the dispatch state (target, current target, phase,
// propagation stops). Events are objects so that listeners may keep them.

#include <string>

#include "runtime/Object.h"

namespace platform {

class EventDispatcher;

enum class EventPhase : int { None = 0, Capturing = 1, AtTarget = 2, Bubbling = 3 };

class Event : public Object {
 public:
  // Event type names.
  static constexpr const char* ACTIVATE = "activate";
  static constexpr const char* ADDED = "added";
  static constexpr const char* ADDED_TO_STAGE = "addedToStage";
  static constexpr const char* CHANGE = "change";
  static constexpr const char* CLOSE = "close";
  static constexpr const char* COMPLETE = "complete";
  static constexpr const char* DEACTIVATE = "deactivate";
  static constexpr const char* ENTER_FRAME = "enterFrame";
  static constexpr const char* EXIT_FRAME = "exitFrame";
  static constexpr const char* FULLSCREEN = "fullScreen";
  static constexpr const char* MOUSE_LEAVE = "mouseLeave";
  static constexpr const char* REMOVED = "removed";
  static constexpr const char* REMOVED_FROM_STAGE = "removedFromStage";
  static constexpr const char* RENDER = "render";
  static constexpr const char* RESIZE = "resize";
  static constexpr const char* SOUND_COMPLETE = "soundComplete";

  explicit Event(std::string type, bool bubbles = false, bool cancelable = false);
  ~Event() override;

  const std::string& type() const { return type_; }
  bool bubbles() const { return bubbles_; }
  bool cancelable() const { return cancelable_; }

  // The object the event was dispatched to, and the one whose listeners run now.
  EventDispatcher* target() const;
  EventDispatcher* currentTarget() const;
  EventPhase eventPhase() const { return phase_; }

  // Stops the event after the listeners of the current object.
  void stopPropagation() { stopped_ = true; }
  // Stops the event at once: no later listener of any object sees it.
  void stopImmediatePropagation() {
    stopped_ = true;
    stoppedNow_ = true;
  }
  void preventDefault() {
    if (cancelable_) prevented_ = true;
  }
  bool isDefaultPrevented() const { return prevented_; }
  bool isPropagationStopped() const { return stopped_; }
  bool isImmediatePropagationStopped() const { return stoppedNow_; }

  // Copy with the same type and fields, and a fresh dispatch state.
  virtual Ref<Event> clone() const;

  // Used by the dispatcher: resets the dispatch state before a dispatch.
  void beginDispatch(EventDispatcher* target);
  void setCurrent(EventDispatcher* current, EventPhase phase);

 private:
  std::string type_;
  bool bubbles_;
  bool cancelable_;
  bool stopped_ = false;
  bool stoppedNow_ = false;
  bool prevented_ = false;
  EventPhase phase_ = EventPhase::None;
  Weak<EventDispatcher> target_;
  Weak<EventDispatcher> currentTarget_;
};

}  // namespace platform
