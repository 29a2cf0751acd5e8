#pragma once
// Drags the selected objects with the mouse: while it is the active tool,
// or with any tool while Shift is held. The first step of a press only
// starts the drag; from the next step on the objects move by the pointer's
// movement between consecutive working steps (steps in which the mover is
// active or Shift is held; in other steps it keeps its state).

#include "engine/system/debug/interaction/tools/Tool.h"

class FlxPoint;

class Mover : public Tool {
 public:
  Mover();
  ~Mover() override;

  bool _dragging = false;
  // The window's pointer at the end of the previous working step.
  Ref<FlxPoint> _lastCursorPosition;

  Tool* init(Interaction* brain) override;
  void update() override;

  void startDragging();
  void doDragging();
  void stopDragging() { _dragging = false; }
};
