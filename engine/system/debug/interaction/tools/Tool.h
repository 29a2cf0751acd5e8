#pragma once
// The base of the interaction window's tools. A tool has a name, an
// optional keyboard shortcut shown in its button's tool tip, an optional
// toggle button for the window (dimmed while the tool is not the active
// one) and an optional mouse cursor registered with the window under the
// tool's name. The window calls `update` every update step and `draw` after
// every draw for every tool, and `activate`/`deactivate` when the tool is
// selected or deselected.
//
// A tool is a display sprite but never goes on the display list: only its
// button does, inside the window. It knows its window weakly.

#include <optional>
#include <string>
#include <string_view>

#include "platform/Sprite.h"

class Class;
class FlxSystemButton;
class Interaction;
namespace platform {
class BitmapData;
}

class Tool : public platform::Sprite {
 public:
  Tool();
  ~Tool() override;

  // The tool's button in the window; null for a tool that sets none.
  Ref<FlxSystemButton> button;
  // The tool's own cursor.
  Ref<platform::BitmapData> cursor;
  // The registered cursor shown while the tool is active; "" for its own.
  std::string cursorInUse;
  std::string _name = "(Unknown tool)";
  std::optional<std::string> _shortcut;
  Weak<Interaction> _brain;

  // Keeps the window; subclasses call this first, then set their name,
  // shortcut, button and cursor.
  virtual Tool* init(Interaction* brain);
  virtual void update() {}
  virtual void draw() {}
  virtual void activate() {}
  virtual void deactivate() {}
  // Takes the button's tool tip away and stops the button; subclasses let
  // go of what they hold as well.
  virtual void destroy();

  // This tool is its window's active tool and the window is shown.
  bool isActive() const;
  const std::string& getName() const { return _name; }

 protected:
  // A toggle button (dimmed) showing a new picture of `iconClass`, made by
  // the class registry from (0, 0), with the tool's name and shortcut as
  // its tool tip.
  void setButton(const Class& iconClass);
  // The tool's own cursor, registered with the window under the tool's
  // name (so the name must be set first).
  void setCursor(const Ref<platform::BitmapData>& icon);
  void setCursorInUse(std::string_view name) {
    if (cursorInUse != name) cursorInUse = name;
  }
  void useDefaultCursor() {
    if (!cursorInUse.empty()) cursorInUse.clear();
  }
  // The button's click: this tool becomes active, or none when it was.
  void onButtonClicked();

  // Out of line: the weak handle needs the whole class to hand it back.
  Interaction* brain() const;
};
