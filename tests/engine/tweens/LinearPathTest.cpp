// Polyline paths: lengths as sums of segment lengths, the progress table,
// positions at known fractions in both directions, the table kept until
// points are added, point lookup, giving the points back, and paths of one
// point, of coincident points and with segments of no length.
#include "engine/tweens/motion/LinearPath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "MotionTestEnv.h"
#include "engine/FlxObject.h"
#include "engine/math/FlxPoint.h"
#include "runtime/Reflect.h"

namespace {

class LinearPathTest : public MotionTestEnv {
 protected:
  std::vector<Ref<FlxPoint>> points(std::initializer_list<std::pair<double, double>> xy) {
    std::vector<Ref<FlxPoint>> out;
    for (auto [x, y] : xy) out.push_back(make<FlxPoint>(x, y));
    return out;
  }
  Ref<FlxObject> object = make<FlxObject>();
};

TEST_F(LinearPathTest, LengthIsTheSumOfTheSegmentsAndPositionsFollowTheTable) {
  auto pts = points({{0, 0}, {100, 0}, {100, 100}});
  auto path = manager->linearPath(object.get(), &pts, 4);
  EXPECT_EQ(path->distance, 200);
  EXPECT_EQ(path->_pointT, (std::vector<double>{0, 0.5, 1}));
  EXPECT_EQ(path->_speed, 50);
  const double expected[][2] = {{50, 0}, {100, 0}, {100, 50}, {100, 100}};
  for (const auto& e : expected) {
    run(1);
    EXPECT_DOUBLE_EQ(path->x, e[0]);
    EXPECT_DOUBLE_EQ(path->y, e[1]);
    EXPECT_EQ(object->get_x(), path->x);  // a path places its object at once
    EXPECT_EQ(object->get_y(), path->y);
  }
  // A 3-4-5 and a 6-8-10 step: 15 in all; by speed 5, three seconds.
  auto pts2 = points({{0, 0}, {3, 4}, {9, 12}});
  auto bySpeed = manager->linearPath(object.get(), &pts2, 5, false);
  EXPECT_EQ(bySpeed->distance, 15);
  EXPECT_EQ(bySpeed->duration, 3);
  EXPECT_EQ(bySpeed->_speed, 5);
}

TEST_F(LinearPathTest, BackwardStartsAtTheLastPointAndEndsAtTheFirst) {
  auto pts = points({{0, 0}, {100, 0}, {100, 100}});
  TweenOptions o;
  o.type = FlxTween::BACKWARD;
  auto path = manager->linearPath(object.get(), &pts, 4, true, o);
  EXPECT_EQ(path->_index, 2);
  const double expected[][2] = {{100, 50}, {100, 0}, {50, 0}, {0, 0}};
  for (const auto& e : expected) {
    run(1);
    EXPECT_DOUBLE_EQ(path->x, e[0]);
    EXPECT_DOUBLE_EQ(path->y, e[1]);
  }
}

TEST_F(LinearPathTest, TheTableIsRebuiltOnlyAfterPointsWereAdded) {
  auto path = make<LinearPath>(TweenOptions{}, manager.get());
  path->addPoint(0, 0)->addPoint(10, 0);
  path->setMotion(1);
  EXPECT_EQ(path->_pointT, (std::vector<double>{0, 1}));
  path->_pointT[1] = 0.25;  // a table that is current is left alone
  path->updatePath();
  EXPECT_EQ(path->_pointT[1], 0.25);
  path->addPoint(10, 30);
  EXPECT_EQ(path->_pointD, (std::vector<double>{0, 10, 40}));
  path->updatePath();
  EXPECT_EQ(path->_pointT, (std::vector<double>{0, 0.25, 1}));
}

TEST_F(LinearPathTest, PointsByIndexWrapAndNegativeIndexesGiveNull) {
  auto path = make<LinearPath>(TweenOptions{}, manager.get());
  EXPECT_THROW(path->getPoint(0), Error);
  path->addPoint(1, 1)->addPoint(2, 2)->addPoint(3, 3);
  EXPECT_EQ(path->getPoint(4)->get_x(), 2);
  EXPECT_EQ(path->getPoint(2)->get_x(), 3);
  EXPECT_EQ(path->getPoint(-1), nullptr);
  EXPECT_EQ(Reflect::callMethod(Dynamic(path.get()), "getPoint", std::vector<Dynamic>{Dynamic(3)})
                .objectAs<FlxPoint>()
                ->get_x(),
            1);
}

TEST_F(LinearPathTest, TooFewPointsAreRefusedAndTheFactoryAddsNothing) {
  auto one = points({{5, 5}});
  for (auto* list : {static_cast<std::vector<Ref<FlxPoint>>*>(nullptr), &one}) {
    try {
      FlxTween::linearPath(object.get(), list, 1);
      FAIL() << "no error";
    } catch (const Error& e) {
      EXPECT_STREQ(e.what(), "A LinearPath must have at least 2 points to operate.");
    }
  }
  EXPECT_TRUE(manager->_tweens.empty());
}

TEST_F(LinearPathTest, DegeneratePathsGiveFinitePositions) {
  struct Case {
    const char* what;
    std::vector<std::pair<double, double>> xy;
  } cases[] = {
      {"all points coincide", {{5, 5}, {5, 5}, {5, 5}}},
      {"a first segment of no length", {{0, 0}, {0, 0}, {10, 0}}},
      {"a segment of no length inside", {{0, 0}, {10, 0}, {10, 0}, {20, 0}}},
  };
  for (const Case& c : cases) {
    for (int type : {FlxTween::ONESHOT, FlxTween::BACKWARD | FlxTween::ONESHOT}) {
      auto path = make<LinearPath>(TweenOptions{}, manager.get());
      path->set_type(type);
      path->backward = (type & FlxTween::BACKWARD) != 0;
      for (auto [x, y] : c.xy) path->addPoint(x, y);
      path->setObject(object.get());
      path->setMotion(1);
      for (int i = 0; i <= 8; ++i) {
        path->update(i == 0 ? 0 : 0.125);
        ASSERT_TRUE(std::isfinite(path->x) && std::isfinite(path->y)) << c.what << " at step " << i;
        ASSERT_TRUE(std::isfinite(object->get_x()) && std::isfinite(object->get_y())) << c.what;
      }
      // Ends where the run ends.
      const auto& end = path->backward ? c.xy.front() : c.xy.back();
      EXPECT_EQ(path->x, end.first) << c.what;
      EXPECT_EQ(path->y, end.second) << c.what;
    }
  }
  // Coincident points by speed: nothing to travel, inactive where they are.
  auto same = points({{5, 5}, {5, 5}});
  auto bySpeed = manager->linearPath(object.get(), &same, 10, false);
  EXPECT_EQ(bySpeed->duration, 0);
  EXPECT_EQ(bySpeed->_speed, 10);
  // One point, started by hand: the path stands on it.
  auto single = make<LinearPath>(TweenOptions{}, manager.get());
  single->addPoint(7, 8);
  single->duration = 1;
  single->start();
  single->update(0.5);
  EXPECT_EQ(single->x, 7);
  EXPECT_EQ(single->y, 8);
}

TEST_F(LinearPathTest, DestroyGivesEveryPointBackOnce) {
  auto pts = points({{0, 0}, {10, 0}, {10, 10}});
  auto path = manager->linearPath(object.get(), &pts, 1);
  run(0.5);
  const int32_t pooled = FlxBasePoint::pool->length();
  manager->remove(path.get());  // destroys it
  EXPECT_EQ(FlxBasePoint::pool->length(), pooled + 3);
  EXPECT_TRUE(path->points.empty());
  EXPECT_EQ(path->_last, nullptr);
  EXPECT_EQ(path->_prevPoint, nullptr);
  // A point handed out again is not taken back by a second destroy.
  Ref<FlxPoint> reused = FlxPoint::get(1, 2);
  path->destroy();
  EXPECT_FALSE(reused->_inPool);
  EXPECT_EQ(FlxBasePoint::pool->length(), pooled + 2);
  reused->put();
}

}  // namespace
