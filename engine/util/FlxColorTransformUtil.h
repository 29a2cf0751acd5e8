#pragma once
// Tests and setters over the platform colour transform. The camera asks
// `hasRGBMultipliers` and `hasRGBAOffsets` to decide whether a quad batch
// carries colours; comparisons are plain inequality, so NaN counts as set.

#include <cstdint>

#include "platform/geom/ColorTransform.h"

class FlxColorTransformUtil {
 public:
  FlxColorTransformUtil() = delete;

  static platform::ColorTransform& setMultipliers(platform::ColorTransform& t, double red, double green,
                                                  double blue, double alpha) {
    t.redMultiplier = red;
    t.greenMultiplier = green;
    t.blueMultiplier = blue;
    t.alphaMultiplier = alpha;
    return t;
  }
  static platform::ColorTransform& setOffsets(platform::ColorTransform& t, int32_t red, int32_t green,
                                              int32_t blue, int32_t alpha) {
    t.redOffset = red;
    t.greenOffset = green;
    t.blueOffset = blue;
    t.alphaOffset = alpha;
    return t;
  }
  static bool hasRGBMultipliers(const platform::ColorTransform& t) {
    return t.redMultiplier != 1 || t.greenMultiplier != 1 || t.blueMultiplier != 1;
  }
  static bool hasRGBAMultipliers(const platform::ColorTransform& t) {
    return hasRGBMultipliers(t) || t.alphaMultiplier != 1;
  }
  static bool hasRGBOffsets(const platform::ColorTransform& t) {
    return t.redOffset != 0 || t.greenOffset != 0 || t.blueOffset != 0;
  }
  static bool hasRGBAOffsets(const platform::ColorTransform& t) { return hasRGBOffsets(t) || t.alphaOffset != 0; }
};
