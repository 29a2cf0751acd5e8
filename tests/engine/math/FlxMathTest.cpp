/*
 * Pins the number helpers at the inputs where they are easiest to break: halves, crossed or absent
 * limits, range ends, NaN and tolerances. The cases are independent of each other and keep no
 * state.
 */
#include "engine/math/FlxMath.h"

#include <gtest/gtest.h>

#include <cmath>

#include "runtime/Error.h"

TEST(FlxMath, RoundingClampingAndWrapping) {
  // Halves go up, so -2.5 becomes -2, and a negative precision rounds to a whole number.
  struct Case { double value; int32_t precision; double expected; } rounds[] = {
      {1.2345, 2, 1.23}, {1.235, 2, 1.24}, {2.5, 0, 3}, {-2.5, 0, -2}, {7.6, -1, 8}};
  for (const Case& c : rounds) EXPECT_DOUBLE_EQ(FlxMath::roundDecimal(c.value, c.precision), c.expected);
  // With crossed limits the upper one wins.
  EXPECT_EQ(FlxMath::bound(5, 10, 1), 1);
  EXPECT_EQ(FlxMath::bound(5, std::nullopt, 3), 3);
  EXPECT_TRUE(FlxMath::inBounds(5, std::nullopt, 5));
  EXPECT_FALSE(FlxMath::inBounds(5, 6, std::nullopt));
  // Both ends belong to the range, so 0 to 9 has ten values and 12 becomes 2.
  EXPECT_EQ(FlxMath::wrap(-1, 0, 9), 9);
  EXPECT_EQ(FlxMath::wrap(12, 0, 9), 2);
  EXPECT_EQ(FlxMath::wrap(-10, 0, 9), 0);
  EXPECT_EQ(FlxMath::wrap(330, 0, 359), 330);
  try {
    // The range from 3 to 2 has 2 - 3 + 1 = 0 values, hence the modulo error.
    FlxMath::wrap(5, 3, 2);
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "Mod by 0 Error.");
  }
  EXPECT_EQ(FlxMath::maxAdd(5, 10, 12), 12);
  EXPECT_EQ(FlxMath::maxAdd(5, -10, 12), 0);
  EXPECT_EQ(FlxMath::maxAdd(5, -10, 12, -3), -3);
}

TEST(FlxMath, ParityComparisonAndSigns) {
  // The fraction is dropped before the parity test.
  EXPECT_TRUE(FlxMath::isOdd(3.9));
  EXPECT_TRUE(FlxMath::isOdd(-3.5));
  EXPECT_TRUE(FlxMath::isEven(-0.5));
  EXPECT_EQ(FlxMath::numericComparison(1, 2), -1);
  EXPECT_EQ(FlxMath::numericComparison(2, 1), 1);
  EXPECT_EQ(FlxMath::numericComparison(1, 1), 0);
  EXPECT_EQ(FlxMath::numericComparison(NAN, 1), 0);
  EXPECT_EQ(FlxMath::signOf(0), 1);
  EXPECT_FALSE(FlxMath::sameSign(0, -1));
  EXPECT_TRUE(FlxMath::pointInCoordinates(10, 10, 0, 0, 10, 10));
  EXPECT_FALSE(FlxMath::pointInCoordinates(10.0001, 10, 0, 0, 10, 10));
  EXPECT_TRUE(FlxMath::equal(1, 1.00000005));
  EXPECT_FALSE(FlxMath::equal(1, 1.0000003));
  // The double nearest 1.0000001 lies slightly more than 1e-7 above 1.
  EXPECT_FALSE(FlxMath::equal(1, 1.0000001));
  EXPECT_EQ(FlxMath::getDecimals(1.25), 2);
  EXPECT_EQ(FlxMath::getDecimals(3), 0);
  EXPECT_EQ(FlxMath::absInt(-2147483647), 2147483647);
}

TEST(FlxMath, FastSineFollowsItsPolynomial) {
  EXPECT_DOUBLE_EQ(FlxMath::fastSin(M_PI / 2), 0.5 * (3.1 + 0.5 * (0.5 + 0.5 * (-7.2 + 1.8))) + 0 * 0);
  EXPECT_EQ(FlxMath::fastCos(0), FlxMath::fastSin(1.570796327));
  // The sweep covers more than three turns each way, so angle wrapping is tested too.
  for (double n = -20; n <= 20; n += 0.37) EXPECT_NEAR(FlxMath::fastSin(n), std::sin(n), 0.0012) << n;
}
