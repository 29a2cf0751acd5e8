/*
 * Builds an invisible rectangle whose size is kept apart from its one-pixel graphic.
 */
#include "engine/addons/ui/FlxUIRegion.h"

#include <cmath>

#include "runtime/Reflect.h"

FlxUIRegion::FlxUIRegion(double x, double y, double width, double height) : FlxUIWidget<FlxSprite>(x, y) {
  broadcastToFlxUI = true;
  // Comes before the sizes are set, because loading a graphic resets the hit box to the graphic's
  // size.
  makeGraphic(1, 1, 0);
  // `!(v >= 1)` also catches NaN.
  FlxSprite::set_width(!(width >= 1) ? 1 : width);
  FlxSprite::set_height(!(height >= 1) ? 1 : height);
}

void FlxUIRegion::resize(double width, double height) {
  // On a 16 by 16 region, (NaN, 40) gives 16 by 40.
  if (!std::isnan(width)) FlxSprite::set_width(width);
  if (!std::isnan(height)) FlxSprite::set_height(height);
}

BT_REFLECT(FlxUIRegion, "engine.addons.ui.FlxUIRegion") {
  c.scriptable();
  c.ctor<double, double, double, double>(defaults(16.0, 16.0));
  c.method("resize", &FlxUIRegion::resize);
  c.implements<IFlxUIWidget>();
  c.implements<IResizable>();
}
