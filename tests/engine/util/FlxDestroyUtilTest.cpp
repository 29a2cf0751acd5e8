// Platform-object helpers and access by name of the static helper classes.
#include "engine/util/FlxDestroyUtil.h"

#include <gtest/gtest.h>

#include "engine/math/FlxPoint.h"
#include "engine/util/FlxSort.h"
#include "platform/BitmapData.h"
#include "platform/DisplayObjectContainer.h"
#include "platform/Sprite.h"
#include "runtime/Reflect.h"

TEST(FlxDestroyUtil, BitmapsAndDisplayChildren) {
  Ref<platform::BitmapData> bitmap = platform::BitmapData::create(64, 32);
  // Both dimensions match, so the same bitmap comes back and stays usable.
  EXPECT_EQ(FlxDestroyUtil::disposeIfNotEqual(bitmap, 64, 32), bitmap);
  EXPECT_FALSE(bitmap->disposed());
  // One differing dimension, 33 against 32, is enough to dispose. The null result lets a caller
  // assign it straight back to its reference; the test's own reference keeps the object alive for
  // the disposed check.
  EXPECT_EQ(FlxDestroyUtil::disposeIfNotEqual(bitmap, 64, 33), nullptr);
  EXPECT_TRUE(bitmap->disposed());
  EXPECT_EQ(FlxDestroyUtil::disposeIfNotEqual(nullptr, 1, 1), nullptr);
  Ref<platform::BitmapData> other = platform::BitmapData::create(2, 2);
  EXPECT_EQ(FlxDestroyUtil::dispose(other), nullptr);
  EXPECT_TRUE(other->disposed());

  Ref<platform::Sprite> parent = make<platform::Sprite>(), stranger = make<platform::Sprite>();
  Ref<platform::Sprite> child = make<platform::Sprite>();
  parent->addChild(child.get());
  // Removing from a container that is not the child's parent does nothing, and the child stays
  // where it was.
  FlxDestroyUtil::removeChild(stranger.get(), child.get());
  EXPECT_EQ(child->parent(), parent.get());
  FlxDestroyUtil::removeChild(parent.get(), child.get());
  EXPECT_EQ(child->parent(), nullptr);
}

TEST(FlxDestroyUtil, PutArrayGivesPointsBack) {
  // The pool is static and shared, so the lengths checked below depend on what it held before the
  // points were taken.
  FlxBasePoint::initClass();
  std::vector<Ref<FlxPoint>> points{FlxPoint::get(), nullptr, FlxPoint::get()};
  FlxDestroyUtil::putArray(points);
  EXPECT_TRUE(points.empty());
  // Of the three elements the null one is skipped, so two points return to the pool.
  EXPECT_EQ(FlxBasePoint::pool->length(), 2);
  // By name, on a dynamic list.
  Dynamic list = Dynamic::array({Dynamic(FlxPoint::get()), Dynamic()});
  // Taking a point for the list brought the pool from 2 down to 1; putting it back makes 2 again,
  // and the null entry adds nothing.
  Reflect::callMethod(Dynamic(&FlxDestroyUtil::staticClass()), "putArray", std::vector<Dynamic>{list});
  EXPECT_EQ(list.length(), 0);
  EXPECT_EQ(FlxBasePoint::pool->length(), 2);
}

TEST(FlxSort, ByYOnAnythingWithY) {
  // Item has no base class, just a y member, which is all that byY needs.
  struct Item { double y; } low{1}, high{5};
  EXPECT_EQ(FlxSort::byY(FlxSort::ASCENDING, &low, &high), -1);
  EXPECT_EQ(FlxSort::byY(FlxSort::DESCENDING, &low, &high), 1);
  Dynamic a(FlxPoint::get(0, 1)), b(FlxPoint::get(0, 5));
  EXPECT_EQ(Reflect::callMethod(Dynamic(&FlxSort::staticClass()), "byY", std::vector<Dynamic>{-1, a, b}).asInt(), -1);
}

TEST(FlxMath, StaticOperationsByName) {
  Dynamic math(Reflect::resolveClass("engine.math.FlxMath"));
  ASSERT_TRUE(math.isClass());
  // The range includes both ends, so one step below 0 comes round to 9.
  EXPECT_EQ(Reflect::callMethod(math, "wrap", std::vector<Dynamic>{-1, 0, 9}).asInt(), 9);
  // A null lower bound means no limit on that side; the upper bound still cuts 5 to 3.
  EXPECT_EQ(Reflect::callMethod(math, "bound", std::vector<Dynamic>{5.0, Dynamic(), 3.0}).asNumber(), 3);
  // A maximum below the minimum is refused with an Error.
  EXPECT_THROW(Reflect::callMethod(math, "wrap", std::vector<Dynamic>{5, 3, 2}), Error);
  Dynamic velocity(Reflect::resolveClass("engine.math.FlxVelocity"));
  // Without acceleration, drag slows the speed by 100 * 0.05 = 5, from 10 to 5. The maximum of 0
  // does not cap the result.
  EXPECT_EQ(Reflect::callMethod(velocity, "computeVelocity", std::vector<Dynamic>{10.0, 0.0, 100.0, 0.0, 0.05})
                .asNumber(),
            5);
}
