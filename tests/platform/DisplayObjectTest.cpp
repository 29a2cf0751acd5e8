/*
 * Tests the display tree: child order, stage membership, geometry and hit testing. Most cases
 * build a small tree of Sprites and Shapes, change one property and read back what follows from it
 * elsewhere in the tree. Child order matters twice, as the index of a child and as the stacking
 * order that hitTarget searches from the top. Sizes and bounds depend on the coordinate space they
 * are asked in, so the expected numbers include the scale of the object or leave it out
 * accordingly.
 */
#include "platform/DisplayObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/Shape.h"
#include "platform/Sprite.h"
#include "platform/Stage.h"

using namespace platform;

TEST(DisplayObjectTest, ChildrenOrderAddMoveRemove) {
  auto p = make<Sprite>();
  auto a = make<Shape>(), b = make<Shape>(), c = make<Shape>();
  p->addChild(a);
  p->addChild(b);
  p->addChild(c);
  // The order is now b, c, a: a child is listed once, and adding it again takes it out of its old
  // place first.
  p->addChild(a);  // re-adding moves to the top
  EXPECT_EQ(p->getChildIndex(b.get()), 0);
  EXPECT_EQ(p->getChildIndex(a.get()), 2);
  // With c taken out, b and a remain, so 99 is limited to 2, the end of the list; -4 below is
  // limited to 0.
  p->addChildAt(c, 99);  // index clamped
  EXPECT_EQ(p->getChildIndex(c.get()), 2);
  p->addChildAt(c, -4);
  EXPECT_EQ(p->getChildIndex(c.get()), 0);
  auto stranger = make<Shape>();
  EXPECT_EQ(p->removeChild(stranger.get()), nullptr);
  EXPECT_EQ(p->numChildren(), 3);
  EXPECT_EQ(p->removeChild(p->getChildAt(0)), c.get());
  EXPECT_EQ(c->parent(), nullptr);
  EXPECT_EQ(p->getChildAt(5), nullptr);
  EXPECT_EQ(p->removeChildAt(7), nullptr);
  // No cycles.
  auto inner = make<Sprite>();
  p->addChild(inner);
  // inner is already below p, so taking p as its child would close a loop; the call returns null
  // and leaves the tree as it was.
  EXPECT_EQ(inner->addChild(p), nullptr);
  EXPECT_TRUE(p->contains(inner.get()));
  EXPECT_TRUE(p->contains(p.get()));
  EXPECT_FALSE(inner->contains(p.get()));
}

TEST(DisplayObjectTest, AddedToStageFiresInsideAddChild) {
  auto stage = make<Stage>(100, 100);
  auto parent = make<Sprite>();
  auto child = make<Sprite>();
  parent->addChild(child);
  std::vector<std::string> log;
  // Only the addresses of these variables are used, to tell the listeners apart; their values are
  // not read.
  int id1, id2;
  child->addEventListener(Event::ADDED_TO_STAGE, Listener::fromCallable(&id1, [&](Event& e) {
    log.push_back(std::string("child on ") + (child->stage() ? "stage" : "nothing"));
    EXPECT_FALSE(e.bubbles());
  }));
  parent->addEventListener(Event::ADDED_TO_STAGE,
                           Listener::fromCallable(&id2, [&](Event&) { log.push_back("parent"); }));
  stage->addChild(parent);
  // Checked straight after addChild, with no frame in between. The parent hears first, and the
  // child can already reach the stage from its listener.
  EXPECT_EQ(log, (std::vector<std::string>{"parent", "child on stage"}));
  EXPECT_EQ(child->stage(), stage.get());
  stage->removeChild(parent.get());
  // Only the parent was removed; the child loses the stage because it hangs below it.
  EXPECT_EQ(child->stage(), nullptr);
}

TEST(DisplayObjectTest, PropertiesClampAndNormalise) {
  auto s = make<Shape>();
  s->setAlpha(3);
  EXPECT_EQ(s->alpha(), 1);
  s->setAlpha(-1);
  EXPECT_EQ(s->alpha(), 0);
  s->setAlpha(0.000001);
  // Alpha is kept as given, not rounded to one of 256 levels, which would turn this value into 0.
  EXPECT_DOUBLE_EQ(s->alpha(), 0.000001);
  s->setRotation(270);
  // Rotation reads back as the equal angle within a half turn of zero: 270 - 360 = -90.
  EXPECT_DOUBLE_EQ(s->rotation(), -90);
  ColorTransform ct(0.5, 1, 1, 1, 10);
  s->transform().setColorTransform(ct);
  ColorTransform copy = s->transform().colorTransform();
  copy.redOffset = 99;  // a copy: the object keeps its own
  EXPECT_EQ(copy.redOffset, 99);
  EXPECT_EQ(s->colorTransform().redOffset, 10);
}

TEST(DisplayObjectTest, BoundsSizeAndCoordinates) {
  auto p = make<Sprite>();
  auto s = make<Shape>();
  s->graphics().beginFill(0xFF0000);
  s->graphics().drawRect(0, 0, 10, 20);
  s->setX(5);
  s->setY(7);
  p->addChild(s);
  p->setScaleX(2);
  // width() includes the object's own scale: the child is 10 wide, times 2. The height stays 20
  // because only x was scaled.
  EXPECT_DOUBLE_EQ(p->width(), 20);
  EXPECT_DOUBLE_EQ(p->height(), 20);
  Rectangle b = s->getBounds(p.get());
  // Measured in p's own space, so p's scale of 2 is left out and only the position of s counts.
  EXPECT_EQ(b, Rectangle(5, 7, 10, 20));
  Point local = s->globalToLocal(Point(20, 10));
  EXPECT_DOUBLE_EQ(local.x, 5);  // (20 / 2) - 5
  EXPECT_DOUBLE_EQ(local.y, 3);
  s->setWidth(30);
  // Setting a width changes the scale: 30 / 10 = 3.
  EXPECT_DOUBLE_EQ(s->scaleX(), 3);
  // A clip bounds its object.
  p->setScrollRect(Rectangle(0, 0, 4, 4));
  // The clip is 4 wide in p's own space, and the scale of 2 makes it 8.
  EXPECT_DOUBLE_EQ(p->width(), 8);

  auto bmp = make<Bitmap>();
  bmp->setWidth(50);  // no bitmap data: scale 0
  EXPECT_EQ(bmp->scaleX(), 0);
  bmp->setBitmapData(make<BitmapData>(10, 5));
  // The scale is 0 from the earlier call, so the new one must come from the unscaled width, 50 /
  // 10 = 5; working from the current width would divide by zero.
  bmp->setWidth(50);
  EXPECT_DOUBLE_EQ(bmp->scaleX(), 5);
  EXPECT_DOUBLE_EQ(bmp->width(), 50);
}

TEST(DisplayObjectTest, StageHitTargetPicksTopmostEnabledObject) {
  auto stage = make<Stage>(100, 100);
  auto low = make<Sprite>(), high = make<Sprite>();
  low->graphics().beginFill(0);
  low->graphics().drawRect(0, 0, 50, 50);
  high->graphics().beginFill(0);
  high->graphics().drawRect(25, 25, 50, 50);
  stage->addChild(low);
  stage->addChild(high);
  // The squares overlap from 25 to 50, and the one added later lies on top there.
  EXPECT_EQ(stage->hitTarget(30, 30), high.get());
  EXPECT_EQ(stage->hitTarget(10, 10), low.get());
  // Where no child is hit, the stage itself is the target, not null.
  EXPECT_EQ(stage->hitTarget(90, 10), stage.get());
  high->setMouseEnabled(false);
  EXPECT_EQ(stage->hitTarget(30, 30), low.get());  // a disabled object lets the point through
  high->setMouseEnabled(true);
  high->setVisible(false);
  EXPECT_EQ(stage->hitTarget(30, 30), low.get());
}

// A sheared matrix has no x, y, scale and rotation that make it; set whole
// through the transform it is kept, and a point lands where the matrix puts
// it: (a·x + c·y + tx, b·x + d·y + ty).
TEST(DisplayObjectTest, AMatrixSetWholeKeepsItsShearUntilScaleOrRotationIsWritten) {
  auto s = make<Shape>();
  s->graphics().beginFill(0xFFFFFF);
  s->graphics().drawRect(0, 0, 10, 10);
  s->transform().setMatrix(Matrix(1, 0, 0.5, 1, 3, 4));
  EXPECT_EQ(s->transform().matrix(), Matrix(1, 0, 0.5, 1, 3, 4));
  // The corner (10, 10) goes to (10 + 5 + 3, 10 + 4).
  const Rectangle b = s->getBounds(nullptr);
  auto p = make<Sprite>();
  p->addChild(s);
  const Rectangle inParent = s->getBounds(p.get());
  EXPECT_DOUBLE_EQ(inParent.x, 3);
  EXPECT_DOUBLE_EQ(inParent.right(), 18);
  EXPECT_DOUBLE_EQ(inParent.bottom(), 14);
  // With a null target the bounds are in the shape's own coordinates, so the shear does not show;
  // it would make them 15 wide.
  EXPECT_DOUBLE_EQ(b.width, 10);
  s->setX(7);
  EXPECT_EQ(s->transform().matrix(), Matrix(1, 0, 0.5, 1, 7, 4)) << "moving keeps the shear";
  // Even writing 0 drops the shear, because the matrix is then rebuilt from position, scale and
  // rotation, which cannot express it.
  s->setRotation(0);
  EXPECT_EQ(s->transform().matrix().c, 0) << "writing the rotation builds the matrix from its parts";
}
