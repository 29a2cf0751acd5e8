// The camera's geometry: size and zoom, the visible area, where its display
// objects sit for a given game scale, and access by name.

#include <gtest/gtest.h>

#include "CameraTestEnv.h"
#include "engine/math/FlxPoint.h"
#include "engine/system/scaleModes/BaseScaleMode.h"
#include "platform/Sprite.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"

namespace {

class FlxCameraModelTest : public CameraTestEnv {
 protected:
  void SetUp() override {
    CameraTestEnv::SetUp();
    FlxG::width = 1280;
    FlxG::height = 720;
  }
  void TearDown() override {
    FlxG::width = FlxG::height = 0;
    CameraTestEnv::TearDown();
  }
  static void expectRect(const Ref<FlxRect>& r, double x, double y, double w, double h) {
    EXPECT_DOUBLE_EQ(r->x, x);
    EXPECT_DOUBLE_EQ(r->y, y);
    EXPECT_DOUBLE_EQ(r->width, w);
    EXPECT_DOUBLE_EQ(r->height, h);
  }
};

}  // namespace

TEST_F(FlxCameraModelTest, DefaultCameraIsTheGameAreaAtZoomOne) {
  auto c = make<FlxCamera>();
  EXPECT_EQ(c->width, 1280);
  EXPECT_EQ(c->height, 720);
  EXPECT_EQ(c->zoom, 1);
  EXPECT_EQ(c->initialZoom, 1);
  EXPECT_EQ(c->scaleX, 1);
  EXPECT_EQ(c->viewOffsetX, 0);
  EXPECT_EQ(c->viewOffsetHeight, 720);
  expectRect(c->getViewRect(), 0, 0, 1280, 720);
  EXPECT_FALSE(c->pixelPerfectRender);
  EXPECT_EQ(c->bgColor, 0xFF000000u);
}

TEST_F(FlxCameraModelTest, ZoomHidesAMarginOnEverySide) {
  auto c = make<FlxCamera>();
  c->set_zoom(2);
  EXPECT_DOUBLE_EQ(c->viewOffsetX, 320);
  EXPECT_DOUBLE_EQ(c->viewOffsetY, 180);
  EXPECT_DOUBLE_EQ(c->viewWidth, 640);
  EXPECT_DOUBLE_EQ(c->viewHeight, 360);
  expectRect(c->getViewRect(), 320, 180, 640, 360);
  EXPECT_EQ(c->set_zoom(0), 1);  // 0 means the default zoom
  EXPECT_DOUBLE_EQ(c->viewOffsetX, 0);
  // A camera made at zoom 2 sees its whole rectangle at zoom 2.
  auto z = make<FlxCamera>(0, 0, 100, 100, 2);
  EXPECT_EQ(z->initialZoom, 2);
  EXPECT_DOUBLE_EQ(z->viewOffsetX, 0);
  EXPECT_DOUBLE_EQ(z->viewWidth, 100);
}

TEST_F(FlxCameraModelTest, PictureSitsOnTheGameAreaScaledByTheScaleMode) {
  FlxG::scaleMode->scale->set(1.5, 2);
  auto c = make<FlxCamera>(10, 20, 100, 50);
  // The display sprite sits at the centre of the camera rectangle in window
  // pixels: (10 × 1.5 + 75, 20 × 2 + 50).
  EXPECT_DOUBLE_EQ(c->flashSprite->x(), 90);
  EXPECT_DOUBLE_EQ(c->flashSprite->y(), 90);
  ASSERT_TRUE(c->_scrollRect->scrollRect());
  EXPECT_DOUBLE_EQ(c->_scrollRect->scrollRect()->width, 150);
  EXPECT_DOUBLE_EQ(c->_scrollRect->scrollRect()->height, 100);
  EXPECT_DOUBLE_EQ(c->_scrollRect->x(), -75);
  EXPECT_DOUBLE_EQ(c->canvas->scaleX(), 1.5);
  EXPECT_DOUBLE_EQ(c->canvas->scaleY(), 2);
  c->set_x(0);  // moves at once
  EXPECT_DOUBLE_EQ(c->flashSprite->x(), 75);
  // Zoom 2 about the centre: the canvas moves left by half the extra size.
  c->set_zoom(2);
  EXPECT_DOUBLE_EQ(c->canvas->x(), -0.5 * 100 * 1 * 1.5);
  EXPECT_DOUBLE_EQ(c->canvas->scaleX(), 3);
  // A new scale mode factor reaches the camera through onResize.
  FlxG::scaleMode->scale->set(1, 1);
  c->onResize();
  EXPECT_DOUBLE_EQ(c->totalScaleX, 2);
  EXPECT_DOUBLE_EQ(c->_scrollRect->scrollRect()->width, 100);
}

TEST_F(FlxCameraModelTest, PictureProperties) {
  auto c = make<FlxCamera>(0, 0, 10, 10);
  EXPECT_EQ(c->set_alpha(1.5), 1.5);
  EXPECT_EQ(c->alpha, 1);
  c->set_color(0xFF808080u);
  EXPECT_DOUBLE_EQ(c->canvas->colorTransform().redMultiplier, 128 / 255.0);
  EXPECT_DOUBLE_EQ(c->canvas->colorTransform().blueMultiplier, 128 / 255.0);
  c->set_angle(90);
  EXPECT_DOUBLE_EQ(c->flashSprite->rotation(), 90);
  c->set_visible(false);
  EXPECT_FALSE(c->flashSprite->visible());
}

TEST_F(FlxCameraModelTest, ShakeMovesOnlyTheChosenAxesAndEnds) {
  auto c = make<FlxCamera>(0, 0, 100, 100);
  const double x0 = c->flashSprite->x(), y0 = c->flashSprite->y();
  int done = 0;
  c->shake(0.1, 0.5, [&] { ++done; }, true, FlxAxes::X);
  bool movedX = false;
  for (int i = 0; i < 10; ++i) {
    c->update(0.04);
    EXPECT_EQ(c->flashSprite->y(), y0);
    EXPECT_LE(std::abs(c->flashSprite->x() - x0), 10);  // 0.1 × width
    movedX |= c->flashSprite->x() != x0;
  }
  EXPECT_TRUE(movedX);
  c->update(0.2);  // past the end
  EXPECT_EQ(done, 1);
  c->update(0.01);
  EXPECT_EQ(c->flashSprite->x(), x0);  // back in place
  // An unforced shake is ignored while one runs.
  c->shake(0.1, 1);
  c->shake(0.2, 1, nullptr, false);
  EXPECT_DOUBLE_EQ(c->_fxShakeIntensity, 0.1);
}

TEST_F(FlxCameraModelTest, FieldsByName) {
  auto c = make<FlxCamera>(0, 0, 100, 100);
  Dynamic self(static_cast<Object*>(c.get()));
  Reflect::setField(self, "zoom", Dynamic(2.0));
  EXPECT_DOUBLE_EQ(c->viewOffsetX, 25);  // through the setter
  Reflect::setField(self, "x", Dynamic(5.0));
  EXPECT_DOUBLE_EQ(c->flashSprite->x(), 55);
  EXPECT_EQ(Reflect::field(self, "width").asInt(), 100);
  EXPECT_THROW(Reflect::setField(self, "zoom", Dynamic(std::string("near"))), Error);
  EXPECT_DOUBLE_EQ(c->zoom, 2);
}

TEST_F(FlxCameraModelTest, DestroyedCameraIsStillSafeToReadAndDraw) {
  auto c = make<FlxCamera>(0, 0, 100, 100);
  c->scroll->set(5, 6);
  auto g = solid(2, 2, 0xFFFFFFFFu);
  c->drawPixels(frameOf(g).get(), nullptr, FlxMatrix());
  c->destroy();
  EXPECT_FALSE(c->exists);
  EXPECT_EQ(c->flashSprite, nullptr);
  EXPECT_EQ(c->_headOfDrawStack, nullptr);  // its items went back for others
  ASSERT_NE(c->scroll, nullptr);            // still read through FlxG.camera
  EXPECT_EQ(c->scroll->x, 5);
  c->drawPixels(frameOf(g).get(), nullptr, FlxMatrix());
  c->render();
  c->fill(0xFF0000u);
  c->drawFX();
  c->update(0.1);
}
