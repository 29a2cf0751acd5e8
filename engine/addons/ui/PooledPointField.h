#pragma once
// A point field that its widget gives back to the point pool when it goes
// (a button's resize point, a list's button offsets). Written by name, the
// widget keeps a pooled copy of the written point, so the writer's point
// never goes to the pool while the writer still holds it.

#include <string>

#include "runtime/Dynamic.h"

class FlxPoint;

// Puts back the point `field` holds and stores a pooled copy of `value`; a
// null value stores a pooled (0, 0) when `zeroWhenNull`, else nothing. A
// value that is no point is refused with an error naming `what`. Returns the
// stored point.
Dynamic writePooledPointCopy(Ref<FlxPoint>& field, const Dynamic& value, const std::string& what, bool zeroWhenNull);
