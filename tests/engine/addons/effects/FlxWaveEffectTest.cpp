// Wave effects: where each row (or column) of a bitmap lands, read back
// from the result's pixels and checked against the true sine (the fast sine
// is within 0.0011 of it), for every mode and direction, with interlacing;
// the fast sine's known values; the effect inside a sprite's chain rendered
// headless; and the values no wave can be made of.
#include "engine/addons/effects/chainable/FlxWaveEffect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "EffectsTestEnv.h"
#include "engine/addons/effects/chainable/FlxEffectSprite.h"
#include "engine/math/FlxPoint.h"
#include "platform/BitmapData.h"
#include "runtime/Reflect.h"

using bt_test::near;

namespace {

class FlxWaveEffectTest : public EffectsTestEnv {
 protected:
  // W × H, transparent but for a red first line (column 0 for rows, row 0
  // for columns) and a blue last one.
  static Ref<platform::BitmapData> marked(int w, int h, bool rows = true) {
    auto b = platform::BitmapData::create(w, h, true, 0);
    if (rows) {
      b->fillRect(platform::Rectangle(0, 0, 1, h), RED);
      b->fillRect(platform::Rectangle(w - 1, 0, 1, h), BLUE);
    } else {
      b->fillRect(platform::Rectangle(0, 0, w, 1), RED);
      b->fillRect(platform::Rectangle(0, h - 1, w, 1), BLUE);
    }
    return b;
  }
  // Where the red marker of line p landed along the wave's axis; -1 when
  // it is missing.
  static int markerAt(const platform::BitmapData& out, int p, bool rows = true) {
    const int n = rows ? out.width() : out.height();
    for (int i = 0; i < n; ++i)
      if ((rows ? out.getPixel32(i, p) : out.getPixel32(p, i)) == RED) return i;
    return -1;
  }
  // Checks every line whose expected shift (true sine) is not within 0.05
  // of a whole pixel; the copy floors the fractional shift.
  static void expectShifts(const platform::BitmapData& out, int lines, const std::function<double(int)>& shift,
                           bool rows = true, int lastOffset = 99) {
    int checked = 0;
    for (int p = 0; p < lines; ++p) {
      const double e = shift(p);
      const double frac = e - std::floor(e);
      if (frac < 0.05 || frac > 0.95) continue;
      ++checked;
      const int at = markerAt(out, p, rows);
      EXPECT_EQ(at, int(std::floor(e))) << "line " << p << ", expected shift " << e;
      const uint32_t last = rows ? out.getPixel32(at + lastOffset, p) : out.getPixel32(p, at + lastOffset);
      EXPECT_EQ(last, BLUE) << "line " << p;
    }
    EXPECT_GT(checked, lines / 2);
  }
};

TEST_F(FlxWaveEffectTest, TheFastSineHasTheSineKnownValuesAndStaysInRange) {
  struct Case {
    double x, value, tolerance;
  } cases[] = {{0, 0, 0}, {M_PI / 2, 1, 1e-9}, {-M_PI / 2, -1, 1e-9}, {M_PI, 0, 1e-9}, {5 * M_PI / 2, 1, 1e-9}};
  for (const Case& c : cases) EXPECT_NEAR(FlxWaveEffect::fastSin(c.x), c.value, c.tolerance) << c.x;
  for (double x = -20; x < 20; x += 0.01) {
    const double v = FlxWaveEffect::fastSin(x);
    ASSERT_NEAR(v, std::sin(x), 0.0011) << x;
    ASSERT_NEAR(FlxWaveEffect::fastSin(x + 2 * M_PI), v, 1e-6) << x;
  }
  // Values far beyond any int and values that are no numbers.
  for (double x : {1e12, -3e15, 1e300, double(INFINITY), -double(INFINITY), double(NAN)}) {
    const double v = FlxWaveEffect::fastSin(x);
    EXPECT_TRUE(v >= -1 && v <= 1) << x;
  }
  EXPECT_EQ(FlxWaveEffect::fastSin(NAN), 0);
}

TEST_F(FlxWaveEffectTest, RowsSwayWithinTheMarginsAndTheInputIsDisposed) {
  auto wave = make<FlxWaveEffect>();
  auto input = marked(100, 50);
  auto out = wave->apply(input);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(out->width(), 120);
  EXPECT_EQ(out->height(), 50);
  EXPECT_EQ(wave->offset->get_x(), -10);
  EXPECT_EQ(wave->offset->get_y(), 0);
  EXPECT_TRUE(input->disposed());
  expectShifts(*out, 50, [](int p) { return 10 + 10 * std::sin(p / 5.0); });
  // Running time moves the wave: 1 s at speed 3 adds 3 radians.
  for (int i = 0; i < 4; ++i) wave->update(0.25);
  EXPECT_EQ(wave->_time, 3);
  auto again = wave->apply(marked(100, 50));
  EXPECT_NE(again, out);  // a new bitmap on every call
  expectShifts(*again, 50, [](int p) { return 10 + 10 * std::sin(p / 5.0 + 3); });
}

TEST_F(FlxWaveEffectTest, ModesDisplaceABandAndCopyTheRestAsOneBlock) {
  struct Case {
    FlxWaveMode mode;
    std::function<double(int)> shift;
  } cases[] = {
      // START, centre 0.5 of 50 rows: the amount falls from 10 at row 0 to
      // 0 at row 25; later rows stand at the margin.
      {FlxWaveMode::START,
       [](int p) { return p <= 25 ? 10 + (1 - p / 25.0) * 10 * std::sin(p / 5.0) : 10.5; }},
      // END: rows before 25 stand at the margin; the amount rises from 0 at
      // row 25 to 9.6 at row 49.
      {FlxWaveMode::END,
       [](int p) { return p < 25 ? 10.5 : 10 + (1 - (1 - p / 50.0) / 0.5) * 10 * std::sin(p / 5.0); }},
  };
  for (const Case& c : cases) {
    auto wave = make<FlxWaveEffect>(c.mode);
    auto out = wave->apply(marked(100, 50));
    // Rows at the margin are given as 10.5 so that the check (which skips
    // whole shifts) reaches them: they must land at 10.
    expectShifts(*out, 50, c.shift);
    const int block = c.mode == FlxWaveMode::START ? 26 : 0;
    for (int p = block; p < block + 24; ++p) EXPECT_EQ(markerAt(*out, p), 10) << p;
  }
}

TEST_F(FlxWaveEffectTest, InterlacingSwingsOddRowsTheOtherWay) {
  auto wave = make<FlxWaveEffect>(FlxWaveMode::ALL, 10, 0.5, 3, 5, FlxWaveDirection::HORIZONTAL, 0.5);
  auto out = wave->apply(marked(100, 50));
  expectShifts(*out, 50, [](int p) { return 10 + 10 * std::sin(p / 5.0 + (p % 2 ? M_PI : 0)); });
  struct Case {
    double given, stored;
  } cases[] = {{2, 1}, {-1, 0}, {0.3, 0.3}, {NAN, 0}};
  for (const Case& c : cases) EXPECT_EQ(wave->set_interlaceOffset(c.given), c.stored) << c.given;
  // 0 and 1 are both no interlacing: odd rows follow the even ones.
  for (double none : {0.0, 1.0}) {
    wave->set_interlaceOffset(none);
    EXPECT_NEAR(wave->calculateOffset(3), std::sin(3 / 5.0), 0.0011) << none;
  }
}

TEST_F(FlxWaveEffectTest, VerticalWavesMoveColumnsUpAndDown) {
  auto wave = make<FlxWaveEffect>(FlxWaveMode::ALL, 10, 0.5, 3, 5, FlxWaveDirection::VERTICAL);
  auto out = wave->apply(marked(100, 50, false));
  EXPECT_EQ(out->width(), 100);
  EXPECT_EQ(out->height(), 70);
  EXPECT_EQ(wave->offset->get_x(), 0);
  EXPECT_EQ(wave->offset->get_y(), -10);
  expectShifts(*out, 100, [](int p) { return 10 + 10 * std::sin(p / 5.0); }, false, 49);
}

TEST_F(FlxWaveEffectTest, ValuesThatMakeNoWaveLeaveLinesInPlace) {
  // Wavelength 0 divides every phase by zero; START with centre 0 makes the
  // first amount 0 / 0: such lines stand undisplaced at the margin.
  struct Case {
    FlxWaveMode mode;
    double center;
    int wavelength;
  } cases[] = {{FlxWaveMode::ALL, 0.5, 0}, {FlxWaveMode::START, 0, 5}, {FlxWaveMode::END, 1, 5}};
  for (const Case& c : cases) {
    auto wave = make<FlxWaveEffect>(c.mode, 10, c.center, 3, c.wavelength);
    auto out = wave->apply(marked(20, 8));
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(markerAt(*out, 0), 10) << int(c.mode);
    for (int p = 0; p < 8; ++p) EXPECT_NE(markerAt(*out, p), -1) << int(c.mode) << " row " << p;
  }
  // A negative strength counts as its size.
  auto negative = make<FlxWaveEffect>(FlxWaveMode::ALL, -10);
  auto out = negative->apply(marked(100, 50));
  EXPECT_EQ(out->width(), 120);
  expectShifts(*out, 50, [](int p) { return 10 + 10 * std::sin(p / 5.0); });
  // A strength no bitmap can hold (from a script): the input comes back as
  // it was, with no offset.
  auto huge = make<FlxWaveEffect>(FlxWaveMode::ALL, 2000000000);
  auto input = marked(10, 10);
  EXPECT_EQ(huge->apply(input), input);
  EXPECT_FALSE(input->disposed());
  EXPECT_EQ(huge->offset->get_x(), 0);
  // A work bitmap big enough is kept and cleared for a smaller input.
  auto wave = make<FlxWaveEffect>();
  wave->apply(marked(100, 50));
  Ref<platform::BitmapData> work = wave->_pixels;
  auto small = wave->apply(marked(10, 10));
  EXPECT_EQ(wave->_pixels, work);
  EXPECT_EQ(small->width(), 120);  // the clone is of the whole work bitmap
  EXPECT_EQ(small->getPixel32(15, 30), 0u);  // nothing left of the bigger input
  wave->destroy();
  EXPECT_EQ(wave->offset, nullptr);
  EXPECT_EQ(wave->_pixels, nullptr);
  EXPECT_TRUE(work->disposed());
}

TEST_F(FlxWaveEffectTest, InASpritesChainTheWaveIsDrawnShiftedByItsMargin) {
  if (!canRender()) GTEST_SKIP() << "no GL context";
  auto target = make<FlxSprite>(0, 0);
  target->makeGraphic(20, 10, RED, true);
  auto sprite = make<FlxEffectSprite>(target, std::vector<Ref<IFlxEffect>>{make<FlxWaveEffect>()});
  sprite->set_x(30);
  sprite->set_y(5);
  auto px = picture([&] { sprite->draw(); });
  ASSERT_NE(px, nullptr);
  EXPECT_EQ(sprite->_effectOffset->get_x(), -10);
  // Row 0 (shift 10): drawn from 30 − 10 + 10 = 30 to 49.
  expectPixels(*px, {{30, 5, RED}, {49, 5, RED}, {29, 5, BLACK}, {50, 5, BLACK}});
  // Row 4: shift 10 + 10 sin(0.8) = 17.17, so 37 to 56.
  expectPixels(*px, {{36, 9, BLACK}, {37, 9, RED}, {56, 9, RED}, {57, 9, BLACK}});
}

TEST_F(FlxWaveEffectTest, MadeByNameWithItsEnumerationsByName) {
  const Enum* mode = Reflect::resolveEnum("engine.addons.effects.chainable.FlxWaveMode");
  const Enum* direction = Reflect::resolveEnum("engine.addons.effects.chainable.FlxWaveDirection");
  ASSERT_NE(mode, nullptr);
  ASSERT_NE(direction, nullptr);
  EXPECT_EQ(mode->indexOf("END"), 2);
  EXPECT_EQ(direction->indexOf("VERTICAL"), 1);
  Ref<Object> made = Reflect::createInstance(
      "engine.addons.effects.chainable.FlxWaveEffect",
      std::vector<Dynamic>{Dynamic(), Dynamic(4), Dynamic(), Dynamic(), Dynamic(), toDynamic(FlxWaveDirection::VERTICAL)});
  auto* wave = dynamic_cast<FlxWaveEffect*>(made.get());
  ASSERT_NE(wave, nullptr);
  EXPECT_EQ(wave->mode, FlxWaveMode::ALL);
  EXPECT_EQ(wave->strength, 4);
  EXPECT_EQ(wave->center, 0.5);
  EXPECT_EQ(wave->speed, 3);
  EXPECT_EQ(wave->wavelength, 5);
  EXPECT_EQ(wave->direction, FlxWaveDirection::VERTICAL);
  Reflect::setField(Dynamic(made.get()), "interlaceOffset", Dynamic(5.0));
  EXPECT_EQ(wave->get_interlaceOffset(), 1);
  EXPECT_THROW(Reflect::createInstance("engine.addons.effects.chainable.FlxWaveEffect", std::vector<Dynamic>{Dynamic(7)}),
               Error);
}

}  // namespace
