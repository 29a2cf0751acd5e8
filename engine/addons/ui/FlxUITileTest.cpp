/*
 * Draws a checkerboard as a tiny bitmap with one pixel per tile, scaled up to the tile size. Every
 * rebuild goes through `makeTiles`, which gets a whole-number tile size from `tileSize`, finds or
 * paints the bitmap under a key made of the counts and colors, then sets the scale and hitbox.
 * Boards with equal counts and colors can therefore share one picture while differing in tile
 * size.
 */
#include "engine/addons/ui/FlxUITileTest.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "engine/FlxG.h"
#include "engine/graphics/FlxGraphic.h"
#include "engine/system/frontEnds/BitmapFrontEnd.h"
#include "platform/BitmapData.h"
#include "runtime/Convert.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"

FlxUITileTest::FlxUITileTest(double x, double y, int32_t tileW, int32_t tileH, int32_t tilesWide, int32_t tilesTall,
                             uint32_t color1, uint32_t color2, bool even)
    : FlxUISprite(x, y) {
  tileWidth = tileW;
  tileHeight = tileH;
  _tilesWide = tilesWide;
  _tilesTall = tilesTall;
  _color1 = color1;
  _color2 = color2;
  floorToEven = even;
  // Must follow the assignments, since `tileSize` reads the stored tile counts and the even flag.
  makeTiles(tileW, tileH, tilesWide, tilesTall, color1, color2);
}

int32_t FlxUITileTest::tileSize(double width, double height) const {
  if (_tilesWide < 1 || _tilesTall < 1) return 0;
  const double a = std::trunc(width / _tilesWide), b = std::trunc(height / _tilesTall);
  // The smaller of the two whole sizes wins, so square tiles fit both ways: 100 x 50 over 4 x 3
  // tiles gives 25 and 16, hence 16.
  double s = std::fmin(a, b);
  if (!(s > 0)) return 0;  // negative, zero or NaN
  // Clamped before the cast, because converting a double outside the int32 range is undefined.
  if (s > std::numeric_limits<int32_t>::max()) s = std::numeric_limits<int32_t>::max();
  auto size = static_cast<int32_t>(s);
  // Evenness is applied first, then the multiple of the base size: 15 becomes 14, and with a base
  // of 8 it ends as 8. A size below the base becomes 0.
  if (floorToEven && size % 2 == 1) size -= 1;
  if (baseTileSize >= 1) size = size / baseTileSize * baseTileSize;
  return size;
}

Ref<FlxPoint> FlxUITileTest::constrain(double width, double height) const {
  const int32_t s = tileSize(width, height);
  // Both coordinates carry the same value, as the tiles are square.
  return make<FlxPoint>(s, s);
}

void FlxUITileTest::makeTiles(int32_t tileW, int32_t tileH, int32_t tilesWide, int32_t tilesTall, uint32_t color1,
                              uint32_t color2) {
  // Products in doubles: a large tile size times a count overflows 32 bits.
  int32_t s = tileSize(static_cast<double>(tileW) * _tilesWide, static_cast<double>(tileH) * _tilesTall);
  bool empty = tilesWide < 1 || tilesTall < 1;
  // The limit applies to the tile counts, not the displayed size, because the bitmap holds one
  // pixel per tile.
  const double limit = FlxG::bitmap ? FlxG::bitmap->get_maxTextureSize() : platform::BitmapData::MAX_SIDE;
  if (!empty && (tilesWide > limit || tilesTall > limit || !platform::BitmapData::sizeAllowed(tilesWide, tilesTall))) {
    BT_TRACE("FlxUITileTest: refused a board of " + std::to_string(tilesWide) + " x " + std::to_string(tilesTall) +
             " tiles (beyond the texture limit of " + floatToText(limit) + ")");
    if (get_graphic()) return;  // the board keeps the picture it had
    empty = true;         // a new board shows nothing rather than no graphic
  }
  if (empty) s = 0;
  // An empty board uses a 1 x 1 transparent picture at scale 0, so the sprite still has a graphic.
  const int32_t w = empty ? 1 : tilesWide, h = empty ? 1 : tilesTall;
  char key[96];
  // The tile size is left out of the key because it only affects the scale. The longest text is 53
  // characters, which fits the buffer.
  std::snprintf(key, sizeof key, "FlxUITileTest:%dx%d:%08X:%08X", w, h, empty ? 0u : color1, empty ? 0u : color2);
  const std::string k(key);
  // Asked before `makeGraphic`, which would itself put the key in the cache; a cached board
  // already has its second color.
  const bool painted = FlxG::bitmap && FlxG::bitmap->get(&k);
  makeGraphic(w, h, empty ? 0u : color1, false, &k);
  if (!get_graphic() || get_graphic()->key != k) return;
  get_graphic()->persist = false;
  if (!painted && !empty && get_graphic()->get_bitmap()) {
    platform::BitmapData& bmp = *get_graphic()->get_bitmap();
    // The fill supplied `color1`, so only cells with an even coordinate sum are painted. The top
    // left cell, 0 + 0, takes `color2`.
    for (int32_t i = 0; i < w; ++i)
      for (int32_t j = 0; j < h; ++j)
        if ((i + j) % 2 == 0) bmp.setPixel32(i, j, color2);
  }
  // A 3 x 2 board with size 16 shows as 48 x 32. The hitbox is updated after the scale because it
  // is derived from it.
  scale->set(s, s);
  updateHitbox();
}

void FlxUITileTest::resize(double, double) {
  makeTiles(tileWidth, tileHeight, _tilesWide, _tilesTall, _color1, _color2);
}

BT_REFLECT(FlxUITileTest, "engine.addons.ui.FlxUITileTest") {
  c.scriptable();
  c.factory([](Args a) -> Ref<Object> {
    // The first six arguments are required; the colors and the even flag have defaults.
    if (a.size() < 6) throw ArgumentError("FlxUITileTest: expected x, y, tile width, tile height and tile counts");
    return make<FlxUITileTest>(argOr(a, 0, 0.0), argOr(a, 1, 0.0), argOr(a, 2, 0), argOr(a, 3, 0), argOr(a, 4, 0),
                               argOr(a, 5, 0), argOr(a, 6, 0xFF808080u), argOr(a, 7, 0xFFC4C4C4u), argOr(a, 8, false));
  });
  c.property("widthInTiles", &FlxUITileTest::get_widthInTiles);
  c.property("heightInTiles", &FlxUITileTest::get_heightInTiles);
  c.field("tileWidth", &FlxUITileTest::tileWidth);
  c.field("tileHeight", &FlxUITileTest::tileHeight);
  c.field("_tilesWide", &FlxUITileTest::_tilesWide);
  c.field("_tilesTall", &FlxUITileTest::_tilesTall);
  c.field("_color1", &FlxUITileTest::_color1);
  c.field("_color2", &FlxUITileTest::_color2);
  c.field("floorToEven", &FlxUITileTest::floorToEven);
  c.field("baseTileSize", &FlxUITileTest::baseTileSize);
  c.method("makeTiles", &FlxUITileTest::makeTiles, defaults(0xFF808080u, 0xFFC4C4C4u));
  c.method("constrain", &FlxUITileTest::constrain);
  c.method("resize", &FlxUITileTest::resize);
}
