#pragma once
// A start and an end value of one type with an on/off flag (kept for its
// users). The engine uses it with 32-bit integers.
//
// Every range is also reachable by name through its untyped face,
// `FlxBaseRange` ("engine.util.FlxRange"): its start and end read as
// dynamic values, and writes of a value the range's type cannot hold are
// refused with an error. Created by name, a range holds dynamic values.

#include <optional>
#include <string>

#include "engine/util/FlxStringUtil.h"
#include "engine/util/LabelValuePair.h"
#include "runtime/Error.h"
#include "runtime/Object.h"
#include "runtime/ReflectDecl.h"

class FlxBaseRange : public Object {
  BT_CLASS(FlxBaseRange, Object)

 public:
  bool active = true;

  virtual Dynamic get_start() const = 0;
  virtual Dynamic get_end() const = 0;
  // Refuse (with an error, changing nothing) a value of the wrong type.
  virtual void set_start(const Dynamic& v) = 0;
  virtual void set_end(const Dynamic& v) = 0;
  // `set` by name: start and end (end defaults to start); returns this range.
  FlxBaseRange* setValues(const Dynamic& start, const Dynamic& end);
  // Value equality of both ends; false for no range.
  bool equalsRange(const FlxBaseRange* other) const;
};

template <class T>
class FlxRange : public FlxBaseRange {
 public:
  T start;
  T end;

  explicit FlxRange(T start, std::optional<T> end = std::nullopt) : start(start), end(end ? *end : start) {}
  FlxRange(const FlxRange& o) : FlxBaseRange(), start(o.start), end(o.end) { active = o.active; }
  FlxRange& operator=(const FlxRange& o) {
    start = o.start;
    end = o.end;
    active = o.active;
    return *this;
  }

  FlxRange& set(T newStart, std::optional<T> newEnd = std::nullopt) {
    start = newStart;
    end = newEnd ? *newEnd : newStart;
    return *this;
  }
  bool equals(const FlxRange& range) const { return start == range.start && end == range.end; }
  // "(start: 3 | end: 7)".
  std::string toString() const override {
    return FlxStringUtil::getDebugString({LabelValuePair::weak("start", start), LabelValuePair::weak("end", end)});
  }

  Dynamic get_start() const override { return toDynamic(start); }
  Dynamic get_end() const override { return toDynamic(end); }
  void set_start(const Dynamic& v) override { start = convert(v, "start"); }
  void set_end(const Dynamic& v) override { end = convert(v, "end"); }

 private:
  static T convert(const Dynamic& v, const char* field) {
    T value{};
    if (!DynTraits<T>::from(v, value))
      throw Error(std::string("FlxRange.") + field + ": cannot hold " + v.toString());
    return value;
  }
};
