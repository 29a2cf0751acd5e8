// Grid overlays: the colours of the cells of a new grid, a grid laid over a
// sprite, the refusals, and a grid sprite drawn by a camera and read back.

#include <gtest/gtest.h>

#include "DisplayTestEnv.h"
#include "engine/FlxSprite.h"
#include "engine/addons/display/FlxGridOverlay.h"
#include "runtime/Reflect.h"
#include "tests/fixtures/TraceCapture.h"
#include "tests/platform/RenderHarness.h"

namespace {

constexpr uint32_t kLight = 0xFFE7E6E6u, kDark = 0xFFD9D5D5u;

class FlxGridOverlayTest : public DisplayTestEnv {
 protected:
  void SetUp() override {
    DisplayTestEnv::SetUp();
    FlxG::width = 96;
    FlxG::height = 48;
  }
};

}  // namespace

TEST_F(FlxGridOverlayTest, CreateMakesACheckerboardSpriteOfTheAskedSize) {
  Ref<FlxSprite> s = FlxGridOverlay::create(16, 16, 64, 32);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->frameWidth, 64);
  EXPECT_EQ(s->frameHeight, 32);
  EXPECT_EQ(s->get_x(), 0);
  auto px = s->get_pixels();
  ASSERT_NE(px, nullptr);
  // Top-left cell light, the one to its right dark, the one below it dark,
  // diagonal neighbours alike; every pixel of a cell is its colour.
  EXPECT_EQ(px->getPixel32(0, 0), kLight);
  EXPECT_EQ(px->getPixel32(15, 15), kLight);
  EXPECT_EQ(px->getPixel32(16, 0), kDark);
  EXPECT_EQ(px->getPixel32(0, 16), kDark);
  EXPECT_EQ(px->getPixel32(16, 16), kLight);
  EXPECT_EQ(px->getPixel32(63, 31), kLight);  // cell (3, 1)
}

TEST_F(FlxGridOverlayTest, RowsStartAlikeOrAlternateForAnyWidth) {
  // Colour of the cell in column `col`, row `row`, read at its centre.
  struct Case {
    const char* what;
    int cell, width, height;
    bool alternate;
  };
  const Case cases[] = {
      {"checkerboard, width a multiple of the cell", 10, 40, 30, true},
      {"checkerboard, width not a multiple", 10, 35, 30, true},
      {"checkerboard, odd number of cells per row", 10, 30, 30, true},
      {"stripes, width a multiple", 10, 40, 30, false},
      {"stripes, width not a multiple", 10, 35, 30, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto g = FlxGridOverlay::createGrid(c.cell, c.cell, c.width, c.height, c.alternate, kLight, kDark);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->width(), c.width);
    for (int row = 0; row * c.cell < c.height; ++row)
      for (int col = 0; col * c.cell < c.width; ++col) {
        const bool light = c.alternate ? (row + col) % 2 == 0 : col % 2 == 0;
        const int x = std::min(col * c.cell + c.cell / 2, c.width - 1), y = row * c.cell + c.cell / 2;
        EXPECT_EQ(g->getPixel32(x, y), light ? kLight : kDark) << "cell " << col << ", " << row;
      }
  }
}

TEST_F(FlxGridOverlayTest, DefaultSizesAreTheGameSize) {
  Ref<FlxSprite> s = FlxGridOverlay::create(8, 8);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->frameWidth, 96);
  EXPECT_EQ(s->frameHeight, 48);
}

TEST_F(FlxGridOverlayTest, OverlayBlendsTheGridOverTheSpritesOwnPixels) {
  auto target = make<FlxSprite>();
  target->makeGraphic(32, 16, 0xFF000000u, true);
  ASSERT_EQ(FlxGridOverlay::overlay(target.get(), 16, 16, 32, 16), target.get());
  auto px = target->get_pixels();
  // 0x88 of 0xE7 over black: 0xE7 × 0x88 / 0xFF ≈ 0x7B; of 0xD9: ≈ 0x73.
  EXPECT_TRUE(bt_test::near(px->getPixel32(2, 2), 0xFF7B7A7Au, 1));
  EXPECT_TRUE(bt_test::near(px->getPixel32(20, 2), 0xFF737171u, 1));

  // A smaller area covers only its part of the sprite.
  auto wide = make<FlxSprite>();
  wide->makeGraphic(32, 16, 0xFF000000u, true);
  FlxGridOverlay::overlay(wide.get(), 8, 8, 8, 8, true, 0xFFFF0000u, 0xFF00FF00u);
  EXPECT_EQ(wide->get_pixels()->getPixel32(4, 4), 0xFFFF0000u);
  EXPECT_EQ(wide->get_pixels()->getPixel32(12, 4), 0xFF000000u);
  EXPECT_EQ(wide->get_pixels()->getPixel32(4, 12), 0xFF000000u);
}

TEST_F(FlxGridOverlayTest, AreasSmallerThanACellAndDegenerateCellsAreRefused) {
  auto target = make<FlxSprite>();
  target->makeGraphic(8, 8, 0xFF000000u, true);
  struct Case {
    const char* what;
    int cellW, cellH, w, h;
  };
  const Case cases[] = {
      {"narrower than a cell", 16, 16, 15, 32},
      {"lower than a cell", 16, 16, 32, 15},
      {"zero-wide cells", 0, 16, 32, 32},
      {"negative cells", -4, -4, 32, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(FlxGridOverlay::create(c.cellW, c.cellH, c.w, c.h), nullptr);
    EXPECT_EQ(FlxGridOverlay::overlay(target.get(), c.cellW, c.cellH, c.w, c.h), nullptr);
    EXPECT_EQ(target->get_pixels()->getPixel32(0, 0), 0xFF000000u);
  }
  // The bare grid has no area check, but a cell that cannot be stepped over
  // and a size the platform refuses give nothing (and end).
  TraceCapture traces;
  EXPECT_NE(FlxGridOverlay::createGrid(16, 16, 4, 4, true, kLight, kDark), nullptr);
  EXPECT_EQ(FlxGridOverlay::createGrid(0, 0, 4, 4, true, kLight, kDark), nullptr);
  EXPECT_TRUE(traces.mentions("at least 1"));
  EXPECT_EQ(FlxGridOverlay::createGrid(1, 1, 1 << 30, 1 << 30, true, kLight, kDark), nullptr);
  EXPECT_EQ(FlxGridOverlay::overlay(nullptr, 8, 8, 8, 8), nullptr);
}

TEST_F(FlxGridOverlayTest, ReachableByNameAndDrawnByACamera) {
  const Dynamic cls(Reflect::resolveClass("engine.addons.display.FlxGridOverlay"));
  std::vector<Dynamic> args{Dynamic(4), Dynamic(4), Dynamic(8), Dynamic(4)};
  Dynamic made = Reflect::callMethod(cls, "create", args);
  auto* s = made.objectAs<FlxSprite>();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->frameWidth, 8);

  ASSERT_TRUE(haveGL());
  s->draw();
  auto shot = picture();
  ASSERT_NE(shot, nullptr);
  EXPECT_TRUE(bt_test::near(shot->getPixel32(1, 1), kLight));
  EXPECT_TRUE(bt_test::near(shot->getPixel32(5, 1), kDark));
  EXPECT_TRUE(bt_test::near(shot->getPixel32(9, 1), 0xFF000000u));
}
