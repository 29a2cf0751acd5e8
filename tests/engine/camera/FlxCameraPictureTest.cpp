// A camera's picture, rendered on the GPU and read back: where queued frames
// land, what colour transforms and blend modes do to them, the background
// fill, the effect overlays, and how many draw calls a frame costs.

#include <gtest/gtest.h>

#include "CameraTestEnv.h"
#include "engine/graphics/tile/FlxDrawBaseItem.h"
#include "platform/render/GLRenderer.h"
#include "tests/platform/RenderHarness.h"

using bt_test::near;

namespace {

class FlxCameraPictureTest : public CameraTestEnv {
 protected:
  void SetUp() override {
    CameraTestEnv::SetUp();
    ASSERT_NE(platform::GLRenderer::shared(), nullptr);
    camera = make<FlxCamera>(0, 0, 32, 32);
    camera->bgColor = 0xFF000000u;
    bt_test::beginCameraFrame(*camera);
  }
  Ref<FlxCamera> camera;
};

}  // namespace

TEST_F(FlxCameraPictureTest, FrameLandsWhereItsMatrixPutsIt) {
  auto red = solid(4, 4, 0xFFFF0000u);
  camera->drawPixels(frameOf(red).get(), nullptr, place(2, 10, 6));
  // A quarter turn about the origin, then moved: the 4 × 4 frame covers
  // x 20..24 (from -4..0), y 20..24.
  auto green = solid(4, 4, 0xFF00FF00u);
  camera->drawPixels(frameOf(green).get(), nullptr, FlxMatrix(0, 1, -1, 0, 24, 20));
  auto px = bt_test::captureCamera(*camera);
  ASSERT_NE(px, nullptr);
  ASSERT_EQ(px->width(), 32);
  // Scaled by 2 at (10, 6): x 10..18, y 6..14.
  EXPECT_TRUE(near(px->getPixel32(10, 6), 0xFFFF0000u, 0));
  EXPECT_TRUE(near(px->getPixel32(17, 13), 0xFFFF0000u, 0));
  EXPECT_TRUE(near(px->getPixel32(9, 6), 0xFF000000u, 0));
  EXPECT_TRUE(near(px->getPixel32(18, 6), 0xFF000000u, 0));
  EXPECT_TRUE(near(px->getPixel32(10, 14), 0xFF000000u, 0));
  EXPECT_TRUE(near(px->getPixel32(20, 20), 0xFF00FF00u, 0));
  EXPECT_TRUE(near(px->getPixel32(23, 23), 0xFF00FF00u, 0));
  EXPECT_TRUE(near(px->getPixel32(24, 23), 0xFF000000u, 0));
  EXPECT_TRUE(near(px->getPixel32(19, 21), 0xFF000000u, 0));
}

TEST_F(FlxCameraPictureTest, SubRectangleOfTheGraphicIsWhatShows) {
  // Left half red, right half blue: a frame of the right half shows blue only.
  auto bitmap = platform::BitmapData::create(8, 4, true, 0xFFFF0000u);
  bitmap->fillRect(platform::Rectangle(4, 0, 4, 4), 0xFF0000FFu);
  auto g = make<FlxGraphic>(nullptr, bitmap);
  camera->drawPixels(frameOf(g, 4, 0, 4, 4).get(), nullptr, place(1, 2, 2));
  auto px = bt_test::captureCamera(*camera);
  EXPECT_TRUE(near(px->getPixel32(2, 2), 0xFF0000FFu, 0));
  EXPECT_TRUE(near(px->getPixel32(5, 5), 0xFF0000FFu, 0));
  EXPECT_TRUE(near(px->getPixel32(6, 2), 0xFF000000u, 0));
}

TEST_F(FlxCameraPictureTest, ColourTransformsAndBlendModesApply) {
  struct Case {
    const char* what;
    platform::ColorTransform transform;
    std::optional<platform::BlendMode> blend;
    uint32_t below;  // drawn first, under the red quad
    uint32_t expected;
  };
  const Case cases[] = {
      {"alpha 0.5 over black", platform::ColorTransform(1, 1, 1, 0.5), std::nullopt, 0, 0xFF800000u},
      {"red off, green offset 255", platform::ColorTransform(0, 1, 1, 1, 0, 255, 0, 0), std::nullopt, 0,
       0xFF00FF00u},
      {"red halved", platform::ColorTransform(0.5, 1, 1, 1), std::nullopt, 0, 0xFF800000u},
      {"add over green", platform::ColorTransform(), platform::BlendMode::ADD, 0xFF00FF00u, 0xFFFFFF00u},
      {"multiply over grey", platform::ColorTransform(), platform::BlendMode::MULTIPLY, 0xFF808080u, 0xFF800000u},
      {"alpha offset -255 hides it", platform::ColorTransform(1, 1, 1, 1, 0, 0, 0, -255), std::nullopt, 0,
       0xFF000000u},
  };
  auto red = solid(4, 4, 0xFFFF0000u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bt_test::beginCameraFrame(*camera);
    if (c.below) camera->drawPixels(frameOf(solid(4, 4, c.below)).get(), nullptr, place(2, 8, 8));
    camera->drawPixels(frameOf(red).get(), nullptr, place(2, 8, 8), &c.transform, c.blend);
    auto px = bt_test::captureCamera(*camera);
    EXPECT_TRUE(near(px->getPixel32(11, 11), c.expected, 2));
    EXPECT_TRUE(near(px->getPixel32(4, 4), 0xFF000000u, 0));  // the background around it
  }
}

TEST_F(FlxCameraPictureTest, OneGraphicInARowIsOneDrawCall) {
  platform::GLRenderer& gl = *platform::GLRenderer::shared();
  auto a = solid(2, 2, 0xFFFF0000u);
  auto b = solid(2, 2, 0xFF0000FFu);
  auto fa = frameOf(a), fb = frameOf(b);
  // The background alone: its cost is the base.
  bt_test::captureCamera(*camera);
  const int base = gl.lastStats().drawCalls;
  const int baseQuads = gl.lastStats().quads;

  struct Case {
    const char* what;
    std::vector<FlxFrame*> frames;
    std::vector<std::optional<platform::BlendMode>> blends;
    int items;
  };
  const Case cases[] = {
      {"A A A", {fa.get(), fa.get(), fa.get()}, {}, 1},
      {"A B A", {fa.get(), fb.get(), fa.get()}, {}, 3},
      {"A A(add) A", {fa.get(), fa.get(), fa.get()}, {std::nullopt, platform::BlendMode::ADD, std::nullopt}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bt_test::beginCameraFrame(*camera);
    FlxDrawBaseItem::drawCalls = 0;
    for (size_t i = 0; i < c.frames.size(); ++i)
      camera->drawPixels(c.frames[i], nullptr, place(1, 4.0 * i, 0), nullptr,
                         i < c.blends.size() ? c.blends[i] : std::nullopt);
    EXPECT_EQ(bt_test::drawItemCount(*camera), c.items);
    bt_test::captureCamera(*camera);
    EXPECT_EQ(FlxDrawBaseItem::drawCalls, c.items);
    EXPECT_EQ(gl.lastStats().drawCalls, base + c.items);
    EXPECT_EQ(gl.lastStats().quads, baseQuads + static_cast<int>(c.frames.size()));
  }
}

TEST_F(FlxCameraPictureTest, BackgroundCoversTheViewAtAnyZoom) {
  for (double zoom : {1.0, 2.0, 0.5}) {
    SCOPED_TRACE(zoom);
    camera->set_zoom(zoom);
    camera->bgColor = 0xFF2040C0u;
    bt_test::beginCameraFrame(*camera);
    auto px = bt_test::captureCamera(*camera);
    for (auto [x, y] : {std::pair{0, 0}, {31, 0}, {0, 31}, {31, 31}, {16, 16}})
      EXPECT_TRUE(near(px->getPixel32(x, y), 0xFF2040C0u, 0)) << x << "," << y;
  }
  // A background whose alpha byte is 0 draws nothing.
  camera->bgColor = 0x00FFFFFFu;
  bt_test::beginCameraFrame(*camera);
  EXPECT_TRUE(bt_test::canvasFills(*camera).empty());
  EXPECT_EQ(bt_test::captureCamera(*camera)->getPixel32(5, 5), 0u);
}

TEST_F(FlxCameraPictureTest, ZoomScalesAboutTheCentre) {
  camera->set_zoom(2);
  bt_test::beginCameraFrame(*camera);
  // The view is now (8, 8, 16, 16) in camera units: a frame covering
  // exactly that area fills the picture.
  auto red = solid(1, 1, 0xFFFF0000u);
  camera->drawPixels(frameOf(red).get(), nullptr, FlxMatrix(16, 0, 0, 16, 8, 8));
  auto px = bt_test::captureCamera(*camera);
  for (auto [x, y] : {std::pair{0, 0}, {31, 0}, {0, 31}, {31, 31}})
    EXPECT_TRUE(near(px->getPixel32(x, y), 0xFFFF0000u, 0)) << x << "," << y;
}

TEST_F(FlxCameraPictureTest, FlashAndFadeCoverEverythingDrawn) {
  auto red = solid(32, 32, 0xFFFF0000u);
  camera->flash(0xFFFFFFFFu, 1);
  camera->update(0.5);  // half way: white at opacity 0.5
  camera->drawPixels(frameOf(red).get(), nullptr, place(1, 0, 0));
  auto px = bt_test::captureCamera(*camera);
  EXPECT_TRUE(near(px->getPixel32(4, 4), 0xFFFF8080u, 2));

  camera->stopFX();
  camera->fade(0x000000FFu, 1);  // alpha byte 0 counts as opaque
  camera->update(1);
  bt_test::beginCameraFrame(*camera);
  camera->drawPixels(frameOf(red).get(), nullptr, place(1, 0, 0));
  px = bt_test::captureCamera(*camera);
  EXPECT_TRUE(near(px->getPixel32(4, 4), 0xFF0000FFu, 0));
}
