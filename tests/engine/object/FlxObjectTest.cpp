/*
 * Checks one engine object through a frame and in collisions: the motion step, touching flags,
 * screen and world overlap tests, separation of pairs, and what remains after destroy. An update
 * copies the position into `last` and rolls the touching flags before it moves anything.
 * Separation then takes the difference between position and `last` as each object's movement. So
 * the collision tests set up both values by hand instead of running an update. The engine's
 * globals are set up before each test and shut down after it.
 */
#include "engine/FlxObject.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "../EngineObjectsEnv.h"
#include "engine/FlxCamera.h"
#include "engine/math/FlxCallbackPoint.h"
#include "engine/math/FlxPoint.h"
#include "engine/math/FlxRect.h"
#include "engine/group/FlxTypedGroup.h"
#include "engine/path/FlxPath.h"
#include "engine/tile/FlxBaseTilemap.h"

namespace {

// Tests here write FlxG::width, FlxG::height, FlxG::camera and FlxG::worldBounds, which outlive a
// single object. GoogleTest makes a new fixture for each test, so setup and shutdown run around
// every one.
class FlxObjectTest : public ::testing::Test {
 protected:
  void SetUp() override { initEngineObjects(); }
  void TearDown() override { FlxG::shutdown(); }
};

// Moves an object from `from` to `to` as one frame's motion would.
void moveFrame(FlxObject* o, double fromX, double fromY, double toX, double toY) {
  // Separation works from x minus last x. Writing `last` directly gives the object a movement
  // without an update, which would also apply velocity and roll the touching flags.
  o->last->set(fromX, fromY);
  o->set_x(toX);
  o->set_y(toY);
}

}  // namespace

TEST_F(FlxObjectTest, ConstructionDefaults) {
  auto o = make<FlxObject>(10, 20, 30, 40);
  EXPECT_EQ(o->last->get_x(), 10);
  EXPECT_EQ(o->last->get_y(), 20);
  EXPECT_EQ(o->scrollFactor->get_x(), 1);
  EXPECT_EQ(o->maxVelocity->get_x(), 10000);
  EXPECT_EQ(o->maxVelocity->get_y(), 10000);
  // The same value that set_solid(true) stores, so a new object collides on its sides without
  // further setup.
  EXPECT_EQ(o->get_allowCollisions(), 4369);
  EXPECT_TRUE(o->get_solid());
  EXPECT_EQ(o->collisionXDrag, CollisionDragMode::WHEN_IMMOVABLE);
  EXPECT_EQ(o->collisionYDrag, CollisionDragMode::NEVER);
  EXPECT_EQ(o->health, 1);
  EXPECT_EQ(o->mass, 1);
  EXPECT_EQ(o->engineType, FlxBasicKind::OBJECT);
  EXPECT_FALSE(o->get_pixelPerfectRender().has_value());
}

// The velocity takes half of its change, the position moves by that middle velocity, then the
// velocity takes the other half. From 0 under acceleration 100 for 0.5 s the velocity ends at 50,
// and the object moves 25 * 0.5 = 12.5. In the last row the limit applies to the end velocity
// before the halving: 200 at the end, 100 half way, 100 px moved.
TEST_F(FlxObjectTest, MotionUsesTheHalfStepRule) {
  struct Case {
    double v, a, d, max, elapsed, wantV, wantDx;
  } cases[] = {
      {0, 100, 0, 10000, 0.5, 50, 12.5},      // acceleration
      {10, 0, 100, 10000, 0.05, 5, 0.375},    // drag without acceleration
      {10, 100, 100, 10000, 0.05, 15, 0.625}, // drag ignored with acceleration
      {0, 1000, 0, 0, 1, 1000, 500},          // max 0: unlimited
      {0, 1000, 0, 200, 1, 200, 100},         // limited
  };
  for (const Case& c : cases) {
    auto o = make<FlxObject>();
    o->velocity->set(c.v, 0);
    o->acceleration->set(c.a, 0);
    o->drag->set(c.d, 0);
    o->maxVelocity->set(c.max, c.max);
    o->update(c.elapsed);
    EXPECT_DOUBLE_EQ(o->velocity->get_x(), c.wantV) << c.v << " " << c.a << " " << c.d;
    EXPECT_DOUBLE_EQ(o->get_x(), c.wantDx) << c.v << " " << c.a << " " << c.d;
  }
  // Rotation follows the same rule: 0 to 90 in one second turns the object by the middle value,
  // 45.
  auto spin = make<FlxObject>();
  spin->angularAcceleration = 90;
  spin->update(1);
  EXPECT_DOUBLE_EQ(spin->angularVelocity, 90);
  EXPECT_DOUBLE_EQ(spin->get_angle(), 45);
}

TEST_F(FlxObjectTest, CallbackPointsAreToldEveryWriteOfTheMotionStep) {
  // Velocity 10 under acceleration 100 for 0.1 s ends at 20; the position
  // moves by the velocity half way, 15 * 0.1.
  struct Case {
    const char* what;
    // With the half step put back to 0, the object does not move and the second half adds 5 to 0.
    // This holds only if the step reads the velocity again after each write instead of keeping 15
    // in a local.
    bool zeroFirstWrite;  // the owner puts the velocity back to 0 when told of the half step
    std::vector<double> toldX;
    double wantVx, wantX;
  } cases[] = {
      {"told", false, {15, 20}, 20, 3.5},
      {"changed when told", true, {15, 5}, 5, 2},
  };
  for (const Case& c : cases) {
    auto o = make<FlxObject>(2, 3);
    std::vector<double> toldX, toldY;
    // `owner` marks writes made by the test itself. Without it, set_x(0) inside the callback would
    // call the callback again and add entries to the record.
    bool first = true, owner = false;
    auto velocity = make<FlxCallbackPoint>([&](FlxPoint* p) {
      if (owner) return;  // the owner's own write, below
      toldX.push_back(p->get_x());
      toldY.push_back(p->get_y());
      if (c.zeroFirstWrite && first) {
        owner = true;
        p->set_x(0);
        owner = false;
      }
      first = false;
    });
    owner = true;
    velocity->set(10, -20);
    owner = false;
    // The points are replaced only after the starting velocity is in place, so the lists hold
    // nothing but the writes of update.
    o->velocity = velocity;
    o->acceleration->set(100, 0);
    std::vector<std::pair<double, double>> toldLast;
    o->last = make<FlxCallbackPoint>([&](FlxPoint* p) { toldLast.emplace_back(p->get_x(), p->get_y()); });
    o->update(0.1);
    // Two writes per axis, the x ones first; y stays at -20 (no acceleration).
    ASSERT_EQ(toldX.size(), 4u) << c.what;
    // Writes to y also record x, so only the first two entries belong to the x axis. All four y
    // entries are -20, because the y half steps add nothing.
    EXPECT_DOUBLE_EQ(toldX[0], c.toldX[0]) << c.what;
    EXPECT_DOUBLE_EQ(toldX[1], c.toldX[1]) << c.what;
    EXPECT_EQ(toldY, (std::vector<double>{-20, -20, -20, -20})) << c.what;
    EXPECT_DOUBLE_EQ(velocity->get_x(), c.wantVx) << c.what;
    EXPECT_DOUBLE_EQ(o->get_x(), c.wantX) << c.what;
    // The y axis moves at constant velocity: 3 - 20 * 0.1 = 1.
    EXPECT_DOUBLE_EQ(o->get_y(), 1) << c.what;
    // The last position is written before the motion, x then y.
    ASSERT_EQ(toldLast.size(), 2u) << c.what;
    EXPECT_EQ(toldLast.back(), std::make_pair(2.0, 3.0)) << c.what;
  }
}

namespace {
// Destroys itself from one of its setters, as a subclass's setter or what a
// sprite's new angle shows may.
class SelfDestroyingObject : public FlxObject {
 public:
  enum class From { ANGLE, X } from = From::ANGLE;
  double set_angle(double value) override {
    FlxObject::set_angle(value);
    if (from == From::ANGLE) destroy();
    return value;
  }
  double set_x(double value) override {
    FlxObject::set_x(value);
    // destroy() drops the velocity, so testing it keeps a later set_x from destroying the object a
    // second time.
    if (from == From::X && velocity) destroy();
    return value;
  }
};
}  // namespace

TEST_F(FlxObjectTest, ASetterThatDestroysTheObjectEndsItsMotionStep) {
  // The step turns the object first, then moves x, then y, and must stop as soon as a setter has
  // destroyed it. In the ANGLE case x stays 0. In the X case x reaches 100 * 0.1 = 10 and y stays
  // 0, since the velocity needed for y is gone.
  struct Case {
    SelfDestroyingObject::From from;
    double wantAngle, wantX;
  } cases[] = {
      {SelfDestroyingObject::From::ANGLE, 9, 0},  // turned by 90 * 0.1, never moved
      {SelfDestroyingObject::From::X, 0, 10},     // moved along x only
  };
  for (const Case& c : cases) {
    auto o = make<SelfDestroyingObject>();
    o->from = c.from;
    if (c.from == SelfDestroyingObject::From::ANGLE) o->angularVelocity = 90;
    o->velocity->set(100, 100);
    o->update(0.1);
    EXPECT_FALSE(o->velocity);
    EXPECT_DOUBLE_EQ(o->get_angle(), c.wantAngle);
    EXPECT_DOUBLE_EQ(o->get_x(), c.wantX);
    EXPECT_EQ(o->get_y(), 0);
  }
}

// With moves off the velocity is kept but not applied. `last` still catches up with the 7 set by
// hand, so the next frame does not see that jump as movement.
TEST_F(FlxObjectTest, UpdateRollsLastAndTouchingEvenWithoutMoves) {
  auto o = make<FlxObject>(5, 6);
  o->velocity->set(100, 0);
  o->set_moves(false);
  o->touching = FlxObject::DOWN;
  o->set_x(7);
  o->update(0.5);
  EXPECT_EQ(o->get_x(), 7);
  EXPECT_EQ(o->last->get_x(), 7);
  EXPECT_EQ(o->velocity->get_x(), 100);
  EXPECT_EQ(o->wasTouching, FlxObject::DOWN);
  EXPECT_EQ(o->touching, FlxObject::NONE);
  // justTouched needs the side in `touching` and absent from `wasTouching`. After the update it is
  // the other way round.
  EXPECT_TRUE(o->justTouched(FlxObject::DOWN) == false);
  o->touching = FlxObject::DOWN;
  o->wasTouching = FlxObject::NONE;
  EXPECT_TRUE(o->justTouched(FlxObject::DOWN));
  o->wasTouching = FlxObject::DOWN;
  EXPECT_FALSE(o->justTouched(FlxObject::DOWN));
  EXPECT_TRUE(o->isTouching(FlxObject::DOWN));
}

TEST_F(FlxObjectTest, ScreenPositionRoundsBeforeScrollAndOnScreenIsStrict) {
  auto cam = make<FlxCamera>(0, 0, 100, 100);
  cam->scroll->set_x(0.5);
  auto o = make<FlxObject>(10.7, 0, 10, 10);
  o->pixelPerfectPosition = true;
  Ref<FlxPoint> p = o->getScreenPosition(nullptr, cam.get());
  // The position drops to whole pixels first: 10.7 becomes 10, and 10 - 0.5 = 9.5. Rounding down
  // after the scroll would give 10.2 and then 10.
  EXPECT_DOUBLE_EQ(p->get_x(), 9.5);
  // With no point passed in, the method supplies one, and the caller gives it back.
  p->put();
  cam->scroll->set_x(0);
  o->set_x(-10);  // right edge exactly on the left edge of the view
  EXPECT_FALSE(o->isOnScreen(cam.get()));
  o->set_x(-9);
  EXPECT_TRUE(o->isOnScreen(cam.get()));
}

TEST_F(FlxObjectTest, SolidCollisonDragCenterHurtAndPath) {
  auto o = make<FlxObject>(0, 0, 100, 50);
  o->set_allowCollisions(FlxObject::LEFT);
  // set_solid replaces the whole mask. The earlier LEFT is not remembered, neither when turned on
  // nor when turned off.
  o->set_solid(true);
  EXPECT_EQ(o->get_allowCollisions(), 4369);
  o->set_solid(false);
  EXPECT_EQ(o->get_allowCollisions(), 0);
  o->set_collisonXDrag(true);
  EXPECT_EQ(o->collisionXDrag, CollisionDragMode::WHEN_IMMOVABLE);
  o->collisionXDrag = CollisionDragMode::ALWAYS;
  // The boolean getter does not count ALWAYS as true, so it cannot stand in for reading the mode.
  EXPECT_FALSE(o->get_collisonXDrag());

  FlxG::width = 1280;
  FlxG::height = 720;
  // Half of the free space on each axis: (1280 - 100) / 2 = 590 and (720 - 50) / 2 = 335. An axes
  // value of 0, used below, leaves x alone.
  o->screenCenter();
  EXPECT_EQ(o->get_x(), 590);
  EXPECT_EQ(o->get_y(), 335);
  o->set_x(1);
  o->screenCenter(0);
  EXPECT_EQ(o->get_x(), 1);

  auto p1 = make<FlxPath>(), p2 = make<FlxPath>();
  o->set_path(p1);
  EXPECT_EQ(p1->object.get(), o.get());
  // Path and object point at each other. Assigning a new path must clear the old path's link, or
  // two paths would claim the same object.
  o->set_path(p2);
  EXPECT_EQ(p1->object.get(), nullptr);
  EXPECT_EQ(p2->object.get(), o.get());

  // Health starts at 1, so one point of damage uses it up and the object is killed, which clears
  // both flags.
  o->hurt(1);
  EXPECT_FALSE(o->get_alive());
  EXPECT_FALSE(o->get_exists());
}

TEST_F(FlxObjectTest, DestroyGivesPointsBackAndKeepsPath) {
  auto o = make<FlxObject>();
  auto p = make<FlxPath>();
  p->add(0, 0)->add(50, 0);
  o->set_path(p);
  p->start(nullptr, 100);
  o->destroy();
  EXPECT_FALSE(o->velocity);
  EXPECT_FALSE(o->last);
  EXPECT_FALSE(o->_rect);
  // Destroying the object leaves its path attached, so a later update can still reach the path's
  // step with the object's points gone.
  EXPECT_EQ(o->get_path(), p);
  // A destroyed object's update, its active path's step included, changes
  // nothing and does not crash.
  o->update(0.1);
  EXPECT_TRUE(p->active);
  EXPECT_EQ(p->nodeIndex, 0);
}

TEST_F(FlxObjectTest, OverlapTestsInWorldAndScreenSpace) {
  auto a = make<FlxObject>(0, 0, 10, 10);
  auto b = make<FlxObject>(9, 9, 10, 10);
  auto c = make<FlxObject>(10, 0, 10, 10);  // touching edge only
  EXPECT_TRUE(a->overlaps(b.get()));
  EXPECT_FALSE(a->overlaps(c.get()));
  // Tests `a` as if it stood at x 5, where it spans 5 to 15 and reaches into `c`; `a` itself is
  // not moved.
  EXPECT_TRUE(a->overlapsAt(5, 0, c.get()));
  EXPECT_TRUE(a->overlapsPoint(FlxPoint::weak(0, 0)));
  // The left and top edges belong to the object, the right and bottom edges do not.
  EXPECT_FALSE(a->overlapsPoint(FlxPoint::weak(10, 5)));
  EXPECT_FALSE(a->overlapsPoint(FlxPoint::weak(5, 10)));

  auto cam = make<FlxCamera>(0, 0, 100, 100);
  FlxG::camera = cam;
  // In screen space a scroll factor of 0 pins b to the screen.
  cam->scroll->set_x(50);
  b->scrollFactor->set(0, 0);
  EXPECT_TRUE(a->overlaps(b.get()));
  // On screen `a` is at 0 - 50 = -50 and ends at -40, while the pinned `b` stays at 9. World
  // positions are unchanged, so the test without the flag still succeeds.
  EXPECT_FALSE(a->overlaps(b.get(), true));
  a->scrollFactor->set(0, 0);
  EXPECT_TRUE(a->overlaps(b.get(), true));
  // In screen space the given position makes no difference here: the answer at 500, 500 is the one
  // for where `a` stands.
  EXPECT_EQ(a->overlapsAt(500, 500, b.get(), true), a->overlaps(b.get(), true));

  FlxG::worldBounds->set(-10, -10, 100, 100);
  EXPECT_TRUE(a->inWorldBounds());
  // The bounds run from -10 to 90, so an object starting at 90 only touches the edge and counts as
  // outside.
  a->set_x(90);
  EXPECT_FALSE(a->inWorldBounds());
}

TEST_F(FlxObjectTest, SeparationWorkedExample) {
  // object1 moved from -5 to 0 into a still object2 at 8: overlap 2.
  auto o1 = make<FlxObject>(0, 0, 10, 10), o2 = make<FlxObject>(8, 0, 10, 10);
  moveFrame(o1.get(), -5, 0, 0, 0);
  o1->velocity->set(100, 0);
  EXPECT_DOUBLE_EQ(FlxObject::computeOverlapX(o1.get(), o2.get(), false), 2);
  // Cleared after the direct overlap call, so the flags checked below can only come from separate.
  o1->touching = o2->touching = 0;
  EXPECT_TRUE(FlxObject::separate(o1.get(), o2.get()));
  // Both can move, so each gives way by half of the 2 px. With equal masses both velocities become
  // the average, (100 + 0) / 2 = 50.
  EXPECT_DOUBLE_EQ(o1->get_x(), -1);
  EXPECT_DOUBLE_EQ(o2->get_x(), 9);
  EXPECT_DOUBLE_EQ(o1->velocity->get_x(), 50);
  EXPECT_DOUBLE_EQ(o2->velocity->get_x(), 50);
  EXPECT_EQ(o1->touching, FlxObject::RIGHT);
  EXPECT_EQ(o2->touching, FlxObject::LEFT);

  // The same with object2 immovable.
  auto p1 = make<FlxObject>(0, 0, 10, 10), p2 = make<FlxObject>(8, 0, 10, 10);
  moveFrame(p1.get(), -5, 0, 0, 0);
  p1->velocity->set(100, 0);
  p1->elasticity = 0.5;
  p2->set_immovable(true);
  EXPECT_TRUE(FlxObject::separate(p1.get(), p2.get()));
  // An immovable partner takes no share, so the mover backs off by the full 2 px. Its velocity
  // turns round, scaled by its elasticity: -50.
  EXPECT_DOUBLE_EQ(p1->get_x(), -2);
  EXPECT_DOUBLE_EQ(p2->get_x(), 8);
  EXPECT_DOUBLE_EQ(p1->velocity->get_x(), 0 - 100 * 0.5);
}

TEST_F(FlxObjectTest, SeparationRefusals) {
  // Equal deltas: never separated.
  auto a = make<FlxObject>(5, 0, 10, 10), b = make<FlxObject>(10, 0, 10, 10);
  // Both moved 5 px to the right. The boxes overlap by 5 px, yet neither ran into the other, so
  // there is no side to push towards.
  moveFrame(a.get(), 0, 0, 5, 0);
  moveFrame(b.get(), 5, 0, 10, 0);
  EXPECT_FALSE(FlxObject::separate(a.get(), b.get()));

  // Both immovable.
  auto c = make<FlxObject>(0, 0, 10, 10), d = make<FlxObject>(8, 0, 10, 10);
  moveFrame(c.get(), -5, 0, 0, 0);
  c->set_immovable(true);
  d->set_immovable(true);
  // The refusal comes before the flags are written, so `touching` stays 0 although the boxes
  // overlap.
  EXPECT_FALSE(FlxObject::separate(c.get(), d.get()));
  EXPECT_EQ(c->touching, 0);

  // A missing side.
  auto e = make<FlxObject>(0, 0, 10, 10), f = make<FlxObject>(8, 0, 10, 10);
  moveFrame(e.get(), -5, 0, 0, 0);
  // Moving right makes RIGHT the contact side of `e`. With that side switched off the pair is
  // neither moved nor flagged, while its other sides stay solid.
  e->set_allowCollisions(FlxObject::ANY & ~FlxObject::RIGHT);
  EXPECT_FALSE(FlxObject::separate(e.get(), f.get()));
  EXPECT_EQ(e->touching, 0);
  EXPECT_EQ(e->get_x(), 0);

  // Too deep for separation, but touching flags still reported.
  auto g = make<FlxObject>(0, 0, 10, 10), h = make<FlxObject>(1, 0, 10, 10);
  // Separation accepts an overlap up to both movements plus 4 px. The worked example passes with 2
  // against 5 + 0 + 4. Here it is 0 + 10 - 1 = 9 against 5. updateTouchingFlags does not apply
  // that limit.
  moveFrame(g.get(), -1, 0, 0, 0);  // overlap 9 > 1 + 0 + 4
  EXPECT_FALSE(FlxObject::separate(g.get(), h.get()));
  EXPECT_EQ(g->get_x(), 0);
  EXPECT_TRUE(FlxObject::updateTouchingFlags(g.get(), h.get()));
  EXPECT_EQ(g->touching, FlxObject::RIGHT);
  EXPECT_EQ(h->touching, FlxObject::LEFT);
}

TEST_F(FlxObjectTest, PlatformCarriesObjectStandingOnIt) {
  for (bool drag : {true, false}) {
    auto platform = make<FlxObject>(0, 20, 100, 10);
    platform->set_immovable(true);
    moveFrame(platform.get(), -3, 20, 0, 20);  // moved 3 to the right
    auto box = make<FlxObject>(50, 0, 10, 21);  // fell 1 into the platform
    moveFrame(box.get(), 50, -1, 50, 0);
    // The default mode, WHEN_IMMOVABLE, carries the box because the platform is immovable. NEVER
    // still lets it land but leaves x alone.
    if (!drag) box->collisionXDrag = CollisionDragMode::NEVER;
    EXPECT_TRUE(FlxObject::separate(box.get(), platform.get()));
    EXPECT_DOUBLE_EQ(box->get_y(), -1);  // pushed back on top
    // The 3 px come from carrying, not from separation along x: the x overlap of 50 px is far over
    // the limit of 0 + 3 + 4, so only the y axis separates the pair.
    EXPECT_DOUBLE_EQ(box->get_x(), drag ? 53 : 50);
    EXPECT_TRUE(box->isTouching(FlxObject::DOWN));
  }
}

TEST_F(FlxObjectTest, DestroyedObjectIsNotSeparated) {
  auto a = make<FlxObject>(0, 0, 10, 10), b = make<FlxObject>(8, 0, 10, 10);
  moveFrame(a.get(), -5, 0, 0, 0);
  b->destroy();
  // With `b` alive, this pair would be pushed apart as in the worked example. A destroyed object
  // has no `last` to compute a movement from, so the call must return before reading it.
  EXPECT_FALSE(FlxObject::separate(a.get(), b.get()));
  EXPECT_EQ(a->get_x(), 0);
}

TEST_F(FlxObjectTest, TilemapPartnerIsAskedForItsOwnTest) {
  // The base tile map has no per-tile test: separation and overlap tests
  // hand the pair to it, on either side, and it raises.
  auto a = make<FlxObject>(0, 0, 10, 10);
  auto map = make<FlxBaseTilemap>();
  // The unary plus turns each lambda into a plain function pointer. The lambdas have different
  // types otherwise, and the list needs a single one.
  for (auto call : {+[](FlxObject* p, FlxObject* q) { FlxObject::separate(p, q); },
                    +[](FlxObject* p, FlxObject* q) { FlxObject::separate(q, p); },
                    +[](FlxObject* p, FlxObject* q) { FlxObject::updateTouchingFlags(p, q); },
                    +[](FlxObject* p, FlxObject* q) { p->overlaps(q); }}) {
    try {
      call(a.get(), map.get());
      // Reached only when the call returns without raising. It does not end the test, so the
      // remaining calls still run.
      ADD_FAILURE() << "no per-tile test was asked for";
    } catch (const Error& e) {
      EXPECT_STREQ(e.what(), "overlapsWithCallback must be implemented");
    }
  }
  // Two tile maps are both immovable: not separated, nothing asked.
  EXPECT_FALSE(FlxObject::separate(map.get(), make<FlxBaseTilemap>().get()));
  // An object that only says it is a tile map is taken as the object it is.
  auto t = make<FlxObject>(5, 0, 10, 10);
  // The kind is a writable field and does not prove the class. Choosing the tile map route from it
  // alone would treat a plain object as a FlxBaseTilemap.
  t->engineType = FlxBasicKind::TILEMAP;
  EXPECT_TRUE(a->overlaps(t.get()));
  EXPECT_NO_THROW(FlxObject::separate(a.get(), t.get()));
}

TEST_F(FlxObjectTest, CollideSeparatesGroupAgainstObject) {
  auto wall = make<FlxObject>(100, 0, 10, 100);
  wall->set_immovable(true);
  auto group = make<FlxGroup>();
  std::vector<Ref<FlxObject>> movers;
  for (int i = 0; i < 3; ++i) {
    // Each mover went from 85 to 92, so its right edge at 102 is 2 px inside the wall. Rows 20 px
    // apart with a height of 10 keep the movers from touching each other.
    auto m = make<FlxObject>(92, i * 20.0, 10, 10);
    moveFrame(m.get(), 85, i * 20.0, 92, i * 20.0);
    movers.push_back(m);
    group->add(m);
  }
  auto far = make<FlxObject>(0, 0, 10, 10);
  group->add(far);
  // Collisions are searched for within these bounds, here -10 to 290 on both axes, which hold the
  // wall and every group member.
  FlxG::worldBounds->set(-10, -10, 300, 300);
  int notified = 0;
  EXPECT_TRUE(FlxG::collide(group.get(), wall.get(), [&](FlxBasic*, FlxBasic*) { ++notified; }));
  // The callback runs once for each separated pair, so `far` adds nothing. The wall is immovable,
  // and each mover goes back the full 2 px to 90.
  EXPECT_EQ(notified, 3);
  for (auto& m : movers) EXPECT_DOUBLE_EQ(m->get_x(), 90);
  EXPECT_EQ(far->get_x(), 0);
  // A group against itself: two overlapping members are pushed apart.
  auto self = make<FlxGroup>();
  auto a = make<FlxObject>(0, 0, 10, 10), b = make<FlxObject>(8, 0, 10, 10);
  moveFrame(a.get(), -5, 0, 0, 0);
  self->add(a), self->add(b);
  EXPECT_TRUE(FlxG::collide(self.get(), self.get()));
  EXPECT_DOUBLE_EQ(a->get_x(), -1);
  EXPECT_DOUBLE_EQ(b->get_x(), 9);
  // Within the same frame the swept boxes (from the last position) still
  // overlap; from the next frame on the two only touch.
  EXPECT_TRUE(FlxG::overlap(self.get()));
  a->last->set(a->get_x(), a->get_y());
  b->last->set(b->get_x(), b->get_y());
  EXPECT_FALSE(FlxG::overlap(self.get()));
}

TEST_F(FlxObjectTest, ToStringListsPositionSizeVisibilityAndVelocity) {
  // The values cover a fraction, a negative whole number without decimals, a short decimal and a
  // number large enough for exponent form.
  auto o = make<FlxObject>(1.5, -2, 0.1, 1e21);
  o->velocity->set(3, 0);
  o->set_visible(false);
  EXPECT_EQ(o->toString(),
            "(x: 1.5 | y: -2 | w: 0.1 | h: 1e+21 | visible: false | velocity: " + o->velocity->toString() + ")");
  // Position, size and visibility are still readable after destroy. Only the velocity is gone, and
  // it must print as null instead of being followed.
  o->destroy();
  EXPECT_EQ(o->toString(), "(x: 1.5 | y: -2 | w: 0.1 | h: 1e+21 | visible: false | velocity: null)");
}
