// Sprite geometry against hand-worked numbers: where world and screen points
// land in the frame's pixels, the screen and rotated bounds, and which
// sprites the software path may copy without a matrix.

#include <gtest/gtest.h>

#include <cmath>

#include "SpriteTestEnv.h"
#include "engine/FlxSprite.h"
#include "engine/math/FlxPoint.h"
#include "engine/math/FlxRect.h"

namespace {

class FlxSpriteGeometryTest : public SpriteTestEnv {};

void expectPoint(const Ref<FlxPoint>& p, double x, double y, const char* what) {
  EXPECT_NEAR(p->get_x(), x, 1e-9) << what;
  EXPECT_NEAR(p->get_y(), y, 1e-9) << what;
}

void expectRect(const FlxRect& r, double x, double y, double w, double h, const char* what) {
  EXPECT_NEAR(r.x, x, 1e-9) << what;
  EXPECT_NEAR(r.y, y, 1e-9) << what;
  EXPECT_NEAR(r.width, w, 1e-9) << what;
  EXPECT_NEAR(r.height, h, 1e-9) << what;
}

}  // namespace

TEST_F(FlxSpriteGeometryTest, WorldPointsWithoutCameraLandOnFramePixels) {
  auto s = make<FlxSprite>(100, 100);
  s->makeGraphic(20, 20);
  s->origin->set(0, 0);
  Ref<FlxPoint> out = FlxPoint::get();
  s->transformWorldToPixelsSimple(FlxPoint::weak(110, 105), out);
  expectPoint(out, 10, 5, "unturned");
  // Turned a quarter clockwise about its corner: frame pixel (10, 0) is
  // drawn 10 below the corner.
  s->set_angle(90);
  s->transformWorldToPixelsSimple(FlxPoint::weak(100, 110), out);
  expectPoint(out, 10, 0, "turned 90");
  // Half a turn about the frame's centre (10, 10): world (103, 104) is
  // the point opposite frame pixel (17, 16).
  s->origin->set(10, 10);
  s->set_angle(180);
  s->transformWorldToPixelsSimple(FlxPoint::weak(103, 104), out);
  expectPoint(out, 17, 16, "turned 180 about the centre");
  out->put();
}

TEST_F(FlxSpriteGeometryTest, WorldAndScreenPointsFollowScaleScrollAndScrollFactor) {
  // A 10 × 10 frame drawn twice as big about its centre covers (95, 95) to
  // (115, 115); each frame pixel is 2 × 2 screen pixels.
  auto s = make<FlxSprite>(100, 100);
  s->makeGraphic(10, 10);
  s->scale->set(2, 2);
  Ref<FlxPoint> out = FlxPoint::get();
  s->transformWorldToPixels(FlxPoint::weak(113, 97), camera.get(), out);
  expectPoint(out, 9, 1, "unscrolled");
  s->transformScreenToPixels(FlxPoint::weak(113, 97), camera.get(), out);
  expectPoint(out, 9, 1, "screen, unscrolled");

  // The camera scrolls by (10, 20): sprite and world point move together.
  camera->scroll->set_x(10);
  camera->scroll->set_y(20);
  s->transformWorldToPixels(FlxPoint::weak(113, 97), camera.get(), out);
  expectPoint(out, 9, 1, "scrolled");
  // The same point given on screen is 10 left of and 20 above it.
  s->transformScreenToPixels(FlxPoint::weak(103, 77), camera.get(), out);
  expectPoint(out, 9, 1, "screen, scrolled");

  // A sprite fixed to the screen stays at (95, 95) on it while the world
  // point moves to screen (103, 77): ((103 - 95) / 2, (77 - 95) / 2).
  s->scrollFactor->set(0, 0);
  s->transformWorldToPixels(FlxPoint::weak(113, 97), camera.get(), out);
  expectPoint(out, 4, -9, "fixed to the screen");
  out->put();
}

TEST_F(FlxSpriteGeometryTest, WeakArgumentsArePutBackOthersAreKept) {
  auto s = make<FlxSprite>(0, 0);
  s->makeGraphic(4, 4);
  Ref<FlxPoint> out = FlxPoint::get();
  Ref<FlxPoint> weak = FlxPoint::weak(1, 1);
  s->transformWorldToPixels(weak, nullptr, out);
  EXPECT_TRUE(weak->_inPool);
  EXPECT_FALSE(out->_inPool);
  Ref<FlxPoint> strong = FlxPoint::get(1, 1);
  s->getPixelAtScreen(strong);
  s->transformWorldToPixelsSimple(strong, out);
  EXPECT_FALSE(strong->_inPool);
  strong->put();
  out->put();
}

TEST_F(FlxSpriteGeometryTest, ScreenBoundsCoverTheDrawnFrame) {
  struct Case {
    const char* what;
    double x, y, fw, fh, ox, oy, sx, sy, angle, scrollX, factor;
    double rx, ry, rw, rh;
  };
  const Case cases[] = {
      {"scaled about the centre", 100, 100, 10, 10, 5, 5, 2, 2, 0, 0, 1, 95, 95, 20, 20},
      {"square turned a quarter about its centre", 100, 100, 10, 10, 5, 5, 2, 2, 90, 0, 1, 95, 95, 20, 20},
      // 20 × 10 turned clockwise about its top-left corner hangs left of it.
      {"wide frame turned about its corner", 50, 50, 20, 10, 0, 0, 1, 1, 90, 0, 1, 40, 50, 10, 20},
      // A mirrored scale about the centre draws over the same area; about
      // the corner (50, 50) it draws to the left of it (and above for y).
      {"mirrored about the centre", 50, 50, 20, 10, 10, 5, -1, 1, 0, 0, 1, 50, 50, 20, 10},
      {"mirrored about the corner", 50, 50, 20, 10, 0, 0, -2, -1, 0, 0, 1, 10, 40, 40, 10},
      {"mirrored and turned about the corner", 50, 50, 20, 10, 0, 0, -1, 1, 90, 0, 1, 40, 30, 10, 20},
      // The scroll term is truncated toward zero: 2.7 scrolls by 2.
      {"scrolled by a fraction", 50, 50, 20, 10, 10, 5, 1, 1, 0, 2.7, 1, 48, 50, 20, 10},
      {"half the scroll", 50, 50, 20, 10, 10, 5, 1, 1, 0, 9, 0.5, 46, 50, 20, 10},
  };
  for (const Case& c : cases) {
    auto s = make<FlxSprite>(c.x, c.y);
    s->makeGraphic(static_cast<int>(c.fw), static_cast<int>(c.fh));
    s->origin->set(c.ox, c.oy);
    s->scale->set(c.sx, c.sy);
    s->set_angle(c.angle);
    s->scrollFactor->set(c.factor, c.factor);
    camera->scroll->set_x(c.scrollX);
    Ref<FlxRect> r = s->getScreenBounds(nullptr, camera.get());
    expectRect(*r, c.rx, c.ry, c.rw, c.rh, c.what);
    r->put();
  }
}

TEST_F(FlxSpriteGeometryTest, RotatedBoundsTurnTheHitboxAboutTheOrigin) {
  auto s = make<FlxSprite>(50, 50);
  s->makeGraphic(20, 10);
  s->origin->set(0, 0);
  s->set_angle(90);
  Ref<FlxRect> r = s->getRotatedBounds();
  expectRect(*r, 40, 50, 10, 20, "quarter turn about the corner");
  // An eighth of a turn about the centre (60, 55): the corners lie
  // √(10² + 5²) from it, the box is (20 + 10) / √2 wide and high.
  s->origin->set(10, 5);
  s->set_angle(45);
  s->getRotatedBounds(r);
  const double half = 15 / std::sqrt(2.0);
  expectRect(*r, 60 - half, 55 - half, 2 * half, 2 * half, "eighth turn about the centre");
  r->put();
}

TEST_F(FlxSpriteGeometryTest, SimpleSoftwareCopyOnlyForUnturnedUnscaledUnblendedPixelPerfectSprites) {
  struct Case {
    const char* what;
    double angle, baked, sx, sy;
    bool blend;
    std::optional<bool> ownPixelPerfect;
    bool cameraPixelPerfect;
    bool withCamera;
    bool simple;
  };
  const Case cases[] = {
      {"plain, pixel-perfect camera", 0, 0, 1, 1, false, std::nullopt, true, true, true},
      {"camera not pixel-perfect", 0, 0, 1, 1, false, std::nullopt, false, true, false},
      {"own flag overrides the camera", 0, 0, 1, 1, false, false, true, true, false},
      {"turned", 90, 0, 1, 1, false, std::nullopt, true, true, false},
      {"turned but pre-rotated", 90, 22.5, 1, 1, false, std::nullopt, true, true, true},
      {"scaled a hair", 0, 0, 1, 1.0001, false, std::nullopt, true, true, false},
      {"blended", 0, 0, 1, 1, true, std::nullopt, true, true, false},
      {"no camera, own flag unset", 0, 0, 1, 1, false, std::nullopt, true, false, false},
      {"no camera, own flag set", 0, 0, 1, 1, false, true, false, false, true},
  };
  for (const Case& c : cases) {
    auto s = make<FlxSprite>();
    s->makeGraphic(4, 4);
    s->set_angle(c.angle);
    s->bakedRotationAngle = c.baked;
    s->scale->set(c.sx, c.sy);
    if (c.blend) s->set_blend(platform::BlendMode::MULTIPLY);
    if (c.ownPixelPerfect) s->set_pixelPerfectRender(*c.ownPixelPerfect);
    camera->pixelPerfectRender = c.cameraPixelPerfect;
    FlxCamera* cam = c.withCamera ? camera.get() : nullptr;
    EXPECT_EQ(s->isSimpleRenderBlit(cam), c.simple) << c.what;
    // The tile path never copies without a matrix.
    EXPECT_FALSE(s->isSimpleRender(cam)) << c.what;
  }
  FlxG::renderTile = false;
  FlxG::renderBlit = true;
  auto s = make<FlxSprite>();
  s->makeGraphic(4, 4);
  camera->pixelPerfectRender = true;
  EXPECT_TRUE(s->isSimpleRender(camera.get()));
}
