#pragma once
// The top-left corner the frame-rate counter covers. The counter is drawn
// above the game at a place of its own; screens that draw at the top left
// stand their texts below it while it is shown, so that it hides none of
// them. The main sprite, which makes the counter, answers where it is.

#include <optional>

#include "platform/geom/Rectangle.h"

namespace counter_area {

// The counter's backing in the game's coordinates while it is shown; none
// while it is hidden or not made (null: there is no counter).
extern std::optional<platform::Rectangle> (*query)();

std::optional<platform::Rectangle> shown();

// Below this the counter covers nothing of the column from `left` to
// `right` (game x): `y` itself when the counter is hidden, does not reach
// that column, or ends above `y`; else `gap` below the counter's foot.
double clearY(double left, double right, double y, double gap = 4);
// Right of this the counter covers nothing of the row from `top` to
// `bottom` (game y): `x` itself when the counter is hidden, does not reach
// that row, or ends left of `x`; else `gap` right of the counter's edge.
double clearX(double top, double bottom, double x, double gap = 8);

}  // namespace counter_area
