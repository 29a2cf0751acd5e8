/*
 * Drives the text from the tracked sprite on each update, before the base update runs, so the
 * letters are handled at their new place.
 */
#include "source/objects/AttachedText.h"

#include "runtime/Reflect.h"

AttachedText::AttachedText(const std::string& newText, double x, double y, bool bold, double size)
    : Alphabet(0, 0, newText, bold, false, 0.05, size) {
  isMenuItem = false;
  offsetX = x;
  offsetY = y;
}

AttachedText::~AttachedText() = default;

void AttachedText::update(double elapsed) {
  FlxSprite* t = sprTracker.get();
  // A tracked sprite that has lost its scroll factor counts as destroyed: nothing is copied from
  // it, and the text keeps its last position.
  if (t && t->scrollFactor) {
    setPosition(t->get_x() + offsetX, t->get_y() + offsetY);
    if (copyVisible) set_visible(t->get_visible());
    if (copyAlpha) set_alpha(t->get_alpha());
  }
  Alphabet::update(elapsed);
}

void AttachedText::destroy() {
  sprTracker = nullptr;
  Alphabet::destroy();
}

BT_REFLECT(AttachedText, "AttachedText") {
  c.scriptable();
  c.ctor<std::string, double, double, bool, double>(defaults(std::string(), 0.0, 0.0, false, 1.0));
  c.field("offsetX", &AttachedText::offsetX);
  c.field("offsetY", &AttachedText::offsetY);
  c.field("sprTracker", &AttachedText::sprTracker).optional();
  c.field("copyVisible", &AttachedText::copyVisible);
  c.field("copyAlpha", &AttachedText::copyAlpha);
}
