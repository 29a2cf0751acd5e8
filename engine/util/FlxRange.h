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

  // The untyped face that access by name reads and writes as `start` and
  // `end`. A value of the wrong type is refused with an error, changing
  // nothing.
  virtual Dynamic startValue() const = 0;
  virtual Dynamic endValue() const = 0;
  virtual void setStartValue(const Dynamic& v) = 0;
  virtual void setEndValue(const Dynamic& v) = 0;
  // `set` by name: start and end (end defaults to start); returns this range.
  FlxBaseRange* setValues(const Dynamic& start, const Dynamic& end);
  // Value equality of both ends; false for no range.
  bool equalsRange(const FlxBaseRange* other) const;
};

template <class T>
class FlxRange : public FlxBaseRange {
 public:
  explicit FlxRange(T start, std::optional<T> end = std::nullopt) : start_(start), end_(end ? *end : start) {}
  FlxRange(const FlxRange& o) : FlxBaseRange(), start_(o.start_), end_(o.end_) { active = o.active; }
  FlxRange& operator=(const FlxRange& o) {
    start_ = o.start_;
    end_ = o.end_;
    active = o.active;
    return *this;
  }

  T get_start() const { return start_; }
  T set_start(T value) { return start_ = value; }
  T get_end() const { return end_; }
  T set_end(T value) { return end_ = value; }

  FlxRange& set(T newStart, std::optional<T> newEnd = std::nullopt) {
    start_ = newStart;
    end_ = newEnd ? *newEnd : newStart;
    return *this;
  }
  bool equals(const FlxRange& range) const { return start_ == range.start_ && end_ == range.end_; }
  // "(start: 3 | end: 7)".
  std::string toString() const override {
    return FlxStringUtil::getDebugString({LabelValuePair::weak("start", start_), LabelValuePair::weak("end", end_)});
  }

  Dynamic startValue() const override { return toDynamic(start_); }
  Dynamic endValue() const override { return toDynamic(end_); }
  void setStartValue(const Dynamic& v) override { start_ = convert(v, "start"); }
  void setEndValue(const Dynamic& v) override { end_ = convert(v, "end"); }

 private:
  T start_;
  T end_;

  static T convert(const Dynamic& v, const char* field) {
    T value{};
    if (!DynTraits<T>::from(v, value))
      throw Error(std::string("FlxRange.") + field + ": cannot hold " + v.toString());
    return value;
  }
};
