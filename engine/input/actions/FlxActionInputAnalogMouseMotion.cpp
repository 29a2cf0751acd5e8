/*
 * Converts successive mouse positions into scaled movement. `update` fetches the position and
 * `updateXYPosition` takes the difference from the last one, applies inversion, scale and dead
 * zone, then calls the virtual `updateValues`, where a subclass can still alter the result.
 */
#include "engine/input/actions/FlxActionInputAnalogMouseMotion.h"

#include <algorithm>
#include <cmath>

#include "engine/FlxG.h"
#include "engine/input/mouse/FlxMouse.h"

FlxActionInputAnalogMouseMotion::FlxActionInputAnalogMouseMotion(int32_t trigger, int32_t axis,
                                                                 int32_t pixelsPerUnit, double deadZone,
                                                                 bool invertY, bool invertX)
    : FlxActionInputAnalog(FlxInputDevice::MOUSE, -1, trigger, axis),
      pixelsPerUnit(std::max(pixelsPerUnit, 1)),
      deadZone(deadZone),
      invertX(invertX),
      invertY(invertY) {}

void FlxActionInputAnalogMouseMotion::update() {
  if (FlxMouse* mouse = FlxG::get_mouse().get())
    updateXYPosition(mouse->x, mouse->y);
  else
    updateXYPosition(lastX, lastY);
}

void FlxActionInputAnalogMouseMotion::updateXYPosition(double newX, double newY) {
  double dx = newX - lastX, dy = newY - lastY;
  // Stored even when the dead zone discards the movement, so slow motion does not add up across
  // updates.
  lastX = newX;
  lastY = newY;
  if (invertX) dx = -dx;
  if (invertY) dy = -dy;
  // A field written below 1 after construction still divides by at least 1.
  const double unit = std::max(pixelsPerUnit, 1);
  dx /= unit;
  dy /= unit;
  // With 10 pixels per unit and a dead zone of 0.1, a move of 25 pixels gives 2.5, 1 pixel gives
  // 0.1 and still counts, and half a pixel becomes 0.
  if (deadZone > std::abs(dx)) dx = 0;
  if (deadZone > std::abs(dy)) dy = 0;
  updateValues(dx, dy);
}
