/*
 * Connects a tool to its window: the button's click asks the window to make the tool active, and
 * the cursor is registered there by name. The window is reached through a weak handle, so the
 * methods here check it before use.
 */
#include "engine/system/debug/interaction/tools/Tool.h"

#include <vector>

#include "engine/system/debug/Tooltip.h"
#include "engine/system/debug/interaction/Interaction.h"
#include "engine/system/ui/FlxSystemButton.h"
#include "platform/BitmapData.h"
#include "runtime/Reflect.h"

Tool::Tool() = default;
Tool::~Tool() = default;

Tool* Tool::init(Interaction* brain) {
  _brain = brain;
  return this;
}

void Tool::destroy() {
  if (!button) return;
  // The tip is looked up by its button, so it goes first. Clearing the button afterwards makes a
  // second call do nothing.
  Tooltip::remove(button.get());
  button->destroy();
  button = nullptr;
}

bool Tool::isActive() const {
  const Interaction* b = brain();
  return b && b->get_activeTool() == this && b->visible();
}

void Tool::setButton(const Class& iconClass) {
  const std::vector<Dynamic> size{Dynamic(0), Dynamic(0)};
  Ref<platform::BitmapData> icon(dynamic_cast<platform::BitmapData*>(iconClass.create(size).get()));
  // The tool owns the button and the button owns this callback; a strong reference here would keep
  // both alive for good.
  Weak<Tool> self(this);
  button = FlxSystemButton::create(
      icon,
      [self] {
        if (Ref<Tool> tool = self.lock()) tool->onButtonClicked();
      },
      true);
  button->set_toggled(true);
  // Gives "Mover (Shift)" for a tool with a shortcut and the bare name otherwise.
  Tooltip::add(button.get(), _shortcut ? _name + " (" + *_shortcut + ")" : _name);
}

void Tool::setCursor(const Ref<platform::BitmapData>& icon) {
  cursor = icon;
  if (Interaction* b = brain()) b->registerCustomCursor(_name, icon);
}

void Tool::onButtonClicked() {
  if (Ref<Interaction> b = _brain.lock()) b->setActiveTool(this);
}

Interaction* Tool::brain() const { return _brain.get(); }
