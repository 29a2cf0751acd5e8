#pragma once
// A start and an end value of one type with an on/off flag (kept for its
// users). The engine uses it with 32-bit integers.

#include <optional>
#include <string>

#include "engine/util/FlxStringUtil.h"
#include "engine/util/LabelValuePair.h"

template <class T>
class FlxRange {
 public:
  T start;
  T end;
  bool active = true;

  explicit FlxRange(T start, std::optional<T> end = std::nullopt) : start(start), end(end ? *end : start) {}

  FlxRange& set(T newStart, std::optional<T> newEnd = std::nullopt) {
    start = newStart;
    end = newEnd ? *newEnd : newStart;
    return *this;
  }
  bool equals(const FlxRange& range) const { return start == range.start && end == range.end; }
  // "(start: 3 | end: 7)".
  std::string toString() const {
    return FlxStringUtil::getDebugString({LabelValuePair::weak("start", start), LabelValuePair::weak("end", end)});
  }
};
