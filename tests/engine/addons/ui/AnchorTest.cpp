// Anchors: placing one object against another by side, flush edge and
// offset, mirroring, copying and destroying.

#include "engine/addons/ui/Anchor.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "../../EngineObjectsEnv.h"
#include "engine/FlxObject.h"
#include "engine/FlxSprite.h"
#include "engine/addons/ui/FlxUIGroup.h"
#include "runtime/Reflect.h"

namespace {

// Each test builds objects and anchors on a freshly started engine, calls one anchor operation and
// compares exact coordinates or words. An anchor holds one point per axis, x and y, and each point
// carries an offset, a side of the destination and a flush edge of the thing. Placement reads both
// points, while flipping and cloning write their results into other points, so several tests
// compare pointers as well as values. The engine is shut down after every test, so nothing carries
// over from one to the next.
class AnchorTest : public ::testing::Test {
 protected:
  void SetUp() override { initEngineObjects(); }
  void TearDown() override { FlxG::shutdown(); }
};

using W = Anchor::Word;
// A null word is different from an unknown word such as "middle", so the tables below cover both.
const W none = std::nullopt;

}  // namespace

TEST_F(AnchorTest, AnchorsPlaceAThingAgainstItsDestination) {
  // Destination: (100, 200), 40 × 20. Thing: 10 × 6.
  struct Case {
    const char* what;
    double xOff, yOff;
    W xSide, ySide, xFlush, yFlush;
    double x, y;
  };
  // Per axis the result is the destination's side plus the offset, less the part of the thing
  // before its flush edge. In the first row x is 100 + 40 + 5 = 145; in the centred row x is 100 +
  // 20 - 5 = 115 and y is 200 + 10 - 3 = 207; in the third y is 220 - 6 = 214. Words not valid for
  // their axis count as left or top, and the offset still applies, as the null row's 101 and 201
  // show.
  const Case cases[] = {
      {"right of it, level with its top", 5, 0, "right", "top", "left", "top", 145, 200},
      {"centred on it", 0, 0, "center", "center", "center", "center", 115, 207},
      {"bottom edge on its bottom edge", 0, 0, "left", "bottom", "left", "bottom", 100, 214},
      {"right edges flush, below it", 0, 3, "right", "bottom", "right", "top", 130, 223},
      {"left of it (negative offset)", -2, 0, "left", "top", "right", "top", 88, 200},
      {"unknown words place by left/top", 0, 0, "unknown", "unknown", "unknown", "unknown", 100, 200},
      {"case matters", 0, 0, "Right", "Bottom", "Center", "CENTER", 100, 200},
      {"other words", 0, 0, "middle", "middle", "middle", "middle", 100, 200},
      {"null words", 1, 1, none, none, none, none, 101, 201},
      {"x words on y and y words on x", 0, 0, "bottom", "right", "bottom", "right", 100, 200},
  };
  auto dest = make<FlxObject>(100, 200, 40, 20);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new thing for each row starts far from every expected place, so a row that moved nothing
    // would fail.
    auto thing = make<FlxObject>(-50, -50, 10, 6);
    auto a = make<Anchor>(c.xOff, c.yOff, c.xSide, c.ySide, c.xFlush, c.yFlush);
    a->anchorThing(thing.get(), dest.get());
    EXPECT_EQ(thing->get_x(), c.x);
    EXPECT_EQ(thing->get_y(), c.y);
  }
}

TEST_F(AnchorTest, AThingWiderThanItsDestinationOverhangsBothEdgesEqually) {
  auto dest = make<FlxObject>(0, 0, 20, 20);
  auto thing = make<FlxObject>(0, 0, 60, 10);
  make<Anchor>(0, 0, "center", "center", "center", "center")->anchorThing(thing.get(), dest.get());
  // The centres meet at 10, so the left edge is 10 - 30 = -20 and the right edge is 40, which is
  // 20 past the destination's own.
  EXPECT_EQ(thing->get_x(), -20);
  EXPECT_EQ(thing->get_x() + 60 - 20, 20);
  EXPECT_EQ(thing->get_y(), 5);
}

TEST_F(AnchorTest, AnchoringAGroupMovesItsMembersWithIt) {
  auto dest = make<FlxObject>(50, 60, 10, 10);
  auto g = make<FlxUIGroup>();
  auto member = make<FlxSprite>(3, 4);
  g->add(member);
  // The group goes to the destination's bottom right corner, (60, 70), and its member at (3, 4) is
  // carried by the same distance to (63, 74).
  make<Anchor>(0, 0, "right", "bottom", "left", "top")->anchorThing(g.get(), dest.get());
  EXPECT_EQ(g->get_x(), 60);
  EXPECT_EQ(member->get_x(), 63);
  EXPECT_EQ(member->get_y(), 74);
}

// Mirroring an axis negates its offset and swaps both its side and its flush edge; an axis not
// chosen keeps all three.
TEST_F(AnchorTest, FlippingMirrorsTheChosenAxesOnly) {
  auto a = make<Anchor>(10, 4, "right", "top", "left", "bottom");
  Ref<Anchor> f = a->getFlipped(true, false);
  EXPECT_EQ(f->x->offset, -10);
  EXPECT_EQ(f->x->side, "left");
  EXPECT_EQ(f->x->flush, "right");
  EXPECT_EQ(f->y->offset, 4);
  EXPECT_EQ(f->y->side, "top");
  EXPECT_EQ(f->y->flush, "bottom");
  Ref<Anchor> both = a->getFlipped(true, true);
  EXPECT_EQ(both->y->offset, -4);
  EXPECT_EQ(both->y->side, "bottom");
  EXPECT_EQ(both->y->flush, "top");
  // No flip is an equal copy in new points.
  Ref<Anchor> copy = a->getFlipped(false, false);
  // Comparing two references compares the objects they point to, so this asks for a separate
  // anchor, not for different contents.
  EXPECT_NE(copy, a);
  EXPECT_NE(copy->x, a->x);
  EXPECT_EQ(copy->x->side, "right");
  EXPECT_EQ(copy->y->flush, "bottom");
  // The original is untouched.
  EXPECT_EQ(a->x->offset, 10);
  EXPECT_EQ(a->x->side, "right");
}

TEST_F(AnchorTest, FlippingIntoAnotherAnchorReusesItsPoints) {
  auto a = make<Anchor>(7, 0, "left", "center", "right", "center");
  auto r = make<Anchor>(0, 0, none, none, none, none);
  // Holding this reference keeps the old point alive, so a replacement could not turn up at the
  // same address and pass the check below.
  const Ref<AnchorPoint> rx = r->x;
  EXPECT_EQ(a->getFlipped(true, false, r), r);
  EXPECT_EQ(r->x, rx);
  EXPECT_EQ(r->x->offset, -7);
  EXPECT_EQ(r->x->side, "right");
  EXPECT_EQ(r->x->flush, "left");
  EXPECT_EQ(r->y->side, "center");
  EXPECT_EQ(a->x->side, "left");
}

// The swap is case-sensitive, and a word without an opposite, null included, comes back as it went
// in.
TEST_F(AnchorTest, FlipAnchorSideSwapsOppositeSidesOnly) {
  const std::pair<W, W> cases[] = {{"left", "right"}, {"right", "left"}, {"top", "bottom"},
                                   {"bottom", "top"}, {"center", "center"}, {"Left", "Left"},
                                   {none, none}};
  for (const auto& [in, out] : cases) EXPECT_EQ(Anchor::flipAnchorSide(in), out);
}

TEST_F(AnchorTest, CloneCopiesIntoNewPoints) {
  auto a = make<Anchor>(1, 2, "right", "bottom", "center", "top");
  Ref<Anchor> c = a->clone();
  ASSERT_TRUE(c);
  EXPECT_NE(c->y, a->y);
  // Writing through the copy would show up in the original if the two shared a point.
  c->x->offset = 99;
  EXPECT_EQ(a->x->offset, 1);
  EXPECT_EQ(c->y->side, "bottom");
  EXPECT_EQ(c->x->flush, "center");
}

TEST_F(AnchorTest, ADestroyedAnchorDropsItsPointsAndPlacesNothing) {
  auto a = make<Anchor>(1, 2, "right", "bottom", "left", "top");
  a->destroy();
  EXPECT_EQ(a->x, nullptr);
  EXPECT_EQ(a->y, nullptr);
  auto thing = make<FlxObject>(5, 6, 1, 1);
  auto dest = make<FlxObject>(0, 0, 10, 10);
  // With its points still in place this anchor would move the thing to (11, 12); without them the
  // call must return and leave it at (5, 6).
  a->anchorThing(thing.get(), dest.get());
  EXPECT_EQ(thing->get_x(), 5);
  EXPECT_EQ(thing->get_y(), 6);
}

TEST_F(AnchorTest, AnAnchorPointKeepsANullSideAsNull) {
  auto p = make<AnchorPoint>(3, std::nullopt, "left");
  EXPECT_FALSE(p->side);
  EXPECT_EQ(p->flush, "left");
  const Dynamic args[] = {Dynamic(0.0), Dynamic(0.0), Dynamic("right"), Dynamic("top"), Dynamic("left"),
                          Dynamic("top")};
  // Here the class is found by its name and built from dynamic arguments, in the same order as the
  // direct constructor calls above.
  const Dynamic a(Reflect::createInstance("engine.addons.ui.Anchor", args));
  EXPECT_EQ(Reflect::getPath(a, "x.side").asString(), "right");
  EXPECT_EQ(Reflect::field(Reflect::resolvePath("engine.addons.ui.Anchor"), "BOTTOM").asString(), "bottom");
}
