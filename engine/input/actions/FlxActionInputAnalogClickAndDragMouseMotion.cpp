/*
 * Filters the motion computed by the parent class through the state of one mouse button. Feeding
 * zeros while it is up also releases the movement states when a drag ends.
 */
#include "engine/input/actions/FlxActionInputAnalogClickAndDragMouseMotion.h"

#include "engine/input/actions/FlxActionInputDigitalMouse.h"
#include "engine/input/mouse/FlxMouseButton.h"

void FlxActionInputAnalogClickAndDragMouseMotion::updateValues(double newX, double newY) {
  const FlxMouseButton* held = FlxActionInputDigitalMouse::buttonById(button);
  if (held && held->get_pressed())
    FlxActionInputAnalog::updateValues(newX, newY);
  else
    FlxActionInputAnalog::updateValues(0, 0);
}
