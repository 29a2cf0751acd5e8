// A camera's picture, rendered on the GPU and read back: where queued frames
// land, what colour transforms and blend modes do to them, the background
// fill, the effect overlays, and how many draw calls a frame costs.

#include <gtest/gtest.h>

#include "CameraTestEnv.h"
#include "engine/graphics/tile/FlxDrawBaseItem.h"
#include "engine/graphics/tile/FlxGraphicsShader.h"
#include "engine/math/FlxPoint.h"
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
  auto ownShader = make<FlxGraphicsShader>();
  const platform::ColorTransform halfAlpha(1, 1, 1, 0.5), redHalf(0.5, 1, 1, 1), offset(1, 1, 1, 1, 0, 10, 0, 0);
  // The background alone: its cost is the base.
  bt_test::captureCamera(*camera);
  const int base = gl.lastStats().drawCalls;
  const int baseQuads = gl.lastStats().quads;

  // The second of three requests of graphic A differs as the case says.
  struct Case {
    const char* what;
    std::vector<FlxFrame*> frames;
    std::optional<platform::BlendMode> blend;
    const platform::ColorTransform* transform;
    platform::Shader* shader;
    int items;
  };
  const Case cases[] = {
      {"A A A", {fa.get(), fa.get(), fa.get()}, std::nullopt, nullptr, nullptr, 1},
      {"A B A", {fa.get(), fb.get(), fa.get()}, std::nullopt, nullptr, nullptr, 3},
      {"A A(add) A", {fa.get(), fa.get(), fa.get()}, platform::BlendMode::ADD, nullptr, nullptr, 3},
      {"A A(alpha 0.5) A", {fa.get(), fa.get(), fa.get()}, std::nullopt, &halfAlpha, nullptr, 1},
      {"A A(red 0.5) A", {fa.get(), fa.get(), fa.get()}, std::nullopt, &redHalf, nullptr, 3},
      {"A A(green offset) A", {fa.get(), fa.get(), fa.get()}, std::nullopt, &offset, nullptr, 3},
      {"A A(own shader) A", {fa.get(), fa.get(), fa.get()}, std::nullopt, nullptr, ownShader.get(), 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bt_test::beginCameraFrame(*camera);
    FlxDrawBaseItem::drawCalls = 0;
    for (size_t i = 0; i < c.frames.size(); ++i) {
      const bool odd = i == 1;
      camera->drawPixels(c.frames[i], nullptr, place(1, 4.0 * i, 0), odd ? c.transform : nullptr,
                         odd ? c.blend : std::nullopt, false, odd ? c.shader : nullptr);
    }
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

TEST_F(FlxCameraPictureTest, MeshesShowTheirTexelsInDrawStackOrder) {
  platform::GLRenderer& gl = *platform::GLRenderer::shared();
  bt_test::captureCamera(*camera);
  const int base = gl.lastStats().drawCalls;

  // Left texel red, right texel blue, stretched over an 8 × 8 square at
  // (4, 4): x 4..8 red, 8..12 blue.
  auto bitmap = platform::BitmapData::create(2, 1, true, 0xFFFF0000u);
  bitmap->setPixel32(1, 0, 0xFF0000FFu);
  auto g = make<FlxGraphic>(nullptr, bitmap);
  const std::vector<double> square = {0, 0, 8, 0, 8, 8, 0, 8};
  const std::vector<int32_t> indices = {0, 1, 2, 2, 3, 0};
  const std::vector<double> uv = {0, 0, 1, 0, 1, 1, 0, 1};
  // Under it a green quad at (10, 4); over it, a white one at (4, 10).
  camera->drawPixels(frameOf(solid(4, 4, 0xFF00FF00u)).get(), nullptr, place(1, 10, 4));
  FlxPoint at(4, 4), away(40, 4);
  camera->drawTriangles(g.get(), square, indices, uv, {}, &at);
  camera->drawTriangles(g.get(), square, indices, uv, {}, &away);  // culled
  camera->drawPixels(frameOf(solid(2, 2, 0xFFFFFFFFu)).get(), nullptr, place(1, 4, 10));
  FlxDrawBaseItem::drawCalls = 0;
  auto px = bt_test::captureCamera(*camera);
  EXPECT_EQ(FlxDrawBaseItem::drawCalls, 3);
  EXPECT_EQ(gl.lastStats().drawCalls, base + 3);
  EXPECT_TRUE(near(px->getPixel32(4, 4), 0xFFFF0000u, 0));
  EXPECT_TRUE(near(px->getPixel32(7, 8), 0xFFFF0000u, 0));
  EXPECT_TRUE(near(px->getPixel32(8, 4), 0xFF0000FFu, 0));
  EXPECT_TRUE(near(px->getPixel32(11, 7), 0xFF0000FFu, 0));  // the mesh hides the green quad below
  EXPECT_TRUE(near(px->getPixel32(12, 5), 0xFF00FF00u, 0));
  EXPECT_TRUE(near(px->getPixel32(5, 11), 0xFFFFFFFFu, 0));  // the white quad covers the mesh
  EXPECT_TRUE(near(px->getPixel32(3, 5), 0xFF000000u, 0));
  EXPECT_TRUE(near(px->getPixel32(5, 12), 0xFF000000u, 0));
  EXPECT_TRUE(near(px->getPixel32(20, 20), 0xFF000000u, 0));

  // One triangle: the half below its diagonal from (16, 0) to (0, 16).
  bt_test::beginCameraFrame(*camera);
  const std::vector<double> triangle = {0, 0, 16, 0, 0, 16};
  const std::vector<double> triangleUv = {0, 0, 0.25, 0, 0, 1};
  camera->drawTriangles(g.get(), triangle, std::vector<int32_t>{0, 1, 2}, triangleUv);
  px = bt_test::captureCamera(*camera);
  EXPECT_TRUE(near(px->getPixel32(2, 2), 0xFFFF0000u, 0));
  EXPECT_TRUE(near(px->getPixel32(14, 14), 0xFF000000u, 0));
}

// A sprite's alpha reaches the renderer through the quads' own alpha: below
// 1/510 no pixel of an 8-bit picture can change, and the quad is not drawn
// (a flash overlay left at alpha 0.000001 costs nothing). A faint quad in a
// draw of several is left out and the rest still show; darken is drawn at
// any alpha, since a faint source still darkens what is below it.
TEST_F(FlxCameraPictureTest, QuadsTooFaintToChangeAPixelAreNotDrawn) {
  platform::GLRenderer& gl = *platform::GLRenderer::shared();
  bt_test::captureCamera(*camera);
  const int base = gl.lastStats().drawCalls;
  auto white = frameOf(solid(4, 4, 0xFFFFFFFFu));
  struct Case {
    const char* what;
    double alpha;
    std::optional<platform::BlendMode> blend;
    int draws;
    uint32_t expected;
  };
  const Case cases[] = {
      {"alpha 0.000001", 0.000001, std::nullopt, 0, 0xFF000000u},
      {"alpha 0.0019", 0.0019, std::nullopt, 0, 0xFF000000u},
      {"alpha 0.0021", 0.0021, std::nullopt, 1, 0xFF000000u},
      {"add at 0.001", 0.001, platform::BlendMode::ADD, 0, 0xFF000000u},
      // The smaller alpha as well: the faint source clears the black's.
      {"darken at 0.001", 0.001, platform::BlendMode::DARKEN, 1, 0x00000000u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bt_test::beginCameraFrame(*camera);
    const platform::ColorTransform faint(1, 1, 1, c.alpha);
    camera->drawPixels(white.get(), nullptr, place(2, 8, 8), &faint, c.blend);
    auto px = bt_test::captureCamera(*camera);
    EXPECT_EQ(gl.lastStats().drawCalls, base + c.draws);
    EXPECT_TRUE(near(px->getPixel32(11, 11), c.expected, 1));
  }
  // One faint quad among visible ones of the same graphic: one draw, the
  // others shown.
  bt_test::beginCameraFrame(*camera);
  const platform::ColorTransform faint(1, 1, 1, 0.000001);
  camera->drawPixels(white.get(), nullptr, place(1, 0, 0));
  camera->drawPixels(white.get(), nullptr, place(1, 8, 0), &faint);
  camera->drawPixels(white.get(), nullptr, place(1, 16, 0));
  auto px = bt_test::captureCamera(*camera);
  EXPECT_EQ(gl.lastStats().drawCalls, base + 1);
  EXPECT_TRUE(near(px->getPixel32(1, 1), 0xFFFFFFFFu, 0));
  EXPECT_TRUE(near(px->getPixel32(9, 1), 0xFF000000u, 0));
  EXPECT_TRUE(near(px->getPixel32(17, 1), 0xFFFFFFFFu, 0));
}

// A graphic opaque in every pixel, drawn whole at alpha 1 without a colour
// transform, draws without blending; one transparent pixel, an alpha below
// 1, a tint or another blend mode keep the blending (and what is below shows
// through where it should).
TEST_F(FlxCameraPictureTest, OpaqueGraphicsDrawWithoutBlending) {
  platform::GLRenderer& gl = *platform::GLRenderer::shared();
  bt_test::captureCamera(*camera);
  const int base = gl.lastStats().unblendedDraws;
  auto holed = platform::BitmapData::create(4, 4, true, 0xFFFF0000u);
  holed->setPixel32(3, 3, 0x00000000u);
  auto red = frameOf(solid(4, 4, 0xFFFF0000u)), withHole = frameOf(make<FlxGraphic>(nullptr, holed));
  const platform::ColorTransform half(1, 1, 1, 0.5), tint(0.5, 1, 1, 1);
  struct Case {
    const char* what;
    FlxFrame* frame;
    const platform::ColorTransform* transform;
    std::optional<platform::BlendMode> blend;
    int unblended;
    uint32_t corner;  // the frame's last pixel over green
  };
  const Case cases[] = {
      {"opaque", red.get(), nullptr, std::nullopt, 1, 0xFFFF0000u},
      {"one pixel transparent", withHole.get(), nullptr, std::nullopt, 0, 0xFF00FF00u},
      {"alpha 0.5", red.get(), &half, std::nullopt, 0, 0xFF808000u},
      {"tinted", red.get(), &tint, std::nullopt, 0, 0xFF800000u},
      {"add", red.get(), nullptr, platform::BlendMode::ADD, 0, 0xFFFFFF00u},
  };
  auto green = frameOf(solid(8, 8, 0xFF00FF00u));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bt_test::beginCameraFrame(*camera);
    camera->drawPixels(green.get(), nullptr, place(1, 8, 8));
    camera->drawPixels(c.frame, nullptr, place(1, 8, 8), c.transform, c.blend);
    auto px = bt_test::captureCamera(*camera);
    // The green below is opaque as well.
    EXPECT_EQ(gl.lastStats().unblendedDraws, base + 1 + c.unblended);
    EXPECT_TRUE(near(px->getPixel32(11, 11), c.corner, 2));
  }
}

// A big graphic that is transparent but for a few parts is drawn over those
// parts only (the pixels filled say so), with the picture of a whole draw:
// the same graphic with a texel of the faintest alpha in every cell, which
// changes no pixel by more than 1, is drawn whole. A part on the edge of a
// cell still shows where a smoothed sample in the next cell mixes it in.
TEST_F(FlxCameraPictureTest, AMostlyTransparentGraphicIsDrawnOverItsPaintedPartsOnly) {
  platform::GLRenderer& gl = *platform::GLRenderer::shared();
  camera = make<FlxCamera>(0, 0, 64, 64);
  camera->bgColor = 0xFF000000u;
  auto art = [](bool faintEverywhere) {
    auto b = platform::BitmapData::create(512, 512, true, 0);
    b->fillRect(platform::Rectangle(70, 270, 20, 20), 0xFFFF0000u);
    // The last column of texels of its cell.
    b->fillRect(platform::Rectangle(95, 290, 1, 20), 0xFF00FF00u);
    if (faintEverywhere)
      for (int y = 1; y < 512; y += 32)
        for (int x = 1; x < 512; x += 32) b->setPixel32(x, y, 0x01FFFFFFu);
    return make<FlxGraphic>(nullptr, b);
  };
  // Off the texel grid, smoothed: a pixel mixes the texels about it.
  const FlxMatrix at = place(1, -40.75, -260.5);
  gl.setCountPixels(true);
  Ref<platform::BitmapData> shots[2];
  double filled[2] = {0, 0};
  for (int whole = 0; whole < 2; ++whole) {
    auto frame = frameOf(art(whole == 1));
    bt_test::beginCameraFrame(*camera);
    camera->drawPixels(frame.get(), nullptr, at, nullptr, std::nullopt, true);
    shots[whole] = bt_test::captureCamera(*camera);
    filled[whole] = gl.lastStats().pixels;
    ASSERT_NE(shots[whole], nullptr);
  }
  gl.setCountPixels(false);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      ASSERT_TRUE(near(shots[0]->getPixel32(x, y), shots[1]->getPixel32(x, y), 1)) << x << ", " << y;
  // The red block and, a quarter of a texel into the cell beyond the green
  // column's, a quarter of its green.
  EXPECT_TRUE(near(shots[0]->getPixel32(40, 20), 0xFFFF0000u, 1));
  EXPECT_TRUE(near(shots[0]->getPixel32(55, 40), 0xFF004000u, 2));
  // The whole draw fills the camera; the cut one three cells of 32 × 32
  // (one of them half off the camera) and the camera's background.
  EXPECT_LT(filled[0], filled[1] - 0.25 * 64 * 64);
}
