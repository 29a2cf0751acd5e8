/*
 * Feeds absolute mouse coordinates and detects movement by change, because under the base's
 * non-zero test a mouse resting at (300, 200) would count as moving.
 */
#include "engine/input/actions/FlxActionInputAnalogMousePosition.h"

#include "engine/FlxG.h"
#include "engine/input/FlxInput.h"
#include "engine/input/mouse/FlxMouse.h"

void FlxActionInputAnalogMousePosition::update() {
  if (FlxMouse* mouse = FlxG::get_mouse().get())
    updateValues(mouse->x, mouse->y);
  else
    updateValues(x, y);
}

void FlxActionInputAnalogMousePosition::updateValues(double newX, double newY) {
  if (newX != x)
    xMoved->press();
  else
    xMoved->release();
  if (newY != y)
    yMoved->press();
  else
    yMoved->release();
  // Stored after the comparisons, which need the previous coordinates.
  y = newY;
  x = newX;
}
