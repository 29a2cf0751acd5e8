/*
 * Lays out a grid of animated tiles in the constructor and then drives them as one effect. Region,
 * tile size, duration and direction become a position and a delay per tile. After that, setStatus
 * and start pass the status on to the tiles, and update compares their statuses with the end
 * status until none is still running, then hands over to the inherited delayed finish.
 */
#include "engine/addons/transition/TransitionTiles.h"

#include <algorithm>
#include <cmath>

#include "engine/addons/transition/TransitionData.h"
#include "engine/math/FlxPoint.h"
#include "engine/math/FlxRect.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"

TransitionTiles::TransitionTiles(Ref<TransitionData> data) : TransitionEffect(std::move(data)) {
  _isCenter = false;
  _grpSprites = make<FlxTypedSpriteGroup<FlxTransitionSprite>>();
  if (!_data) _data = make<TransitionData>(std::string("tiles"));
  TransitionData& d = *_data;
  // A missing tile record is written into the caller's data, so it stays there once the effect is
  // built.
  if (!d.tileData) d.tileData = make<TransitionTileData>(Dynamic(), 32, 32);
  const TransitionTileData& tiles = *d.tileData;
  const int32_t tileWidth = tiles.width >= 1 ? tiles.width : 32;
  const int32_t tileHeight = tiles.height >= 1 ? tiles.height : 32;
  const int32_t frameRate = tiles.frameRate ? *tiles.frameRate : 40;

  const double x = d.region ? d.region->x : 0, y = d.region ? d.region->y : 0;
  const double w = d.region ? d.region->width : 0, h = d.region ? d.region->height : 0;
  const double dx = d.direction ? d.direction->get_x() : 0, dy = d.direction ? d.direction->get_y() : 0;
  const bool usable = std::isfinite(x) && std::isfinite(y) && std::isfinite(w) && std::isfinite(h) && w > 0 && h > 0;
  const double colsD = usable ? std::ceil(w / tileWidth) : 0, rowsD = usable ? std::ceil(h / tileHeight) : 0;
  // The counts stay doubles until the limit is checked, so a huge region cannot overflow an int. A
  // grid of 256 × 256, exactly 65536 tiles, still passes.
  if (colsD * rowsD > double(kMaxTiles)) {
    BT_TRACE("transition tiles: a grid of " + std::to_string(int64_t(colsD)) + " × " +
             std::to_string(int64_t(rowsD)) + " tiles is too large; no tiles are shown");
  } else if (colsD > 0 && rowsD > 0) {
    const int32_t cols = int32_t(colsD), rows = int32_t(rowsD);
    const double duration = std::isfinite(d.duration) && d.duration > 0 ? d.duration : 0;
    // The longer side sets the step: 640 × 480 with 32-pixel tiles is 20 × 15, so with duration 1
    // and direction (1, 0) the columns start 0.05 apart, the last at 0.95.
    const double step = duration / std::max(cols, rows);
    const double xStep = std::isfinite(dx) ? step * std::abs(dx) : 0;
    const double yStep = std::isfinite(dy) ? step * std::abs(dy) : 0;
    int32_t tw = tileWidth, th = tileHeight;
    int32_t startX = int32_t(x), startY = int32_t(y);
    // A negative direction puts column 0 at the right edge and steps back from there: x 0 and
    // width 640 give 608, 576 and so on down to 0.
    if (dx < 0) {
      tw = -tw;
      startX += int32_t(w + tw);
    }
    if (dy < 0) {
      th = -th;
      startY += int32_t(h + th);
    }
    double yDelay = 0;
    for (int32_t r = 0; r < rows; ++r) {
      double xDelay = 0;
      for (int32_t c = 0; c < cols; ++c) {
        auto tile = make<FlxTransitionSprite>(startX + double(c) * tw, startY + double(r) * th, yDelay + xDelay,
                                              tiles.asset, tileWidth, tileHeight, frameRate);
        // A strip cut to another size (the default diamonds are 32 pixels)
        // is drawn at the cell's size, so the tiles meet without gaps.
        if (tile->frameWidth != tileWidth || tile->frameHeight != tileHeight) {
          tile->setGraphicSize(tileWidth, tileHeight);
          tile->updateHitbox();
        }
        tile->set_color(d.color);
        tile->scrollFactor->set(0, 0);
        _grpSprites->add(tile);
        xDelay += xStep;
      }
      yDelay += yStep;
    }
  }
  add(_grpSprites);
  _isCenter = dx == 0 && dy == 0;
}

TransitionTiles::~TransitionTiles() = default;

void TransitionTiles::setStatus(int32_t status) {
  TransitionEffect::setStatus(status);
  forEachTile([&](FlxTransitionSprite* tile) { tile->setStatus(status); });
}

void TransitionTiles::start(int32_t status) {
  TransitionEffect::start(status);
  forEachTile([&](FlxTransitionSprite* tile) { tile->start(status); });
}

void TransitionTiles::update(double elapsed) {
  TransitionEffect::update(elapsed);
  if (!_started) return;
  bool done = true;
  forEachTile([&](FlxTransitionSprite* tile) {
    if (tile->status != TransitionStatus::UNSET && tile->status != _endStatus) done = false;
  });
  if (!done) return;
  // Cleared before the finish is scheduled, so later updates return early and delayThenFinish runs
  // once per start.
  _started = false;
  delayThenFinish();
}

void TransitionTiles::destroy() {
  TransitionEffect::destroy();
  // With the group gone forEachTile does nothing, so a late start or setStatus reaches no tile.
  _grpSprites = nullptr;
}

BT_REFLECT(TransitionTiles, "engine.addons.transition.TransitionTiles") {
  c.scriptable();
  c.factory([](Args a) {
    Ref<TransitionData> data;
    if (!a.empty()) fromDynamic(a[0], data);
    // Scripts must pass a record; the constructor itself would replace null with a default one.
    if (!data) throw Error("TransitionTiles: expected TransitionData");
    return make<TransitionTiles>(data);
  });
  c.field("_grpSprites", &TransitionTiles::_grpSprites);
  c.field("_isCenter", &TransitionTiles::_isCenter);
}
