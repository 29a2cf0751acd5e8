/*
 * Makes a text copy the position, angle and opacity of the sprite it tracks, once per update.
 */
#include "source/editors/AttachedFlxText.h"

#include "engine/FlxSprite.h"
#include "runtime/Reflect.h"

AttachedFlxText::AttachedFlxText(double x, double y, double fieldWidth, const std::optional<std::string>& text,
                                 int32_t size, bool embeddedFont)
    : FlxText(x, y, fieldWidth, text, size, embeddedFont) {}

AttachedFlxText::~AttachedFlxText() = default;

void AttachedFlxText::update(double elapsed) {
  // The base update runs first, so the tracked sprite's values have the last word. If that sprite
  // updates later in the frame, the text follows one frame behind.
  FlxText::update(elapsed);
  FlxSprite* tracked = sprTracker.get();
  // A tracked sprite that was destroyed is followed no more.
  if (!tracked || !tracked->scrollFactor) return;
  setPosition(tracked->get_x() + xAdd, tracked->get_y() + yAdd);
  set_angle(tracked->get_angle());
  set_alpha(tracked->get_alpha());
}

BT_REFLECT(AttachedFlxText, "editors.AttachedFlxText") {
  // Repeats the header's default arguments for callers that construct it by reflection; change
  // both together.
  c.ctor<double, double, double, std::optional<std::string>, int32_t, bool>(
      defaults(0.0, 0.0, 0.0, std::optional<std::string>(), int32_t{8}, true));
  c.field("sprTracker", &AttachedFlxText::sprTracker);
  c.field("xAdd", &AttachedFlxText::xAdd);
  c.field("yAdd", &AttachedFlxText::yAdd);
}
