/*
 * Checks the conversions between numbers and text, and the rounding and modulo rules, against
 * fixed expected results. The tests share just the infinity and NaN constants and depend on no
 * order. Larger groups of inputs sit in tables walked by a loop whose checks do not stop at a
 * failure, so one run reports every bad row. The two directions meet in the shortest form, whose
 * text must parse back to the same double.
 */
#include "runtime/Convert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "runtime/Error.h"

namespace {
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
}  // namespace

TEST(Convert, IntToText) {
  EXPECT_EQ(intToText(0), "0");
  EXPECT_EQ(intToText(-42), "-42");
  // The minimum has no positive counterpart in 32 bits, so code that negates first and prints the
  // digits afterwards would overflow here.
  EXPECT_EQ(intToText(INT32_MIN), "-2147483648");
  EXPECT_EQ(intToText(INT32_MAX), "2147483647");
}

TEST(Convert, FloatToTextIsPercent15g) {
  struct Case {
    double v;
    const char* text;
  } cases[] = {
      {3.0, "3"},
      {0.1, "0.1"},
      {0.1 + 0.2, "0.3"},  // 15 significant digits hide the binary error
      {1e21, "1e+21"},
      {1e15, "1e+15"},
      {123456789012345.0, "123456789012345"},
      {1234567890123456.0, "1.23456789012346e+15"},
      {-0.0, "-0"},
      {-2.5, "-2.5"},
      {1e-5, "1e-05"},
      {0.0001, "0.0001"},
      {kNaN, "nan"},
      {kInf, "inf"},
      {-kInf, "-inf"},
      {-kNaN, "nan"},
  };
  // The exponent form starts at 16 integer digits: 123456789012345 has 15 and prints in full, 1e15
  // has 16 and prints as 1e+15.
  for (const Case& c : cases) EXPECT_EQ(floatToText(c.v), c.text) << c.text;
}

TEST(Convert, ShortestRoundTrip) {
  EXPECT_EQ(floatToShortest(1.0), "1");
  EXPECT_EQ(floatToShortest(6.1), "6.1");
  EXPECT_EQ(floatToShortest(0.1 + 0.2), "0.30000000000000004");
  EXPECT_EQ(floatToShortest(-0.5), "-0.5");
  EXPECT_EQ(floatToShortest(kNaN), "nan");
  for (double v : {0.1, 1.0 / 3.0, 123.456, 1e300, 5e-324, -7.25})
    EXPECT_EQ(parseFloat(floatToShortest(v)), v) << floatToShortest(v);
}

TEST(Convert, ParseInt) {
  struct Case {
    const char* text;
    std::optional<int32_t> value;
  } cases[] = {
      {"12px", 12},
      {"  -7", -7},
      {"\t\n+15", 15},
      {"0x", 0},
      {"0X1f", 31},
      {"0xFFFFFFFF", -1},
      {"0x80000000", INT32_MIN},
      {"0xFFFFFFFFF", -1},  // beyond 32 bits saturates
      {"-0x10", -16},
      {"010", 10},          // no octal
      {"2147483647", INT32_MAX},
      {"2147483648", INT32_MAX},
      {"-2147483648", INT32_MIN},
      {"-99999999999999999999", INT32_MIN},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"px", std::nullopt},
      {"-", std::nullopt},
      {"- 5", std::nullopt},
      {".5", std::nullopt},
  };
  // Hexadecimal digits fill a 32-bit pattern, so 0xFFFFFFFF is -1, while decimal clamps at the
  // int32 limits. An empty optional means no digits were found, which differs from the 0 read from
  // "0x".
  for (const Case& c : cases) EXPECT_EQ(parseInt(c.text), c.value) << '"' << c.text << '"';
}

TEST(Convert, ParseFloat) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {"1.5", 1.5},        {"  -2.25e2xyz", -225.0}, {".5", 0.5},   {"5.", 5.0},
      {"1e", 1.0},         {"1e+", 1.0},            {"+3", 3.0},   {"12px", 12.0},
      {"1e400", kInf},     {"-1e400", -kInf},       {"1e-400", 0.0}, {"0.000e999", 0.0},
      {"0.1", 0.1},
  };
  for (const Case& c : cases) EXPECT_EQ(parseFloat(c.text), c.value) << c.text;
  // NaN marks text without a leading number. It never equals itself, so these inputs need isnan
  // and cannot join the table above.
  for (const char* bad : {"", "abc", "-", ".", "-.", "e5", "inf", "nan", "  "})
    EXPECT_TRUE(std::isnan(parseFloat(bad))) << '"' << bad << '"';
  // -0.0 == 0.0 holds, so only the sign bit shows that the underflow kept the minus.
  EXPECT_TRUE(std::signbit(parseFloat("-1e-400")));
  // Hexadecimal floats read only their leading "0".
  EXPECT_EQ(parseFloat("0x1p3"), 0.0);
}

TEST(Convert, FloatToInt32) {
  struct Case {
    double v;
    int32_t expected;
  } cases[] = {
      {1.9, 1},
      {-1.9, -1},
      {2147483647.0, INT32_MAX},
      {-2147483647.0, -INT32_MAX},
      {-2147483648.0, INT32_MIN},
      {2147483648.0, INT32_MIN},  // low 32 bits of 2^31
      {4294967296.0 + 5, 5},      // wraps
      {-4294967296.0 - 5, -5},
      {3000000000.7, -1294967296},
      {kNaN, INT32_MIN},
      {kInf, INT32_MIN},
      {-kInf, INT32_MIN},
      {1e30, INT32_MIN},  // beyond 64 bits
      {-0.0, 0},
  };
  // Worked through for 3000000000.7: the fraction is dropped, then 3000000000 - 4294967296 =
  // -1294967296.
  for (const Case& c : cases) EXPECT_EQ(toInt32(c.v), c.expected) << c.v;
}

TEST(Convert, RoundHalfUp) {
  EXPECT_EQ(roundHalfUp(2.5), 3.0);
  EXPECT_EQ(roundHalfUp(-2.5), -2.0);
  EXPECT_EQ(roundHalfUp(12.5), 13.0);
  EXPECT_EQ(roundHalfUp(-0.7), -1.0);
  EXPECT_EQ(roundHalfUp(0.49999999999999994), 1.0);  // the floor(x + 0.5) rule, not std::round
}

TEST(Convert, IntModKeepsDividendSignAndRaisesOnZero) {
  EXPECT_EQ(intMod(7, 3), 1);
  EXPECT_EQ(intMod(-7, 3), -1);
  EXPECT_EQ(intMod(7, -3), 1);
  // In C++ the plain INT32_MIN % -1 is undefined, as its quotient does not fit, so this pair needs
  // its own handling.
  EXPECT_EQ(intMod(INT32_MIN, -1), 0);
  try {
    intMod(5, 0);
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "Mod by 0 Error.");
  }
}
