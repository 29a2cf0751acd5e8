// Pointer positions between the game area, a camera's screen and the world,
// and the pointer's overlap tests.

#include "engine/input/FlxPointer.h"

#include <gtest/gtest.h>

#include <vector>

#include "../EngineObjectsEnv.h"
#include "engine/FlxCamera.h"
#include "engine/FlxObject.h"
#include "engine/group/FlxTypedGroup.h"
#include "engine/math/FlxPoint.h"
#include "engine/system/scaleModes/BaseScaleMode.h"
#include "tests/fixtures/CameraCapture.h"

namespace {

class FlxPointerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    initEngineObjects();
    bt_test::useUnitScaleMode();
    FlxG::camera = make<FlxCamera>(0, 0, 1280, 720, 1);
  }
  void TearDown() override { FlxG::shutdown(); }

  static Ref<FlxPointer> at(int32_t gx, int32_t gy) {
    auto p = make<FlxPointer>();
    p->_globalScreenX = gx;
    p->_globalScreenY = gy;
    p->updatePositions();
    return p;
  }
};

// An object that counts the point tests it is asked.
class Target : public FlxObject {
 public:
  Target(double x, double y) : FlxObject(x, y, 10, 10) {}
  bool overlapsPoint(const Ref<FlxPoint>& point, bool inScreenSpace, FlxCamera* camera) override {
    ++asked;
    lastCamera = camera;
    return FlxObject::overlapsPoint(point, inScreenSpace, camera);
  }
  int asked = 0;
  FlxCamera* lastCamera = nullptr;
};

}  // namespace

TEST_F(FlxPointerTest, CameraZoomAndScrollMoveScreenAndWorldPositions) {
  struct Case {
    double zoom, scrollX;
    int32_t globalX;
    int32_t screenX, worldX;
  } cases[] = {
      // A camera that shows the game area one to one.
      {1, 0, 0, 0, 0},
      {1, 0, 640, 640, 640},
      // Zoom 2 about the centre of a 1280-wide camera: the left edge shows
      // screen x 320, the right edge 960.
      {2, 0, 0, 320, 320},
      {2, 0, 1280, 960, 960},
      {2, 100, 0, 320, 420},
      {2, 100, 1280, 960, 1060},
  };
  for (const Case& c : cases) {
    FlxG::camera->set_zoom(c.zoom);
    FlxG::camera->scroll->set(c.scrollX, 0);
    auto p = at(c.globalX, 0);
    EXPECT_EQ(p->screenX, c.screenX) << c.zoom << " " << c.scrollX << " " << c.globalX;
    EXPECT_EQ(p->x, c.worldX) << c.zoom << " " << c.scrollX << " " << c.globalX;
  }
}

TEST_F(FlxPointerTest, PositionsAreTruncatedTowardZero) {
  // Scroll -0.5 and -1.5 put game-area x 0 at world -0.5 and -1.5.
  FlxG::camera->scroll->set(-0.5, -1.5);
  auto p = at(0, 0);
  EXPECT_EQ(p->x, 0);
  EXPECT_EQ(p->y, -1);
  EXPECT_EQ(p->toString(), "(x: 0 | y: -1)");
  FlxG::camera->scroll->set(3, -4);
  p->updatePositions();
  EXPECT_EQ(p->toString(), "(x: 3 | y: -4)");
}

TEST_F(FlxPointerTest, TheWindowScaleIsDividedOutOfGamePositions) {
  FlxG::get_scaleMode()->scale->set(2, 2);
  auto p = make<FlxPointer>();
  p->setGlobalScreenPositionUnsafe(100.9, 51);
  EXPECT_EQ(p->_globalScreenX, 50);
  EXPECT_EQ(p->_globalScreenY, 25);
  EXPECT_EQ(p->x, 50);
  // A window shrunk to nothing does not make positions out of a division
  // by zero.
  FlxG::get_scaleMode()->scale->set(0, 0);
  p->setGlobalScreenPositionUnsafe(30, 40);
  EXPECT_EQ(p->_globalScreenX, 30);
  EXPECT_EQ(p->_globalScreenY, 40);
}

TEST_F(FlxPointerTest, ConversionsForOtherCamerasAndIntoGivenPoints) {
  auto p = at(200, 100);
  auto other = make<FlxCamera>(100, 50, 400, 300, 2);
  Ref<FlxPoint> screen = p->getScreenPosition(other.get());
  // (zoom - initialZoom) * half the size, plus the offset from the camera,
  // over the zoom: the camera was made at zoom 2, so its initial zoom is 2.
  EXPECT_DOUBLE_EQ(screen->get_x(), (200 - 100) / 2.0);
  EXPECT_DOUBLE_EQ(screen->get_y(), (100 - 50) / 2.0);
  Ref<FlxPoint> view = p->getPositionInCameraView(other.get());
  EXPECT_DOUBLE_EQ(view->get_x(), 50 + other->viewOffsetX);
  other->scroll->set(7, 9);
  auto mine = FlxPoint::get(-1, -1);
  EXPECT_EQ(p->getWorldPosition(other.get(), mine), mine);
  EXPECT_DOUBLE_EQ(mine->get_x(), 57);
  EXPECT_DOUBLE_EQ(mine->get_y(), 34);
  // Without a point, each call gives a new one holding the stored position.
  Ref<FlxPoint> a = p->getPosition(), b = p->getPosition();
  EXPECT_NE(a, b);
  EXPECT_EQ(a->get_x(), 200);
  EXPECT_EQ(b->get_y(), 100);
}

TEST_F(FlxPointerTest, OverlapsTestsEveryExistingMemberOfAGroup) {
  auto p = at(55, 55);
  auto group = make<FlxGroup>();
  auto gone = make<Target>(50, 50);
  gone->set_exists(false);
  group->add(gone);
  EXPECT_FALSE(p->overlaps(group.get())) << "a member that does not exist is not under the pointer";
  EXPECT_EQ(gone->asked, 0);
  auto miss = make<Target>(0, 0), hit = make<Target>(50, 50), after = make<Target>(200, 200);
  group->add(miss);
  group->add(hit);
  group->add(after);
  EXPECT_TRUE(p->overlaps(group.get()));
  EXPECT_EQ(after->asked, 1) << "members after the hit are still tested";
  // A nested group is searched too.
  auto outer = make<FlxGroup>();
  outer->add(group);
  EXPECT_TRUE(p->overlaps(outer.get()));
  EXPECT_FALSE(p->overlaps(nullptr));
}

TEST_F(FlxPointerTest, OverlapsStartsFromTheMainCameraPositionAndHandsOnTheCamera) {
  FlxG::camera->scroll->set(100, 0);
  auto p = at(5, 5);  // world (105, 5) on the main camera
  auto target = make<Target>(100, 0);
  auto other = make<FlxCamera>(0, 0, 1280, 720, 1);
  other->scroll->set(100, 0);
  EXPECT_TRUE(p->overlaps(target.get(), other.get()));
  EXPECT_EQ(target->lastCamera, other.get());
  // The world position comes from the main camera: scrolled back, the
  // pointer stands 100 pixels left of the object.
  FlxG::camera->scroll->set(0, 0);
  p->updatePositions();
  EXPECT_FALSE(p->overlaps(target.get(), other.get()));
}
