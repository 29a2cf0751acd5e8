#pragma once
// The five texture-atlas description formats, read into plain frame records
// before anything of the engine is touched: the atlas collection
// (FlxAtlasFrames) registers a collection only once a whole description has
// been read and checked, so a bad file never leaves half an atlas behind.
//
// Every reader raises Error with a message that names the fault (malformed
// text, a required attribute missing, a number that cannot stand for a
// size); the caller turns it into a diagnostic. XML goes through runtime/Xml
// (no DTDs, no entity expansion, nothing fetched), JSON through runtime/Json
// (depth and size bounded).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/graphics/frames/FlxFrame.h"
#include "runtime/Dynamic.h"

// One picture of an atlas, as the description gives it.
struct AtlasFrameRecord {
  // The stored region of the image (for a rotated picture: the turned region).
  double x = 0, y = 0, width = 0, height = 0;
  // The picture's size before trimming and turning.
  double sourceWidth = 0, sourceHeight = 0;
  // Where the stored region's top-left corner lies inside the picture.
  double offsetX = 0, offsetY = 0;
  std::optional<std::string> name;
  FlxFrameAngle angle = FlxFrameAngle::ANGLE_0;
  bool flipX = false;
  bool flipY = false;
};

using AtlasFrameRecords = std::vector<AtlasFrameRecord>;

// Bounds on what a description may ask for.
struct AtlasLimits {
  // Largest description text read, in bytes (the XML reader's own bound).
  static constexpr size_t kMaxBytes = size_t(64) << 20;
  // Most pictures one atlas may hold: far above any real sheet (a 16 384²
  // image cut into 64 × 64 cells holds 65 536), low enough that a hostile
  // file cannot make millions of frame objects.
  static constexpr size_t kMaxFrames = size_t(1) << 16;
};

// Sparrow XML: one "SubTexture" child of the root element per picture.
AtlasFrameRecords readSparrowAtlas(std::string_view text);
// TexturePacker JSON, already parsed: "frames" as an array or an object.
AtlasFrameRecords readTexturePackerJsonAtlas(const Dynamic& description);
// One frame object of a TexturePacker JSON description.
AtlasFrameRecord readTexturePackerJsonFrame(const std::optional<std::string>& name, const Dynamic& frameData);
// TexturePacker XML: every child element of the root is one picture.
AtlasFrameRecords readTexturePackerXmlAtlas(std::string_view text);
// LibGDX text: a header, then seven lines per picture.
AtlasFrameRecords readLibGdxAtlas(std::string_view text);
// Sprite-sheet packer text: "name = x y w h" per line.
AtlasFrameRecords readSpriteSheetPackerAtlas(std::string_view text);

// The two integers of a LibGDX line "  key: a, b" (0 for what does not read).
struct AtlasDimensions {
  int32_t x = 0;
  int32_t y = 0;
};
AtlasDimensions readAtlasDimensions(std::string_view line);

// Raises Error for a record no frame can be made of: a number that is not
// finite, a negative size, or a size or offset beyond `maxSide` (the largest
// texture side the renderer takes). Positions are left to the collection,
// which clips regions to the image.
void checkAtlasFrameRecord(const AtlasFrameRecord& record, int32_t maxSide);
