#pragma once
// How a found route is shortened: not at all, by dropping points in a
// straight line, by dropping points a straight ray (tested whole, in steps,
// or as a box) lets the route skip, or by a function of the caller's. By
// name it is the enumeration "engine.path.FlxPathSimplifier", whose
// RAY_STEP, RAY_BOX and CUSTOM constructors carry their arguments.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "runtime/Dynamic.h"
#include "runtime/ReflectDecl.h"

class FlxPoint;
class FlxTypedPathfinderData;

struct FlxPathSimplifier {
  enum class Kind : int32_t { NONE, LINE, RAY, RAY_STEP, RAY_BOX, CUSTOM };
  using Points = std::vector<Ref<FlxPoint>>;
  using Custom = std::function<Points(FlxTypedPathfinderData*, Points)>;

  Kind kind = Kind::LINE;
  double resolution = 1;  // RAY_STEP
  double width = 0;       // RAY_BOX
  double height = 0;      // RAY_BOX
  Custom custom;          // CUSTOM

  static FlxPathSimplifier NONE() { return of(Kind::NONE); }
  static FlxPathSimplifier LINE() { return of(Kind::LINE); }
  static FlxPathSimplifier RAY() { return of(Kind::RAY); }
  static FlxPathSimplifier RAY_STEP(double resolution) {
    FlxPathSimplifier s = of(Kind::RAY_STEP);
    s.resolution = resolution;
    return s;
  }
  static FlxPathSimplifier RAY_BOX(double width, double height) {
    FlxPathSimplifier s = of(Kind::RAY_BOX);
    s.width = width;
    s.height = height;
    return s;
  }
  static FlxPathSimplifier CUSTOM(Custom fn) {
    FlxPathSimplifier s = of(Kind::CUSTOM);
    s.custom = std::move(fn);
    return s;
  }

  // As an enumeration value, and back (a value of another type, or with
  // arguments of the wrong kind, is refused).
  Dynamic toDynamic() const;
  static bool fromDynamic(const Dynamic& d, FlxPathSimplifier& out);

 private:
  static FlxPathSimplifier of(Kind k) {
    FlxPathSimplifier s;
    s.kind = k;
    return s;
  }
};

BT_ENUM(FlxPathSimplifier::Kind);
