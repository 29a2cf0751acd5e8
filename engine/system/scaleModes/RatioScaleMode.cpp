/*
 * Sizes the game area from one window side and derives the other from the game's aspect ratio,
 * rounding down.
 */
#include "engine/system/scaleModes/RatioScaleMode.h"

#include <cmath>

#include "engine/FlxG.h"
#include "runtime/Reflect.h"

BT_REFLECT(RatioScaleMode, "engine.system.scaleModes.RatioScaleMode") {
  c.scriptable();
  c.ctor<bool>();
  c.field("fillScreen", &RatioScaleMode::fillScreen);
}

RatioScaleMode::RatioScaleMode(bool fill) : fillScreen(fill) {}

void RatioScaleMode::updateGameSize(int32_t width, int32_t height) {
  const double ratio = static_cast<double>(FlxG::width) / FlxG::height;
  const double realRatio = static_cast<double>(width) / height;
  // With a 1280x640 game in a 1000x600 window, 1.67 is below 2, so the width leads: 1000x500. With
  // `fillScreen` the height leads: 1200x600.
  bool scaleY = realRatio < ratio;
  if (fillScreen) scaleY = !scaleY;
  if (scaleY) {
    gameSize->set_x(width);
    gameSize->set_y(std::floor(gameSize->get_x() / ratio));
  } else {
    gameSize->set_y(height);
    gameSize->set_x(std::floor(gameSize->get_y() * ratio));
  }
}
