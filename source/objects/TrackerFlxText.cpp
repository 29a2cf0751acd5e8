/*
 * Each update rebuilds the text's position from the tracked sprite and then lets two private
 * helpers adjust it in place, so nothing builds up from one update to the next. The helpers write
 * the same x and y, which makes their order matter on a centred axis. A tracker without a scroll
 * factor or draw offset is treated like no tracker at all.
 */
#include "source/objects/TrackerFlxText.h"

#include "engine/math/FlxPoint.h"
#include "runtime/Reflect.h"
#include "source/core/Paths.h"

TrackerFlxText::TrackerFlxText(const std::string& newText, double offsetX, double offsetY, int32_t size,
                               double fieldWidth, const std::string& alignment, const std::string& font,
                               uint32_t color)
    : FlxText(0, 0, fieldWidth, newText, size) {
  offset_x = offsetX;
  offset_y = offsetY;
  set_antialiasing(false);
  setFormat(Paths::font(font), size, color, alignment);
}

TrackerFlxText::~TrackerFlxText() = default;

// Replaces the coordinate on a centred axis, so the offset set before it is lost there. A tracked
// sprite at x 100, 200 wide, puts a text 50 wide at 100 + 100 - 25 = 175.
void TrackerFlxText::centre(const FlxSprite& t) {
  if (centerX) set_x(t.get_x() + t.get_width() * 0.5 - get_width() * 0.5);
  if (centerY) set_y(t.get_y() + t.get_height() * 0.5 - get_height() * 0.5);
}

void TrackerFlxText::againstDrawOffset(const FlxSprite& t) {
  if (!offsets) return;
  set_x(get_x() - t.offset->get_x());
  set_y(get_y() - t.offset->get_y());
}

void TrackerFlxText::update(double elapsed) {
  FlxSprite* t = sprTracker.get();
  if (t && t->scrollFactor && t->offset) {
    setPosition(t->get_x() + offset_x, t->get_y() + offset_y);
    // With a centred x of 175 and a draw offset of 10, centring first ends at 165; centring last
    // overwrites the shift and ends at 175.
    if (isOffsetsCenter) {
      centre(*t);
      againstDrawOffset(*t);
    } else {
      againstDrawOffset(*t);
      centre(*t);
    }
    if (copyVisible) set_visible(t->get_visible());
    if (copyAlpha) set_alpha(t->get_alpha());
    // Comes after the placing, so the centring above still used the previous width.
    if (copyWidth) set_fieldWidth(t->get_width());
  }
  FlxText::update(elapsed);
}

void TrackerFlxText::destroy() {
  sprTracker = nullptr;
  FlxText::destroy();
}

BT_REFLECT(TrackerFlxText, "TrackerFlxText") {
  c.scriptable();
  c.ctor<std::string, double, double, int32_t, double, std::string, std::string, uint32_t>(
      defaults(0.0, 0.0, int32_t(32), 0.0, std::string("left"), std::string("FingerPaint-Regular.ttf"),
               uint32_t(0xFF000000u)));
  c.field("centerX", &TrackerFlxText::centerX);
  c.field("centerY", &TrackerFlxText::centerY);
  c.field("offset_x", &TrackerFlxText::offset_x);
  c.field("offset_y", &TrackerFlxText::offset_y);
  c.field("offsets", &TrackerFlxText::offsets);
  c.field("isOffsetsCenter", &TrackerFlxText::isOffsetsCenter);
  c.field("sprTracker", &TrackerFlxText::sprTracker).optional();
  c.field("copyVisible", &TrackerFlxText::copyVisible);
  c.field("copyAlpha", &TrackerFlxText::copyAlpha);
  c.field("copyWidth", &TrackerFlxText::copyWidth);
}
