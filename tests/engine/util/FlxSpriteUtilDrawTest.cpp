/*
 * Draws shapes and masks into small sprites and checks the outcome by reading single pixels back,
 * or by listing the commands left in the shared flashGfx. That list holds just the latest drawing,
 * so it has to be read before the next draw call. Style records are handed over by pointer and
 * completed by the call, so they are checked afterwards as well. The closing test repeats part of
 * this through reflection, with script records in place of the C++ structs.
 */
#include <gtest/gtest.h>

#include <vector>

#include "../SpriteTestEnv.h"
#include "engine/FlxSprite.h"
#include "engine/math/FlxPoint.h"
#include "engine/util/FlxSpriteUtil.h"
#include "platform/Graphics.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kGreen = 0xFF00FF00u;

// Shifts of 24, 16, 8 and 0 pick alpha, red, green and blue.
int channel(uint32_t argb, int shift) { return int((argb >> shift) & 0xFF); }
// A threshold instead of equality accepts pixels that smoothing at a shape's edge has slightly
// darkened. Alpha is not looked at.
bool isWhite(uint32_t argb) { return channel(argb, 16) > 200 && channel(argb, 8) > 200 && channel(argb, 0) > 200; }

class FlxSpriteUtilDrawTest : public SpriteTestEnv {
 protected:
  // Clears dirty after the graphic is made, so that a true value later can be put down to the
  // drawing call under test.
  Ref<FlxSprite> canvasSprite(int w, int h, uint32_t color) {
    auto s = FlxSprite::create();
    s->makeGraphic(w, h, color, true);
    s->dirty = false;
    return s;
  }
  static uint32_t px(FlxSprite& s, int x, int y) { return s.get_pixels()->getPixel32(x, y); }
  // Copies the command kinds without their coordinates. Since flashGfx is shared by all sprites,
  // the result describes the latest drawing, whichever sprite it went to.
  static std::vector<platform::Graphics::Kind> recorded() {
    std::vector<platform::Graphics::Kind> kinds;
    for (const auto& c : FlxSpriteUtil::flashGfx->commands()) kinds.push_back(c.kind);
    return kinds;
  }
};

using Kind = platform::Graphics::Kind;

TEST_F(FlxSpriteUtilDrawTest, CircleDefaultsToTheFrameCentreAndHalfItsSmallerSide) {
  auto s = canvasSprite(100, 60, kBlack);
  s->setPosition(300, 200);  // the centre is taken relative to the sprite
  // With no arguments the centre is (100 / 2, 60 / 2) = (50, 30) and the radius 60 / 2 = 30. The
  // position (300, 200) must not enter into it, or the circle would land outside the bitmap.
  FlxSpriteUtil::drawCircle(s.get());
  EXPECT_TRUE(s->dirty);
  EXPECT_TRUE(isWhite(px(*s, 50, 30)));
  EXPECT_TRUE(isWhite(px(*s, 22, 30)));   // 28 left of the centre
  EXPECT_EQ(px(*s, 18, 30), kBlack);      // 32 left: outside radius 30
  EXPECT_TRUE(isWhite(px(*s, 50, 2)));
  EXPECT_EQ(px(*s, 2, 2), kBlack);

  auto t = canvasSprite(100, 60, kBlack);
  // -1 asks for the default on that axis alone: y becomes 30 while x stays 10. With radius 5, the
  // pixel at y 22 is 8 away and stays black.
  FlxSpriteUtil::drawCircle(t.get(), 10, -1, 5);
  EXPECT_TRUE(isWhite(px(*t, 10, 30)));
  EXPECT_EQ(px(*t, 10, 22), kBlack);
  EXPECT_EQ(px(*t, 50, 30), kBlack);
}

TEST_F(FlxSpriteUtilDrawTest, NoFillAndNoLineDrawsNothingButStillMarksDirty) {
  auto s = canvasSprite(16, 16, kGreen);
  // A fill colour of 0 leaves out BeginFill, yet the shape and EndFill are still recorded and the
  // sprite is still marked dirty.
  FlxSpriteUtil::drawRect(s.get(), 0, 0, 10, 10, 0);
  EXPECT_TRUE(s->dirty);
  EXPECT_EQ(px(*s, 5, 5), kGreen);
  EXPECT_EQ(recorded(), (std::vector<Kind>{Kind::DrawRect, Kind::EndFill}));

  // Alpha 0 with a colour still begins a (see-through) fill; only 0 means none.
  FlxSpriteUtil::drawRect(s.get(), 0, 0, 10, 10, 0x00FF0000u);
  // None of the earlier rectangle's commands are left, because each drawing starts from an empty
  // recording.
  EXPECT_EQ(recorded(), (std::vector<Kind>{Kind::BeginFill, Kind::DrawRect, Kind::EndFill}));
  EXPECT_EQ(px(*s, 5, 5), kGreen);
}

TEST_F(FlxSpriteUtilDrawTest, LinesAreWhiteOnePixelByDefaultAndRecordsGainTheDefaults) {
  auto s = canvasSprite(24, 16, kBlack);
  // y 5.5 is the middle of row 5, so a stroke one pixel thick covers exactly that row. On a whole
  // number it would straddle two rows and be blended into both.
  FlxSpriteUtil::drawLine(s.get(), 0, 5.5, 24, 5.5);
  EXPECT_TRUE(isWhite(px(*s, 12, 5)));
  EXPECT_EQ(px(*s, 12, 7), kBlack);
  EXPECT_EQ(px(*s, 12, 3), kBlack);

  auto t = canvasSprite(24, 16, kBlack);
  LineStyle thick;
  // Thickness 4 around y 8 spans 6 to 10, which is rows 6, 7, 8 and 9.
  thick.thickness = 4;
  FlxSpriteUtil::drawLine(t.get(), 0, 8, 24, 8, &thick);
  for (int y : {6, 7, 8, 9}) EXPECT_TRUE(isWhite(px(*t, 12, y))) << "row " << y;
  EXPECT_EQ(px(*t, 12, 12), kBlack);
  // The call writes its defaults into the caller's record. Fields already set keep their value, so
  // the thickness stays 4 while the other three are filled in.
  EXPECT_EQ(thick.color, kWhite);
  EXPECT_EQ(thick.thickness, 4.0);
  EXPECT_EQ(thick.pixelHinting, false);
  EXPECT_EQ(thick.miterLimit, 3.0);
}

TEST_F(FlxSpriteUtilDrawTest, OutlineWithoutColourIsBlackAndTheColourStaysAbsent) {
  auto s = canvasSprite(20, 20, kWhite);
  LineStyle outline;
  // With no fill but an outline, the stroke around x 2.5 covers column 2, and the inside keeps the
  // sprite's white.
  FlxSpriteUtil::drawRect(s.get(), 2.5, 2.5, 10, 10, 0, &outline);
  EXPECT_EQ(channel(px(*s, 2, 7), 16), 0);   // left edge
  EXPECT_EQ(px(*s, 7, 7), kWhite);            // no fill inside
  EXPECT_EQ(outline.thickness, 1.0);
  EXPECT_EQ(outline.pixelHinting, false);
  EXPECT_EQ(outline.miterLimit, 3.0);
  // drawLine writes white into a missing colour, but a shape's outline leaves it absent and draws
  // in black. Reusing one record for both therefore gives different results depending on which
  // call comes first.
  EXPECT_FALSE(outline.color.has_value());
}

TEST_F(FlxSpriteUtilDrawTest, PolygonIsAnOpenPathAndTheListIsKept) {
  auto s = canvasSprite(16, 16, kBlack);
  std::vector<Ref<FlxPoint>> points{FlxPoint::get(2.5, 2.5), FlxPoint::get(12.5, 2.5), FlxPoint::get(12.5, 12.5)};
  // Kept for comparison after the call, which must neither empty nor reorder the caller's list.
  const std::vector<Ref<FlxPoint>> before = points;
  LineStyle line;
  line.color = kWhite;
  FlxSpriteUtil::drawPolygon(s.get(), points, 0, &line);
  // The path runs along row 2 and then down column 12. Pixel (7, 7) lies on the straight way back
  // from (12.5, 12.5) to (2.5, 2.5), so it would turn white if the path were closed.
  EXPECT_TRUE(isWhite(px(*s, 7, 2)));    // first segment
  EXPECT_TRUE(isWhite(px(*s, 12, 7)));   // second segment
  EXPECT_EQ(px(*s, 7, 7), kBlack);       // no closing diagonal
  EXPECT_EQ(points, before);
  // Two LineTo commands for three points: the first point is the MoveTo. EndFill is there although
  // no fill was begun.
  EXPECT_EQ(recorded(), (std::vector<Kind>{Kind::LineStyle, Kind::MoveTo, Kind::LineTo, Kind::LineTo, Kind::EndFill}));

  // An empty list records no path and reads nothing.
  FlxSpriteUtil::drawPolygon(s.get(), {});
  EXPECT_EQ(recorded(), (std::vector<Kind>{Kind::BeginFill, Kind::EndFill}));
}

TEST_F(FlxSpriteUtilDrawTest, TriangleAndRoundedShapesFillTheirArea) {
  auto s = canvasSprite(40, 40, kBlack);
  // At y 2 the triangle is only about two pixels wide around x 10, so (1, 2) stays black.
  FlxSpriteUtil::drawTriangle(s.get(), 0, 0, 20);  // apex (10, 0), base y 20
  EXPECT_TRUE(isWhite(px(*s, 10, 15)));
  EXPECT_EQ(px(*s, 1, 2), kBlack);
  // The shapes pile up on one bitmap. This square starts at (20, 20), where the triangle's base
  // ends, so that corner pixel is still black and shows the rounding.
  FlxSpriteUtil::drawRoundRect(s.get(), 20, 20, 20, 20, 10, 10, kGreen);
  EXPECT_EQ(px(*s, 30, 30), kGreen);
  EXPECT_EQ(px(*s, 20, 20), kBlack);  // the rounded corner leaves the corner pixel
  // The arguments give the bounding box, not the centre: 16 by 8 from (0, 24) puts the centre at
  // (8, 28), and the box corner stays outside the ellipse.
  FlxSpriteUtil::drawEllipse(s.get(), 0, 24, 16, 8, 0xFF0000FFu);
  EXPECT_EQ(px(*s, 8, 28), 0xFF0000FFu);
  EXPECT_EQ(px(*s, 0, 24), kBlack);
}

TEST_F(FlxSpriteUtilDrawTest, FillReplacesPixelsAndMarksDirtyOnlyForSeparateFramePixels) {
  auto s = canvasSprite(8, 8, kWhite);
  // When the frame shares the sprite's bitmap, the fill shows in it at once and dirty stays false.
  // A separate frame bitmap, as in the second half, would be out of date, so there the sprite is
  // marked.
  s->framePixels = s->get_pixels();
  FlxSpriteUtil::fill(s.get(), 0x8000FF00u);
  EXPECT_EQ(px(*s, 3, 3), 0x8000FF00u);  // stored as is, not blended
  EXPECT_FALSE(s->dirty);

  auto t = canvasSprite(8, 8, kWhite);
  t->framePixels = platform::BitmapData::create(8, 8);
  FlxSpriteUtil::fill(t.get(), 0);
  // Blending a transparent colour over white would have left white; reading 0 shows that the
  // pixels are overwritten.
  EXPECT_EQ(px(*t, 0, 0), 0u);
  EXPECT_TRUE(t->dirty);
}

TEST_F(FlxSpriteUtilDrawTest, DrawStylesGainSmoothingAndPlaceTheDrawing) {
  auto s = canvasSprite(20, 20, kBlack);
  DrawStyle style;
  // The matrix moves by 10 in x, so a rectangle from 0 to 5 lands on columns 10 to 14.
  style.matrix = platform::Matrix(1, 0, 0, 1, 10, 0);
  FlxSpriteUtil::drawRect(s.get(), 0, 0, 5, 5, kWhite, nullptr, &style);
  EXPECT_EQ(style.smoothing, false);
  EXPECT_EQ(px(*s, 12, 2), kWhite);
  EXPECT_EQ(px(*s, 2, 2), kBlack);

  DrawStyle clipped;
  // The clip covers rows 10 to 19, so a rectangle over the whole sprite colours just the lower
  // half.
  clipped.clipRect = platform::Rectangle(0, 10, 20, 10);
  FlxSpriteUtil::drawRect(s.get(), 0, 0, 20, 20, kGreen, nullptr, &clipped);
  EXPECT_EQ(px(*s, 2, 15), kGreen);
  EXPECT_EQ(px(*s, 2, 2), kBlack);
}

TEST_F(FlxSpriteUtilDrawTest, SpritesWithoutPixelsAreNeverDrawnInto) {
  // Made without canvasSprite, so there are no pixels to draw into. The calls hand their argument
  // back, a null one included, and chained code keeps working.
  auto bare = make<FlxSprite>();
  EXPECT_EQ(FlxSpriteUtil::drawCircle(bare.get()), bare.get());
  EXPECT_EQ(FlxSpriteUtil::fill(bare.get(), kWhite), bare.get());
  EXPECT_EQ(FlxSpriteUtil::drawRect(nullptr, 0, 0, 4, 4), nullptr);
}

TEST_F(FlxSpriteUtilDrawTest, AlphaMasksTakeColoursFromOneImageAndAlphaFromTheOther) {
  auto source = platform::BitmapData::create(4, 4, true, 0xFFFF0000u);
  auto mask = platform::BitmapData::create(4, 4, true, 0);
  // The left two columns get alpha 0x80 and the right two stay at 0.
  mask->fillRect(platform::Rectangle(0, 0, 2, 4), 0x80FFFFFFu);
  auto out = make<FlxSprite>();
  EXPECT_EQ(FlxSpriteUtil::alphaMask(out.get(), Dynamic(source), Dynamic(mask)), out.get());
  // Red comes from the source and 0x80 from the mask; the mask's own white is dropped.
  EXPECT_EQ(px(*out, 0, 0), 0x80FF0000u);
  // Only alpha is compared here, since a fully transparent pixel need not keep its colour.
  EXPECT_EQ(channel(px(*out, 3, 0), 24), 0);
  EXPECT_EQ(source->getPixel32(0, 0), 0xFFFF0000u);  // the source is copied, not changed

  auto untouched = make<FlxSprite>();
  // A source that can't be loaded gives null instead of the output sprite, which is left without a
  // graphic.
  EXPECT_EQ(FlxSpriteUtil::alphaMask(untouched.get(), Dynamic("no/such/image.png"), Dynamic(mask)), nullptr);
  EXPECT_FALSE(untouched->get_graphic());

  // The sprite form masks the whole bitmap, whatever the hit box: smaller
  // than the pixels or larger.
  for (double hitWidth : {2.0, 4.0, 9.0}) {
    SCOPED_TRACE(hitWidth);
    auto sprite = canvasSprite(4, 4, 0xFF0000FFu);
    sprite->setSize(hitWidth, 4);
    auto maskSprite = canvasSprite(4, 4, 0);
    maskSprite->get_pixels()->fillRect(platform::Rectangle(0, 0, 4, 2), 0x40FFFFFFu);
    auto output = make<FlxSprite>();
    EXPECT_EQ(FlxSpriteUtil::alphaMaskFlxSprite(sprite.get(), maskSprite.get(), output.get()), output.get());
    // Both outer columns are read: if the hit box set the masked width, a width of 2 would lose
    // column 3.
    for (int x : {0, 3}) {
      EXPECT_EQ(px(*output, x, 0), 0x400000FFu) << x;  // colour kept, alpha from the mask
      EXPECT_EQ(channel(px(*output, x, 3), 24), 0) << x;
    }
  }
}

TEST_F(FlxSpriteUtilDrawTest, ScriptsPassStyleRecordsThatCallsComplete) {
  const Dynamic cls(Reflect::resolveClass("engine.util.FlxSpriteUtil"));
  auto s = canvasSprite(24, 16, kBlack);
  // Dynamic handles share the record, so what the call writes into its argument can be read
  // through line.
  Dynamic line = Dynamic::record({{"thickness", Dynamic(4)}});
  std::vector<Dynamic> args{Dynamic(s), Dynamic(0), Dynamic(8), Dynamic(24), Dynamic(8), line};
  Reflect::callMethod(cls, "drawLine", args);
  // Row 9 is the last one that thickness 4 around y 8 reaches, so the script's thickness was used
  // and not the default of 1.
  EXPECT_TRUE(isWhite(px(*s, 12, 9)));
  // The colour is stored as a signed integer, where white is -1; the cast makes it comparable with
  // 0xFFFFFFFF.
  EXPECT_EQ(uint32_t(line.get("color").asInt()), kWhite);
  EXPECT_EQ(line.get("miterLimit").asNumber(), 3.0);
  EXPECT_EQ(line.get("pixelHinting").asBool(), false);
  EXPECT_TRUE(line.has("pixelHinting"));

  Dynamic draw = Dynamic::record();
  // The empty Dynamic fills the line style's place so that the draw style arrives as the eighth
  // argument.
  std::vector<Dynamic> rect{Dynamic(s), Dynamic(0), Dynamic(0), Dynamic(2), Dynamic(2), Dynamic(int32_t(kGreen)),
                            Dynamic(), draw};
  Reflect::callMethod(cls, "drawRect", rect);
  EXPECT_EQ(px(*s, 1, 1), kGreen);
  EXPECT_TRUE(draw.has("smoothing"));

  // The seventh argument is the line style. Text in its place throws, and so does a record whose
  // field has the wrong type, as below.
  std::vector<Dynamic> wrongStyle{Dynamic(s), Dynamic(0), Dynamic(0), Dynamic(2), Dynamic(2), Dynamic(1), Dynamic("thick")};
  EXPECT_THROW(Reflect::callMethod(cls, "drawRect", wrongStyle), Error);
  Dynamic badThickness = Dynamic::record({{"thickness", Dynamic("wide")}});
  std::vector<Dynamic> badLine{Dynamic(s), Dynamic(0), Dynamic(0), Dynamic(2), Dynamic(2), badThickness};
  EXPECT_THROW(Reflect::callMethod(cls, "drawLine", badLine), Error);
}

}  // namespace
