// Sprites drawn through a camera, rendered on the GPU and read back: where
// the scaled, turned and mirrored frame lands, and what tint, colour
// transform and alpha make of its colours. Expected pixels are worked out by
// hand from where each pixel's centre falls.

#include <gtest/gtest.h>

#include "SpriteTestEnv.h"
#include "engine/FlxSprite.h"
#include "engine/math/FlxPoint.h"
#include "platform/render/GLRenderer.h"
#include "tests/platform/RenderHarness.h"
#include "tests/fixtures/Colours.h"

using bt_test::near;

namespace {

using namespace test_colours;

class FlxSpriteDrawPixelsTest : public SpriteTestEnv {
 protected:
  void SetUp() override {
    SpriteTestEnv::SetUp();
    ASSERT_NE(platform::GLRenderer::shared(), nullptr);
    bt_test::useUnitScaleMode();
    camera = make<FlxCamera>(0, 0, 32, 32);
    camera->bgColor = BLACK;
    FlxCamera::_defaultCameras = std::make_shared<FlxCameraList>(FlxCameraList{camera});
    FlxG::camera = camera;
    bt_test::beginCameraFrame(*camera);
  }
  Ref<platform::BitmapData> picture() { return bt_test::captureCamera(*camera); }

  // A sprite showing a bitmap of `w` × `h` whose columns left of `split`
  // are `left` and the rest `right`.
  Ref<FlxSprite> twoColumns(double x, double y, int w, int h, int split, uint32_t left, uint32_t right) {
    auto bitmap = platform::BitmapData::create(w, h, true, right);
    bitmap->fillRect(platform::Rectangle(0, 0, split, h), left);
    auto s = make<FlxSprite>(x, y);
    s->loadGraphic(bitmap);
    return s;
  }
};

}  // namespace

TEST_F(FlxSpriteDrawPixelsTest, ScaledAboutItsCentre) {
  // 4 × 4 at (4, 4), twice as big about (6, 6): it covers 2..10.
  auto s = make<FlxSprite>(4, 4);
  s->makeGraphic(4, 4, RED);
  s->scale->set(2, 2);
  s->draw();
  auto px = picture();
  ASSERT_NE(px, nullptr);
  EXPECT_TRUE(near(px->getPixel32(2, 2), RED, 0));
  EXPECT_TRUE(near(px->getPixel32(9, 9), RED, 0));
  EXPECT_TRUE(near(px->getPixel32(1, 5), BLACK, 0));
  EXPECT_TRUE(near(px->getPixel32(10, 5), BLACK, 0));
  EXPECT_TRUE(near(px->getPixel32(5, 10), BLACK, 0));
}

TEST_F(FlxSpriteDrawPixelsTest, TurnedAQuarterAboutItsCorner) {
  // Red left half, green right half, turned clockwise about its top-left
  // corner (10, 10): frame pixel (x, y) lands at (10 - y, 10 + x), so red
  // fills x 8..10, y 10..12 and green y 12..14 below it.
  auto s = twoColumns(10, 10, 4, 2, 2, RED, GREEN);
  s->origin->set(0, 0);
  s->set_angle(90);
  s->draw();
  auto px = picture();
  EXPECT_TRUE(near(px->getPixel32(8, 10), RED, 0));
  EXPECT_TRUE(near(px->getPixel32(9, 11), RED, 0));
  EXPECT_TRUE(near(px->getPixel32(8, 12), GREEN, 0));
  EXPECT_TRUE(near(px->getPixel32(9, 13), GREEN, 0));
  EXPECT_TRUE(near(px->getPixel32(10, 10), BLACK, 0));
  EXPECT_TRUE(near(px->getPixel32(7, 11), BLACK, 0));
  EXPECT_TRUE(near(px->getPixel32(8, 14), BLACK, 0));
}

TEST_F(FlxSpriteDrawPixelsTest, TurnedAnOddAngleAboutItsCentre) {
  // A 10 × 10 square at (10, 10) turned 30° about its centre (15, 15): its
  // corners point at 75°, 165°, 255° and 345°, its sides face 30°, 120°,
  // 210° and 300°, 5 from the centre.
  auto s = make<FlxSprite>(10, 10);
  s->makeGraphic(10, 10, WHITE);
  s->set_angle(30);
  s->draw();
  auto px = picture();
  // Pixel (16, 21): centre 6.67 away at 77°, inside (the side there is
  // 5 / cos 43° = 6.84 away); outside the unturned square.
  EXPECT_TRUE(near(px->getPixel32(16, 21), WHITE, 0));
  // Pixel (10, 10): centre 6.36 away at 225°, outside (5 / cos 15° = 5.18);
  // the unturned square's corner pixel.
  EXPECT_TRUE(near(px->getPixel32(10, 10), BLACK, 0));
  // The centre stays covered.
  EXPECT_TRUE(near(px->getPixel32(15, 15), WHITE, 0));
}

TEST_F(FlxSpriteDrawPixelsTest, MirroredBothWays) {
  struct Case {
    const char* what;
    bool fx, fy;
    int redX, redY;  // where the red corner pixel lands
  };
  const Case cases[] = {
      {"as stored", false, false, 4, 4}, {"flipX", true, false, 7, 4}, {"flipY", false, true, 4, 7},
      {"both", true, true, 7, 7}};
  for (const Case& c : cases) {
    bt_test::beginCameraFrame(*camera);
    // Blue 4 × 4 with a red top-left pixel, at (4, 4).
    auto bitmap = platform::BitmapData::create(4, 4, true, BLUE);
    bitmap->setPixel32(0, 0, RED);
    auto s = make<FlxSprite>(4, 4);
    s->loadGraphic(bitmap);
    s->set_flipX(c.fx);
    s->set_flipY(c.fy);
    s->draw();
    auto px = picture();
    EXPECT_TRUE(near(px->getPixel32(c.redX, c.redY), RED, 0)) << c.what;
    EXPECT_TRUE(near(px->getPixel32(c.fx ? 4 : 7, c.redY), BLUE, 0)) << c.what;
  }
  // A mirrored scale mirrors too: scale.x = -1 about the centre.
  bt_test::beginCameraFrame(*camera);
  auto s = twoColumns(4, 4, 4, 4, 1, RED, BLUE);
  s->scale->set(-1, 1);
  s->draw();
  auto px = picture();
  EXPECT_TRUE(near(px->getPixel32(7, 5), RED, 0));
  EXPECT_TRUE(near(px->getPixel32(4, 5), BLUE, 0));
}

TEST_F(FlxSpriteDrawPixelsTest, TintColourTransformAndAlpha) {
  struct Case {
    const char* what;
    uint32_t fill;
    void (*paint)(FlxSprite& s);
    uint32_t expected;
  };
  const Case cases[] = {
      {"tint keeps red, halves green, drops blue", WHITE, [](FlxSprite& s) { s.set_color(0xFF8000); }, 0xFFFF8000u},
      {"colour transform: red from an offset", BLUE,
       [](FlxSprite& s) { s.setColorTransform(0, 1, 1, 1, 255, 0, 0, 0); }, 0xFFFF00FFu},
      {"colour transform: blue halved", BLUE, [](FlxSprite& s) { s.setColorTransform(1, 1, 0.5, 1); },
       0xFF000080u},
      {"alpha over black", WHITE, [](FlxSprite& s) { s.set_alpha(0.5); }, 0xFF808080u},
      {"tint and alpha", WHITE,
       [](FlxSprite& s) {
         s.set_color(0x00FF00);
         s.set_alpha(0.25);
       },
       0xFF004000u},
  };
  for (const Case& c : cases) {
    bt_test::beginCameraFrame(*camera);
    auto s = make<FlxSprite>(8, 8);
    s->makeGraphic(4, 4, c.fill, true);
    c.paint(*s);
    s->draw();
    auto px = picture();
    EXPECT_TRUE(near(px->getPixel32(9, 9), c.expected, 1)) << c.what;
    EXPECT_TRUE(near(px->getPixel32(7, 9), BLACK, 0)) << c.what;
  }
}

TEST_F(FlxSpriteDrawPixelsTest, SoftwarePathCopyLandsOnRoundedPixels) {
  // x 10.7, y 5.2, offset (0.5, 0) on a pixel-perfect camera: the position
  // floored first gives (10, 5) - (0.5, 0) = (9.5, 5), floored to (9, 5);
  // without pixel-perfect positions (10.7 - 0.5, 5.2) floors to (10, 5).
  FlxG::renderTile = false;
  FlxG::renderBlit = true;
  camera->pixelPerfectRender = true;
  struct Case {
    bool pixelPerfectPosition;
    double tx, ty;
  };
  for (const Case& c : {Case{true, 9, 5}, Case{false, 10, 5}}) {
    bt_test::beginCameraFrame(*camera);
    auto s = make<FlxSprite>(10.7, 5.2);
    s->makeGraphic(2, 2, RED);
    s->offset->set(0.5, 0);
    s->pixelPerfectPosition = c.pixelPerfectPosition;
    ASSERT_TRUE(s->isSimpleRenderBlit(camera.get()));
    s->draw();
    ASSERT_EQ(bt_test::drawCount(*camera), 1);
    const FlxMatrix m = bt_test::lastDraw(*camera).matrix;
    EXPECT_EQ(m.tx, c.tx) << c.pixelPerfectPosition;
    EXPECT_EQ(m.ty, c.ty) << c.pixelPerfectPosition;
    EXPECT_EQ(m.a, 1);
    auto px = picture();
    EXPECT_TRUE(near(px->getPixel32(static_cast<int>(c.tx), 5), RED, 0)) << c.pixelPerfectPosition;
    // (The software path's frame fills no background.)
    EXPECT_EQ(px->getPixel32(static_cast<int>(c.tx) - 1, 5) & 0xFFFFFF, 0u) << c.pixelPerfectPosition;
  }
}
