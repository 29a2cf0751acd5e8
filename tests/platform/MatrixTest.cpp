/*
 * Checks the 2D affine matrix by building transforms, sending points through them and comparing
 * either the mapped points or the six fields. A point maps to x' = a*x + c*y + tx and y' = b*x +
 * d*y + ty, and each new operation acts on the result of the ones before it, so call order
 * matters. Most operations change the matrix in place, so tests that still need the old value copy
 * it first.
 */
#include "platform/geom/Matrix.h"

#include <gtest/gtest.h>

#include <cmath>

using platform::Matrix;
using platform::Point;

namespace {

constexpr double kPi = 3.141592653589793;

void expectMatrix(const Matrix& m, double a, double b, double c, double d, double tx, double ty,
                  double eps = 1e-12) {
  EXPECT_NEAR(m.a, a, eps);
  EXPECT_NEAR(m.b, b, eps);
  EXPECT_NEAR(m.c, c, eps);
  EXPECT_NEAR(m.d, d, eps);
  EXPECT_NEAR(m.tx, tx, eps);
  EXPECT_NEAR(m.ty, ty, eps);
}

TEST(MatrixTest, OperationsApplyAfterTheExistingTransform) {
  // The sprite drawing order: translate(-origin), scale, translate(position).
  Matrix m;
  m.translate(-5, -5);
  m.scale(2, 2);
  m.translate(100, 100);
  // The offset is scaled as well: -5 * 2 + 100 = 90.
  expectMatrix(m, 2, 0, 0, 2, 90, 90);
  Point p = m.transformPoint({5, 5});
  EXPECT_DOUBLE_EQ(p.x, 100);
  EXPECT_DOUBLE_EQ(p.y, 100);

  // Rotating by 90 degrees after scaling turns x into y.
  Matrix r;
  r.scale(2, 3);
  r.rotate(kPi / 2);
  Point q = r.transformPoint({1, 0});
  EXPECT_NEAR(q.x, 0, 1e-12);
  EXPECT_NEAR(q.y, 2, 1e-12);
  // (0, 1) scales to (0, 3), and the quarter turn then carries it to (-3, 0).
  Point q2 = r.transformPoint({0, 1});
  EXPECT_NEAR(q2.x, -3, 1e-12);
  EXPECT_NEAR(q2.y, 0, 1e-12);
}

TEST(MatrixTest, RotateWithTrigTurnsPointsAfterTheTransform) {
  // Cosine and sine of a quarter turn: a translated point lands a quarter
  // turn further round the origin, (1, 0) + (2, 3) = (3, 3) -> (-3, 3).
  Matrix quarter(1, 0, 0, 1, 2, 3);
  quarter.rotateWithTrig(0, 1);
  Point p = quarter.transformPoint({1, 0});
  EXPECT_DOUBLE_EQ(p.x, -3);
  EXPECT_DOUBLE_EQ(p.y, 3);

  // The 3-4-5 triangle's angle (cos 0.6, sin 0.8): (5, 0) turns to (3, 4),
  // and (0, 5) to (-4, 3); lengths are kept.
  Matrix m;
  m.rotateWithTrig(0.6, 0.8);
  Point a = m.transformPoint({5, 0}), b = m.transformPoint({0, 5});
  EXPECT_NEAR(a.x, 3, 1e-12);
  EXPECT_NEAR(a.y, 4, 1e-12);
  EXPECT_NEAR(b.x, -4, 1e-12);
  EXPECT_NEAR(b.y, 3, 1e-12);
}

TEST(MatrixTest, ConcatAppliesTheArgumentSecond) {
  Matrix scale2(2, 0, 0, 2, 0, 0);
  Matrix shift(1, 0, 0, 1, 10, 0);

  Matrix m = scale2;
  m.concat(shift);  // scale, then shift
  Point p = m.transformPoint({1, 1});
  EXPECT_DOUBLE_EQ(p.x, 12);
  EXPECT_DOUBLE_EQ(p.y, 2);

  Matrix n = shift;
  n.concat(scale2);  // shift, then scale
  Point q = n.transformPoint({1, 1});
  // The shift is doubled here: (1 + 10) * 2 = 22, against 1 * 2 + 10 = 12 above.
  EXPECT_DOUBLE_EQ(q.x, 22);
  EXPECT_DOUBLE_EQ(q.y, 2);

  // Twelve different entries make a swapped row or column show up; the result is 25, 28, 57, 64,
  // 100, 112.
  Matrix general(1, 2, 3, 4, 5, 6);
  general.concat(Matrix(7, 8, 9, 10, 11, 12));
  expectMatrix(general, 1 * 7 + 2 * 9, 1 * 8 + 2 * 10, 3 * 7 + 4 * 9, 3 * 8 + 4 * 10,
               5 * 7 + 6 * 9 + 11, 5 * 8 + 6 * 10 + 12);
}

TEST(MatrixTest, InvertUndoesTheTransform) {
  Matrix m;
  m.createBox(2, 4, 0.3, 10, -7);
  Matrix inv = m;
  ASSERT_TRUE(inv.invert());
  Point p = inv.transformPoint(m.transformPoint({3.5, -2}));
  EXPECT_NEAR(p.x, 3.5, 1e-12);
  EXPECT_NEAR(p.y, -2, 1e-12);
  Matrix both = m;
  both.concat(inv);
  expectMatrix(both, 1, 0, 0, 1, 0, 0, 1e-12);
}

TEST(MatrixTest, SingularMatrixCollapsesInsteadOfProducingInfinities) {
  Matrix m(1, 2, 2, 4, 3, 5);  // determinant 0
  EXPECT_FALSE(m.isInvertible());
  EXPECT_FALSE(m.invert());
  // The linear part becomes zero and the translation is negated, so every point lands on (-3, -5).
  expectMatrix(m, 0, 0, 0, 0, -3, -5);
  Point p = m.transformPoint({100, 200});
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));

  Matrix zeroScale;
  zeroScale.scale(0, 1);
  EXPECT_FALSE(zeroScale.invert());
}

TEST(MatrixTest, CreateBoxAndGradientBox) {
  Matrix box;
  box.createBox(2, 3, kPi / 2, 10, 20);
  // The box turns first and scales second: (1, 0) goes to (0, 1), then (0, 3). Calling scale(2, 3)
  // and then rotate would give b = 2 and c = -3 instead.
  expectMatrix(box, 0, 3, -2, 0, 10, 20);

  // The gradient square -819.2..819.2 lands on the box (10, 20, 200, 100).
  Matrix g;
  g.createGradientBox(200, 100, 0, 10, 20);
  // The translation is the box's centre: 10 + 200 / 2 = 110 and 20 + 100 / 2 = 70.
  expectMatrix(g, 200 / 1638.4, 0, 0, 100 / 1638.4, 110, 70);
  Point tl = g.transformPoint({-819.2, -819.2});
  Point br = g.transformPoint({819.2, 819.2});
  EXPECT_NEAR(tl.x, 10, 1e-9);
  EXPECT_NEAR(tl.y, 20, 1e-9);
  EXPECT_NEAR(br.x, 210, 1e-9);
  EXPECT_NEAR(br.y, 120, 1e-9);

  // Rotated a quarter turn, the gradient's x axis runs down the box.
  Matrix v;
  v.createGradientBox(10, 100, kPi / 2, 0, 0);
  Point top = v.transformPoint({-819.2, 0});
  Point bottom = v.transformPoint({819.2, 0});
  // The centre is (5, 50), and 819.2 * 100 / 1638.4 = 50 reaches from there to y = 0 and y = 100.
  EXPECT_NEAR(top.x, 5, 1e-9);
  EXPECT_NEAR(top.y, 0, 1e-9);
  EXPECT_NEAR(bottom.y, 100, 1e-9);
}

TEST(MatrixTest, DeltaTransformIgnoresTranslation) {
  Matrix m(2, 0, 0, 3, 50, 60);
  Point p = m.deltaTransformPoint({1, 1});
  EXPECT_DOUBLE_EQ(p.x, 2);
  EXPECT_DOUBLE_EQ(p.y, 3);
  // These two do add the translation: 2 + 50 = 52 and 3 + 60 = 63.
  EXPECT_DOUBLE_EQ(m.transformX(1, 1), 52);
  EXPECT_DOUBLE_EQ(m.transformY(1, 1), 63);
}

}  // namespace
