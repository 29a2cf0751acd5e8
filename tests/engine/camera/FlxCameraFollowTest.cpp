// Following a target: the dead zone of each style, easing by the lerp, the
// look-ahead of sprite targets, paging screen by screen, the scroll bounds
// winning over the goal, and targets that go bad while followed.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "CameraTestEnv.h"
#include "engine/FlxObject.h"
#include "engine/FlxSprite.h"
#include "engine/math/FlxPoint.h"
#include "engine/system/frontEnds/CameraFrontEnd.h"
#include "platform/render/GLRenderer.h"
#include "runtime/Reflect.h"
#include "tests/platform/RenderHarness.h"

namespace {

class FlxCameraFollowTest : public CameraTestEnv {
 protected:
  void SetUp() override {
    CameraTestEnv::SetUp();
    FlxG::width = 1280;
    FlxG::height = 720;
    FlxG::set_updateFramerate(60);
    camera = make<FlxCamera>();
  }
  void TearDown() override {
    camera = nullptr;
    FlxG::width = FlxG::height = 0;
    FlxG::resetFramerates();
    CameraTestEnv::TearDown();
  }
  Ref<FlxCamera> camera;
};

constexpr double kFollowNaN = std::numeric_limits<double>::quiet_NaN();

}  // namespace

TEST_F(FlxCameraFollowTest, EachStyleBuildsItsDeadZoneFromTheCameraSize) {
  struct Case {
    FlxCameraFollowStyle style;
    double x, y, w, h;
  };
  // A 100 × 200 target on a 1280 × 720 camera.
  const Case cases[] = {
      {FlxCameraFollowStyle::LOCKON, 590, 210, 100, 200},
      {FlxCameraFollowStyle::PLATFORMER, 560, 180, 160, 240},
      {FlxCameraFollowStyle::TOPDOWN, 480, 200, 320, 320},
      {FlxCameraFollowStyle::TOPDOWN_TIGHT, 560, 280, 160, 160},
      {FlxCameraFollowStyle::SCREEN_BY_SCREEN, 0, 0, 1280, 720},
  };
  auto target = make<FlxObject>(0, 0, 100, 200);
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.style));
    camera->follow(target, c.style);
    ASSERT_NE(camera->deadzone, nullptr);
    EXPECT_DOUBLE_EQ(camera->deadzone->x, c.x);
    EXPECT_DOUBLE_EQ(camera->deadzone->y, c.y);
    EXPECT_DOUBLE_EQ(camera->deadzone->width, c.w);
    EXPECT_DOUBLE_EQ(camera->deadzone->height, c.h);
    EXPECT_EQ(camera->style, c.style);
    EXPECT_EQ(camera->target, target);
  }
  camera->follow(target, FlxCameraFollowStyle::NO_DEAD_ZONE);
  EXPECT_EQ(camera->deadzone, nullptr);
  // No style means LOCKON; no target gives an empty zone at the centre.
  camera->follow(nullptr);
  EXPECT_EQ(camera->style, FlxCameraFollowStyle::LOCKON);
  ASSERT_NE(camera->deadzone, nullptr);
  EXPECT_DOUBLE_EQ(camera->deadzone->x, 640);
  EXPECT_DOUBLE_EQ(camera->deadzone->y, 360);
  EXPECT_DOUBLE_EQ(camera->deadzone->width, 0);
  EXPECT_DOUBLE_EQ(camera->deadzone->height, 0);
}

TEST_F(FlxCameraFollowTest, LerpIsBoundedByTheUpdateRate) {
  struct Case {
    int rate;
    double asked, stored;
  };
  const Case cases[] = {
      {60, 5, 1}, {60, -1, 0}, {60, 0.25, 0.25}, {30, 5, 2}, {30, 1.5, 1.5}, {120, 1, 0.5}, {60, kFollowNaN, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rate);
    SCOPED_TRACE(c.asked);
    FlxG::set_updateFramerate(c.rate);
    EXPECT_EQ(camera->set_followLerp(c.asked), c.stored);
    EXPECT_EQ(camera->get_followLerp(), c.stored);
  }
  // The default at 60 updates a second is 1; `follow` without a lerp
  // restores it.
  FlxG::set_updateFramerate(60);
  EXPECT_EQ(make<FlxCamera>()->get_followLerp(), 1);
  camera->set_followLerp(0.3);
  camera->follow(make<FlxObject>());
  EXPECT_EQ(camera->get_followLerp(), 1);
}

TEST_F(FlxCameraFollowTest, LerpEasesTheScrollOnceAStep) {
  // A 0 × 0 target at (740, 360) with LOCKON: the goal is 100 to the right.
  auto target = make<FlxObject>(740, 360, 0, 0);
  camera->follow(target, FlxCameraFollowStyle::LOCKON, 0.5);
  camera->update(1.0 / 60);
  EXPECT_DOUBLE_EQ(camera->scroll->get_x(), 50);
  EXPECT_DOUBLE_EQ(camera->_scrollTarget->get_x(), 100);
  camera->update(1.0 / 60);
  EXPECT_DOUBLE_EQ(camera->scroll->get_x(), 75);
  // The step length does not enter: a step of 0 seconds moves as far.
  camera->update(0);
  EXPECT_DOUBLE_EQ(camera->scroll->get_x(), 87.5);
  // At the default lerp the scroll is the goal after every step.
  camera->follow(target);
  target->set_x(1040);
  camera->update(1.0 / 60);
  EXPECT_DOUBLE_EQ(camera->scroll->get_x(), 400);
  EXPECT_DOUBLE_EQ(camera->scroll->get_y(), 0);
  // Lerp 0 keeps the scroll still.
  camera->follow(target, FlxCameraFollowStyle::LOCKON, 0);
  target->set_x(2000);
  camera->update(1.0 / 60);
  EXPECT_DOUBLE_EQ(camera->scroll->get_x(), 400);
}

TEST_F(FlxCameraFollowTest, LerpWrittenPastItsSetterNeverOvershoots) {
  // A plain write by name stores 5 as it is; eased by 5 the scroll would
  // swing ever wider around the goal.
  auto target = make<FlxObject>(740, 360, 0, 0);
  camera->follow(target, FlxCameraFollowStyle::LOCKON, 0.5);
  Dynamic self(static_cast<Object*>(camera.get()));
  for (double lerp : {5.0, -3.0}) {
    SCOPED_TRACE(lerp);
    camera->scroll->set(0, 0);
    Reflect::setField(self, "followLerp", Dynamic(lerp), Access::Script, Write::Plain);
    EXPECT_EQ(camera->get_followLerp(), lerp);
    for (int i = 0; i < 20; ++i) {
      camera->update(1.0 / 60);
      EXPECT_GE(camera->scroll->get_x(), 0);
      EXPECT_LE(camera->scroll->get_x(), 100);
    }
  }
  // Through the setter it is bounded.
  Reflect::setField(self, "followLerp", Dynamic(5.0));
  EXPECT_EQ(camera->get_followLerp(), 1);
}

TEST_F(FlxCameraFollowTest, ScreenByScreenPagesOnceAStep) {
  auto target = make<FlxObject>(1300, 100, 10, 10);
  camera->follow(target, FlxCameraFollowStyle::SCREEN_BY_SCREEN);
  camera->update(1.0 / 60);
  EXPECT_DOUBLE_EQ(camera->scroll->get_x(), 1280);
  EXPECT_DOUBLE_EQ(camera->scroll->get_y(), 0);
  // Back left of the page: one page back, compared with the scroll.
  target->set_x(1279);
  camera->update(1.0 / 60);
  EXPECT_DOUBLE_EQ(camera->scroll->get_x(), 0);
  target->set_x(-1);
  camera->update(1.0 / 60);
  EXPECT_DOUBLE_EQ(camera->scroll->get_x(), -1280);
  // Three pages away takes three steps.
  target->set_x(2600);
  target->set_y(800);
  for (double expected : {0.0, 1280.0, 2560.0, 2560.0}) {
    camera->update(1.0 / 60);
    EXPECT_DOUBLE_EQ(camera->scroll->get_x(), expected);
  }
  EXPECT_DOUBLE_EQ(camera->scroll->get_y(), 720);
}

TEST_F(FlxCameraFollowTest, NoDeadZoneCentresTheMidpointPlusOffsetWhateverTheLerp) {
  auto target = make<FlxObject>(100, 100, 10, 10);
  for (double lerp : {1.0, 0.1, 0.0}) {
    SCOPED_TRACE(lerp);
    camera->scroll->set(0, 0);
    camera->follow(target, FlxCameraFollowStyle::NO_DEAD_ZONE, lerp);
    camera->targetOffset->set(5, 0);
    camera->update(1.0 / 60);
    EXPECT_DOUBLE_EQ(camera->scroll->get_x(), -530);
    EXPECT_DOUBLE_EQ(camera->scroll->get_y(), -255);
  }
}

TEST_F(FlxCameraFollowTest, TargetOffsetShiftsTheDeadZoneTarget) {
  auto target = make<FlxObject>(640, 360, 0, 0);
  camera->follow(target);
  camera->targetOffset->set(-40, 30);
  camera->update(1.0 / 60);
  EXPECT_DOUBLE_EQ(camera->scroll->get_x(), -40);
  EXPECT_DOUBLE_EQ(camera->scroll->get_y(), 30);
}

TEST_F(FlxCameraFollowTest, OnlySpriteTargetsLeadAndFollowRestartsTheLead) {
  // A 0 × 0 target at the centre: without lead the goal is the target's
  // movement; the lead adds the movement since the last step times the
  // factor.
  auto sprite = make<FlxSprite>(640, 360);
  sprite->set_width(0);
  sprite->set_height(0);
  auto object = make<FlxObject>(640, 360, 0, 0);
  struct Case {
    const char* what;
    FlxObject* target;
    double expectedAfterMove;
  };
  const Case cases[] = {{"sprite", sprite.get(), 10 + 10 * 2}, {"object", object.get(), 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.target->set_x(640);
    camera->scroll->set(0, 0);
    camera->_scrollTarget->set(0, 0);
    camera->follow(Ref<FlxObject>(c.target));
    camera->followLead->set(2, 0);
    camera->update(1.0 / 60);  // first step: no lead
    EXPECT_DOUBLE_EQ(camera->scroll->get_x(), 0);
    c.target->set_x(650);
    camera->update(1.0 / 60);
    EXPECT_DOUBLE_EQ(camera->scroll->get_x(), c.expectedAfterMove);
  }
  // `follow` again restarts the lead: the first step after it adds none.
  sprite->set_x(640);
  camera->follow(sprite);
  camera->_scrollTarget->set(0, 0);
  camera->update(1.0 / 60);
  EXPECT_DOUBLE_EQ(camera->scroll->get_x(), 0);
}

TEST_F(FlxCameraFollowTest, ScrollBoundsWinOverTheGoal) {
  auto target = make<FlxObject>(5000, 360, 0, 0);
  camera->setScrollBounds(0, 2000, std::nullopt, std::nullopt);
  camera->follow(target);
  camera->update(1.0 / 60);
  EXPECT_DOUBLE_EQ(camera->scroll->get_x(), 720);          // 2000 - 1280
  EXPECT_DOUBLE_EQ(camera->_scrollTarget->get_x(), 4360);  // the goal is not clamped
}

TEST_F(FlxCameraFollowTest, FocusOnAndSnapToTarget) {
  Ref<FlxPoint> centre = FlxPoint::weak(1000, 500);
  const int32_t pooled = FlxPoint::pool->get_length();
  camera->focusOn(centre);
  EXPECT_DOUBLE_EQ(camera->scroll->get_x(), 360);
  EXPECT_DOUBLE_EQ(camera->scroll->get_y(), 140);
  EXPECT_EQ(FlxPoint::pool->get_length(), pooled + 1);  // the weak point went back
  // Snapping stands at the goal at once, whatever the lerp.
  auto target = make<FlxObject>(2640, 360, 0, 0);
  camera->follow(target, FlxCameraFollowStyle::LOCKON, 0.01);
  camera->snapToTarget();
  EXPECT_DOUBLE_EQ(camera->scroll->get_x(), 2000);
  EXPECT_DOUBLE_EQ(camera->scroll->get_y(), 0);
  // Without a target neither call moves anything.
  camera->target = nullptr;
  camera->snapToTarget();
  camera->updateFollow();
  EXPECT_DOUBLE_EQ(camera->scroll->get_x(), 2000);
}

TEST_F(FlxCameraFollowTest, TargetThatGoesBadWhileFollowed) {
  auto target = make<FlxSprite>(740, 360);
  target->set_width(0);
  target->set_height(0);
  camera->follow(target, FlxCameraFollowStyle::LOCKON, 0.5);
  camera->followLead->set(1, 1);
  camera->update(1.0 / 60);
  const double x = camera->scroll->get_x();
  // A position that is not a number: the camera waits where it is...
  target->set_x(kFollowNaN);
  for (int i = 0; i < 3; ++i) camera->update(1.0 / 60);
  EXPECT_DOUBLE_EQ(camera->scroll->get_x(), x);
  EXPECT_TRUE(std::isfinite(camera->_scrollTarget->get_x()));
  // ...and follows again once the target is back.
  target->set_x(640);
  camera->follow(target);
  camera->update(1.0 / 60);
  EXPECT_DOUBLE_EQ(camera->scroll->get_x(), 0);
  // A destroyed target: the camera stays at its last place without a fault.
  target->destroy();
  camera->update(1.0 / 60);
  EXPECT_DOUBLE_EQ(camera->scroll->get_x(), 0);
  EXPECT_DOUBLE_EQ(camera->scroll->get_y(), 0);
  // A destroyed camera has let go of its target.
  camera->destroy();
  EXPECT_EQ(camera->target, nullptr);
  camera->update(1.0 / 60);
}

TEST_F(FlxCameraFollowTest, CopyFromTakesBoundsTargetAndDeadZoneOnly) {
  auto other = make<FlxCamera>();
  auto target = make<FlxObject>(0, 0, 100, 200);
  other->follow(target, FlxCameraFollowStyle::TOPDOWN, 0.5);
  other->setScrollBounds(-10, 5000, std::nullopt, 900);
  other->followLead->set(3, 3);
  EXPECT_EQ(camera->copyFrom(other.get()), camera.get());
  EXPECT_EQ(camera->minScrollX, -10);
  EXPECT_EQ(camera->maxScrollX, 5000);
  EXPECT_FALSE(camera->minScrollY.has_value());
  EXPECT_EQ(camera->maxScrollY, 900);
  EXPECT_EQ(camera->target, target);
  ASSERT_NE(camera->deadzone, nullptr);
  EXPECT_NE(camera->deadzone, other->deadzone);  // a copy, not the same rectangle
  EXPECT_DOUBLE_EQ(camera->deadzone->x, 480);
  EXPECT_DOUBLE_EQ(camera->deadzone->width, 320);
  EXPECT_EQ(camera->get_followLerp(), 1);  // lerp, style and lead are not copied
  EXPECT_FALSE(camera->style.has_value());
  EXPECT_EQ(camera->followLead->get_x(), 0);
  // A source without a dead zone clears this camera's.
  other->follow(target, FlxCameraFollowStyle::NO_DEAD_ZONE);
  camera->copyFrom(other.get());
  EXPECT_EQ(camera->deadzone, nullptr);
}

TEST_F(FlxCameraFollowTest, FollowByName) {
  auto target = make<FlxObject>(740, 360, 0, 0);
  Dynamic self(static_cast<Object*>(camera.get()));
  const Enum* styles = Reflect::resolveEnum("engine.FlxCameraFollowStyle");
  ASSERT_NE(styles, nullptr);
  Dynamic args[] = {Dynamic(static_cast<Object*>(target.get())), styles->create("TOPDOWN_TIGHT"), Dynamic(0.5)};
  Reflect::callMethod(self, "follow", Args(args, 3));
  EXPECT_EQ(camera->style, FlxCameraFollowStyle::TOPDOWN_TIGHT);
  EXPECT_EQ(camera->get_followLerp(), 0.5);
  EXPECT_EQ(Reflect::field(self, "target").objectAs<FlxObject>(), target.get());
  // The zone is (560, 280, 160, 160): the goal is 20 to the right, half way.
  camera->update(1.0 / 60);
  EXPECT_DOUBLE_EQ(camera->scroll->get_x(), 10);
  // Setting the target to none stops following.
  Reflect::setField(self, "target", Dynamic());
  target->set_x(5000);
  camera->update(1.0 / 60);
  EXPECT_DOUBLE_EQ(camera->scroll->get_x(), 10);
  // The points the camera reads every step cannot be replaced by name.
  EXPECT_THROW(Reflect::setField(self, "targetOffset", Dynamic()), Error);
  EXPECT_THROW(Reflect::setField(self, "scroll", Dynamic()), Error);
  Reflect::setField(Reflect::field(self, "targetOffset"), "x", Dynamic(7.0));
  EXPECT_EQ(camera->targetOffset->get_x(), 7);
}

TEST_F(FlxCameraFollowTest, AFollowedSpriteShowsAtItsLockedSpot) {
  ASSERT_NE(platform::GLRenderer::shared(), nullptr);
  auto cam = make<FlxCamera>(0, 0, 64, 64);
  cam->bgColor = 0xFF000000u;
  FlxCamera::_defaultCameras = std::make_shared<FlxCameraList>(FlxCameraList{cam});
  FlxG::camera = cam;
  auto sprite = make<FlxSprite>(1000, 2000);
  sprite->makeGraphic(8, 8, 0xFFFF0000u);
  // LOCKON on 64 × 64 with an 8 × 8 target: the zone is (28, 26, 8, 8).
  cam->follow(sprite);
  struct Case {
    const char* what;
    double zoom;
    std::optional<double> maxX;
    int left, top, size;  // where the red square shows
  };
  const Case cases[] = {
      {"locked", 1, std::nullopt, 28, 26, 8},
      {"zoomed about the centre", 2, std::nullopt, 24, 20, 16},
      {"held back by the right bound", 1, 1020, 44, 26, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cam->set_zoom(c.zoom);
    cam->setScrollBounds(std::nullopt, c.maxX, std::nullopt, std::nullopt);
    cam->update(1.0 / 60);
    bt_test::beginCameraFrame(*cam);
    sprite->draw();
    auto px = bt_test::captureCamera(*cam);
    ASSERT_NE(px, nullptr);
    const int l = c.left, t = c.top, r = c.left + c.size - 1, b = c.top + c.size - 1;
    for (auto [x, y] : {std::pair{l, t}, {r, t}, {l, b}, {r, b}})
      EXPECT_TRUE(bt_test::near(px->getPixel32(x, y), 0xFFFF0000u, 0)) << x << "," << y;
    for (auto [x, y] : {std::pair{l - 1, t}, {r + 1, t}, {l, t - 1}, {l, b + 1}})
      EXPECT_TRUE(bt_test::near(px->getPixel32(x, y), 0xFF000000u, 0)) << x << "," << y;
  }
  FlxCamera::_defaultCameras = nullptr;
}
