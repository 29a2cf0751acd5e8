#include "engine/graphics/frames/FlxFrame.h"

#include <functional>

#include "GraphicsTestEnv.h"
#include "engine/graphics/frames/FlxFramesCollection.h"
#include "engine/graphics/frames/FlxImageFrame.h"

namespace {

class FlxFrameTest : public GraphicsTest {
 protected:
  // A frame of `g` at `r`, stored with `angle`, as an atlas reader fills it in.
  static Ref<FlxFrame> frameAt(const Ref<FlxGraphic>& g, double x, double y, double w, double h,
                               FlxFrameAngle angle = FlxFrameAngle::ANGLE_0) {
    auto f = make<FlxFrame>(g, angle);
    f->set_frame(FlxRect::get(x, y, w, h));
    const bool turned = angle != FlxFrameAngle::ANGLE_0;
    f->sourceSize->set(turned ? h : w, turned ? w : h);
    f->cacheFrameMatrix();
    return f;
  }

  static platform::Point mapped(const std::array<double, 6>& m, double x, double y) {
    return {m[0] * x + m[2] * y + m[4], m[1] * x + m[3] * y + m[5]};
  }

  // Pixels of an upright picture U, W × H, all different and not symmetric.
  static constexpr int W = 3, H = 2;
  static uint32_t upright(int x, int y) { return 0xFF000000u | uint32_t(0x10 * (x + 1)) << 16 | uint32_t(0x40 * (y + 1)); }

  // A sheet with junk everywhere, holding at (ox, oy) a picture of w × h
  // whose pixel (x, y) is pick(x, y).
  static Ref<platform::BitmapData> sheetWith(int ox, int oy, int w, int h, const std::function<uint32_t(int, int)>& pick) {
    auto b = platform::BitmapData::create(20, 20, true, 0xFFABCDEFu);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) b->setPixel32(ox + x, oy + y, pick(x, y));
    return b;
  }

  static void expectUpright(const platform::BitmapData& out, int dx = 0, int dy = 0) {
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) EXPECT_EQ(out.getPixel32(dx + x, dy + y), upright(x, y)) << "at " << x << "," << y;
  }
};

}  // namespace

TEST_F(FlxFrameTest, WholeBitmapFrameHasUnitTextureCoordinates) {
  auto g = markedGraphic(40, 30, "g");
  auto f = frameAt(g, 0, 0, 40, 30);
  EXPECT_TRUE(f->uv->equals(FlxRect::weak(0, 0, 1, 1)));
  f->set_frame(FlxRect::get(10, 15, 20, 15));
  EXPECT_TRUE(f->uv->equals(FlxRect::weak(0.25, 0.5, 0.75, 1)));  // edges, not sizes
}

TEST_F(FlxFrameTest, TextureCoordinatesOfAGraphicWithNoSizeAreFinite) {
  auto g = cache->add(platform::BitmapData::create(0, 0), false, nullptr);
  ASSERT_TRUE(g);
  auto f = frameAt(g, 0, 0, 0, 0);
  EXPECT_EQ(f->uv->width, 0);
  EXPECT_EQ(f->uv->height, 0);
}

TEST_F(FlxFrameTest, BlitMatricesPlaceTurnedPixelsUpright) {
  auto g = markedGraphic(64, 64, "g");
  struct Case {
    FlxFrameAngle angle;
    double offX, offY;
    platform::Point from1, to1, from2, to2;
  } cases[] = {
      // A 30 × 20 area at (5, 7) shown upright as 20 × 30 at offset (2, 3) in 24 × 36.
      {FlxFrameAngle::ANGLE_90, 2, 3, {5, 7}, {22, 3}, {35, 27}, {2, 33}},
      {FlxFrameAngle::ANGLE_NEG_90, 0, 0, {5, 7}, {0, 30}, {35, 27}, {20, 0}},
      {FlxFrameAngle::ANGLE_0, 1, 1, {5, 7}, {1, 1}, {35, 27}, {31, 21}},
  };
  for (const Case& k : cases) {
    auto f = frameAt(g, 5, 7, 30, 20, k.angle);
    f->offset->set(k.offX, k.offY);
    f->cacheFrameMatrix();
    EXPECT_EQ(mapped(f->blitMatrix, k.from1.x, k.from1.y), k.to1) << int(k.angle);
    EXPECT_EQ(mapped(f->blitMatrix, k.from2.x, k.from2.y), k.to2) << int(k.angle);
  }
}

TEST_F(FlxFrameTest, PaintTurnsStoredPixelsUpright) {
  // Stored turned a quarter counter-clockwise (shown by turning +90): U's
  // top-right pixel is the stored top-left one.
  auto ccw = [](int x, int y) { return upright(W - 1 - y, x); };
  // Stored turned a quarter clockwise (shown by turning -90): U's bottom-left
  // pixel is the stored top-left one.
  auto cw = [](int x, int y) { return upright(y, H - 1 - x); };
  struct Case {
    FlxFrameAngle angle;
    std::function<uint32_t(int, int)> stored;
  } cases[] = {{FlxFrameAngle::ANGLE_90, ccw}, {FlxFrameAngle::ANGLE_NEG_90, cw}};
  int n = 0;
  for (const Case& k : cases) {
    // Stored H wide and W high, at (5, 7) among junk the paint must not pick up.
    auto g = cachedAs(sheetWith(5, 7, H, W, k.stored), "sheet" + std::to_string(n++));
    auto f = frameAt(g, 5, 7, H, W, k.angle);
    auto out = f->paint();
    ASSERT_TRUE(out);
    ASSERT_EQ(out->width(), W);
    ASSERT_EQ(out->height(), H);
    expectUpright(*out);
    // Into a bigger bitmap at a point: only the frame's own area changes.
    auto target = platform::BitmapData::create(8, 8, true, 0xFF00FF00u);
    platform::Point at{2, 3};
    f->paint(target, &at, true);
    expectUpright(*target, 2, 3);
    EXPECT_EQ(target->getPixel32(1, 3), 0xFF00FF00u);
    EXPECT_EQ(target->getPixel32(2 + W, 3), 0xFF00FF00u);
    EXPECT_EQ(target->getPixel32(2, 3 + H), 0xFF00FF00u);
  }
}

TEST_F(FlxFrameTest, PaintRotatedAndFlippedAgreesWithTurnsAndMirrors) {
  auto g = cachedAs(sheetWith(4, 4, W, H, upright), "upright");
  auto f = frameAt(g, 4, 4, W, H);
  // Mirrored left to right: the left column shows the right one.
  auto mirrored = f->paintRotatedAndFlipped(nullptr, nullptr, FlxFrameAngle::ANGLE_0, true, false);
  ASSERT_TRUE(mirrored);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) EXPECT_EQ(mirrored->getPixel32(x, y), upright(W - 1 - x, y));
  // Turned clockwise (+90): H wide, W high; U's bottom-left lands top-left.
  auto turned = f->paintRotatedAndFlipped(nullptr, nullptr, FlxFrameAngle::ANGLE_90);
  ASSERT_TRUE(turned);
  ASSERT_EQ(turned->width(), H);
  ASSERT_EQ(turned->height(), W);
  EXPECT_EQ(turned->getPixel32(0, 0), upright(0, H - 1));
  EXPECT_EQ(turned->getPixel32(H - 1, 0), upright(0, 0));
  EXPECT_EQ(turned->getPixel32(H - 1, W - 1), upright(W - 1, 0));
  // Turned counter-clockwise (-90): U's top-right lands top-left.
  auto back = f->paintRotatedAndFlipped(nullptr, nullptr, FlxFrameAngle::ANGLE_NEG_90);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->getPixel32(0, 0), upright(W - 1, 0));
  EXPECT_EQ(back->getPixel32(0, W - 1), upright(0, 0));
  // Mirrored top to bottom.
  auto upside = f->paintRotatedAndFlipped(nullptr, nullptr, FlxFrameAngle::ANGLE_0, false, true);
  EXPECT_EQ(upside->getPixel32(0, 0), upright(0, H - 1));
  // A frame stored mirrored is drawn upright when no mirroring is asked for.
  f->flipX = true;
  auto unmirrored = f->paintRotatedAndFlipped(nullptr, nullptr, FlxFrameAngle::ANGLE_0, true, false);
  expectUpright(*unmirrored);
}

TEST_F(FlxFrameTest, PaintPlacesTrimmedPixelsAtTheirOffset) {
  auto g = cachedAs(sheetWith(0, 0, W, H, upright), "trim");
  auto f = frameAt(g, 0, 0, W, H);
  f->sourceSize->set(W + 2, H + 3);
  f->offset->set(1, 2);
  f->cacheFrameMatrix();
  auto out = f->paint();
  ASSERT_EQ(out->width(), W + 2);
  ASSERT_EQ(out->height(), H + 3);
  expectUpright(*out, 1, 2);
  EXPECT_EQ(out->getPixel32(0, 0), 0u);
  // Painting again into the same bitmap without merging clears it first.
  out->setPixel32(0, 0, 0xFFFFFFFFu);
  f->paint(out);
  EXPECT_EQ(out->getPixel32(0, 0), 0u);
  // A bitmap of another size is replaced when asked to.
  auto wrong = platform::BitmapData::create(2, 2);
  auto replaced = f->paint(wrong, nullptr, false, true);
  EXPECT_NE(replaced, wrong);
  EXPECT_TRUE(wrong->disposed());
  EXPECT_EQ(replaced->width(), W + 2);
}

TEST_F(FlxFrameTest, EmptyFramesPaintNothing) {
  auto g = markedGraphic(8, 8, "g");
  auto f = g->getEmptyFrame(FlxPoint::get(5, 4));
  auto fresh = f->paint();
  ASSERT_TRUE(fresh);
  EXPECT_EQ(fresh->width(), 5);
  EXPECT_EQ(fresh->getPixel32(0, 0), 0u);
  auto kept = platform::BitmapData::create(5, 4, true, 0xFF112233u);
  f->paint(kept, nullptr, true);
  EXPECT_EQ(kept->getPixel32(2, 2), 0xFF112233u);  // merging keeps what was there
}

TEST_F(FlxFrameTest, FramesOfAnEvictedGraphicPaintNoPixels) {
  auto g = markedGraphic(8, 8, "gone");
  auto f = frameAt(g, 0, 0, 4, 4);
  auto turned = frameAt(g, 0, 0, 4, 4, FlxFrameAngle::ANGLE_90);
  const std::string gone = "gone";
  cache->removeByKey(&gone);
  EXPECT_TRUE(g->isDestroyed);
  EXPECT_FALSE(g->get_isLoaded());
  for (const auto& frame : {f, turned}) {
    auto out = frame->paint();
    ASSERT_TRUE(out);
    EXPECT_EQ(out->getPixel32(1, 1), 0u);
  }
  // A huge source size from content is refused, not allocated.
  f->sourceSize->set(1e12, 1e12);
  EXPECT_EQ(f->paint(), nullptr);
}

TEST_F(FlxFrameTest, ClipToKeepsTheSourceSizeAndMapsBackThroughTheTurn) {
  auto g = markedGraphic(200, 200, "g");
  auto f = frameAt(g, 100, 50, 30, 20, FlxFrameAngle::ANGLE_NEG_90);  // upright 20 × 30
  f->name = std::string("turned");
  auto r = FlxRect::get(0, 0, 10, 30);
  auto clipped = f->clipTo(r);
  EXPECT_TRUE(clipped->get_frame()->equals(FlxRect::weak(100, 50, 30, 10))) << clipped->get_frame()->toString();
  EXPECT_EQ(clipped->offset->get_x(), 0);
  EXPECT_EQ(clipped->sourceSize->get_x(), 20);
  EXPECT_EQ(*clipped->name, "turned");
  // The picture of the clipped frame is the left half of the original's.
  auto whole = f->paint(), half = clipped->paint();
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 20; ++x) EXPECT_EQ(half->getPixel32(x, y), x < 10 ? whole->getPixel32(x, y) : 0u);
  // Missing or only touching: empty, and the caller's rectangle is unchanged.
  for (auto miss : {FlxRect::get(40, 0, 5, 5), FlxRect::get(20, 0, 5, 5)}) {
    auto e = f->clipTo(miss);
    EXPECT_EQ(e->type, FlxFrameType::EMPTY);
    EXPECT_TRUE(e->get_frame()->equals(FlxRect::weak(0, 0, 0, 0)));
    EXPECT_TRUE(e->uv->equals(FlxRect::weak(0, 0, 0, 0)));
    EXPECT_EQ(miss->width, 5);
    EXPECT_TRUE(miss->x == 40 || miss->x == 20);
  }
  // Clipping an empty frame keeps its name and size.
  auto again = f->clipTo(FlxRect::get(40, 0, 5, 5))->clipTo(FlxRect::get(0, 0, 5, 5));
  EXPECT_EQ(again->type, FlxFrameType::EMPTY);
  EXPECT_EQ(*again->name, "turned");
  EXPECT_EQ(again->sourceSize->get_y(), 30);
}

TEST_F(FlxFrameTest, SubFrameToTakesTheRectanglesSize) {
  auto g = markedGraphic(64, 64, "g");
  auto f = frameAt(g, 0, 0, 16, 20);
  f->sourceSize->set(20, 20);
  f->offset->set(4, 0);
  f->cacheFrameMatrix();
  auto sub = f->subFrameTo(FlxRect::get(10, 0, 10, 20));
  EXPECT_TRUE(sub->get_frame()->equals(FlxRect::weak(6, 0, 10, 20))) << sub->get_frame()->toString();
  EXPECT_EQ(sub->offset->get_x(), 0);
  EXPECT_EQ(sub->sourceSize->get_x(), 10);
  EXPECT_FALSE(sub->name.has_value());
  // A negative offset clips as 0 but still moves the result.
  auto n = frameAt(g, 0, 0, 16, 20);
  n->offset->set(-3, 0);
  auto part = n->subFrameTo(FlxRect::get(0, 0, 8, 20));
  EXPECT_TRUE(part->get_frame()->equals(FlxRect::weak(0, 0, 8, 20))) << part->get_frame()->toString();
  EXPECT_EQ(part->offset->get_x(), -3);
  // setBorderTo trims the border on every side and keeps the name.
  f->name = std::string("b");
  auto bordered = f->setBorderTo(FlxPoint::get(2, 2));
  EXPECT_EQ(bordered->sourceSize->get_x(), 16);
  EXPECT_EQ(*bordered->name, "b");
  EXPECT_TRUE(bordered->get_frame()->equals(FlxRect::weak(0, 2, 14, 16))) << bordered->get_frame()->toString();
}

TEST_F(FlxFrameTest, TileMatricesMirrorAboutWholePixels) {
  const bool tile = FlxG::renderTile, blit = FlxG::renderBlit;
  FlxG::renderTile = true;
  FlxG::renderBlit = false;
  auto g = markedGraphic(64, 64, "g");
  auto f = frameAt(g, 3, 4, 10.7, 5);
  FlxMatrix m;
  f->prepareMatrix(m);
  EXPECT_EQ(m.a, 1);
  EXPECT_EQ(m.tx, 0);  // the tile path supplies the bitmap position itself
  f->prepareMatrix(m, FlxFrameAngle::ANGLE_0, true);
  EXPECT_EQ(m.a, -1);
  EXPECT_EQ(m.tx, 10);  // 10.7 truncated
  // A clockwise quarter turn then a left-right mirror is a transpose: over a
  // 40 × 10 source, (0, 0) stays and (40, 0) lands at (0, 40).
  f->sourceSize->set(40, 10);
  FlxMatrix r;
  f->rotateAndFlip(r, FlxFrameAngle::ANGLE_90, true);
  EXPECT_EQ(r.tx, 0);
  EXPECT_EQ(r.ty, 0);
  EXPECT_EQ(r.a * 40 + r.tx, 0);
  EXPECT_EQ(r.b * 40 + r.ty, 40);
  FlxG::renderTile = tile;
  FlxG::renderBlit = blit;
}

TEST_F(FlxFrameTest, CopyToCopiesEverythingIntoTheResult) {
  auto g = markedGraphic(64, 64, "g");
  auto f = frameAt(g, 2, 3, 10, 12, FlxFrameAngle::ANGLE_90);
  f->name = std::string("a");
  f->offset->set(1, 2);
  f->flipY = true;
  f->cacheFrameMatrix();
  auto reused = frameAt(g, 0, 0, 1, 1);
  auto copy = f->copyTo(reused);
  EXPECT_EQ(copy, reused);
  EXPECT_NE(copy->get_frame(), f->get_frame());
  EXPECT_TRUE(copy->get_frame()->equals(FlxRect::weak(2, 3, 10, 12)));
  EXPECT_EQ(copy->angle, FlxFrameAngle::ANGLE_90);
  EXPECT_TRUE(copy->flipY);
  EXPECT_EQ(copy->blitMatrix, f->blitMatrix);
  EXPECT_EQ(f->toString(), "(name: a)");
}

TEST_F(FlxFrameTest, SortByTheNumberInNames) {
  auto g = markedGraphic(4, 4, "g");
  auto named = [&](const char* n) {
    auto f = make<FlxFrame>(g);
    f->name = std::string(n);
    return f;
  };
  std::vector<Ref<FlxFrame>> frames = {named("run10.png"), named("run9.png"), named("run0x1.png"),
                                       named("runA.png"), named("runB.png")};
  FlxFrame::sort(frames, 3, 4);
  std::vector<std::string> order;
  for (auto& f : frames) order.push_back(*f->name);
  EXPECT_EQ(order, (std::vector<std::string>{"runA.png", "runB.png", "run0x1.png", "run9.png", "run10.png"}));
  EXPECT_LT(FlxFrame::sortByName(*named("a-5"), *named("a3"), 1, 0), 0);  // signs count
}

TEST_F(FlxFrameTest, DestroyedFramesAreEmptyAndSafe) {
  auto g = markedGraphic(16, 16, "g");
  auto f = frameAt(g, 0, 0, 8, 8);
  f->destroy();
  EXPECT_EQ(f->type, FlxFrameType::EMPTY);
  EXPECT_EQ(f->get_frame(), nullptr);
  EXPECT_EQ(f->paint(), nullptr);
  FlxMatrix m;
  f->prepareMatrix(m, FlxFrameAngle::ANGLE_90, true, true);
  auto clipped = f->clipTo(FlxRect::get(0, 0, 4, 4));
  EXPECT_EQ(clipped->type, FlxFrameType::EMPTY);
}
