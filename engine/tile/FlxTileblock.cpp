/*
 * Builds the block's bitmap out of tiles when they are loaded, not while drawing. loadTiles cuts a
 * graphic into frames and passes them to loadFrames, which sizes or clears the block and stamps
 * random frames from one helper sprite. setTile reuses that helper, so it does nothing until
 * frames have been loaded.
 */
#include "engine/tile/FlxTileblock.h"

#include <algorithm>
#include <cmath>

#include "engine/FlxG.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/graphics/frames/FlxTileFrames.h"
#include "engine/math/FlxPoint.h"
#include "engine/math/FlxRandom.h"
#include "engine/system/frontEnds/BitmapFrontEnd.h"
#include "engine/util/FlxDestroyUtil.h"
#include "engine/util/FlxSpriteUtil.h"
#include "runtime/Reflect.h"

FlxTileblock::FlxTileblock(int32_t x_, int32_t y_, int32_t width_, int32_t height_) : FlxSprite(x_, y_) {
  // The bitmap must belong to this block alone, because loading clears it and stamps into it.
  makeGraphic(std::max(width_, 0), std::max(height_, 0), 0, true);
  set_active(false);
  set_immovable(true);
  set_moves(false);
}

FlxTileblock::~FlxTileblock() = default;

FlxTileblock* FlxTileblock::loadTiles(const FlxGraphicSource& tileGraphic, int32_t tileWidth, int32_t tileHeight,
                                      int32_t empties) {
  if (tileGraphic.empty()) return this;
  Ref<FlxGraphic> graphic = tileGraphic.resolve();
  if (!graphic) return this;
  // The height falls back on the width settled here, so the order counts: a 64 x 16 graphic with
  // both sizes 0 gives 16 x 16 tiles, and with a width of 8 it gives 8 x 8.
  if (tileWidth == 0) tileWidth = std::min(graphic->width, graphic->height);
  if (tileHeight == 0) tileHeight = std::min(tileWidth, graphic->height);
  return loadFrames(FlxTileFrames::fromGraphic(graphic, FlxPoint::get(tileWidth, tileHeight)), empties);
}

FlxTileblock* FlxTileblock::loadFrames(const Ref<FlxFramesCollection>& tileFrames, int32_t empties) {
  if (!tileFrames) return this;
  if (!tileSprite) tileSprite = make<FlxSprite>(0, 0);
  tileSprite->set_frames(tileFrames);
  const double tileW = tileSprite->get_width(), tileH = tileSprite->get_height();
  const int32_t tw = static_cast<int32_t>(std::floor(tileW)), th = static_cast<int32_t>(std::floor(tileH));
  // Tiles less than a pixel wide or high fill nothing.
  if (tw <= 0 || th <= 0) return this;
  // With 12 frames and `empties` 4 the total is 16, so a draw of 0.25 or less leaves the position
  // empty.
  const double total = static_cast<double>(tileSprite->numFrames) + empties;

  // Whole tiles: a side that is not a multiple of the tile grows to the
  // next one, and a grown block gets a new graphic; otherwise it is cleared.
  double w = get_width(), h = get_height();
  bool grown = false;
  if (std::fmod(w, tileW) != 0) {
    // A width of 50 with tiles of 16 gives floor(3.125 + 1) = 4 tiles, or 64. An exact multiple
    // would gain a needless tile here, which the test above prevents.
    w = tw * std::floor(w / tw + 1);
    grown = true;
  }
  if (std::fmod(h, tileH) != 0) {
    h = th * std::floor(h / th + 1);
    grown = true;
  }
  if (grown)
    makeGraphic(static_cast<int32_t>(std::floor(w)), static_cast<int32_t>(std::floor(h)), 0, true);
  else
    FlxSpriteUtil::fill(this, 0);

  // Read again from the block, whose size may just have grown.
  const int32_t columns = static_cast<int32_t>(std::floor(get_width() / tw));
  const int32_t rows = static_cast<int32_t>(std::floor(get_height() / th));
  // A generator of its own lets a block be filled before the game has one.
  Ref<FlxRandom> random = FlxG::random ? FlxG::random : make<FlxRandom>();
  for (int32_t row = 0; row < rows; ++row)
    for (int32_t column = 0; column < columns; ++column) {
      if (random->float_() * total <= empties) continue;
      tileSprite->animation->randomFrame();
      tileSprite->drawFrame();
      stamp(tileSprite.get(), column * tw, row * th);
    }
  dirty = true;
  return this;
}

// Positions count in tiles: with 16 x 16 tiles, (2, 1) stamps at pixel (32, 16).
void FlxTileblock::setTile(int32_t x, int32_t y, int32_t index) {
  if (!tileSprite || !tileSprite->animation) return;
  tileSprite->animation->set_frameIndex(index);
  stamp(tileSprite.get(), x * static_cast<int32_t>(std::floor(tileSprite->get_width())),
        y * static_cast<int32_t>(std::floor(tileSprite->get_height())));
  dirty = true;
}

void FlxTileblock::destroy() {
  tileSprite = FlxDestroyUtil::destroy(tileSprite);
  FlxSprite::destroy();
}

BT_REFLECT(FlxTileblock, "engine.tile.FlxTileblock") {
  c.scriptable();
  c.ctor<int32_t, int32_t, int32_t, int32_t>();
  c.field("tileSprite", &FlxTileblock::tileSprite);
  c.method("loadTiles", &FlxTileblock::loadTiles, defaults(0, 0, 0));
  c.method("loadFrames", &FlxTileblock::loadFrames, defaults(0));
  c.method("setTile", &FlxTileblock::setTile);
}
