#include "engine/tile/FlxSheetTilemap.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/graphics/FlxGraphic.h"
#include "engine/graphics/frames/FlxFrame.h"
#include "engine/graphics/frames/FlxTileFrames.h"
#include "engine/math/FlxPoint.h"
#include "engine/tile/FlxMapTile.h"
#include "platform/geom/Point.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"

namespace sheetmap {

// The tiles [first, last) along one axis that the span [lo, hi) of map-local
// coordinates reaches, within 0 .. count; false when the span is not a pair
// of finite numbers.
bool tileSpan(double lo, double hi, double size, int32_t count, int32_t& first, int32_t& last) {
  if (!std::isfinite(lo) || !std::isfinite(hi) || size <= 0) return false;
  first = static_cast<int32_t>(std::clamp(std::floor(lo / size), 0.0, static_cast<double>(count)));
  last = static_cast<int32_t>(std::clamp(std::ceil(hi / size), 0.0, static_cast<double>(count)));
  return first < last;
}

// The part [t0, t1] of the segment p + t * d (t in 0 .. 1) inside the
// rectangle [0, width] x [0, height]; false when it misses.
bool clipToMap(double px, double py, double dx, double dy, double width, double height, double& t0, double& t1) {
  t0 = 0;
  t1 = 1;
  auto edge = [&](double p, double q) {  // keeps p * t <= q
    if (p == 0) return q >= 0;
    const double r = q / p;
    if (p < 0) {
      if (r > t1) return false;
      t0 = std::max(t0, r);
    } else {
      if (r < t0) return false;
      t1 = std::min(t1, r);
    }
    return true;
  };
  return edge(-dx, px) && edge(dx, width - px) && edge(-dy, py) && edge(dy, height - py);
}

// A segment between two world points, in the map's own coordinates and
// cut to the part inside the map.
struct MapSegment {
  double sx, sy;  // the start in the world
  double x0, y0;  // the start in the map
  double dx, dy;
  double t0, t1;  // the part inside the map
};

}  // namespace sheetmap

namespace {

// Reads both points (weak ones go back) and cuts the segment to the map:
// the answer of a ray when there is nothing to test (a segment that is not
// a pair of finite points is not known to be free; one that misses the map
// crosses no tile), none when the segment crosses the map.
std::optional<bool> segmentOnMap(const FlxSheetTilemap& map, const Ref<FlxPoint>& start, const Ref<FlxPoint>& end,
                                 sheetmap::MapSegment& s) {
  s.sx = start->get_x();
  s.sy = start->get_y();
  s.x0 = s.sx - map.get_x();
  s.y0 = s.sy - map.get_y();
  s.dx = end->get_x() - s.sx;
  s.dy = end->get_y() - s.sy;
  start->putWeak();
  end->putWeak();
  if (!std::isfinite(s.x0) || !std::isfinite(s.y0) || !std::isfinite(s.dx) || !std::isfinite(s.dy))
    return false;
  if (map.get_tileWidth() <= 0 || map.get_tileHeight() <= 0 || map.widthInTiles <= 0 || map.heightInTiles <= 0 ||
      !sheetmap::clipToMap(s.x0, s.y0, s.dx, s.dy, map.get_width(), map.get_height(), s.t0, s.t1))
    return true;
  return std::nullopt;
}

}  // namespace

FlxSheetTilemap::FlxSheetTilemap() = default;

FlxSheetTilemap::~FlxSheetTilemap() = default;

void FlxSheetTilemap::destroy() {
  dropTileObjects();
  frames_ = nullptr;
  setGraphic(nullptr);
  FlxBaseTilemap::destroy();
}

void FlxSheetTilemap::setGraphic(Ref<FlxGraphic> graphic) {
  if (graphic.get() == graphic_.get()) return;
  // Counted as a user of the graphic, as a sprite is, so that a screen
  // switch does not drop it from the cache under the map.
  if (graphic) graphic->set_useCount(graphic->get_useCount() + 1);
  if (Ref<FlxGraphic> old = graphic_) old->set_useCount(old->get_useCount() - 1);
  graphic_ = std::move(graphic);
}

void FlxSheetTilemap::dropTileObjects() {
  for (Ref<FlxObject>& t : _tileObjects)
    if (t) t->destroy();
  _tileObjects.clear();
}

// ---- loading

void FlxSheetTilemap::cacheGraphics(int32_t tileWidth, int32_t tileHeight, const FlxGraphicSource& tileGraphic) {
  Ref<FlxGraphic> graphic = tileGraphic.empty() ? nullptr : tileGraphic.resolve();
  if (!tileGraphic.empty() && !graphic)
    BT_TRACE("FlxSheetTilemap: the tile graphic could not be loaded; the map draws no tiles");
  // Without a size, square tiles as tall as a strip is (or as wide as a
  // column).
  if (tileWidth <= 0) tileWidth = graphic ? std::min(graphic->width, graphic->height) : 0;
  if (tileHeight <= 0) tileHeight = tileWidth;
  tileWidth_ = std::max(tileWidth, 0);
  tileHeight_ = std::max(tileHeight, 0);
  setGraphic(graphic);
  frames_ = graphic && tileWidth_ > 0 && tileHeight_ > 0
                ? FlxTileFrames::fromGraphic(graphic, FlxPoint::get(tileWidth_, tileHeight_))
                : nullptr;
  computeDimensions();
  postGraphicLoad();
}

void FlxSheetTilemap::postGraphicLoad() {
  initTileObjects();
  updateMap();
}

void FlxSheetTilemap::initTileObjects() {
  dropTileObjects();
  int64_t count = static_cast<int64_t>(_startingIndex) + (frames_ ? frames_->get_numFrames() : 0);
  for (int32_t v : _data) count = std::max<int64_t>(count, static_cast<int64_t>(v) + 1);
  count = std::min<int64_t>(count, MAX_TILE_OBJECTS);
  _tileObjects.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i)
    _tileObjects.push_back(make<FlxMapTile>(this, i, tileWidth_, tileHeight_, i >= _drawIndex,
                                            i >= _collideIndex ? FlxObject::ANY : FlxObject::NONE));
}

void FlxSheetTilemap::computeDimensions() {
  set_width(static_cast<double>(widthInTiles) * tileWidth_);
  set_height(static_cast<double>(heightInTiles) * tileHeight_);
}

void FlxSheetTilemap::updateMap() { setDirty(true); }

// Tiles are drawn from the data every frame: there is nothing to rebuild.
void FlxSheetTilemap::updateTile(int32_t) {}

void FlxSheetTilemap::setDirty(bool dirty) { dirty_ = dirty; }

// ---- drawing

void FlxSheetTilemap::draw() {
  if (!frames_ || tileWidth_ <= 0 || tileHeight_ <= 0 || widthInTiles <= 0 || !_point) return;
  const std::vector<Ref<FlxFrame>>& frames = frames_->frames;
  const int64_t frameCount = static_cast<int64_t>(frames.size());
  const int64_t dataSize = static_cast<int64_t>(_data.size());
  platform::Point dest;
  for (size_t i = 0;; ++i) {
    const FlxCameraList* cams = cameraList();
    if (!cams || i >= cams->size()) break;
    FlxCamera* camera = (*cams)[i].get();
    if (!camera || !camera->get_visible() || !camera->get_exists()) continue;
    Ref<FlxCamera> held(camera);
    getScreenPosition(_point, camera);
    double ox = _point->get_x(), oy = _point->get_y();
    const bool whole = isPixelPerfectRender(camera);
    if (whole) ox = std::floor(ox), oy = std::floor(oy);
    int32_t c0, c1, r0, r1;
    if (!sheetmap::tileSpan(camera->viewOffsetX - ox, camera->viewOffsetWidth - ox, tileWidth_, widthInTiles, c0, c1) ||
        !sheetmap::tileSpan(camera->viewOffsetY - oy, camera->viewOffsetHeight - oy, tileHeight_, heightInTiles, r0, r1))
      continue;
    for (int32_t r = r0; r < r1; ++r) {
      const int64_t rowStart = static_cast<int64_t>(r) * widthInTiles;
      if (rowStart + c0 >= dataSize) break;
      const int32_t end = static_cast<int32_t>(std::min<int64_t>(c1, dataSize - rowStart));
      const int32_t* row = _data.data() + rowStart;
      dest.y = oy + static_cast<double>(r) * tileHeight_;
      for (int32_t c = c0; c < end; ++c) {
        const int32_t v = row[c];
        if (v < _drawIndex) continue;
        const int64_t f = static_cast<int64_t>(v) - _startingIndex;
        if (f < 0 || f >= frameCount) continue;
        if (static_cast<size_t>(v) < _tileObjects.size()) {
          const FlxObject* tile = _tileObjects[static_cast<size_t>(v)].get();
          if (tile && !tile->get_visible()) continue;
        }
        dest.x = ox + static_cast<double>(c) * tileWidth_;
        camera->copyPixels(frames[static_cast<size_t>(f)].get(), nullptr, nullptr, dest, nullptr, std::nullopt,
                           antialiasing);
      }
    }
  }
}

// ---- coordinates

int32_t FlxSheetTilemap::getTileIndexByCoords(const Ref<FlxPoint>& coord) {
  if (!coord) return -1;
  const double lx = coord->get_x() - get_x(), ly = coord->get_y() - get_y();
  coord->putWeak();
  if (tileWidth_ <= 0 || tileHeight_ <= 0) return -1;
  if (!(lx >= 0 && ly >= 0 && lx < get_width() && ly < get_height())) return -1;
  const int64_t column = static_cast<int64_t>(lx / tileWidth_), row = static_cast<int64_t>(ly / tileHeight_);
  if (column >= widthInTiles || row >= heightInTiles) return -1;
  return static_cast<int32_t>(row * widthInTiles + column);
}

Ref<FlxPoint> FlxSheetTilemap::getTileCoordsByIndex(int32_t index, bool midpoint) {
  if (index < 0 || index >= static_cast<int64_t>(widthInTiles) * heightInTiles) return nullptr;
  const double half = midpoint ? 0.5 : 0;
  return FlxPoint::get(get_x() + (columnOf(index) + half) * tileWidth_,
                       get_y() + (rowOf(index) + half) * tileHeight_);
}

bool FlxSheetTilemap::solidAt(int32_t column, int32_t row) const {
  if (column < 0 || row < 0 || column >= widthInTiles || row >= heightInTiles) return false;
  return getTileCollisions(entry(static_cast<int64_t>(row) * widthInTiles + column)) != FlxObject::NONE;
}

// ---- overlaps

bool FlxSheetTilemap::overlapsWithCallback(FlxObject* object, const TileCallback& callback, bool flipCallbackParams,
                                           const Ref<FlxPoint>& position) {
  if (!object) return false;
  // Held: a callback may destroy the map, the object or drop either.
  Ref<FlxSheetTilemap> self(this);
  Ref<FlxObject> held(object);
  const double mx = position ? position->get_x() : get_x(), my = position ? position->get_y() : get_y();
  // The map's own motion this frame, which its tiles share.
  const double moveX = last ? get_x() - last->get_x() : 0, moveY = last ? get_y() - last->get_y() : 0;
  const double lastX = object->last ? object->last->get_x() : object->get_x();
  const double lastY = object->last ? object->last->get_y() : object->get_y();
  int32_t c0, c1, r0, r1;
  if (!sheetmap::tileSpan(std::min(object->get_x(), lastX) - mx, std::max(object->get_x(), lastX) + object->get_width() - mx,
                          tileWidth_, widthInTiles, c0, c1) ||
      !sheetmap::tileSpan(std::min(object->get_y(), lastY) - my,
                          std::max(object->get_y(), lastY) + object->get_height() - my, tileHeight_, heightInTiles, r0, r1))
    return false;
  bool results = false;
  for (int32_t r = r0; r < r1; ++r) {
    for (int32_t c = c0; c < c1; ++c) {
      const int64_t index = static_cast<int64_t>(r) * widthInTiles + c;
      const int32_t v = entry(index);
      if (v < 0 || static_cast<size_t>(v) >= _tileObjects.size()) continue;
      Ref<FlxObject> tile = _tileObjects[static_cast<size_t>(v)];
      if (!tile || tile->get_allowCollisions() == FlxObject::NONE) continue;
      const double tx = mx + static_cast<double>(c) * tileWidth_, ty = my + static_cast<double>(r) * tileHeight_;
      tile->set_x(tx);
      tile->set_y(ty);
      if (tile->last) tile->last->set(tx - moveX, ty - moveY);
      auto* mapTile = dynamic_cast<FlxMapTile*>(tile.get());
      if (mapTile) mapTile->mapIndex = static_cast<int32_t>(index);
      bool found;
      if (callback) {
        found = flipCallbackParams ? callback(object, tile.get()) : callback(tile.get(), object);
      } else {
        found = object->get_x() + object->get_width() > tx && object->get_x() < tx + tileWidth_ &&
                object->get_y() + object->get_height() > ty && object->get_y() < ty + tileHeight_;
      }
      if (!found) continue;
      results = true;
      if (mapTile && mapTile->callbackFunction &&
          (!mapTile->get_filter() || mapTile->get_filter()->isInstance(object))) {
        const FlxMapTile::Callback call = mapTile->callbackFunction;
        call(mapTile, object);
      }
    }
  }
  return results;
}

// ---- rays

bool FlxSheetTilemap::ray(const Ref<FlxPoint>& start, const Ref<FlxPoint>& end, const Ref<FlxPoint>& result) {
  if (!start || !end) return false;
  sheetmap::MapSegment seg;
  if (std::optional<bool> answer = segmentOnMap(*this, start, end, seg)) return *answer;
  const auto [sx, sy, x0, y0, dx, dy, t0, t1] = seg;
  const double tw = tileWidth_, th = tileHeight_;
  int32_t cx = static_cast<int32_t>(std::clamp(std::floor((x0 + t0 * dx) / tw), 0.0, widthInTiles - 1.0));
  int32_t cy = static_cast<int32_t>(std::clamp(std::floor((y0 + t0 * dy) / th), 0.0, heightInTiles - 1.0));
  const int32_t stepX = dx > 0 ? 1 : dx < 0 ? -1 : 0, stepY = dy > 0 ? 1 : dy < 0 ? -1 : 0;
  const double inf = std::numeric_limits<double>::infinity();
  // The t at which the segment crosses into the next column and row.
  double nextX = stepX > 0 ? ((cx + 1) * tw - x0) / dx : stepX < 0 ? (cx * tw - x0) / dx : inf;
  double nextY = stepY > 0 ? ((cy + 1) * th - y0) / dy : stepY < 0 ? (cy * th - y0) / dy : inf;
  const double deltaX = stepX ? tw / std::abs(dx) : inf, deltaY = stepY ? th / std::abs(dy) : inf;
  double entered = t0;
  // Each step enters a new column or row: at most every column and row once.
  for (int64_t steps = 0; steps <= static_cast<int64_t>(widthInTiles) + heightInTiles; ++steps) {
    if (solidAt(cx, cy)) {
      if (result) result->set(sx + entered * dx, sy + entered * dy);
      return false;
    }
    if (nextX < nextY) {
      if (nextX >= t1) break;
      entered = nextX;
      cx += stepX;
      nextX += deltaX;
    } else {
      if (nextY >= t1) break;
      entered = nextY;
      cy += stepY;
      nextY += deltaY;
    }
    if (cx < 0 || cy < 0 || cx >= widthInTiles || cy >= heightInTiles) break;
  }
  return true;
}

bool FlxSheetTilemap::rayStep(const Ref<FlxPoint>& start, const Ref<FlxPoint>& end, const Ref<FlxPoint>& result,
                              double resolution) {
  if (!start || !end) return false;
  sheetmap::MapSegment seg;
  if (std::optional<bool> answer = segmentOnMap(*this, start, end, seg)) return *answer;
  const auto [sx, sy, x0, y0, dx, dy, t0, t1] = seg;
  if (!(resolution > 0)) resolution = 1;
  resolution = std::clamp(resolution, 1.0 / 16, 64.0);
  const double spacing = std::min(tileWidth_, tileHeight_) / resolution;
  const double length = std::hypot(dx, dy) * (t1 - t0);
  // Bounded by the map (the clipped segment is at most its diagonal) and
  // by the largest map's tile count.
  const int64_t samples =
      std::clamp<int64_t>(static_cast<int64_t>(std::ceil(length / spacing)), 1, FlxBaseTilemap::MAX_TILES);
  for (int64_t i = 0; i <= samples; ++i) {
    const double t = t0 + (t1 - t0) * static_cast<double>(i) / static_cast<double>(samples);
    const double px = x0 + t * dx, py = y0 + t * dy;
    const int32_t column = static_cast<int32_t>(std::clamp(std::floor(px / tileWidth_), 0.0, widthInTiles - 1.0));
    const int32_t row = static_cast<int32_t>(std::clamp(std::floor(py / tileHeight_), 0.0, heightInTiles - 1.0));
    if (solidAt(column, row)) {
      if (result) result->set(sx + t * dx, sy + t * dy);
      return false;
    }
  }
  return true;
}

BT_REFLECT(FlxSheetTilemap, "engine.tile.FlxSheetTilemap") {
  c.ctor<>();
  c.staticField("MAX_TILE_OBJECTS", &FlxSheetTilemap::MAX_TILE_OBJECTS);
  c.field("antialiasing", &FlxSheetTilemap::antialiasing);
  c.property("tileWidth", &FlxSheetTilemap::get_tileWidth);
  c.property("tileHeight", &FlxSheetTilemap::get_tileHeight);
  c.property("graphic", &FlxSheetTilemap::get_graphic);
  c.property("frames", &FlxSheetTilemap::get_frames);
  c.property("dirty", &FlxSheetTilemap::get_dirty);
  c.method("solidAt", &FlxSheetTilemap::solidAt);
}
