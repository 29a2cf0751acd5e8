/*
 * Checks that a sprite group, itself a sprite, keeps its members in step with it. Members hold
 * world positions and their own alpha, angle and so on, so the group's setters have to push each
 * change on to them, and nested groups push it further down. Scale, offset, origin and scroll
 * factor are points that report writes through callbacks, which works without going through a
 * group setter. The sprites themselves sit in an inner group that supplies length, slots and
 * recycling. Several tests pin down which changes are skipped while a group or member does not
 * exist, and what becomes of members that leave.
 */
#include "engine/group/FlxSpriteGroup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "../SpriteTestEnv.h"
#include "engine/math/FlxCallbackPoint.h"
#include "engine/math/FlxPoint.h"
#include "engine/math/FlxRect.h"
#include "runtime/Reflect.h"

namespace {

// Adds a helper for sprites whose hitbox is set directly, without a graphic, which is all the
// extent tests need.
class FlxSpriteGroupTest : public SpriteTestEnv {
 protected:
  // A sprite with a hitbox of its own size.
  static Ref<FlxSprite> box(double x, double y, double w = 10, double h = 10) {
    auto s = make<FlxSprite>(x, y);
    s->set_width(w);
    s->set_height(h);
    return s;
  }
};

// A member that counts its updates.
class Counter : public FlxSprite {
 public:
  using FlxSprite::FlxSprite;
  int updates = 0;
  // The base update still runs, so a counted member moves like an ordinary sprite.
  void update(double elapsed) override {
    ++updates;
    FlxSprite::update(elapsed);
  }
};

}  // namespace

TEST_F(FlxSpriteGroupTest, ConstructionMakesCallbackPointsAndAnInnerGroup) {
  auto g = make<FlxSpriteGroup>(5, 6, 3);
  EXPECT_EQ(g->engineType, FlxBasicKind::SPRITE_GROUP);
  EXPECT_EQ(g->get_x(), 5);
  EXPECT_EQ(g->get_y(), 6);
  ASSERT_NE(g->group, nullptr);
  EXPECT_EQ(g->get_maxSize(), 3);
  EXPECT_EQ(g->get_length(), 0);
  // These four must be callback points: a plain point would store a write to the group's scale or
  // offset without telling the members.
  EXPECT_NE(dynamic_cast<FlxCallbackPoint*>(g->offset.get()), nullptr);
  EXPECT_NE(dynamic_cast<FlxCallbackPoint*>(g->origin.get()), nullptr);
  EXPECT_NE(dynamic_cast<FlxCallbackPoint*>(g->scale.get()), nullptr);
  EXPECT_NE(dynamic_cast<FlxCallbackPoint*>(g->scrollFactor.get()), nullptr);
  EXPECT_EQ(g->scale->get_x(), 1);
  EXPECT_EQ(g->scrollFactor->get_y(), 1);
  EXPECT_EQ(g->last, nullptr);
  ASSERT_NE(g->velocity, nullptr);
  EXPECT_EQ(g->maxVelocity->get_x(), 10000);
  // Code that accepts any group gets the inner one here, since the sprite group is a sprite by
  // type.
  EXPECT_EQ(FlxTypedGroupBase::resolveGroup(g.get()), g->group.get());
  EXPECT_EQ(g->get_pixels(), nullptr);
  EXPECT_EQ(g->makeGraphic(4, 4), g.get());  // a group makes no graphic
  EXPECT_EQ(g->get_graphic(), nullptr);
}

TEST_F(FlxSpriteGroupTest, AddPlacesAndFadesRemoveTakesThePositionBack) {
  auto g = make<FlxSpriteGroup>(100, 50);
  // Alpha, scroll factor and cameras are set while the group is empty, so whatever the sprite
  // shows below came from add alone.
  g->set_alpha(0.5);
  g->scrollFactor->set(0.25, 0.75);
  auto cams = std::make_shared<FlxCameraList>(FlxCameraList{camera});
  g->set_cameras(cams);
  auto s = make<FlxSprite>(10, 10);
  s->set_alpha(0.8);
  EXPECT_EQ(g->add(s), s);
  EXPECT_EQ(s->get_x(), 110);
  EXPECT_EQ(s->get_y(), 60);
  // Alpha is multiplied, 0.8 × 0.5 = 0.4, while the scroll factor and the cameras simply replace
  // the sprite's own.
  EXPECT_DOUBLE_EQ(s->get_alpha(), 0.4);
  EXPECT_EQ(s->scrollFactor->get_x(), 0.25);
  EXPECT_EQ(s->scrollFactor->get_y(), 0.75);
  // Compares the shared pointers: the member holds the very same list, not an equal copy.
  EXPECT_EQ(s->_cameras, cams);
  EXPECT_EQ(g->get_length(), 1);

  EXPECT_EQ(g->remove(s.get()), s);
  EXPECT_EQ(s->get_x(), 10);
  EXPECT_EQ(s->get_y(), 10);
  EXPECT_DOUBLE_EQ(s->get_alpha(), 0.4);  // not restored
  EXPECT_EQ(s->scrollFactor->get_x(), 0.25);
  EXPECT_EQ(s->_cameras, nullptr);
  EXPECT_EQ(g->add(nullptr), nullptr);
  EXPECT_EQ(g->remove(nullptr), nullptr);
}

// add adapts the sprite before the inner group decides whether to take it. Its return value does
// not reveal a refusal; only the length does.
TEST_F(FlxSpriteGroupTest, AddingTwiceOrToAFullGroupStillAdaptsTheSprite) {
  auto g = make<FlxSpriteGroup>(100, 0, 1);
  auto s = make<FlxSprite>(10, 0);
  g->add(s);
  g->add(s);
  // 10 + 100 for the first add and another 100 for the second, although the sprite is in the group
  // only once.
  EXPECT_EQ(s->get_x(), 210);
  EXPECT_EQ(g->get_length(), 1);
  g->set_alpha(0.5);
  auto refused = make<FlxSprite>(0, 0);
  EXPECT_EQ(g->add(refused), refused);
  EXPECT_EQ(refused->get_x(), 100);
  EXPECT_DOUBLE_EQ(refused->get_alpha(), 0.5);
  EXPECT_EQ(g->get_length(), 1);
  EXPECT_EQ(g->member(0), s.get());
}

// Of the three, insert does place the sprite, 2 + 100 = 102, while replace and recycle leave a new
// one at its own coordinates. A caller of those two has to add the group's position itself.
TEST_F(FlxSpriteGroupTest, InsertReplaceAndRecycleDoNotPlaceNewSprites) {
  auto g = make<FlxSpriteGroup>(100, 0);
  auto a = make<FlxSprite>(1, 0);
  auto b = make<FlxSprite>(2, 0);
  g->add(a);
  g->insert(0, b);
  EXPECT_EQ(g->member(0), b.get());
  EXPECT_EQ(b->get_x(), 102);
  auto c = make<FlxSprite>(3, 0);
  EXPECT_EQ(g->replace(a.get(), c), c);
  EXPECT_EQ(c->get_x(), 3);
  EXPECT_EQ(g->member(1), c.get());
  // No member is dead at this point, so recycle has nothing to reuse and calls the factory.
  Ref<FlxSprite> made = g->recycle(nullptr, [] { return make<FlxSprite>(7, 0); });
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->get_x(), 7);
  EXPECT_EQ(g->get_length(), 3);
  c->kill();
  EXPECT_EQ(g->recycle(&FlxSprite::staticClass()), c);  // a dead member comes back
  EXPECT_TRUE(c->get_exists());
  g->clear();
  EXPECT_EQ(g->get_length(), 0);
  EXPECT_EQ(b->get_x(), 102);  // former members keep their positions
}

// set_x and setPosition choose different members. set_x moves all of them by the difference,
// setPosition only those that exist, so a member that does not exist can lose its place relative
// to the group.
TEST_F(FlxSpriteGroupTest, MovingTheGroup) {
  auto g = make<FlxSpriteGroup>(100, 50);
  auto a = make<FlxSprite>(0, 0);
  auto b = make<FlxSprite>(20, 0);
  g->add(a);
  g->add(b);
  b->set_exists(false);
  // The step is 130 - 100 = 30, which takes b from 120 to 150.
  g->set_x(130);
  EXPECT_EQ(a->get_x(), 130);
  EXPECT_EQ(b->get_x(), 150);  // non-existing members move too
  g->setPosition(160, 60);
  EXPECT_EQ(a->get_x(), 160);
  EXPECT_EQ(a->get_y(), 60);
  EXPECT_EQ(b->get_x(), 150);  // only existing members
  EXPECT_EQ(b->get_y(), 50);
  EXPECT_EQ(g->get_x(), 160);
  EXPECT_EQ(g->get_y(), 60);

  g->kill();
  EXPECT_FALSE(a->get_exists());
  // A group that does not exist passes no movement on, so a stays at 160 while the group's x is
  // set to 200.
  g->set_x(200);
  EXPECT_EQ(a->get_x(), 160);
  // Reviving covers every member, also b, which was switched off by hand and not by the group's
  // kill.
  g->revive();
  EXPECT_TRUE(a->get_exists());
  EXPECT_TRUE(b->get_exists());
  EXPECT_EQ(a->get_x(), 160);  // not brought in line
  // NaN equals nothing, so the setter sees a change; the difference is NaN too and spoils the
  // position of each member it is added to.
  g->set_x(std::numeric_limits<double>::quiet_NaN());  // NaN counts as a change
  EXPECT_TRUE(std::isnan(a->get_x()));
}

TEST_F(FlxSpriteGroupTest, AHudPlacedFromCodeCarriesItsMembersAndKeepsTheirOffsets) {
  // A score panel: a backdrop at the group's corner and a label 8 px in and
  // 4 px down, moved about by game code the way a HUD is.
  auto hud = make<FlxSpriteGroup>();
  auto backdrop = make<FlxSprite>(0, 0);
  auto label = make<FlxSprite>(8, 4);
  hud->add(backdrop);
  hud->add(label);
  struct Step {
    const char* what;
    std::function<void(FlxSpriteGroup&)> move;
    double x, y;
  };
  // The steps run on one panel, each starting where the one before ended, so an error in passing
  // on a move would carry into all later steps.
  const Step steps[] = {
      {"placed at the right edge", [](FlxSpriteGroup& g) { g.set_x(100); }, 100, 0},
      {"nudged along", [](FlxSpriteGroup& g) { g.set_x(g.get_x() + 5); }, 105, 0},
      {"dropped down", [](FlxSpriteGroup& g) { g.set_y(g.get_y() + 30); }, 105, 30},
      {"put back in the corner", [](FlxSpriteGroup& g) { g.setPosition(0, 0); }, 0, 0},
      {"slid off to the left", [](FlxSpriteGroup& g) { g.set_x(-40.5); }, -40.5, 0},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.move(*hud);
    EXPECT_EQ(hud->get_x(), s.x);
    EXPECT_EQ(hud->get_y(), s.y);
    EXPECT_EQ(backdrop->get_x(), s.x);
    EXPECT_EQ(backdrop->get_y(), s.y);
    EXPECT_EQ(label->get_x(), s.x + 8);
    EXPECT_EQ(label->get_y(), s.y + 4);
  }
}

// Normally a new group alpha scales each member by new / old, which keeps their ratio: with 0.5 /
// 1, b goes from 0.5 to 0.25. That fails when the old value is 0, and then the members are set
// outright.
TEST_F(FlxSpriteGroupTest, AlphaScalesOrSetsMembers) {
  auto g = make<FlxSpriteGroup>();
  auto a = make<FlxSprite>();
  auto b = make<FlxSprite>();
  g->add(a);
  g->add(b);
  b->set_alpha(0.5);
  g->set_alpha(0.5);
  EXPECT_DOUBLE_EQ(a->get_alpha(), 0.5);
  EXPECT_DOUBLE_EQ(b->get_alpha(), 0.25);
  g->set_alpha(0);
  EXPECT_EQ(a->get_alpha(), 0);
  EXPECT_EQ(b->get_alpha(), 0);
  // The way through 0 has lost the members' ratio of 2 to 1: both now get 0.8.
  g->set_alpha(0.8);
  EXPECT_DOUBLE_EQ(a->get_alpha(), 0.8);
  EXPECT_DOUBLE_EQ(b->get_alpha(), 0.8);
  EXPECT_EQ(g->set_alpha(1.5), 1);
  EXPECT_EQ(g->set_alpha(-1), 0);

  auto h = make<FlxSpriteGroup>();
  auto zero = make<FlxSprite>();
  h->add(zero);
  zero->set_alpha(0);
  h->set_alpha(0.5);
  EXPECT_EQ(zero->get_alpha(), 1);  // 1 / 0.5, clamped by the member
  // With directAlpha the members take the value itself. Scaling would have given 1 × 0.3 / 0.5 =
  // 0.6 here.
  h->directAlpha = true;
  h->set_alpha(0.3);
  EXPECT_DOUBLE_EQ(zero->get_alpha(), 0.3);
}

// One plain sprite and one nested group with a sprite inside are enough to see both the direct way
// and the way through a second group's setters.
TEST_F(FlxSpriteGroupTest, PropertiesPassOnToMembers) {
  auto g = make<FlxSpriteGroup>();
  auto s = make<FlxSprite>(10, 10);
  s->set_angle(5);
  auto inner = make<FlxSpriteGroup>();
  auto deep = make<FlxSprite>();
  inner->add(deep);
  g->add(s);
  g->add(inner);

  g->set_angle(90);
  // The angle is passed on as a difference, 5 + 90, so a member keeps its own turn; scale, origin
  // and colour below overwrite the member's value.
  EXPECT_EQ(s->get_angle(), 95);
  EXPECT_EQ(s->get_x(), 10);  // not turned about the group
  EXPECT_EQ(deep->get_angle(), 90);  // through the nested group
  g->scale->set(2, 2);
  EXPECT_EQ(s->scale->get_x(), 2);
  EXPECT_EQ(deep->scale->get_y(), 2);
  EXPECT_EQ(s->get_x(), 10);
  g->origin->set_x(3);
  EXPECT_EQ(s->origin->get_x(), 3);
  g->offset->set(4, 5);
  EXPECT_EQ(deep->offset->get_y(), 5);
  g->set_color(0xFF0000);
  EXPECT_EQ(s->get_color(), 0xFF0000u);
  EXPECT_TRUE(s->useColorTransform);  // the member's own setter ran
  g->set_blend(platform::BlendMode::MULTIPLY);
  EXPECT_EQ(deep->get_blend(), platform::BlendMode::MULTIPLY);
  g->set_flipX(true);
  g->set_flipY(true);
  EXPECT_TRUE(s->get_flipX());
  EXPECT_TRUE(deep->get_flipY());
  g->set_facing(FlxDirectionFlags::LEFT);
  EXPECT_EQ(s->get_facing(), FlxDirectionFlags::LEFT);
  g->set_moves(false);
  g->set_immovable(true);
  g->set_solid(false);
  g->set_pixelPerfectRender(true);
  EXPECT_FALSE(s->get_moves());
  EXPECT_TRUE(s->get_immovable());
  EXPECT_FALSE(s->get_solid());
  EXPECT_EQ(s->get_pixelPerfectRender(), std::optional<bool>(true));
  g->set_visible(false);
  g->set_active(false);
  EXPECT_FALSE(deep->get_visible());
  EXPECT_FALSE(s->get_active());
  auto other = make<FlxCamera>(0, 0, 10, 10);
  g->set_camera(other);
  EXPECT_EQ(s->get_camera(), other);
  auto list = std::make_shared<FlxCameraList>(FlxCameraList{camera});
  g->set_cameras(list);
  EXPECT_EQ(deep->_cameras, list);
}

// The group's scale, offset and origin pass every write on to the members,
// whichever way the coordinate is written: a member always shows what its
// group was last given.
TEST_F(FlxSpriteGroupTest, APointCoordinateWrittenInCodeOrByNameReachesTheMembers) {
  auto g = make<FlxSpriteGroup>();
  auto s = make<FlxSprite>(10, 10);
  auto inner = make<FlxSpriteGroup>();
  auto deep = make<FlxSprite>();
  inner->add(deep);
  g->add(s);
  g->add(inner);
  using PointOf = std::function<FlxPoint*(FlxSprite&)>;
  // Names a point field and how to fetch it from a sprite. A group is a sprite too, so the same
  // function reads the group, the direct member and the nested one.
  struct Field {
    const char* name;
    PointOf of;
  };
  const Field fields[] = {
      {"scale", [](FlxSprite& o) { return o.scale.get(); }},
      {"offset", [](FlxSprite& o) { return o.offset.get(); }},
      {"origin", [](FlxSprite& o) { return o.origin.get(); }},
  };
  // One way of writing a single coordinate. All ways must end in the same callbacks, or a script
  // could change the group without its members following.
  struct Way {
    const char* what;
    std::function<void(FlxSpriteGroup&, const Field&, bool horizontal, double)> write;
  };
  const Way ways[] = {
      {"set_x/set_y in code",
       [](FlxSpriteGroup& group, const Field& f, bool h, double v) {
         FlxPoint* p = f.of(group);
         h ? p->set_x(v) : p->set_y(v);
       }},
      {"by name on the point",
       [](FlxSpriteGroup& group, const Field& f, bool h, double v) {
         Reflect::setField(Dynamic(Ref<FlxPoint>(f.of(group))), h ? "x" : "y", v, Access::Script);
       }},
      {"by path from the group",
       [](FlxSpriteGroup& group, const Field& f, bool h, double v) {
         Reflect::setPath(Dynamic(Ref<FlxSpriteGroup>(&group)), std::string(f.name) + (h ? ".x" : ".y"), v,
                          Access::Script);
       }},
  };
  double v = 1;
  for (const Way& w : ways)
    for (const Field& f : fields)
      for (bool h : {true, false}) {
        SCOPED_TRACE(std::string(w.what) + " " + f.name + (h ? ".x" : ".y"));
        // Each of the 18 passes writes a value not used before, from 1.5 up to 10, so a coordinate
        // left over from an earlier pass cannot satisfy the checks.
        v += 0.5;
        w.write(*g, f, h, v);
        FlxPoint* own = f.of(*g);
        EXPECT_EQ(h ? own->get_x() : own->get_y(), v);
        EXPECT_EQ(h ? f.of(*s)->get_x() : f.of(*s)->get_y(), v);
        EXPECT_EQ(h ? f.of(*deep)->get_x() : f.of(*deep)->get_y(), v) << "through the nested group";
      }
}

TEST_F(FlxSpriteGroupTest, ChangesAreNotPassedWhileTheGroupDoesNotExist) {
  auto g = make<FlxSpriteGroup>();
  auto s = make<FlxSprite>();
  g->add(s);
  g->set_exists(false);
  EXPECT_FALSE(s->get_exists());  // exists itself is passed on
  // These setters look at the group's exists flag first, so the members keep their defaults: angle
  // 0, white, visible.
  g->set_angle(30);
  g->set_color(0x00FF00);
  g->set_visible(false);
  EXPECT_EQ(s->get_angle(), 0);
  EXPECT_EQ(s->get_color(), 0xffffffu);
  EXPECT_TRUE(s->get_visible());
  g->set_alive(false);
  EXPECT_FALSE(s->get_alive());  // alive is passed on whether or not the group exists
  g->scale->set(3, 3);
  EXPECT_EQ(s->scale->get_x(), 3);  // point callbacks have no exists condition
}

TEST_F(FlxSpriteGroupTest, ClipRectIsGivenToMembersRelativeToTheGroup) {
  auto g = make<FlxSpriteGroup>(50, 50);
  auto s = make<FlxSprite>(20, 10);
  s->makeGraphic(200, 200);
  g->add(s);  // at (70, 60)
  g->set_clipRect(FlxRect::get(0, 0, 100, 100));
  ASSERT_NE(s->get_clipRect(), nullptr);
  // The group's rectangle starts at its corner (50, 50), and the member stands at (70, 60), so in
  // the member's own coordinates it starts at 50 - 70 = -20 and 50 - 60 = -10.
  EXPECT_EQ(s->get_clipRect()->x, -20);
  EXPECT_EQ(s->get_clipRect()->y, -10);
  EXPECT_EQ(s->get_clipRect()->width, 100);
  // Across, the rectangle runs from -20 to 80 in the member's coordinates. The graphic begins at
  // 0, so 80 of its 200 pixels remain.
  EXPECT_EQ(s->drawnFrame()->get_frame()->width, 80);  // the member's frame is clipped
  auto late = make<FlxSprite>(0, 0);
  g->add(late);  // at (50, 50): clipped on joining
  ASSERT_NE(late->get_clipRect(), nullptr);
  EXPECT_EQ(late->get_clipRect()->x, 0);
  g->set_clipRect(nullptr);
  EXPECT_EQ(s->get_clipRect(), nullptr);
}

TEST_F(FlxSpriteGroupTest, ExtentIsTheUnionOfMemberHitboxes) {
  auto g = make<FlxSpriteGroup>(7, 9);
  EXPECT_EQ(g->get_width(), 0);
  EXPECT_EQ(g->get_height(), 0);
  // With no members both ends fall back to the group's position, which makes the size 0.
  EXPECT_EQ(g->findMinX(), 7);
  EXPECT_EQ(g->findMaxX(), 7);
  EXPECT_EQ(g->findMinY(), 9);
  EXPECT_EQ(g->findMaxY(), 9);

  auto h = make<FlxSpriteGroup>();
  h->add(box(10, 0, 20, 5));
  h->add(box(50, 3, 5, 10));
  // The hitboxes reach from 10 to 50 + 5 = 55 across and from 0 to 3 + 10 = 13 down. The empty
  // space between them counts.
  EXPECT_EQ(h->get_width(), 45);
  EXPECT_EQ(h->get_height(), 13);
  h->set_width(500);
  EXPECT_EQ(h->get_width(), 45);  // writing the size changes nothing

  auto nested = make<FlxSpriteGroup>(200, 0);  // empty: counts as its position
  h->add(nested);
  EXPECT_EQ(h->findMaxX(), 200);

  auto holes = make<FlxSpriteGroup>();
  auto s = box(0, 0);
  holes->add(s);
  holes->group->removeBasic(s.get());  // slot emptied, length stays 1
  // With length 1 the shortcut for an empty group is not taken, yet no member sets a limit: the
  // minimum stays at +infinity and the maximum at -infinity, and their difference is -infinity.
  // Code that empties slots through the inner group must expect this width.
  EXPECT_EQ(holes->get_width(), -std::numeric_limits<double>::infinity());
}

TEST_F(FlxSpriteGroupTest, UpdateRunsMembersThenTheGroupsMotion) {
  auto g = make<FlxSpriteGroup>();
  auto c = make<Counter>(0, 0);
  g->add(c);
  g->velocity->set(10, 0);
  // Four steps of 0.25 at a speed of 10 move the group by 10. The member has no velocity of its
  // own, so its x changes only because the group passes its motion on.
  for (int i = 0; i < 4; ++i) g->update(0.25);
  EXPECT_EQ(c->updates, 4);
  EXPECT_NEAR(g->get_x(), 10, 1e-9);
  EXPECT_NEAR(c->get_x(), 10, 1e-9);  // members follow the group's motion
  g->set_moves(false);
  // This step would add another 10 if the group still moved.
  g->update(1);
  EXPECT_NEAR(c->get_x(), 10, 1e-9);
}

TEST_F(FlxSpriteGroupTest, ResetKeepsEachMembersOffset) {
  auto g = make<FlxSpriteGroup>(100, 100);
  auto s = make<FlxSprite>(5, 7);
  g->add(s);
  g->velocity->set(3, 3);
  g->touching = FlxDirectionFlags::ANY;
  // The kill leaves the member not existing, so reset has to reach such members both to move and
  // to revive them.
  g->kill();
  g->reset(10, 20);
  // The member stood 5 to the right of the group's 100, so at the new x of 10 it belongs at 15;
  // likewise 20 + 7 = 27 down.
  EXPECT_EQ(s->get_x(), 15);
  EXPECT_EQ(s->get_y(), 27);
  EXPECT_TRUE(s->get_exists());
  EXPECT_TRUE(g->get_exists());
  EXPECT_TRUE(g->get_alive());
  EXPECT_EQ(g->get_x(), 10);
  EXPECT_EQ(g->velocity->get_x(), 0);
  EXPECT_EQ(g->touching, 0);
}

TEST_F(FlxSpriteGroupTest, DrawDrawsMembersOnlyAndCloneCopiesMembers) {
  auto g = make<FlxSpriteGroup>(30, 40);
  auto s = make<FlxSprite>(0, 0);
  s->makeGraphic(4, 4);
  g->add(s);
  g->draw();
  // One draw for one member: the group adds none of its own.
  ASSERT_EQ(bt_test::drawCount(*camera), 1);
  EXPECT_TRUE(bt_test::drewFrame(bt_test::lastDraw(*camera), s->drawnFrame().get()));
  EXPECT_NEAR(bt_test::lastDraw(*camera).matrix.tx, 30, 1e-9);

  Ref<FlxSprite> copy = g->clone();
  // clone returns a plain sprite reference; the cast shows that the copy is a group again and
  // opens the way to its members.
  auto* cg = dynamic_cast<FlxTypedSpriteGroupBase*>(copy.get());
  ASSERT_NE(cg, nullptr);
  EXPECT_EQ(cg->get_x(), 30);
  ASSERT_EQ(cg->get_length(), 1);
  EXPECT_NE(cg->spriteAt(0), s.get());
  EXPECT_EQ(cg->spriteAt(0)->get_x(), 30);  // a clone starts at (0, 0), then is placed
  // The member is a new sprite, but it shares the graphic of the original.
  EXPECT_EQ(cg->spriteAt(0)->get_graphic(), s->get_graphic());
}

TEST_F(FlxSpriteGroupTest, PointTestsAskMembersUntilOneAnswers) {
  auto g = make<FlxSpriteGroup>();
  auto a = make<FlxSprite>(0, 0);
  auto b = make<FlxSprite>(100, 0);
  a->makeGraphic(10, 10);
  b->makeGraphic(10, 10);
  g->add(a);
  g->add(b);
  // A weak point serves every member and goes back to the pool once.
  Ref<FlxPoint> p = FlxPoint::weak(105, 5);
  EXPECT_TRUE(g->pixelsOverlapPoint(p));
  EXPECT_TRUE(p->_inPool);
  EXPECT_TRUE(g->overlapsPoint(FlxPoint::weak(105, 5)));
  // 50 lies in the gap between the hitboxes 0..10 and 100..110. A test against the group's total
  // extent would wrongly answer yes.
  EXPECT_FALSE(g->overlapsPoint(FlxPoint::weak(50, 5)));
  b->set_visible(false);
  EXPECT_FALSE(g->pixelsOverlapPoint(FlxPoint::weak(105, 5)));
  Ref<FlxPoint> mine = FlxPoint::get(5, 5);
  EXPECT_TRUE(g->overlapsPoint(mine));
  EXPECT_FALSE(mine->_inPool);  // a caller's own point is never taken
  EXPECT_TRUE(g->isOnScreen());
  // The first sprite now spans -100 to -90, left of the view, and the hidden second one does not
  // make the group count as on screen.
  a->set_x(-100);
  EXPECT_FALSE(g->isOnScreen());
}

TEST_F(FlxSpriteGroupTest, ReplaceColorJoinsMemberPositions) {
  auto g = make<FlxSpriteGroup>();
  auto a = make<FlxSprite>();
  auto b = make<FlxSprite>();
  a->makeGraphic(2, 1, 0xFF0000FFu, true);
  b->makeGraphic(1, 1, 0xFF0000FFu, true);
  g->add(a);
  g->add(b);
  // No pixel has this colour and no positions are asked for, so there is no list at all, not an
  // empty one.
  EXPECT_EQ(g->replaceColor(0xFF000000u, 0xFF00FF00u), nullptr);
  FlxPointList all = g->replaceColor(0xFF0000FFu, 0xFF00FF00u, true);
  ASSERT_NE(all, nullptr);
  // Two pixels from the first sprite and one from the second, joined in one list.
  EXPECT_EQ(all->size(), 3u);
}

TEST_F(FlxSpriteGroupTest, SortPassesAscendingByDefault) {
  auto g = make<FlxSpriteGroup>();
  g->add(make<FlxSprite>(3, 0));
  g->add(make<FlxSprite>(1, 0));
  g->add(make<FlxSprite>(2, 0));
  std::vector<int32_t> orders;
  g->sort([&](int32_t order, FlxSprite* a, FlxSprite* b) {
    orders.push_back(order);
    // Returning order when a lies left of b puts a first if order is negative, so the default of
    // -1 sorts ascending. A comparator that ignores the order it is given would fix the direction
    // itself.
    return a->get_x() < b->get_x() ? order : (a->get_x() > b->get_x() ? -order : 0);
  });
  ASSERT_FALSE(orders.empty());
  EXPECT_EQ(orders.front(), -1);
  EXPECT_EQ(g->member(0)->get_x(), 1);
  EXPECT_EQ(g->member(2)->get_x(), 3);
  int visited = 0;
  g->forEachAlive([&](FlxSprite*) { ++visited; });
  EXPECT_EQ(visited, 3);
  EXPECT_EQ(g->countLiving(), 3);
}

TEST_F(FlxSpriteGroupTest, DestroyDestroysMembersAndStopsPassingOn) {
  auto g = make<FlxSpriteGroup>();
  auto s = make<FlxSprite>();
  s->makeGraphic(3, 3);
  // This reference keeps the graphic object alive so that its use count can still be read after
  // the member lets go of it.
  Ref<FlxGraphic> graphic = s->get_graphic();
  g->add(s);
  g->destroy();
  EXPECT_EQ(g->group, nullptr);
  EXPECT_EQ(g->_sprites(), nullptr);
  EXPECT_FALSE(s->get_exists());
  EXPECT_EQ(graphic->get_useCount(), 0);  // the member released its graphic
  g->set_x(50);  // nothing to pass on to, no failure
  // A destroyed group has no inner group left to add to, and add says so by returning null instead
  // of the sprite.
  EXPECT_EQ(g->add(make<FlxSprite>()), nullptr);
}

TEST_F(FlxSpriteGroupTest, ReachableByName) {
  const Class* cls = Class::byName("engine.group.FlxSpriteGroup");
  ASSERT_NE(cls, nullptr);
  // The arguments are x, y and the maximum size, in the order of the constructor.
  Dynamic args[] = {Dynamic(10.0), Dynamic(20.0), Dynamic(2)};
  Ref<Object> made = cls->create(Args(args, 3));
  auto g = refCast<FlxSpriteGroup>(made);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->get_maxSize(), 2);
  auto s = make<FlxSprite>(1, 1);
  Dynamic self(made);
  Dynamic addArgs[] = {Dynamic(Ref<Object>(s))};
  Reflect::callMethod(self, "add", Args(addArgs, 1));
  EXPECT_EQ(s->get_x(), 11);
  Reflect::setField(self, "x", Dynamic(15.0));  // through the group's setter
  // The step is 15 - 10 = 5, so the member goes from 11 to 16. Had the field been written without
  // the setter, the member would have stayed at 11.
  EXPECT_EQ(s->get_x(), 16);
  Reflect::setField(self, "alpha", Dynamic(0.5));
  EXPECT_DOUBLE_EQ(s->get_alpha(), 0.5);
  EXPECT_EQ(Reflect::field(self, "length").asInt(), 1);
  Reflect::setField(self, "maxSize", Dynamic(5));
  // The limit lives in the inner group; the outer maxSize only passes it through.
  EXPECT_EQ(g->group->get_maxSize(), 5);
  EXPECT_EQ(Reflect::field(self, "members").length(), 1);
}

TEST_F(FlxSpriteGroupTest, AHeldCallbackPointOutlivesItsGroupSafely) {
  Ref<FlxPoint> kept;
  {
    auto g = make<FlxSpriteGroup>();
    g->add(make<FlxSprite>());
    // The reference keeps the point alive past the block, though the group its callbacks would
    // work on is released there.
    kept = g->scale;
  }
  kept->set(2, 2);  // the group is gone: nothing is called
  EXPECT_EQ(kept->get_x(), 2);
}

TEST(FlxSpriteGroupNesting, AGroupsPointReachesMembersNestedDeepInOnePass) {
  // Twenty groups, each inside the one before, with a sprite at the bottom:
  // the outer group's scroll factor and scale reach the sprite, and each
  // level passes the value on once, not once per coordinate (which doubled
  // the work at every level: 2^20 passes here).
  FlxBasePoint::initClass();
  // No fixture stands behind this test, so the class set-up above is called by hand before any
  // group makes its points.
  std::vector<Ref<FlxSpriteGroup>> levels;
  levels.push_back(make<FlxSpriteGroup>());
  for (int i = 1; i < 20; ++i) {
    levels.push_back(make<FlxSpriteGroup>());
    levels[i - 1]->add(levels[i]);
  }
  Ref<FlxSprite> sprite = make<FlxSprite>();
  levels.back()->add(sprite);
  int innerPasses = 0;
  auto* innermost = static_cast<FlxCallbackPoint*>(levels.back()->scrollFactor.get());
  // Wraps the callback the group installed: the old one is copied into passOn before the new one
  // takes its place, so counting does not break the chain to the sprite. The counter is captured
  // by reference and must outlive the callback.
  innermost->_setXYCallback = [&innerPasses, passOn = innermost->_setXYCallback](FlxPoint* p) {
    ++innerPasses;
    passOn(p);
  };
  levels.front()->scrollFactor->set(0.25, 0.5);
  EXPECT_DOUBLE_EQ(sprite->scrollFactor->get_x(), 0.25);
  EXPECT_DOUBLE_EQ(sprite->scrollFactor->get_y(), 0.5);
  // Counted at the deepest group, where any extra pass per level would have multiplied the most.
  EXPECT_LE(innerPasses, 2) << "one pass per write of the outer point";
  levels.front()->scale->set(2, 3);
  EXPECT_DOUBLE_EQ(sprite->scale->get_x(), 2);
  EXPECT_DOUBLE_EQ(sprite->scale->get_y(), 3);
  // Destroying the outermost group already destroys its members, so the inner groups are destroyed
  // again by this loop; destroy has to bear a second call.
  for (auto& g : levels) g->destroy();
}
