#pragma once
// The selection tool: press, drag a rectangle, release. The sprites in the
// rectangle replace the selection; with Control held, found sprites that
// were selected are deselected and the others added. A click on empty space
// clears the selection (not with Control held, nor after the rectangle was
// cancelled). Positions are world coordinates of the default camera, taken
// from the window's pointer.

#include <vector>

#include "engine/system/debug/interaction/tools/Tool.h"

class FlxObject;
class FlxPoint;
class FlxRect;

class Pointer : public Tool {
 public:
  Pointer();
  ~Pointer() override;

  Ref<FlxPoint> _selectionStartPoint;
  Ref<FlxPoint> _selectionEndPoint;
  bool _selectionHappening = false;
  bool _selectionCancelled = false;
  // Between the two points, width and height never negative; all zero
  // while no selection runs.
  Ref<FlxRect> _selectionArea;
  // What the last completed selection found.
  std::vector<Ref<FlxObject>> _itemsInSelectionArea;

  Tool* init(Interaction* brain) override;
  void update() override;
  void draw() override;

  void startSelection();
  void stopSelection(bool findItems = true);
  // Ends the rectangle without searching; the coming release changes
  // nothing.
  void cancelSelection();
  void calculateSelectionArea();
  void handleItemAddition(const std::vector<Ref<FlxObject>>& items);
};
