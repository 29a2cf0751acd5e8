#pragma once
// A screen that hosts a widget tree (the UI state and sub-state classes).
// The event relay (`FlxUI::event`) tests the deepest open state for this
// interface and hands it the event.

#include "engine/addons/ui/interfaces/IEventGetter.h"

class IFireTongue;
class IFlxUIWidget;

class IFlxUIState : public IEventGetter {
  BT_INTERFACE(IFlxUIState)

 public:
  // Makes the widget the focused widget of the state's root container when
  // `focus` is true; clears that focus when false.
  virtual void forceFocus(bool focus, IFlxUIWidget* widget) = 0;

  // The state's localisation provider, or null (not owned).
  IFireTongue* _tongue = nullptr;
};
