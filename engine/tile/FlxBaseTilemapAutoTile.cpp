// The tile map's value pipeline, run in this order when a map loads:
// auto-tiling (every non-empty tile becomes the shape its neighbours give
// it), the custom remapping table, then random variation. All of it works
// on the data alone; a value outside the data reads as 0.

#include <cmath>
#include <string>

#include "engine/FlxG.h"
#include "engine/math/FlxRandom.h"
#include "engine/tile/FlxBaseTilemap.h"
#include "runtime/Error.h"

namespace {

// The 47 neighbour masks the full mode can give (a corner only counts with
// both sides beside it), in ascending order: mask i becomes tile i + 1.
constexpr int32_t kFullMasks[47] = {0,   1,   4,   5,   7,   16,  17,  20,  21,  23,  28,  29,  31,  64,  65,  68,
                                    69,  71,  80,  81,  84,  85,  87,  92,  93,  95,  112, 113, 116, 117, 119, 124,
                                    125, 127, 193, 197, 199, 209, 213, 215, 221, 223, 241, 245, 247, 253, 255};

constexpr std::array<int32_t, 256> makeOffsetAutoTile() {
  std::array<int32_t, 256> table{};
  for (int32_t p = 0; p < 47; ++p) table[static_cast<size_t>(kFullMasks[p])] = kFullMasks[p] - p;
  return table;
}

// The sides of a tile that lie beyond the map's edge.
struct MapEdges {
  bool top, right, bottom, left;
};

}  // namespace

const std::array<int32_t, 256> FlxBaseTilemap::offsetAutoTile = makeOffsetAutoTile();

void FlxBaseTilemap::applyAutoTile() {
  if (auto_ == FlxTilemapAutoTiling::OFF) return;
  for (int32_t i = 0; i < totalTiles; ++i) autoTile(i);
}

void FlxBaseTilemap::autoTile(int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= _data.size() || _data[static_cast<size_t>(index)] == 0) return;
  if (auto_ == FlxTilemapAutoTiling::FULL) {
    autoTileFull(index);
    return;
  }
  const int32_t w = widthInTiles;
  const int32_t column = columnOf(index);  // raises on a width of 0
  const int64_t i = index;
  const MapEdges edge{i - w < 0, column >= w - 1, i + w >= totalTiles, column <= 0};
  int32_t& value = _data[static_cast<size_t>(index)];
  value = 0;
  if (edge.top || entry(i - w) > 0) value += 1;
  if (edge.right || entry(i + 1) > 0) value += 2;
  if (edge.bottom || entry(i + w) > 0) value += 4;
  if (edge.left || entry(i - 1) > 0) value += 8;
  if (auto_ == FlxTilemapAutoTiling::ALT && value == 15) {
    // Closed on all four sides: an open corner picks its own shape (the
    // last open one in this order wins).
    if (column > 0 && i + w < totalTiles && entry(i + w - 1) <= 0) value = 1;
    if (column > 0 && i - w >= 0 && entry(i - w - 1) <= 0) value = 2;
    if (column < w - 1 && i - w >= 0 && entry(i - w + 1) <= 0) value = 4;
    if (column < w - 1 && i + w < totalTiles && entry(i + w + 1) <= 0) value = 8;
  }
  value += 1;
}

void FlxBaseTilemap::autoTileFull(int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= _data.size()) return;
  const int32_t w = widthInTiles;
  const int32_t column = columnOf(index);
  const int64_t i = index;
  _data[static_cast<size_t>(index)] = 0;
  const MapEdges edge{i - w < 0, column >= w - 1, i + w >= totalTiles, column <= 0};
  const bool up = edge.top || entry(i - w) > 0;
  const bool right = edge.right || entry(i + 1) > 0;
  const bool down = edge.bottom || entry(i + w) > 0;
  const bool left = edge.left || entry(i - 1) > 0;
  // A corner counts as filled beyond either edge beside it.
  const bool upRight = edge.top || edge.right || entry(i - w + 1) > 0;
  const bool downRight = edge.bottom || edge.right || entry(i + w + 1) > 0;
  const bool downLeft = edge.bottom || edge.left || entry(i + w - 1) > 0;
  const bool upLeft = edge.top || edge.left || entry(i - w - 1) > 0;
  int32_t mask = 0;
  if (up) mask += 1;
  if (upRight && up && right) mask += 2;
  if (right) mask += 4;
  if (downRight && right && down) mask += 8;
  if (down) mask += 16;
  if (downLeft && down && left) mask += 32;
  if (left) mask += 64;
  if (upLeft && left && up) mask += 128;
  _data[static_cast<size_t>(index)] = mask - offsetAutoTile[static_cast<size_t>(mask)] + 1;
}

void FlxBaseTilemap::setCustomTileMappings(const std::vector<int32_t>* mappings,
                                           const std::vector<int32_t>* randomIndices,
                                           const std::vector<std::vector<int32_t>>* randomChoices,
                                           RandomSource randomLambda) {
  customTileRemap = mappings ? std::optional<std::vector<int32_t>>(*mappings) : std::nullopt;
  _randomIndices = randomIndices ? std::optional<std::vector<int32_t>>(*randomIndices) : std::nullopt;
  _randomChoices = randomChoices ? std::optional<std::vector<std::vector<int32_t>>>(*randomChoices) : std::nullopt;
  _randomLambda = std::move(randomLambda);
  if (_randomIndices && (!_randomChoices || _randomChoices->empty()))
    throw Error(
        "You must provide valid 'randomChoices' if you wish to randomize tilemap indices, please read documentation "
        "of 'setCustomTileMappings' function.");
}

void FlxBaseTilemap::applyCustomRemap() {
  if (!customTileRemap) return;
  const std::vector<int32_t>& table = *customTileRemap;
  const size_t end = std::min(static_cast<size_t>(std::max(totalTiles, 0)), _data.size());
  for (size_t i = 0; i < end; ++i) {
    const int32_t v = _data[i];
    if (v >= 0 && static_cast<size_t>(v) < table.size()) _data[i] = table[static_cast<size_t>(v)];
  }
}

void FlxBaseTilemap::randomizeIndices() {
  if (!_randomIndices) return;
  Ref<FlxRandom> shared = FlxG::random ? FlxG::random : make<FlxRandom>();
  const RandomSource source = _randomLambda ? _randomLambda : RandomSource([shared] { return shared->float_(); });
  const std::vector<int32_t>& indices = *_randomIndices;
  const size_t end = std::min(static_cast<size_t>(std::max(totalTiles, 0)), _data.size());
  for (size_t i = 0; i < end; ++i) {
    const int32_t before = _data[i];
    for (size_t j = 0; j < indices.size(); ++j) {
      // A match without a list of choices has nothing to pick from.
      if (indices[j] != before || !_randomChoices || j >= _randomChoices->size()) continue;
      const std::vector<int32_t>& choices = (*_randomChoices)[j];
      const double k = std::trunc(source() * static_cast<double>(choices.size()));
      // Outside the list (or not a number): 0.
      _data[i] = k >= 0 && k < static_cast<double>(choices.size()) ? choices[static_cast<size_t>(k)] : 0;
    }
  }
}
