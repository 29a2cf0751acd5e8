#pragma once
// The interface game code has to the in-game debugger (`FlxG.debugger`).
// This program never opens the debugger, so the front end only keeps its
// settings: every operation that would act on a debugger window accepts its
// arguments and does nothing. `precision` is the one setting read outside
// the debugger (by the debug texts of `FlxStringUtil`).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/util/FlxSignal.h"
#include "runtime/Object.h"
#include "runtime/ReflectDecl.h"

class DebuggerFrontEnd : public Object {
  BT_CLASS(DebuggerFrontEnd, Object)
 public:
  DebuggerFrontEnd();

  // Decimals of debug texts; the same value as `FlxStringUtil::debugPrecision`.
  int32_t get_precision() const;
  int32_t set_precision(int32_t value);

  std::vector<int32_t> toggleKeys{113, 192, 220};  // F2, GRAVEACCENT, BACKSLASH
  bool get_drawDebug() const { return drawDebug_; }
  Ref<FlxSignal> drawDebugChanged;
  Ref<FlxSignal> visibilityChanged;
  bool get_visible() const { return visible_; }

  // Store the value; neither dispatches its signal.
  bool set_drawDebug(bool value);
  bool set_visible(bool value);

  void track(Object* object, const std::string& windowTitle = "") {
    (void)object;
    (void)windowTitle;
  }
  void setLayout(int32_t layout) { (void)layout; }
  void resetLayout() {}
  void removeButton(Object* button, bool updateLayout = true) {
    (void)button;
    (void)updateLayout;
  }
  void addTrackerProfile(Object* profile) { (void)profile; }

 private:
  // Written by the setters and by the plain by-name store.
  bool drawDebug_ = false;
  bool visible_ = false;
};
