// The checkerboard sprite and the invisible region, drawn by a running game
// in a hidden window and read back as pixels.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "../../input/PointerTestEnv.h"
#include "engine/FlxState.h"
#include "engine/addons/ui/FlxUIRegion.h"
#include "engine/addons/ui/FlxUITileTest.h"
#include "engine/system/frontEnds/CameraFrontEnd.h"
#include "platform/BitmapData.h"
#include "runtime/Reflect.h"

namespace {

// Must differ from each colour a board is drawn in here: expectTiles looks for it just outside a
// board, and the empty-board and region tests look for it where nothing may be painted.
constexpr uint32_t kBack = 0xFF2040C0;  // neither board colour
constexpr uint32_t kBlack = 0xFF000000, kWhite = 0xFFFFFFFF;

// Runs the game with a plain backdrop. A test adds sprites with `show`, takes one frame with
// `picture`, and compares its pixels through `expectTiles`, so several sprites can be checked in
// the same shot.
class BoardEnv : public PointerTestEnv {
 protected:
  void SetUp() override {
    startGame();
    step();
    FlxG::cameras->set_bgColor(kBack);
    FlxG::get_mouse()->set_visible(false);  // the arrow would cover what is read back
  }
  template <class T>
  Ref<T> show(Ref<T> sprite) {
    FlxG::get_state()->add(sprite);
    return sprite;
  }
  // Steps once before reading, so that sprites added since the last update are in the frame.
  Ref<platform::BitmapData> picture() {
    step();
    return bt_test::frame(*app);
  }
  // The colour every tile of a board at (x0, y0) should show, checked at
  // each tile's centre and at its last pixel on both axes.
  static void expectTiles(const platform::BitmapData& shot, int x0, int y0, int size, int across, int down,
                          uint32_t even, uint32_t odd) {
    // Four probes per tile: with size 10 they fall at +5 and +9 on each axis. The last pixel
    // catches tiles that are too small or shifted, which a centre probe alone could miss.
    for (int i = 0; i < across; ++i)
      for (int j = 0; j < down; ++j) {
        // `even` is the colour of the top-left tile (0 + 0), so callers pass the board's second
        // colour first.
        const uint32_t want = (i + j) % 2 == 0 ? even : odd;
        for (int dx : {size / 2, size - 1})
          for (int dy : {size / 2, size - 1})
            EXPECT_TRUE(bt_test::near(shot.getPixel32(x0 + i * size + dx, y0 + j * size + dy), want))
                << "tile " << i << "," << j << " at +" << dx << ",+" << dy;
      }
    // The first pixel past each side must be backdrop, so an extra column or row fails. A board at
    // 20 with 4 tiles of 10 is probed at x = 60; nothing else may be drawn there.
    EXPECT_TRUE(bt_test::near(shot.getPixel32(x0 + across * size, y0), kBack)) << "right of the board";
    EXPECT_TRUE(bt_test::near(shot.getPixel32(x0, y0 + down * size), kBack)) << "below the board";
  }
};

// Boards alternate from a top-left tile of the second colour, in tiles of
// the smaller requested side.
TEST_F(BoardEnv, BoardsAlternateFromATopLeftTileOfTheSecondColour) {
  // `size` is the expected side of the square tiles, the smaller of tileW and tileH: 10x6 gives 6,
  // so a 4 by 3 board measures 24 by 18.
  struct Case {
    int tileW, tileH, across, down, size;
  };
  // Both even and odd column counts matter. Colouring by a running tile index would pass with 3
  // columns, but with 4 the second row would start with the same colour as the first.
  const Case cases[] = {{10, 10, 4, 3, 10}, {10, 10, 3, 3, 10}, {10, 10, 2, 2, 10},
                        {10, 6, 4, 3, 6},   {7, 7, 3, 3, 7},    {9, 13, 5, 1, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.tileW) + "x" + std::to_string(c.tileH) + " tiles, " + std::to_string(c.across) +
                 "x" + std::to_string(c.down));
    Ref<FlxUITileTest> board = show(make<FlxUITileTest>(20, 20, c.tileW, c.tileH, c.across, c.down, kBlack, kWhite));
    EXPECT_DOUBLE_EQ(board->get_width(), c.across * c.size);
    EXPECT_DOUBLE_EQ(board->get_height(), c.down * c.size);
    EXPECT_EQ(board->get_widthInTiles(), c.across);
    EXPECT_EQ(board->get_heightInTiles(), c.down);
    Ref<platform::BitmapData> shot = picture();
    expectTiles(*shot, 20, 20, c.size, c.across, c.down, kWhite, kBlack);
    // The boards share one position, so the old one must go first: the 4-column board reaches x =
    // 60, while the next, with 3 columns, expects backdrop at x = 50.
    FlxG::get_state()->remove(board.get(), true);
    board->destroy();
  }
}

TEST_F(BoardEnv, TileSizesRoundDownToEvenNumbersAndToMultiplesOfABase) {
  struct Case {
    const char* what;
    int tileW, tileH;
    bool toEven;
    int base, size;
  };
  // A base of -1 applies no multiple. Otherwise the smaller side is rounded down: 10 with base 4
  // gives 8, and 10 with base 16 gives 0, hence a board of no size.
  const Case cases[] = {
      {"odd 7 to even", 7, 9, true, -1, 6}, {"even 8 stays", 8, 8, true, -1, 8}, {"odd kept", 7, 9, false, -1, 7},
      {"10 to a multiple of 4", 10, 10, false, 4, 8}, {"below the base: nothing", 10, 10, false, 16, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto board = make<FlxUITileTest>(0, 0, c.tileW, c.tileH, 4, 3, kBlack, kWhite, c.toEven);
    // The constructor has already built the board by now, so the new base needs the resize below
    // to take effect.
    board->baseTileSize = c.base;
    board->resize(0, 0);  // rebuilt from the fields
    EXPECT_DOUBLE_EQ(board->get_width(), 4 * c.size);
    EXPECT_DOUBLE_EQ(board->get_height(), 3 * c.size);
    // The arguments are a whole board's size, but the result is one tile's: 28 by 27 over 4 by 3
    // tiles leaves 7 by 9, and rounding to even gives (6, 6).
    Ref<FlxPoint> p = board->constrain(4 * c.tileW, 3 * c.tileH);
    EXPECT_DOUBLE_EQ(p->get_x(), c.size);
    EXPECT_DOUBLE_EQ(p->get_y(), c.size);
  }
}

TEST_F(BoardEnv, ResizingKeepsTheBoardsSizeAndPicture) {
  Ref<FlxUITileTest> board = show(make<FlxUITileTest>(30, 30, 10, 10, 4, 3, kBlack, kWhite));
  // 500 by 500 would have room for tiles of 125, yet the board must stay at 40 by 30.
  board->resize(500, 500);
  EXPECT_DOUBLE_EQ(board->get_width(), 40);
  EXPECT_DOUBLE_EQ(board->get_height(), 30);
  expectTiles(*picture(), 30, 30, 10, 4, 3, kWhite, kBlack);
}

// Made without colours, in C++ or by name: opaque light and dark grey.
TEST_F(BoardEnv, ABoardWithoutColoursIsOpaqueGrey) {
  show(make<FlxUITileTest>(30, 30, 10, 10, 4, 3));
  // The same six arguments as the board above except x. That board ends at x = 70, so its
  // right-hand probe stays clear of this one at 100.
  const Dynamic args[] = {Dynamic(100), Dynamic(30), Dynamic(10), Dynamic(10), Dynamic(4), Dynamic(3)};
  Ref<Object> byName = Reflect::createInstance("engine.addons.ui.FlxUITileTest", Args(args, 6));
  auto* named = dynamic_cast<FlxUITileTest*>(byName.get());
  ASSERT_NE(named, nullptr);
  show(Ref<FlxUITileTest>(named));
  Ref<platform::BitmapData> shot = picture();
  expectTiles(*shot, 30, 30, 10, 4, 3, 0xFFC4C4C4, 0xFF808080);
  expectTiles(*shot, 100, 30, 10, 4, 3, 0xFFC4C4C4, 0xFF808080);
}

// Two boards of one size and first colour, with different second colours:
// each shows its own, whichever was made first.
TEST_F(BoardEnv, BoardsThatDifferOnlyInTheirSecondColourKeepTheirOwnPictures) {
  // Both boards are in one shot, so a picture shared by size and first colour alone would show the
  // wrong second colour on one of them.
  show(make<FlxUITileTest>(10, 10, 10, 10, 2, 2, kBlack, kWhite));
  show(make<FlxUITileTest>(100, 10, 10, 10, 2, 2, kBlack, 0xFFFF0000));
  Ref<platform::BitmapData> shot = picture();
  expectTiles(*shot, 10, 10, 10, 2, 2, kWhite, kBlack);
  expectTiles(*shot, 100, 10, 10, 2, 2, 0xFFFF0000, kBlack);
}

// Sizes and counts that leave no board, or one too large to paint, draw
// nothing and break nothing.
TEST_F(BoardEnv, BoardsWithoutTilesOrTooLargeDrawNothing) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* what;
    // Held as Dynamic and passed by name, so that a case can carry NaN, which an int field could
    // not.
    std::vector<Dynamic> args;
  };
  const Case cases[] = {
      {"no tiles across", {Dynamic(20), Dynamic(20), Dynamic(10), Dynamic(10), Dynamic(0), Dynamic(3)}},
      {"negative tiles down", {Dynamic(20), Dynamic(20), Dynamic(10), Dynamic(10), Dynamic(3), Dynamic(-2)}},
      {"tile size 0", {Dynamic(20), Dynamic(20), Dynamic(0), Dynamic(10), Dynamic(3), Dynamic(3)}},
      {"negative tile size", {Dynamic(20), Dynamic(20), Dynamic(-8), Dynamic(-8), Dynamic(3), Dynamic(3)}},
      {"NaN tile size", {Dynamic(20), Dynamic(20), Dynamic(nan), Dynamic(nan), Dynamic(3), Dynamic(3)}},
      {"a board past the texture limit",
       {Dynamic(20), Dynamic(20), Dynamic(1), Dynamic(1), Dynamic(100000), Dynamic(100000)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Ref<Object> made = Reflect::createInstance("engine.addons.ui.FlxUITileTest", Args(c.args));
    auto* board = dynamic_cast<FlxUITileTest*>(made.get());
    ASSERT_NE(board, nullptr);
    show(Ref<FlxUITileTest>(board));
    EXPECT_DOUBLE_EQ(board->get_width(), 0);
    EXPECT_DOUBLE_EQ(board->get_height(), 0);
    Ref<platform::BitmapData> shot = picture();
    // Three tiles of 10 from (20, 20) would cover 20 to 49, so 20, 25 and 35 fall where a wrongly
    // painted board would show.
    for (int x : {20, 25, 35, 60})
      for (int y : {20, 25, 35, 60}) EXPECT_TRUE(bt_test::near(shot->getPixel32(x, y), kBack)) << x << "," << y;
    // `made` still holds a reference, so the raw pointer stays valid for the destroy after the
    // state lets go.
    FlxG::get_state()->remove(board, true);
    board->destroy();
  }
}

TEST_F(BoardEnv, ARegionHasASizeAndShowsNothing) {
  Ref<FlxUIRegion> region = show(make<FlxUIRegion>());
  EXPECT_DOUBLE_EQ(region->get_x(), 0);
  EXPECT_DOUBLE_EQ(region->get_width(), 16);
  EXPECT_DOUBLE_EQ(region->get_height(), 16);
  EXPECT_TRUE(region->broadcastToFlxUI);
  Ref<platform::BitmapData> shot = picture();
  for (int p : {0, 8, 15}) EXPECT_TRUE(bt_test::near(shot->getPixel32(p, p), kBack));

  struct Case {
    const char* what;
    double w, h, resizeW, resizeH, wantW, wantH, afterW, afterH;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Construction and resizing follow different rules. The constructor raises sides below 1, and
  // NaN, to 1; resize takes 0 and negatives as given and skips only a NaN side, so (NaN, 12) on a
  // 1 by 30 region gives 1 by 12.
  const Case cases[] = {
      {"below 1 made 1; resized to 0", 0, -5, 0, 0, 1, 1, 0, 0},
      {"NaN made 1; NaN resize keeps the side", nan, 30, nan, 12, 1, 30, 1, 12},
      {"sizes kept as given", 40.5, 7, 3.25, -2, 40.5, 7, 3.25, -2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto r = make<FlxUIRegion>(5, 6, c.w, c.h);
    EXPECT_DOUBLE_EQ(r->get_width(), c.wantW);
    EXPECT_DOUBLE_EQ(r->get_height(), c.wantH);
    r->resize(c.resizeW, c.resizeH);
    EXPECT_DOUBLE_EQ(r->get_width(), c.afterW);
    EXPECT_DOUBLE_EQ(r->get_height(), c.afterH);
  }

  const std::vector<Dynamic> args{Dynamic(3), Dynamic(4), Dynamic(50), Dynamic(60)};
  // `named` keeps the region alive while `r` reads the C++ fields directly, showing that the
  // reflected write and call reach the same object.
  const Dynamic named(Reflect::createInstance("engine.addons.ui.FlxUIRegion", Args(args)));
  Reflect::setField(named, "name", Dynamic("hit area"));
  auto* r = dynamic_cast<FlxUIRegion*>(named.object());
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->name, std::optional<std::string>("hit area"));
  Reflect::callMethod(named, "resize", Args(std::vector<Dynamic>{Dynamic(8), Dynamic(9)}));
  EXPECT_DOUBLE_EQ(r->get_width(), 8);
  EXPECT_DOUBLE_EQ(r->get_height(), 9);
}

}  // namespace
