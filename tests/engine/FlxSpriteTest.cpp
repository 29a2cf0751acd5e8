/*
 * Builds sprites one test at a time and checks what each call leaves behind: the frame, graphic,
 * hitbox, colour transform and the draw items queued on a camera. Loading goes through the bitmap
 * cache, so several tests share one graphic between sprites and follow its use count, its pixels
 * or its frames. Drawing is read back through the bt_test helpers, which give the number of queued
 * items and the last item's matrix, alpha and blend. Draw items pile up on a camera until
 * clearDrawStack, so most counts build on the draws before them. The last tests cover the
 * background sprite, the sub-state that owns one, and the frame matrices and clipping underneath.
 */
#include "engine/FlxSprite.h"

#include <gtest/gtest.h>

#include <cmath>

#include "SpriteTestEnv.h"
#include "engine/FlxSubState.h"
#include "engine/graphics/frames/FlxFrame.h"
#include "engine/graphics/frames/FlxFramesCollection.h"
#include "engine/math/FlxPoint.h"
#include "engine/math/FlxRect.h"
#include "engine/system/FlxBGSprite.h"
#include "engine/system/frontEnds/BitmapFrontEnd.h"
#include "runtime/Reflect.h"

namespace {

// The camera and addAsset used throughout come from the base fixture; nothing is added to it here.
class FlxSpriteTest : public SpriteTestEnv {};

// Compares all six coefficients of x' = a·x + c·y + tx and y' = b·x + d·y + ty. The tolerance
// absorbs rounding from sines, cosines and sums such as 4 + 10.7 - 1.5.
void expectMatrix(const FlxMatrix& m, double a, double b, double c, double d, double tx, double ty) {
  EXPECT_NEAR(m.a, a, 1e-9);
  EXPECT_NEAR(m.b, b, 1e-9);
  EXPECT_NEAR(m.c, c, 1e-9);
  EXPECT_NEAR(m.d, d, 1e-9);
  EXPECT_NEAR(m.tx, tx, 1e-9);
  EXPECT_NEAR(m.ty, ty, 1e-9);
}

}  // namespace

TEST_F(FlxSpriteTest, NewSpriteDefaults) {
  auto s = make<FlxSprite>(3, 4);
  EXPECT_EQ(s->get_x(), 3);
  EXPECT_EQ(s->get_y(), 4);
  EXPECT_EQ(s->get_frame(), nullptr);
  EXPECT_EQ(s->get_graphic(), nullptr);
  EXPECT_EQ(s->frameWidth, 0);
  EXPECT_EQ(s->get_width(), 0);
  EXPECT_EQ(s->scale->get_x(), 1);
  EXPECT_EQ(s->scale->get_y(), 1);
  EXPECT_EQ(s->get_alpha(), 1);
  EXPECT_EQ(s->get_color(), 0xffffffu);
  EXPECT_EQ(s->get_facing(), FlxDirectionFlags::RIGHT);
  EXPECT_FALSE(s->get_antialiasing());
  EXPECT_FALSE(s->get_useFramePixels());  // the tile path keeps no frame pixels
  EXPECT_FALSE(s->pixelPerfectPosition);
  EXPECT_TRUE(s->dirty);
  EXPECT_EQ(s->engineType, FlxBasicKind::OBJECT);
  ASSERT_NE(s->last, nullptr);  // the object part's points exist too
  ASSERT_NE(s->scrollFactor, nullptr);

  // The default is a static, so it is put back straight after the construction to keep it from
  // reaching later sprites. That the sprite is still smooth afterwards shows that the value is
  // taken at construction and not looked up on each read.
  FlxSprite::defaultAntialiasing = true;
  auto smooth = make<FlxSprite>();
  FlxSprite::defaultAntialiasing = false;
  EXPECT_TRUE(smooth->get_antialiasing());
}

TEST_F(FlxSpriteTest, LoadGraphicFromAssetSizesTheSprite) {
  addAsset("img/box.png", 64, 32);
  auto s = FlxSprite::create(0, 0, "img/box.png");
  ASSERT_NE(s->get_graphic(), nullptr);
  EXPECT_EQ(s->get_graphic()->key, "img/box.png");
  EXPECT_EQ(s->numFrames, 1);
  EXPECT_EQ(s->frameWidth, 64);
  EXPECT_EQ(s->frameHeight, 32);
  EXPECT_EQ(s->get_width(), 64);
  EXPECT_EQ(s->get_height(), 32);
  // Loading also centres the origin on the frame: 64 / 2 = 32 and 32 / 2 = 16.
  EXPECT_EQ(s->origin->get_x(), 32);
  EXPECT_EQ(s->origin->get_y(), 16);
  ASSERT_NE(s->drawnFrame(), nullptr);
  EXPECT_EQ(s->drawnFrame(), s->get_frame());  // unclipped, the collection's frame itself is drawn
  EXPECT_EQ(s->drawnFrame()->get_frame()->width, 64);
  EXPECT_EQ(s->get_pixels(), s->get_graphic()->get_bitmap());
}

// A bitmap is wrapped in a graphic without being copied, so later writes to it would show in the
// sprite. Loading an existing graphic adds a user to it instead of making a second one, hence the
// count of 2.
TEST_F(FlxSpriteTest, LoadGraphicAcceptsGraphicsAndBitmaps) {
  auto bitmap = platform::BitmapData::create(5, 7, true, 0xff00ff00u);
  auto a = make<FlxSprite>();
  a->loadGraphic(bitmap);
  ASSERT_NE(a->get_graphic(), nullptr);
  EXPECT_EQ(a->get_graphic()->get_bitmap(), bitmap);
  EXPECT_EQ(a->frameWidth, 5);
  auto b = make<FlxSprite>();
  b->loadGraphic(a->get_graphic());
  EXPECT_EQ(b->get_graphic(), a->get_graphic());
  EXPECT_EQ(a->get_graphic()->get_useCount(), 2);
}

TEST_F(FlxSpriteTest, UseCountsFollowTheGraphic) {
  addAsset("a.png", 8, 8);
  addAsset("b.png", 4, 4);
  auto s1 = FlxSprite::create(0, 0, "a.png");
  auto s2 = FlxSprite::create(0, 0, "a.png");
  // This reference keeps the object readable to the end of the test but is not counted as a use;
  // only the sprites showing the graphic are.
  Ref<FlxGraphic> a = s1->get_graphic();
  EXPECT_EQ(a, s2->get_graphic());
  EXPECT_EQ(a->get_useCount(), 2);
  s2->loadGraphic("b.png");
  EXPECT_EQ(a->get_useCount(), 1);
  EXPECT_EQ(s2->get_graphic()->get_useCount(), 1);
  // Setting the graphic already shown must leave the count balanced. Counting it again would give
  // 2 and keep the graphic cached after its last sprite is gone.
  s1->set_graphic(a);  // the same graphic again
  EXPECT_EQ(a->get_useCount(), 1);
  s1->destroy();
  EXPECT_EQ(a->get_useCount(), 0);
  EXPECT_FALSE(FlxG::bitmap->checkCache("a.png"));  // no user left: dropped from the cache
}

TEST_F(FlxSpriteTest, MissingAssetLeavesTheSpriteAsItWas) {
  addAsset("a.png", 8, 8);
  auto s = FlxSprite::create(0, 0, "a.png");
  Ref<FlxGraphic> before = s->get_graphic();
  // A failed load still returns the sprite, so calls can be chained, and the old graphic, frame
  // and size stay in place.
  EXPECT_EQ(s->loadGraphic("missing.png"), s.get());
  EXPECT_EQ(s->get_graphic(), before);
  EXPECT_EQ(s->frameWidth, 8);
  auto empty = FlxSprite::create(0, 0, "missing.png");
  EXPECT_EQ(empty->get_graphic(), nullptr);
  EXPECT_EQ(empty->get_frame(), nullptr);
}

TEST_F(FlxSpriteTest, MakeGraphicSharesByKey) {
  auto a = make<FlxSprite>();
  auto b = make<FlxSprite>();
  a->makeGraphic(16, 16);
  b->makeGraphic(16, 16);
  ASSERT_NE(a->get_graphic(), nullptr);
  // The key is width, height and the colour printed as a signed 32-bit number: the default white
  // 0xFFFFFFFF gives -1 and 0xFF000000 gives -16777216. Equal size and colour therefore meet in
  // one cached graphic.
  EXPECT_EQ(a->get_graphic()->key, "16x16:-1");
  EXPECT_EQ(a->get_graphic(), b->get_graphic());
  auto black = make<FlxSprite>();
  black->makeGraphic(16, 16, 0xFF000000u);
  EXPECT_EQ(black->get_graphic()->key, "16x16:-16777216");
  EXPECT_EQ(black->get_pixels()->getPixel32(3, 3), 0xFF000000u);
  auto own = make<FlxSprite>();
  // The last argument asks for a graphic of its own, although size and colour match the one that
  // is already cached.
  own->makeGraphic(16, 16, 0xFFFFFFFFu, true);
  EXPECT_NE(own->get_graphic(), a->get_graphic());
  auto bad = make<FlxSprite>();
  bad->makeGraphic(-4, 16);  // refused by the cache: the sprite stays empty
  EXPECT_EQ(bad->get_graphic(), nullptr);
}

TEST_F(FlxSpriteTest, AlphaIsClampedAndUnchangedValuesDoNothing) {
  auto s = make<FlxSprite>();
  EXPECT_EQ(s->set_alpha(1.5), 1);
  EXPECT_EQ(s->set_alpha(-0.2), 0);
  EXPECT_EQ(s->get_alpha(), 0);
  s->set_alpha(0.5);
  // A new sprite starts out dirty, so the flag is cleared by hand; otherwise the check after the
  // repeated value could not tell whether the setter had touched it.
  s->dirty = false;
  s->set_alpha(0.5);
  EXPECT_FALSE(s->dirty);
  s->set_alpha(0.25);
  EXPECT_TRUE(s->dirty);
  EXPECT_DOUBLE_EQ(s->colorTransform.alphaMultiplier, 0.25);
}

TEST_F(FlxSpriteTest, ColourDrivesTheColourTransform) {
  struct Case {
    uint32_t color;
    bool use;
    double r, g, b;
  };
  const Case cases[] = {
      {0xFF0000, true, 1, 0, 0},
      {0xffffff, false, 1, 1, 1},
      {0xFFFFFFFF, true, 1, 1, 1},  // the whole 32 bits count
      {0x336699, true, 0x33 / 255.0, 0x66 / 255.0, 0x99 / 255.0},
  };
  // One sprite runs through all cases, so each colour also has to undo the one before: after pure
  // red, 0xffffff must bring green and blue back to 1 and switch the transform off. For 0x336699
  // the multipliers are 51, 102 and 153 over 255, that is 0.2, 0.4 and 0.6.
  auto s = make<FlxSprite>();
  for (const Case& c : cases) {
    s->set_color(c.color);
    EXPECT_EQ(s->useColorTransform, c.use) << std::hex << c.color;
    EXPECT_DOUBLE_EQ(s->colorTransform.redMultiplier, c.r);
    EXPECT_DOUBLE_EQ(s->colorTransform.greenMultiplier, c.g);
    EXPECT_DOUBLE_EQ(s->colorTransform.blueMultiplier, c.b);
    EXPECT_DOUBLE_EQ(s->colorTransform.alphaMultiplier, 1);
  }
}

TEST_F(FlxSpriteTest, SetColorTransformKeepsOffsetsAcrossLaterChanges) {
  auto s = make<FlxSprite>();
  s->setColorTransform(0.5, 1, 1, 1, 10, 0, 0, 0);
  // The red multiplier is also stored as a colour byte: 0.5 × 255 = 127.5, rounded up to 128 =
  // 0x80. The transform itself keeps the exact 0.5 for now.
  EXPECT_EQ(s->get_color(), 0x80FFFFu);
  EXPECT_TRUE(s->useColorTransform);
  EXPECT_DOUBLE_EQ(s->colorTransform.redMultiplier, 0.5);
  EXPECT_EQ(s->colorTransform.redOffset, 10);
  // Changing alpha rebuilds the multipliers from the stored colour, so red moves from 0.5 to 128 /
  // 255, about 0.502. The offsets are not part of the colour and have to survive the rebuild.
  s->set_alpha(0.5);
  EXPECT_DOUBLE_EQ(s->colorTransform.redMultiplier, 128 / 255.0);
  EXPECT_DOUBLE_EQ(s->colorTransform.alphaMultiplier, 0.5);
  EXPECT_EQ(s->colorTransform.redOffset, 10);

  auto t = make<FlxSprite>();
  t->setColorTransform(1, 1, 1, 1, 0, 0, 0, 50);
  EXPECT_FALSE(t->useColorTransform);  // the alpha offset is not looked at
  EXPECT_EQ(t->colorTransform.alphaOffset, 50);
}

TEST_F(FlxSpriteTest, HitboxAndSizeHelpers) {
  auto s = make<FlxSprite>(10, 20);
  s->makeGraphic(10, 10);
  s->scale->set(-2, 1);
  // The hitbox takes the absolute scale, |-2| × 10 = 20, so a mirrored sprite has no negative
  // width. The offset becomes half of frame size minus hitbox size, (10 - 20) / 2 = -5, while the
  // origin stays at the middle of the unscaled frame.
  s->updateHitbox();
  EXPECT_EQ(s->get_width(), 20);
  EXPECT_EQ(s->get_height(), 10);
  EXPECT_EQ(s->offset->get_x(), -5);
  EXPECT_EQ(s->offset->get_y(), 0);
  EXPECT_EQ(s->origin->get_x(), 5);
  EXPECT_EQ(s->origin->get_y(), 5);

  s->centerOffsets();
  EXPECT_EQ(s->offset->get_x(), -5);
  EXPECT_EQ(s->get_x(), 10);
  // With true the offset is also added to the position: x goes from 10 to 10 + (-5) = 5, and y
  // stays because its offset is 0.
  s->centerOffsets(true);
  EXPECT_EQ(s->get_x(), 5);  // moved by the offset
  EXPECT_EQ(s->get_y(), 20);

  // x is 5 + 10 / 2 = 10; the hitbox width of 20 would have given 15.
  Ref<FlxPoint> mid = s->getGraphicMidpoint();
  EXPECT_EQ(mid->get_x(), 10);  // the frame size, not the hitbox
  EXPECT_EQ(mid->get_y(), 25);
  mid->put();
}

TEST_F(FlxSpriteTest, SetGraphicSizeSetsOnlyTheScale) {
  struct Case {
    int w, h;
    double sx, sy;
  };
  // The frame is 100 × 200. A side of 0 is derived from the other: 50 / 200 = 0.25 is used on both
  // axes, as is 50 / 100 = 0.5. With both sides 0 the scale is left alone.
  const Case cases[] = {{0, 50, 0.25, 0.25}, {50, 0, 0.5, 0.5}, {50, 100, 0.5, 0.5}, {0, 0, 1, 1}};
  for (const Case& c : cases) {
    auto s = make<FlxSprite>();
    s->makeGraphic(100, 200);
    s->setGraphicSize(c.w, c.h);
    EXPECT_DOUBLE_EQ(s->scale->get_x(), c.sx) << c.w << "x" << c.h;
    EXPECT_DOUBLE_EQ(s->scale->get_y(), c.sy) << c.w << "x" << c.h;
    // The hitbox does not follow the new scale by itself; updateHitbox has to be called for that.
    EXPECT_EQ(s->get_width(), 100);
    EXPECT_EQ(s->get_height(), 200);
  }
}

TEST_F(FlxSpriteTest, ClipRectIsRoundedInPlaceAndClipsTheDrawnFrame) {
  auto s = make<FlxSprite>();
  s->makeGraphic(20, 20);
  // The values sit on both sides of the rounding limit: 0.4 goes to 0, 0.5 to 1, 10.5 to 11 and
  // 9.49 to 9. The sprite keeps this very rectangle, so the caller sees the rounded numbers in it.
  Ref<FlxRect> r = FlxRect::get(0.4, 0.5, 10.5, 9.49);
  s->set_clipRect(r);
  EXPECT_EQ(r->x, 0);
  EXPECT_EQ(r->y, 1);
  EXPECT_EQ(r->width, 11);
  EXPECT_EQ(r->height, 9);
  EXPECT_EQ(s->get_clipRect(), r);
  EXPECT_EQ(s->drawnFrame()->get_frame()->x, 0);
  EXPECT_EQ(s->drawnFrame()->get_frame()->y, 1);
  EXPECT_EQ(s->drawnFrame()->get_frame()->width, 11);
  EXPECT_EQ(s->drawnFrame()->get_frame()->height, 9);
  EXPECT_EQ(s->get_frame()->get_frame()->width, 20);  // the shared frame is untouched
  EXPECT_NE(s->drawnFrame(), s->get_frame());                // clipped, the sprite draws its own copy
  // The rectangle starts beyond the 20 × 20 frame, so nothing is left after clipping. The drawn
  // frame turns EMPTY while the collection's frame keeps its type.
  s->set_clipRect(FlxRect::get(30, 30, 5, 5));
  EXPECT_EQ(s->drawnFrame()->type, FlxFrameType::EMPTY);
  camera->clearDrawStack();
  s->draw();
  EXPECT_EQ(bt_test::drawCount(*camera), 0);  // nothing left to draw
  EXPECT_EQ(s->get_frame()->type, FlxFrameType::REGULAR);
  // Held here so that the copy can still be inspected after the sprite has let go of it.
  Ref<FlxFrame> copy = s->drawnFrame();
  s->set_clipRect(nullptr);
  EXPECT_EQ(s->drawnFrame(), s->get_frame());
  EXPECT_EQ(s->drawnFrame()->get_frame()->width, 20);
  // The own copy is destroyed once it is no longer drawn, and with it its
  // hold on the graphic; the collection's frame lives on.
  EXPECT_TRUE(copy->isDestroyed());
  EXPECT_EQ(copy->parent, nullptr);
  EXPECT_FALSE(s->get_frame()->isDestroyed());
}

TEST_F(FlxSpriteTest, SpritesSharingAFrameKeepItWhateverOneOfThemDoes) {
  // Two sprites show the same frame of one graphic; what one does with its
  // clip rectangle, its frame or its life never reaches the other's picture.
  auto a = make<FlxSprite>();
  a->makeGraphic(20, 10, 0xffff0000u, false, nullptr);
  auto b = make<FlxSprite>();
  b->loadGraphicFromSprite(a.get());
  ASSERT_EQ(a->drawnFrame(), b->drawnFrame());
  // A plain pointer is enough because the second sprite goes on showing this frame until the test
  // ends.
  FlxFrame* shared = b->drawnFrame().get();
  a->set_clipRect(FlxRect::get(0, 0, 5, 5));
  // Makes the clip copy the current frame as well, so that clearing the clip next has to tell the
  // sprite's own frame from the collection's.
  a->set_frame(a->drawnFrame());  // its own copy shown as the current frame
  a->set_clipRect(nullptr);
  // A script shows the shared frame by name while its clip copy is drawn:
  // the copy goes, and the shared frame is never refilled or destroyed.
  a->set_clipRect(FlxRect::get(0, 0, 5, 5));
  Ref<FlxFrame> clipCopy = a->drawnFrame();
  // Writing the field by name replaces the drawn frame while a clip rectangle is still set. From
  // here on the sprite draws a frame it does not own, which it must neither refill nor destroy
  // later.
  Reflect::setField(Dynamic(Ref<Object>(a)), "_frame", Dynamic(Ref<Object>(b->drawnFrame())));
  EXPECT_EQ(a->drawnFrame().get(), shared);
  EXPECT_TRUE(clipCopy->isDestroyed());
  // Clipping again needs a new copy. Reusing the drawn frame as the target would cut the other
  // sprite's picture down to 3 × 3.
  a->set_clipRect(FlxRect::get(1, 1, 3, 3));
  EXPECT_NE(a->drawnFrame().get(), shared);
  a->destroy();
  EXPECT_FALSE(shared->isDestroyed());
  EXPECT_EQ(shared->get_frame()->width, 20);
  EXPECT_EQ(shared->get_frame()->height, 10);
  camera->clearDrawStack();
  b->draw();
  ASSERT_EQ(bt_test::drawCount(*camera), 1);
  EXPECT_TRUE(bt_test::drewFrame(bt_test::lastDraw(*camera), shared));
}

TEST_F(FlxSpriteTest, FacingSelectsFlipsAndFlipsMarkDirty) {
  auto s = make<FlxSprite>();
  s->set_facing(FlxDirectionFlags::LEFT);
  EXPECT_FALSE(s->get_flipX());  // no table entry: nothing changes
  s->setFacingFlip(FlxDirectionFlags::LEFT, true, false);
  // The facing is already LEFT here, yet the flip takes effect: the setter looks up the table even
  // when the value does not change. Entries added later can thus be applied by setting the same
  // facing again.
  s->set_facing(FlxDirectionFlags::LEFT);
  EXPECT_TRUE(s->get_flipX());
  EXPECT_EQ(s->_facingHorizontalMult, -1);
  // RIGHT has no entry in the table, so the facing changes but the flip from LEFT stays.
  s->set_facing(FlxDirectionFlags::RIGHT);
  EXPECT_TRUE(s->get_flipX());
  EXPECT_EQ(s->get_facing(), FlxDirectionFlags::RIGHT);
  s->dirty = false;
  s->set_flipX(true);
  EXPECT_FALSE(s->dirty);
  s->set_flipY(true);
  EXPECT_TRUE(s->dirty);
}

TEST_F(FlxSpriteTest, AngleChangesMarkTheTrigCache) {
  auto s = make<FlxSprite>();
  s->updateTrig();
  EXPECT_FALSE(s->_angleChanged);
  // The angle is already 0, so the cached sine and cosine stay valid and the flag stays clear. A
  // real change only sets the flag; the values are worked out again by updateTrig.
  s->set_angle(0);
  EXPECT_FALSE(s->_angleChanged);
  s->set_angle(90);
  EXPECT_TRUE(s->_angleChanged);
  s->updateTrig();
  EXPECT_NEAR(s->_sinAngle, 1, 1e-12);
  EXPECT_NEAR(s->_cosAngle, 0, 1e-12);
}

TEST_F(FlxSpriteTest, DrawQueuesTheFrameWithItsMatrix) {
  auto s = make<FlxSprite>(100, 100);
  s->makeGraphic(10, 10, 0xFF112233u);
  s->scale->set(2, 2);
  s->origin->set(5, 5);
  s->set_alpha(0.5);
  s->draw();
  ASSERT_EQ(bt_test::drawCount(*camera), 1);
  // The frame is scaled about its origin, which stays at 100 + 5 = 105 on the screen. The corner
  // therefore lands at 105 - 2 × 5 = 95 on both axes.
  expectMatrix(bt_test::lastDraw(*camera).matrix, 2, 0, 0, 2, 95, 95);
  EXPECT_TRUE(bt_test::drewFrame(bt_test::lastDraw(*camera), s->drawnFrame().get()));
  EXPECT_DOUBLE_EQ(bt_test::lastDraw(*camera).alpha, 0.5);
  EXPECT_FALSE(bt_test::lastDraw(*camera).smoothing);

  s->set_angle(90);
  s->set_antialiasing(true);
  s->set_blend(platform::BlendMode::ADD);
  s->draw();
  ASSERT_EQ(bt_test::drawCount(*camera), 2);
  // A quarter turn moves the scale of 2 into b and c. The origin stays put, so x is -2 × 5 + tx =
  // 105, which makes tx 115, and ty is 105 - 2 × 5 = 95.
  const FlxMatrix m = bt_test::lastDraw(*camera).matrix;
  EXPECT_NEAR(m.a, 0, 1e-9);
  EXPECT_NEAR(m.b, 2, 1e-9);
  EXPECT_NEAR(m.c, -2, 1e-9);
  EXPECT_NEAR(m.d, 0, 1e-9);
  // It turns about its origin point (105, 105).
  EXPECT_NEAR(m.transformX(5, 5), 105, 1e-9);
  EXPECT_NEAR(m.transformY(5, 5), 105, 1e-9);
  EXPECT_TRUE(bt_test::lastDraw(*camera).smoothing);
  EXPECT_EQ(bt_test::lastDraw(*camera).blend, platform::BlendMode::ADD);
}

TEST_F(FlxSpriteTest, DrawAppliesFlipsScrollAndPixelRounding) {
  auto s = make<FlxSprite>(10.7, 5.2);
  s->makeGraphic(4, 2);
  s->set_flipX(true);
  camera->scroll->set_x(3);
  s->scrollFactor->set(0.5, 1);
  s->draw();
  ASSERT_EQ(bt_test::drawCount(*camera), 1);
  // Mirrored about the frame width, then placed at x - scroll × factor.
  expectMatrix(bt_test::lastDraw(*camera).matrix, -1, 0, 0, 1, 4 + 10.7 - 1.5, 5.2);
  // The same translation is now brought to whole pixels: 13.2 becomes 13 and 5.2 becomes 5.
  s->set_pixelPerfectRender(true);
  s->draw();
  EXPECT_EQ(bt_test::lastDraw(*camera).matrix.tx, std::floor(4 + 10.7 - 1.5));
  EXPECT_EQ(bt_test::lastDraw(*camera).matrix.ty, 5);
}

TEST_F(FlxSpriteTest, DrawSkipsHiddenCamerasOffScreenAndTransparentSprites) {
  auto hidden = make<FlxCamera>(0, 0, 640, 360);
  hidden->set_visible(false);
  FlxCamera::_defaultCameras->push_back(hidden);
  auto s = make<FlxSprite>(10, 10);
  s->makeGraphic(10, 10);
  s->draw();
  EXPECT_EQ(bt_test::drawCount(*camera), 1);
  EXPECT_EQ(bt_test::drawCount(*hidden), 0);

  s->set_x(630);  // right edge 640: touches the view's edge from inside
  s->draw();
  EXPECT_EQ(bt_test::drawCount(*camera), 2);
  s->set_x(640);  // starts exactly on the right edge: off screen
  s->draw();
  EXPECT_EQ(bt_test::drawCount(*camera), 2);

  // Back on the screen first, so that a missing draw below can only be due to alpha. Even 0.001 is
  // still queued; 0 is not.
  s->set_x(10);
  s->set_alpha(0.001);
  s->draw();
  EXPECT_EQ(bt_test::drawCount(*camera), 3);
  s->set_alpha(0);
  s->draw();
  EXPECT_EQ(bt_test::drawCount(*camera), 3);
}

TEST_F(FlxSpriteTest, EmptySpriteLoadsThePlaceholderWhenDrawn) {
  auto s = make<FlxSprite>();
  s->draw();  // no placeholder asset: nothing drawn, no failure
  EXPECT_EQ(bt_test::drawCount(*camera), 0);
  EXPECT_EQ(s->get_graphic(), nullptr);
  // The failed attempt must not be final: once the asset exists, the next draw loads it and shows
  // it in the same call.
  addAsset(FlxSprite::DEFAULT_GRAPHIC, 12, 6);
  s->draw();
  ASSERT_NE(s->get_graphic(), nullptr);
  EXPECT_EQ(s->get_graphic()->key, FlxSprite::DEFAULT_GRAPHIC);
  EXPECT_EQ(bt_test::drawCount(*camera), 1);
}

TEST_F(FlxSpriteTest, ScreenBoundsFollowScaleOriginAndAngle) {
  auto s = make<FlxSprite>(100, 100);
  s->makeGraphic(10, 10);
  s->scale->set(2, 2);
  s->origin->set(5, 5);
  Ref<FlxRect> r = s->getScreenBounds();
  // The origin point lies at 105 and the scaled frame reaches 2 × 5 = 10 to each side of it, which
  // gives 95 to 115.
  EXPECT_DOUBLE_EQ(r->x, 95);
  EXPECT_DOUBLE_EQ(r->y, 95);
  EXPECT_DOUBLE_EQ(r->width, 20);
  EXPECT_DOUBLE_EQ(r->height, 20);
  s->set_angle(45);
  // The result is written into the rectangle passed in. A 20 × 20 square turned by 45° has a
  // bounding box with sides of 20 × √2, about 28.28.
  s->getScreenBounds(r);
  EXPECT_NEAR(r->width, 20 * std::sqrt(2.0), 1e-9);
  EXPECT_NEAR(r->x + r->width / 2, 105, 1e-9);  // still centred on the origin point
  r->put();
}

TEST_F(FlxSpriteTest, PixelsOverlapPointReadsTheFramesAlpha) {
  auto bitmap = platform::BitmapData::create(4, 4, true, 0xFF000000u);
  bitmap->setPixel32(1, 1, 0xFE000000u);
  auto s = make<FlxSprite>(100, 100);
  s->loadGraphic(bitmap);
  // Without a second argument the pixel has to be fully opaque: alpha 255 counts and 254 does not.
  // The sprite's own alpha is included, so at 0.5 an opaque pixel drops to about 128 and only
  // passes with a lower limit.
  EXPECT_TRUE(s->pixelsOverlapPoint(FlxPoint::weak(100.5, 100.5)));
  EXPECT_FALSE(s->pixelsOverlapPoint(FlxPoint::weak(101.5, 101.5)));  // alpha 254
  EXPECT_TRUE(s->pixelsOverlapPoint(FlxPoint::weak(101.5, 101.5), 254));
  EXPECT_FALSE(s->pixelsOverlapPoint(FlxPoint::weak(99, 100)));  // outside the frame
  s->set_alpha(0.5);
  EXPECT_FALSE(s->pixelsOverlapPoint(FlxPoint::weak(100.5, 100.5)));
  EXPECT_TRUE(s->pixelsOverlapPoint(FlxPoint::weak(100.5, 100.5), 1));
  s->set_alpha(1);
  s->set_flipX(true);  // the mirrored frame puts the faint pixel at column 2
  EXPECT_TRUE(s->pixelsOverlapPoint(FlxPoint::weak(101.5, 101.5)));
  EXPECT_FALSE(s->pixelsOverlapPoint(FlxPoint::weak(102.5, 101.5)));
  // The point 104 - 100 = 4 still counts as inside the four-pixel frame but has no pixel behind
  // it, so the answer is 0. Further out there is no answer at all.
  EXPECT_EQ(s->getPixelAt(FlxPoint::weak(104, 100)), std::optional<uint32_t>(0u));  // right edge
  EXPECT_EQ(s->getPixelAt(FlxPoint::weak(104.5, 100)), std::nullopt);
}

TEST_F(FlxSpriteTest, ReplaceColorChangesTheSharedBitmap) {
  auto a = make<FlxSprite>();
  auto b = make<FlxSprite>();
  a->makeGraphic(3, 2, 0xFF0000FFu);
  b->makeGraphic(3, 2, 0xFF0000FFu);
  a->dirty = false;
  EXPECT_EQ(a->replaceColor(0xFFFF0000u, 0xFF00FF00u), nullptr);
  EXPECT_FALSE(a->dirty);
  // Asking for the positions gives a list even if nothing matched, and marks the sprite dirty.
  // Without that request a search with no match returns null and leaves the flag alone.
  FlxPointList none = a->replaceColor(0xFFFF0000u, 0xFF00FF00u, true);
  ASSERT_NE(none, nullptr);
  EXPECT_TRUE(none->empty());
  EXPECT_TRUE(a->dirty);
  FlxPointList hits = a->replaceColor(0xFF0000FFu, 0xFF00FF00u, true);
  ASSERT_NE(hits, nullptr);
  ASSERT_EQ(hits->size(), 6u);
  // Pixels are searched row by row, so in a bitmap 3 wide the hit with index 4 is at x = 4 % 3 =
  // 1, y = 4 / 3 = 1.
  EXPECT_EQ((*hits)[4]->get_x(), 1);
  EXPECT_EQ((*hits)[4]->get_y(), 1);
  EXPECT_EQ(b->get_pixels()->getPixel32(2, 1), 0xFF00FF00u);  // same graphic
}

// Smoothing is the one property tested here that goes along with the frames; position and alpha
// start from their defaults. The clone counts as a further user of the graphic.
TEST_F(FlxSpriteTest, CloneSharesFramesButNotProperties) {
  auto s = make<FlxSprite>(40, 50);
  s->makeGraphic(8, 6);
  s->set_alpha(0.3);
  s->set_antialiasing(true);
  Ref<FlxSprite> c = s->clone();
  EXPECT_EQ(c->get_frames(), s->get_frames());
  EXPECT_EQ(c->get_graphic(), s->get_graphic());
  EXPECT_EQ(s->get_graphic()->get_useCount(), 2);
  EXPECT_EQ(c->get_x(), 0);
  EXPECT_EQ(c->get_alpha(), 1);
  EXPECT_TRUE(c->get_antialiasing());
  EXPECT_EQ(c->frameWidth, 8);
}

TEST_F(FlxSpriteTest, FramesCanBeClearedAndFrameFallsBackToTheFirst) {
  auto s = make<FlxSprite>();
  EXPECT_EQ(s->set_frame(nullptr), nullptr);  // nothing to show
  s->makeGraphic(5, 5);
  Ref<FlxFrame> first = s->get_frame();
  // Null selects the collection's first frame, so a sprite with frames is not left without one.
  // Only without a collection does the call give null.
  EXPECT_EQ(s->set_frame(nullptr), first);
  // Keeps the graphic alive so that its use count can be read after the sprite has released it.
  Ref<FlxGraphic> g = s->get_graphic();
  s->set_frames(nullptr);
  EXPECT_EQ(s->get_graphic(), nullptr);
  EXPECT_EQ(s->get_frame(), nullptr);
  EXPECT_EQ(s->drawnFrame(), nullptr);  // nothing is drawn from the released graphic
  EXPECT_EQ(g->get_useCount(), 0);
}

TEST_F(FlxSpriteTest, ReachableByName) {
  addAsset("n.png", 6, 3);
  const Class* cls = Class::byName("engine.FlxSprite");
  ASSERT_NE(cls, nullptr);
  Dynamic args[] = {Dynamic(1.5), Dynamic(2.5), Dynamic(std::string("n.png"))};
  Ref<Object> made = cls->create(Args(args, 3));
  auto s = refCast<FlxSprite>(made);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->get_x(), 1.5);
  EXPECT_EQ(s->frameWidth, 6);
  Dynamic self(made);
  // Writing by name has to go through the setter: a direct write would leave 1.5 in the field,
  // outside the range 0 to 1.
  Reflect::setField(self, "alpha", Dynamic(1.5));
  EXPECT_EQ(s->get_alpha(), 1);  // through the setter
  Reflect::setField(self, "color", Dynamic(0xFF0000));
  EXPECT_TRUE(s->useColorTransform);
  Reflect::setField(self, "blend", Dynamic(std::string("add")));
  EXPECT_EQ(s->get_blend(), platform::BlendMode::ADD);
  EXPECT_EQ(Reflect::field(self, "blend").asString(), "add");
  // An unknown blend name raises an error before anything is stored, so the earlier mode stays.
  EXPECT_THROW(Reflect::setField(self, "blend", Dynamic(std::string("sparkle"))), Error);
  EXPECT_EQ(s->get_blend(), platform::BlendMode::ADD);
  EXPECT_EQ(Reflect::field(self, "frameHeight").asInt(), 3);
  Dynamic mg[] = {Dynamic(4), Dynamic(4)};
  Reflect::callMethod(self, "makeGraphic", Args(mg, 2));
  EXPECT_EQ(s->frameWidth, 4);
  Reflect::setField(self, "flipX", Dynamic(true));
  EXPECT_TRUE(s->get_flipX());
}

// ---- the background sprite and the sub-state's background

TEST_F(FlxSpriteTest, BackgroundSpriteCoversEachVisibleCamerasView) {
  auto second = make<FlxCamera>(0, 0, 200, 100);
  auto hidden = make<FlxCamera>(0, 0, 50, 50);
  hidden->set_visible(false);
  FlxCamera::_defaultCameras->push_back(second);
  FlxCamera::_defaultCameras->push_back(hidden);
  camera->scroll->set_x(500);  // scroll and position play no part
  auto bg = make<FlxBGSprite>();
  ASSERT_NE(bg->get_graphic(), nullptr);
  EXPECT_EQ(bg->get_graphic()->key, "bg_graphic_");
  EXPECT_EQ(bg->frameWidth, 1);
  EXPECT_EQ(bg->scrollFactor->get_x(), 0);
  EXPECT_EQ(bg->scrollFactor->get_y(), 0);
  auto other = make<FlxBGSprite>();
  EXPECT_NE(other->get_graphic(), bg->get_graphic());  // each has its own pixel
  // An ordinary sprite at x = 1000 would miss both views. Here the single pixel is scaled to each
  // camera's size, 640 × 360 and 200 × 100, with no translation.
  bg->set_x(1000);
  bg->draw();
  ASSERT_EQ(bt_test::drawCount(*camera), 1);
  expectMatrix(bt_test::lastDraw(*camera).matrix, 640, 0, 0, 360, 0, 0);
  ASSERT_EQ(bt_test::drawCount(*second), 1);
  expectMatrix(bt_test::lastDraw(*second).matrix, 200, 0, 0, 100, 0, 0);
  EXPECT_EQ(bt_test::drawCount(*hidden), 0);
}

TEST_F(FlxSpriteTest, SubStateBackgroundOnTheTilePath) {
  auto sub = make<FlxSubState>();
  ASSERT_NE(sub->_bgSprite, nullptr);
  // Fetched before the colour is changed: seeing the new value through this reference shows that
  // the pixel is rewritten in place and the bitmap is not replaced.
  Ref<platform::BitmapData> pixel = sub->_bgSprite->get_pixels();
  EXPECT_EQ(pixel->getPixel32(0, 0), 0u);  // transparent by default
  sub->set_bgColor(0x80FF0000u);
  EXPECT_EQ(pixel->getPixel32(0, 0), 0x80FF0000u);
  EXPECT_EQ(camera->bgColor, 0xff000000u);  // the cameras' own colour stays
  sub->draw();
  EXPECT_TRUE(bt_test::canvasFills(*camera).empty());
  ASSERT_EQ(bt_test::drawCount(*camera), 1);
  EXPECT_TRUE(bt_test::drewFrame(bt_test::lastDraw(*camera), sub->_bgSprite->drawnFrame().get()));
  expectMatrix(bt_test::lastDraw(*camera).matrix, 640, 0, 0, 360, 0, 0);

  // Held across destroy so that its use count and key can still be read.
  Ref<FlxGraphic> g = sub->_bgSprite->get_graphic();
  sub->destroy();
  EXPECT_EQ(sub->_bgSprite, nullptr);
  EXPECT_EQ(g->get_useCount(), 0);
  EXPECT_FALSE(FlxG::bitmap->checkCache(g->key));  // its pixel is not kept forever

  // Set before the sub-state is made, because it is during construction that the background sprite
  // is created or left out.
  FlxG::renderTile = false;  // the other path fills the cameras instead
  FlxG::renderBlit = true;
  auto blit = make<FlxSubState>(0x40102030u);
  EXPECT_EQ(blit->_bgSprite, nullptr);
  camera->clearDrawStack();
  blit->draw();
  EXPECT_EQ(bt_test::drawCount(*camera), 0);
  EXPECT_EQ(bt_test::canvasFills(*camera), std::vector<uint32_t>{0x40102030u});
}

// ---- the frame parts sprites rely on

TEST_F(FlxSpriteTest, FramePlacementMatricesAndClipping) {
  auto bitmap = platform::BitmapData::create(200, 100, true, 0);
  auto g = make<FlxGraphic>(nullptr, bitmap);

  auto whole = make<FlxFrame>(g);
  whole->sourceSize->set(200, 100);
  whole->set_frame(FlxRect::get(0, 0, 200, 100));
  EXPECT_EQ(whole->uv->x, 0);
  EXPECT_EQ(whole->uv->y, 0);
  EXPECT_EQ(whole->uv->width, 1);
  EXPECT_EQ(whole->uv->height, 1);

  // Stored turned by 90 at (5, 7), offset (2, 3), source 24 × 36.
  auto turned = make<FlxFrame>(g, FlxFrameAngle::ANGLE_90);
  turned->set_frame(FlxRect::get(5, 7, 30, 20));
  turned->offset->set(2, 3);
  turned->sourceSize->set(24, 36);
  turned->cacheFrameMatrix();
  // Stored, the frame is 30 × 20; upright it is 20 × 30. A bitmap point (x, y) maps to (2 + 20 -
  // (y - 7), 3 + (x - 5)), so (5, 7) goes to (22, 3) and (35, 27) to (2, 33).
  FlxMatrix m;
  turned->fillBlitMatrix(m);
  EXPECT_NEAR(m.transformX(5, 7), 22, 1e-9);
  EXPECT_NEAR(m.transformY(5, 7), 3, 1e-9);
  EXPECT_NEAR(m.transformX(35, 27), 2, 1e-9);
  EXPECT_NEAR(m.transformY(35, 27), 33, 1e-9);

  // Stored turned by -90 at (100, 50, 30, 20); clipping its upright 20 × 30
  // image to the left half maps back to the bitmap.
  auto back = make<FlxFrame>(g, FlxFrameAngle::ANGLE_NEG_90);
  back->set_frame(FlxRect::get(100, 50, 30, 20));
  back->sourceSize->set(20, 30);
  Ref<FlxRect> r = FlxRect::get(0, 0, 10, 30);
  // With this turn the upright x runs along the stored y, so columns 0 to 10 are stored rows 50 to
  // 60 over the full width of 30. A frame turned the other way would start at row 60 instead.
  Ref<FlxFrame> clipped = back->clipTo(r);
  EXPECT_EQ(clipped->type, FlxFrameType::REGULAR);
  EXPECT_EQ(clipped->get_frame()->x, 100);
  EXPECT_EQ(clipped->get_frame()->y, 50);
  EXPECT_EQ(clipped->get_frame()->width, 30);
  EXPECT_EQ(clipped->get_frame()->height, 10);
  EXPECT_EQ(r->x, 0);  // the caller's rectangle is unchanged

  r->set(200, 0, 5, 5);  // misses the frame
  // The target still holds the result of the previous clipping, so all its parts have to be
  // overwritten. The source size comes from the frame being clipped, 200 and not the earlier 20,
  // so even an empty frame keeps its full extent.
  Ref<FlxFrame> empty = whole->clipTo(r, clipped);
  EXPECT_EQ(empty, clipped);  // written into the given frame
  EXPECT_EQ(empty->type, FlxFrameType::EMPTY);
  EXPECT_EQ(empty->get_frame()->width, 0);
  EXPECT_EQ(empty->offset->get_x(), 0);
  EXPECT_EQ(empty->sourceSize->get_x(), 200);

  // Mirroring translates by the truncated source width.
  auto narrow = make<FlxFrame>(g);
  narrow->set_frame(FlxRect::get(0, 0, 10, 5));
  narrow->sourceSize->set(10.7, 5);
  narrow->cacheFrameMatrix();
  // The matrix still holds the turned frame's placement. Getting the identity shows that it is
  // overwritten, not multiplied onto what was there.
  narrow->prepareMatrix(m);
  expectMatrix(m, 1, 0, 0, 1, 0, 0);
  narrow->prepareMatrix(m, FlxFrameAngle::ANGLE_0, true);
  expectMatrix(m, -1, 0, 0, 1, 10, 0);

  // The copy gets a rectangle of its own, so changing one frame's area leaves the other alone, and
  // it takes over the cached blit matrix along with the angle.
  Ref<FlxFrame> copy = turned->copyTo();
  EXPECT_NE(copy->get_frame(), turned->get_frame());
  EXPECT_EQ(copy->get_frame()->x, 5);
  EXPECT_EQ(copy->angle, FlxFrameAngle::ANGLE_90);
  EXPECT_EQ(copy->blitMatrix, turned->blitMatrix);
  r->put();
}
