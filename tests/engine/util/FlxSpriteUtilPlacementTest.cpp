/*
 * Places sprites against the screen, a camera's view and each other, then runs fades, number
 * tweens and flickering. The fixture puts its own screen size and tween manager into the globals
 * and restores the old ones afterwards. Tweens move when a test calls update on that manager with
 * a number of seconds, so each test decides exactly how much time passes. Expected positions
 * follow from the sprite's size and the edge concerned.
 */
#include <gtest/gtest.h>

#include <vector>

#include "../SpriteTestEnv.h"
#include "engine/FlxSprite.h"
#include "engine/effects/FlxFlicker.h"
#include "engine/tweens/FlxTween.h"
#include "engine/tweens/misc/NumTween.h"
#include "engine/util/FlxDirectionFlags.h"
#include "engine/util/FlxSpriteUtil.h"
#include "runtime/Reflect.h"

namespace {

class FlxSpriteUtilPlacementTest : public SpriteTestEnv {
 protected:
  // The base class sets up first, so the values saved here are those it leaves behind. The fresh
  // manager keeps other tweens out of the counts and updates below.
  void SetUp() override {
    SpriteTestEnv::SetUp();
    savedW = FlxG::width;
    savedH = FlxG::height;
    FlxG::width = 1280;
    FlxG::height = 720;
    savedManager = FlxTween::globalManager;
    FlxTween::globalManager = make<FlxTweenManager>();
  }
  // Runs in the reverse order: the test's manager is destroyed while the global still refers to
  // it, then the globals go back, and the base class tears down last.
  void TearDown() override {
    FlxTween::globalManager->destroy();
    FlxTween::globalManager = savedManager;
    FlxG::width = savedW;
    FlxG::height = savedH;
    SpriteTestEnv::TearDown();
  }
  // The graphic's size is cut to whole pixels, while the position keeps its fraction.
  Ref<FlxSprite> box(double w, double h, double x = 0, double y = 0) {
    auto s = FlxSprite::create(x, y);
    s->makeGraphic(int32_t(w), int32_t(h), 0xFFFFFFFFu);
    return s;
  }
  int32_t savedW = 0, savedH = 0;
  Ref<FlxTweenManager> savedManager;
};

TEST_F(FlxSpriteUtilPlacementTest, ScreenWrapMovesOnlyPastHalfTheFrame) {
  struct Case {
    double x, y;
    double wantX, wantY;
  };
  // The two sides are not symmetrical. At the near edge half the frame must be outside: -16 + 16
  // is 0 and wraps to 1280, while -15 stays. At the far edge the sprite's origin decides, so 1280
  // wraps to 0 and 1279 stays.
  const std::vector<Case> cases = {
      {-16, 100, 1280, 100},  // half the 32-wide frame is off the left edge
      {-15, 100, -15, 100},
      {1280, 100, 0, 100},    // at the right edge exactly
      {1279, 100, 1279, 100},
      {50, -16, 50, 720},
      {50, 720, 50, 0},
  };
  for (const Case& c : cases) {
    auto s = box(32, 32, c.x, c.y);
    FlxSpriteUtil::screenWrap(s.get());
    EXPECT_EQ(s->get_x(), c.wantX) << "from " << c.x << "," << c.y;
    EXPECT_EQ(s->get_y(), c.wantY) << "from " << c.x << "," << c.y;
  }
  auto kept = box(32, 32, -20, 0);
  // false switches the left edge off; at -20 the sprite would otherwise have wrapped.
  FlxSpriteUtil::screenWrap(kept.get(), false);
  EXPECT_EQ(kept->get_x(), -20);
}

TEST_F(FlxSpriteUtilPlacementTest, BoundKeepsTheFrameInsideAndTheFarLimitWins) {
  auto s = box(100, 50, 2000, -40);
  // Without limits the screen is used: the right limit is 1280 - 100 = 1180, and -40 is raised to
  // 0. The bottom limit further down is 720 - 50 = 670.
  FlxSpriteUtil::bound(s.get());
  EXPECT_EQ(s->get_x(), 1180);
  EXPECT_EQ(s->get_y(), 0);
  s->setPosition(-10, 900);
  FlxSpriteUtil::bound(s.get());
  EXPECT_EQ(s->get_x(), 0);
  EXPECT_EQ(s->get_y(), 670);
  // The range from 500 to 400 can't hold the sprite. The near limit moves x to 500, then the far
  // one moves it to 400 - 100 = 300, so the order of the two steps decides the result.
  FlxSpriteUtil::bound(s.get(), 500, 400);
  EXPECT_EQ(s->get_x(), 300);
}

TEST_F(FlxSpriteUtilPlacementTest, CameraBoundPullsBackOnlyOnItsEdges) {
  // The camera (640 × 360 at zoom 1) looks at the world from (100, 50).
  camera->scroll->set(100, 50);
  auto s = box(20, 20, 50, 100);  // sticks out of the view's left side
  // The view covers x 100 to 740 and y 50 to 410. The left edge moves from 50 to 100, and y 100 is
  // already inside.
  FlxSpriteUtil::cameraBound(s.get());
  EXPECT_DOUBLE_EQ(s->get_x(), 100);
  EXPECT_DOUBLE_EQ(s->get_y(), 100);

  auto right = box(20, 20, 735, 60);  // sticks out of the right side (view ends at 740)
  // The sprite spans 735 to 755, beyond the right edge, but only the left edge is enabled, so it
  // stays. Enabling RIGHT then gives 740 - 20 = 720.
  FlxSpriteUtil::cameraBound(right.get(), camera.get(), FlxDirectionFlags::LEFT);
  EXPECT_DOUBLE_EQ(right->get_x(), 735);
  FlxSpriteUtil::cameraBound(right.get(), camera.get(), FlxDirectionFlags::RIGHT);
  EXPECT_DOUBLE_EQ(right->get_x(), 720);

  auto low = box(20, 20, 200, 400);  // the view ends at y 410
  // The bottom would be at 420, so y becomes 410 - 20 = 390.
  FlxSpriteUtil::cameraBound(low.get(), camera.get(), FlxDirectionFlags::DOWN);
  EXPECT_DOUBLE_EQ(low->get_y(), 390);
}

TEST_F(FlxSpriteUtilPlacementTest, CameraWrapWaitsUntilTheSpriteIsWhollyOutside) {
  camera->scroll->set(100, 50);
  // 80 + 20 is 100, which touches the view and doesn't count as outside yet. One pixel less gives
  // 99, and the sprite wraps.
  auto touching = box(20, 20, 80, 100);  // right edge exactly at the view's left edge
  FlxSpriteUtil::cameraWrap(touching.get());
  EXPECT_DOUBLE_EQ(touching->get_x(), 80);
  auto gone = box(20, 20, 79, 100);
  FlxSpriteUtil::cameraWrap(gone.get());
  EXPECT_DOUBLE_EQ(gone->get_x(), 740);  // its left edge at the view's right edge
  auto pastRight = box(20, 20, 741, 100);
  FlxSpriteUtil::cameraWrap(pastRight.get());
  EXPECT_DOUBLE_EQ(pastRight->get_x(), 80);  // its right edge at the view's left edge
  // One pixel below the view's end at 410. LEFT doesn't cover that edge, so nothing moves; DOWN
  // sends the sprite above the view, to 50 - 20 = 30.
  auto below = box(20, 20, 200, 411);
  FlxSpriteUtil::cameraWrap(below.get(), camera.get(), FlxDirectionFlags::LEFT);
  EXPECT_DOUBLE_EQ(below->get_y(), 411);
  FlxSpriteUtil::cameraWrap(below.get(), camera.get(), FlxDirectionFlags::DOWN);
  EXPECT_DOUBLE_EQ(below->get_y(), 30);
}

TEST_F(FlxSpriteUtilPlacementTest, SpaceLaysObjectsOutOriginToOriginOrEdgeToEdge) {
  struct Case {
    bool fromBounds;
    std::vector<double> xs;
  };
  // The spacing is 5 in both cases. Origin to origin gives 0, 5, 10; edge to edge adds the width
  // of 10, a step of 15, which gives 0, 15, 30.
  for (const Case& c : {Case{false, {0, 5, 10}}, Case{true, {0, 15, 30}}}) {
    std::vector<Ref<FlxObject>> objects;
    // All start at x 77, so the expected x values can't be left over from before, and the
    // differing y values show whether y was touched.
    for (int i = 0; i < 3; ++i) objects.push_back(make<FlxObject>(77, 10.0 * i, 10, 10));
    // nullopt as the vertical spacing leaves each object's own y, which a spacing of 0 would not
    // say.
    FlxSpriteUtil::space(objects, 0, 0, 5, std::nullopt, c.fromBounds);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(objects[size_t(i)]->get_x(), c.xs[size_t(i)]) << "from bounds " << c.fromBounds << ", object " << i;
      EXPECT_EQ(objects[size_t(i)]->get_y(), 10.0 * i);
    }
  }
  // A position function places the objects instead; an empty list is fine.
  std::vector<Ref<FlxObject>> two{make<FlxObject>(0, 0, 4, 4), make<FlxObject>(0, 0, 4, 4)};
  std::vector<std::pair<double, double>> placed;
  // The second object is offered (3 + 2, 4 + 1) = (5, 5). Since the function stores the position
  // without moving anything, two[1] is still at 0.
  FlxSpriteUtil::space(two, 3, 4, 2, 1, false, [&](FlxObject*, double x, double y) { placed.emplace_back(x, y); });
  EXPECT_EQ(placed, (std::vector<std::pair<double, double>>{{3, 4}, {5, 5}}));
  EXPECT_EQ(two[1]->get_x(), 0);
  FlxSpriteUtil::space({}, 0, 0, 1, 1);
}

TEST_F(FlxSpriteUtilPlacementTest, FadesTweenAlphaFromWhereItIs) {
  struct Case {
    bool reset;
    double firstValue;
  };
  // With reset the fade starts at 0, otherwise at the current alpha of 0.5. Halfway through, that
  // gives 0.5 and 0.5 + 0.5 * 0.5 = 0.75.
  for (Case c : {Case{true, 0.0}, Case{false, 0.5}}) {
    auto s = box(4, 4);
    s->set_alpha(0.5);
    int completed = 0;
    EXPECT_EQ(FlxSpriteUtil::fadeIn(s.get(), 1, c.reset, [&](FlxTween*) { ++completed; }), s.get());
    // Stops the test here if the count is wrong, because the next line reads element 0.
    ASSERT_EQ(FlxTween::globalManager->_tweens.size(), 1u);
    auto* tween = dynamic_cast<NumTween*>(FlxTween::globalManager->_tweens[0].get());
    ASSERT_TRUE(tween);
    EXPECT_DOUBLE_EQ(tween->_start, c.firstValue);
    FlxTween::globalManager->update(0.5);
    EXPECT_NEAR(s->get_alpha(), c.firstValue + (1 - c.firstValue) * 0.5, 1e-9);
    // 0.5 + 0.6 overshoots the duration of 1 second; alpha must still end on exactly 1, with a
    // single completion call.
    FlxTween::globalManager->update(0.6);
    EXPECT_DOUBLE_EQ(s->get_alpha(), 1.0);
    EXPECT_EQ(completed, 1);
    // Without this the next round could find a leftover tween and fail its count.
    FlxTween::globalManager->clear();
  }
  auto out = box(4, 4);
  FlxSpriteUtil::fadeOut(out.get(), 2);
  FlxTween::globalManager->update(1);
  EXPECT_NEAR(out->get_alpha(), 0.5, 1e-9);
  // A sprite released mid-fade is not kept alive by the tween, and the fade
  // writes nowhere once it is gone.
  Weak<FlxSprite> watch(out);
  out = nullptr;
  EXPECT_FALSE(watch.lock());
  // Together with the first second this passes the end of the 2-second fade, so the final step
  // also runs without a sprite.
  FlxTween::globalManager->update(1.5);
}

TEST_F(FlxSpriteUtilPlacementTest, NumberTweensHandEveryValueToTheirFunction) {
  std::vector<double> seen;
  Ref<NumTween> t = FlxTween::num(10, 20, 2, {}, [&](double v) { seen.push_back(v); });
  FlxTween::globalManager->update(1);
  FlxTween::globalManager->update(1);
  // The first value is 15, not 10: the start value isn't reported, and the last step reports the
  // end value exactly.
  EXPECT_EQ(seen, (std::vector<double>{15, 20}));
  EXPECT_EQ(t->value, 20);
  EXPECT_TRUE(t->finished);
  // Without a function the value still moves; the tween is of no object.
  Ref<NumTween> bare = FlxTween::num(0, 4, 4);
  FlxTween::globalManager->update(1);
  EXPECT_EQ(bare->value, 1);
  EXPECT_FALSE(bare->isTweenOf(Dynamic(bare), nullptr));
  // A function that cancels its own tween ends it cleanly.
  Ref<NumTween> self;
  int calls = 0;
  // The lambda holds self by reference because the handle is assigned after num returns. That
  // works since the function is first called from update, when self is set.
  self = FlxTween::num(0, 1, 1, {}, [&](double) {
    ++calls;
    self->cancel();
  });
  FlxTween::globalManager->update(0.25);
  // This step would call the function again if the cancelled tween were still running.
  FlxTween::globalManager->update(0.25);
  EXPECT_EQ(calls, 1);
}

TEST_F(FlxSpriteUtilPlacementTest, PlacementAndFadesByName) {
  const Dynamic cls(Reflect::resolveClass("engine.util.FlxSpriteUtil"));
  auto s = box(100, 50, 2000, 0);
  std::vector<Dynamic> args{Dynamic(s)};
  Reflect::callMethod(cls, "bound", args);
  EXPECT_EQ(s->get_x(), 1180);
  std::vector<Dynamic> fade{Dynamic(s), Dynamic(1), Dynamic(true)};
  Reflect::callMethod(cls, "fadeIn", fade);
  // No update has run yet, so the reset itself has set alpha to 0.
  EXPECT_EQ(s->get_alpha(), 0);
  FlxTween::globalManager->update(0.5);
  EXPECT_NEAR(s->get_alpha(), 0.5, 1e-9);
  Dynamic got;
  // From 1 to 3 in one second, with an empty value in the options' place; half a second later the
  // function receives 2.
  std::vector<Dynamic> num{Dynamic(1), Dynamic(3), Dynamic(1), Dynamic(),
                           Dynamic::function([&](Args a) -> Dynamic {
                             got = a[0];
                             return Dynamic();
                           })};
  Reflect::callMethod(Dynamic(Reflect::resolveClass("engine.tweens.FlxTween")), "num", num);
  FlxTween::globalManager->update(0.5);
  EXPECT_EQ(got.asNumber(), 2);
}

}  // namespace

namespace {
TEST_F(FlxSpriteUtilPlacementTest, FlickerOperationsAreTheFlickerEffects) {
  auto s = box(4, 4);
  // The last argument asks for the sprite to end hidden and is passed on to the effect, as
  // endVisibility shows.
  FlxFlicker* f = FlxSpriteUtil::flicker(s.get(), 1, 0.1, false);
  ASSERT_TRUE(f);
  EXPECT_TRUE(FlxFlicker::isFlickering(s.get()));
  EXPECT_TRUE(FlxSpriteUtil::isFlickering(s.get()));
  EXPECT_FALSE(f->endVisibility);
  EXPECT_EQ(FlxSpriteUtil::stopFlickering(s.get()), s.get());
  EXPECT_FALSE(FlxSpriteUtil::isFlickering(s.get()));
  // Stopping early makes the sprite visible, although this flicker was set to end hidden.
  EXPECT_TRUE(s->get_visible());
  auto other = box(4, 4);
  // Stopping a sprite that never flickered does nothing and still returns it.
  EXPECT_EQ(FlxSpriteUtil::stopFlickering(other.get()), other.get());
}
}  // namespace
