#include "platform/render/GLRenderer.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "RenderHarness.h"
#include "platform/Bitmap.h"
#include "platform/BlurFilter.h"
#include "platform/Shader.h"
#include "platform/ShaderFilter.h"
#include "platform/Shape.h"
#include "platform/Sprite.h"
#include "tests/fixtures/TraceCapture.h"

using namespace platform;
using bt_test::near;

// The declarations a filter pass's fragment source starts with.
constexpr const char* kFilterHead =
    "varying vec2 openfl_TextureCoordv;\n"
    "uniform sampler2D bitmap;\n"
    "uniform vec2 openfl_TextureSize;\n";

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
  // Unturned, unfaded and on whole pixels, the clip is a scissor box.
  EXPECT_EQ(app->renderer().lastStats().layers, 0);
  EXPECT_EQ(app->renderer().lastStats().scissorClips, 1);
}

// A faded clip shows its content as one picture at the clip's opacity: where
// two opaque children overlap only the upper one shows, half see-through.
// (Fading each child on its own would let the lower one through.)
TEST_F(RendererTest, FadedScrollRectFadesItsContentAsOnePicture) {
  auto clip = make<Sprite>();
  clip->setScrollRect(Rectangle(0, 0, 40, 20));
  clip->setAlpha(0.5);
  for (auto [colour, left] : {std::pair{0xFF0000u, 0}, {0x0000FFu, 10}}) {
    auto s = make<Shape>();
    s->graphics().beginFill(colour);
    s->graphics().drawRect(left, 0, 20, 20);
    clip->addChild(s);
  }
  app->stage().addChild(clip);
  auto f = bt_test::frame(*app);
  EXPECT_TRUE(near(f->getPixel32(5, 5), 0xFF800000, 1));   // red alone
  EXPECT_TRUE(near(f->getPixel32(15, 5), 0xFF000080, 1));  // blue over red: blue only
  EXPECT_TRUE(near(f->getPixel32(45, 5), 0xFF000000, 0));  // clipped
  EXPECT_GE(app->renderer().lastStats().layers, 1);
}

// What a layer does that a scissor box cannot (a turn, a flip, a fade, a
// tint, a blend mode, a place between pixels) keeps the clip on a layer;
// the clip still holds.
TEST_F(RendererTest, ScrollRectKeepsItsLayerWhereAScissorBoxWouldDiffer) {
  struct Case {
    const char* what;
    void (*set)(Sprite&);
  };
  const Case cases[] = {
      {"between pixels", [](Sprite& s) { s.setX(8.5); }},
      {"turned", [](Sprite& s) { s.setRotation(30); }},
      {"flipped", [](Sprite& s) { s.setScaleX(-1), s.setX(40); }},
      {"faded", [](Sprite& s) { s.setAlpha(0.75); }},
      {"tinted", [](Sprite& s) { s.setColorTransform(ColorTransform(1, 0.5, 0.5, 1)); }},
      {"blended", [](Sprite& s) { s.setBlendMode(BlendMode::ADD); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    app->stage().removeChildren();
    auto clip = make<Sprite>();
    clip->setX(8);
    clip->setY(8);
    clip->setScrollRect(Rectangle(0, 0, 32, 16));
    auto s = make<Shape>();
    s->graphics().beginFill(0xFFFFFF);
    s->graphics().drawRect(-100, -100, 200, 200);
    clip->addChild(s);
    c.set(*clip);
    app->stage().addChild(clip);
    auto f = bt_test::frame(*app);
    EXPECT_GE(app->renderer().lastStats().layers, 1);
    EXPECT_EQ(app->renderer().lastStats().scissorClips, 0);
    EXPECT_TRUE(near(f->getPixel32(60, 60), 0xFF000000, 0));  // outside every placement of the clip
  }
}

// Clips inside clips show the overlap of both; a filtered child drawn on its
// own layer inside a clip clears and draws that layer whole, and the clip
// holds again for what follows it.
TEST_F(RendererTest, NestedScrollRectsShowTheirOverlapAroundALayeredChild) {
  auto outer = make<Sprite>();
  outer->setX(8);
  outer->setY(8);
  outer->setScrollRect(Rectangle(0, 0, 32, 32));  // stage 8..40
  auto inner = make<Sprite>();
  inner->setX(16);
  inner->setY(16);
  inner->setScrollRect(Rectangle(0, 0, 32, 32));  // stage 24..56
  auto white = make<Shape>();
  white->graphics().beginFill(0xFFFFFF);
  white->graphics().drawRect(0, 0, 64, 64);
  inner->addChild(white);
  outer->addChild(inner);
  // A blurred green square in the outer clip's corner (stage 8..16).
  auto blurred = make<Shape>();
  blurred->graphics().beginFill(0x00FF00);
  blurred->graphics().drawRect(0, 0, 8, 8);
  blurred->setFilters({make<BlurFilter>(2, 2, 1)});
  outer->addChild(blurred);
  // Drawn after the layer: a red bar from stage x 4 to 12, half outside.
  auto after = make<Shape>();
  after->graphics().beginFill(0xFF0000);
  after->graphics().drawRect(-4, 20, 8, 4);
  outer->addChild(after);
  app->stage().addChild(outer);
  auto f = bt_test::frame(*app);
  EXPECT_TRUE(near(f->getPixel32(24, 24), 0xFFFFFFFF, 0));
  EXPECT_TRUE(near(f->getPixel32(39, 39), 0xFFFFFFFF, 0));
  EXPECT_TRUE(near(f->getPixel32(40, 30), 0xFF000000, 0));  // past the outer clip
  EXPECT_TRUE(near(f->getPixel32(30, 40), 0xFF000000, 0));
  EXPECT_TRUE(near(f->getPixel32(23, 30), 0xFF000000, 0));  // before the inner one
  EXPECT_TRUE(near(f->getPixel32(12, 12), 0xFF00FF00, 0));  // the blurred square's middle
  EXPECT_TRUE(near(f->getPixel32(9, 30), 0xFFFF0000, 0));
  EXPECT_TRUE(near(f->getPixel32(6, 30), 0xFF000000, 0));   // the red bar cut by the outer clip
  EXPECT_EQ(app->renderer().lastStats().scissorClips, 2);
  EXPECT_GE(app->renderer().lastStats().layers, 1);
}

// A draw into a bitmap with a clip rectangle and a clipped object inside
// it: only the overlap of both changes.
TEST_F(RendererTest, DrawIntoBitmapKeepsBothItsClipAndTheObjects) {
  auto clip = make<Sprite>();
  clip->setX(4);
  clip->setY(4);
  clip->setScrollRect(Rectangle(0, 0, 20, 20));  // 4..24
  auto white = make<Shape>();
  white->graphics().beginFill(0xFFFFFF);
  white->graphics().drawRect(0, 0, 64, 64);
  clip->addChild(white);
  auto root = make<Sprite>();
  root->addChild(clip);
  auto target = make<BitmapData>(32, 32, true, 0);
  const Rectangle area(10, 0, 32, 32);
  target->draw(*root, nullptr, nullptr, BlendMode::NORMAL, &area);
  EXPECT_EQ(target->getPixel32(12, 10), 0xFFFFFFFFu);
  EXPECT_EQ(target->getPixel32(23, 23), 0xFFFFFFFFu);
  EXPECT_EQ(target->getPixel32(8, 10), 0u);   // inside the object's clip, outside the draw's
  EXPECT_EQ(target->getPixel32(24, 10), 0u);  // the other way round
  EXPECT_EQ(target->getPixel32(12, 2), 0u);
}

// An opaque solid rectangle is filled by clearing its pixels: those whose
// centres it covers, exactly the pixels its fill covers (the same rectangle
// turned by a billionth of a degree is filled by the rasteriser).
// Translucent fills and edges on pixel centres are drawn as fills.
TEST_F(RendererTest, OpaqueRectangleFillCoversThePixelsItsFillWould) {
  struct Case {
    double x, y, w, h, alpha;
    bool cleared;
  };
  const Case cases[] = {
      {2, 3, 10, 10, 1, true},           {2.25, 3.75, 10.4, 9.2, 1, true}, {-5.3, 1.1, 9.7, 4.6, 1, true},
      {2.5, 3, 10, 10, 1, false},        {2.25, 3.75, 10.4, 9.2, 0.5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << " " << c.w << " x " << c.h << " alpha " << c.alpha);
    app->stage().removeChildren();
    auto plain = make<Shape>(), turned = make<Shape>();
    for (Shape* s : {plain.get(), turned.get()}) {
      s->graphics().beginFill(0x40C080, c.alpha);
      s->graphics().drawRect(c.x, c.y, c.w, c.h);
    }
    turned->setRotation(1e-9);  // the same pixels, through the fill
    turned->setY(32);
    app->stage().addChild(plain);
    app->stage().addChild(turned);
    auto f = bt_test::frame(*app);
    EXPECT_EQ(app->renderer().lastStats().clearedRects, c.cleared ? 1 : 0);
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x)
        ASSERT_EQ(f->getPixel32(x, y), f->getPixel32(x, y + 32)) << "at " << x << ", " << y;
    if (c.alpha == 1) {
      // Pixel centres inside the rectangle, on its left and right.
      const int first = static_cast<int>(std::ceil(c.x - 0.5)), end = static_cast<int>(std::ceil(c.x + c.w - 0.5));
      const int row = static_cast<int>(c.y + c.h / 2);
      if (first > 0) {
        EXPECT_EQ(f->getPixel32(first - 1, row), 0xFF000000u);
      }
      EXPECT_EQ(f->getPixel32(std::max(first, 0), row), 0xFF40C080u);
      EXPECT_EQ(f->getPixel32(end - 1, row), 0xFF40C080u);
      EXPECT_EQ(f->getPixel32(end, row), 0xFF000000u);
    }
  }
}

// Inside a clip, the cleared rectangle stays in the clip.
TEST_F(RendererTest, ClearedRectangleStaysInsideItsClip) {
  auto clip = make<Sprite>();
  clip->setX(8);
  clip->setY(8);
  clip->setScrollRect(Rectangle(0, 0, 16, 16));
  auto s = make<Shape>();
  s->graphics().beginFill(0x2060A0);
  s->graphics().drawRect(-50, -50, 200, 200);
  clip->addChild(s);
  app->stage().addChild(clip);
  auto f = bt_test::frame(*app);
  EXPECT_EQ(app->renderer().lastStats().clearedRects, 1);
  EXPECT_EQ(f->getPixel32(8, 8), 0xFF2060A0u);
  EXPECT_EQ(f->getPixel32(23, 23), 0xFF2060A0u);
  EXPECT_EQ(f->getPixel32(7, 8), 0xFF000000u);
  EXPECT_EQ(f->getPixel32(24, 8), 0xFF000000u);
  EXPECT_EQ(f->getPixel32(8, 24), 0xFF000000u);
  EXPECT_EQ(f->getPixel32(8, 7), 0xFF000000u);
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

// The fill counters count each draw's pixels inside its target: a whole
// bitmap, the part of one that reaches past the window's edge, a square
// turned by 45° (its area stays its own), nothing for one wholly off it.
TEST_F(RendererTest, PixelCountersCountEachDrawsAreaInsideTheWindow) {
  app->renderer().setCountPixels(true);
  addBitmap(0xFFFF0000, 16, 16);           // 256
  addBitmap(0xFF00FF00, 16, 16, 56, 0);    // 8 × 16 inside
  addBitmap(0xFF0000FF, 16, 16, 100, 10);  // off the window
  auto turned = addBitmap(0xFFFFFFFF, 10, 10, 32, 24);
  turned->setRotation(45);  // about its corner: reaches from x 24.9 to 39.1, all inside
  bt_test::frame(*app);
  EXPECT_NEAR(app->renderer().lastStats().pixels, 256 + 128 + 100, 1e-6);
  EXPECT_EQ(app->renderer().lastStats().layerPixels, 0);
  // Off again: nothing counted.
  app->renderer().setCountPixels(false);
  bt_test::frame(*app);
  EXPECT_EQ(app->renderer().lastStats().pixels, 0);
}

// An object with a filter is drawn into a layer of its own size, filtered
// in one pass over the layer and put on the screen as one quad: the pass
// and the composite are the layer's own pixels.
TEST_F(RendererTest, PixelCountersCountALayersPassesAndComposite) {
  app->renderer().setCountPixels(true);
  auto b = addBitmap(0xFFFF0000, 16, 8, 8, 8);
  auto identity = make<Shader>(GraphicsShader::defaultVertexSource(),
                               "varying vec2 openfl_TextureCoordv;\n"
                               "uniform sampler2D bitmap;\n"
                               "void main() { gl_FragColor = texture2D(bitmap, openfl_TextureCoordv); }");
  identity->init();
  b->setFilters({make<ShaderFilter>(identity)});
  auto f = bt_test::frame(*app);
  EXPECT_TRUE(near(f->getPixel32(10, 10), 0xFFFF0000, 1));
  const GLRenderer::Stats& s = app->renderer().lastStats();
  // The content, and the pass drawn straight onto the window: the layer
  // needs no composite of its own.
  EXPECT_NEAR(s.pixels, 2 * 128, 1e-6);
  EXPECT_NEAR(s.layerPixels, 128, 1e-6);
  EXPECT_EQ(s.layers, 1);
}

// A layer put on one to one, opaque, untinted and in the normal blend has
// its last shader pass drawn straight onto the target below instead of into
// one more layer that is then copied there: the picture is the one the
// copy gives (within the rounding of the 8-bit layer it saves), in every
// place, under a clip, cut to what the filters can paint or not, with one
// or two passes. A shader that reads the pixel's place on its target keeps
// its own layer.
TEST_F(RendererTest, ALastShaderPassDrawsStraightOntoTheTargetWithThePictureOfItsComposite) {
  constexpr int kW = 128, kH = 96;
  app = nullptr;
  app = bt_test::makeApp(kW, kH);
  ASSERT_TRUE(app);
  const std::string head = kFilterHead;
  // Smears to the right and darkens a little; `placed` adds the pixel's
  // place times 0, which changes no value but keeps the layer. With
  // `ownAlpha` the colour smears but the alpha stays the pixel's own, so
  // the smear beyond a picture has colour and no alpha (which a layer's
  // composite drops).
  auto shader = [&](bool placed, bool knows, bool ownAlpha) {
    auto s = make<Shader>(
        GraphicsShader::defaultVertexSource(),
        head + "void main() { vec2 c = openfl_TextureCoordv; vec2 px = 1.0 / openfl_TextureSize;\n"
               "  vec4 t = max(texture2D(bitmap, c), 0.5 * texture2D(bitmap, c - vec2(3.0 * px.x, 0.0)));\n"
               "  t = t * 0.9" + std::string(placed ? " + 0.0 * gl_FragCoord.x" : "") + ";\n" +
               (ownAlpha ? "  gl_FragColor = vec4(t.rgb, texture2D(bitmap, c).a); }"
                         : "  gl_FragColor = t; }"));
    s->init();
    if (knows) {
      s->setKeepsTransparentEmpty(true);
      s->setReach({.left = 3});
    }
    return make<ShaderFilter>(s);
  };
  struct Case {
    const char* what;
    int passes;
    double x, y;
    bool clipped;  // the layer's parent has a clip smaller than the window
    bool knows;    // the passes may be cut to what they can paint
    bool ownAlpha = false;
  };
  const Case cases[] = {
      {"in place", 1, 0, 0, false, false},
      {"moved by whole pixels", 1, 9, -4, false, false},
      {"under its parent's clip", 2, 5, 3, true, false},
      {"cut to what it can paint", 2, 7, 2, false, true},
      {"cut and clipped", 1, -6, 5, true, true},
      {"colour smeared where there is no alpha", 2, 3, 1, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto draw = [&](bool placed) {
      app->stage().removeChildren();
      addBitmap(0xFF406080, kW, kH);
      auto parent = make<Sprite>();
      if (c.clipped) {
        parent->setScrollRect(Rectangle(0, 0, 100, 70));
        parent->setX(4);
        parent->setY(6);
      }
      auto holder = make<Sprite>();
      for (const auto& [x, y, argb] : {std::tuple{10, 12, 0xFFF0E0A0u}, {60, 40, 0x80FF2040u}, {90, 70, 0xFF20FF20u}}) {
        auto b = make<Bitmap>(make<BitmapData>(20, 14, true, argb));
        b->setX(x);
        b->setY(y);
        holder->addChild(b);
      }
      holder->setX(c.x);
      holder->setY(c.y);
      std::vector<Ref<BitmapFilter>> filters;
      for (int i = 0; i < c.passes; ++i) filters.push_back(shader(placed && i == c.passes - 1, c.knows, c.ownAlpha));
      holder->setFilters(filters);
      parent->addChild(holder);
      app->stage().addChild(parent);
      return bt_test::frame(*app);
    };
    const Ref<BitmapData> copied = draw(true);
    const int layersCopied = app->renderer().lastStats().layers;
    const Ref<BitmapData> straight = draw(false);
    EXPECT_EQ(app->renderer().lastStats().layers, layersCopied - 1) << "one layer fewer";
    int differing = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        if (!near(straight->getPixel32(x, y), copied->getPixel32(x, y), 1) && differing++ == 0) firstX = x, firstY = y;
    EXPECT_EQ(differing, 0) << "first at (" << firstX << ", " << firstY << ")";
  }
}

// Bitmaps too faint to change an 8-bit pixel (alpha below 1/510) are not
// drawn, in every blend mode that leaves a pixel as it is under a faint
// source; darken changes what is below at any alpha and still draws. A
// filtered object too faint is not layered either.
TEST_F(RendererTest, BitmapsTooFaintToChangeAPixelAreNotDrawn) {
  struct Case {
    double alpha;
    BlendMode mode;
    int quads;  // besides the green below
    uint32_t expected;
  };
  const Case cases[] = {
      {0.000001, BlendMode::NORMAL, 0, 0xFF00FF00}, {0.0019, BlendMode::NORMAL, 0, 0xFF00FF00},
      {0.0019, BlendMode::ADD, 0, 0xFF00FF00},      {0.0019, BlendMode::MULTIPLY, 0, 0xFF00FF00},
      {0.0019, BlendMode::SCREEN, 0, 0xFF00FF00},   {0.01, BlendMode::NORMAL, 1, 0xFF03FD00},
      {0.0019, BlendMode::DARKEN, 1, 0xFF000000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(blendModeName(c.mode)) + " at " + std::to_string(c.alpha));
    app->stage().removeChildren();
    addBitmap(0xFF00FF00, 16, 16);
    auto top = addBitmap(0xFFFF0000, 16, 16);
    top->setAlpha(c.alpha);
    top->setBlendMode(c.mode);
    auto f = bt_test::frame(*app);
    EXPECT_EQ(app->renderer().lastStats().quads, 1 + c.quads);
    EXPECT_TRUE(near(f->getPixel32(8, 8), c.expected, 1));
  }
  // A faint object with a filter: no layer is made for it.
  app->stage().removeChildren();
  auto b = addBitmap(0xFFFF0000, 16, 8, 8, 8);
  b->setFilters({make<BlurFilter>(2, 2)});
  b->setAlpha(0.001);
  bt_test::frame(*app);
  EXPECT_EQ(app->renderer().lastStats().layers, 0);
  b->setAlpha(0.01);
  bt_test::frame(*app);
  EXPECT_GT(app->renderer().lastStats().layers, 0);
}

// A filtered object whose drawing leaves its layer empty (its one bitmap too
// faint to draw): a blur, or a shader that says it makes nothing of
// nothing, runs no pass and composites nothing; a shader that says nothing
// of itself still runs, and may paint what it likes.
TEST_F(RendererTest, AnEmptyLayerRunsOnlyTheFiltersThatCouldPaintIt) {
  app->renderer().setCountPixels(true);
  auto holder = make<Sprite>();
  app->stage().addChild(holder);
  auto faint = make<Bitmap>(make<BitmapData>(16, 16, true, 0xFFFF0000));
  faint->setAlpha(0.001);
  faint->setX(8);
  faint->setY(8);
  holder->addChild(faint);
  const char* const red = "varying vec2 openfl_TextureCoordv;\n"
                          "uniform sampler2D bitmap;\n"
                          "void main() { gl_FragColor = vec4(1.0, 0.0, 0.0, 1.0); }";
  const char* const copy = "varying vec2 openfl_TextureCoordv;\n"
                           "uniform sampler2D bitmap;\n"
                           "void main() { gl_FragColor = texture2D(bitmap, openfl_TextureCoordv); }";
  struct Case {
    const char* what;
    const char* fragment;  // null: a blur
    bool saysEmptyStaysEmpty;
    bool painted;
  };
  const Case cases[] = {
      {"blur", nullptr, false, false},
      {"a copying shader that says so", copy, true, false},
      {"a painting shader that says nothing", red, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Ref<BitmapFilter> filter;
    if (c.fragment) {
      auto shader = make<Shader>(GraphicsShader::defaultVertexSource(), c.fragment);
      shader->init();
      shader->setKeepsTransparentEmpty(c.saysEmptyStaysEmpty);
      filter = make<ShaderFilter>(shader);
    } else {
      filter = make<BlurFilter>(2, 2);
    }
    holder->setFilters({filter});
    auto f = bt_test::frame(*app);
    const GLRenderer::Stats& s = app->renderer().lastStats();
    EXPECT_EQ(s.layerPixels > 0, c.painted);
    EXPECT_TRUE(near(f->getPixel32(12, 12), c.painted ? 0xFFFF0000 : 0xFF000000, 1));
  }
  // With something drawn, the copying shader runs as before.
  auto copying = make<Shader>(GraphicsShader::defaultVertexSource(), copy);
  copying->init();
  copying->setKeepsTransparentEmpty(true);
  holder->setFilters({make<ShaderFilter>(copying)});
  faint->setAlpha(1);
  auto f = bt_test::frame(*app);
  EXPECT_GT(app->renderer().lastStats().layerPixels, 0);
  EXPECT_TRUE(near(f->getPixel32(12, 12), 0xFFFF0000, 1));
}

// A filtered layer (a clip of the whole window, as a camera's) with little
// drawn in it: filters that say how far they read, and that they make
// nothing of nothing, are run only over the parts of it they can paint (the
// 64-pixel tiles draws touched, widened by the filters' spreads), and only
// those parts are put on the window where that changes nothing else. The
// picture is the one the same filters give, run over the whole layer, when
// they say nothing of their reach. One filter reads 5 pixels to the left,
// one 3 pixels above: what is drawn spreads right and down, across the
// border of its tile too.
TEST_F(RendererTest, FiltersThatKnowTheirReachShadeOnlyWhatTheyCanPaintAndThePictureIsTheSame) {
  constexpr int kW = 256, kH = 192;  // four by three tiles
  app = nullptr;
  app = bt_test::makeApp(kW, kH);
  ASSERT_TRUE(app);
  const std::string head = kFilterHead;
  const std::string rightwards =
      head + "void main() { vec2 c = openfl_TextureCoordv; vec2 px = 1.0 / openfl_TextureSize;\n"
             "  gl_FragColor = max(texture2D(bitmap, c), 0.5 * texture2D(bitmap, c - vec2(5.0 * px.x, 0.0))); }";
  const std::string downwards =
      head + "void main() { vec2 c = openfl_TextureCoordv; vec2 px = 1.0 / openfl_TextureSize;\n"
             "  gl_FragColor = max(texture2D(bitmap, c), 0.25 * texture2D(bitmap, c - vec2(0.0, 3.0 * px.y))); }";
  const std::string greyer = head + "void main() { vec4 t = texture2D(bitmap, openfl_TextureCoordv);\n"
                                    "  gl_FragColor = vec4(t.rgb * 0.75, t.a); }";
  // `knows`: the shader says how far it reads (and that it keeps nothing as
  // nothing); the last kind says neither.
  auto filter = [&](int kind, bool knows) -> Ref<BitmapFilter> {
    auto shader = make<Shader>(GraphicsShader::defaultVertexSource(), kind == 0 ? rightwards
                                                                   : kind == 1 ? downwards
                                                                               : greyer);
    shader->init();
    if (knows && kind < 2) {
      shader->setKeepsTransparentEmpty(true);
      shader->setReach(kind == 0 ? Shader::Reach{.left = 5} : Shader::Reach{.top = 3});
    }
    return make<ShaderFilter>(shader);
  };
  struct Case {
    const char* what;
    std::vector<int> chain;                        // filter kinds
    std::vector<std::pair<double, double>> drawn;  // squares in the layer
    int size = 6;
    double x = 0, y = 0, scale = 1;
    bool ownClip = false;  // the filtered object has the clip itself
    bool tinted = false;
    BlendMode blend = BlendMode::NORMAL;
    bool cut = true;
  };
  const Case cases[] = {
      {"a square in the middle", {0}, {{120, 90}}},
      {"squares by the layer's far edges", {0, 1}, {{252, 20}, {30, 188}}},
      {"squares by their tiles' right and bottom borders", {0, 1}, {{60, 60}, {186, 124}}},
      {"squares in five tiles", {0}, {{10, 10}, {80, 10}, {150, 10}, {10, 80}, {150, 150}}},
      {"moved by whole pixels", {0, 1}, {{58, 12}, {100, 100}}, 6, 7, 5},
      // The clip inside, moved by part of a pixel, is a layer of its own,
      // put on whole: all of it counts as drawn.
      {"moved by part of a pixel", {0}, {{10, 12}}, 6, 3.5, 2.25, 1, false, false, BlendMode::NORMAL, false},
      {"scaled, with its own clip", {0, 1}, {{40, 38}}, 6, 3, 1.5, 1.5, true},
      {"tinted", {0}, {{60, 60}}, 6, 0, 0, 1, false, true},
      {"darkening what is below", {1}, {{60, 60}}, 6, 0, 0, 1, false, false, BlendMode::DARKEN},
      {"spread over most of the layer", {0}, {{4, 4}}, 240, 0, 0, 1, false, false, BlendMode::NORMAL, false},
      {"with a filter that may read anywhere", {0, 2}, {{60, 60}}, 6, 0, 0, 1, false, false, BlendMode::NORMAL,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto draw = [&](bool knows) {
      app->stage().removeChildren();
      addBitmap(0xFF608040, kW, kH);  // below the layer, for the blend modes
      auto holder = make<Sprite>();
      auto clip = make<Sprite>();
      (c.ownClip ? holder : clip)->setScrollRect(Rectangle(0, 0, kW, kH));
      for (const auto& [x, y] : c.drawn) {
        auto b = make<Bitmap>(make<BitmapData>(c.size, c.size, true, 0xFFF0E0FF));
        b->setX(x);
        b->setY(y);
        clip->addChild(b);
      }
      holder->addChild(clip);
      holder->setX(c.x);
      holder->setY(c.y);
      holder->setScaleX(c.scale);
      holder->setScaleY(c.scale);
      if (c.tinted) holder->setColorTransform(ColorTransform(0.5, 1, 1, 1, 0, 0, 40, 0));
      holder->setBlendMode(c.blend);
      std::vector<Ref<BitmapFilter>> filters;
      for (int kind : c.chain) filters.push_back(filter(kind, knows));
      holder->setFilters(filters);
      app->stage().addChild(holder);
      return bt_test::frame(*app);
    };
    const Ref<BitmapData> whole = draw(false);
    EXPECT_EQ(app->renderer().lastStats().cutLayers, 0);
    const Ref<BitmapData> cut = draw(true);
    EXPECT_EQ(app->renderer().lastStats().cutLayers, c.cut ? 1 : 0);
    int differing = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        if (cut->getPixel32(x, y) != whole->getPixel32(x, y) && differing++ == 0) firstX = x, firstY = y;
    EXPECT_EQ(differing, 0) << "first at (" << firstX << ", " << firstY << ")";
  }
}

// A blur of at most a pixel gives back what it is handed: an object with
// one, at full opacity in the normal blend, is drawn without a layer, and
// its picture is the one it has with no filter. At half opacity the layer
// stays (the object fades as one picture: where its two halves overlap only
// the top one shows), and so does a blur that spreads.
TEST_F(RendererTest, ABlurThatSpreadsNothingNeedsNoLayer) {
  app->stage().setColor(0xFFFFFF);
  auto holder = make<Sprite>();
  app->stage().addChild(holder);
  auto below = make<Bitmap>(make<BitmapData>(20, 20, true, 0xFF0000FF));
  below->setX(10);
  below->setY(10);
  auto above = make<Bitmap>(make<BitmapData>(20, 20, true, 0xFFFF0000));
  above->setX(20);
  above->setY(20);
  holder->addChild(below);
  holder->addChild(above);
  auto plain = bt_test::frame(*app);
  struct Case {
    const char* what;
    double blur;
    double alpha;
    bool layered;
  };
  const Case cases[] = {
      {"no blur", 0, 1, false},
      {"a one-pixel blur", 1, 1, false},
      {"no blur at half opacity", 0, 0.5, true},
      {"a blur that spreads", 4, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    holder->setFilters({make<BlurFilter>(c.blur, c.blur, 1)});
    holder->setAlpha(c.alpha);
    auto f = bt_test::frame(*app);
    EXPECT_EQ(app->renderer().lastStats().layers > 0, c.layered);
    if (!c.layered) {
      for (int y = 0; y < 64; y += 3)
        for (int x = 0; x < 64; x += 3) ASSERT_TRUE(near(f->getPixel32(x, y), plain->getPixel32(x, y), 1));
    }
  }
  // Half opacity as one picture: the overlap shows the red at half over
  // white, the blue not at all.
  holder->setFilters({make<BlurFilter>(0, 0, 1)});
  holder->setAlpha(0.5);
  auto f = bt_test::frame(*app);
  EXPECT_TRUE(near(f->getPixel32(25, 25), 0xFFFF8080, 2));
}
