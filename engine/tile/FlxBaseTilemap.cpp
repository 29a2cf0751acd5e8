/*
 * Turns map text, flat arrays, nested arrays or a bitmap into one row-by-row list of tile values,
 * then answers questions about that list: which value lies where, whether it collides, and whether
 * objects or groups touch it. A bitmap is first written out as text and takes the text route; the
 * loaders all meet in commitAndLoad, which replaces the map and hands over to loadMapHelper.
 * Drawing, tile objects and world coordinates are left to virtual hooks that raise here, so a load
 * can finish only in a subclass that overrides cacheGraphics. Collision answers depend on
 * _tileObjects, indexed by tile value and not by position.
 */
#include "engine/tile/FlxBaseTilemap.h"

#include <cmath>
#include <string>
#include <string_view>
#include <utility>

#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/group/FlxTypedGroup.h"
#include "engine/math/FlxPoint.h"
#include "engine/math/FlxRect.h"
#include "engine/path/FlxDiagonalPathfinder.h"
#include "engine/path/FlxTypedPathfinderData.h"
#include "engine/system/FlxAssets.h"
#include "engine/util/FlxArrayUtil.h"
#include "engine/util/FlxCollision.h"
#include "engine/util/FlxStringUtil.h"
#include "platform/Assets.h"
#include "platform/BitmapData.h"
#include "runtime/Convert.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"

namespace {

// Marked noreturn so that the hooks below that should return a value can consist of this call
// alone, with no return statement after it.
[[noreturn]] void notImplemented(const char* operation) { throw Error(std::string(operation) + " must be implemented"); }

std::string sizeText(int64_t width, int64_t height) {
  return std::to_string(width) + " x " + std::to_string(height);
}

// Refuses a map larger than the largest map before it is made.
void checkMapSize(int64_t width, int64_t height, int64_t values, const char* operation) {
  // Tested before the product below, because two negative sizes multiply to a positive one: -2 by
  // -3 would pass as 6 tiles.
  if (width < 0 || height < 0)
    throw Error(std::string("FlxBaseTilemap.") + operation + ": a map of " + sizeText(width, height) +
                " tiles has a negative size");
  // The product is taken in 64 bits, where two 32-bit sizes cannot overflow. The number of values
  // is tested on its own because an array may hold more values than width times height, and it is
  // the values that take the memory.
  if (width * height > FlxBaseTilemap::MAX_TILES || values > FlxBaseTilemap::MAX_TILES)
    throw Error(std::string("FlxBaseTilemap.") + operation + ": a map of " + sizeText(width, height) + " tiles (" +
                std::to_string(values) + " values) is larger than the " + std::to_string(FlxBaseTilemap::MAX_TILES) +
                " tiles a map may have");
}

// The map text cut into its non-empty lines: a line break is "\r\n", "\r"
// or "\n", with the spaces and tabs on either side of it.
std::vector<std::string_view> mapLines(std::string_view text) {
  // The lines are views into the caller's text, not copies, so that text must outlive the result.
  std::vector<std::string_view> lines;
  size_t start = 0;
  const size_t n = text.size();
  // Ends the current line at the given position, drops blanks from its tail and keeps it only if
  // something is left, which is how blank lines vanish. In "1,0 \r\n 0,1" the break is at 4, the
  // trim moves the end to 3, and "1,0" is stored.
  auto push = [&](size_t end) {
    while (end > start && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
    if (end > start) lines.push_back(text.substr(start, end - start));
  };
  size_t i = 0;
  while (i < n) {
    if (text[i] != '\r' && text[i] != '\n') {
      ++i;
      continue;
    }
    // Trailing blanks before the break belong to it (trimmed in push); the
    // break is "\r\n", "\r" or "\n"; blanks after it belong to it too.
    const size_t breakAt = i;
    // "\r\n" is consumed as one break of two characters; the bound on i + 1 keeps a lone "\r" at
    // the very end from reading past the text.
    i += (text[i] == '\r' && i + 1 < n && text[i + 1] == '\n') ? 2 : 1;
    push(breakAt);
    while (i < n && (text[i] == ' ' || text[i] == '\t')) ++i;
    // The next line starts after the break and its blanks, so a text that ends in a break leaves
    // start equal to n and adds no last line.
    start = i;
  }
  // The last line keeps blanks that no break follows.
  if (start < n) lines.push_back(text.substr(start));
  return lines;
}

// Cuts a line at its commas into views of the same text. Blanks around a field are kept, and there
// is at least one field, since even an empty line gives a single empty one.
std::vector<std::string_view> fieldsOf(std::string_view line) {
  // One closing comma is taken as the end of the row and not as a further column: "1,0," gives two
  // fields, while "1,0,," gives three, the last of them empty.
  if (!line.empty() && line.back() == ',') line.remove_suffix(1);
  std::vector<std::string_view> fields;
  size_t start = 0;
  for (;;) {
    const size_t comma = line.find(',', start);
    fields.push_back(line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return fields;
}

// Guards the static_cast to FlxObject in the overlap tests: both the kind tag and the real type
// must agree. Null gives false, so callers need no null test of their own.
bool isObjectOrTilemap(const FlxBasic* b) {
  return b && (b->engineType == FlxBasicKind::OBJECT || b->engineType == FlxBasicKind::TILEMAP) &&
         dynamic_cast<const FlxObject*>(b);
}

}  // namespace

FlxBaseTilemap::FlxBaseTilemap() : FlxObject(0, 0, 0, 0) {
  engineType = FlxBasicKind::TILEMAP;
  set_immovable(true);
  set_moves(false);
}

FlxBaseTilemap::~FlxBaseTilemap() = default;

void FlxBaseTilemap::destroy() {
  // Clearing the values while the sizes stay is harmless to readers: getTile still passes its
  // range test, but entry checks the length of the data and answers 0.
  _data.clear();
  _data.shrink_to_fit();
  FlxObject::destroy();
}

// ---- loading

FlxBaseTilemap* FlxBaseTilemap::loadMapFromCSV(const std::string& mapData, const FlxGraphicSource& tileGraphic,
                                               int32_t tileWidth, int32_t tileHeight, FlxTilemapAutoTiling autoTile,
                                               int32_t startingIndex, int32_t drawIndex, int32_t collideIndex) {
  // Declared outside the test below because text may become a view of it and is read until the
  // parsing ends.
  std::string assetText;
  std::string_view text = mapData;
  // A string that names no asset is parsed as the map itself. The same happens when the asset
  // exists but yields no text: the id is then parsed and normally fails as a number.
  if (platform::Assets::exists(mapData)) {
    if (std::optional<std::string> t = platform::Assets::getText(mapData)) {
      assetText = std::move(*t);
      text = assetText;
    }
  }
  const std::vector<std::string_view> lines = mapLines(text);
  const int64_t height = static_cast<int64_t>(lines.size());
  // The first line alone fixes the width. Later rows must have at least that many fields; further
  // ones are ignored. "1,2" followed by "3,4,5" loads as 1, 2, 3, 4.
  const int64_t width = lines.empty() ? 0 : static_cast<int64_t>(fieldsOf(lines[0]).size());
  checkMapSize(width, height, width * height, "loadMapFromCSV");

  // Parsed apart from the map: a field that is not a number leaves the map
  // as it was.
  std::vector<int32_t> data;
  data.reserve(static_cast<size_t>(width * height));
  for (int64_t r = 0; r < height; ++r) {
    const std::vector<std::string_view> fields = fieldsOf(lines[static_cast<size_t>(r)]);
    for (int64_t c = 0; c < width; ++c) {
      // A row that is too short takes the same path as a field that does not parse: "1,2" followed
      // by "3" raises an Error for row 1, column 1, and quotes the missing field as "null".
      const bool present = c < static_cast<int64_t>(fields.size());
      std::optional<int32_t> value;
      if (present) value = parseInt(fields[static_cast<size_t>(c)]);
      if (!value)
        throw Error("String in row " + std::to_string(r) + ", column " + std::to_string(c) +
                    " is not a valid integer: \"" +
                    (present ? std::string(fields[static_cast<size_t>(c)]) : std::string("null")) + "\"");
      data.push_back(*value);
    }
  }
  commitAndLoad(std::move(data), static_cast<int32_t>(width), static_cast<int32_t>(height),
                {&tileGraphic, tileWidth, tileHeight, autoTile, startingIndex, drawIndex, collideIndex});
  return this;
}

FlxBaseTilemap* FlxBaseTilemap::loadMapFromArray(const std::vector<int32_t>& mapData, int32_t width,
                                                 int32_t height, const FlxGraphicSource& tileGraphic,
                                                 int32_t tileWidth, int32_t tileHeight, FlxTilemapAutoTiling autoTile,
                                                 int32_t startingIndex, int32_t drawIndex, int32_t collideIndex) {
  // The count of values is not required to equal width times height. Positions past the end of the
  // values read as 0, and setTile refuses them.
  checkMapSize(width, height, static_cast<int64_t>(mapData.size()), "loadMapFromArray");
  commitAndLoad(std::vector<int32_t>(mapData), width, height,
                {&tileGraphic, tileWidth, tileHeight, autoTile, startingIndex, drawIndex, collideIndex});
  return this;
}

FlxBaseTilemap* FlxBaseTilemap::loadMapFrom2DArray(const std::vector<std::vector<int32_t>>& mapData,
                                                   const FlxGraphicSource& tileGraphic, int32_t tileWidth,
                                                   int32_t tileHeight, FlxTilemapAutoTiling autoTile,
                                                   int32_t startingIndex, int32_t drawIndex, int32_t collideIndex) {
  // Summed row by row, since the rows may differ in length and the first row's width would then
  // not give the true count.
  int64_t values = 0;
  for (const auto& row : mapData) values += static_cast<int64_t>(row.size());
  const int64_t width = mapData.empty() ? 0 : static_cast<int64_t>(mapData[0].size());
  const int64_t height = static_cast<int64_t>(mapData.size());
  checkMapSize(width, height, values, "loadMapFrom2DArray");
  commitAndLoad(FlxArrayUtil::flatten2DArray(mapData), static_cast<int32_t>(width), static_cast<int32_t>(height),
                {&tileGraphic, tileWidth, tileHeight, autoTile, startingIndex, drawIndex, collideIndex});
  return this;
}

FlxBaseTilemap* FlxBaseTilemap::loadMapFromGraphic(const Dynamic& mapGraphic, bool invert, int32_t scale,
                                                   const std::vector<FlxColor>* colorMap,
                                                   const FlxGraphicSource& tileGraphic, int32_t tileWidth,
                                                   int32_t tileHeight, FlxTilemapAutoTiling autoTile,
                                                   int32_t startingIndex, int32_t drawIndex, int32_t collideIndex) {
  Ref<platform::BitmapData> bitmap = FlxAssets::resolveBitmapData(mapGraphic);
  if (!bitmap)
    throw Error("FlxBaseTilemap.loadMapFromGraphic: there is no bitmap for the map graphic " + mapGraphic.toString());
  // The text is made at the scaled size: the size is checked first.
  const int64_t k = scale >= 2 ? scale : 1;
  checkMapSize(bitmap->width() * k, bitmap->height() * k, bitmap->width() * k * bitmap->height() * k,
               "loadMapFromGraphic");
  // The conversion is given a pointer to this local copy, so the caller's const colour list is not
  // exposed to it. A null list stays null and is not turned into an empty one.
  std::vector<FlxColor> colours;
  if (colorMap) colours = *colorMap;
  const std::string text = FlxStringUtil::bitmapToCSV(bitmap, invert, scale, colorMap ? &colours : nullptr);
  return loadMapFromCSV(text, tileGraphic, tileWidth, tileHeight, autoTile, startingIndex, drawIndex, collideIndex);
}

void FlxBaseTilemap::commitAndLoad(std::vector<int32_t>&& data, int32_t width, int32_t height,
                                   const LoadSettings& settings) {
  // Auto-tiling a non-empty tile needs a column count: refused before the
  // map changes.
  if (settings.autoTile != FlxTilemapAutoTiling::OFF && width == 0)
    for (int32_t v : data)
      if (v > 0) throw Error("Mod by 0 Error.");
  // From here on the old map is gone. Any test that must leave it untouched on failure belongs
  // above this line or in the loaders, before they call this method.
  _data = std::move(data);
  widthInTiles = width;
  heightInTiles = height;
  loadMapHelper(settings);
}

// Runs the steps that follow a change of data in a fixed order: clean the values, store the
// settings, run the three value passes, then build the graphics. The passes take no arguments, so
// the fields they work from have to be set first.
void FlxBaseTilemap::loadMapHelper(const LoadSettings& s) {
  for (int32_t& v : _data)
    if (v < 0) v = 0;
  // Counts the values actually held, which for an array load can differ from widthInTiles *
  // heightInTiles.
  totalTiles = static_cast<int32_t>(_data.size());
  auto_ = s.autoTile;
  _startingIndex = s.startingIndex > 0 ? s.startingIndex : 0;
  int32_t drawIndex = s.drawIndex, collideIndex = s.collideIndex;
  // Auto-tiling overrides all three indices given by the caller: a load asking for drawIndex 5
  // with auto-tiling on still ends with _drawIndex 1.
  if (auto_ != FlxTilemapAutoTiling::OFF) {
    _startingIndex = 1;
    drawIndex = 1;
    collideIndex = 1;
  }
  _drawIndex = drawIndex;
  _collideIndex = collideIndex;
  applyAutoTile();
  applyCustomRemap();
  randomizeIndices();
  // Comes last so that the graphics are built when the tile values are already final.
  cacheGraphics(s.tileWidth, s.tileHeight, *s.tileGraphic);
}

// ---- reading and writing tiles

int32_t FlxBaseTilemap::getTile(int32_t x, int32_t y) const {
  // Both coordinates are tested, not just the index they make: in a map 10 wide, (12, 1) would
  // become position 22, which is column 2 of row 2.
  if (x < 0 || y < 0 || x >= widthInTiles || y >= heightInTiles) return 0;
  return entry(static_cast<int64_t>(y) * widthInTiles + x);
}

int32_t FlxBaseTilemap::getTileByIndex(int32_t index) const { return entry(index); }

bool FlxBaseTilemap::setTile(int32_t x, int32_t y, int32_t tile, bool updateGraphics) {
  // A negative column would land in the row before, a negative row before
  // the data.
  if (x < 0 || y < 0 || x >= widthInTiles || y >= heightInTiles) return false;
  const int64_t index = static_cast<int64_t>(y) * widthInTiles + x;
  // The grid may be larger than the data, so passing the range test above does not prove that a
  // value exists here. The test also comes before the index is narrowed to 32 bits.
  if (index >= static_cast<int64_t>(_data.size())) return false;
  return setTileByIndex(static_cast<int32_t>(index), tile, updateGraphics);
}

bool FlxBaseTilemap::setTileByIndex(int32_t index, int32_t tile, bool updateGraphics) {
  if (index < 0 || static_cast<size_t>(index) >= _data.size()) return false;
  // The value is stored as given; the clamping of negatives to 0 happens only in a load.
  _data[static_cast<size_t>(index)] = tile;
  // Without updateGraphics the data changes but neither setDirty nor updateTile runs, so a caller
  // making many changes this way has to bring the graphics up to date itself.
  if (!updateGraphics) return true;
  setDirty(true);
  updateTile(index);
  return true;
}

std::optional<std::vector<int32_t>> FlxBaseTilemap::getTileInstances(int32_t tile) const {
  std::vector<int32_t> found;
  // The smaller of the two counts: grid positions without a value are not read, and values beyond
  // the grid are not reported.
  const int64_t end = std::min<int64_t>(static_cast<int64_t>(widthInTiles) * heightInTiles,
                                        static_cast<int64_t>(_data.size()));
  for (int64_t i = 0; i < end; ++i)
    if (_data[static_cast<size_t>(i)] == tile) found.push_back(static_cast<int32_t>(i));
  if (found.empty()) return std::nullopt;
  return found;
}

std::vector<int32_t> FlxBaseTilemap::getData(bool simple) const {
  if (!simple) return _data;
  std::vector<int32_t> out(_data.size());
  // The collision sides are reduced to a yes or no, so a tile that collides on one side only also
  // gives 1. The result follows the tile objects: a value that has none gives 0.
  for (size_t i = 0; i < _data.size(); ++i) out[i] = getTileCollisions(_data[i]) > 0 ? 1 : 0;
  return out;
}

int32_t FlxBaseTilemap::getTileCollisions(int32_t tile) const {
  // A negative value, a value past the list and an empty slot all count as not colliding, so tile
  // values need no check before they are passed in.
  if (tile < 0 || static_cast<size_t>(tile) >= _tileObjects.size() || !_tileObjects[static_cast<size_t>(tile)])
    return FlxObject::NONE;
  return _tileObjects[static_cast<size_t>(tile)]->get_allowCollisions();
}

void FlxBaseTilemap::setTileProperties(int32_t tile, int32_t allowCollisions, const Dynamic& callback,
                                       const Dynamic& callbackFilter, int32_t range) {
  if (range <= 0) range = 1;
  // Added in 64 bits so that a large tile plus a large range cannot wrap around and slip past the
  // test. Tile 5 with range 3 gives end 8: objects 5, 6 and 7 change, and at least 8 must exist.
  const int64_t end = static_cast<int64_t>(tile) + range;
  const int64_t count = static_cast<int64_t>(_tileObjects.size());
  const std::string check = ". Please verify the Tile (" + std::to_string(tile) + ") and Range (" +
                            std::to_string(range) + ") parameters.";
  // Both ends are tested before the loop, so a bad range changes no tile object at all.
  if (count < end)
    throw Error("Index " + std::to_string(end) + " exceeds the maximum tile index of " + std::to_string(count) + check);
  if (tile < 0) throw Error("Index " + std::to_string(tile) + " is below the first tile index of 0" + check);
  for (int64_t i = tile; i < end; ++i) {
    const Ref<FlxObject>& t = _tileObjects[static_cast<size_t>(i)];
    if (!t) continue;
    t->set_allowCollisions(allowCollisions);
    Reflect::setField(Dynamic(t.get()), "callbackFunction", callback);
    Reflect::setField(Dynamic(t.get()), "filter", callbackFilter);
  }
}

int32_t FlxBaseTilemap::columnOf(int32_t index) const {
  if (widthInTiles == 0) throw Error("Mod by 0 Error.");
  return index % widthInTiles;
}

int32_t FlxBaseTilemap::rowOf(int32_t index) const {
  if (widthInTiles == 0) throw Error("Mod by 0 Error.");
  // Floor rounds down where integer division would round towards zero: in a map 10 wide, index -1
  // gives row -1, not row 0. A double holds each 32-bit index exactly.
  return static_cast<int32_t>(std::floor(static_cast<double>(index) / widthInTiles));
}

// ---- geometry

Ref<FlxRect> FlxBaseTilemap::getBounds(Ref<FlxRect> bounds) {
  // Without a rectangle to fill, one is taken with FlxRect::get, and whoever asked for it gives it
  // back with put, as calcRayEntry does.
  if (!bounds) bounds = FlxRect::get();
  bounds->set(get_x(), get_y(), get_width(), get_height());
  return bounds;
}

Ref<FlxPoint> FlxBaseTilemap::calcRayEntry(const Ref<FlxPoint>& start, const Ref<FlxPoint>& end,
                                           Ref<FlxPoint> result) {
  Ref<FlxRect> bounds = getBounds();
  // Keeps the far edges inside the map. For a map at x 0 that is 100 wide, a ray from the right
  // enters at 99, in the last column, and not at 100, the first coordinate past it. The rectangle
  // is this method's own, so shrinking it affects nobody else.
  bounds->width -= 1;
  bounds->height -= 1;
  Ref<FlxPoint> entryPoint = FlxCollision::calcRectEntry(bounds, start, end, std::move(result));
  bounds->put();
  return entryPoint;
}

Ref<FlxPoint> FlxBaseTilemap::calcRayExit(const Ref<FlxPoint>& start, const Ref<FlxPoint>& end, Ref<FlxPoint> result) {
  // The place where a ray leaves is the place where the same ray, run backwards, enters.
  return calcRayEntry(end, start, std::move(result));
}

// ---- overlap tests

bool FlxBaseTilemap::overlaps(FlxBasic* objectOrGroup, bool inScreenSpace, FlxCamera* camera) {
  // A group is taken apart first and each member tested through the callback. The zeros are
  // fillers, since tilemapOverlapsCallback ignores its coordinates.
  if (FlxTypedGroupBase* group = FlxTypedGroupBase::resolveGroup(objectOrGroup))
    return FlxTypedGroupBase::overlaps(
        [this](FlxBasic* m, double x, double y, bool s, FlxCamera* c) { return tilemapOverlapsCallback(m, x, y, s, c); },
        group, 0, 0, inScreenSpace, camera);
  if (isObjectOrTilemap(objectOrGroup)) return overlapsWithCallback(static_cast<FlxObject*>(objectOrGroup));
  return false;
}

bool FlxBaseTilemap::tilemapOverlapsCallback(FlxBasic* member, double, double, bool inScreenSpace,
                                             FlxCamera* camera) {
  if (isObjectOrTilemap(member)) return overlapsWithCallback(static_cast<FlxObject*>(member));
  // Reached for a nested group, which overlaps opens in turn; a member that is neither a group nor
  // an object ends there with false.
  return overlaps(member, inScreenSpace, camera);
}

bool FlxBaseTilemap::overlapsAt(double x, double y, FlxBasic* objectOrGroup, bool inScreenSpace,
                                FlxCamera* camera) {
  if (FlxTypedGroupBase* group = FlxTypedGroupBase::resolveGroup(objectOrGroup))
    return FlxTypedGroupBase::overlaps(
        [this](FlxBasic* m, double ax, double ay, bool s, FlxCamera* c) {
          return tilemapOverlapsAtCallback(m, ax, ay, s, c);
        },
        group, x, y, inScreenSpace, camera);
  return tilemapOverlapsAtCallback(objectOrGroup, x, y, inScreenSpace, camera);
}

bool FlxBaseTilemap::tilemapOverlapsAtCallback(FlxBasic* member, double x, double y, bool inScreenSpace,
                                               FlxCamera* camera) {
  if (isObjectOrTilemap(member)) {
    if (!_point) return false;  // destroyed
    // Reuses the object's scratch point to pass the position, so its earlier contents are lost.
    _point->set(x, y);
    return overlapsWithCallback(static_cast<FlxObject*>(member), nullptr, false, _point);
  }
  // Stops an endless loop: overlapsAt sends whatever is not a group back to this method, so a
  // member that is neither object nor group would otherwise bounce between the two.
  if (!FlxTypedGroupBase::resolveGroup(member)) return false;
  return overlapsAt(x, y, member, inScreenSpace, camera);
}

bool FlxBaseTilemap::overlapsPoint(const Ref<FlxPoint>& point, bool inScreenSpace, FlxCamera* camera) {
  if (!point) return false;
  if (inScreenSpace) {
    // Falls back to the global camera when none is given; with neither, or with a camera that has
    // no scroll, the point is used unchanged.
    FlxCamera* cam = camera ? camera : FlxG::camera.get();
    if (cam && cam->scroll) point->subtract(cam->scroll->get_x(), cam->scroll->get_y());
  }
  return tileAtPointAllowsCollisions(point);
}

bool FlxBaseTilemap::tileAtPointAllowsCollisions(const Ref<FlxPoint>& point) {
  const int32_t index = getTileIndexByCoords(point);
  // Needed because getTileByIndex answers 0 for a position outside the map, and the collision
  // sides of tile 0 would then decide the result.
  if (index < 0) return false;
  return getTileCollisions(getTileByIndex(index)) > 0;
}

// ---- what a concrete map supplies

void FlxBaseTilemap::cacheGraphics(int32_t, int32_t, const FlxGraphicSource&) { notImplemented("cacheGraphics"); }
void FlxBaseTilemap::initTileObjects() { notImplemented("initTileObjects"); }
void FlxBaseTilemap::computeDimensions() { notImplemented("computeDimensions"); }
void FlxBaseTilemap::updateMap() { notImplemented("updateMap"); }
void FlxBaseTilemap::updateTile(int32_t) { notImplemented("updateTile"); }
void FlxBaseTilemap::setDirty(bool) { notImplemented("setDirty"); }
int32_t FlxBaseTilemap::getTileIndexByCoords(const Ref<FlxPoint>&) { notImplemented("getTileIndexByCoords"); }
Ref<FlxPoint> FlxBaseTilemap::getTileCoordsByIndex(int32_t, bool) { notImplemented("getTileCoordsByIndex"); }
bool FlxBaseTilemap::overlapsWithCallback(FlxObject*, const TileCallback&, bool, const Ref<FlxPoint>&) {
  notImplemented("overlapsWithCallback");
}
bool FlxBaseTilemap::ray(const Ref<FlxPoint>&, const Ref<FlxPoint>&, const Ref<FlxPoint>&) { notImplemented("ray"); }
bool FlxBaseTilemap::rayStep(const Ref<FlxPoint>&, const Ref<FlxPoint>&, const Ref<FlxPoint>&, double) {
  throw Error("rayStep must be implemented?");
}
// Has a body of its own, but the initTileObjects it calls raises here, so a concrete map must
// override at least that one.
void FlxBaseTilemap::postGraphicLoad() { initTileObjects(); }

// Publishes the class by name to the reflection layer. A method pointer carries no default
// arguments, so the defaults given below repeat those of the header for the trailing parameters; a
// change to one has to be made in the other too.
BT_REFLECT(FlxBaseTilemap, "engine.tile.FlxBaseTilemap") {
  c.ctor<>();
  // The member has a trailing underscore because auto is a C++ keyword; the published name does
  // not need it.
  c.field("auto", &FlxBaseTilemap::auto_);
  // The sizes follow the data: only a load changes them.
  c.field("widthInTiles", &FlxBaseTilemap::widthInTiles).readOnly();
  c.field("heightInTiles", &FlxBaseTilemap::heightInTiles).readOnly();
  c.field("totalTiles", &FlxBaseTilemap::totalTiles).readOnly();
  c.field("customTileRemap", &FlxBaseTilemap::customTileRemap);
  c.field("_randomIndices", &FlxBaseTilemap::_randomIndices);
  c.field("_randomChoices", &FlxBaseTilemap::_randomChoices);
  c.field("_randomLambda", &FlxBaseTilemap::_randomLambda);
  c.field("_tileObjects", &FlxBaseTilemap::_tileObjects);
  c.field("_startingIndex", &FlxBaseTilemap::_startingIndex);
  c.field("_drawIndex", &FlxBaseTilemap::_drawIndex);
  c.field("_collideIndex", &FlxBaseTilemap::_collideIndex);
  c.field("_data", &FlxBaseTilemap::_data);
  // Each read builds a new vector from the table, so a change made to the result does not reach
  // the table itself.
  c.staticProperty("offsetAutoTile", [] {
    return std::vector<int32_t>(FlxBaseTilemap::offsetAutoTile.begin(), FlxBaseTilemap::offsetAutoTile.end());
  });
  c.method("loadMapFromCSV", &FlxBaseTilemap::loadMapFromCSV, defaults(0, 0, FlxTilemapAutoTiling::OFF, 0, 1, 1));
  c.method("loadMapFromArray", &FlxBaseTilemap::loadMapFromArray, defaults(0, 0, FlxTilemapAutoTiling::OFF, 0, 1, 1));
  c.method("loadMapFrom2DArray", &FlxBaseTilemap::loadMapFrom2DArray,
           defaults(0, 0, FlxTilemapAutoTiling::OFF, 0, 1, 1));
  c.method("loadMapFromGraphic", &FlxBaseTilemap::loadMapFromGraphic,
           defaults(false, 1, nullptr, FlxGraphicSource(), 0, 0,
                    FlxTilemapAutoTiling::OFF, 0, 1, 1));
  c.method("getTile", &FlxBaseTilemap::getTile);
  c.method("getTileByIndex", &FlxBaseTilemap::getTileByIndex);
  c.method("setTile", &FlxBaseTilemap::setTile, defaults(true));
  c.method("setTileByIndex", &FlxBaseTilemap::setTileByIndex, defaults(true));
  c.method("getTileInstances", &FlxBaseTilemap::getTileInstances);
  // The cast picks the const overload of the two getData methods, so a call made by name receives
  // a copy and not a reference to the map's data.
  c.method("getData", static_cast<std::vector<int32_t> (FlxBaseTilemap::*)(bool) const>(&FlxBaseTilemap::getData),
           defaults(false));
  c.method("getTileCollisions", &FlxBaseTilemap::getTileCollisions);
  c.method("setTileProperties", &FlxBaseTilemap::setTileProperties,
           defaults(int32_t{FlxObject::ANY}, Dynamic(), Dynamic(), 1));
  c.method("getBounds", &FlxBaseTilemap::getBounds, defaults(Ref<FlxRect>()));
  c.method("calcRayEntry", &FlxBaseTilemap::calcRayEntry, defaults(Ref<FlxPoint>()));
  c.method("calcRayExit", &FlxBaseTilemap::calcRayExit, defaults(Ref<FlxPoint>()));
  c.method("overlapsAt", &FlxBaseTilemap::overlapsAt, defaults(false, static_cast<FlxCamera*>(nullptr)));
  c.method("overlapsPoint", &FlxBaseTilemap::overlapsPoint, defaults(false, static_cast<FlxCamera*>(nullptr)));
  c.method("tilemapOverlapsCallback", &FlxBaseTilemap::tilemapOverlapsCallback);
  c.method("tilemapOverlapsAtCallback", &FlxBaseTilemap::tilemapOverlapsAtCallback);
  c.method("tileAtPointAllowsCollisions", &FlxBaseTilemap::tileAtPointAllowsCollisions);
  c.method("applyAutoTile", &FlxBaseTilemap::applyAutoTile);
  c.method("autoTile", &FlxBaseTilemap::autoTile);
  c.method("autoTileFull", &FlxBaseTilemap::autoTileFull);
  c.method("setCustomTileMappings", &FlxBaseTilemap::setCustomTileMappings,
           defaults(nullptr, nullptr, FlxBaseTilemap::RandomSource()));
  c.method("applyCustomRemap", &FlxBaseTilemap::applyCustomRemap);
  c.method("randomizeIndices", &FlxBaseTilemap::randomizeIndices);
  c.method("cacheGraphics", &FlxBaseTilemap::cacheGraphics);
  c.method("initTileObjects", &FlxBaseTilemap::initTileObjects);
  c.method("computeDimensions", &FlxBaseTilemap::computeDimensions);
  c.method("updateMap", &FlxBaseTilemap::updateMap);
  c.method("updateTile", &FlxBaseTilemap::updateTile);
  c.method("setDirty", &FlxBaseTilemap::setDirty, defaults(true));
  c.method("getTileIndexByCoords", &FlxBaseTilemap::getTileIndexByCoords);
  c.method("getTileCoordsByIndex", &FlxBaseTilemap::getTileCoordsByIndex, defaults(true));
  c.method("overlapsWithCallback", &FlxBaseTilemap::overlapsWithCallback,
           defaults(FlxBaseTilemap::TileCallback(), false, Ref<FlxPoint>()));
  c.method("ray", &FlxBaseTilemap::ray, defaults(Ref<FlxPoint>()));
  c.method("rayStep", &FlxBaseTilemap::rayStep, defaults(Ref<FlxPoint>(), 1.0));
  c.method("postGraphicLoad", &FlxBaseTilemap::postGraphicLoad);
  // Looked up at each read and not stored once, because the pathfinder is replaced or dropped as
  // the class is set up and torn down.
  c.staticProperty("diagonalPathfinder", [] { return FlxBaseTilemap::diagonalPathfinder; });
  c.method("getDiagonalPathfinder", &FlxBaseTilemap::getDiagonalPathfinder);
  c.method("findPath", &FlxBaseTilemap::findPath, defaults(FlxPathSimplifier::LINE(), 2));
  c.method("findPathCustom", &FlxBaseTilemap::findPathCustom, defaults(FlxPathSimplifier::LINE()));
  c.method("computePathData", &FlxBaseTilemap::computePathData, defaults(2, true));
  c.method("computePathDistance", &FlxBaseTilemap::computePathDistance, defaults(2, true));
  c.method("destroy", &FlxBaseTilemap::destroy);
}
