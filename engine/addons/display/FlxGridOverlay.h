#pragma once
// Grids of rectangular cells in two alternating colours: as a new bitmap, a
// new sprite, or laid over an existing sprite's pixels. The chart editor's
// note grid is one.
//
//   auto grid = FlxGridOverlay::create(16, 16, 64, 32);  // 4 × 2 checkerboard
//
// Cells alternate along every row; with `alternate` each row also starts
// with the other colour than the row above (a checkerboard), without it every
// row starts alike (vertical stripes). A width or height of −1 means the game
// size. Holds no state.

#include <cstdint>

#include "runtime/Object.h"
#include "runtime/ReflectDecl.h"

class FlxSprite;
namespace platform {
class BitmapData;
}

class FlxGridOverlay {
  BT_INTERFACE(FlxGridOverlay)

 public:
  FlxGridOverlay() = delete;

  // A new sprite at (0, 0) showing the grid; null when the area is smaller
  // than one cell either way, or when a cell is less than one pixel.
  static Ref<FlxSprite> create(int32_t cellWidth, int32_t cellHeight, int32_t width = -1, int32_t height = -1,
                               bool alternate = true, uint32_t color1 = 0xFFE7E6E6u,
                               uint32_t color2 = 0xFFD9D5D5u);
  // The grid blended by alpha over the sprite's own bitmap at (0, 0) (every
  // sprite sharing that graphic shows it); the sprite, or null (and the
  // sprite untouched) as `create` refuses.
  static FlxSprite* overlay(FlxSprite* sprite, int32_t cellWidth, int32_t cellHeight, int32_t width = -1,
                            int32_t height = -1, bool alternate = true, uint32_t color1 = 0x88E7E6E6u,
                            uint32_t color2 = 0x88D9D5D5u);
  // The grid itself, without the area check. A cell of less than one pixel
  // (which could never be stepped over) or a size the platform refuses
  // gives null with a diagnostic.
  static Ref<platform::BitmapData> createGrid(int32_t cellWidth, int32_t cellHeight, int32_t width, int32_t height,
                                              bool alternate, uint32_t color1, uint32_t color2);
};
