/*
 * Turns a press, drag and release into a change of the selection. While the button is held the end
 * point follows the pointer and the rectangle is rebuilt; the release searches the state and
 * passes the finds to handleItemAddition. Drawing shows the running rectangle, shifted from world
 * to camera coordinates.
 */
#include "engine/system/debug/interaction/tools/Pointer.h"

#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/FlxObject.h"
#include "engine/math/FlxPoint.h"
#include "engine/math/FlxRect.h"
#include "engine/system/debug/DebugGraphics.h"
#include "engine/system/debug/interaction/Interaction.h"
#include "platform/Graphics.h"

Pointer::Pointer()
    : _selectionStartPoint(make<FlxPoint>(0, 0)),
      _selectionEndPoint(make<FlxPoint>(0, 0)),
      _selectionArea(make<FlxRect>(0, 0, 0, 0)) {}
Pointer::~Pointer() = default;

Tool* Pointer::init(Interaction* brain) {
  Tool::init(brain);
  _name = "Pointer";
  setButton(GraphicCursorCross::staticClass());
  setCursor(make<GraphicCursorCross>(0, 0));
  return this;
}

void Pointer::update() {
  Interaction* b = brain();
  if (!b || !isActive()) return;
  // A press and release seen in the same step still work: the rectangle is started here and
  // finished further down.
  if (b->pointerJustPressed && !_selectionHappening) startSelection();
  if (_selectionHappening) {
    _selectionEndPoint->set(b->enginePointer->get_x(), b->enginePointer->get_y());
    calculateSelectionArea();
  }
  if (!b->pointerJustReleased) return;
  if (_selectionHappening) stopSelection(true);
  // The list was filled by stopSelection just above. A cancelled rectangle leaves it empty, as
  // startSelection cleared it, and the cancelled flag then keeps the old selection.
  if (!_itemsInSelectionArea.empty())
    handleItemAddition(_itemsInSelectionArea);
  else if (!b->keyPressed(Interaction::KEY_CONTROL) && !_selectionCancelled)
    b->clearSelection();
}

void Pointer::startSelection() {
  Interaction* b = brain();
  if (!b) return;
  _selectionHappening = true;
  _selectionCancelled = false;
  _selectionStartPoint->set(b->enginePointer->get_x(), b->enginePointer->get_y());
  _itemsInSelectionArea.clear();
}

void Pointer::calculateSelectionArea() {
  FlxRect& area = *_selectionArea;
  area.x = _selectionStartPoint->get_x();
  area.y = _selectionStartPoint->get_y();
  area.width = _selectionEndPoint->get_x() - area.x;
  area.height = _selectionEndPoint->get_y() - area.y;
  // Dragging left or up gives a negative size, which is turned round. From (100, 80) to (60, 110)
  // the width is -40, so x becomes 60 and the area is 40 by 30 at (60, 80).
  if (area.width < 0) {
    area.width = -area.width;
    area.x -= area.width;
  }
  if (area.height < 0) {
    area.height = -area.height;
    area.y -= area.height;
  }
}

void Pointer::stopSelection(bool findItems) {
  Interaction* b = brain();
  if (!_selectionHappening || !b) return;
  _selectionEndPoint->set(b->enginePointer->get_x(), b->enginePointer->get_y());
  calculateSelectionArea();
  // The search has to run before the area is reset to zero below.
  if (findItems) b->findItemsWithinState(_itemsInSelectionArea, FlxG::get_state(), *_selectionArea);
  _selectionHappening = false;
  _selectionArea->set(0, 0, 0, 0);
}

void Pointer::cancelSelection() {
  if (!_selectionHappening) return;
  // Set before the selection ends, so that a later release can tell a cancelled rectangle from a
  // click on empty space.
  _selectionCancelled = true;
  stopSelection(false);
}

void Pointer::handleItemAddition(const std::vector<Ref<FlxObject>>& items) {
  Interaction* b = brain();
  if (!b) return;
  const bool adding = b->keyPressed(Interaction::KEY_CONTROL);
  // Returns before the clearing below, so an empty list leaves the selection untouched.
  if (items.empty()) return;
  if (!adding) b->clearSelection();
  // The list may be this tool's own, which clearing the selection leaves as
  // it is; a copy keeps the walk safe whatever the group's signals do.
  const std::vector<Ref<FlxObject>> found = items;
  for (const Ref<FlxObject>& item : found) {
    // With A and B selected and B and C found, Control gives A and C; without it the selection was
    // cleared above and becomes B and C.
    if (adding && b->selectedItems->indexOf(item.get()) >= 0)
      b->selectedItems->remove(item.get());
    else
      b->selectedItems->add(item);
  }
}

void Pointer::draw() {
  Interaction* b = brain();
  if (!b) return;
  platform::Graphics* g = b->getDebugGraphics();
  if (!g) return;
  if (_selectionHappening && FlxG::camera) {
    const FlxPoint& scroll = *FlxG::camera->scroll;
    g->lineStyle(0.9, 0xBB0000);
    g->drawRect(_selectionArea->x - scroll.get_x(), _selectionArea->y - scroll.get_y(), _selectionArea->width,
                _selectionArea->height);
  }
  // Copied before returning, because the next request for the shared surface clears it.
  Interaction::drawDebugGraphicsIntoCamera();
}
