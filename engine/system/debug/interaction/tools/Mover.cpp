/*
 * Moves the selection by the pointer's change since the previous working step. The update step
 * picks between starting, continuing and stopping a drag, then stores the pointer for the next
 * difference.
 */
#include "engine/system/debug/interaction/tools/Mover.h"

#include "engine/FlxObject.h"
#include "engine/group/FlxTypedGroup.h"
#include "engine/math/FlxPoint.h"
#include "engine/system/debug/DebugGraphics.h"
#include "engine/system/debug/interaction/Interaction.h"
#include "engine/system/debug/interaction/tools/Pointer.h"

Mover::Mover() = default;
Mover::~Mover() = default;

Tool* Mover::init(Interaction* brain) {
  Tool::init(brain);
  // Copies the coordinates into a point of its own; sharing the window's point would make every
  // difference zero.
  _lastCursorPosition = make<FlxPoint>(brain->enginePointer->get_x(), brain->enginePointer->get_y());
  _name = "Mover";
  // Set before the button, whose tool tip is built from the name and shortcut.
  _shortcut = "Shift";
  setButton(GraphicMoverTool::staticClass());
  setCursor(make<GraphicMoverTool>(0, 0));
  return this;
}

void Mover::update() {
  Interaction* b = brain();
  if (!b || (!isActive() && !b->keyPressed(Interaction::KEY_SHIFT))) return;
  if (b->pointerPressed)
    _dragging ? doDragging() : startDragging();
  else if (b->pointerJustReleased)
    stopDragging();
  // Must come after the drag. With the pointer at 100, 104 and 109 in three pressed steps, the
  // objects move by 0, 4 and 5.
  _lastCursorPosition->set(b->enginePointer->get_x(), b->enginePointer->get_y());
}

void Mover::startDragging() {
  if (_dragging) return;
  _dragging = true;
  Interaction* b = brain();
  if (!b || isActive()) return;
  // A Shift drag shares its press with the selection tool, so a rectangle already begun is dropped
  // and the release leaves the selection as it is.
  if (auto* pointer = dynamic_cast<Pointer*>(b->get_activeTool())) pointer->cancelSelection();
}

void Mover::doDragging() {
  Interaction* b = brain();
  if (!b || !b->selectedItems) return;
  const double dx = b->enginePointer->get_x() - _lastCursorPosition->get_x();
  const double dy = b->enginePointer->get_y() - _lastCursorPosition->get_y();
  FlxTypedGroupBase& items = *b->selectedItems;
  for (int32_t i = 0; i < items.slotCount(); ++i) {
    Ref<FlxObject> object(dynamic_cast<FlxObject*>(items.slot(i)));
    if (!object) continue;
    object->set_x(object->get_x() + dx);
    object->set_y(object->get_y() + dy);
  }
}
