/*
 * Paints a two-colour checkerboard of cells into a bitmap and either wraps it in a new sprite or
 * blends it over an existing sprite's pixels. create and overlay first resolve a size of -1 to the
 * game's, then refuse areas smaller than one cell, and both leave the painting to createGrid.
 * Failure is reported as null, so callers have to test the result.
 */
#include "engine/addons/display/FlxGridOverlay.h"

#include "engine/FlxG.h"
#include "engine/FlxSprite.h"
#include "platform/BitmapData.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"

namespace {

// −1 stands for the game's size on that axis.
int32_t gameSizeFor(int32_t size, int32_t gameSize) { return size == -1 ? gameSize : size; }

// What `create` and `overlay` refuse: an area smaller than one cell either
// way, or cells that could not be stepped over.
bool fitsOneCell(int32_t cellWidth, int32_t cellHeight, int32_t width, int32_t height) {
  return cellWidth >= 1 && cellHeight >= 1 && width >= cellWidth && height >= cellHeight;
}

uint32_t toggled(uint32_t current, uint32_t color1, uint32_t color2) { return current == color1 ? color2 : color1; }

}  // namespace

Ref<platform::BitmapData> FlxGridOverlay::createGrid(int32_t cellWidth, int32_t cellHeight, int32_t width,
                                                     int32_t height, bool alternate, uint32_t color1,
                                                     uint32_t color2) {
  // The loops below step by the cell size, so a size of zero would never end.
  if (cellWidth < 1 || cellHeight < 1) {
    BT_TRACE("FlxGridOverlay: a grid cell must be at least 1 × 1 pixel, not " + std::to_string(cellWidth) + " × " +
             std::to_string(cellHeight));
    return nullptr;
  }
  Ref<platform::BitmapData> bitmap = platform::BitmapData::create(width, height, true);
  if (!bitmap) return nullptr;
  uint32_t current = color1, rowStart = color1;
  // The loops run one cell past each edge (x ≤ width); `fillRect` clips.
  // Steps are made in 64 bits so that a size near the integer limit ends.
  for (int64_t y = 0; y <= height; y += cellHeight) {
    if (y > 0) {
      // `current` is the colour that would come next in the finished row, `rowStart` the one it
      // began with. Width 30 with cells of 10 makes four fills, so `current` is back at color1;
      // `alternate` toggles it and the next row starts with color2. Width 25 makes three fills and
      // `current` is already color2, so it stays. Without `alternate` the test is reversed and
      // every row starts alike.
      if (alternate ? current == rowStart : current != rowStart) current = toggled(current, color1, color2);
    }
    for (int64_t x = 0; x <= width; x += cellWidth) {
      if (x == 0) rowStart = current;
      bitmap->fillRect(platform::Rectangle(double(x), double(y), cellWidth, cellHeight), current);
      current = toggled(current, color1, color2);
    }
  }
  return bitmap;
}

Ref<FlxSprite> FlxGridOverlay::create(int32_t cellWidth, int32_t cellHeight, int32_t width, int32_t height,
                                      bool alternate, uint32_t color1, uint32_t color2) {
  width = gameSizeFor(width, FlxG::width);
  height = gameSizeFor(height, FlxG::height);
  if (!fitsOneCell(cellWidth, cellHeight, width, height)) return nullptr;
  Ref<platform::BitmapData> grid = createGrid(cellWidth, cellHeight, width, height, alternate, color1, color2);
  if (!grid) return nullptr;
  auto sprite = make<FlxSprite>(0, 0);
  sprite->set_pixels(grid);
  sprite->dirty = true;
  return sprite;
}

// Paints into the sprite's own pixels and returns the same sprite, not a copy.
FlxSprite* FlxGridOverlay::overlay(FlxSprite* sprite, int32_t cellWidth, int32_t cellHeight, int32_t width,
                                   int32_t height, bool alternate, uint32_t color1, uint32_t color2) {
  width = gameSizeFor(width, FlxG::width);
  height = gameSizeFor(height, FlxG::height);
  if (!fitsOneCell(cellWidth, cellHeight, width, height)) return nullptr;
  // A sprite without pixels has nothing to paint over.
  Ref<platform::BitmapData> target = sprite ? sprite->get_pixels() : nullptr;
  if (!target) return nullptr;
  Ref<platform::BitmapData> grid = createGrid(cellWidth, cellHeight, width, height, alternate, color1, color2);
  if (!grid) return nullptr;
  // The last argument blends by alpha, so a half-transparent grid lets the picture show through
  // instead of replacing it. The grid starts at the picture's top left corner.
  target->copyPixels(*grid, platform::Rectangle(0, 0, width, height), platform::Point(0, 0), nullptr, nullptr, true);
  // The pixels were changed behind the sprite's back, so its frame has to be rebuilt.
  sprite->dirty = true;
  return sprite;
}

BT_REFLECT(FlxGridOverlay, "engine.addons.display.FlxGridOverlay") {
  c.scriptable();
  // The defaults fill the last five parameters, so a script must give both cell sizes. These
  // colours are opaque, while those for overlay have an alpha of 0x88.
  c.staticMethod("create", &FlxGridOverlay::create, defaults(-1, -1, true, uint32_t(0xFFE7E6E6u), uint32_t(0xFFD9D5D5u)));
  c.staticMethod("overlay", [](Args a) -> Dynamic {
    Ref<FlxSprite> sprite = requiredObjectArg<FlxSprite>(a, 0, "FlxGridOverlay.overlay");
    // Cell sizes left out become 0, which the size check refuses, so the script gets null.
    FlxSprite* out = FlxGridOverlay::overlay(sprite.get(), argOr(a, 1, 0), argOr(a, 2, 0), argOr(a, 3, -1),
                                             argOr(a, 4, -1), argOr(a, 5, true), argOr(a, 6, uint32_t(0x88E7E6E6u)),
                                             argOr(a, 7, uint32_t(0x88D9D5D5u)));
    return out ? Dynamic(static_cast<Object*>(out)) : Dynamic();
  });
  c.staticMethod("createGrid", [](Args a) -> Dynamic {
    if (a.size() < 7) throw ArgumentError("FlxGridOverlay.createGrid: expected 7 arguments");
    return FlxGridOverlay::createGrid(argOr(a, 0, 0), argOr(a, 1, 0), argOr(a, 2, 0), argOr(a, 3, 0),
                                      argOr(a, 4, true), argOr(a, 5, uint32_t(0)), argOr(a, 6, uint32_t(0)));
  });
}
