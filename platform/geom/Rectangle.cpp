/*
 * Works out containment, overlap and union on edges, then turns the result back into position and
 * size; empty rectangles are settled separately.
 */
#include "platform/geom/Rectangle.h"

#include <algorithm>

namespace platform {

bool Rectangle::containsRect(const Rectangle& r) const {
  if (r.isEmpty() || isEmpty()) return false;
  return r.x >= x && r.y >= y && r.right() <= right() && r.bottom() <= bottom();
}

bool Rectangle::intersects(const Rectangle& r) const { return !intersection(r).isEmpty(); }

Rectangle Rectangle::intersection(const Rectangle& r) const {
  double l = std::max(x, r.x), t = std::max(y, r.y);
  double rr = std::min(right(), r.right()), bb = std::min(bottom(), r.bottom());
  // Edges that only touch count as no overlap: 0..10 against 10..20 gives rr = l = 10. The negated
  // tests also catch NaN.
  if (!(rr > l) || !(bb > t)) return Rectangle();
  return Rectangle(l, t, rr - l, bb - t);
}

Rectangle Rectangle::union_(const Rectangle& r) const {
  // Two empty rectangles give r as it is, position included, not a zeroed one.
  if (isEmpty()) return r;
  if (r.isEmpty()) return *this;
  double l = std::min(x, r.x), t = std::min(y, r.y);
  double rr = std::max(right(), r.right()), bb = std::max(bottom(), r.bottom());
  return Rectangle(l, t, rr - l, bb - t);
}

}  // namespace platform
