#include "platform/Graphics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <span>
#include <vector>

#include "RenderHarness.h"
#include "platform/Shader.h"
#include "platform/Shape.h"
#include "platform/Sprite.h"
#include "platform/render/GLRenderer.h"

using namespace platform;
using bt_test::near;

class GraphicsRender : public ::testing::Test {
 protected:
  void SetUp() override {
    app = bt_test::makeApp(64, 64);
    ASSERT_TRUE(app);
    shape = make<Shape>();
    app->stage().addChild(shape);
  }
  Ref<BitmapData> render() { return bt_test::frame(*app); }
  Ref<Application> app;
  Ref<Shape> shape;
};

TEST_F(GraphicsRender, SolidRectangleCoversExactPixels) {
  shape->graphics().beginFill(0xFF0000);
  shape->graphics().drawRect(10, 10, 20, 20);
  shape->graphics().endFill();
  auto f = render();
  EXPECT_TRUE(near(f->getPixel32(10, 10), 0xFFFF0000, 0));
  EXPECT_TRUE(near(f->getPixel32(29, 29), 0xFFFF0000, 0));
  EXPECT_TRUE(near(f->getPixel32(30, 30), 0xFF000000, 0));
  EXPECT_TRUE(near(f->getPixel32(9, 15), 0xFF000000, 0));
}

TEST_F(GraphicsRender, TranslucentFillBlendsOverTheBackground) {
  app->stage().setColor(0x0000FF);
  shape->graphics().beginFill(0xFF0000, 0.5);
  shape->graphics().drawRect(0, 0, 32, 64);
  auto f = render();
  EXPECT_TRUE(near(f->getPixel32(5, 5), 0xFF7F0080, 2));
  EXPECT_TRUE(near(f->getPixel32(40, 5), 0xFF0000FF, 0));
}

TEST_F(GraphicsRender, LaterCommandsDrawOnTop) {
  auto& g = shape->graphics();
  g.beginFill(0x00FF00);
  g.drawRect(0, 0, 40, 40);
  g.beginFill(0x0000FF);
  g.drawRect(20, 20, 40, 40);
  g.endFill();
  auto f = render();
  EXPECT_TRUE(near(f->getPixel32(10, 10), 0xFF00FF00, 0));
  EXPECT_TRUE(near(f->getPixel32(30, 30), 0xFF0000FF, 0));
}

TEST_F(GraphicsRender, LinearGradientAcrossTheBox) {
  Matrix m;
  m.createGradientBox(64, 64);
  const uint32_t colors[] = {0xFF0000, 0x0000FF};
  const double alphas[] = {1, 1}, ratios[] = {0, 255};
  shape->graphics().beginGradientFill(GradientType::LINEAR, colors, alphas, ratios, &m);
  shape->graphics().drawRect(0, 0, 64, 64);
  auto f = render();
  EXPECT_TRUE(near(f->getPixel32(0, 32), 0xFFFF0000, 6));
  EXPECT_TRUE(near(f->getPixel32(63, 32), 0xFF0000FF, 6));
  EXPECT_TRUE(near(f->getPixel32(32, 10), 0xFF7F0080, 6));
  // Padding beyond the box keeps the end colours.
  shape->graphics().clear();
  Matrix narrow;
  narrow.createGradientBox(16, 64, 0, 24, 0);
  shape->graphics().beginGradientFill(GradientType::LINEAR, colors, alphas, ratios, &narrow);
  shape->graphics().drawRect(0, 0, 64, 64);
  f = render();
  EXPECT_TRUE(near(f->getPixel32(5, 5), 0xFFFF0000, 2));
  EXPECT_TRUE(near(f->getPixel32(60, 5), 0xFF0000FF, 2));
}

TEST_F(GraphicsRender, LinearRgbInterpolationIsBrighterInTheMiddle) {
  Matrix m;
  m.createGradientBox(64, 64);
  const uint32_t colors[] = {0x000000, 0xFFFFFF};
  const double alphas[] = {1, 1}, ratios[] = {0, 255};
  shape->graphics().beginGradientFill(GradientType::LINEAR, colors, alphas, ratios, &m, SpreadMethod::PAD,
                                      InterpolationMethod::LINEAR_RGB);
  shape->graphics().drawRect(0, 0, 64, 64);
  auto f = render();
  // Half-way in linear light is about 188 in sRGB, not 128.
  EXPECT_GT(bt_test::channel(f->getPixel32(32, 32), 16), 170);
}

TEST_F(GraphicsRender, ConcaveOutlineLeavesItsNotchEmpty) {
  auto& g = shape->graphics();
  g.beginFill(0xFFFFFF);
  g.moveTo(0, 0);
  g.lineTo(60, 0);
  g.lineTo(60, 60);
  g.lineTo(40, 60);
  g.lineTo(40, 20);
  g.lineTo(20, 20);
  g.lineTo(20, 60);
  g.lineTo(0, 60);
  g.endFill();
  auto f = render();
  EXPECT_TRUE(near(f->getPixel32(10, 40), 0xFFFFFFFF, 0));
  EXPECT_TRUE(near(f->getPixel32(50, 40), 0xFFFFFFFF, 0));
  EXPECT_TRUE(near(f->getPixel32(30, 40), 0xFF000000, 0));  // the notch
  EXPECT_TRUE(near(f->getPixel32(30, 10), 0xFFFFFFFF, 0));
}

// A five-pointed star drawn in one stroke turns the same way at every point,
// but crosses itself: by even-odd counting its middle is outside.
TEST_F(GraphicsRender, SelfCrossingStarLeavesItsMiddleEmpty) {
  auto& g = shape->graphics();
  g.beginFill(0xFFFFFF);
  const double cx = 32, cy = 32, r = 30;
  for (int k = 0; k <= 5; ++k) {
    double t = -3.141592653589793 / 2 + 2 * 3.141592653589793 * (2 * k % 5) / 5;
    double x = cx + r * std::cos(t), y = cy + r * std::sin(t);
    if (k == 0)
      g.moveTo(x, y);
    else
      g.lineTo(x, y);
  }
  g.endFill();
  auto f = render();
  EXPECT_TRUE(near(f->getPixel32(32, 33), 0xFF000000, 0));  // the middle
  EXPECT_TRUE(near(f->getPixel32(32, 8), 0xFFFFFFFF, 0));   // in the top point
  EXPECT_TRUE(near(f->getPixel32(32, 60), 0xFF000000, 0));  // between the lower points
}

TEST_F(GraphicsRender, CirclesEllipsesAndRoundedRectangles) {
  auto& g = shape->graphics();
  g.beginFill(0x00FF00);
  g.drawCircle(16, 16, 12);
  g.drawEllipse(36, 4, 24, 12);
  g.drawRoundRect(4, 36, 40, 24, 16);
  auto f = render();
  EXPECT_TRUE(near(f->getPixel32(16, 16), 0xFF00FF00, 0));
  EXPECT_TRUE(near(f->getPixel32(5, 5), 0xFF000000, 0));     // outside the circle, inside its box
  EXPECT_TRUE(near(f->getPixel32(48, 10), 0xFF00FF00, 0));   // ellipse centre
  EXPECT_TRUE(near(f->getPixel32(37, 5), 0xFF000000, 0));    // ellipse box corner
  EXPECT_TRUE(near(f->getPixel32(24, 48), 0xFF00FF00, 0));   // round rect centre
  EXPECT_TRUE(near(f->getPixel32(4, 36), 0xFF000000, 0));    // rounded corner
  EXPECT_TRUE(near(f->getPixel32(24, 36), 0xFF00FF00, 0));   // straight edge
}

TEST_F(GraphicsRender, RoundedRectangleWithEllipticCorners) {
  auto& g = shape->graphics();
  g.beginFill(0x00FF00);
  g.drawRoundRect(0, 0, 60, 40, 40, 8);  // corners 20 wide, 4 high
  auto f = render();
  EXPECT_TRUE(near(f->getPixel32(2, 6), 0xFF00FF00, 0));   // below a flat corner: filled
  EXPECT_TRUE(near(f->getPixel32(1, 1), 0xFF000000, 0));   // in the corner's cut
  EXPECT_TRUE(near(f->getPixel32(3, 0), 0xFF000000, 0));   // still cut 3 pixels in
  EXPECT_TRUE(near(f->getPixel32(30, 0), 0xFF00FF00, 0));  // straight top edge
  EXPECT_TRUE(near(f->getPixel32(58, 38), 0xFF000000, 0)); // far corner cut
  EXPECT_TRUE(near(f->getPixel32(57, 34), 0xFF00FF00, 0)); // above the far corner
}

TEST_F(GraphicsRender, LinesAndColourTransform) {
  auto& g = shape->graphics();
  g.lineStyle(2, 0xFFFFFF);
  g.moveTo(4, 20);
  g.lineTo(60, 20);
  g.lineStyle();
  g.beginFill(0xFF0000);
  g.drawRect(0, 40, 64, 24);
  shape->setColorTransform(ColorTransform(0, 1, 1, 1, 0, 0, 255, 0));  // red off, blue full
  auto f = render();
  EXPECT_TRUE(near(f->getPixel32(30, 20), 0xFF00FFFF, 1));
  EXPECT_TRUE(near(f->getPixel32(30, 25), 0xFF000000, 0));
  EXPECT_TRUE(near(f->getPixel32(30, 50), 0xFF0000FF, 1));
}

TEST_F(GraphicsRender, TransformsAndAlphaComposeDownTheTree) {
  auto parent = make<Sprite>();
  parent->setX(32);
  parent->setAlpha(0.5);
  app->stage().addChild(parent);
  auto child = make<Shape>();
  child->setY(32);
  child->setScaleX(2);
  child->graphics().beginFill(0xFFFFFF);
  child->graphics().drawRect(0, 0, 8, 8);
  parent->addChild(child);
  auto f = render();
  EXPECT_TRUE(near(f->getPixel32(32 + 15, 36), 0xFF808080, 2));
  EXPECT_TRUE(near(f->getPixel32(32 + 17, 36), 0xFF000000, 0));
}

TEST_F(GraphicsRender, BitmapFilledTriangles) {
  auto bmp = make<BitmapData>(2, 1, true, 0xFFFF0000);
  bmp->setPixel32(1, 0, 0xFF00FF00);
  const float verts[] = {0, 0, 64, 0, 0, 64, 64, 64};
  const int idx[] = {0, 1, 2, 2, 1, 3};
  const float uv[] = {0, 0, 1, 0, 0, 1, 1, 1};
  shape->graphics().beginBitmapFill(bmp, nullptr, false, false);
  shape->graphics().drawTriangles(verts, idx, uv);
  shape->setColorTransform(ColorTransform(1, 1, 1, 1, 0, 0, 255, 0));  // triangles are tinted
  auto f = render();
  EXPECT_TRUE(near(f->getPixel32(10, 30), 0xFFFF00FF, 1));
  EXPECT_TRUE(near(f->getPixel32(50, 30), 0xFF00FFFF, 1));
}

TEST_F(GraphicsRender, TrianglesNamingMissingVerticesAreSkipped) {
  // The first two triangles (the left half) are sound; the third names
  // vertex 7 of five and the fourth a negative one: both are skipped, no
  // other vertex (such as vertex 0, off to the right) stands in for them.
  auto bmp = make<BitmapData>(1, 1, true, 0xFFFF0000);
  const float verts[] = {64, 0, 0, 0, 32, 0, 0, 64, 32, 64};
  const int idx[] = {1, 2, 3, 3, 2, 4, 2, 7, 4, 2, -4, 4};
  const float uv[] = {0, 0, 0, 0, 1, 0, 0, 1, 1, 1};
  shape->graphics().beginBitmapFill(bmp, nullptr, false, false);
  shape->graphics().drawTriangles(verts, idx, uv);
  shape->graphics().drawTriangles({}, std::span<const int>(idx, 3), {});  // indices and no vertices at all
  auto f = render();
  EXPECT_TRUE(near(f->getPixel32(10, 30), 0xFFFF0000, 0));
  EXPECT_TRUE(near(f->getPixel32(40, 10), 0xFF000000, 0));
  EXPECT_TRUE(near(f->getPixel32(50, 30), 0xFF000000, 0));
}

TEST_F(GraphicsRender, BitmapQuadsWithOverriddenBlendMode) {
  app->stage().setColor(0x00FF00);
  auto bmp = make<BitmapData>(8, 8, true, 0xFFFF0000);
  bmp->fillRect(Rectangle(4, 0, 4, 8), 0xFF0000FF);
  const float rects[] = {0, 0, 4, 8, 4, 0, 4, 8};
  const int indices[] = {1, 0};
  const float placeA[] = {2, 0, 0, 2, 0, 0, 2, 0, 0, 2, 16, 0};
  const float placeB[] = {0, 40};
  auto& g = shape->graphics();
  g.beginBitmapFill(bmp);
  g.overrideBlendMode(BlendMode::ADD);
  g.drawQuads(rects, indices, placeA);  // blue quad, then red quad, added to green
  g.overrideBlendMode(std::nullopt);
  g.drawQuads(std::span<const float>(rects, 4), {}, placeB);  // red quad, normal
  auto f = render();
  EXPECT_TRUE(near(f->getPixel32(4, 4), 0xFF00FFFF, 0));
  EXPECT_TRUE(near(f->getPixel32(20, 4), 0xFFFFFF00, 0));
  EXPECT_TRUE(near(f->getPixel32(2, 44), 0xFFFF0000, 0));
  EXPECT_TRUE(near(f->getPixel32(6, 44), 0xFF00FF00, 0));  // the quad is 4 wide
}

// The extent of placed quads is their corners' box, whatever the form of the
// placement; corners that are not numbers are left out.
TEST(GraphicsBounds, QuadsSpanTheirPlacedCorners) {
  struct Case {
    const char* what;
    std::vector<float> rects, transforms;
    std::vector<int> indices;
    Rectangle expected;
  };
  const float nan = std::nanf("");
  const Case cases[] = {
      {"doubled, then moved to (5, 7)", {0, 0, 10, 20}, {2, 0, 0, 2, 5, 7}, {}, Rectangle(5, 7, 20, 40)},
      // x' = -y + 100, y' = x: the 10 × 20 quad lies 20 wide and 10 high left of x = 100.
      {"turned a quarter", {0, 0, 10, 20}, {0, 1, -1, 0, 100, 0}, {}, Rectangle(80, 0, 20, 10)},
      {"moved only", {0, 0, 4, 4}, {3, 4}, {}, Rectangle(3, 4, 4, 4)},
      {"unplaced", {6, 6, 4, 5}, {}, {}, Rectangle(0, 0, 4, 5)},
      {"picked by index", {0, 0, 1, 1, 0, 0, 8, 2}, {1, 0, 0, 1, 10, 10}, {1}, Rectangle(10, 10, 8, 2)},
      {"one quad not a number", {0, 0, 2, 2, 0, 0, 2, 2}, {1, 0, 0, 1, nan, 0, 1, 0, 0, 1, 30, 40}, {},
       Rectangle(30, 40, 2, 2)},
  };
  for (const Case& c : cases) {
    Graphics g;
    g.drawQuads(c.rects, c.indices, c.transforms);
    const Rectangle b = g.bounds();
    EXPECT_EQ(b.x, c.expected.x) << c.what;
    EXPECT_EQ(b.y, c.expected.y) << c.what;
    EXPECT_EQ(b.width, c.expected.width) << c.what;
    EXPECT_EQ(b.height, c.expected.height) << c.what;
  }
}

TEST(GraphicsBounds, QuadsJoinTheShapesDrawnAroundThem) {
  Graphics g;
  g.beginFill(0xFF0000);
  g.drawRect(-5, 0, 1, 1);
  const float rects[] = {0, 0, 4, 4}, place[] = {1, 0, 0, 1, 20, 30};
  g.drawQuads(rects, {}, place);
  g.drawRect(0, -8, 1, 1);
  const Rectangle b = g.bounds();
  EXPECT_EQ(b.x, -5);
  EXPECT_EQ(b.y, -8);
  EXPECT_EQ(b.right(), 24);
  EXPECT_EQ(b.bottom(), 34);
  // The quad is hit only when no filled shape recorded its own box.
  Graphics quadsOnly;
  quadsOnly.drawQuads(rects, {}, place);
  EXPECT_TRUE(quadsOnly.hitTest(22, 32));
  EXPECT_FALSE(quadsOnly.hitTest(19, 32));
  quadsOnly.clear();
  EXPECT_FALSE(quadsOnly.hitTest(22, 32));
  EXPECT_EQ(quadsOnly.bounds().width, 0);
}

// Quads given the three ways draw the same picture, through a bitmap fill
// and through a shader fill: two quads of a red and blue bitmap, placed at
// a scale that is not a whole number and at a turn, so that a number read
// at another precision would move an edge.
TEST_F(GraphicsRender, HeldQuadsDrawAsCopiedOnes) {
  auto bmp = make<BitmapData>(8, 8, true, 0xFFFF0000);
  bmp->fillRect(Rectangle(4, 0, 4, 8), 0xFF0000FF);
  const std::vector<double> rects = {0, 0, 4, 8, 4, 0, 4, 8};
  const std::vector<double> place = {2.3, 0, 0, 2.3, 3.1, 4.7, 0.1, 2.2, -2.2, 0.1, 52.9, 20.3};
  std::vector<float> rectsF(rects.begin(), rects.end()), placeF(place.begin(), place.end());
  auto shader = make<GraphicsShader>();
  shader->bitmap()->input = bmp;
  enum class Way { floats, doubles, held };
  for (bool shaded : {false, true}) {
    SCOPED_TRACE(shaded ? "shader fill" : "bitmap fill");
    std::vector<Ref<BitmapData>> pictures;
    for (Way way : {Way::floats, Way::doubles, Way::held}) {
      auto& g = shape->graphics();
      g.clear();
      if (shaded)
        g.beginShaderFill(shader);
      else
        g.beginBitmapFill(bmp);
      if (way == Way::floats) g.drawQuads(rectsF, {}, placeF);
      if (way == Way::doubles) g.drawQuads(std::span<const double>(rects), {}, std::span<const double>(place));
      if (way == Way::held) {
        auto held = make<QuadNumbers>();
        held->rects = rects;
        held->transforms = place;
        g.drawQuads(held, 2);
      }
      pictures.push_back(render());
    }
    // The first picture shows both quads: red, then blue turned left of x = 53.
    EXPECT_TRUE(near(pictures[0]->getPixel32(6, 10), 0xFFFF0000, 0));
    EXPECT_TRUE(near(pictures[0]->getPixel32(45, 24), 0xFF0000FF, 0));
    int differing = 0;
    for (size_t k = 1; k < pictures.size(); ++k)
      for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) differing += pictures[k]->getPixel32(x, y) != pictures[0]->getPixel32(x, y);
    EXPECT_EQ(differing, 0);
  }
}

// A held block is the surface's to read until it is cleared; quads added to
// it after it was given are not drawn, and a block given fewer numbers than
// the count asks for draws only the quads it has.
TEST(GraphicsBounds, HeldQuadsAreReadNarrowedAndHeldUntilCleared) {
  auto held = make<QuadNumbers>();
  held->rects = {0.1, 0.2, 3.3, 4.4};
  held->transforms = {1.5, 0, 0, 1, 1e-9 + 7, 1.0 / 3};
  Graphics g, copied;
  EXPECT_FALSE(held->shared());
  g.drawQuads(held, 1);
  copied.drawQuads(std::span<const double>(held->rects), {}, std::span<const double>(held->transforms));
  EXPECT_TRUE(held->shared());
  // More quads, the lists moved by their growth: the command still reads
  // its own quad.
  held->rects.insert(held->rects.end(), 400, 9.0);
  held->transforms.insert(held->transforms.end(), 600, 9.0);
  const Graphics::Command& c = g.commands().back();
  const Graphics::Command& cc = copied.commands().back();
  g.withQuads(c, [&](auto rects, auto transforms) {
    ASSERT_EQ(rects.size(), 4u);
    ASSERT_EQ(transforms.size(), 6u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Graphics::stored(rects[i]), copied.floats(cc)[i]) << i;
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Graphics::stored(transforms[i]), copied.floats2(cc)[i]) << i;
  });
  const Rectangle a = g.bounds(), b = copied.bounds();
  EXPECT_EQ(a.x, b.x);
  EXPECT_EQ(a.y, b.y);
  EXPECT_EQ(a.width, b.width);
  EXPECT_EQ(a.height, b.height);
  EXPECT_NEAR(a.x, 7, 1e-6);

  Graphics few;
  few.drawQuads(held, 1000);
  EXPECT_EQ(few.commands().back().fn, 4u * 101);
  EXPECT_EQ(few.commands().back().gn, 6u * 101);
  few.clear();
  g.clear();
  EXPECT_FALSE(held->shared());
}

// Numbers given at full precision are stored narrowed, as floats given
// directly would be, and place the quad alike.
TEST(GraphicsBounds, QuadsFromDoublesAreStoredAsFloats) {
  const double rects[] = {0.1, 0.2, 3.3, 4.4}, place[] = {1.5, 0, 0, 1, 1e-9 + 7, 1.0 / 3};
  const float rectsF[] = {float(0.1), float(0.2), float(3.3), float(4.4)};
  const float placeF[] = {1.5f, 0, 0, 1, float(1e-9 + 7), float(1.0 / 3)};
  Graphics fromDoubles, fromFloats;
  fromDoubles.drawQuads(std::span<const double>(rects), {}, std::span<const double>(place));
  fromFloats.drawQuads(rectsF, {}, placeF);
  const Graphics::Command& c = fromDoubles.commands().back();
  ASSERT_EQ(c.fn, 4u);
  ASSERT_EQ(c.gn, 6u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(fromDoubles.floats(c)[i], rectsF[i]) << i;
  for (int i = 0; i < 6; ++i) EXPECT_EQ(fromDoubles.floats2(c)[i], placeF[i]) << i;
  const Rectangle a = fromDoubles.bounds(), b = fromFloats.bounds();
  EXPECT_EQ(a.x, b.x);
  EXPECT_EQ(a.y, b.y);
  EXPECT_EQ(a.width, b.width);
  EXPECT_EQ(a.height, b.height);
  EXPECT_NEAR(a.width, 1.5 * 3.3, 1e-6);
}
