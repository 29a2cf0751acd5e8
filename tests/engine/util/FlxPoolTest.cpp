/*
 * Drives an object pool that works as a stack: put destroys an object and stores it, get hands out
 * the last one stored or builds a new one when none is free. length counts the free objects, while
 * the backing array keeps its size and holds stale entries above that count. Numbered objects that
 * count their destroy calls make order and reuse visible. The destroy helpers are checked with the
 * same objects.
 */
#include "engine/util/FlxPool.h"

#include <gtest/gtest.h>

#include "engine/util/FlxDestroyUtil.h"

namespace {
// A pooled object that counts its destroy calls.
class PooledThing : public Object, public IFlxDestroyable {
 public:
  explicit PooledThing(int v = 0) : value(v) {}
  // Counts the call and leaves the object usable, so tests can see exactly how often it was
  // destroyed.
  void destroy() override { ++destroyed; }
  int value;
  int destroyed = 0;
};

struct PoolFixture : ::testing::Test {
  int built = 0;
  // Objects are numbered from 1 in building order, which lets value tell a new object from a
  // reused one. The factory refers to the fixture's counter.
  Ref<FlxPool<PooledThing>> pool = make<FlxPool<PooledThing>>([this] { return make<PooledThing>(++built); });
};
}  // namespace

TEST_F(PoolFixture, GetOnEmptyPoolBuildsWithoutStoring) {
  Ref<PooledThing> a = pool->get();
  EXPECT_EQ(a->value, 1);
  EXPECT_EQ(pool->length(), 0);
  EXPECT_TRUE(pool->_pool.empty());
}

TEST_F(PoolFixture, PutIsLastInFirstOutAndIgnoresFreeObjects) {
  Ref<PooledThing> a = pool->get(), b = pool->get();
  pool->put(a);
  pool->put(b);
  pool->put(a);  // already free: no change, no destroy
  EXPECT_EQ(pool->length(), 2);
  EXPECT_EQ(a->destroyed, 1);
  EXPECT_EQ(pool->get(), b);
  EXPECT_EQ(pool->get(), a);
  EXPECT_EQ(pool->length(), 0);
  // a now lies in the stale region: giving it back is accepted again.
  pool->put(a);
  // The duplicate check covers just the free part of the array, so a leftover entry above the
  // count does not block the return.
  EXPECT_EQ(pool->length(), 1);
  EXPECT_EQ(a->destroyed, 2);
  EXPECT_EQ(pool->_pool.size(), 2u);  // the array never shrinks
}

TEST_F(PoolFixture, PutUnsafeDoesNotCheckAndNullIsIgnored) {
  Ref<PooledThing> a = pool->get();
  pool->putUnsafe(a);
  EXPECT_EQ(pool->length(), 1);
  EXPECT_EQ(a->destroyed, 1);
  EXPECT_EQ(pool->get(), a);
  pool->put(nullptr);
  pool->putUnsafe(nullptr);
  EXPECT_EQ(pool->length(), 0);
}

TEST_F(PoolFixture, PreAllocateAddsNewObjectsLastCreatedFirst) {
  // Zero and negative counts add nothing.
  pool->preAllocate(0);
  pool->preAllocate(-1);
  EXPECT_EQ(pool->length(), 0);
  pool->preAllocate(3);
  EXPECT_EQ(pool->length(), 3);
  // Objects 1, 2 and 3 are stored in that order, so the last one comes out first.
  EXPECT_EQ(pool->get()->value, 3);
  EXPECT_EQ(pool->get()->value, 2);
  Ref<PooledThing> first = pool->get();
  EXPECT_EQ(first->value, 1);
  EXPECT_EQ(first->destroyed, 0);  // never destroyed on the way out
}

TEST_F(PoolFixture, ClearReturnsOldArrayWithStaleEntries) {
  pool->preAllocate(2);
  Ref<PooledThing> taken = pool->get();
  std::vector<Ref<PooledThing>> old = pool->clear();
  // One object was taken, yet the old array still has two entries: its slot was not cleared.
  EXPECT_EQ(old.size(), 2u);
  EXPECT_EQ(pool->length(), 0);
  // The factory had already built 1 and 2, so 3 proves that nothing from before the clear was
  // reused.
  EXPECT_EQ(pool->get()->value, 3);  // a new object
}

TEST(FlxDestroyUtil, HelpersSkipAbsentElementsAndEmptyTheArray) {
  Ref<PooledThing> a = make<PooledThing>(), b = make<PooledThing>();
  std::vector<Ref<PooledThing>> list{a, nullptr, b};
  EXPECT_EQ(FlxDestroyUtil::destroyArray(list), nullptr);
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(a->destroyed, 1);
  EXPECT_EQ(b->destroyed, 1);
  Ref<PooledThing> field = a;
  // Assigning the null result clears the reference in the same statement; the object lives on
  // through a.
  field = FlxDestroyUtil::destroy(field);
  EXPECT_FALSE(field);
  EXPECT_EQ(a->destroyed, 2);
  EXPECT_EQ(FlxDestroyUtil::destroy(Ref<PooledThing>()), nullptr);
  // A bare nullptr has no element type to deduce, so the cast picks the pointer form.
  EXPECT_EQ(FlxDestroyUtil::destroyArray(static_cast<std::vector<Ref<PooledThing>>*>(nullptr)), nullptr);
}
