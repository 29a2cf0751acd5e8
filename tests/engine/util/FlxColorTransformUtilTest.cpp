// The colour-transform tests that decide a quad batch's colour flags, and
// the setters.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/util/FlxColorTransformUtil.h"

using platform::ColorTransform;

TEST(FlxColorTransformUtilTest, EachTestLooksOnlyAtItsOwnChannels) {
  struct Case {
    const char* what;
    ColorTransform t;
    bool rgbMultipliers, rgbaMultipliers, rgbOffsets, rgbaOffsets;
  };
  // NaN differs from both 1 and 0, so it must count as a change; a check built on less-than or
  // greater-than would miss it.
  const double nan = std::nan("");
  const Case cases[] = {
      {"identity", ColorTransform(), false, false, false, false},
      {"alpha multiplier 0.5 only", ColorTransform(1, 1, 1, 0.5), false, true, false, false},
      {"blue multiplier 0", ColorTransform(1, 1, 0, 1), true, true, false, false},
      {"alpha offset 10 only", ColorTransform(1, 1, 1, 1, 0, 0, 0, 10), false, false, false, true},
      {"green offset -1", ColorTransform(1, 1, 1, 1, 0, -1, 0, 0), false, false, true, true},
      {"a multiplier that is not a number", ColorTransform(nan, 1, 1, 1), true, true, false, false},
      {"an offset that is not a number", ColorTransform(1, 1, 1, 1, 0, 0, nan, 0), false, false, true, true},
  };
  // The RGBA tests cover the same three channels plus alpha, so a row that sets an RGB flag sets
  // its RGBA flag too. An alpha multiplier of 0.5 sets just the RGBA multiplier flag.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(FlxColorTransformUtil::hasRGBMultipliers(c.t), c.rgbMultipliers);
    EXPECT_EQ(FlxColorTransformUtil::hasRGBAMultipliers(c.t), c.rgbaMultipliers);
    EXPECT_EQ(FlxColorTransformUtil::hasRGBOffsets(c.t), c.rgbOffsets);
    EXPECT_EQ(FlxColorTransformUtil::hasRGBAOffsets(c.t), c.rgbaOffsets);
  }
}

TEST(FlxColorTransformUtilTest, SettersChangeOneGroupAndReturnTheTransform) {
  ColorTransform t(0.1, 0.2, 0.3, 0.4, 5, 6, 7, 8);
  // Comparing addresses proves that the setter hands back the very object it changed, not an equal
  // copy, so calls can be chained.
  EXPECT_EQ(&FlxColorTransformUtil::setOffsets(t, 255, 0, 0, 0), &t);
  // The four offsets are replaced while the multipliers given at construction stay as they were.
  EXPECT_EQ(t, ColorTransform(0.1, 0.2, 0.3, 0.4, 255, 0, 0, 0));
  EXPECT_EQ(&FlxColorTransformUtil::setMultipliers(t, 1, 0.5, 0.25, 0), &t);
  EXPECT_EQ(t, ColorTransform(1, 0.5, 0.25, 0, 255, 0, 0, 0));
}
