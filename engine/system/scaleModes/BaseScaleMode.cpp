/*
 * Turns a window size into a game size, a scale and an offset, then hands the offset to the
 * `moveGame` hook. onMeasure runs the whole chain, in which each step reads what earlier ones
 * stored. Changing an alignment reruns only the offset on that axis and the placement, using the
 * sizes of the last measurement.
 */
#include "engine/system/scaleModes/BaseScaleMode.h"

#include <cmath>

#include "engine/FlxG.h"
#include "runtime/Reflect.h"

void (*BaseScaleMode::moveGame)(double, double) = nullptr;

BT_REFLECT(BaseScaleMode, "engine.system.scaleModes.BaseScaleMode") {
  c.scriptable();
  c.ctor<>();
  c.field("deviceSize", &BaseScaleMode::deviceSize);
  c.field("gameSize", &BaseScaleMode::gameSize);
  c.field("scale", &BaseScaleMode::scale);
  c.field("offset", &BaseScaleMode::offset);
  c.property("horizontalAlign", &BaseScaleMode::get_horizontalAlign, &BaseScaleMode::set_horizontalAlign, &BaseScaleMode::horizontalAlign_);
  c.property("verticalAlign", &BaseScaleMode::get_verticalAlign, &BaseScaleMode::set_verticalAlign, &BaseScaleMode::verticalAlign_);
  c.method("onMeasure", &BaseScaleMode::onMeasure);
  c.method("updateGameSize", &BaseScaleMode::updateGameSize);
}

BaseScaleMode::BaseScaleMode()
    : deviceSize(make<FlxPoint>()), gameSize(make<FlxPoint>()), scale(make<FlxPoint>()), offset(make<FlxPoint>()) {}

void BaseScaleMode::onMeasure(int32_t width, int32_t height) {
  // The reset comes first because updateGameSize overrides may read these values, as
  // RatioScaleMode does, and the scale divides by them. Game and device size must both be set
  // before the offset, which is their difference.
  FlxG::width = FlxG::initialWidth;
  FlxG::height = FlxG::initialHeight;
  updateGameSize(width, height);
  updateDeviceSize(width, height);
  updateScaleOffset();
  updateGamePosition();
}

void BaseScaleMode::updateGamePosition() {
  if (FlxG::game && moveGame) moveGame(offset->get_x(), offset->get_y());
}

FlxHorizontalAlign BaseScaleMode::set_horizontalAlign(FlxHorizontalAlign value) {
  horizontalAlign_ = value;
  // `offset` is a writable field and may be null; the alignment is then stored without moving
  // anything.
  if (offset) {
    updateOffsetX();
    updateGamePosition();
  }
  return value;
}

FlxVerticalAlign BaseScaleMode::set_verticalAlign(FlxVerticalAlign value) {
  verticalAlign_ = value;
  if (offset) {
    updateOffsetY();
    updateGamePosition();
  }
  return value;
}

void BaseScaleMode::updateGameSize(int32_t width, int32_t height) { gameSize->set(width, height); }

void BaseScaleMode::updateDeviceSize(int32_t width, int32_t height) { deviceSize->set(width, height); }

void BaseScaleMode::updateScaleOffset() {
  // A game 640 wide shown 1280 wide gets a horizontal scale of 2.
  scale->set(gameSize->get_x() / FlxG::width, gameSize->get_y() / FlxG::height);
  updateOffsetX();
  updateOffsetY();
}

void BaseScaleMode::updateOffsetX() {
  switch (horizontalAlign_) {
    case FlxHorizontalAlign::LEFT: offset->set_x(0); break;
    // Rounds up to a whole pixel: a device 805 wide and a game 640 wide give 82.5, so 83. A game
    // wider than the device gets a negative offset, which cuts off both sides.
    case FlxHorizontalAlign::CENTER: offset->set_x(std::ceil((deviceSize->get_x() - gameSize->get_x()) * 0.5)); break;
    case FlxHorizontalAlign::RIGHT: offset->set_x(deviceSize->get_x() - gameSize->get_x()); break;
  }
}

void BaseScaleMode::updateOffsetY() {
  switch (verticalAlign_) {
    case FlxVerticalAlign::TOP: offset->set_y(0); break;
    case FlxVerticalAlign::CENTER: offset->set_y(std::ceil((deviceSize->get_y() - gameSize->get_y()) * 0.5)); break;
    case FlxVerticalAlign::BOTTOM: offset->set_y(deviceSize->get_y() - gameSize->get_y()); break;
  }
}
