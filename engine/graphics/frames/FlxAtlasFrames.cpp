/*
 * Turns atlas descriptions in several text formats and JSON into one collection of named frames
 * over a graphic. The text readers go through readTextAtlas and the JSON reader goes directly to
 * readAtlas, which runs the shared steps in a fixed order: look in the cache, parse, check, load
 * the image, build. The parsers produce plain records, so no frame exists until the whole
 * description has passed. addBorder derives a trimmed collection from an existing one, reusing one
 * that the graphic already holds. The reflection block at the end unpacks script arguments and
 * calls the same functions.
 */
#include "engine/graphics/frames/FlxAtlasFrames.h"

#include <algorithm>
#include <cmath>

#include "engine/FlxG.h"
#include "engine/FlxSprite.h"
#include "engine/graphics/FlxGraphic.h"
#include "engine/math/FlxPoint.h"
#include "engine/math/FlxRect.h"
#include "engine/system/frontEnds/BitmapFrontEnd.h"
#include "platform/Assets.h"
#include "platform/BitmapData.h"
#include "platform/render/GLContext.h"
#include "platform/render/GLRenderer.h"
#include "runtime/Error.h"
#include "runtime/Json.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"

FlxAtlasFrames::FlxAtlasFrames(Ref<FlxGraphic> parentGraphic, Ref<FlxPoint> frameBorder)
    : FlxFramesCollection(std::move(parentGraphic), FlxFrameCollectionType::ATLAS, std::move(frameBorder)) {}

int32_t FlxAtlasFrames::maxFrameSide() {
  int32_t side = platform::BitmapData::MAX_SIDE;
  // Without a renderer, or before it reports a positive limit, only the bitmap limit applies, so
  // the answer can get smaller once a GL context exists.
  if (platform::GLRenderer* r = platform::GLContext::existingRenderer(); r && r->maxTextureSize() > 0)
    side = std::min(side, r->maxTextureSize());
  return side;
}

Ref<FlxAtlasFrames> FlxAtlasFrames::findFrame(const Ref<FlxGraphic>& graphic, const FlxPoint* border) {
  if (!graphic) return nullptr;
  const double bx = border ? border->get_x() : 0, by = border ? border->get_y() : 0;
  // The first match in the graphic's own order wins. Each axis is compared separately: a stored
  // border of (2, 2) matches a wanted (2, 2.00000001), but not (2, 2.001).
  for (const Ref<FlxFramesCollection>& c : graphic->getFramesCollections(FlxFrameCollectionType::ATLAS)) {
    auto* atlas = dynamic_cast<FlxAtlasFrames*>(c.get());
    if (!atlas || !atlas->border) continue;
    if (std::abs(atlas->border->get_x() - bx) <= FlxPoint::EPSILON && std::abs(atlas->border->get_y() - by) <= FlxPoint::EPSILON)
      return Ref<FlxAtlasFrames>(atlas);
  }
  return nullptr;
}

// Sizes are taken as they come, so callers run checkAtlasFrameRecord first. A record without a
// name skips the lookup and is added each time.
Ref<FlxFrame> FlxAtlasFrames::addRecord(const AtlasFrameRecord& r) {
  // A name already held keeps its first frame; nothing is taken from the pools for it.
  if (r.name)
    if (Ref<FlxFrame> held = getByName(*r.name)) return held;
  return addAtlasFrame(FlxRect::get(r.x, r.y, r.width, r.height), FlxPoint::get(r.sourceWidth, r.sourceHeight),
                       FlxPoint::get(r.offsetX, r.offsetY), r.name, r.angle, r.flipX, r.flipY);
}

void FlxAtlasFrames::texturePackerHelper(const std::optional<std::string>& name, const Dynamic& frameData,
                                         const Ref<FlxAtlasFrames>& frames) {
  // With no target the call ends before the object is read, so even a malformed one raises nothing
  // here.
  if (!frames) return;
  AtlasFrameRecord record = readTexturePackerJsonFrame(name, frameData);
  // Reading and checking both come before addRecord, so an Error raised by either leaves the
  // collection as it was.
  checkAtlasFrameRecord(record, maxFrameSide());
  frames->addRecord(record);
}

namespace {

// The graphic the cache already holds for a source, without loading or
// caching anything (the lookups `BitmapFrontEnd.add` makes without unique
// or key).
Ref<FlxGraphic> cachedGraphicOf(const FlxGraphicSource& source) {
  if (source.graphic) return source.graphic;
  if (!FlxG::bitmap) return nullptr;
  if (source.bitmap) {
    std::string key;
    // A bitmap carries no key of its own here, so the cache is searched for the key it is stored
    // under.
    return FlxG::bitmap->findKeyForBitmap(source.bitmap.get(), key) ? FlxG::bitmap->get(key) : nullptr;
  }
  return source.assetId ? FlxG::bitmap->get(*source.assetId) : nullptr;
}

// Gives a short label for the trace line only; nothing is looked up by it.
std::string describe(const FlxGraphicSource& source) {
  if (source.graphic) return source.graphic->hasKey ? source.graphic->key : std::string("a graphic");
  if (source.assetId) return *source.assetId;
  return "a bitmap";
}

// A description that names a text asset stands for that asset's text.
std::string descriptionText(std::string_view description) {
  if (platform::Assets::exists(description)) {
    if (std::optional<std::string> text = platform::Assets::getText(description)) return std::move(*text);
    // Raising here keeps the asset's id from being parsed as if it were the description itself.
    // The readers call this inside readAtlas's try block, so the Error ends as a trace and a null
    // result.
    throw Error("the text asset " + std::string(description) + " cannot be read");
  }
  return std::string(description);
}

// Every reader: cache first; then the whole description is read and checked
// before the image is loaded and the collection registered, so a refused
// description leaves nothing behind.
template <class Read>
Ref<FlxAtlasFrames> readAtlas(const char* reader, const FlxGraphicSource& source, bool hasDescription, Read&& read) {
  Ref<FlxGraphic> cached = cachedGraphicOf(source);
  if (cached && !cached->isDestroyed)
    if (Ref<FlxAtlasFrames> existing = FlxAtlasFrames::findFrame(cached)) return existing;
  // Without a description the call is a pure lookup, and it has just missed.
  if (!hasDescription || source.empty()) return nullptr;
  AtlasFrameRecords records;
  try {
    // The callback runs inside the try block so that asset, parse and check errors share one
    // trace. Exceptions of other types pass through to the caller.
    records = read();
    const int32_t maxSide = FlxAtlasFrames::maxFrameSide();
    for (const AtlasFrameRecord& r : records) checkAtlasFrameRecord(r, maxSide);
  } catch (const Error& e) {
    BT_TRACE(std::string(reader) + ": atlas of " + describe(source) + " refused: " + e.what());
    return nullptr;
  }
  // Resolving may load and cache the image, so it waits until each record has passed its check.
  Ref<FlxGraphic> graphic = source.resolve();
  if (!graphic || graphic->isDestroyed) return nullptr;
  // The graphic resolved here may be one the first lookup did not find, and it may already hold a
  // borderless collection. Looking again avoids building a second one for it.
  if (Ref<FlxAtlasFrames> existing = FlxAtlasFrames::findFrame(graphic)) return existing;
  auto frames = make<FlxAtlasFrames>(graphic);
  // Repeated names collapse in addRecord: a description listing "a" twice gives one frame "a",
  // made from the first entry.
  for (const AtlasFrameRecord& r : records) frames->addRecord(r);
  return frames;
}

template <class Parse>
Ref<FlxAtlasFrames> readTextAtlas(const char* reader, const FlxGraphicSource& source,
                                  std::optional<std::string_view> description, Parse parse) {
  // The text is fetched only when readAtlas calls the lambda, so a cache hit neither reads the
  // asset nor parses. It also means the optional is dereferenced only after has_value() was found
  // true.
  return readAtlas(reader, source, description.has_value(), [&] { return parse(descriptionText(*description)); });
}

}  // namespace

Ref<FlxAtlasFrames> FlxAtlasFrames::fromSparrow(const FlxGraphicSource& source,
                                                std::optional<std::string_view> description) {
  return readTextAtlas("fromSparrow", source, description, readSparrowAtlas);
}

Ref<FlxAtlasFrames> FlxAtlasFrames::fromSpriteSheetPacker(const FlxGraphicSource& source,
                                                          std::optional<std::string_view> description) {
  return readTextAtlas("fromSpriteSheetPacker", source, description, readSpriteSheetPackerAtlas);
}

Ref<FlxAtlasFrames> FlxAtlasFrames::fromTexturePackerXml(const FlxGraphicSource& source,
                                                         std::optional<std::string_view> description) {
  return readTextAtlas("fromTexturePackerXml", source, description, readTexturePackerXmlAtlas);
}

Ref<FlxAtlasFrames> FlxAtlasFrames::fromLibGdx(const FlxGraphicSource& source,
                                               std::optional<std::string_view> description) {
  return readTextAtlas("fromLibGdx", source, description, readLibGdxAtlas);
}

Ref<FlxAtlasFrames> FlxAtlasFrames::fromTexturePackerJson(const FlxGraphicSource& source, const Dynamic& description) {
  return readAtlas("fromTexturePackerJson", source, !description.isNull(), [&] {
    // An object that is already parsed goes to the reader as it is; only a string can name an
    // asset or need JSON parsing.
    if (!description.isString()) return readTexturePackerJsonAtlas(description);
    return readTexturePackerJsonAtlas(Json::parse(descriptionText(description.asString())));
  });
}

Ref<FlxFramesCollection> FlxAtlasFrames::addBorder(const Ref<FlxPoint>& extra) {
  const double ex = extra ? extra->get_x() : 0, ey = extra ? extra->get_y() : 0;
  // The border looked for is the total, while the frames are cut by the extra alone because they
  // already lack the present border. With a border of (1, 1) and an extra of (2, 0), the new
  // collection has (3, 1) and each frame is trimmed by (2, 0).
  const double bx = (border ? border->get_x() : 0) + ex, by = (border ? border->get_y() : 0) + ey;
  // The coordinates were copied above because a weak point may go back to its pool here.
  if (extra) extra->putWeak();
  Ref<FlxPoint> wanted = FlxPoint::get(bx, by);
  if (Ref<FlxAtlasFrames> existing = findFrame(parent, wanted.get())) {
    // On a hit the point served only for comparing, so it is returned. On a miss it is handed to
    // the new collection as its border and must not be put back.
    wanted->put();
    return existing;
  }
  auto bordered = make<FlxAtlasFrames>(parent, wanted);
  Ref<FlxPoint> step = FlxPoint::get(ex, ey);
  // setBorderTo only reads the point, so one step serves the whole loop and is returned after it.
  for (const Ref<FlxFrame>& f : frames) bordered->pushFrame(f->setBorderTo(step));
  step->put();
  return bordered;
}

namespace {

// A call with no arguments gives an empty source, for which the readers return null.
FlxGraphicSource sourceArg(Args a) { return a.empty() ? FlxGraphicSource() : FlxGraphicSource::fromDynamic(a[0]); }

// The description argument of a text reader: a text, or none.
std::optional<std::string> textArg(Args a) {
  if (a.size() < 2 || a[1].isNull()) return std::nullopt;
  return a[1].toString();
}

template <Ref<FlxAtlasFrames> (*Reader)(const FlxGraphicSource&, std::optional<std::string_view>)>
Dynamic callTextReader(Args a) {
  // The reader gets a view into this string, so the string has to stay alive until the call
  // returns.
  std::optional<std::string> text = textArg(a);
  return Dynamic(Reader(sourceArg(a), text ? std::optional<std::string_view>(*text) : std::nullopt));
}

}  // namespace

BT_REFLECT(FlxAtlasFrames, "engine.graphics.frames.FlxAtlasFrames") {
  c.scriptable();
  c.factory([](Args a) {
    Ref<FlxGraphic> g = argOr(a, 0, Ref<FlxGraphic>());
    Ref<FlxPoint> b = argOr(a, 1, Ref<FlxPoint>());
    // The border is copied into a new point, so later changes to the script's own point do not
    // move the collection's border.
    return make<FlxAtlasFrames>(g, b ? FlxPoint::get(b->get_x(), b->get_y()) : nullptr);
  });
  c.staticMethod("fromSparrow", [](Args a) { return callTextReader<&FlxAtlasFrames::fromSparrow>(a); });
  c.staticMethod("fromSpriteSheetPacker", [](Args a) { return callTextReader<&FlxAtlasFrames::fromSpriteSheetPacker>(a); });
  c.staticMethod("fromTexturePackerXml", [](Args a) { return callTextReader<&FlxAtlasFrames::fromTexturePackerXml>(a); });
  c.staticMethod("fromLibGdx", [](Args a) { return callTextReader<&FlxAtlasFrames::fromLibGdx>(a); });
  c.staticMethod("fromTexturePackerJson", [](Args a) -> Dynamic {
    return Dynamic(FlxAtlasFrames::fromTexturePackerJson(sourceArg(a), a.size() > 1 ? a[1] : Dynamic()));
  });
  c.staticMethod("findFrame", &FlxAtlasFrames::findFrame, defaults(nullptr));
  c.staticMethod("texturePackerHelper", [](Args a) -> Dynamic {
    std::optional<std::string> name;
    // A missing or null name stays absent instead of becoming the text "null", so the frame is
    // added unnamed.
    if (!a.empty() && !a[0].isNull()) name = a[0].toString();
    FlxAtlasFrames::texturePackerHelper(name, a.size() > 1 ? a[1] : Dynamic(),
                                        argOr(a, 2, Ref<FlxAtlasFrames>()));
    return Dynamic();
  });
  c.staticMethod("getDimensions", +[](const std::string& line) {
    const AtlasDimensions d = FlxAtlasFrames::getDimensions(line);
    return Dynamic::record({{"x", Dynamic(d.x)}, {"y", Dynamic(d.y)}});
  });
  c.method("addBorder", &FlxAtlasFrames::addBorder);
}
