// The camera's geometry: size and zoom, the visible area, where its display
// objects sit for a given game scale, and access by name.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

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
  EXPECT_EQ(c->get_width(), 1280);
  EXPECT_EQ(c->get_height(), 720);
  EXPECT_EQ(c->get_zoom(), 1);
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
  FlxG::get_scaleMode()->scale->set(1.5, 2);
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
  FlxG::get_scaleMode()->scale->set(1, 1);
  c->onResize();
  EXPECT_DOUBLE_EQ(c->totalScaleX, 2);
  EXPECT_DOUBLE_EQ(c->_scrollRect->scrollRect()->width, 100);
}

TEST_F(FlxCameraModelTest, PictureProperties) {
  auto c = make<FlxCamera>(0, 0, 10, 10);
  EXPECT_EQ(c->set_alpha(1.5), 1.5);
  EXPECT_EQ(c->get_alpha(), 1);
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
  EXPECT_DOUBLE_EQ(c->get_zoom(), 2);
}

TEST_F(FlxCameraModelTest, DestroyedCameraIsStillSafeToReadAndDraw) {
  auto c = make<FlxCamera>(0, 0, 100, 100);
  c->scroll->set(5, 6);
  auto g = solid(2, 2, 0xFFFFFFFFu);
  c->drawPixels(frameOf(g).get(), nullptr, FlxMatrix());
  c->destroy();
  EXPECT_FALSE(c->get_exists());
  EXPECT_EQ(c->flashSprite, nullptr);
  EXPECT_EQ(c->_headOfDrawStack, nullptr);  // its items went back for others
  ASSERT_NE(c->scroll, nullptr);            // still read through FlxG.camera
  EXPECT_EQ(c->scroll->get_x(), 5);
  c->drawPixels(frameOf(g).get(), nullptr, FlxMatrix());
  c->render();
  c->fill(0xFF0000u);
  c->drawFX();
  c->update(0.1);
}

TEST_F(FlxCameraModelTest, ZoomThatIsNoPositiveNumberMeansTheDefault) {
  auto c = make<FlxCamera>(0, 0, 100, 100, -2);
  EXPECT_EQ(c->initialZoom, 1);
  EXPECT_EQ(c->get_zoom(), 1);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (double z : {-2.0, nan, std::numeric_limits<double>::infinity(), 0.0}) {
    SCOPED_TRACE(z);
    c->set_zoom(3);
    EXPECT_EQ(c->set_zoom(z), 1);
    EXPECT_EQ(c->scaleX, 1);
    EXPECT_DOUBLE_EQ(c->viewOffsetX, 0);
    EXPECT_DOUBLE_EQ(c->viewWidth, 100);
  }
  // Straight through setScale, and with a default that is itself unusable.
  c->setScale(0, nan);
  EXPECT_EQ(c->scaleX, 1);
  EXPECT_EQ(c->scaleY, 1);
  EXPECT_TRUE(std::isfinite(c->viewOffsetX) && std::isfinite(c->viewOffsetY));
  FlxCamera::defaultZoom = -3;
  EXPECT_EQ(c->set_zoom(0), 1);
  FlxCamera::defaultZoom = 0.5;
  EXPECT_EQ(c->set_zoom(-1), 0.5);
  FlxCamera::defaultZoom = 1;
}

TEST_F(FlxCameraModelTest, ScrollBoundsClampTheScrollWithTheUpperBoundLast) {
  auto c = make<FlxCamera>();
  struct Case {
    double zoom;
    std::optional<double> minX, maxX;
    double scrollX, expectedX;
  };
  const Case cases[] = {
      {2, 0, 2000, -500, -320},   // a zoomed-in camera reaches the bound with its visible edge
      {2, 0, 2000, 1500, 1040},
      {2, 0, 2000, 500, 500},
      {1, 0, 100, 50, -1180},     // the upper bound (100 - 1280) wins
      {1, std::nullopt, 2000, -9000, -9000},
      {1, 0, std::nullopt, 9000, 9000},
      {0.5, 0, 2000, -2000, 80},   // zoomed out wider than the bounds: the upper one wins
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.scrollX);
    c->set_zoom(k.zoom);
    c->scroll->set(k.scrollX, -777);
    c->setScrollBounds(k.minX, k.maxX, std::nullopt, std::nullopt);
    EXPECT_DOUBLE_EQ(c->scroll->get_x(), k.expectedX);
    EXPECT_DOUBLE_EQ(c->scroll->get_y(), -777);  // y is never clamped without y bounds
  }
  // From a rectangle, optionally the world bounds too.
  c->set_zoom(1);
  c->scroll->set(-50, 5000);
  c->setScrollBoundsRect(10, 20, 2000, 1000);
  EXPECT_EQ(c->minScrollX, 10);
  EXPECT_EQ(c->maxScrollX, 2010);
  EXPECT_EQ(c->minScrollY, 20);
  EXPECT_EQ(c->maxScrollY, 1020);
  EXPECT_DOUBLE_EQ(c->scroll->get_x(), 10);
  EXPECT_DOUBLE_EQ(c->scroll->get_y(), 300);
  EXPECT_DOUBLE_EQ(FlxG::worldBounds->width, 0);
  c->setScrollBoundsRect(10, 20, 2000, 1000, true);
  EXPECT_DOUBLE_EQ(FlxG::worldBounds->x, 10);
  EXPECT_DOUBLE_EQ(FlxG::worldBounds->height, 1000);
}

TEST_F(FlxCameraModelTest, ScrollThatIsNoNumberGoesBackToTheLastOne) {
  auto c = make<FlxCamera>();
  c->scroll->set(300, 40);
  c->update(1.0 / 60);
  c->scroll->set(std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity());
  c->update(1.0 / 60);
  EXPECT_DOUBLE_EQ(c->scroll->get_x(), 300);
  EXPECT_DOUBLE_EQ(c->scroll->get_y(), 40);
  // Bounds that are not numbers leave a good scroll alone.
  c->setScrollBounds(std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::infinity(),
                     std::nullopt, std::nullopt);
  EXPECT_DOUBLE_EQ(c->scroll->get_x(), 300);
}

TEST_F(FlxCameraModelTest, ContainsPointAndRectAreStrictOnTheVisibleArea) {
  auto c = make<FlxCamera>();
  c->set_zoom(2);  // visible: (320, 180) to (960, 540)
  struct Case {
    double x, y, w, h;
    bool inside;
  };
  const Case cases[] = {
      {320, 300, 0, 0, false},  {320, 300, 0.1, 0, true}, {960, 300, 0, 0, false}, {959.9, 300, 0, 0, true},
      {500, 180, 0, 0, false},  {500, 170, 0, 10.5, true}, {500, 540, 5, 5, false}, {100, 100, 221, 81, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.x << "," << k.y << " " << k.w << "x" << k.h);
    Ref<FlxPoint> p = FlxPoint::weak(k.x, k.y);
    const int32_t pooled = FlxPoint::pool->get_length();
    EXPECT_EQ(c->containsPoint(p, k.w, k.h), k.inside);
    EXPECT_EQ(FlxPoint::pool->get_length(), pooled + 1);  // the weak point went back
    Ref<FlxRect> r = FlxRect::weak(k.x, k.y, k.w, k.h);
    EXPECT_EQ(c->containsRect(r), k.inside);
    EXPECT_TRUE(r->_inPool);
  }
  // A point the caller keeps stays the caller's.
  Ref<FlxPoint> kept = FlxPoint::get(500, 300);
  EXPECT_TRUE(c->containsPoint(kept));
  EXPECT_FALSE(kept->_inPool);
}

TEST_F(FlxCameraModelTest, ConversionsOnTheGpuPath) {
  FlxG::get_scaleMode()->scale->set(1.5, 1.5);
  auto c = make<FlxCamera>(0, 0, 100, 80);
  c->set_zoom(2);
  c->scroll->set(10, 20);
  // The display objects zoom: drawing geometry passes unchanged.
  Ref<FlxRect> r = FlxRect::get(1, 2, 3, 4);
  EXPECT_EQ(c->transformRect(r), r);
  EXPECT_DOUBLE_EQ(r->x, 1);
  EXPECT_DOUBLE_EQ(r->width, 3);
  Ref<FlxPoint> p = FlxPoint::get(5, 6);
  EXPECT_EQ(c->transformPoint(p), p);
  EXPECT_EQ(c->transformVector(p), p);
  EXPECT_DOUBLE_EQ(p->get_x(), 5);
  // A display object is placed as the camera would draw it: scaled by
  // zoom × window scale (3), moved by the scroll × 3 and by half the extra
  // zoomed size (0.5 × 100 × 1 × 1.5 = 75; 0.5 × 80 × 1 × 1.5 = 60).
  auto s = make<platform::Sprite>();
  s->setX(100);
  s->setY(50);
  s->setScaleX(0.5);
  EXPECT_EQ(c->transformObject(s.get()), s.get());
  EXPECT_DOUBLE_EQ(s->scaleX(), 1.5);
  EXPECT_DOUBLE_EQ(s->scaleY(), 3);
  EXPECT_DOUBLE_EQ(s->x(), 100 - 30 - 75);
  EXPECT_DOUBLE_EQ(s->y(), 50 - 60 - 60);
}

TEST_F(FlxCameraModelTest, AlphaThatIsNoNumberReadsAsZeroLikeThePicture) {
  auto c = make<FlxCamera>(0, 0, 10, 10);
  c->set_alpha(std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(c->get_alpha(), 0);
  EXPECT_EQ(c->canvas->alpha(), 0);
  c->set_alpha(-2);
  EXPECT_EQ(c->get_alpha(), 0);
}

TEST_F(FlxCameraModelTest, ScrollAndBoundsByName) {
  auto c = make<FlxCamera>();
  Dynamic self(static_cast<Object*>(c.get()));
  // A bound written by name is stored as it is; the next update clamps.
  Reflect::setField(self, "maxScrollX", Dynamic(1500.0));
  c->scroll->set(900, 0);
  EXPECT_DOUBLE_EQ(c->scroll->get_x(), 900);
  c->update(1.0 / 60);
  EXPECT_DOUBLE_EQ(c->scroll->get_x(), 220);
  Reflect::setField(self, "maxScrollX", Dynamic());
  EXPECT_FALSE(c->maxScrollX.has_value());
  Dynamic args[] = {Dynamic(), Dynamic(), Dynamic(0.0), Dynamic(100.0)};
  Reflect::callMethod(self, "setScrollBounds", Args(args, 4));
  EXPECT_EQ(c->maxScrollY, 100);
  EXPECT_DOUBLE_EQ(c->scroll->get_y(), -620);
  // The scroll point is reached through the camera, never replaced.
  Reflect::setPath(self, "scroll.x", Dynamic(12.0));
  EXPECT_DOUBLE_EQ(c->scroll->get_x(), 12);
  EXPECT_THROW(Reflect::setField(self, "scroll", Dynamic(static_cast<Object*>(FlxPoint::get().get()))), Error);
  EXPECT_THROW(Reflect::setField(self, "initialZoom", Dynamic(0.0)), Error);
  EXPECT_EQ(c->initialZoom, 1);
  Dynamic inside[] = {Dynamic(static_cast<Object*>(FlxPoint::weak(640, 360).get()))};
  EXPECT_TRUE(Reflect::callMethod(self, "containsPoint", Args(inside, 1)).asBool());
  EXPECT_THROW(Reflect::callMethod(self, "containsPoint", Args(args, 1)), Error);
  const Dynamic cls(&FlxCamera::staticClass());
  Reflect::setField(cls, "defaultZoom", Dynamic(2.0));
  EXPECT_EQ(FlxCamera::defaultZoom, 2);
  FlxCamera::defaultZoom = 1;
  // The default cameras are replaced by a list of cameras, nothing else.
  auto other = make<FlxCamera>(0, 0, 10, 10);
  auto list = make<DynArray>(std::vector<Dynamic>{Dynamic(static_cast<Object*>(other.get()))});
  Reflect::setField(cls, "defaultCameras", Dynamic(list));
  ASSERT_NE(FlxCamera::_defaultCameras, nullptr);
  ASSERT_EQ(FlxCamera::_defaultCameras->size(), 1u);
  EXPECT_EQ(FlxCamera::_defaultCameras->front(), other);
  EXPECT_EQ(Reflect::field(cls, "defaultCameras").arrayBox()->items.size(), 1u);
  auto wrong = make<DynArray>(std::vector<Dynamic>{Dynamic(3.0)});
  EXPECT_THROW(Reflect::setField(cls, "defaultCameras", Dynamic(wrong)), Error);
  EXPECT_EQ(FlxCamera::_defaultCameras->front(), other);
}
