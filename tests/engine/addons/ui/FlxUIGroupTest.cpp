// The widget group: members placed relative to it, bounds from widgets'
// boxes and plain sprites' positions, the member walks, destruction, and
// the widget members reached by name.

#include "engine/addons/ui/FlxUIGroup.h"

#include <gtest/gtest.h>

#include "../../EngineObjectsEnv.h"
#include "engine/FlxSprite.h"
#include "engine/math/FlxRect.h"
#include "runtime/Reflect.h"

namespace {

class FlxUIGroupTest : public ::testing::Test {
 protected:
  void SetUp() override { initEngineObjects(); }
  void TearDown() override { FlxG::shutdown(); }

  // A sprite of w × h pixels at (x, y).
  static Ref<FlxSprite> box(double x, double y, int w, int h) {
    auto s = make<FlxSprite>(x, y);
    s->makeGraphic(w, h, 0xFFFF0000u);
    return s;
  }
};

// A widget group records the size its bounds ask for, as derived widgets do.
class SizedGroup : public FlxUIGroup {
 public:
  using FlxUIGroup::FlxUIGroup;
  double set_width(double v) override { return askedW = v; }
  double set_height(double v) override { return askedH = v; }
  double askedW = -1, askedH = -1;
};

}  // namespace

TEST_F(FlxUIGroupTest, ANewGroupIsANamelessBroadcastingWidgetWithAutomaticBounds) {
  auto g = make<FlxUIGroup>(5, 6);
  EXPECT_EQ(g->get_x(), 5);
  EXPECT_EQ(g->get_y(), 6);
  EXPECT_FALSE(g->name);
  EXPECT_TRUE(g->broadcastToFlxUI);
  EXPECT_TRUE(g->autoBounds);
  IFlxUIWidget* w = g.get();
  EXPECT_EQ(w->get_x(), 5);
}

TEST_F(FlxUIGroupTest, BoundsCountWidgetBoxesButOnlyThePositionsOfPlainSprites) {
  auto g = make<SizedGroup>();
  auto inner = make<FlxUIGroup>(10, 20);
  inner->add(box(0, 0, 30, 40));  // the inner group's box: (10, 20) 30 × 40
  g->add(inner);
  g->add(box(100, 5, 50, 50));  // counts as the point (100, 5)
  auto rect = make<FlxRect>();
  g->calcBounds(rect.get());
  EXPECT_EQ(g->askedW, 90);  // 100 - 10
  EXPECT_EQ(g->askedH, 55);  // 20 + 40 - 5
  EXPECT_EQ(rect->x, 10);
  EXPECT_EQ(rect->y, 5);
  // The plain group's size getters report what they always do (here the
  // overriding setters kept nothing either).
  EXPECT_EQ(rect->width, g->get_width());
  EXPECT_EQ(rect->height, g->get_height());
}

TEST_F(FlxUIGroupTest, BoundsOfNothingAskForZeroAndLeaveTheRectangleAlone) {
  struct Case {
    const char* what;
    void (*fill)(SizedGroup&);
  };
  const Case cases[] = {
      {"no member", [](SizedGroup&) {}},
      {"only an emptied slot",
       [](SizedGroup& g) {
         auto s = make<FlxSprite>(3, 4);
         g.add(s);
         g.remove(s.get(), false);  // leaves a null slot
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto g = make<SizedGroup>();
    c.fill(*g);
    g->askedW = g->askedH = -1;
    auto rect = make<FlxRect>(1, 2, 3, 4);
    g->calcBounds(rect.get());
    EXPECT_EQ(g->askedW, 0);
    EXPECT_EQ(g->askedH, 0);
    EXPECT_EQ(rect->x, 1);
    EXPECT_EQ(rect->y, 2);
    EXPECT_EQ(rect->width, 3);
    EXPECT_EQ(rect->height, 4);
  }
}

TEST_F(FlxUIGroupTest, AddAndRemoveRecomputeBoundsOnlyWhileAutoBoundsIsSet) {
  auto g = make<SizedGroup>();
  g->add(box(10, 10, 4, 4));
  g->add(box(30, 50, 4, 4));
  EXPECT_EQ(g->askedW, 20);
  EXPECT_EQ(g->askedH, 40);
  g->autoBounds = false;
  g->add(box(100, 100, 4, 4));
  EXPECT_EQ(g->askedW, 20);
  g->autoBounds = true;
  auto far = box(200, 10, 4, 4);
  g->add(far);
  EXPECT_EQ(g->askedW, 190);
  g->remove(far.get(), true);
  EXPECT_EQ(g->askedW, 90);
  EXPECT_EQ(g->askedH, 90);
  // `remove` recomputes whether or not the sprite was a member.
  g->askedW = -1;
  g->remove(box(0, 0, 1, 1).get());
  EXPECT_EQ(g->askedW, 90);
}

TEST_F(FlxUIGroupTest, MembersArePlacedRelativeToTheGroupAndKeptOnce) {
  auto g = make<FlxUIGroup>(100, 50);
  auto s = box(5, 6, 2, 2);
  g->add(s);
  g->add(s);
  EXPECT_EQ(g->get_length(), 1);
  EXPECT_EQ(s->get_x(), 105);
  EXPECT_EQ(s->get_y(), 56);
  EXPECT_TRUE(g->hasThis(s.get()));
  EXPECT_FALSE(g->hasThis(box(0, 0, 1, 1).get()));
  g->set_x(110);
  EXPECT_EQ(s->get_x(), 115);
}

// Only a member has the group's position to give back: removing a sprite a
// second time, or one never added, leaves it where it is.
TEST_F(FlxUIGroupTest, RemovingASpriteThatIsNoMemberLeavesItInPlace) {
  auto g = make<FlxUIGroup>(100, 50);
  auto s = box(5, 6, 2, 2);
  g->add(s);
  EXPECT_EQ(g->remove(s.get()), s);
  EXPECT_EQ(s->get_x(), 5);
  EXPECT_EQ(s->get_y(), 6);
  auto stranger = box(7, 8, 2, 2);
  for (FlxSprite* notMember : {s.get(), stranger.get()}) {
    const double x = notMember->get_x(), y = notMember->get_y();
    EXPECT_EQ(g->remove(notMember), nullptr);
    EXPECT_EQ(notMember->get_x(), x);
    EXPECT_EQ(notMember->get_y(), y);
  }
}

TEST_F(FlxUIGroupTest, FloorAllAndSetScrollFactorWalkTheMembersSkippingEmptySlots) {
  auto g = make<FlxUIGroup>();
  auto a = box(3.7, -2.2, 1, 1);
  auto gone = box(0, 0, 1, 1);
  auto b = box(-0.5, 8, 1, 1);
  g->add(a);
  g->add(gone);
  g->add(b);
  g->remove(gone.get(), false);
  g->floorAll();
  EXPECT_EQ(a->get_x(), 3);
  EXPECT_EQ(a->get_y(), -3);
  EXPECT_EQ(b->get_x(), -1);
  EXPECT_EQ(b->get_y(), 8);
  g->scrollFactor->set(0.5, 0.5);
  g->setScrollFactor(0, 0);
  EXPECT_EQ(a->scrollFactor->get_x(), 0);
  EXPECT_EQ(b->scrollFactor->get_y(), 0);
  EXPECT_EQ(g->scrollFactor->get_x(), 0.5);  // the group's own is left as it was
}

TEST_F(FlxUIGroupTest, DestroyClearsTheNameAndDestroysTheMembers) {
  auto g = make<FlxUIGroup>();
  g->name = "panel";
  auto s = box(0, 0, 2, 2);
  g->add(s);
  g->destroy();
  EXPECT_FALSE(g->name);
  EXPECT_EQ(s->get_graphic(), nullptr);
  EXPECT_FALSE(g->hasThis(s.get()));
  g->calcBounds();  // a destroyed group has no member list: nothing to walk
  g->floorAll();
}

TEST_F(FlxUIGroupTest, WidgetFieldsAndOperationsAreReachedByName) {
  auto g = make<FlxUIGroup>();
  const Dynamic self(g);
  Reflect::setField(self, "name", Dynamic("panel"));
  Reflect::setField(self, "broadcastToFlxUI", Dynamic(false));
  Reflect::setField(self, "autoBounds", Dynamic(false));
  EXPECT_EQ(g->name, "panel");
  EXPECT_FALSE(g->broadcastToFlxUI);
  EXPECT_FALSE(g->autoBounds);
  auto s = box(1.5, 2.5, 1, 1);
  const Dynamic args[] = {Dynamic(s)};
  Reflect::callMethod(self, "add", args);
  EXPECT_TRUE(Reflect::callMethod(self, "hasThis", args).asBool());
  Reflect::callMethod(self, "floorAll", {});
  EXPECT_EQ(s->get_x(), 1);
  EXPECT_EQ(Reflect::createInstance("engine.addons.ui.FlxUIGroup", {})->getClass()->name(),
            std::string("engine.addons.ui.FlxUIGroup"));
}

TEST_F(FlxUIGroupTest, AMemberMayDestroyItsGroupWhileTheGroupUpdates) {
  // A member whose update destroys the group it is in (as a widget's
  // callback may); the group's inner member list goes away mid-walk.
  class Destroyer : public FlxSprite {
   public:
    void update(double) override {
      ++updates;
      if (FlxUIGroup* g = holder.get()) g->destroy();
    }
    Weak<FlxUIGroup> holder;
    int updates = 0;
  };
  auto first = make<Destroyer>();
  auto second = make<Destroyer>();
  auto g = make<FlxUIGroup>();  // held, as a state holds its members while it updates them
  g->add(first);
  g->add(second);
  first->holder = g;
  g->update(1.0 / 60);
  EXPECT_EQ(first->updates, 1);
  EXPECT_EQ(second->updates, 0);  // the walk ended with the destroyed member list
  EXPECT_EQ(g->group, nullptr);
  g->update(1.0 / 60);  // a destroyed group updates nothing
  EXPECT_EQ(first->updates, 1);
}
