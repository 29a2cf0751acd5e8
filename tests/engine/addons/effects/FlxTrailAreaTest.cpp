// Trail areas: sprites painted into the area bitmap (read back as pixels),
// the geometric fade of older paint, the redraw schedule, the matrix and
// plain-copy paths, sizes (the game's, refused ones) and destruction.
#include "engine/addons/effects/FlxTrailArea.h"

#include <gtest/gtest.h>

#include <vector>

#include "EffectsTestEnv.h"
#include "runtime/Reflect.h"

using bt_test::channel;
using bt_test::near;

namespace {

constexpr uint32_t CLEAR = 0x00000000u;

class FlxTrailAreaTest : public EffectsTestEnv {
 protected:
  void SetUp() override {
    EffectsTestEnv::SetUp();
    if (!canRender()) GTEST_SKIP() << "no GL context";
  }
  // A sprite of one colour.
  static Ref<FlxSprite> block(double x, double y, int w, int h, uint32_t color) {
    auto s = make<FlxSprite>(x, y);
    s->makeGraphic(w, h, color, true);
    return s;
  }
  static uint32_t at(FlxTrailArea& area, int x, int y) { return area._areaPixels->getPixel32(x, y); }
};

TEST_F(FlxTrailAreaTest, PaintFadesByTheMultiplierAtEveryRedraw) {
  auto area = make<FlxTrailArea>(4, 2);  // the game's size, alpha × 0.8, every second draw
  EXPECT_EQ(area->get_width(), 64);
  EXPECT_EQ(area->get_height(), 48);
  EXPECT_EQ(area->_areaPixels->width(), 64);
  auto sprite = area->add(block(14, 12, 4, 4, RED));
  area->draw();
  EXPECT_EQ(at(*area, 10, 10), CLEAR);  // the first draw only counts
  area->draw();
  // Painted at its place in the area: (14 − 4, 12 − 2).
  EXPECT_TRUE(near(at(*area, 10, 10), RED, 0));
  EXPECT_TRUE(near(at(*area, 13, 13), RED, 0));
  EXPECT_EQ(at(*area, 9, 10), CLEAR);
  EXPECT_EQ(at(*area, 14, 10), CLEAR);
  sprite->set_exists(false);  // skipped from now on: only the fade acts
  const int alphas[] = {204, 163};  // 255 × 0.8, × 0.64
  for (int expected : alphas) {
    area->draw();
    area->draw();
    EXPECT_NEAR(channel(at(*area, 11, 11), 24), expected, 1);
    EXPECT_EQ(channel(at(*area, 11, 11), 16), 255);  // straight colour keeps its red
  }
  // The area is the sprite's picture, drawn at its position.
  auto px = picture([&] { area->draw(); });
  ASSERT_NE(px, nullptr);
  EXPECT_GT(channel(px->getPixel32(4 + 11, 2 + 11), 16), 80);
  EXPECT_EQ(px->getPixel32(4 + 5, 2 + 5), BLACK);
}

TEST_F(FlxTrailAreaTest, TheDelayDecidesOnWhichDrawTheAreaIsRedrawn) {
  struct Case {
    int delay, firstPaintingDraw;
  } cases[] = {{3, 3}, {2, 2}, {1, 1}, {0, 1}, {-1, 1}};
  for (const Case& c : cases) {
    auto area = make<FlxTrailArea>(0, 0, 16, 16, 0.8, c.delay);
    area->add(block(2, 2, 2, 2, GREEN));
    for (int i = 1; i < c.firstPaintingDraw; ++i) area->draw();
    EXPECT_EQ(at(*area, 2, 2), CLEAR) << "delay " << c.delay;
    area->draw();
    EXPECT_TRUE(near(at(*area, 2, 2), GREEN, 0)) << "delay " << c.delay;
  }
}

TEST_F(FlxTrailAreaTest, ScaledTurnedAndBakedSpritesArePaintedAboutTheirOrigin) {
  auto area = make<FlxTrailArea>(0, 0, 32, 32, 0.8, 1);
  // 4 × 4 red doubled about its centre (2, 2) at (10, 10): covers 8..16.
  auto scaled = area->add(block(10, 10, 4, 4, RED));
  scaled->scale->set(2, 2);
  area->draw();
  EXPECT_TRUE(near(at(*area, 8, 8), RED, 0));
  EXPECT_TRUE(near(at(*area, 15, 15), RED, 0));
  EXPECT_EQ(at(*area, 7, 7), CLEAR);
  EXPECT_EQ(at(*area, 16, 16), CLEAR);

  // 4 × 2, red left half and blue right half, turned 90° (towards +y) about
  // (2, 1) at (10, 20): x' = 13 − y, y' = x + 19, so red covers rows 19..20
  // and blue rows 21..22 of columns 11..12.
  area->resetTrail();
  scaled->set_exists(false);
  auto turned = twoColumns(10, 20, 4, 2, 2, RED, BLUE);
  turned->origin->set(2, 1);
  turned->set_angle(90);
  area->add(turned);
  area->draw();
  EXPECT_TRUE(near(at(*area, 11, 19), RED, 0));
  EXPECT_TRUE(near(at(*area, 12, 20), RED, 0));
  EXPECT_TRUE(near(at(*area, 11, 22), BLUE, 0));
  EXPECT_EQ(at(*area, 13, 20), CLEAR);
  EXPECT_EQ(at(*area, 10, 20), CLEAR);
  // With a baked rotation it is not turned again: painted as it stands.
  area->resetTrail();
  turned->bakedRotationAngle = 10;
  area->draw();
  EXPECT_TRUE(near(at(*area, 10, 20), RED, 0));
  EXPECT_TRUE(near(at(*area, 13, 21), BLUE, 0));
  EXPECT_EQ(at(*area, 11, 22), CLEAR);
}

TEST_F(FlxTrailAreaTest, ASpritesAlphaIsPaintedOnceOnEitherPath) {
  for (bool simple : {false, true}) {
    auto area = make<FlxTrailArea>(0, 0, 16, 16, 0.8, 1, simple);
    auto half = area->add(block(3, 4, 2, 2, RED));
    half->set_alpha(0.5);
    area->draw();
    EXPECT_NEAR(channel(at(*area, 3, 4), 24), 128, 2) << "simple " << simple;
    EXPECT_EQ(channel(at(*area, 3, 4), 16), 255) << "simple " << simple;
    EXPECT_EQ(at(*area, 5, 4), CLEAR) << "simple " << simple;
  }
}

TEST_F(FlxTrailAreaTest, SizesFollowTheGameTheCallerOrKeepTheAreaWhenRefused) {
  auto area = make<FlxTrailArea>(0, 0, 20, 10, 0.8, 1);
  area->add(block(1, 1, 2, 2, RED));
  area->draw();
  Ref<platform::BitmapData> kept = area->_areaPixels;
  area->setSize(20, 10);  // the same size: the area and its paint stay
  EXPECT_EQ(area->_areaPixels, kept);
  EXPECT_TRUE(near(at(*area, 1, 1), RED, 0));
  area->setSize(0, -3);
  EXPECT_EQ(area->_areaPixels->width(), 64);
  EXPECT_EQ(area->_areaPixels->height(), 48);
  area->setSize(10.9, 5.5);  // fractions cut off
  EXPECT_EQ(area->_areaPixels->width(), 10);
  EXPECT_EQ(area->_areaPixels->height(), 5);
  // Showing the area sets the sprite's size to the bitmap's; the area and
  // its paint stay from one redraw to the next.
  kept = area->_areaPixels;
  area->draw();
  area->draw();
  EXPECT_EQ(area->_areaPixels, kept);
  EXPECT_EQ(area->get_width(), 10.9);
  EXPECT_TRUE(near(at(*area, 1, 1), RED, 0));
  EXPECT_EQ(area->set_width(-1), 64);
  EXPECT_EQ(area->_areaPixels->width(), 64);
  kept = area->_areaPixels;
  // Sizes no bitmap can have (from a script) leave the area as it is.
  Reflect::callMethod(Dynamic(area.get()), "setSize", std::vector<Dynamic>{Dynamic(1e9), Dynamic(1e9)});
  EXPECT_EQ(area->_areaPixels, kept);
  EXPECT_EQ(area->get_width(), 64);
  area->set_height(std::nan(""));
  EXPECT_EQ(area->get_height(), 5.5);
  area->draw();
  EXPECT_TRUE(near(at(*area, 1, 1), RED, 0));
  area->resetTrail();
  EXPECT_EQ(at(*area, 1, 1), CLEAR);
  EXPECT_EQ(area->_areaPixels->width(), 64);
}

TEST_F(FlxTrailAreaTest, DestroyTakesTheTracedSpritesAlongAndNamesReachTheArea) {
  Ref<Object> made = Reflect::createInstance("engine.addons.effects.FlxTrailArea",
                                             std::vector<Dynamic>{Dynamic(5), Dynamic(6), Dynamic(8), Dynamic(4)});
  auto* area = dynamic_cast<FlxTrailArea*>(made.get());
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(area->get_x(), 5);
  EXPECT_EQ(area->alphaMultiplier, 0.8);
  EXPECT_EQ(area->delay, 2);
  EXPECT_EQ(area->get_width(), 8);
  Reflect::setField(Dynamic(made.get()), "blendMode", Dynamic("add"));
  ASSERT_TRUE(area->blendMode.has_value());
  EXPECT_THROW(Reflect::setField(Dynamic(made.get()), "blendMode", Dynamic("nothing")), Error);
  auto traced = block(0, 0, 2, 2, RED);
  area->add(traced);
  Ref<platform::BitmapData> pixels = area->_areaPixels;
  area->destroy();
  EXPECT_EQ(traced->scale, nullptr);
  EXPECT_EQ(area->group, nullptr);
  EXPECT_TRUE(pixels->disposed());
}

TEST_F(FlxTrailAreaTest, AreasTracingThemselvesOrEachOtherAreDestroyedOnce) {
  // An area in its own group, and two areas each in the other's: destroying
  // one destroys the other (and itself) once instead of without end.
  auto self = make<FlxTrailArea>(0, 0, 8, 8);
  self->add(self);
  self->draw();
  self->draw();
  self->destroy();
  EXPECT_EQ(self->group, nullptr);
  EXPECT_EQ(self->_areaPixels, nullptr);

  auto a = make<FlxTrailArea>(0, 0, 8, 8), b = make<FlxTrailArea>(0, 0, 8, 8);
  a->add(b);
  b->add(a);
  a->destroy();
  EXPECT_EQ(a->group, nullptr);
  EXPECT_EQ(b->group, nullptr);
  EXPECT_EQ(b->_areaPixels, nullptr);
}

}  // namespace
