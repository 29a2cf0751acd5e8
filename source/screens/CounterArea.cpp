/*
 * Moves a screen coordinate past the rectangle that a replaceable function pointer reports, and
 * returns it unchanged while no function is set.
 */
#include "source/screens/CounterArea.h"

#include <algorithm>

namespace counter_area {

std::optional<platform::Rectangle> (*query)() = nullptr;

std::optional<platform::Rectangle> shown() { return query ? query() : std::nullopt; }

double clearY(double left, double right, double y, double gap) {
  const std::optional<platform::Rectangle> area = shown();
  if (!area || area->width <= 0 || area->height <= 0) return y;
  if (right <= area->x || left >= area->x + area->width) return y;
  // A counter at y 3, 20 high, with gap 4 moves a text at y 10 to 27; one at 40 stays.
  return std::max(y, area->y + area->height + gap);
}

double clearX(double top, double bottom, double x, double gap) {
  const std::optional<platform::Rectangle> area = shown();
  if (!area || area->width <= 0 || area->height <= 0) return x;
  if (bottom <= area->y || top >= area->y + area->height) return x;
  return std::max(x, area->x + area->width + gap);
}

}  // namespace counter_area
