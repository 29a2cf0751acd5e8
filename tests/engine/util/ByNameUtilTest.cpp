// Pools, ranges and array helpers reached by name, as scripts reach them.
#include <gtest/gtest.h>

#include "engine/math/FlxPoint.h"
#include "engine/math/FlxRect.h"
#include "engine/util/FlxArrayUtil.h"
#include "engine/util/FlxPool.h"
#include "engine/util/FlxRange.h"
#include "engine/util/LabelValuePair.h"
#include "runtime/Reflect.h"
#include "tests/fixtures/TraceCapture.h"

namespace {
using List = std::vector<Dynamic>;

// Goes through Reflect instead of a direct C++ call, so arguments arrive as Dynamic values and a
// wrong type shows up at run time as a thrown Error, which the tests below rely on.
Dynamic call(const Dynamic& target, std::string_view name, List args = {}) {
  return Reflect::callMethod(target, name, args);
}
// Wraps the resolved class itself as the call target, so a static method is reached the same way
// as an instance method.
Dynamic callStatic(const char* cls, std::string_view name, List args = {}) {
  return Reflect::callMethod(Dynamic(Reflect::resolveClass(cls)), name, args);
}
Dynamic list(List items) { return Dynamic::array(std::move(items)); }

// A destroyable object that counts its destroy calls.
class ByNameDestroyable : public Object, public IFlxDestroyable {
 public:
  void destroy() override { ++destroyed; }
  // Read after a pool's put to tell whether the pool called destroy, and how often.
  int destroyed = 0;
};
}  // namespace

TEST(FlxPoolByName, TypedPoolsShowTheirStateAndOperations) {
  // These run before the lookups by path and before the static pool is dereferenced below.
  FlxBasePoint::initClass();
  FlxRect::initClass();
  LabelValuePair::initClass();
  // Each engine pool is the one untyped class by name.
  Dynamic points = Reflect::resolvePath("engine.math.FlxBasePoint.pool");
  Dynamic rects = Reflect::resolvePath("engine.math.FlxRect._pool");
  Dynamic pairs = Reflect::resolvePath("engine.util.LabelValuePair._pool");
  const Class* poolClass = Reflect::resolveClass("engine.util.FlxPool");
  ASSERT_NE(poolClass, nullptr);
  // The pools are different C++ template instances, yet all must report the very same Class
  // object; the comparison is by pointer.
  for (const Dynamic& pool : {points, rects, pairs}) {
    ASSERT_TRUE(pool.isObject());
    EXPECT_EQ(Reflect::classOf(pool), poolClass);
    EXPECT_TRUE(poolClass->isA(*Reflect::resolveClass("engine.util.IFlxPool")));
  }

  FlxPool<FlxPoint>& typed = *FlxBasePoint::pool;
  // The pool is static and shared by the whole process, so it is emptied first; otherwise the
  // exact counts below would depend on what ran earlier.
  typed.clear();
  Ref<FlxPoint> a = FlxPoint::get(1, 2), b = FlxPoint::get(3, 4);
  // The order matters: a goes to index 0 and b to index 1, so b is the one on top. The local Refs
  // keep both points alive, which keeps the pointer comparisons valid.
  a->put();
  b->put();
  EXPECT_EQ(Reflect::field(points, "length").asInt(), 2);
  EXPECT_EQ(Reflect::field(points, "_count").asInt(), 2);
  Dynamic array = Reflect::field(points, "_pool");
  ASSERT_EQ(array.length(), 2);
  EXPECT_EQ(array.at(1).object(), b.get());

  // get by name hands out the last one given back; put gives it back.
  EXPECT_EQ(call(points, "get").object(), b.get());
  // The typed reference sees the get made by name, because both views are one object rather than a
  // copy.
  EXPECT_EQ(typed.length(), 1);
  call(points, "put", {Dynamic(b)});
  call(points, "put", {Dynamic(b)});  // already free: no change
  EXPECT_EQ(typed.length(), 2);
  // A null is not stored: 2 free points plus 2 preallocated ones give 4, where a kept null would
  // give 5.
  call(points, "putUnsafe", {Dynamic()});
  call(points, "preAllocate", {2});
  EXPECT_EQ(typed.length(), 4);
  // clear hands back the array it held, all 4 entries, and leaves the pool empty.
  Dynamic old = call(points, "clear");
  EXPECT_EQ(old.length(), 4);
  EXPECT_EQ(typed.length(), 0);

  // The factory reads as a function that builds a point at (0, 0).
  Dynamic made = Reflect::field(points, "_class").call({});
  ASSERT_NE(made.objectAs<FlxPoint>(), nullptr);
  EXPECT_EQ(made.objectAs<FlxPoint>()->get_x(), 0);
}

TEST(FlxPoolByName, WritesOfTheWrongClassAreRefused) {
  // A private pool is used so that the replaced factories below never reach the shared static one.
  Ref<FlxPool<FlxPoint>> pool = make<FlxPool<FlxPoint>>([] { return make<FlxPoint>(); });
  Dynamic self(pool);
  Ref<FlxRect> rect = make<FlxRect>();
  EXPECT_THROW(call(self, "put", {Dynamic(rect)}), Error);
  EXPECT_THROW(call(self, "putUnsafe", {Dynamic(rect)}), Error);
  // The first element is a valid point and the second is not. The write is refused as a whole, so
  // the array is still empty afterwards and the good point is not kept.
  EXPECT_THROW(Reflect::setField(self, "_pool", list({Dynamic(make<FlxPoint>()), Dynamic(rect)}), Access::Script),
               Error);
  EXPECT_THROW(Reflect::setField(self, "_class", Dynamic(3), Access::Script), Error);
  EXPECT_EQ(pool->length(), 0);
  EXPECT_TRUE(pool->_pool.empty());

  // A factory that makes the wrong class falls back to the old one.
  TraceCapture capture;
  // The write itself succeeds because the value is a function. What it builds is only known once
  // get calls it, and the empty pool forces that call; the mismatch leaves one trace.
  Reflect::setField(self, "_class", Dynamic::function([](Args) -> Dynamic { return Dynamic(make<FlxRect>()); }),
                    Access::Script);
  Ref<FlxPoint> p = pool->get();
  ASSERT_TRUE(p);
  EXPECT_EQ(capture.size(), 1u);

  // A good factory is used.
  Reflect::setField(self, "_class", Dynamic::function([](Args) -> Dynamic { return Dynamic(make<FlxPoint>(7, 8)); }),
                    Access::Script);
  EXPECT_EQ(pool->get()->get_x(), 7);
}

TEST(FlxPoolByName, CountAndArrayWritesKeepGetSafe) {
  Ref<FlxPool<FlxPoint>> pool = make<FlxPool<FlxPoint>>([] { return make<FlxPoint>(5, 5); });
  Dynamic self(pool);
  Ref<FlxPoint> mine = make<FlxPoint>(1, 1);
  // The array is written before the count because the count is limited to the array's length; in
  // the other order the 2 would be cut down to 0.
  Reflect::setField(self, "_pool", list({Dynamic(), Dynamic(mine)}), Access::Script);
  Reflect::setField(self, "_count", 2, Access::Script);
  // get takes from the end of the counted part, so index 1 comes out first and the null at index 0
  // is next.
  EXPECT_EQ(pool->get(), mine);
  // The empty slot written by the script is answered by the factory.
  Ref<FlxPoint> fresh = pool->get();
  ASSERT_TRUE(fresh);
  EXPECT_EQ(fresh->get_x(), 5);

  TraceCapture capture;
  // The two gets lowered the count but left both slots in the array, so 100 is cut to 2. A
  // negative count becomes 0, and each corrected write leaves one trace.
  Reflect::setField(self, "_count", 100, Access::Script);
  EXPECT_EQ(pool->length(), 2);
  Reflect::setField(self, "_count", -4, Access::Script);
  EXPECT_EQ(pool->length(), 0);
  EXPECT_EQ(capture.size(), 2u);
  EXPECT_TRUE(pool->get());
  // Shrinking the array keeps the count within it.
  Reflect::setField(self, "_count", 2, Access::Script);
  // The count was 2 and the new array has one slot, so the count drops to 1.
  Reflect::setField(self, "_pool", list({Dynamic(mine)}), Access::Script);
  EXPECT_EQ(pool->length(), 1);
}

TEST(FlxPoolByName, UntypedPoolCreatedByNameDestroysWhatComesBack) {
  Ref<Object> made = Reflect::createInstance(
      "engine.util.FlxPool", List{Dynamic::function([](Args) -> Dynamic { return Dynamic(make<ByNameDestroyable>()); })});
  Dynamic pool(made);
  Dynamic obj = call(pool, "get");
  ASSERT_NE(obj.objectAs<ByNameDestroyable>(), nullptr);
  call(pool, "put", {obj});
  // put calls destroy once and still keeps the object for reuse, as the length of 1 shows.
  EXPECT_EQ(obj.objectAs<ByNameDestroyable>()->destroyed, 1);
  EXPECT_EQ(Reflect::field(pool, "length").asInt(), 1);
  // Any object is accepted by the untyped pool.
  call(pool, "putUnsafe", {Dynamic(make<FlxPoint>())});
  EXPECT_EQ(Reflect::field(pool, "length").asInt(), 2);
  // Without a factory, an empty pool hands out null.
  Dynamic bare(Reflect::createInstance("engine.util.FlxPool"));
  EXPECT_TRUE(call(bare, "get").isNull());
}

TEST(FlxRangeByName, FieldsSetEqualsAndText) {
  // A range made by name holds whatever values it is given.
  Dynamic r(Reflect::createInstance("engine.util.FlxRange", List{4}));
  // A single argument fills both ends, so 4 gives start 4 and end 4.
  EXPECT_EQ(Reflect::field(r, "start").asInt(), 4);
  EXPECT_EQ(Reflect::field(r, "end").asInt(), 4);
  EXPECT_TRUE(Reflect::field(r, "active").asBool());
  // Switched off first to show that set changes the two ends and leaves active alone.
  Reflect::setField(r, "active", false, Access::Script);
  Dynamic same = call(r, "set", {1, 9});
  EXPECT_EQ(same.object(), r.object());
  EXPECT_FALSE(Reflect::field(r, "active").asBool());
  EXPECT_EQ(call(r, "toString").asString(), "(start: 1 | end: 9)");

  Dynamic other(Reflect::createInstance("engine.util.FlxRange", List{1, 9}));
  // r is inactive while other keeps its default of active, so equality looks at the ends only.
  EXPECT_TRUE(call(r, "equals", {other}).asBool());
  Reflect::setField(other, "end", 8, Access::Script);
  EXPECT_FALSE(call(r, "equals", {other}).asBool());
  EXPECT_FALSE(call(r, "equals", {Dynamic()}).asBool());

  // The engine's integer ranges are reached through the same class and
  // compare with the untyped ones by value.
  Ref<FlxRange<int32_t>> ints = make<FlxRange<int32_t>>(1, 9);
  Dynamic i(ints);
  EXPECT_EQ(Reflect::classOf(i), Reflect::classOf(r));
  EXPECT_TRUE(call(i, "equals", {r}).asBool());
  Reflect::setField(i, "start", 3, Access::Script);
  EXPECT_EQ(ints->get_start(), 3);
  // With one argument set moves both ends, so the end goes from 9 to 6.
  call(i, "set", {6});
  EXPECT_EQ(ints->get_start(), 6);
  EXPECT_EQ(ints->get_end(), 6);
  // Values the integer range cannot hold are refused; nothing changes.
  EXPECT_THROW(Reflect::setField(i, "end", "seven", Access::Script), Error);
  // The 2 would be valid alone. Both arguments must be checked before either is stored, or start
  // would now be 2 instead of 6.
  EXPECT_THROW(call(i, "set", {2, "x"}), Error);
  EXPECT_EQ(ints->get_start(), 6);
  EXPECT_EQ(ints->get_end(), 6);
}

TEST(FlxArrayUtilByName, OperationsChangeTheGivenList) {
  const char* cls = "engine.util.FlxArrayUtil";
  Dynamic a = list({"a", "b", "c"});
  // The last element fills the gap instead of everything shifting down: "c" takes the place of
  // "a", giving c, b. Order is not kept, and a value that is not found changes nothing.
  EXPECT_TRUE(callStatic(cls, "fastSplice", {a, "a"}).same(a));
  EXPECT_EQ(a.toString(), list({"c", "b"}).toString());
  callStatic(cls, "fastSplice", {a, "zz"});
  EXPECT_EQ(a.length(), 2);

  Dynamic five = list({1, 2, 3, 4, 5});
  // setLength only shortens: neither a longer length nor a negative one has an effect.
  callStatic(cls, "setLength", {five, 7});
  callStatic(cls, "setLength", {five, -1});
  EXPECT_EQ(five.length(), 5);
  callStatic(cls, "setLength", {five, 3});
  EXPECT_EQ(five.toString(), "[1,2,3]");

  // The last value, 3, overwrites index 0 and the end is dropped, so [1,2,3] becomes [3,2].
  callStatic(cls, "swapAndPop", {five, 0});
  EXPECT_EQ(five.toString(), "[3,2]");
  // Index 2 is one past the end of a two-element list, so the safe form does nothing.
  callStatic(cls, "safeSwapByIndex", {five, 0, 2});
  EXPECT_EQ(five.toString(), "[3,2]");
  callStatic(cls, "swapByIndex", {five, 0, 1});
  EXPECT_EQ(five.toString(), "[2,3]");
  callStatic(cls, "safeSwap", {five, 2, 9});
  EXPECT_EQ(five.toString(), "[2,3]");
  // swap and safeSwap take values, not indices: here 2 and 3 are the elements themselves. The 9
  // above is not in the list, so that call left it alone.
  callStatic(cls, "swap", {five, 2, 3});
  EXPECT_EQ(five.toString(), "[3,2]");

  Dynamic inner = list({1, 2});
  Dynamic outer = list({inner, 3});
  // The true flag also clears nested lists. inner still refers to the same list that outer held,
  // so it ends up empty too, and the plain 3 is passed over.
  EXPECT_TRUE(callStatic(cls, "clearArray", {outer, true}).same(outer));
  EXPECT_EQ(outer.length(), 0);
  EXPECT_EQ(inner.length(), 0);
  EXPECT_TRUE(callStatic(cls, "clearArray", {Dynamic()}).isNull());

  EXPECT_EQ(callStatic(cls, "flatten2DArray", {list({list({1, 2}), list({}), list({3})})}).toString(), "[1,2,3]");
  // Each row must itself be a list; the bare 1 is refused, while the empty row above simply adds
  // nothing.
  EXPECT_THROW(callStatic(cls, "flatten2DArray", {list({1})}), Error);

  EXPECT_TRUE(callStatic(cls, "equals", {list({}), list({})}).asBool());
  // Two nulls are equal, but null and an empty list are not.
  EXPECT_TRUE(callStatic(cls, "equals", {Dynamic(), Dynamic()}).asBool());
  EXPECT_FALSE(callStatic(cls, "equals", {list({}), Dynamic()}).asBool());
  // Elements compare by value, so the integer 1 matches 1.0; position counts as well.
  EXPECT_TRUE(callStatic(cls, "equals", {list({1, "x"}), list({1.0, "x"})}).asBool());
  EXPECT_FALSE(callStatic(cls, "equals", {list({1, 2}), list({2, 1})}).asBool());

  EXPECT_TRUE(callStatic(cls, "last", {list({})}).isNull());
  EXPECT_EQ(callStatic(cls, "last", {list({1, 2})}).asInt(), 2);
  EXPECT_TRUE(callStatic(cls, "contains", {list({1, "x"}), "x"}).asBool());
  EXPECT_FALSE(callStatic(cls, "safeContains", {Dynamic(), "x"}).asBool());

  // With null there is no list to change, so a new one is made and the caller must keep the
  // result. An existing list is extended in place and returned.
  Dynamic made = callStatic(cls, "safePush", {Dynamic(), 4});
  EXPECT_EQ(made.toString(), "[4]");
  EXPECT_TRUE(callStatic(cls, "safePush", {made, 5}).same(made));
  EXPECT_EQ(made.length(), 2);

  // A value that is no list is refused, not taken for an empty one.
  EXPECT_THROW(callStatic(cls, "setLength", {"abc", 1}), Error);
  // Unlike safeContains, which answers false for null, the plain form throws.
  EXPECT_THROW(callStatic(cls, "contains", {Dynamic(), 1}), Error);
}
