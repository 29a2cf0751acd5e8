/*
 * Tests points as values and as pooled objects. A point from get stays with its holder until put,
 * while a weak one is returned by the first operation that consumes it, so many tests check the
 * pool flags next to the arithmetic. The later tests cover points that tell an owner about writes,
 * conversions to platform types and access by name.
 */
#include "engine/math/FlxPoint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "engine/math/FlxCallbackPoint.h"
#include "engine/math/FlxRect.h"
#include "runtime/Reflect.h"

namespace {
// Sets the pool up afresh before each test, so that counts of free points do not depend on what
// earlier tests put back.
struct PointFixture : ::testing::Test {
  void SetUp() override { FlxBasePoint::initClass(); }
  static int32_t free() { return FlxBasePoint::pool->length(); }
};
}  // namespace

TEST_F(PointFixture, GetPutAndWeakFollowThePoolFlags) {
  Ref<FlxPoint> p = FlxPoint::get();
  EXPECT_EQ(p->get_x(), 0);
  EXPECT_FALSE(p->_inPool);
  EXPECT_FALSE(p->_weak);
  p->set(3, 4);
  p->put();
  EXPECT_TRUE(p->_inPool);
  // A second put is ignored. Listing the point twice would let two later callers receive the same
  // object.
  p->put();
  EXPECT_EQ(free(), 1);
  EXPECT_EQ(p->get_x(), 3);  // keeps its values while free
  // The pool hands out the same object with its coordinates rewritten; the y left out becomes 0
  // instead of the old 4.
  Ref<FlxPoint> q = FlxPoint::get(5);
  EXPECT_EQ(q, p);
  EXPECT_EQ(q->get_x(), 5);
  EXPECT_EQ(q->get_y(), 0);
  q->putWeak();  // not weak: stays out
  EXPECT_EQ(free(), 0);
  Ref<FlxPoint> w = FlxPoint::weak(1, 2);
  EXPECT_TRUE(w->_weak);
  w->putWeak();
  EXPECT_TRUE(w->_inPool);
  // The weak flag is cleared on return, so it does not carry over to the next user.
  EXPECT_FALSE(w->_weak);
}

// A point built without the pool can still join it, and the next get hands out that very object.
TEST_F(PointFixture, ConstructedPointJoinsThePoolOnPut) {
  Ref<FlxPoint> p = make<FlxPoint>(7, 8);
  EXPECT_FALSE(p->_inPool);
  p->put();
  EXPECT_EQ(FlxPoint::get(), p);
}

TEST_F(PointFixture, ConsumingOperationsGiveWeakArgumentsBackOnly) {
  Ref<FlxPoint> a = FlxPoint::get(1, 1);
  Ref<FlxPoint> w = FlxPoint::weak(0, 0);
  // Coordinates that differ by 1e-7 still count as equal; a difference of 2e-7 does not.
  EXPECT_TRUE(w->equals(FlxPoint::weak(1e-7, 0)));
  EXPECT_FALSE(FlxPoint::get(0, 0)->equals(FlxPoint::weak(2e-7, 0)));
  Ref<FlxPoint> arg = FlxPoint::weak(2, 3);
  a->addPoint(arg);
  EXPECT_TRUE(arg->_inPool);
  EXPECT_EQ(arg->get_x(), 2);  // values unchanged
  EXPECT_EQ(a->get_x(), 3);
  Ref<FlxPoint> plain = FlxPoint::get(1, 1);
  a->subtractPoint(plain);
  // A point from get is not weak, so its holder must still put it back.
  EXPECT_FALSE(plain->_inPool);
  // The same weak point twice: given back once.
  FlxBasePoint::pool->preAllocate(2);
  const int32_t before = free();
  Ref<FlxPoint> twice = FlxPoint::weak(2, 5);
  Ref<FlxPoint> sum = FlxPoint::plusOp(twice, twice);
  EXPECT_EQ(sum->get_x(), 4);
  EXPECT_EQ(sum->get_y(), 10);
  // The sum must be a different object, even though its argument is given back during the same
  // call.
  EXPECT_NE(sum, twice);
  EXPECT_EQ(free(), before - 1);  // two taken, one given back
  // Looks through the free part of the pool for the same pointer, since a count alone would not
  // show which point was listed.
  int copies = 0;
  for (int32_t i = 0; i < free(); ++i) copies += FlxBasePoint::pool->_pool[i] == twice;
  EXPECT_EQ(copies, 1);
  // Angles to and from never give their argument back.
  Ref<FlxPoint> target = FlxPoint::weak(0, 1);
  EXPECT_DOUBLE_EQ(FlxPoint::get()->degreesTo(target), 90);
  EXPECT_FALSE(target->_inPool);
}

TEST_F(PointFixture, AngleBetweenIsACompassApproximation) {
  // Zero is up and angles grow clockwise. The result is exact on the axes and diagonals but not
  // between them: (2, 1) gives 120, where the true angle is about 116.6. Two equal points give 0.
  struct Case { double x, y, expected; } cases[] = {
      {0, -10, 0}, {10, 0, 90}, {0, 10, 180}, {-10, 0, -90}, {2, 1, 120}, {0, 0, 0}, {1, 1, 135}};
  Ref<FlxPoint> origin = FlxPoint::get();
  for (const Case& c : cases)
    EXPECT_NEAR(origin->angleBetween(FlxPoint::weak(c.x, c.y)), c.expected, 1e-9) << c.x << "," << c.y;
}

TEST_F(PointFixture, RotationNormalizingAndTruncation) {
  Ref<FlxPoint> p = FlxPoint::get(1, 0);
  p->rotateByDegrees(90);
  // The cosine of 90 degrees leaves this tiny remainder, and the rotation keeps it instead of
  // snapping to 0.
  EXPECT_EQ(p->get_x(), 6.123233995736766e-17);
  EXPECT_EQ(p->get_y(), 1);
  Ref<FlxPoint> pivot = FlxPoint::weak(1, 1);
  // Half a turn about (1, 1) takes (2, 1) to (0, 1).
  p->set(2, 1)->pivotDegrees(pivot, 180);
  EXPECT_NEAR(p->get_x(), 0, 1e-12);
  EXPECT_NEAR(p->get_y(), 1, 1e-12);
  EXPECT_TRUE(pivot->_inPool);
  p->set(3, 4)->normalize();
  EXPECT_NEAR(p->get_x(), 0.6, 1e-15);
  EXPECT_NEAR(p->get_y(), 0.8, 1e-15);
  // A length this small counts as zero, so normalizing leaves the point alone and its unit x reads
  // as 0.
  p->set(0, 5e-8)->normalize();
  EXPECT_EQ(p->get_y(), 5e-8);
  EXPECT_EQ(p->get_dx(), 0);
  // Only a vector longer than the limit is shortened: length 10 is halved to 5, while length 3
  // below stays.
  p->set(6, 8)->truncate(5);
  EXPECT_NEAR(p->get_x(), 3, 1e-12);
  EXPECT_NEAR(p->get_y(), 4, 1e-12);
  p->set(3, 0)->truncate(5);
  EXPECT_EQ(p->get_x(), 3);
  p->set(3, 0)->truncate(NAN);
  EXPECT_TRUE(std::isnan(p->get_x()));
  // A zero vector has no direction to stretch along, so setting its length changes nothing;
  // setting its angle afterwards has no length to turn.
  p->set(0, 0)->set_length(10);
  EXPECT_EQ(p->get_x(), 0);
  p->set_radians(1);
  EXPECT_EQ(p->get_y(), 0);
  EXPECT_DOUBLE_EQ(FlxPoint::get(0, 1)->get_degrees(), 90);
  EXPECT_DOUBLE_EQ(FlxPoint::get(-1, 0)->get_degrees(), 180);
}

TEST_F(PointFixture, TestsRoundingAndScaling) {
  // The zero test is stricter than equals, which accepts a difference of 1e-7.
  EXPECT_FALSE(FlxPoint::get(1e-7, 0)->isZero());
  EXPECT_TRUE(FlxPoint::get(1, 0)->isNormalized());
  EXPECT_FALSE(FlxPoint::get(1.001, 0)->isNormalized());
  EXPECT_FALSE(FlxPoint::get(NAN, 0)->isValid());
  Ref<FlxPoint> p = FlxPoint::get(2.5, -2.5);
  p->round();
  // Halves round up, so 2.5 becomes 3 and -2.5 becomes -2.
  EXPECT_EQ(p->get_x(), 3);
  EXPECT_EQ(p->get_y(), -2);
  p->set(-0.5, 1.5)->floor();
  EXPECT_EQ(p->get_x(), -1);
  EXPECT_EQ(p->get_y(), 1);
  p->set(1, 1)->scale(2);
  EXPECT_EQ(p->get_y(), 2);
  p->scale(2, 3);
  EXPECT_EQ(p->get_x(), 4);
  EXPECT_EQ(p->get_y(), 6);
  Ref<FlxPoint> origin = FlxPoint::get();
  // The sign tells on which side the three points turn: swapping the two arguments flips it, and
  // points on one line give 0.
  EXPECT_EQ(origin->sign(FlxPoint::weak(1, 0), FlxPoint::weak(0, 1)), 1);
  EXPECT_EQ(origin->sign(FlxPoint::weak(0, 1), FlxPoint::weak(1, 0)), -1);
  EXPECT_EQ(origin->sign(FlxPoint::weak(1, 0), FlxPoint::weak(5, 0)), 0);
  EXPECT_TRUE(FlxPoint::get(10, 10)->inRect(FlxRect::get(0, 0, 10, 10)));
}

TEST_F(PointFixture, IntersectionsAndBounces) {
  Ref<FlxPoint> dir = FlxPoint::get(1, 0);
  // The point itself is the direction of the first line and the arguments are its start, then the
  // start and direction of the second. The lines have no ends, so a direction of length 1 still
  // reaches x = 5.
  Ref<FlxPoint> hit = dir->findIntersection(FlxPoint::weak(0, 0), FlxPoint::weak(5, -5), FlxPoint::weak(0, 1));
  EXPECT_NEAR(hit->get_x(), 5, 1e-12);
  EXPECT_NEAR(hit->get_y(), 0, 1e-12);
  dir->set(2, 0);
  hit = dir->findIntersection(FlxPoint::weak(0, 1), FlxPoint::weak(5, -5), FlxPoint::weak(2, 0));
  // Parallel lines have no single crossing, which is reported as NaN coordinates.
  EXPECT_TRUE(std::isnan(hit->get_x()));
  dir->set(10, 0);
  // Here the vectors are segments with ends: (0, 0) to (10, 0) crosses (5, -5) to (5, 5) at (5,
  // 0).
  hit = dir->findIntersectionInBounds(FlxPoint::weak(0, 0), FlxPoint::weak(5, -5), FlxPoint::weak(0, 10));
  EXPECT_NEAR(hit->get_x(), 5, 1e-12);
  // The first segment now ends at x = 4, short of the crossing at 5.
  dir->set(4, 0);
  hit = dir->findIntersectionInBounds(FlxPoint::weak(0, 0), FlxPoint::weak(5, -5), FlxPoint::weak(0, 10));
  EXPECT_TRUE(std::isnan(hit->get_x()));
  dir->set(10, 0);  // second segment starts on the first: not a hit
  hit = dir->findIntersectionInBounds(FlxPoint::weak(0, 0), FlxPoint::weak(5, 0), FlxPoint::weak(0, 10));
  EXPECT_TRUE(std::isnan(hit->get_x()));
  Ref<FlxPoint> v = FlxPoint::get(3, -4);
  Ref<FlxPoint> normal = FlxPoint::weak(0, 1);
  // Only the part along the normal is reversed, so y turns from -4 to 4 and x stays 3.
  v->bounce(normal);
  EXPECT_EQ(v->get_x(), 3);
  EXPECT_EQ(v->get_y(), 4);
  EXPECT_TRUE(normal->_inPool);
  // The friction factor of 0.5 halves the part along the surface, 3 to 1.5, while the bounce
  // factor of 1 keeps the full 4.
  v->set(3, -4)->bounceWithFriction(FlxPoint::weak(0, 1), 1, 0.5);
  EXPECT_DOUBLE_EQ(v->get_x(), 1.5);
  EXPECT_DOUBLE_EQ(v->get_y(), 4);
}

TEST_F(PointFixture, CallbackPointReportsEveryWrite) {
  std::vector<std::pair<double, double>> seen;
  auto cb = [&](FlxPoint* p) { seen.emplace_back(p->get_x(), p->get_y()); };
  Ref<FlxCallbackPoint> p = make<FlxCallbackPoint>(cb);
  EXPECT_TRUE(seen.empty());  // construction calls nothing
  // Makes three calls: after x, after y and for the pair. The first sees (1, 0) because y is not
  // yet written.
  p->setBoth(1, 2);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], std::make_pair(1.0, 0.0));
  EXPECT_EQ(seen[2], std::make_pair(1.0, 2.0));
  seen.clear();
  p->set(3, 4);  // the point type's set: setters only
  EXPECT_EQ(seen.size(), 2u);
  // Neither put nor putWeak moves a callback point into the pool, so its owner keeps it.
  p->put();
  p->putWeak();
  EXPECT_FALSE(p->_inPool);
  p->destroy();
  seen.clear();
  // After destroy the callback is gone, so this write tells nobody.
  p->set_x(9);
  EXPECT_TRUE(seen.empty());
  int ys = 0;
  // With the x callback null, the pair callback stays empty too, so setBoth makes just the y call.
  Ref<FlxCallbackPoint> onlyY = make<FlxCallbackPoint>(nullptr, [&](FlxPoint*) { ++ys; });
  EXPECT_FALSE(onlyY->_setXYCallback);
  onlyY->setBoth(1, 1);
  EXPECT_EQ(ys, 1);
}

// A coordinate written from C++ or by name tells the owner once, with the
// point already holding the new value; only the by-name plain store, which
// stands for a field write, stores without telling.
TEST_F(PointFixture, CallbackPointIsToldOfACoordinateWrittenInCodeOrByName) {
  std::vector<std::pair<double, double>> seen;
  Ref<FlxCallbackPoint> p = make<FlxCallbackPoint>([&](FlxPoint* q) { seen.emplace_back(q->get_x(), q->get_y()); });
  // Wrapped as the base point type, so the writes by name have to reach the callback point's own
  // setters.
  const Dynamic byName(Ref<FlxPoint>(p.get()));
  struct Case {
    const char* what;
    std::function<void()> write;
    std::pair<double, double> expected;
    size_t calls;
  };
  // The cases share one point and run in order: each expected pair includes the coordinate left by
  // the case before.
  const Case cases[] = {
      {"set_x in code", [&] { p->set_x(3); }, {3, 0}, 1},
      {"set_y in code", [&] { p->set_y(4); }, {3, 4}, 1},
      {"x by name", [&] { Reflect::setField(byName, "x", 5, Access::Script); }, {5, 4}, 1},
      {"y by name", [&] { Reflect::setField(byName, "y", 6.5, Access::Script); }, {5, 6.5}, 1},
      {"x stored plainly by name", [&] { Reflect::setField(byName, "x", 7, Access::Code, Write::Plain); }, {7, 6.5}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    seen.clear();
    c.write();
    EXPECT_EQ(std::make_pair(p->get_x(), p->get_y()), c.expected);
    EXPECT_EQ(Reflect::field(byName, "x").asNumber(), c.expected.first);
    ASSERT_EQ(seen.size(), c.calls);
    // With no calls expected there is no first entry to compare.
    if (c.calls) {
      EXPECT_EQ(seen[0], c.expected);
    }
  }
}

TEST_F(PointFixture, PlatformPointsAndMatrices) {
  std::vector<std::pair<double, double>> seen;
  Ref<FlxCallbackPoint> cb = make<FlxCallbackPoint>([&](FlxPoint* p) { seen.emplace_back(p->get_x(), p->get_y()); });
  cb->copyFromFlash(platform::Point(2, 3));
  EXPECT_EQ(seen.size(), 3u);  // both coordinates and the pair
  platform::Point flash(1, 1);
  // Adds into the platform point it is given, so 1 + 2 = 3 appears in the argument.
  FlxPoint::get(2, 3)->addToFlash(flash);
  EXPECT_EQ(flash.x, 3);
  EXPECT_EQ(FlxPoint::get(5, 6)->copyToFlash().y, 6);
  Ref<FlxPoint> weak = FlxPoint::weak(1, 2);
  Ref<FlxPoint> diff = FlxPoint::minusFlashOp2(platform::Point(5, 5), weak);
  EXPECT_EQ(diff->get_x(), 4);
  EXPECT_TRUE(weak->_inPool);
  Ref<FlxPoint> t = FlxPoint::get(1, 2);
  t->transform(platform::Matrix(2, 0, 0, 3, 10, 20));
  // The matrix gives 2 × 1 + 10 = 12 for x and 3 × 2 + 20 = 26 for y.
  EXPECT_EQ(t->get_x(), 12);
  EXPECT_EQ(t->get_y(), 26);
}

TEST_F(PointFixture, ReachableByName) {
  Ref<Object> made = Reflect::createInstance("engine.math.FlxPoint", std::vector<Dynamic>{3.0, 4.0});
  Dynamic p(made.get());
  EXPECT_DOUBLE_EQ(Reflect::field(p, "length").asNumber(), 5);
  Reflect::setField(p, "x", 6.0);
  // The point is now (6, 4), so the distance to (6, 0) is 4.
  EXPECT_DOUBLE_EQ(Reflect::callMethod(p, "distanceTo", std::vector<Dynamic>{Dynamic(FlxPoint::get(6, 0))}).asNumber(), 4);
  // Whole coordinates are printed without a decimal point.
  EXPECT_EQ(Reflect::callMethod(p, "toString").asString(), "(x: 6 | y: 4)");
}
