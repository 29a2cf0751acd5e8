// The bitmap pool: reuse order, fill rules, the bound and its eviction, and
// the bitmaps it refuses to hold.

#include "engine/util/FlxBitmapDataPool.h"

#include <gtest/gtest.h>

#include <vector>

#include "runtime/Reflect.h"

using platform::BitmapData;

namespace {

// The pool is static and so shared by all tests here. It is emptied and its bound put back to 8 on
// both sides of each test, because a leftover bitmap would change the lengths checked, and a
// lowered bound would evict too early in whatever runs next.
class FlxBitmapDataPoolTest : public ::testing::Test {
 protected:
  void SetUp() override { reset(); }
  void TearDown() override { reset(); }
  static void reset() {
    FlxBitmapDataPool::clear();
    FlxBitmapDataPool::set_maxLength(8);
  }
  // Puts n transparent 4 × 4 bitmaps, index 0 first, and so the oldest. The returned references
  // keep every bitmap alive after the pool drops it, which lets a test ask an evicted one whether
  // it was disposed.
  static std::vector<Ref<BitmapData>> putMany(int n) {
    std::vector<Ref<BitmapData>> all;
    for (int i = 0; i < n; ++i) {
      all.push_back(BitmapData::create(4, 4, true, 0xFF000000u | uint32_t(i)));
      FlxBitmapDataPool::put(all.back());
    }
    return all;
  }
};

}  // namespace

TEST_F(FlxBitmapDataPoolTest, ANinthBitmapEvictsTheOldest) {
  // Nine puts against the bound of 8 push out just index 0.
  auto all = putMany(9);
  EXPECT_EQ(FlxBitmapDataPool::get_length(), 8);
  EXPECT_TRUE(all[0]->disposed());
  for (int i = 1; i < 9; ++i) EXPECT_FALSE(all[i]->disposed()) << i;
  // Handed out newest first.
  for (int i = 8; i >= 1; --i) EXPECT_EQ(FlxBitmapDataPool::get(4, 4), all[i]);
  EXPECT_EQ(FlxBitmapDataPool::get_length(), 0);
  // Taking the last entry has to reset both ends of the list. A tail left pointing at a removed
  // entry would break the next eviction.
  EXPECT_EQ(FlxBitmapDataPool::get__head(), nullptr);
  EXPECT_EQ(FlxBitmapDataPool::get__tail(), nullptr);
}

TEST_F(FlxBitmapDataPoolTest, ALargerBitmapIsReusedUnlessTheSizeMustBeExact) {
  auto big = BitmapData::create(64, 64, true, 0x12345678);
  FlxBitmapDataPool::put(big);
  // The last argument demands the exact size, so the 64 × 64 bitmap is passed over and stays
  // pooled; that is why the length is still 1 below.
  Ref<BitmapData> exact = FlxBitmapDataPool::get(32, 32, true, std::nullopt, true);
  EXPECT_NE(exact, big);
  EXPECT_EQ(exact->width(), 32);
  EXPECT_EQ(exact->getPixel32(31, 31), 0xFFFFFFFFu);  // new ones are opaque white
  EXPECT_EQ(FlxBitmapDataPool::get_length(), 1);

  Ref<BitmapData> reused = FlxBitmapDataPool::get(32, 32);
  EXPECT_EQ(reused, big);
  EXPECT_EQ(reused->getPixel32(0, 0), 0x12345678u);  // not cleared without a colour

  // Goes back with its old pixels, so the fill that follows can be told from what was there
  // before.
  FlxBitmapDataPool::put(big);
  Ref<BitmapData> filled = FlxBitmapDataPool::get(32, 32, true, 0xFF00FF00u);
  EXPECT_EQ(filled, big);
  EXPECT_EQ(filled->getPixel32(31, 31), 0xFF00FF00u);  // only the asked-for corner
  // (32, 0) and (0, 32) are the first pixels past the 32 × 32 corner on each axis.
  EXPECT_EQ(filled->getPixel32(32, 0), 0x12345678u);
  EXPECT_EQ(filled->getPixel32(0, 32), 0x12345678u);

  // The pool is empty by now, as the big bitmap was handed out and not returned, so this one is
  // newly made.
  Ref<BitmapData> fresh = FlxBitmapDataPool::get(3, 2, true, 0x80FF0000u);
  EXPECT_EQ(fresh->getPixel32(2, 1), 0x80FF0000u);
}

TEST_F(FlxBitmapDataPoolTest, TransparencyMustMatchAndTheLastPutWins) {
  auto clear1 = BitmapData::create(8, 8, true);
  auto clear2 = BitmapData::create(8, 8, true);
  FlxBitmapDataPool::put(clear1);
  FlxBitmapDataPool::put(clear2);
  // Both pooled bitmaps are large enough, and only their transparency rules them out. They must
  // survive this miss, since the next two gets expect them.
  Ref<BitmapData> opaque = FlxBitmapDataPool::get(4, 4, false);
  EXPECT_NE(opaque, clear1);
  EXPECT_NE(opaque, clear2);
  EXPECT_FALSE(opaque->transparent());
  EXPECT_EQ(FlxBitmapDataPool::get(4, 4, true), clear2);
  EXPECT_EQ(FlxBitmapDataPool::get(4, 4, true), clear1);
}

TEST_F(FlxBitmapDataPoolTest, LoweringTheMaximumDisposesTheOldest) {
  auto all = putMany(5);
  // The setter trims at once, without waiting for the next put: 5 held and 2 allowed disposes
  // indices 0 to 2.
  EXPECT_EQ(FlxBitmapDataPool::set_maxLength(2), 2);
  EXPECT_EQ(FlxBitmapDataPool::get_length(), 2);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(all[i]->disposed()) << i;
  EXPECT_FALSE(all[3]->disposed());
  EXPECT_FALSE(all[4]->disposed());
  EXPECT_EQ(FlxBitmapDataPool::get__tail()->bmd, all[3]);
  EXPECT_EQ(FlxBitmapDataPool::get__head()->bmd, all[4]);
}

TEST_F(FlxBitmapDataPoolTest, ClearDisposesAllAndLaterGetsMakeNewBitmaps) {
  auto all = putMany(3);
  FlxBitmapDataPool::clear();
  EXPECT_EQ(FlxBitmapDataPool::get_length(), 0);
  for (auto& b : all) EXPECT_TRUE(b->disposed());
  Ref<BitmapData> b = FlxBitmapDataPool::get(4, 4);
  // The old references are still held, so a new bitmap cannot land on an old address and spoil
  // this comparison.
  for (auto& old : all) EXPECT_NE(b, old);
  EXPECT_FALSE(b->disposed());
}

TEST_F(FlxBitmapDataPoolTest, NeverHoldsADisposedOrDuplicateBitmap) {
  auto b = BitmapData::create(4, 4);
  FlxBitmapDataPool::put(b);
  FlxBitmapDataPool::put(b);  // twice: one entry, so it is never handed out twice
  EXPECT_EQ(FlxBitmapDataPool::get_length(), 1);
  EXPECT_EQ(FlxBitmapDataPool::get(4, 4), b);
  EXPECT_NE(FlxBitmapDataPool::get(4, 4), b);

  auto gone = BitmapData::create(4, 4);
  gone->dispose();
  // A disposed bitmap and a null are both ignored rather than failing.
  FlxBitmapDataPool::put(gone);
  FlxBitmapDataPool::put(nullptr);
  EXPECT_EQ(FlxBitmapDataPool::get_length(), 0);

  // Disposed by its old owner while pooled: dropped, never handed out.
  auto later = BitmapData::create(4, 4);
  FlxBitmapDataPool::put(later);
  later->dispose();
  // The entry was good when it was put, so its state has to be looked at again here. The dead
  // entry leaves the list on the way, hence the length of 0.
  Ref<BitmapData> got = FlxBitmapDataPool::get(4, 4);
  EXPECT_NE(got, later);
  EXPECT_FALSE(got->disposed());
  EXPECT_EQ(got->width(), 4);
  EXPECT_EQ(FlxBitmapDataPool::get_length(), 0);
}

TEST_F(FlxBitmapDataPoolTest, SizesThatCannotBeMadeAreRefusedBeforeAllocating) {
  auto pooled = BitmapData::create(8, 8);
  FlxBitmapDataPool::put(pooled);
  // A negative width, a negative height, one side far too long, and one row more than 16384 ×
  // 16384.
  for (auto [w, h] : {std::pair{-1, 4}, std::pair{4, -1}, std::pair{100000, 4}, std::pair{16384, 16384 + 1}}) {
    EXPECT_EQ(FlxBitmapDataPool::get(w, h), nullptr) << w << "x" << h;
  }
  EXPECT_EQ(FlxBitmapDataPool::get_length(), 1);  // the pooled one was not given out for them
  Ref<BitmapData> empty = FlxBitmapDataPool::get(0, 0);
  EXPECT_EQ(empty, pooled);  // any bitmap holds 0 × 0
}

TEST_F(FlxBitmapDataPoolTest, AMaximumOfZeroKeepsNothing) {
  FlxBitmapDataPool::set_maxLength(0);
  auto b = BitmapData::create(4, 4);
  FlxBitmapDataPool::put(b);
  EXPECT_EQ(FlxBitmapDataPool::get_length(), 0);
  EXPECT_TRUE(b->disposed());  // the pool was given it and keeps nothing
}

TEST_F(FlxBitmapDataPoolTest, ByNameTheMaximumGoesThroughItsSetterAndTheListIsReadOnly) {
  putMany(4);
  Dynamic pool(Class::byName("engine.util.FlxBitmapDataPool"));
  // Writing by name has to run set_maxLength. A bare store would leave all four bitmaps in the
  // pool.
  Reflect::setField(pool, "maxLength", Dynamic(1));
  EXPECT_EQ(FlxBitmapDataPool::get_length(), 1);
  EXPECT_EQ(Reflect::field(pool, "length").asInt(), 1);
  EXPECT_ANY_THROW(Reflect::setField(pool, "length", Dynamic(5)));
  EXPECT_EQ(FlxBitmapDataPool::get_length(), 1);
}
