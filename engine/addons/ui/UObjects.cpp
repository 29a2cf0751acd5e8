// Geometry, list and object helpers of `U`: compass words, centring,
// clamping to bounds, overlap tests, grids of positions, emptying and
// copying lists, destroying whatever a value holds, fields by name.

#include <cmath>
#include <string>

#include "engine/FlxObject.h"
#include "engine/addons/ui/FlxUIButton.h"
#include "engine/addons/ui/FlxUISpriteButton.h"
#include "engine/addons/ui/U.h"
#include "engine/group/FlxTypedSpriteGroup.h"
#include "engine/text/FlxText.h"
#include "engine/math/FlxPoint.h"
#include "engine/util/FlxDestroyUtil.h"
#include "runtime/Convert.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"

namespace {

// The sign of a difference as -1 or 1; 0 when there is none.
double sign(double d) { return d > 0 ? 1 : d < 0 ? -1 : 0; }

// Scales a box about its centre: each side moves out by (size × f − size) ÷ 2.
void grow(double& pos, double& size, double factor) {
  // A side of 10 at position 0 with factor 2 becomes 20 at position -5, so its centre stays at 5.
  // A factor below 1 makes the difference negative and moves the position inwards.
  const double grown = size * factor;
  pos -= (grown - size) / 2;
  size = grown;
}

// Compares twice the distance between the centres with the summed sizes, which saves halving.
// Spans 0 to 10 and 10 to 20 give |10 - 30| = 20 against 10 + 10, so boxes that only touch count
// as meeting.
bool boxesMeet(double ax, double ay, double aw, double ah, double bx, double by, double bw, double bh) {
  return aw + bw >= std::abs((2 * ax + aw) - (2 * bx + bw)) && ah + bh >= std::abs((2 * ay + ah) - (2 * by + bh));
}

}  // namespace

// Adding 1 turns each step into a table index, so (1, -1) reads row 2, column 0 and gives "NE":
// negative dy is up.
std::string U::dirStr(int32_t dx, int32_t dy) {
  static const char* const words[3][3] = {
      {"NW", "W", "SW"},  // dx -1
      {"N", "NONE", "S"},  // dx 0
      {"NE", "E", "SE"},  // dx 1
  };
  if (dx < -1 || dx > 1) return "NONE";
  // Reached only with a valid dx, so a bad dx gives "NONE" whatever dy is, and a bad dy alone
  // gives empty text.
  if (dy < -1 || dy > 1) return "";
  return words[dx + 1][dy + 1];
}

// Points from b towards a: with a at x 50 and b at x 20 the x part is 1. Positions are compared as
// they stand, not centres.
Ref<FlxPoint> U::obj_direction(const FlxObject& a, const FlxObject& b) {
  return FlxPoint::get(sign(a.get_x() - b.get_x()), sign(a.get_y() - b.get_y()));
}

// An outer box 100 wide at x 20 puts an inner one 40 wide at 20 + 30 = 50. An inner box wider than
// the outer one hangs over equally on both sides.
void U::center(const FlxObject& outer, FlxObject& inner, bool centerX, bool centerY) {
  if (centerX) inner.set_x(outer.get_x() + (outer.get_width() - inner.get_width()) * 0.5);
  if (centerY) inner.set_y(outer.get_y() + (outer.get_height() - inner.get_height()) * 0.5);
}

// Changes the point handed in and returns the same reference. A bound that is absent or no number
// leaves its side open.
platform::Point& U::conformToBounds(platform::Point& point, const Dynamic& bounds) {
  if (bounds.isNull()) return point;
  auto bound = [&](std::string_view name) -> std::optional<double> {
    const Dynamic v = Reflect::field(bounds, name);
    return v.isNumber() ? std::optional<double>(v.asNumber()) : std::nullopt;
  };
  if (auto v = bound("min_width"); v && *v > point.x) point.x = *v;
  if (auto v = bound("min_height"); v && *v > point.y) point.y = *v;
  // The maxima come after the minima and so win a conflict: min_width 50 with max_width 30 ends at
  // 30.
  if (auto v = bound("max_width"); v && point.x > *v) point.x = *v;
  if (auto v = bound("max_height"); v && point.y > *v) point.y = *v;
  return point;
}

bool U::aabb_test(const FlxObject& a, const FlxObject& b) { return aabb_test_mult(a, b, 1, 1); }

bool U::aabb_test_mult(const FlxObject& a, const FlxObject& b, double factorA, double factorB) {
  // The boxes are local copies, so scaling them for the test leaves both objects as they are.
  double ax = a.get_x(), ay = a.get_y(), aw = a.get_width(), ah = a.get_height();
  double bx = b.get_x(), by = b.get_y(), bw = b.get_width(), bh = b.get_height();
  if (factorA != 1) {
    grow(ax, aw, factorA);
    grow(ay, ah, factorA);
  }
  if (factorB != 1) {
    grow(bx, bw, factorB);
    grow(by, bh, factorB);
  }
  return boxesMeet(ax, ay, aw, ah, bx, by, bw, bh);
}

// Both sides stay squared, which needs no square root. Touching counts: radii 2 and 3 with centres
// 5 apart give 25 >= 25.
bool U::circle_test(double x1, double y1, double r1, double x2, double y2, double r2) {
  return (r1 + r2) * (r1 + r2) >= (x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2);
}

bool U::point_circle_test(double px, double py, double cx, double cy, double r) {
  return r * r >= (px - cx) * (px - cx) + (py - cy) * (py - cy);
}

// Both ends are included and rows come first: (0,0) to (1,1) gives (0,0), (1,0), (0,1), (1,1).
std::vector<Ref<FlxPoint>> U::getLocList(int32_t xMin, int32_t yMin, int32_t xMax, int32_t yMax) {
  std::vector<Ref<FlxPoint>> out;
  if (xMin > xMax || yMin > yMax) return out;
  // Widened before subtracting, since the span between two 32-bit values may not fit 32 bits.
  const int64_t columns = int64_t(xMax) - xMin + 1, rows = int64_t(yMax) - yMin + 1;
  // Each side is checked first, so that the product cannot overflow.
  const bool tooMany = columns > kMaxListItems || rows > kMaxListItems || columns * rows > kMaxListItems;
  // A double, because the trace below also has to show products too large for 64 bits.
  const double count = static_cast<double>(columns) * static_cast<double>(rows);
  if (tooMany) {
    BT_TRACE("U.getLocList: refused " + floatToText(count) + " positions (at most " +
             intToText(kMaxListItems) + ")");
    return out;
  }
  out.reserve(static_cast<size_t>(count));
  // With 64-bit counters the loops still end when a maximum is the largest int32_t.
  for (int64_t y = yMin; y <= yMax; ++y)
    for (int64_t x = xMin; x <= xMax; ++x) out.push_back(FlxPoint::get(static_cast<double>(x), static_cast<double>(y)));
  return out;
}

void U::clearArray(const Dynamic& list) {
  DynArray* a = list.arrayBox();
  if (!a) return;
  // Holds the list while items are destroyed, as destroying one may release the last other
  // reference to it.
  Ref<DynArray> keep(a);
  while (!a->items.empty()) {
    // The slot is emptied first: destroying may walk this very list again.
    Dynamic item = std::move(a->items.back());
    a->items.back() = Dynamic();
    destroyThing(item);
    // A nested clearing of this same list may already have emptied it, and pop_back on an empty
    // vector is undefined.
    if (!a->items.empty()) a->items.pop_back();
  }
}

// Only drops the entries and does not call destroy on them, so use it for items that others still
// need.
void U::clearArraySoft(const Dynamic& list) {
  if (DynArray* a = list.arrayBox()) {
    while (!a->items.empty()) a->items.pop_back();
  }
}

Dynamic U::copy_shallow_arr(const Dynamic& list) {
  DynArray* a = list.arrayBox();
  if (!a) return Dynamic();
  return Dynamic::array(a->items);
}

// Copies two levels, so changing a row of the result leaves the source row alone. Entries that are
// no lists are taken over as they are.
Dynamic U::copy_arr_arr_i(const Dynamic& list) {
  DynArray* a = list.arrayBox();
  if (!a) return Dynamic();
  std::vector<Dynamic> out;
  out.reserve(a->items.size());
  for (const Dynamic& inner : a->items) out.push_back(inner.isArray() ? copy_shallow_arr(inner) : inner);
  return Dynamic::array(std::move(out));
}

// Calls clearArray for a list, which calls back here for each item, so nested lists are emptied
// too. Values that are not destroyable are ignored.
void U::destroyThing(const Dynamic& value) {
  if (value.isNull()) return;
  if (value.isArray()) {
    clearArray(value);
    return;
  }
  if (auto* d = dynamic_cast<IFlxDestroyable*>(value.object())) d->destroy();
}

// The default stands in for a null field only; a null object gives null, not the default.
Dynamic U::field(const Dynamic& object, std::string_view name, const Dynamic& def) {
  if (object.isNull()) return Dynamic();
  Dynamic v = Reflect::field(object, name);
  return v.isNull() ? def : v;
}

void U::setButtonLabel(IFlxUIButton* button, const std::string& text) {
  if (auto* b = dynamic_cast<FlxUIButton*>(button)) {
    if (Ref<FlxUIText> label = b->getLabel()) label->set_text(text);
    return;
  }
  auto* sb = dynamic_cast<FlxUISpriteButton*>(button);
  auto* group = sb ? dynamic_cast<FlxTypedSpriteGroupBase*>(sb->get_label().get()) : nullptr;
  const std::vector<Ref<FlxBasic>>* members = group ? group->_sprites() : nullptr;
  if (!members) return;
  // A sprite button's label is searched as a group, and only its first text member is changed.
  for (const Ref<FlxBasic>& m : *members) {
    if (auto* t = dynamic_cast<FlxText*>(m.get())) {
      t->set_text(text);
      return;
    }
  }
}
