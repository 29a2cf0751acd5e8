/*
 * Builds a sprite that loads a picture only when one is given, and exposes its fields by name.
 */
#include "source/menus/IconHolder.h"

#include "runtime/Reflect.h"

IconHolder::IconHolder(double x, double y, const Ref<FlxGraphic>& graphic) : FlxSprite(x, y) {
  if (graphic) loadGraphic(graphic);
}

IconHolder::~IconHolder() = default;

BT_REFLECT(IconHolder, "IconHolder") {
  c.field("songID", &IconHolder::songID);
  c.field("startY", &IconHolder::startY);
}
