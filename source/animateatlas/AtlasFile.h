#pragma once
// The two files of an animation atlas, read into checked records: the
// animation file (symbols with layered timelines of keyframes whose elements
// place other symbols or pieces of the sprite map image) and the sprite map
// file (where each piece lies in the image).
//
// Atlases come from mods, so everything here is untrusted: every value is
// checked for its type and range, and the whole atlas is checked before
// anything is made from it. An atlas is refused (a failure naming the file
// and the value) when a required member is missing or of the wrong type,
// when a frame range is negative or longer than kMaxFrames, when a sprite
// instance names a piece the sprite map does not hold, when a symbol shows
// itself through any chain of instances, when instances nest deeper than
// kMaxDepth, when one frame of a symbol would place more than kMaxInstances
// instances, or when playing the main symbol through would place more than
// kMaxInstanceFrames. What passes can be composed frame by frame with
// bounded recursion and bounded memory.
//
// Where the records differ from the files: layers are kept in drawing order
// (bottom-most first, the files list the top-most first), and elements that
// show a sprite map piece are held as instances of the atlas sprite symbol
// with that piece as their bitmap, the identity matrix, type "graphic",
// loop "loop" and first frame 0.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "source/core/ContentLoad.h"

// The affine part of an element's 4 × 4 matrix: a point (x, y) of the
// instance is shown at (a·x + c·y + tx, b·x + d·y + ty) in its parent.
struct AtlasMatrix {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  bool operator==(const AtlasMatrix&) const = default;
};

// Each channel of what an instance draws becomes value × multiplier + offset
// (0–255 scale).
struct AtlasColor {
  double redOffset = 0, greenOffset = 0, blueOffset = 0, alphaOffset = 0;
  double redMultiplier = 1, greenMultiplier = 1, blueMultiplier = 1, alphaMultiplier = 1;
};

// Filters are read and kept; nothing shows them.
struct AtlasFilters {
  std::optional<double> blurX, blurY, blurQuality;
  bool hasBlur = false;
  bool hasGlow = false;
};

// A piece of the sprite map placed with its top-left corner at (x, y).
struct AtlasSpritePlacement {
  std::string name;
  double x = 0, y = 0;
};

struct AtlasInstance {
  std::string symbolName;                 // empty when absent: the atlas sprite symbol
  std::optional<std::string> symbolType;  // absent: the instance keeps its type
  int32_t firstFrame = 0;
  std::optional<std::string> loop;  // absent: "loop"
  AtlasMatrix matrix;
  std::optional<AtlasColor> color;
  std::optional<AtlasFilters> filters;
  std::optional<AtlasSpritePlacement> bitmap;
};

// An element without an instance is skipped when composing.
struct AtlasElement {
  std::optional<AtlasInstance> instance;
};

struct AtlasKeyframe {
  int32_t index = 0;
  std::optional<int32_t> duration;
  std::optional<std::string> name;  // a frame label at `index`
  std::vector<AtlasElement> elements;
};

struct AtlasLayer {
  std::string name;
  std::vector<AtlasKeyframe> frames;
  // Frame number → position in `frames` of the keyframe covering it, -1 for
  // none; built by `buildFrameMap`, `frameEnd` entries long.
  std::vector<int32_t> frameMap;
  bool frameMapBuilt = false;
  // The keyframe covering `frame`, or null.
  const AtlasKeyframe* keyframeAt(int32_t frame) const;
};

struct AtlasSymbol {
  std::string name;
  std::vector<AtlasLayer> layers;  // bottom-most first
  bool sortedForRender = true;
};

struct AtlasSprite {
  std::string name;
  int32_t x = 0, y = 0, w = 0, h = 0;
  bool rotated = false;
};

struct AtlasAnimationFile {
  std::optional<double> framerate;  // metadata.framerate as read (may be 0 or negative)
  AtlasSymbol animation;            // the main symbol
  std::vector<AtlasSymbol> symbols;  // the dictionary, in file order
};

struct AtlasSpriteMapFile {
  std::vector<AtlasSprite> sprites;
};

class AtlasFile {
 public:
  // Longest timeline a symbol may have, in frames (ten minutes at 60 per
  // second); keyframe starts and lengths beyond it are refused.
  static constexpr int32_t kMaxFrames = 36000;
  // Most symbols, layers per symbol, keyframes per layer, elements per
  // keyframe and sprite map pieces a file may hold.
  static constexpr int32_t kMaxSymbols = 10000;
  static constexpr int32_t kMaxLayers = 1000;
  static constexpr int32_t kMaxKeyframes = kMaxFrames;
  static constexpr int32_t kMaxElements = 10000;
  static constexpr int32_t kMaxSprites = 100000;
  // Deepest chain of instances showing instances (the main symbol is 1).
  static constexpr int32_t kMaxDepth = 32;
  // Most instances one composed frame of the main symbol may hold.
  static constexpr int64_t kMaxInstances = 50000;
  // Most instances playing the main symbol through may place (its frame
  // count times the instances of its fullest frame), so loading stays quick.
  static constexpr int64_t kMaxInstanceFrames = int64_t(1) << 24;
  // Most pixels the sprite map's pieces may hold together (each is cut out
  // once when first shown).
  static constexpr int64_t kMaxPiecePixels = int64_t(1) << 26;
  // Largest frame rate a file may give.
  static constexpr double kMaxFrameRate = 1000;
  // Largest coordinate and matrix value taken.
  static constexpr double kMaxCoordinate = 1e6;
  // Largest side of a sprite map piece.
  static constexpr int32_t kMaxPieceSide = 16384;

  // The animation file's text read into records (preprocessed as the file
  // comment says), or the failure that names `file`.
  static Loaded<AtlasAnimationFile> parseAnimation(std::string_view text, const std::string& file);
  // The sprite map's text (byte-order marks anywhere in it are dropped) read
  // into records. A file without ATLAS or ATLAS.SPRITES is an empty map.
  static Loaded<AtlasSpriteMapFile> parseSpriteMap(std::string_view text, const std::string& file);
  // Checks the two files together (the names sprite instances use, cycles,
  // nesting, instance counts) and that every piece lies inside an image of
  // imageWidth × imageHeight; none when they pass, else the reason.
  static std::optional<std::string> checkTogether(const AtlasAnimationFile& animation,
                                                  const AtlasSpriteMapFile& spriteMap, int32_t imageWidth,
                                                  int32_t imageHeight);

  // The symbol record that stands for pieces of the image.
  static AtlasSymbol atlasSpriteSymbol();
  // The frame count of a symbol: the largest end of its layers (first
  // keyframe's index plus every keyframe's duration), 1 when that is 0.
  static int32_t frameCount(const AtlasSymbol& symbol);
  // Fills every layer's frame map (once per record).
  static void buildFrameMaps(AtlasSymbol& symbol);
};
