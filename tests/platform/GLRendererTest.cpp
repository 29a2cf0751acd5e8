#include "platform/render/GLRenderer.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RenderHarness.h"
#include "platform/Bitmap.h"
#include "platform/BlurFilter.h"
#include "platform/Shape.h"
#include "platform/Sprite.h"
#include "tests/fixtures/TraceCapture.h"

using namespace platform;
using bt_test::near;

class RendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app = bt_test::makeApp(64, 64);
    ASSERT_TRUE(app);
  }
  Ref<Bitmap> addBitmap(uint32_t argb, int w, int h, double x = 0, double y = 0) {
    auto b = make<Bitmap>(make<BitmapData>(w, h, true, argb));
    b->setX(x);
    b->setY(y);
    app->stage().addChild(b);
    return b;
  }
  Ref<Application> app;
};

TEST_F(RendererTest, BlendModesOnPremultipliedColour) {
  struct Case {
    BlendMode mode;
    uint32_t below, above, expected;
  };
  const Case cases[] = {
      {BlendMode::NORMAL, 0xFF00FF00, 0x80FF0000, 0xFF807F00},
      {BlendMode::ADD, 0xFF00FF00, 0xFFFF0000, 0xFFFFFF00},
      {BlendMode::MULTIPLY, 0xFF80FF80, 0xFFFF8000, 0xFF808000},
      {BlendMode::SCREEN, 0xFF800000, 0xFF800000, 0xFFC00000},
      {BlendMode::SUBTRACT, 0xFFFF8040, 0xFF404040, 0xFFBF4000},
      {BlendMode::LIGHTEN, 0xFF4080C0, 0xFF808080, 0xFF8080C0},
      {BlendMode::DARKEN, 0xFF4080C0, 0xFF808080, 0xFF408080},
      {BlendMode::ERASE, 0xFFFFFFFF, 0xFF000000, 0xFF000000},  // the stage clear shows through as black
  };
  for (const Case& c : cases) {
    app->stage().removeChildren();
    addBitmap(c.below, 16, 16);
    auto top = addBitmap(c.above, 16, 16);
    top->setBlendMode(c.mode);
    auto f = bt_test::frame(*app);
    EXPECT_TRUE(near(f->getPixel32(8, 8), c.expected, 2)) << "mode " << blendModeName(c.mode);
  }
}

TEST_F(RendererTest, BitmapsWithOneTextureShareOneDrawCall) {
  auto data = make<BitmapData>(4, 4, true, 0xFFFFFFFF);
  for (int i = 0; i < 5; ++i) {
    auto b = make<Bitmap>(data);
    b->setX(i * 8);
    b->setAlpha(0.2 * (i + 1));  // per-quad alpha does not split the batch
    app->stage().addChild(b);
  }
  bt_test::frame(*app);
  EXPECT_EQ(app->renderer().lastStats().drawCalls, 1);
  EXPECT_EQ(app->renderer().lastStats().quads, 5);
  // Alternating textures: one draw per run.
  auto other = make<BitmapData>(4, 4, true, 0xFF000000);
  app->stage().addChildAt(make<Bitmap>(other), 2);
  bt_test::frame(*app);
  EXPECT_EQ(app->renderer().lastStats().drawCalls, 3);
}

TEST_F(RendererTest, BitmapPixelsReuploadWhenChanged) {
  auto b = addBitmap(0xFFFF0000, 8, 8);
  auto f = bt_test::frame(*app);
  EXPECT_TRUE(near(f->getPixel32(4, 4), 0xFFFF0000, 0));
  f = bt_test::frame(*app);
  EXPECT_EQ(app->renderer().lastStats().textureUploads, 0);
  b->bitmapData()->fillRect(Rectangle(0, 0, 8, 8), 0xFF00FF00);
  f = bt_test::frame(*app);
  EXPECT_TRUE(near(f->getPixel32(4, 4), 0xFF00FF00, 0));
  EXPECT_EQ(app->renderer().lastStats().textureUploads, 1);
}

TEST_F(RendererTest, StraightAlphaBitmapIsDrawnPremultiplied) {
  app->stage().setColor(0xFFFFFF);
  addBitmap(0x80FF0000, 8, 8);  // half-transparent red over white
  auto f = bt_test::frame(*app);
  EXPECT_TRUE(near(f->getPixel32(4, 4), 0xFFFF7F7F, 2));
}

TEST_F(RendererTest, ColourTransformOnBitmap) {
  auto b = addBitmap(0xFF808080, 8, 8);
  b->setColorTransform(ColorTransform(2, 0, 1, 1, 0, 0, 64, 0));
  auto f = bt_test::frame(*app);
  EXPECT_TRUE(near(f->getPixel32(4, 4), 0xFFFF00C0, 2));
}

TEST_F(RendererTest, ColourTransformsThroughNestedContainers) {
  // stage > outer > inner > {bitmap at (0, 0), vector square at (16, 0)}, all
  // grey 0x808080. Multipliers multiply and offsets add, the inner transform
  // applying first; identities anywhere change nothing.
  const ColorTransform none;
  const ColorTransform tint(2, 0, 1, 1, 0, 0, 64, 0);  // grey -> FF00C0
  struct Case {
    const char* what;
    ColorTransform outer, inner, own;
    uint32_t expected;
    bool outerClearedAfterAFrame = false;
  };
  const Case cases[] = {
      {"identities everywhere", none, none, none, 0xFF808080},
      {"outer tint reaches the leaves", tint, none, none, 0xFFFF00C0},
      {"own tint", none, none, tint, 0xFFFF00C0},
      {"own offset", none, none, ColorTransform(1, 1, 1, 1, -128, 0, 0, 0), 0xFF008080},
      {"multipliers that cancel", ColorTransform(0.5, 1, 1, 1), ColorTransform(2, 1, 1, 1), none, 0xFF808080},
      {"inner applies before outer", ColorTransform(1, 1, 1, 1, 32, 0, 0, 0), ColorTransform(0.5, 1, 1, 1), none,
       0xFF608080},
      {"a tint set back to the identity", tint, none, none, 0xFF808080, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    app->stage().removeChildren();
    auto outer = make<Sprite>(), inner = make<Sprite>();
    auto bitmap = make<Bitmap>(make<BitmapData>(8, 8, true, 0xFF808080));
    auto square = make<Shape>();
    square->graphics().beginFill(0x808080);
    square->graphics().drawRect(16, 0, 8, 8);
    app->stage().addChild(outer);
    outer->addChild(inner);
    inner->addChild(bitmap);
    inner->addChild(square);
    outer->setColorTransform(c.outer);
    inner->setColorTransform(c.inner);
    bitmap->setColorTransform(c.own);
    square->setColorTransform(c.own);
    if (c.outerClearedAfterAFrame) {
      EXPECT_TRUE(near(bt_test::frame(*app)->getPixel32(4, 4), 0xFFFF00C0, 1));
      outer->setColorTransform(none);
    }
    auto f = bt_test::frame(*app);
    const int tolerance = c.expected == 0xFF808080 ? 0 : 1;
    EXPECT_TRUE(near(f->getPixel32(4, 4), c.expected, tolerance)) << "bitmap";
    EXPECT_TRUE(near(f->getPixel32(20, 4), c.expected, tolerance)) << "vector square";
  }
}

TEST_F(RendererTest, ScrollRectClipsAndScrolls) {
  auto clip = make<Sprite>();
  clip->setX(10);
  clip->setY(10);
  clip->setScrollRect(Rectangle(5, 0, 20, 20));
  auto s = make<Shape>();
  s->graphics().beginFill(0xFF0000);
  s->graphics().drawRect(0, 0, 10, 40);
  s->graphics().beginFill(0x0000FF);
  s->graphics().drawRect(10, 0, 40, 40);
  clip->addChild(s);
  app->stage().addChild(clip);
  auto f = bt_test::frame(*app);
  // Content x 5..25 shows at stage x 10..30.
  EXPECT_TRUE(near(f->getPixel32(12, 15), 0xFFFF0000, 0));  // content x 7
  EXPECT_TRUE(near(f->getPixel32(20, 15), 0xFF0000FF, 0));  // content x 15
  EXPECT_TRUE(near(f->getPixel32(31, 15), 0xFF000000, 0));  // clipped on the right
  EXPECT_TRUE(near(f->getPixel32(15, 31), 0xFF000000, 0));  // clipped below
  EXPECT_TRUE(near(f->getPixel32(8, 15), 0xFF000000, 0));   // nothing left of the clip
  EXPECT_GE(app->renderer().lastStats().layers, 1);
}

TEST_F(RendererTest, ScrollRectRotatesWithItsParent) {
  auto turn = make<Sprite>();
  turn->setX(32);
  turn->setY(32);
  turn->setRotation(90);
  auto clip = make<Sprite>();
  clip->setScrollRect(Rectangle(0, 0, 20, 8));
  auto s = make<Shape>();
  s->graphics().beginFill(0xFFFFFF);
  s->graphics().drawRect(0, 0, 64, 64);
  clip->addChild(s);
  turn->addChild(clip);
  app->stage().addChild(turn);
  auto f = bt_test::frame(*app);
  // Rotated a quarter turn clockwise: 8 wide (to the left), 20 down.
  EXPECT_TRUE(near(f->getPixel32(28, 45), 0xFFFFFFFF, 0));
  EXPECT_TRUE(near(f->getPixel32(36, 45), 0xFF000000, 0));
  EXPECT_TRUE(near(f->getPixel32(28, 55), 0xFF000000, 0));
}

TEST_F(RendererTest, MaskLimitsWhereAnObjectShows) {
  auto content = make<Shape>();
  content->graphics().beginFill(0xFF0000);
  content->graphics().drawRect(0, 0, 64, 64);
  auto maskShape = make<Shape>();
  maskShape->graphics().beginFill(0xFFFFFF);
  maskShape->graphics().drawRect(0, 0, 16, 16);
  app->stage().addChild(content);
  content->setMask(maskShape);
  auto f = bt_test::frame(*app);
  EXPECT_TRUE(near(f->getPixel32(8, 8), 0xFFFF0000, 0));
  EXPECT_TRUE(near(f->getPixel32(30, 30), 0xFF000000, 0));
}

TEST_F(RendererTest, OversizedBitmapIsRefusedWithADiagnostic) {
  app->renderer().setTextureLimit(32);
  TraceCapture traces;
  addBitmap(0xFFFF0000, 48, 8);
  addBitmap(0xFF00FF00, 8, 8, 0, 20);
  auto f = bt_test::frame(*app);
  EXPECT_TRUE(traces.mentions("exceeds the texture limit"));
  EXPECT_TRUE(near(f->getPixel32(4, 4), 0xFF000000, 0));
  EXPECT_TRUE(near(f->getPixel32(4, 24), 0xFF00FF00, 0));  // the rest still draws
  app->renderer().setTextureLimit(0);
}

TEST_F(RendererTest, LiveObjectCountsFollowTexturesAndLayers) {
  bt_test::frame(*app);
  const GLRenderer::LiveObjects base = app->renderer().liveObjects();
  EXPECT_GE(base.buffers, 1);   // a vertex buffer at least
  EXPECT_GE(base.programs, 4);  // default, fill, blur, mask
  EXPECT_EQ(base.framebuffers, base.renderbuffers);

  // Two bitmaps of one texture and one of another: two textures more.
  auto shared = make<BitmapData>(8, 8, true, 0xFFFF0000);
  auto a = addBitmap(0, 1, 1);
  a->setBitmapData(shared);
  auto b = addBitmap(0xFF00FF00, 8, 8, 20, 0);
  auto c = make<Bitmap>(shared);
  app->stage().addChild(c);
  bt_test::frame(*app);
  EXPECT_EQ(app->renderer().liveObjects().textures, base.textures + 2);

  // A blurred object renders through offscreen targets: a framebuffer with
  // its texture and renderbuffer each.
  b->setFilters({make<BlurFilter>(4, 4, 1)});
  bt_test::frame(*app);
  const GLRenderer::LiveObjects blurred = app->renderer().liveObjects();
  EXPECT_GE(blurred.framebuffers, base.framebuffers + 1);
  EXPECT_EQ(blurred.renderbuffers - base.renderbuffers, blurred.framebuffers - base.framebuffers);
  EXPECT_EQ(blurred.textures - (base.textures + 2), blurred.framebuffers - base.framebuffers);
  EXPECT_EQ(blurred.programs, base.programs);
}

// A blurred bitmap that grows every frame needs a layer of a new size every
// frame; the renderer must not keep one set of GL objects per size.
TEST(RendererPoolTest, GrowingBlurredBitmapKeepsGLObjectsBounded) {
  auto app = bt_test::makeApp(160, 64);
  ASSERT_TRUE(app);
  bt_test::frame(*app);
  const GLRenderer::LiveObjects base = app->renderer().liveObjects();
  auto b = make<Bitmap>(make<BitmapData>(10, 24, true, 0xFFFF0000));
  b->setX(16);
  b->setY(16);
  b->setFilters({make<BlurFilter>(8, 8, 1)});
  app->stage().addChild(b);
  const int left = 16, row = 28;
  std::vector<int> firstProfile;
  int most = 0;
  for (int i = 0; i < 100; ++i) {
    b->setScaleX((10 + i) / 10.0);  // 10, 11, ... 109 pixels wide
    auto f = bt_test::frame(*app);
    const GLRenderer::LiveObjects live = app->renderer().liveObjects();
    most = std::max(most, live.total() - base.total());
    ASSERT_EQ(live.framebuffers - base.framebuffers, live.renderbuffers - base.renderbuffers);
    if (i != 0 && i != 37 && i != 99) continue;
    // The left edge does not move: its blurred profile is the same every
    // frame, and the right edge's mirrors it (a centred box blur is symmetric).
    const int right = left + 10 + i;
    std::vector<int> profile;
    for (int k = -6; k < 6; ++k) profile.push_back(bt_test::channel(f->getPixel32(left + k, row), 16));
    if (firstProfile.empty()) firstProfile = profile;
    for (int k = 0; k < 12; ++k) {
      EXPECT_NEAR(profile[k], firstProfile[k], 1) << "frame " << i << " column " << left - 6 + k;
      int mirrored = bt_test::channel(f->getPixel32(right + 5 - k, row), 16);
      EXPECT_NEAR(mirrored, profile[k], 2) << "frame " << i << " column " << right + 5 - k;
    }
    EXPECT_TRUE(near(f->getPixel32(left + (10 + i) / 2, row), 0xFFFF0000, 1)) << "frame " << i;
    EXPECT_TRUE(near(f->getPixel32(left + (10 + i) / 2, 2), 0xFF000000, 0)) << "frame " << i;
  }
  // The layer and the two blur passes hold three targets (framebuffer,
  // texture, renderbuffer each) at a time; a few more while sizes change.
  EXPECT_LE(most, 3 * 6) << "GL objects above the idle renderer";
}

// Draws into bitmaps of ever new sizes go through offscreen targets as well.
TEST(RendererPoolTest, DrawsIntoBitmapsOfManySizesKeepGLObjectsBounded) {
  GLRenderer* r = GLRenderer::shared();
  ASSERT_NE(r, nullptr);
  auto source = make<BitmapData>(4, 4, true, 0xFF0000FF);
  const int before = r->liveObjects().framebuffers;
  for (int k = 0; k < 60; ++k) {
    auto target = make<BitmapData>(20 + 37 * k, 8 + 11 * k, true, 0xFF000000);
    target->draw(*source);
    ASSERT_EQ(target->getPixel32(1, 1), 0xFF0000FFu) << "size " << k;
    ASSERT_EQ(target->getPixel32(5, 5), 0xFF000000u) << "size " << k;
  }
  EXPECT_LE(r->liveObjects().framebuffers - before, 17);
}

TEST_F(RendererTest, LongRunsOfBitmapsAreCutIntoBoundedDrawCalls) {
  const int count = 3000;  // one per pixel, row by row
  auto data = make<BitmapData>(1, 1, true, 0xFFFFFFFF);
  for (int i = 0; i < count; ++i) {
    auto b = make<Bitmap>(data);
    b->setX(i % 64);
    b->setY(i / 64);
    b->setAlpha(i % 2 == 0 ? 1.0 : 0.5);
    app->stage().addChild(b);
  }
  auto f = bt_test::frame(*app);
  const size_t bound = GLRenderer::kMaxQuadsPerDraw;
  EXPECT_EQ(app->renderer().lastStats().drawCalls, static_cast<int>((count + bound - 1) / bound));
  EXPECT_EQ(app->renderer().lastStats().quads, count);
  for (int i : {0, 1, int(bound) - 1, int(bound), int(bound) + 1, count - 2, count - 1}) {
    uint32_t expected = i % 2 == 0 ? 0xFFFFFFFF : 0xFF808080;
    EXPECT_TRUE(near(f->getPixel32(i % 64, i / 64), expected, 1)) << "bitmap " << i;
  }
}

// The window has a depth buffer as well as colour and stencil; a frame
// clears all of it, so no depth of what was drawn before survives.
TEST_F(RendererTest, StageFrameClearsDepthWithColourAndStencil) {
  addBitmap(0xFFFF0000, 8, 8);
  bt_test::frame(*app);
  glClearDepth(0.25);
  glClear(GL_DEPTH_BUFFER_BIT);
  glClearDepth(1.0);
  float depth = -1;
  glReadPixels(4, 4, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
  ASSERT_NEAR(depth, 0.25, 1e-3) << "the window's depth cannot be read back";
  auto f = bt_test::frame(*app);
  glReadPixels(4, 4, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
  EXPECT_NEAR(depth, 1.0, 1e-3);
  EXPECT_TRUE(near(f->getPixel32(4, 4), 0xFFFF0000, 0));
}
