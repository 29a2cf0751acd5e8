#pragma once
// A screen that hosts a widget tree (the UI state and sub-state classes).
// The event relay (`FlxUI::event`) hands the event to the deepest open state
// that has this interface; the layout reader reaches the state's
// tooltip manager and localisation provider through it.

#include "engine/addons/ui/interfaces/IEventGetter.h"

class FlxUICursor;
class FlxUITooltipManager;
class IFireTongue;
class IFlxUIWidget;

class IFlxUIState : public IEventGetter {
  BT_INTERFACE(IFlxUIState)

 public:
  // Makes the widget the focused widget of the state's root container when
  // `focus` is true; clears that focus when false.
  virtual void forceFocus(bool focus, IFlxUIWidget* widget) = 0;
  // The state's tooltip manager and widget cursor, or null (owned by the state).
  virtual FlxUITooltipManager* get_tooltips() const { return nullptr; }
  virtual FlxUICursor* get_cursor() const { return nullptr; }

  // The state's localisation provider, or null (not owned).
  IFireTongue* _tongue = nullptr;
};
