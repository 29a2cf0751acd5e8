// A sprite's pixels without a camera: the frame pixels painted with flips
// and colour, reads under a point (trimmed and turned frames included),
// painted frames drawn on the tile path, and stamping one sprite into
// another's graphic.

#include <gtest/gtest.h>

#include "SpriteTestEnv.h"
#include "engine/FlxSprite.h"
#include "engine/graphics/frames/FlxFrame.h"
#include "engine/graphics/frames/FlxFramesCollection.h"
#include "engine/math/FlxPoint.h"
#include "engine/math/FlxRect.h"
#include "engine/system/frontEnds/BitmapFrontEnd.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"

namespace {

constexpr uint32_t R = 0xFFFF0000u, G = 0xFF00FF00u, B = 0xFF0000FFu, W = 0xFFFFFFFFu, K = 0xFF000000u;

// A 3 × 2 picture:  R G B
//                   W K R
Ref<platform::BitmapData> picture() {
  auto b = platform::BitmapData::create(3, 2, true, 0);
  const uint32_t px[2][3] = {{R, G, B}, {W, K, R}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) b->setPixel32(x, y, px[y][x]);
  return b;
}

// Every pixel of a bitmap, row by row.
std::vector<uint32_t> pixelsOf(const platform::BitmapData& b) {
  std::vector<uint32_t> out;
  for (int y = 0; y < b.height(); ++y)
    for (int x = 0; x < b.width(); ++x) out.push_back(b.getPixel32(x, y));
  return out;
}

class FlxSpritePixelsTest : public SpriteTestEnv {};

}  // namespace

TEST_F(FlxSpritePixelsTest, FramePixelsAreTheFrameMirroredAsFlipped) {
  struct Case {
    const char* what;
    bool fx, fy;
    std::vector<uint32_t> expected;
  };
  const Case cases[] = {
      {"upright", false, false, {R, G, B, W, K, R}},
      {"mirrored left to right", true, false, {B, G, R, R, K, W}},
      {"mirrored top to bottom", false, true, {W, K, R, R, G, B}},
      {"both", true, true, {R, K, W, B, G, R}},
  };
  for (const Case& c : cases) {
    auto s = make<FlxSprite>();
    s->loadGraphic(picture());
    s->set_flipX(c.fx);
    s->set_flipY(c.fy);
    s->drawFrame();
    ASSERT_NE(s->framePixels, nullptr) << c.what;
    EXPECT_EQ(pixelsOf(*s->framePixels), c.expected) << c.what;
    EXPECT_FALSE(s->dirty) << c.what;
    // The graphic itself is untouched.
    EXPECT_EQ(s->get_pixels()->getPixel32(0, 0), R) << c.what;
  }
}

TEST_F(FlxSpritePixelsTest, FramePixelsCarryTintAlphaAndOffsets) {
  auto s = make<FlxSprite>();
  s->makeGraphic(2, 2, 0xFF80C040u);
  s->set_color(0x00FF00);  // only green passes
  s->drawFrame();
  EXPECT_EQ(s->framePixels->getPixel32(1, 1), 0xFF00C000u);
  s->set_color(0xffffff);
  s->set_alpha(0.5);
  s->drawFrame();
  const uint32_t half = s->framePixels->getPixel32(0, 0);
  EXPECT_NEAR(static_cast<int>(half >> 24), 128, 1);
  EXPECT_EQ(half & 0xFFFFFF, 0x80C040u);
  // Red halved and pushed up by 16, blue offset by -64.
  s->setColorTransform(0.5, 1, 1, 1, 16, 0, -64, 0);
  s->drawFrame();
  EXPECT_EQ(s->framePixels->getPixel32(0, 1), 0xFF50C000u);
  // What the sprite reads under a point is the painted pixel.
  EXPECT_EQ(s->getPixelAt(FlxPoint::weak(0.5, 0.5)), std::optional<uint32_t>(0xFF50C000u));
}

TEST_F(FlxSpritePixelsTest, ReadsFindTrimmedAndTurnedFramesUpright) {
  // A 2 × 3 strip stored turned a quarter (drawn turned +90°) inside a 4 × 3
  // source area at offset (1, 0): upright it reads 3 wide and 2 high.
  auto bitmap = platform::BitmapData::create(2, 3, true, 0);
  bitmap->setPixel32(0, 0, R);
  bitmap->setPixel32(1, 0, G);
  bitmap->setPixel32(0, 2, B);
  Ref<FlxGraphic> g = FlxG::bitmap->add(bitmap);
  auto collection = make<FlxFramesCollection>(g, FlxFrameCollectionType::USER("turned"));
  collection->addAtlasFrame(FlxRect::get(0, 0, 2, 3), FlxPoint::get(4, 3), FlxPoint::get(1, 0), std::string("turned"),
                            FlxFrameAngle::ANGLE_90);
  auto s = make<FlxSprite>();
  s->set_frames(collection);
  ASSERT_EQ(s->frameWidth, 4);
  // Turning +90° maps stored (x, y) to upright (2 - y, x) within the 3 × 2
  // stored area, placed 1 to the right: R (0,0) -> (3,0), G (1,0) -> (3,1),
  // B (0,2) -> (1,0).
  auto at = [&](double x, double y) { return s->getPixelAt(FlxPoint::weak(x + 0.5, y + 0.5)); };
  EXPECT_EQ(at(3, 0), std::optional<uint32_t>(R));
  EXPECT_EQ(at(3, 1), std::optional<uint32_t>(G));
  EXPECT_EQ(at(1, 0), std::optional<uint32_t>(B));
  EXPECT_EQ(at(0, 0), std::optional<uint32_t>(0u));  // the trimmed margin
  EXPECT_EQ(at(4.2, 0), std::nullopt);
}

TEST_F(FlxSpritePixelsTest, PaintedFramesAreDrawnOnTheTilePathWhenAskedFor) {
  auto s = make<FlxSprite>();
  s->loadGraphic(picture());
  s->set_flipX(true);
  s->set_useFramePixels(true);
  ASSERT_NE(s->_frameGraphic, nullptr);
  EXPECT_EQ(s->drawnFrame()->parent, s->_frameGraphic);
  EXPECT_EQ(s->_frameGraphic->get_bitmap(), s->framePixels);
  EXPECT_EQ(s->framePixels->getPixel32(0, 0), B);
  // The painted picture is already mirrored: the drawn frame is not
  // mirrored again.
  s->draw();
  ASSERT_EQ(bt_test::drawCount(*camera), 1);
  EXPECT_EQ(bt_test::lastDraw(*camera).graphic, s->_frameGraphic.get());
  // A new frame drops the painted graphic until painted again.
  s->set_frame(s->get_frame());
  EXPECT_EQ(s->_frameGraphic, nullptr);
  EXPECT_EQ(s->drawnFrame()->parent, s->get_graphic());
  s->set_useFramePixels(false);
  EXPECT_EQ(s->_frameGraphic, nullptr);
}

TEST_F(FlxSpritePixelsTest, StampCopiesOrDrawsTheBrushIntoTheSharedGraphic) {
  auto target = make<FlxSprite>();
  auto sharing = make<FlxSprite>();
  target->makeGraphic(4, 4, B);
  sharing->makeGraphic(4, 4, B);
  auto brush = make<FlxSprite>();
  auto two = platform::BitmapData::create(2, 1, true, R);
  two->setPixel32(1, 0, G);
  brush->loadGraphic(two);

  // Pixel-perfect: a plain copy to (1, 1).
  target->set_pixelPerfectRender(true);
  target->stamp(brush.get(), 1, 1);
  const auto& px = *target->get_pixels();
  EXPECT_EQ(px.getPixel32(1, 1), R);
  EXPECT_EQ(px.getPixel32(2, 1), G);
  EXPECT_EQ(px.getPixel32(0, 1), B);
  EXPECT_EQ(px.getPixel32(1, 2), B);
  EXPECT_EQ(sharing->get_pixels()->getPixel32(2, 1), G);  // one graphic, one picture

  // Otherwise drawn through the brush's matrix: turned a quarter about its
  // corner, the strip hangs down-left of (1, 1): R at (0, 1), G at (0, 2).
  target->set_pixelPerfectRender(false);
  brush->origin->set(0, 0);
  brush->set_angle(90);
  target->stamp(brush.get(), 1, 3 - 2);
  EXPECT_EQ(px.getPixel32(0, 1), R);
  EXPECT_EQ(px.getPixel32(0, 2), G);
  EXPECT_EQ(px.getPixel32(0, 3), B);
  EXPECT_EQ(px.getPixel32(0, 0), B);
}

TEST_F(FlxSpritePixelsTest, StampWithoutGraphicsRaises) {
  auto target = make<FlxSprite>();
  auto brush = make<FlxSprite>();
  brush->makeGraphic(1, 1);
  try {
    target->stamp(brush.get());
    FAIL() << "stamp into a sprite without a graphic went through";
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "Cannot stamp to or from a FlxSprite with no graphics.");
  }
  EXPECT_THROW(brush->stamp(target.get()), Error);
}

TEST_F(FlxSpritePixelsTest, SoftwarePathRepaintsAfterAStamp) {
  FlxG::renderTile = false;
  FlxG::renderBlit = true;
  auto target = make<FlxSprite>();
  target->makeGraphic(2, 2, B);
  EXPECT_TRUE(target->get_useFramePixels());
  ASSERT_NE(target->framePixels, nullptr);  // painted as soon as loaded
  EXPECT_EQ(target->framePixels->getPixel32(0, 0), B);
  auto brush = make<FlxSprite>();
  brush->makeGraphic(1, 1, R);
  target->set_pixelPerfectRender(true);
  target->stamp(brush.get());
  EXPECT_FALSE(target->dirty);
  EXPECT_EQ(target->framePixels->getPixel32(0, 0), R);
}

TEST_F(FlxSpritePixelsTest, PixelOperationsReachableByName) {
  auto s = make<FlxSprite>();
  s->loadGraphic(picture());
  Dynamic self{Ref<Object>(s)};
  const Dynamic at[] = {Dynamic(Ref<Object>(FlxPoint::get(1.5, 0.5)))};
  EXPECT_EQ(static_cast<uint32_t>(Reflect::callMethod(self, "getPixelAt", Args(at, 1)).asInt()), G);
  const Dynamic outside[] = {Dynamic(Ref<Object>(FlxPoint::get(9, 9)))};
  EXPECT_TRUE(Reflect::callMethod(self, "getPixelAt", Args(outside, 1)).isNull());
  const Dynamic replace[] = {Dynamic(static_cast<int32_t>(R)), Dynamic(static_cast<int32_t>(B)), Dynamic(true)};
  Dynamic found = Reflect::callMethod(self, "replaceColor", Args(replace, 3));
  ASSERT_TRUE(found.isArray());
  EXPECT_EQ(found.arrayBox()->items.size(), 2u);  // (0, 0) and (2, 1)
  const Dynamic none[] = {Dynamic(Ref<Object>(make<FlxSprite>()))};
  EXPECT_THROW(Reflect::callMethod(Dynamic(Ref<Object>(make<FlxSprite>())), "stamp", Args(none, 1)), Error);
}
