// How a camera batches what is queued on it: which requests share a quad
// item, what an item records per quad, how items are recycled across frames
// and cameras, and what the canvas receives. No GL: the draw stack and the
// canvas's recorded commands are read directly.

#include <gtest/gtest.h>

#include <cmath>

#include "CameraTestEnv.h"
#include "engine/graphics/tile/FlxDrawQuadsItem.h"
#include "engine/graphics/tile/FlxGraphicsShader.h"
#include "platform/Graphics.h"
#include "platform/Sprite.h"
#include "runtime/Reflect.h"

using platform::BlendMode;
using platform::ColorTransform;

namespace {

class FlxCameraBatchTest : public CameraTestEnv {
 protected:
  void SetUp() override {
    CameraTestEnv::SetUp();
    camera = make<FlxCamera>(0, 0, 100, 60);
    a = solid(4, 4, 0xFFFF0000u);
    b = solid(4, 4, 0xFF00FF00u);
    fa = frameOf(a);
    fb = frameOf(b);
  }
  int storageLength() const {
    int n = 0;
    for (FlxDrawBaseItem* it = FlxCamera::_storageTilesHead().get(); it; it = it->nextTyped.get()) ++n;
    return n;
  }
  Ref<FlxCamera> camera;
  Ref<FlxGraphic> a, b;
  Ref<FlxFrame> fa, fb;
  FlxMatrix identity;
};

template <class T>
std::vector<T> asVector(std::span<const T> s) {
  return std::vector<T>(s.begin(), s.end());
}

// One queued request.
struct Request {
  explicit Request(bool second = false, std::optional<ColorTransform> transform = std::nullopt,
                   std::optional<BlendMode> blend = std::nullopt, bool smooth = false, bool ownShader = false)
      : second(second), transform(transform), blend(blend), smooth(smooth), ownShader(ownShader) {}
  bool second;  // graphic b instead of a
  std::optional<ColorTransform> transform;
  std::optional<BlendMode> blend;
  bool smooth;
  bool ownShader;
};

}  // namespace

TEST_F(FlxCameraBatchTest, OnlyAnUnbrokenRunOfEqualStateSharesAnItem) {
  struct Case {
    const char* what;
    std::vector<Request> requests;
    int items;
  };
  const ColorTransform halfAlpha(1, 1, 1, 0.5), redHalf(0.5, 1, 1, 1), alphaOffset(1, 1, 1, 1, 0, 0, 0, 10);
  const Case cases[] = {
      {"same graphic twice", {Request(), Request()}, 1},
      {"graphics A B A", {Request(), Request(true), Request()}, 3},
      {"an alpha multiplier alone merges", {Request(), Request(false, halfAlpha)}, 1},
      {"a red multiplier starts a coloured item", {Request(), Request(false, redHalf)}, 2},
      {"an alpha offset starts an item with offsets", {Request(), Request(false, alphaOffset)}, 2},
      {"a blend mode splits",
       {Request(), Request(false, std::nullopt, BlendMode::ADD), Request(false, std::nullopt, BlendMode::ADD)},
       2},
      {"smoothing splits", {Request(), Request(false, std::nullopt, std::nullopt, true)}, 2},
      {"another shader splits", {Request(), Request(false, std::nullopt, std::nullopt, false, true)}, 2},
  };
  auto shader = make<FlxGraphicsShader>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    camera->clearDrawStack();
    for (const Request& r : c.requests)
      camera->drawPixels(r.second ? fb.get() : fa.get(), nullptr, identity, r.transform ? &*r.transform : nullptr,
                         r.blend, r.smooth, r.ownShader ? shader.get() : nullptr);
    EXPECT_EQ(bt_test::drawItemCount(*camera), c.items);
    EXPECT_EQ(bt_test::drawCount(*camera), static_cast<int>(c.requests.size()));
  }
}

TEST_F(FlxCameraBatchTest, ColourFlagsFollowTheTransform) {
  const ColorTransform redHalf(0.5, 1, 1, 1), alphaOffset(1, 1, 1, 1, 0, 0, 0, 10);
  camera->drawPixels(fa.get(), nullptr, identity);
  camera->drawPixels(fa.get(), nullptr, identity, &redHalf);
  camera->drawPixels(fa.get(), nullptr, identity, &alphaOffset);
  auto q = bt_test::queuedQuads(*camera);
  ASSERT_EQ(q.size(), 3u);
  EXPECT_FALSE(q[0].item->colored);
  EXPECT_FALSE(q[0].item->hasColorOffsets);
  EXPECT_TRUE(q[1].item->colored);
  EXPECT_FALSE(q[1].item->hasColorOffsets);
  EXPECT_FALSE(q[2].item->colored);
  EXPECT_TRUE(q[2].item->hasColorOffsets);
}

// Each number of the transform on its own, after an uncoloured quad: any
// RGB multiplier but 1 makes the batch coloured, any offset but 0 (alpha's
// too) gives it offsets, a number that is no number counts as changed, and
// the alpha multiplier or a signed zero changes nothing.
TEST_F(FlxCameraBatchTest, EachColourNumberAloneDecidesTheBatch) {
  const double nan = std::nan("");
  struct Case {
    const char* what;
    double ColorTransform::*field;
    double value;
    bool colored, offsets;
  };
  const Case cases[] = {
      {"red multiplier", &ColorTransform::redMultiplier, 0.5, true, false},
      {"green multiplier", &ColorTransform::greenMultiplier, 2, true, false},
      {"blue multiplier", &ColorTransform::blueMultiplier, 0, true, false},
      {"blue multiplier not a number", &ColorTransform::blueMultiplier, nan, true, false},
      {"alpha multiplier", &ColorTransform::alphaMultiplier, 0.25, false, false},
      {"alpha multiplier not a number", &ColorTransform::alphaMultiplier, nan, false, false},
      {"red offset", &ColorTransform::redOffset, 1, false, true},
      {"green offset", &ColorTransform::greenOffset, -3, false, true},
      {"blue offset", &ColorTransform::blueOffset, 255, false, true},
      {"alpha offset", &ColorTransform::alphaOffset, 10, false, true},
      {"alpha offset not a number", &ColorTransform::alphaOffset, nan, false, true},
      {"red offset minus zero", &ColorTransform::redOffset, -0.0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    camera->clearDrawStack();
    ColorTransform t;
    t.*c.field = c.value;
    camera->drawPixels(fa.get(), nullptr, identity);
    camera->drawPixels(fa.get(), nullptr, identity, &t);
    auto q = bt_test::queuedQuads(*camera);
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(q[1].item->colored, c.colored);
    EXPECT_EQ(q[1].item->hasColorOffsets, c.offsets);
    EXPECT_EQ(bt_test::drawItemCount(*camera), c.colored || c.offsets ? 2 : 1);
  }
}

TEST_F(FlxCameraBatchTest, QuadRecordsRectangleMatrixAlphaAndColours) {
  // A frame of the right half of an 8 × 4 graphic, placed by a matrix.
  auto wide = solid(8, 4, 0xFFFFFFFFu);
  auto right = frameOf(wide, 4, 0, 4, 4);
  const ColorTransform ct(0.2, 0.3, 0.4, 0.5, 1, 2, 3, 4);
  const FlxMatrix m(1, 2, 3, 4, 5, 6);
  camera->drawPixels(right.get(), nullptr, m, &ct);
  auto* item = static_cast<FlxDrawQuadsItem*>(camera->_headOfDrawStack);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(asVector(item->rects()), (std::vector<double>{4, 0, 4, 4}));
  EXPECT_EQ(asVector(item->transforms()), (std::vector<double>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(asVector(item->alphas()), (std::vector<float>{0.5f, 0.5f, 0.5f, 0.5f}));
  ASSERT_TRUE(item->colorMultipliers && item->colorOffsets);
  std::vector<float> mult, offs;
  for (int v = 0; v < 4; ++v) {
    mult.insert(mult.end(), {0.2f, 0.3f, 0.4f, 1.f});  // the alpha travels in `alphas`
    offs.insert(offs.end(), {1.f, 2.f, 3.f, 4.f});
  }
  EXPECT_EQ(*item->colorMultipliers, mult);
  EXPECT_EQ(*item->colorOffsets, offs);

  // An uncoloured batch keeps no colour lists; no transform means alpha 1.
  camera->clearDrawStack();
  camera->drawPixels(fb.get(), nullptr, identity);
  item = static_cast<FlxDrawQuadsItem*>(camera->_headOfDrawStack);
  EXPECT_EQ(asVector(item->alphas()), (std::vector<float>{1, 1, 1, 1}));
  EXPECT_TRUE(!item->colorMultipliers || item->colorMultipliers->empty());
}

TEST_F(FlxCameraBatchTest, CopyPixelsPlacesTheFrameAtThePointPlusItsOffset) {
  fa->offset->set(3, 4);
  camera->copyPixels(fa.get(), nullptr, nullptr, platform::Point(10, 20));
  auto q = bt_test::lastDraw(*camera);
  EXPECT_EQ(q.matrix.tx, 13);
  EXPECT_EQ(q.matrix.ty, 24);
  EXPECT_EQ(q.matrix.a, 1);
  EXPECT_EQ(q.matrix.d, 1);
}

TEST_F(FlxCameraBatchTest, ItemsAreRecycledAcrossFramesAndCameras) {
  camera->drawPixels(fa.get(), nullptr, identity);
  camera->drawPixels(fb.get(), nullptr, identity);
  camera->drawPixels(fa.get(), nullptr, identity);
  const int stored = storageLength();  // what earlier cameras left, less what this frame took
  std::vector<FlxDrawBaseItem*> items;
  for (FlxDrawBaseItem* it = camera->_headOfDrawStack; it; it = it->next) items.push_back(it);
  ASSERT_EQ(items.size(), 3u);
  const double* rectsData = static_cast<FlxDrawQuadsItem*>(items[0])->rects().data();

  camera->clearDrawStack();
  EXPECT_EQ(camera->_headOfDrawStack, nullptr);
  EXPECT_EQ(camera->_headTiles, nullptr);
  EXPECT_EQ(storageLength(), stored + 3);

  // Next frame: the same items come back (newest stored first), with their
  // lists emptied but kept, so filling them again allocates nothing.
  camera->drawPixels(fa.get(), nullptr, identity);
  camera->drawPixels(fb.get(), nullptr, identity);
  camera->drawPixels(fa.get(), nullptr, identity);
  std::vector<FlxDrawBaseItem*> again;
  for (FlxDrawBaseItem* it = camera->_headOfDrawStack; it; it = it->next) again.push_back(it);
  ASSERT_EQ(again.size(), 3u);
  for (FlxDrawBaseItem* it : again) EXPECT_NE(std::find(items.begin(), items.end(), it), items.end());
  EXPECT_EQ(storageLength(), stored);
  bool sameStorage = false;
  for (FlxDrawBaseItem* it : again) sameStorage |= static_cast<FlxDrawQuadsItem*>(it)->rects().data() == rectsData;
  EXPECT_TRUE(sameStorage);

  // Another camera takes what this one gave back.
  camera->clearDrawStack();
  auto other = make<FlxCamera>(0, 0, 10, 10);
  other->drawPixels(fa.get(), nullptr, identity);
  EXPECT_NE(std::find(items.begin(), items.end(), other->_headOfDrawStack), items.end());
  EXPECT_EQ(storageLength(), stored + 2);
}

namespace {
// The placements' x translations of every quads command of the canvas, in
// order, as the canvas reads them.
std::vector<std::vector<double>> canvasQuadsX(const FlxCamera& camera) {
  std::vector<std::vector<double>> out;
  const platform::Graphics& g = camera.canvas->graphics();
  for (const auto& c : g.commands()) {
    if (c.kind != platform::Graphics::Kind::DrawQuads) continue;
    out.emplace_back();
    g.withQuads(c, [&](auto, auto transforms) {
      for (size_t i = 4; i < transforms.size(); i += 6) out.back().push_back(platform::Graphics::stored(transforms[i]));
    });
  }
  return out;
}
}  // namespace

// The canvas draws the batch's own numbers, without a copy: what it was
// given stays as given while the batch goes on or is reused, and a camera
// whose canvas is cleared every frame keeps filling the same storage.
TEST_F(FlxCameraBatchTest, TheCanvasKeepsTheQuadsItWasGiven) {
  using X = std::vector<std::vector<double>>;
  FlxMatrix at(1, 0, 0, 1, 5, 0);
  camera->drawPixels(fa.get(), nullptr, at);
  camera->render();
  // Quads added after the batch was rendered, past its first room.
  for (int i = 1; i <= 200; ++i) {
    at.tx = 5 + i;
    camera->drawPixels(fa.get(), nullptr, at);
  }
  EXPECT_EQ(bt_test::drawItemCount(*camera), 1);
  EXPECT_EQ(canvasQuadsX(*camera), (X{{5}}));
  camera->render();
  std::vector<double> all;
  for (int i = 0; i <= 200; ++i) all.push_back(5 + i);
  EXPECT_EQ(canvasQuadsX(*camera), (X{{5}, all}));
  const double* first = static_cast<FlxDrawQuadsItem*>(camera->_headOfDrawStack)->rects().data();

  // The item starts over before the canvas is cleared: it writes elsewhere.
  camera->clearDrawStack();
  camera->drawPixels(fa.get(), nullptr, FlxMatrix(1, 0, 0, 1, 77, 0));
  EXPECT_EQ(canvasQuadsX(*camera)[0], (std::vector<double>{5}));
  EXPECT_EQ(canvasQuadsX(*camera)[1][0], 5);
  EXPECT_NE(static_cast<FlxDrawQuadsItem*>(camera->_headOfDrawStack)->rects().data(), first);
  EXPECT_EQ(bt_test::lastDraw(*camera).matrix.tx, 77);

  // Whole frames: cleared, drawn, rendered; the storage stays.
  const double* kept = nullptr;
  for (int frame = 0; frame < 3; ++frame) {
    bt_test::beginCameraFrame(*camera);
    camera->drawPixels(fa.get(), nullptr, FlxMatrix(1, 0, 0, 1, 10.0 + frame, 0));
    camera->render();
    EXPECT_EQ(canvasQuadsX(*camera), (X{{10.0 + frame}})) << frame;
    const double* now = static_cast<FlxDrawQuadsItem*>(camera->_headOfDrawStack)->rects().data();
    if (frame > 0) {
      EXPECT_EQ(now, kept) << frame;
    }
    kept = now;
  }
}

TEST_F(FlxCameraBatchTest, RecycledItemsHoldNoGraphicOrShader) {
  auto shader = make<FlxGraphicsShader>();
  camera->drawPixels(fa.get(), nullptr, identity, nullptr, std::nullopt, false, shader.get());
  auto* item = static_cast<FlxDrawQuadsItem*>(camera->_headOfDrawStack);
  camera->clearDrawStack();
  EXPECT_EQ(item->graphics, nullptr);
  EXPECT_EQ(item->shader, nullptr);
  EXPECT_EQ(item->next, nullptr);
}

TEST_F(FlxCameraBatchTest, RenderSendsOneShaderFillOfQuadsPerItem) {
  camera->drawPixels(fa.get(), nullptr, identity);
  camera->drawPixels(fa.get(), nullptr, identity, nullptr, BlendMode::ADD);
  FlxDrawBaseItem::drawCalls = 0;
  camera->render();
  EXPECT_EQ(FlxDrawBaseItem::drawCalls, 2);
  using K = platform::Graphics::Kind;
  std::vector<K> kinds;
  for (const auto& c : camera->canvas->graphics().commands()) kinds.push_back(c.kind);
  // Each item: its blend, its fill, its quads; then the blend is put back
  // so that what is drawn after the batches (flash, fade) draws normally.
  EXPECT_EQ(kinds, (std::vector<K>{K::OverrideBlendMode, K::BeginShaderFill, K::DrawQuads, K::OverrideBlendMode,
                                   K::BeginShaderFill, K::DrawQuads, K::OverrideBlendMode}));
  // The default shader of the graphic drew them, with the per-vertex alpha.
  EXPECT_EQ(camera->canvas->graphics().ref(camera->canvas->graphics().commands()[1], 0), a->shader.get());
}

TEST_F(FlxCameraBatchTest, NothingToDrawCountsNoDrawCall) {
  FlxDrawQuadsItem empty;
  empty.graphics = a;
  FlxDrawBaseItem::drawCalls = 0;
  empty.render(camera.get());
  EXPECT_EQ(FlxDrawBaseItem::drawCalls, 0);
  EXPECT_TRUE(camera->canvas->graphics().empty());
}

TEST_F(FlxCameraBatchTest, FramesWithoutAGraphicAndDestroyedGraphicsDrawNothing) {
  auto orphan = make<FlxFrame>(nullptr);
  orphan->set_frame(FlxRect::get(0, 0, 4, 4));
  camera->drawPixels(orphan.get(), nullptr, identity);
  camera->drawPixels(nullptr, nullptr, identity);
  EXPECT_EQ(bt_test::drawItemCount(*camera), 0);

  // A graphic destroyed between queueing and rendering (evicted from the
  // cache by a script mid-frame): its batch is dropped, not drawn from a
  // disposed bitmap.
  camera->drawPixels(fa.get(), nullptr, identity);
  a->destroy();
  FlxDrawBaseItem::drawCalls = 0;
  camera->render();
  EXPECT_EQ(FlxDrawBaseItem::drawCalls, 0);
  EXPECT_TRUE(camera->canvas->graphics().empty());
}

TEST_F(FlxCameraBatchTest, FillCoversTheViewWithAMarginOfOne) {
  struct Case {
    double zoom;
    platform::Rectangle expected;
  };
  // 100 × 60 camera: zoom 2 hides a quarter on each side (25 and 15).
  const Case cases[] = {{1, {-1, -1, 102, 62}}, {2, {24, 14, 52, 32}}, {0.5, {-51, -31, 202, 122}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zoom);
    camera->set_zoom(c.zoom);
    camera->canvas->graphics().clear();
    camera->fill(0x123456u, true, 0.5);
    platform::Rectangle r = camera->canvas->graphics().bounds();
    EXPECT_DOUBLE_EQ(r.x, c.expected.x);
    EXPECT_DOUBLE_EQ(r.y, c.expected.y);
    EXPECT_DOUBLE_EQ(r.width, c.expected.width);
    EXPECT_DOUBLE_EQ(r.height, c.expected.height);
    EXPECT_EQ(bt_test::canvasFills(*camera), std::vector<uint32_t>{0x80123456u});
  }
  camera->canvas->graphics().clear();
  camera->fill(0xFFFFFFu, true, 0);
  EXPECT_TRUE(camera->canvas->graphics().empty());
}

TEST_F(FlxCameraBatchTest, EffectsDrawFlashThenFadeWithTheirOpacity) {
  camera->flash(0x80FF0000u, 1);  // alpha byte 128: half the flash's opacity
  camera->fade(0x0000FF00u, 1);   // alpha byte 0 counts as 255
  camera->update(0.25);
  camera->drawFX();
  // Flash 0.75 × 128 = 96; fade 0.25 × 255 ≈ 64 (from 0.000001 upward).
  EXPECT_EQ(bt_test::canvasFills(*camera), (std::vector<uint32_t>{0x60FF0000u, 0x4000FF00u}));
  int flashes = 0, fades = 0;
  camera->flash(0xFFFFFFFFu, 1, [&] { ++flashes; }, true);
  camera->fade(0xFF000000u, 0, false, [&] { ++fades; }, true);  // 0 s: done at the next update
  camera->update(0.5);
  camera->update(0.5);
  camera->update(0.5);
  EXPECT_EQ(flashes, 1);
  EXPECT_EQ(fades, 1);
  camera->canvas->graphics().clear();
  camera->drawFX();
  EXPECT_EQ(bt_test::canvasFills(*camera), std::vector<uint32_t>{0xFF000000u});  // a fade-out stays
}

TEST_F(FlxCameraBatchTest, RenderSetsTheShaderInputsOfEachBatch) {
  auto shader = make<FlxGraphicsShader>();
  // Colour values a coloured batch left behind stay in the shader while
  // an uncoloured batch draws.
  shader->colorMultiplier()->value = {9, 9, 9, 9};
  const ColorTransform halfAlpha(1, 1, 1, 0.5);
  camera->drawPixels(fa.get(), nullptr, identity, &halfAlpha, std::nullopt, false, shader.get());
  camera->drawPixels(fa.get(), nullptr, identity, nullptr, std::nullopt, false, shader.get());
  camera->render();
  EXPECT_EQ(shader->alpha()->value, (std::vector<float>{0.5f, 0.5f, 0.5f, 0.5f, 1, 1, 1, 1}));
  EXPECT_EQ(shader->hasTransform()->value, std::vector<float>{1});
  EXPECT_EQ(shader->hasColorTransform()->value, std::vector<float>{0});
  EXPECT_EQ(shader->colorMultiplier()->value, (std::vector<float>{9, 9, 9, 9}));
  EXPECT_EQ(shader->bitmapInput()->filter, platform::ShaderFilterMode::NEAREST);

  // A coloured batch hands over its per-vertex lists.
  camera->clearDrawStack();
  const ColorTransform tint(0.25, 0.5, 1, 1, 0, 0, 0, 8);
  camera->drawPixels(fa.get(), nullptr, identity, &tint, std::nullopt, false, shader.get());
  camera->render();
  EXPECT_EQ(shader->hasColorTransform()->value, std::vector<float>{1});
  EXPECT_EQ(shader->colorMultiplier()->value.size(), 16u);
  EXPECT_EQ(std::vector<float>(shader->colorMultiplier()->value.begin(), shader->colorMultiplier()->value.begin() + 4),
            (std::vector<float>{0.25f, 0.5f, 1, 1}));
  EXPECT_EQ(std::vector<float>(shader->colorOffset()->value.end() - 4, shader->colorOffset()->value.end()),
            (std::vector<float>{0, 0, 0, 8}));

  // The texture is smoothed when the camera or the batch asks for it.
  struct Case {
    bool cameraSmooth, batchSmooth;
    platform::ShaderFilterMode filter;
  };
  const Case cases[] = {{false, false, platform::ShaderFilterMode::NEAREST},
                        {true, false, platform::ShaderFilterMode::LINEAR},
                        {false, true, platform::ShaderFilterMode::LINEAR},
                        {true, true, platform::ShaderFilterMode::LINEAR}};
  for (const Case& c : cases) {
    camera->clearDrawStack();
    camera->set_antialiasing(c.cameraSmooth);
    camera->drawPixels(fa.get(), nullptr, identity, nullptr, std::nullopt, c.batchSmooth, shader.get());
    camera->render();
    EXPECT_EQ(shader->bitmapInput()->filter, c.filter) << c.cameraSmooth << c.batchSmooth;
  }
}

TEST_F(FlxCameraBatchTest, TheFrameDrawCallCountIsReadableByName) {
  camera->drawPixels(fa.get(), nullptr, identity);
  camera->drawPixels(fb.get(), nullptr, identity);
  FlxDrawBaseItem::drawCalls = 0;
  camera->render();
  EXPECT_EQ(Reflect::resolvePath("engine.graphics.tile.FlxDrawBaseItem.drawCalls"), Dynamic(2));
  // Read only: a script cannot fake the count.
  const Dynamic cls(Reflect::resolveClass("engine.graphics.tile.FlxDrawBaseItem"));
  EXPECT_ANY_THROW(Reflect::setField(cls, "drawCalls", Dynamic(0), Access::Script));
  EXPECT_EQ(FlxDrawBaseItem::drawCalls, 2);
}
