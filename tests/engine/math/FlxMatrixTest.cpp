/*
 * Checks matrix rotations twice: directly on the C++ value, then through reflection on the object
 * that wraps it. Both halves flatten a matrix into the same six-number list, so the results can be
 * compared exactly. The second half keeps changing one matrix, so each expected list depends on
 * the calls before it.
 */
#include "engine/math/FlxMatrix.h"

#include <gtest/gtest.h>

#include "runtime/Reflect.h"

namespace {
using List = std::vector<Dynamic>;

std::vector<double> values(const FlxMatrix& m) { return {m.a, m.b, m.c, m.d, m.tx, m.ty}; }
// Reads the fields by name, in the same order as the overload above, so a field missing from
// reflection fails here too.
std::vector<double> values(const Dynamic& m) {
  std::vector<double> out;
  for (const char* f : {"a", "b", "c", "d", "tx", "ty"}) out.push_back(Reflect::field(m, f).asNumber());
  return out;
}
}  // namespace

TEST(FlxMatrix, QuarterAndHalfTurnsAreExact) {
  FlxMatrix m;
  m.rotateByPositive90();
  EXPECT_EQ(values(m), (std::vector<double>{0, 1, -1, 0, 0, 0}));
  EXPECT_EQ(m.transformX(1, 0), 0);
  EXPECT_EQ(m.transformY(1, 0), 1);

  // Six different numbers are used so that a swapped field or a wrong sign changes the result.
  FlxMatrix start(2, 3, 5, 7, 11, 13), twice = start, half = start, four = start;
  twice.rotateByPositive90().rotateByPositive90();
  half.rotateBy180();
  EXPECT_EQ(values(twice), values(half));
  four.rotateByPositive90().rotateByPositive90().rotateByPositive90().rotateByPositive90();
  EXPECT_EQ(values(four), values(start));
  FlxMatrix neg = start;
  neg.rotateByNegative90().rotateByPositive90();
  EXPECT_EQ(values(neg), values(start));
  FlxMatrix same = start;
  // The arguments are cosine and sine: (1, 0) is no turn, and (0, -1) below is a quarter turn
  // backwards.
  same.rotateWithTrig(1, 0);
  EXPECT_EQ(values(same), values(start));
  FlxMatrix trig = start;
  trig.rotateWithTrig(0, -1);
  FlxMatrix quarter = start;
  quarter.rotateByNegative90();
  EXPECT_EQ(values(trig), values(quarter));
}

TEST(FlxMatrix, ReachableByNameWithPlatformOperations) {
  Dynamic m(Reflect::createInstance("engine.math.FlxMatrix"));
  EXPECT_EQ(values(m), (std::vector<double>{1, 0, 0, 1, 0, 0}));
  Dynamic t(Reflect::createInstance("engine.math.FlxMatrix", List{1, 0, 0, 1, 10, 20}));
  // Each result includes the translation: 2 + 10 = 12 for x and 3 + 20 = 23 for y.
  EXPECT_EQ(Reflect::callMethod(t, "transformX", List{2, 3}).asNumber(), 12);
  EXPECT_EQ(Reflect::callMethod(t, "transformY", List{2, 3}).asNumber(), 23);

  // Rotations return the matrix itself.
  EXPECT_EQ(Reflect::callMethod(m, "rotateByPositive90").object(), m.object());
  EXPECT_EQ(values(m), (std::vector<double>{0, 1, -1, 0, 0, 0}));
  Reflect::callMethod(m, "rotateBy180");
  // Completes the circle: 90 degrees from before, 180 from the last call and 90 from this one give
  // the identity.
  Reflect::callMethod(m, "rotateWithTrig", List{0, 1});
  EXPECT_EQ(values(m), (std::vector<double>{1, 0, 0, 1, 0, 0}));

  // Fields write through; other names reach the platform matrix.
  Reflect::setField(m, "tx", 4.5, Access::Script);
  // Reads the wrapped matrix directly to show that the write by name reached it and not a separate
  // field.
  EXPECT_EQ(m.objectAs<FlxMatrixObject>()->matrix.tx, 4.5);
  EXPECT_THROW(Reflect::setField(m, "a", "wide", Access::Script), Error);
  Reflect::callMethod(m, "translate", List{1, 2});
  EXPECT_EQ(values(m), (std::vector<double>{1, 0, 0, 1, 5.5, 2}));
  Reflect::callMethod(m, "scale", List{2, 3});
  // Scaling multiplies the translation as well: 5.5 × 2 = 11 and 2 × 3 = 6.
  EXPECT_EQ(values(m), (std::vector<double>{2, 0, 0, 3, 11, 6}));
  Dynamic copy = Reflect::callMethod(m, "clone");
  EXPECT_NE(copy.object(), m.object());
  EXPECT_TRUE(Reflect::callMethod(m, "equals", List{copy}).asBool());
  // Inverting the clone leaves the source matrix alone, so joining the two cancels out to the
  // identity.
  Reflect::callMethod(copy, "invert");
  Reflect::callMethod(m, "concat", List{copy});
  EXPECT_EQ(values(m), (std::vector<double>{1, 0, 0, 1, 0, 0}));
  EXPECT_THROW(Reflect::callMethod(m, "concat", List{3}), Error);
  Reflect::callMethod(m, "setTo", List{1, 2, 3, 4, 5, 6});
  Reflect::callMethod(m, "identity");
  EXPECT_EQ(values(m), (std::vector<double>{1, 0, 0, 1, 0, 0}));
}
