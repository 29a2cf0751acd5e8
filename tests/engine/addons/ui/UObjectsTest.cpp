// Geometry, list and object helpers of `U`: compass words, centring,
// bounds, overlap tests, grids of positions, clearing and copying lists,
// destroying and reading fields by name.

#include <gtest/gtest.h>

#include "../../EngineObjectsEnv.h"
#include "ButtonTestEnv.h"
#include "engine/addons/ui/FlxUI9SliceSprite.h"
#include "engine/addons/ui/FlxUIButton.h"
#include "engine/addons/ui/FlxUISpriteButton.h"
#include "engine/group/FlxSpriteGroup.h"
#include "engine/text/FlxText.h"
#include "runtime/Error.h"
#include "engine/FlxObject.h"
#include "engine/FlxSprite.h"
#include "engine/addons/ui/U.h"
#include "engine/math/FlxPoint.h"
#include "runtime/Reflect.h"
#include "tests/fixtures/TraceCapture.h"

namespace {

// Starts the engine's objects for each test and shuts them down afterwards, so nothing built in
// one test carries over to the next.
class UObjects : public ::testing::Test {
 protected:
  void SetUp() override { initEngineObjects(); }
  void TearDown() override { FlxG::shutdown(); }
};

TEST_F(UObjects, CompassWords) {
  struct Case {
    int dx, dy;
    const char* expected;
  };
  // The y axis points down, so -1 is north. A dx outside -1 to 1 gives "NONE" whatever dy is, as
  // in (-3, 1), while a dx in range with a dy out of range gives "", as in (0, 2). Callers
  // therefore have two different answers for "no direction".
  const Case cases[] = {
      {1, -1, "NE"}, {0, 0, "NONE"}, {0, 2, ""},    {2, 0, "NONE"}, {0, -1, "N"},  {0, 1, "S"},  {1, 0, "E"},
      {1, 1, "SE"},  {-1, -1, "NW"}, {-1, 0, "W"},  {-1, 1, "SW"},  {-1, 5, ""},   {-3, 1, "NONE"},
  };
  for (const Case& c : cases) EXPECT_EQ(U::dirStr(c.dx, c.dy), c.expected) << c.dx << "," << c.dy;
}

TEST_F(UObjects, DirectionCentringAndBounds) {
  auto a = make<FlxObject>(10, 0, 5, 5), b = make<FlxObject>(0, 20, 5, 5);
  // The result holds the signs of a minus b: 10 - 0 gives 1 and 0 - 20 gives -1. It points from
  // the second object towards the first, so swapping the arguments turns it round.
  Ref<FlxPoint> d = U::obj_direction(*a, *b);
  EXPECT_EQ(d->get_x(), 1);
  EXPECT_EQ(d->get_y(), -1);
  // This gives the point back to its pool, so it must not be read afterwards.
  d->put();
  Ref<FlxPoint> level = U::obj_direction(*a, *make<FlxObject>(3, 0));
  EXPECT_EQ(level->get_y(), 0);  // same row: no direction on that axis

  auto outer = make<FlxObject>(0, 0, 100, 50), inner = make<FlxObject>(7, 9, 20, 10);
  // Half the spare room goes on each side: (100 - 20) / 2 is 40 and (50 - 10) / 2 is 20.
  U::center(*outer, *inner);
  EXPECT_EQ(inner->get_x(), 40);
  EXPECT_EQ(inner->get_y(), 20);
  // The position is set back first, so the 9 checked below shows that the y axis was really left
  // alone.
  inner->setPosition(7, 9);
  U::center(*outer, *inner, true, false);
  EXPECT_EQ(inner->get_x(), 40);
  EXPECT_EQ(inner->get_y(), 9);

  platform::Point p(5, 500);
  // The point is changed in place. Width bounds act on x and height bounds on y: 5 is raised to 10
  // and 500 is lowered to 300. Null bounds, tried next, change nothing.
  U::conformToBounds(p, Dynamic::record({{"min_width", 10}, {"max_height", 300}}));
  EXPECT_EQ(p.x, 10);
  EXPECT_EQ(p.y, 300);
  platform::Point q(5, 500);
  U::conformToBounds(q, Dynamic());
  EXPECT_EQ(q.x, 5);
  EXPECT_EQ(q.y, 500);
  // Fields that hold no number are skipped.
  U::conformToBounds(q, Dynamic::record({{"min_width", Dynamic()}, {"max_height", "300"}, {"max_width", 4.5}}));
  EXPECT_EQ(q.x, 4.5);
  EXPECT_EQ(q.y, 500);
}

TEST_F(UObjects, OverlapTestsCountTouching) {
  auto a = make<FlxObject>(0, 0, 10, 10);
  struct Case {
    double bx, by;
    bool expected;
  };
  // Boxes sharing just an edge (bx 10) or a corner (-10, -10) overlap; half a pixel of gap is
  // enough to part them.
  const Case boxes[] = {{10, 0, true}, {10.5, 0, false}, {-10, -10, true}, {0, 10.01, false}, {3, 3, true}};
  for (const Case& c : boxes) EXPECT_EQ(U::aabb_test(*a, *make<FlxObject>(c.bx, c.by, 10, 10)), c.expected) << c.bx;
  // Scaled about their centres: two 10-wide boxes 14 apart meet at 1.5 × each.
  auto far = make<FlxObject>(14, 0, 10, 10);
  // The half-widths are 5 and 5 against a distance of 14. Scaling both by 1.5 gives 7.5 + 7.5 =
  // 15, which reaches; scaling one gives 12.5, which does not; and 1.8 on one gives 9 + 5 = 14,
  // which touches exactly.
  EXPECT_FALSE(U::aabb_test_mult(*a, *far));
  EXPECT_TRUE(U::aabb_test_mult(*a, *far, 1.5, 1.5));
  EXPECT_FALSE(U::aabb_test_mult(*a, *far, 1.5, 1));
  EXPECT_TRUE(U::aabb_test_mult(*a, *far, 1.8, 1));

  // Circles meet when their centres are at most the sum of the radii apart.
  struct Circles {
    double x1, y1, r1, x2, y2, r2;
    bool meet;
  };
  const Circles circles[] = {
      {0, 0, 2, 4, 0, 2, true},    // touching
      {0, 0, 2, 4.01, 0, 2, false},
      {0, 0, 3, 4, 0, 3, true},    // overlapping
      {0, 0, 1, 3, 4, 4, true},    // 3-4-5: touching on a slant
      {0, 0, 1, 3, 4, 3.9, false},
      {1, 1, 5, 1, 1, 0, true},    // a point inside
  };
  for (const Circles& c : circles)
    EXPECT_EQ(U::circle_test(c.x1, c.y1, c.r1, c.x2, c.y2, c.r2), c.meet) << c.x2 << "," << c.y2 << " r " << c.r2;
  // The point comes first, then the centre and the radius. (3, 4) lies exactly 5 from the origin,
  // so the rim counts as inside.
  EXPECT_TRUE(U::point_circle_test(3, 4, 0, 0, 5));
  EXPECT_FALSE(U::point_circle_test(3, 4.1, 0, 0, 5));
}

TEST_F(UObjects, GridsOfPositions) {
  // Both ends of each range are included and x runs fastest, so 0..1 by 0..1 gives four points,
  // row by row.
  std::vector<Ref<FlxPoint>> list = U::getLocList(0, 0, 1, 1);
  ASSERT_EQ(list.size(), 4u);
  const double expected[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(list[i]->get_x(), expected[i][0]);
    EXPECT_EQ(list[i]->get_y(), expected[i][1]);
  }
  // A range that starts past its end is empty, not reversed. The next one, -1 to 1 on a single
  // row, has three points.
  EXPECT_TRUE(U::getLocList(2, 0, 1, 5).empty());
  EXPECT_EQ(U::getLocList(-1, 3, 1, 3).size(), 3u);
  TraceCapture traces;
  // The full integer range would need 2^64 points, and its width does not fit in 32 bits. The
  // request must be turned down with a trace before anything is allocated.
  EXPECT_TRUE(U::getLocList(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX).empty());
  EXPECT_TRUE(traces.mentions("U.getLocList"));
}

TEST_F(UObjects, ClearingDestroysNestedElementsAndEndsEmpty) {
  auto s1 = make<FlxSprite>(), s2 = make<FlxSprite>(), s3 = make<FlxSprite>();
  Dynamic inner = Dynamic::array({Dynamic(s2), Dynamic(s3)});
  // The number and the string have nothing to destroy and are simply dropped. The local references
  // keep the sprites in memory, so their state can still be read after clearing.
  Dynamic outer = Dynamic::array({Dynamic(s1), inner, Dynamic(7), Dynamic("text")});
  U::clearArray(outer);
  EXPECT_EQ(outer.length(), 0);
  EXPECT_EQ(inner.length(), 0);
  for (auto& s : {s1, s2, s3}) EXPECT_FALSE(s->get_exists());  // destroyed

  // A list that holds itself, directly or through another, ends empty.
  Dynamic self = Dynamic::array({Dynamic(1)});
  self.push(self);
  Dynamic other = Dynamic::array({self});
  // Now `self` holds itself and `other`, and `other` holds `self`, so clearing that followed each
  // nested list without care for cycles would not end.
  self.push(other);
  U::clearArray(self);
  EXPECT_EQ(self.length(), 0);
  EXPECT_EQ(other.length(), 0);

  auto kept = make<FlxSprite>();
  Dynamic soft = Dynamic::array({Dynamic(kept), Dynamic(2)});
  // The soft form empties the list but leaves its elements undestroyed, for lists that do not own
  // what they hold.
  U::clearArraySoft(soft);
  EXPECT_EQ(soft.length(), 0);
  EXPECT_TRUE(kept->get_exists());

  std::vector<Ref<FlxSprite>> typed{make<FlxSprite>(), make<FlxSprite>()};
  // Clearing drops the vector's references, so this one is kept to see that the sprite was
  // destroyed.
  auto first = typed[0];
  U::clearArray(&typed);
  EXPECT_TRUE(typed.empty());
  EXPECT_FALSE(first->get_exists());
  // A null vector, a null list and a value that cannot be destroyed are all accepted and do
  // nothing.
  U::clearArray(static_cast<std::vector<Ref<FlxSprite>>*>(nullptr));
  U::clearArray(Dynamic());
  U::destroyThing(Dynamic("not destroyable"));
}

TEST_F(UObjects, ShallowCopies) {
  auto s = make<FlxSprite>();
  Dynamic list = Dynamic::array({Dynamic(s), Dynamic(1)});
  Dynamic copy = U::copy_shallow_arr(list);
  ASSERT_EQ(copy.length(), 2);
  // The copy is a different list holding the same sprite object, so pushing to it leaves the
  // original's length at 2.
  EXPECT_FALSE(copy.same(list));
  EXPECT_EQ(copy.at(0).object(), s.get());
  copy.push(Dynamic(3));
  EXPECT_EQ(list.length(), 2);
  EXPECT_TRUE(U::copy_shallow_arr(Dynamic()).isNull());
  EXPECT_EQ(U::copy_shallow_arr_i(Dynamic::array({1, 2})).length(), 2);
  EXPECT_EQ(U::copy_shallow_arr_str(Dynamic::array({"a"})).at(0).asString(), "a");

  Dynamic rows = Dynamic::array({Dynamic::array({1, 2}), Dynamic()});
  // This one goes a level deeper: rows are copied too, so writing 9 into the copy leaves the
  // original 1. A null row stays null and keeps its place.
  Dynamic deep = U::copy_arr_arr_i(rows);
  ASSERT_EQ(deep.length(), 2);
  EXPECT_FALSE(deep.at(0).same(rows.at(0)));
  deep.at(0).setAt(0, Dynamic(9));
  EXPECT_EQ(rows.at(0).at(0).asNumber(), 1);
  EXPECT_TRUE(deep.at(1).isNull());
  EXPECT_TRUE(U::copy_arr_arr_i(Dynamic()).isNull());
}

TEST_F(UObjects, FieldsByNameWithDefaults) {
  Dynamic rec = Dynamic::record({{"x", Dynamic()}, {"y", 4}});
  // A field holding null is treated like one that is absent, and the default is used. With no
  // object at all the answer is null and the default is ignored.
  EXPECT_EQ(U::field(rec, "x", Dynamic(5)).asNumber(), 5);
  EXPECT_EQ(U::field(rec, "y", Dynamic(5)).asNumber(), 4);
  EXPECT_EQ(U::field(rec, "missing", Dynamic("d")).asString(), "d");
  EXPECT_TRUE(U::field(Dynamic(), "x", Dynamic(5)).isNull());
  auto obj = make<FlxObject>(12, 0);
  EXPECT_EQ(U::field(Dynamic(obj), "x").asNumber(), 12);

  Dynamic u(Class::byName("engine.addons.ui.U"));
  using List = std::vector<Dynamic>;
  EXPECT_EQ(Reflect::callMethod(u, "dirStr", List{-1, 1}).asString(), "SW");
  Dynamic point = Dynamic::record({{"x", 5}, {"y", 500}});
  // Called by name, the function takes a plain record as the point and writes the result back into
  // it, so the caller sees y drop from 500 to 300.
  Reflect::callMethod(u, "conformToBounds", List{point, Dynamic::record({{"max_height", 300}})});
  EXPECT_EQ(point.get("y").asNumber(), 300);
  EXPECT_TRUE(Reflect::callMethod(u, "aabb_test", List{Dynamic(obj), Dynamic(make<FlxObject>(12, 0))}).asBool());
  // An argument of the wrong type is an error here; it is not answered with false.
  EXPECT_THROW(Reflect::callMethod(u, "aabb_test", List{Dynamic(obj), Dynamic(3)}), Error);
}

}  // namespace

namespace {

class UButtonLabels : public ButtonTestEnv {};

TEST_F(UButtonLabels, TextButtonsAndTheFirstTextOfAGroupLabel) {
  auto text = make<FlxUIButton>(0, 0, std::string("Old"));
  U::setButtonLabel(text.get(), "New");
  EXPECT_EQ(text->getLabel()->get_text(), "New");

  auto group = make<FlxSpriteGroup>();
  auto icon = make<FlxSprite>();
  auto first = make<FlxText>(0, 0, 0, std::string("a")), second = make<FlxText>(0, 0, 0, std::string("b"));
  // The icon is added first on purpose: the search has to step over members that are not text. It
  // then stops at the first text, so the second keeps "b".
  group->add(icon);
  group->add(first);
  group->add(second);
  auto grouped = make<FlxUISpriteButton>(0, 0, group);
  U::setButtonLabel(grouped.get(), "changed");
  EXPECT_EQ(first->get_text(), "changed");
  EXPECT_EQ(second->get_text(), "b");

  // A sprite button whose label is a text itself, not a group: left alone.
  auto lone = make<FlxText>(0, 0, 0, std::string("lone"));
  auto plain = make<FlxUISpriteButton>(0, 0, lone);
  U::setButtonLabel(plain.get(), "changed");
  EXPECT_EQ(lone->get_text(), "lone");
  // A button without a label and a null button are both ignored.
  U::setButtonLabel(make<FlxUISpriteButton>().get(), "no label");
  U::setButtonLabel(nullptr, "none");

  Dynamic u(Class::byName("engine.addons.ui.U"));
  using List = std::vector<Dynamic>;
  Reflect::callMethod(u, "setButtonLabel", List{Dynamic(text), "By name"});
  EXPECT_EQ(text->getLabel()->get_text(), "By name");
  // By name, an object that is not a button is refused with an error, even though it is a text
  // that could be changed.
  EXPECT_THROW(Reflect::callMethod(u, "setButtonLabel", List{Dynamic(lone), "x"}), Error);
}

}  // namespace
