// Nine-slice sprites: painted canvases read back pixel by pixel (the source
// image codes each pixel's own coordinates), the cache keys and use counts
// that let sprites share canvases and sections, refused sizes, and a canvas
// drawn through a camera on the GPU.

#include "engine/addons/ui/FlxUI9SliceSprite.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "NineSliceTestEnv.h"
#include "engine/addons/ui/FlxUIAssets.h"
#include "engine/graphics/FlxGraphic.h"
#include "engine/math/FlxPoint.h"
#include "platform/render/GLRenderer.h"
#include "runtime/Reflect.h"
#include "tests/fixtures/CameraCapture.h"
#include "tests/fixtures/TraceCapture.h"

namespace {

using Sprite = FlxUI9SliceSprite;
constexpr const char* SKIN = "test/skin.png";

class FlxUI9SliceSpriteTest : public NineSliceTestEnv {
 protected:
  // A sprite of the 16 × 16 coded skin (slices 4, 4, 7, 7) at w × h.
  Ref<Sprite> skin(double w, double h, int32_t tile = Sprite::TILE_NONE, double x = 0, double y = 0) {
    if (!FlxG::bitmap->checkCache(SKIN)) cacheImage(SKIN);
    Sprite::Options o;
    o.tile = tile;
    return make<Sprite>(x, y, SKIN, platform::Rectangle(0, 0, w, h), o);
  }
};

}  // namespace

// 16 × 16 source cut at 4 and 7: the corners are 4 or 9 pixels, the edges
// and middle 3. At 22 × 19 the top edge spans 9 = 3 × 3 pixels and the left
// edge 6 = 3 × 2, so stretching repeats each source pixel 3 (or 2) times and
// tiling repeats the 3-pixel run.
TEST_F(FlxUI9SliceSpriteTest, CornersAreCopiedAndEdgesAndMiddleStretchOrRepeatByTileMode) {
  struct Case {
    const char* name;
    int32_t tile;
    const char* topRow;      // row 0, all 22 columns
    const char* leftColumn;  // column 0, all 19 rows
    const char* middleRow;   // row 4, columns 4 to 12 (the middle's first row)
    const char* middleColumn;  // column 4, rows 4 to 9
  };
  const Case cases[] = {
      {"none", Sprite::TILE_NONE, "0123444555666789abcdef", "0123445566789abcdef", "444555666", "445566"},
      {"h", Sprite::TILE_H, "0123456456456789abcdef", "0123445566789abcdef", "456456456", "445566"},
      {"v", Sprite::TILE_V, "0123444555666789abcdef", "0123456456789abcdef", "444555666", "456456"},
      {"both", Sprite::TILE_BOTH, "0123456456456789abcdef", "0123456456789abcdef", "456456456", "456456"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = skin(22, 19, c.tile);
    ASSERT_TRUE(s->get_graphic());
    platform::BitmapData& canvas = canvasOf(*s);
    ASSERT_EQ(canvas.width(), 22);
    ASSERT_EQ(canvas.height(), 19);
    EXPECT_EQ(s->frameWidth, 22);
    EXPECT_DOUBLE_EQ(s->get_height(), 19);
    EXPECT_EQ(rowSources(canvas, 0, 0, 22), c.topRow);
    EXPECT_EQ(columnSources(canvas, 0, 0, 19), c.leftColumn);
    EXPECT_EQ(rowSources(canvas, 4, 4, 13), c.middleRow);
    EXPECT_EQ(columnSources(canvas, 4, 4, 10), c.middleColumn);
    // Corners keep their own pixels, rows included.
    EXPECT_EQ(canvas.getPixel32(21, 18), coded(15, 15));
    EXPECT_EQ(canvas.getPixel32(13, 10), coded(7, 7));
    EXPECT_EQ(canvas.getPixel32(3, 12), coded(3, 9));
    s->destroy();
  }
}

TEST_F(FlxUI9SliceSpriteTest, ARepeatedEdgeIsClippedWhereItOverrunsItsPiece) {
  // The top piece is 10 wide at 23 × 19: the 3-pixel run at 0, 3, 6 and 9,
  // the last copy cut to 1 pixel.
  auto s = skin(23, 19, Sprite::TILE_H);
  EXPECT_EQ(rowSources(canvasOf(*s), 0, 4, 14), "4564564564");
  EXPECT_EQ(rowSources(canvasOf(*s), 0, 14, 23), "789abcdef");
}

TEST_F(FlxUI9SliceSpriteTest, AStretchedPieceHasThePixelsTheRendererDrawsThroughTheScale) {
  ASSERT_NE(platform::GLRenderer::shared(), nullptr);
  struct Case {
    int sw, sh, dw, dh;
  };
  const Case cases[] = {{3, 2, 10, 7}, {5, 3, 7, 11}, {7, 4, 3, 2}, {1, 1, 9, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.sw) + "x" + std::to_string(c.sh) + " to " + std::to_string(c.dw) + "x" +
                 std::to_string(c.dh));
    auto source = codedImage(c.sw, c.sh);
    auto painted = platform::BitmapData::create(c.dw, c.dh, true, 0);
    Sprite::bitmapFillRect(*painted, platform::Rectangle(0, 0, c.dw, c.dh), *source);
    auto drawn = platform::BitmapData::create(c.dw, c.dh, true, 0);
    platform::Matrix m;
    m.scale(double(c.dw) / c.sw, double(c.dh) / c.sh);
    drawn->draw(*source, &m);
    for (int y = 0; y < c.dh; ++y)
      for (int x = 0; x < c.dw; ++x) ASSERT_EQ(painted->getPixel32(x, y), drawn->getPixel32(x, y)) << x << "," << y;
  }
}

TEST_F(FlxUI9SliceSpriteTest, CornersOverlapInPaintingOrderWhenTheSizeIsBelowTheCorners) {
  auto image = cacheImage(SKIN);
  image->setPixel32(7, 7, 0x00123456u);  // the bottom-right corner's first pixel is transparent
  {
    // 10 × 10: top.left at (0, 0), top.right (9 wide) at (1, 0), bottom.left
    // (9 high) at (0, 1), bottom.right at (1, 1); nothing else paints.
    auto s = skin(10, 10);
    platform::BitmapData& c = canvasOf(*s);
    EXPECT_EQ(c.getPixel32(0, 0), coded(0, 0));
    EXPECT_EQ(c.getPixel32(5, 0), coded(11, 0));   // top.right over top.left
    EXPECT_EQ(c.getPixel32(0, 5), coded(0, 11));   // bottom.left
    EXPECT_EQ(c.getPixel32(1, 1), 0x00123456u);    // bottom.right last, its transparent pixel too
    EXPECT_EQ(c.getPixel32(9, 9), coded(15, 15));
    EXPECT_EQ(c.getPixel32(4, 2), coded(10, 8));   // bottom.right over top.right
    EXPECT_EQ(c.getPixel32(4, 0), coded(10, 0));   // top.right where bottom.right does not reach
  }
  {
    // Only the width too small: the left and right edges still paint.
    auto s = skin(10, 30);
    platform::BitmapData& c = canvasOf(*s);
    EXPECT_EQ((c.getPixel32(0, 12) >> 16) & 0xFF, 0u);   // left edge, source column 0
    EXPECT_EQ((c.getPixel32(5, 12) >> 16) & 0xFF, 11u);  // right edge over it from x = 1
    const uint32_t leftRow = (c.getPixel32(0, 12) >> 8) & 0xFF;
    EXPECT_TRUE(leftRow >= 4 && leftRow <= 6) << leftRow;
  }
}

// Grids reaching past the image (from a layout file) cut no more than the
// image holds: each paints what the grid cut at the image's edges paints, and
// no cached section is larger than the 16 × 16 image.
TEST_F(FlxUI9SliceSpriteTest, ASliceGridReachingPastTheImageIsCutAtItsEdges) {
  cacheImage(SKIN);
  struct Case {
    std::vector<int32_t> given, withinImage;
  };
  const Case cases[] = {
      {{0, 0, 16000, 16000}, {0, 0, 16, 16}},
      {{-5, -5, 7, 7}, {0, 0, 7, 7}},
      {{4, 4, 7, 40}, {4, 4, 7, 16}},
  };
  auto paint = [](const std::vector<int32_t>& slice) {
    Sprite::Options o;
    o.slice9 = slice;
    return make<Sprite>(0, 0, SKIN, platform::Rectangle(0, 0, 30, 24), o);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.given));
    auto given = paint(c.given);
    ASSERT_TRUE(given->get_graphic());
    ASSERT_TRUE(Sprite::sectionCache);
    for (const auto& [key, section] : *Sprite::sectionCache) {
      EXPECT_LE(section->width(), 16) << key;
      EXPECT_LE(section->height(), 16) << key;
    }
    auto within = paint(c.withinImage);
    ASSERT_TRUE(within->get_graphic());
    platform::BitmapData &a = canvasOf(*given), &b = canvasOf(*within);
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 30; ++x) ASSERT_EQ(a.getPixel32(x, y), b.getPixel32(x, y)) << x << "," << y;
    given->destroy();
    within->destroy();
  }
}

TEST_F(FlxUI9SliceSpriteTest, SizesBelowOneBecomeOneAndAbsurdSizesAreRefusedBeforeAnythingIsMade) {
  struct Case {
    const char* name;
    double w, h;
    int canvasW, canvasH;  // 0: refused
  };
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {{"half and zero", 0.5, 0, 1, 1}, {"negative", -5, 3, 1, 3}, {"fraction", 12.9, 7.2, 12, 7},
                        {"NaN", nan, 10, 0, 0},         {"infinite", 100, inf, 0, 0}, {"beyond the limit", 20000, 10, 0, 0},
                        {"too many pixels", 16384, 16384 + 1, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = skin(30, 30);
    Ref<FlxGraphic> before = s->get_graphic();
    const int32_t cut = Sprite::bitmapsCreated;
    TraceCapture traces;
    s->resize(c.w, c.h);
    if (c.canvasW == 0) {
      EXPECT_EQ(s->get_graphic(), before);
      EXPECT_DOUBLE_EQ(s->get_width(), 30);
      EXPECT_EQ(Sprite::bitmapsCreated, cut);
      EXPECT_TRUE(traces.mentions("refused"));
    } else {
      EXPECT_EQ(canvasOf(*s).width(), c.canvasW);
      EXPECT_EQ(canvasOf(*s).height(), c.canvasH);
    }
    s->destroy();
  }
}

TEST_F(FlxUI9SliceSpriteTest, KeysNameTheImageSlicesSizeTileModeAndSmoothing) {
  const std::string chrome = FlxUIAssets::IMG_CHROME;
  cacheImage(chrome);
  auto s = make<Sprite>(0, 0, FlxGraphicSource(), platform::Rectangle(0, 0, 120, 40));
  ASSERT_TRUE(s->get_graphic());
  EXPECT_EQ(s->_asset_id, chrome);
  EXPECT_EQ(s->get_graphic()->key, "engine/ui/img/chrome.png_4,4,7,7_120x40_0_false");
  EXPECT_EQ(s->paintScale9_id, "engine/ui/img/chrome.png_4,4,7,7_(x: 0 | y: 0 | w: 120 | h: 40)");
  ASSERT_TRUE(Sprite::cacheCounter);
  const Sprite::CounterEntry& entry = Sprite::cacheCounter->at(s->paintScale9_id);
  EXPECT_EQ(entry.useCount, 1);
  ASSERT_TRUE(entry.subKeys);
  ASSERT_EQ(entry.subKeys->size(), 9u);
  EXPECT_EQ((*entry.subKeys)[0], "engine/ui/img/chrome.png_0_0_4_4_");
  EXPECT_EQ((*entry.subKeys)[1], "engine/ui/img/chrome.png_4_0_3_4_");
  EXPECT_EQ((*entry.subKeys)[8], "engine/ui/img/chrome.png_7_7_9_9_");
  EXPECT_EQ(Sprite::sectionCache->size(), 9u);
  EXPECT_EQ(Sprite::bitmapsCreated, 9);

  // A fractional width: the canvas is truncated, the paint id keeps the
  // fraction; a later size that truncates alike reuses the canvas.
  s->resize(100.5, 40);
  EXPECT_EQ(s->get_graphic()->key, "engine/ui/img/chrome.png_4,4,7,7_100x40_0_false");
  EXPECT_EQ(s->paintScale9_id, "engine/ui/img/chrome.png_4,4,7,7_(x: 0 | y: 0 | w: 100.5 | h: 40)");
  Ref<FlxGraphic> canvas = s->get_graphic();
  s->resize(100.7, 40);
  EXPECT_EQ(s->get_graphic(), canvas);
  EXPECT_EQ(s->paintScale9_id, "engine/ui/img/chrome.png_4,4,7,7_(x: 0 | y: 0 | w: 100.5 | h: 40)");
  EXPECT_EQ(Sprite::bitmapsCreated, 9);  // every size reused the cut sections

  Sprite::Options smooth;
  smooth.tile = Sprite::TILE_BOTH;
  smooth.smooth = true;
  smooth.slice9 = std::vector<int32_t>{2, 3, 9, 10};
  auto t = make<Sprite>(0, 0, chrome, platform::Rectangle(0, 0, 30, 20), smooth);
  EXPECT_EQ(t->get_graphic()->key, "engine/ui/img/chrome.png_2,3,9,10_30x20_17_true");
}

TEST_F(FlxUI9SliceSpriteTest, SpritesOfOneSkinAndSizeShareACanvasThatGoesWithItsLastSprite) {
  auto a = skin(40, 20);
  auto b = skin(40, 20);
  ASSERT_TRUE(a->get_graphic());
  EXPECT_EQ(b->get_graphic(), a->get_graphic());  // the second one painted nothing
  EXPECT_EQ(b->paintScale9_id, "");
  EXPECT_EQ(Sprite::bitmapsCreated, 9);
  EXPECT_EQ(a->get_graphic()->get_useCount(), 2);
  const std::string key = a->get_graphic()->key, id = a->paintScale9_id;
  b->resize(40, 20);  // its own size again: a lookup only
  EXPECT_EQ(Sprite::bitmapsCreated, 9);
  EXPECT_EQ(b->paintScale9_id, "");

  a->destroy();  // the id's only holder: its sections leave
  EXPECT_EQ(Sprite::cacheCounter->count(id), 0u);
  EXPECT_TRUE(Sprite::sectionCache->empty());
  EXPECT_TRUE(FlxG::bitmap->checkCache(key));  // b still shows the canvas
  b->destroy();
  EXPECT_FALSE(FlxG::bitmap->checkCache(key));

  // A sprite resized away lets go of its old canvas, and of the old id.
  auto c = skin(40, 20);
  const std::string first = c->get_graphic()->key, firstId = c->paintScale9_id;
  c->resize(50, 20);
  EXPECT_FALSE(FlxG::bitmap->checkCache(first));
  EXPECT_EQ(Sprite::cacheCounter->count(firstId), 0u);
  EXPECT_EQ(Sprite::cacheCounter->at(c->paintScale9_id).useCount, 1);
  c->destroy();
  c->destroy();  // a second destroy releases nothing more
  EXPECT_TRUE(Sprite::cacheCounter->empty());
  EXPECT_TRUE(Sprite::sectionCache->empty());
}

TEST_F(FlxUI9SliceSpriteTest, WithoutTheSectionCacheEveryPaintCutsAllNineSections) {
  Sprite::useSectionCache = false;
  auto s = skin(30, 30);
  EXPECT_EQ(Sprite::bitmapsCreated, 9);
  s->resize(31, 30);
  EXPECT_EQ(Sprite::bitmapsCreated, 18);
  EXPECT_FALSE(Sprite::sectionCache && !Sprite::sectionCache->empty());
  EXPECT_EQ(rowSources(canvasOf(*s), 0, 0, 4), "0123");
}

TEST_F(FlxUI9SliceSpriteTest, BitmapsShareByTheirIdAndNamelessBitmapsNeverShowEachOther) {
  auto one = codedImage(16, 16, 1), two = codedImage(16, 16, 2);
  const platform::Rectangle size(0, 0, 20, 20);
  auto tag = [](Sprite& s, int x, int y) { return canvasOf(s).getPixel32(x, y) & 0xFF; };

  auto a = make<Sprite>(0, 0, one, size);
  auto b = make<Sprite>(0, 0, two, size);
  EXPECT_EQ(tag(*a, 0, 0), 1u);
  EXPECT_EQ(tag(*a, 10, 10), 1u);
  EXPECT_EQ(tag(*b, 0, 0), 2u);
  EXPECT_EQ(tag(*b, 10, 10), 2u);
  EXPECT_NE(a->get_graphic(), b->get_graphic());

  Sprite::Options named;
  named.id = "shared";
  auto c = make<Sprite>(0, 0, one, size, named);
  auto d = make<Sprite>(0, 0, two, size, named);
  EXPECT_EQ(d->get_graphic(), c->get_graphic());  // one name, one canvas
  EXPECT_EQ(c->get_graphic()->key, "shared_4,4,7,7_20x20_0_false");
}

TEST_F(FlxUI9SliceSpriteTest, TheResizePointStaysInPlace) {
  auto s = skin(20, 20, Sprite::TILE_NONE, 10, 10);
  Ref<FlxPoint> centre = FlxPoint::get(0.5, 0.5);
  s->set_resize_point(centre);
  EXPECT_NE(s->get_resize_point(), centre);  // the sprite keeps its own copy
  s->resize(40, 30);
  EXPECT_DOUBLE_EQ(s->get_x(), 0);  // the centre (20, 20) stays
  EXPECT_DOUBLE_EQ(s->get_y(), 5);
  centre->set(1, 0);
  s->set_resize_point(centre);
  s->resize(30, 40);  // the top-right corner (40, 5) stays
  EXPECT_DOUBLE_EQ(s->get_x() + s->get_width(), 40);
  EXPECT_DOUBLE_EQ(s->get_y(), 5);
  centre->put();
}

TEST_F(FlxUI9SliceSpriteTest, ADeferredSpriteTakesItsSizeAndPaintsAtItsFirstResize) {
  Sprite::Options o;
  o.defer = true;
  o.ratio = 2;
  cacheImage(SKIN);
  auto s = make<Sprite>(0, 0, SKIN, platform::Rectangle(0, 0, 100, 30), o);
  EXPECT_FALSE(s->get_graphic());
  EXPECT_DOUBLE_EQ(s->get_width(), 100);
  EXPECT_DOUBLE_EQ(s->get_height(), 50);  // the height follows the width at 2:1
  EXPECT_EQ(Sprite::bitmapsCreated, 0);
  s->resize(60, 60);
  ASSERT_TRUE(s->get_graphic());
  EXPECT_EQ(canvasOf(*s).width(), 60);
  EXPECT_EQ(canvasOf(*s).height(), 30);
}

TEST_F(FlxUI9SliceSpriteTest, SliceTextsReadFourIntegers) {
  struct Case {
    const char* text;
    bool valid;
    std::vector<int32_t> ints;
  };
  const Case cases[] = {{"6,6,11,11", true, {6, 6, 11, 11}},
                        {"a,6,11,11", true, {0, 6, 11, 11}},
                        {" 2, 3 ,4,5", true, {2, 3, 4, 5}},
                        {"1,2,3", false, {}},
                        {"1,2,3,4,5", false, {}},
                        {"", false, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto ints = Sprite::getRectIntsFromString(c.text);
    auto rect = Sprite::getRectFromString(c.text);
    ASSERT_EQ(ints.has_value(), c.valid);
    ASSERT_EQ(rect.has_value(), c.valid);
    if (!c.valid) continue;
    EXPECT_EQ(*ints, c.ints);
    EXPECT_EQ(rect->x, c.ints[0]);
    EXPECT_EQ(rect->y, c.ints[1]);
    EXPECT_EQ(rect->width, c.ints[2]);
    EXPECT_EQ(rect->height, c.ints[3]);
  }
}

TEST_F(FlxUI9SliceSpriteTest, ThePaintedSkinShowsThroughTheCamera) {
  ASSERT_NE(platform::GLRenderer::shared(), nullptr);
  bt_test::useUnitScaleMode();
  camera = make<FlxCamera>(0, 0, 40, 30);
  camera->bgColor = 0xFF000000u;
  FlxCamera::_defaultCameras = std::make_shared<FlxCameraList>(FlxCameraList{camera});
  FlxG::camera = camera;
  auto s = skin(22, 19, Sprite::TILE_H, 5, 6);
  bt_test::beginCameraFrame(*camera);
  s->draw();
  auto px = bt_test::captureCamera(*camera);
  ASSERT_TRUE(px);
  EXPECT_EQ(px->getPixel32(5, 6), coded(0, 0));
  EXPECT_EQ(px->getPixel32(5 + 21, 6 + 18), coded(15, 15));
  EXPECT_EQ(px->getPixel32(5 + 7, 6), coded(4, 0));  // the repeated top edge
  EXPECT_EQ(px->getPixel32(4, 6), 0xFF000000u);      // nothing outside the sprite
  EXPECT_EQ(px->getPixel32(5 + 22, 6), 0xFF000000u);
}

TEST_F(FlxUI9SliceSpriteTest, ScriptsMakeAndReadTheSpriteByName) {
  cacheImage(SKIN);
  auto size = FlxRect::get(0, 0, 24, 18);
  const std::vector<Dynamic> args{Dynamic(3.0), Dynamic(4.0), Dynamic(SKIN), Dynamic(Ref<Object>(size.get())),
                                  Dynamic::array({Dynamic(4), Dynamic(4), Dynamic(7), Dynamic(7)}),
                                  Dynamic(Sprite::TILE_V)};
  Ref<Object> made = Reflect::createInstance("engine.addons.ui.FlxUI9SliceSprite", Args(args));
  auto* s = dynamic_cast<Sprite*>(made.get());
  ASSERT_NE(s, nullptr);
  Dynamic d(made);
  EXPECT_EQ(Reflect::field(d, "_tile").asInt(), Sprite::TILE_V);
  EXPECT_EQ(Reflect::field(d, "_asset_id").asString(), SKIN);
  EXPECT_EQ(canvasOf(*s).width(), 24);
  const std::vector<Dynamic> size30x20{Dynamic(30.0), Dynamic(20.0)};
  Reflect::callMethod(d, "resize", Args(size30x20));
  EXPECT_EQ(canvasOf(*s).width(), 30);
  Dynamic counter = Reflect::field(Dynamic(&Sprite::staticClass()), "cacheCounter");
  EXPECT_EQ(counter.get(s->paintScale9_id).get("useCount").asInt(), 1);
  EXPECT_EQ(Reflect::field(Dynamic(&Sprite::staticClass()), "bitmapsCreated").asInt(), 9);
  const std::vector<Dynamic> notASize{Dynamic(0.0), Dynamic(0.0), Dynamic(SKIN), Dynamic("not a size")};
  EXPECT_THROW(Reflect::createInstance("engine.addons.ui.FlxUI9SliceSprite", Args(notASize)), Error);

  // The painting functions by name.
  auto canvas = platform::BitmapData::create(22, 19, true, 0);
  size->set(0, 0, 22, 19);
  const Dynamic cls(&Sprite::staticClass());
  const std::vector<Dynamic> paintArgs{Dynamic(Ref<Object>(canvas.get())), Dynamic(SKIN),
                                       Dynamic::array({Dynamic(4), Dynamic(4), Dynamic(7), Dynamic(7)}),
                                       Dynamic(Ref<Object>(size.get()))};
  EXPECT_EQ(Reflect::callMethod(cls, "paintScale9", Args(paintArgs)).asString(),
            "test/skin.png_4,4,7,7_(x: 0 | y: 0 | w: 22 | h: 19)");
  EXPECT_EQ(rowSources(*canvas, 0, 0, 22), "0123444555666789abcdef");
  const std::vector<Dynamic> wrong{Dynamic("not a bitmap"), Dynamic::record({{"width", Dynamic(4)}}), Dynamic()};
  EXPECT_THROW(Reflect::callMethod(cls, "bitmapFillRect", Args(wrong)), Error);
  size->put();
}
