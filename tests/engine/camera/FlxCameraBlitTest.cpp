// A camera on the blit path (no GPU batching): requests draw at once into
// its pixel buffer, read back directly. Expected pixels are placed by hand.

#include <gtest/gtest.h>

#include "CameraTestEnv.h"
#include "engine/FlxSprite.h"
#include "engine/math/FlxPoint.h"
#include "engine/system/frontEnds/CameraFrontEnd.h"
#include "platform/Bitmap.h"
#include "platform/render/GLRenderer.h"
#include "tests/platform/RenderHarness.h"

using bt_test::near;

namespace {

// Checks pixel by pixel what a 32 by 32 camera draws when it renders by copying into its own
// buffer. Each test gets a fresh camera on opaque black, usually locks it to start a frame, issues
// draw calls and reads the result back at once through the fixture, with no render step between.
// The render flags are set before the camera is made, because the tests expect it to come up with
// a buffer and no canvas.
class FlxCameraBlitTest : public CameraTestEnv {
 protected:
  void SetUp() override {
    CameraTestEnv::SetUp();
    FlxG::renderTile = false;
    FlxG::renderBlit = true;
    camera = make<FlxCamera>(0, 0, 32, 32);
    camera->bgColor = 0xFF000000u;
  }
  void TearDown() override {
    camera->destroy();
    camera = nullptr;
    CameraTestEnv::TearDown();
  }
  uint32_t at(int x, int y) const { return camera->buffer->getPixel32(x, y); }
  static Ref<platform::BitmapData> square(int size, uint32_t argb) {
    return platform::BitmapData::create(size, size, true, argb);
  }
  Ref<FlxCamera> camera;
};

}  // namespace

TEST_F(FlxCameraBlitTest, TheBufferIsWhatTheCameraShows) {
  ASSERT_NE(camera->buffer, nullptr);
  EXPECT_EQ(camera->buffer->width(), 32);
  EXPECT_EQ(camera->buffer->height(), 32);
  EXPECT_EQ(camera->canvas, nullptr);
  ASSERT_NE(camera->screen, nullptr);
  // The screen sprite and the flash bitmap must hold this very buffer, not a copy, or pixels drawn
  // into it would not show through them.
  EXPECT_EQ(camera->screen->get_pixels().get(), camera->buffer.get());
  EXPECT_EQ(camera->screen->origin->get_x(), 0);
  ASSERT_NE(camera->_flashBitmap, nullptr);
  EXPECT_EQ(camera->_flashBitmap->bitmapData(), camera->buffer.get());
  EXPECT_EQ(camera->_flashBitmap->parent(), camera->_scrollRect.get());
  EXPECT_TRUE(camera->pixelPerfectRender);

  // A new size brings a new buffer, fill bitmap and fill area.
  camera->setSize(20, 10);
  CameraFrontEnd::lockCamera(*camera);
  EXPECT_EQ(camera->buffer->width(), 20);
  EXPECT_EQ(camera->buffer->height(), 10);
  EXPECT_EQ(camera->_fill->width(), 20);
  EXPECT_EQ(camera->_flashRect, platform::Rectangle(0, 0, 20, 10));
  // Both holders have to follow the swap; one still pointing at the old buffer would go on showing
  // the old picture.
  EXPECT_EQ(camera->_flashBitmap->bitmapData(), camera->buffer.get());
  EXPECT_EQ(camera->screen->get_pixels().get(), camera->buffer.get());

  // TearDown destroys the same camera again, so destroy() has to cope with a second call.
  camera->destroy();
  EXPECT_EQ(camera->buffer, nullptr);
  EXPECT_EQ(camera->_flashBitmap, nullptr);
}

TEST_F(FlxCameraBlitTest, RequestsDrawAtOnceIntoTheBuffer) {
  ASSERT_NE(platform::GLRenderer::shared(), nullptr);
  CameraFrontEnd::lockCamera(*camera);
  EXPECT_EQ(at(16, 16), 0xFF000000u);
  auto red = square(4, 0xFFFF0000u);
  camera->drawPixels(nullptr, red.get(), place(2, 10, 6));  // x 10..18, y 6..14
  EXPECT_TRUE(near(at(10, 6), 0xFFFF0000u, 0));
  EXPECT_TRUE(near(at(17, 13), 0xFFFF0000u, 0));
  EXPECT_TRUE(near(at(18, 6), 0xFF000000u, 0));
  // A colour transform and a blend mode apply at scale 1.
  const platform::ColorTransform half(1, 1, 1, 0.5);
  // Half of green 255 over black is 127.5, hence 0x80 with a tolerance of 2.
  camera->drawPixels(nullptr, square(4, 0xFF00FF00u).get(), place(1, 0, 20), &half);
  EXPECT_TRUE(near(at(1, 21), 0xFF008000u, 2));
  // Lands on the red square drawn above, so adding blue gives magenta; a normal blend would leave
  // plain blue.
  camera->drawPixels(nullptr, square(4, 0xFF0000FFu).get(), place(1, 10, 6), nullptr, platform::BlendMode::ADD);
  EXPECT_TRUE(near(at(11, 7), 0xFFFF00FFu, 0));

  // Unscaled copies land at the point truncated to whole pixels.
  camera->copyPixels(nullptr, square(2, 0xFFFFFFFFu).get(), nullptr, platform::Point(24.9, 2.5));
  // Rounding (24.9, 2.5) would start the copy at x 25 and leave this pixel black.
  EXPECT_EQ(at(24, 2), 0xFFFFFFFFu);
  EXPECT_EQ(at(25, 3), 0xFFFFFFFFu);
  EXPECT_EQ(at(26, 2), 0xFF000000u);
  EXPECT_EQ(at(24, 4), 0xFF000000u);

  // The next frame starts from the background again.
  CameraFrontEnd::lockCamera(*camera);
  EXPECT_EQ(at(11, 7), 0xFF000000u);
}

TEST_F(FlxCameraBlitTest, ZoomedOutTheBlitMatrixScalesAboutTheCentre) {
  ASSERT_NE(platform::GLRenderer::shared(), nullptr);
  camera->set_zoom(0.5);
  CameraFrontEnd::lockCamera(*camera);
  EXPECT_TRUE(camera->_useBlitMatrix);
  // The centre (16, 16) stays; (0, 0) moves half way to it: (8, 8).
  camera->drawPixels(nullptr, square(4, 0xFFFF0000u).get(), place(1, 0, 0));
  // The 4 pixel square shrinks to 2, so it covers 8 and 9 on both axes and 10 is background again.
  EXPECT_TRUE(near(at(8, 8), 0xFFFF0000u, 0));
  EXPECT_TRUE(near(at(9, 9), 0xFFFF0000u, 0));
  EXPECT_TRUE(near(at(10, 10), 0xFF000000u, 0));
  EXPECT_TRUE(near(at(7, 8), 0xFF000000u, 0));
  camera->set_zoom(2);
  EXPECT_FALSE(camera->_useBlitMatrix);
}

TEST_F(FlxCameraBlitTest, FillsReplaceOrBlendAndEffectsBlendOver) {
  camera->bgColor = 0x80FF0000u;
  struct Case {
    bool blend;
    uint32_t expected;
  };
  // Over opaque blue: blended half red, or the half-red colour as it is.
  for (const Case& c : {Case{true, 0xFF7F0080u}, Case{false, 0x80FF0000u}}) {
    SCOPED_TRACE(c.blend);
    // Repainted for each case, so the second does not start from the first one's blend.
    camera->buffer->fillRect(camera->buffer->rect(), 0xFF0000FFu);
    camera->useBgAlphaBlending = c.blend;
    camera->fill(camera->bgColor, camera->useBgAlphaBlending);
    EXPECT_TRUE(near(at(5, 5), c.expected, 1));
  }
  // A white flash at half strength over black.
  camera->bgColor = 0xFF000000u;
  camera->useBgAlphaBlending = false;
  // Locking clears the half-red left by the loop; the black background must be set before it.
  CameraFrontEnd::lockCamera(*camera);
  camera->flash(0xFFFFFFFFu, 1);
  // Half of the one-second flash has passed, leaving alpha 0.5: 255 × 0.5 is about 0x7F per
  // channel.
  camera->update(0.5);
  camera->drawFX();
  EXPECT_TRUE(near(at(5, 5), 0xFF7F7F7Fu, 1));
}

TEST_F(FlxCameraBlitTest, MeshesDrawAtOnceAndOutsideOnesNot) {
  ASSERT_NE(platform::GLRenderer::shared(), nullptr);
  CameraFrontEnd::lockCamera(*camera);
  auto g = solid(2, 2, 0xFF00FF00u);
  // Two triangles sharing a diagonal make an 8 by 8 quad, with the whole texture stretched over
  // it.
  const std::vector<double> square = {0, 0, 8, 0, 8, 8, 0, 8}, uv = {0, 0, 1, 0, 1, 1, 0, 1};
  const std::vector<int32_t> indices = {0, 1, 2, 2, 3, 0};
  // Offset by 4, the quad covers 4 to 11; offset by 32, it starts just past the last column, 31.
  FlxPoint place(4, 4), away(32, 0);
  camera->drawTriangles(g.get(), square, indices, uv, {}, &place);
  camera->drawTriangles(g.get(), square, indices, uv, {}, &away);
  EXPECT_TRUE(near(at(4, 4), 0xFF00FF00u, 0));
  EXPECT_TRUE(near(at(11, 11), 0xFF00FF00u, 0));
  EXPECT_TRUE(near(at(12, 12), 0xFF000000u, 0));
  EXPECT_TRUE(near(at(31, 2), 0xFF000000u, 0));
  // The vertex list is static, shared by all cameras. It may be empty or hold one quad (4 corners
  // × 2 coordinates = 8), but must not pile up across calls.
  EXPECT_TRUE(FlxCamera::drawVertices().size() == 0 || FlxCamera::drawVertices().size() == 8);
}
