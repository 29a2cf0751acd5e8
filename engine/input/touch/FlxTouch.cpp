/*
 * Carries a finger's position, pressure and press state for the touch manager. Events go to setXY,
 * pressInput and releaseInput, which hand the press to press_, and update advances it once per
 * step. Since destroy drops input, the press calls test it first and do nothing without it.
 */
#include "engine/input/touch/FlxTouch.h"

#include "engine/FlxG.h"
#include "engine/FlxGame.h"
#include "engine/math/FlxPoint.h"
#include "runtime/Reflect.h"

BT_REFLECT(FlxTouch, "engine.input.touch.FlxTouch") {
  c.scriptable();
  c.field("pressure", &FlxTouch::pressure).readOnly();
  c.field("input", &FlxTouch::input).readOnly();
  c.field("justPressedPosition", &FlxTouch::justPressedPosition).readOnly();
  c.field("justPressedTimeInTicks", &FlxTouch::justPressedTimeInTicks).readOnly();
  c.property("touchPointID", &FlxTouch::get_touchPointID);
  c.property("justReleased", &FlxTouch::get_justReleased);
  c.property("released", &FlxTouch::get_released);
  c.property("pressed", &FlxTouch::get_pressed);
  c.property("justPressed", &FlxTouch::get_justPressed);
  c.implements<IFlxInput>();
}

FlxTouch::FlxTouch(int32_t x, int32_t y, int32_t pointID, double pressure)
    : input(make<FlxInput>(pointID)), justPressedPosition(FlxPoint::get()) {
  // Needs only flashPoint and the pointer base, so it works before any press.
  setXY(x, y);
  this->pressure = pressure;
}

void FlxTouch::setXY(int32_t x, int32_t y) {
  flashPoint = platform::Point(x, y);
  // Without a game the stage coordinates are used unconverted.
  if (FlxG::game) flashPoint = FlxG::game->globalToLocal(flashPoint);
  setGlobalScreenPositionUnsafe(flashPoint.x, flashPoint.y);
}

void FlxTouch::recycle(int32_t x, int32_t y, int32_t pointID, double newPressure) {
  setXY(x, y);
  // A touch that was destroyed has no input, so a new one is made before the id is written.
  if (!input) input = make<FlxInput>();
  input->ID = pointID;
  resetInput();
  pressure = newPressure;
}

void FlxTouch::pressInput() {
  if (input) press_.press(*input);
}

void FlxTouch::releaseInput() {
  if (input) press_.release(*input);
}

void FlxTouch::resetInput() {
  // Clears the held press too, or a press or release of the previous finger could carry over to
  // the next one.
  press_.clear();
  if (input) input->reset();
}

void FlxTouch::update() {
  if (input) press_.update(*input, this, justPressedPosition, justPressedTimeInTicks);
}

void FlxTouch::destroy() {
  press_.clear();
  input = nullptr;
  // The point came from FlxPoint::get, so it is handed back with put, and the handle is dropped so
  // that a second destroy cannot return it twice.
  if (justPressedPosition) justPressedPosition->put();
  justPressedPosition = nullptr;
  flashPoint = platform::Point();
}
