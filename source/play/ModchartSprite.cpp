/*
 * Builds a sprite without a graphic, antialiased by the user's setting and marked as content's,
 * and registers it for scripts with `wasAdded`.
 */
#include "source/play/ModchartSprite.h"

#include "runtime/Reflect.h"
#include "source/core/ClientPrefs.h"

ModchartSprite::ModchartSprite(double x, double y) : FlxSprite(x, y) {
  set_antialiasing(ClientPrefs::globalAntialiasing);
  set_madeByContent(true);
}

ModchartSprite::~ModchartSprite() = default;

BT_REFLECT(ModchartSprite, "ModchartSprite") {
  c.scriptable();
  c.ctor<double, double>();
  c.field("wasAdded", &ModchartSprite::wasAdded);
}
