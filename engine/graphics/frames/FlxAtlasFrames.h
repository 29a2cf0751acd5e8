#pragma once
// Frames read from a texture-atlas description: one named frame per picture,
// all over one cached graphic.
//
// Cache first: a reader looks for an atlas collection the image's cached
// graphic already holds before it reads anything, so each image is read once
// and every sprite of that image shares one collection. Descriptions come
// from mods and are untrusted: a reader reads and checks the whole
// description (AtlasDescription.h) before it loads the image or registers a
// collection, so a malformed, truncated or oversized description gives one
// diagnostic and leaves neither a collection nor a newly cached graphic
// behind.

#include <optional>
#include <string>
#include <string_view>

#include "engine/graphics/frames/AtlasDescription.h"
#include "engine/graphics/frames/FlxFramesCollection.h"

class FlxPoint;
struct FlxGraphicSource;

class FlxAtlasFrames : public FlxFramesCollection {
  BT_CLASS(FlxAtlasFrames, FlxFramesCollection)

 public:
  // Registers itself with the graphic; a null border is (0, 0).
  explicit FlxAtlasFrames(Ref<FlxGraphic> parent, Ref<FlxPoint> border = nullptr);

  // The readers. `source` is what the graphic cache's `add` takes; the
  // description is the text itself or the id of a text asset holding it
  // (none: only an existing collection is returned). Null when the image
  // cannot be had or the description is refused (with a diagnostic).
  static Ref<FlxAtlasFrames> fromSparrow(const FlxGraphicSource& source, std::optional<std::string_view> description);
  static Ref<FlxAtlasFrames> fromSpriteSheetPacker(const FlxGraphicSource& source,
                                                   std::optional<std::string_view> description);
  // The description: text (or a text asset id), or an already parsed object;
  // null is none.
  static Ref<FlxAtlasFrames> fromTexturePackerJson(const FlxGraphicSource& source, const Dynamic& description);
  static Ref<FlxAtlasFrames> fromTexturePackerXml(const FlxGraphicSource& source,
                                                  std::optional<std::string_view> description);
  static Ref<FlxAtlasFrames> fromLibGdx(const FlxGraphicSource& source, std::optional<std::string_view> description);

  // The graphic's first atlas collection with this border (zero when null),
  // each axis within 1e-7; null when it holds none.
  static Ref<FlxAtlasFrames> findFrame(const Ref<FlxGraphic>& graphic, const FlxPoint* border = nullptr);

  // Adds one TexturePacker JSON frame object under a name; raises Error for
  // a frame object no frame can be made of.
  static void texturePackerHelper(const std::optional<std::string>& name, const Dynamic& frameData,
                                  const Ref<FlxAtlasFrames>& frames);
  // The "x" and "y" integers of a LibGDX line.
  static AtlasDimensions getDimensions(std::string_view line) { return readAtlasDimensions(line); }

  // The largest frame side a description may ask for: the renderer's texture
  // limit when a GL context exists, else the largest bitmap side.
  static int32_t maxFrameSide();

  // A collection over the same graphic whose border is this one's plus the
  // given one (an existing one when the graphic holds it).
  Ref<FlxFramesCollection> addBorder(const Ref<FlxPoint>& border) override;

  // Adds a checked frame record (see `checkAtlasFrameRecord`).
  Ref<FlxFrame> addRecord(const AtlasFrameRecord& record);
};
