// Texture-atlas readers (descriptions come from mods): the input is one
// description read over a fresh 64 × 48 bitmap through the reader the
// build names (BT_FUZZ_ATLAS_<FORMAT>). A reader either refuses the
// description, leaving neither a collection nor a cached graphic behind, or
// registers one collection whose frames all lie inside the image, with sizes
// and offsets the renderer can take; a second read of the same image returns
// that collection without reading.
#include <cmath>
#include <string>

#include "engine/EngineClasses.h"
#include "engine/FlxG.h"
#include "engine/FlxObject.h"
#include "engine/FlxSprite.h"
#include "engine/graphics/FlxGraphic.h"
#include "engine/graphics/frames/FlxAtlasFrames.h"
#include "engine/math/FlxBasePoint.h"
#include "engine/math/FlxPoint.h"
#include "engine/math/FlxRect.h"
#include "engine/system/frontEnds/BitmapFrontEnd.h"
#include "platform/BitmapData.h"
#include "tests/fuzz/Fuzz.h"

namespace {

Ref<FlxAtlasFrames> readAtlas(const Ref<platform::BitmapData>& image, std::string_view text) {
#if defined(BT_FUZZ_ATLAS_SPARROW)
  return FlxAtlasFrames::fromSparrow(image, text);
#elif defined(BT_FUZZ_ATLAS_PACKER_JSON)
  return FlxAtlasFrames::fromTexturePackerJson(image, Dynamic(text));
#elif defined(BT_FUZZ_ATLAS_PACKER_XML)
  return FlxAtlasFrames::fromTexturePackerXml(image, text);
#elif defined(BT_FUZZ_ATLAS_LIBGDX)
  return FlxAtlasFrames::fromLibGdx(image, text);
#elif defined(BT_FUZZ_ATLAS_SPRITE_SHEET)
  return FlxAtlasFrames::fromSpriteSheetPacker(image, text);
#else
#error "name the reader: BT_FUZZ_ATLAS_<FORMAT>"
#endif
}

bool isFinite(double v) { return std::isfinite(v); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quiet();
  static const bool ready = [] {
    initClasses(engineClasses());
    FlxG::renderTile = true;
    return true;
  }();
  (void)ready;
  constexpr double W = 64, H = 48;
  auto image = platform::BitmapData::create(64, 48, true, 0xFF336699u);
  Ref<FlxAtlasFrames> frames = readAtlas(image, fuzz::text(data, size));
  std::string key;
  const bool cached = FlxG::bitmap->findKeyForBitmap(image.get(), key);
  if (!frames) {
    fuzz::check(!cached, "a refused atlas leaves no graphic in the cache");
  } else {
    fuzz::check(cached, "an atlas's graphic is cached");
    Ref<FlxGraphic> graphic = FlxG::bitmap->get(key);
    fuzz::check(frames->parent == graphic, "the atlas hangs on the cached graphic");
    fuzz::check(FlxAtlasFrames::findFrame(graphic) == frames, "the graphic holds the atlas");
    fuzz::check(frames->frames.size() <= AtlasLimits::kMaxFrames, "the frame count is bounded");
    const double maxSide = FlxAtlasFrames::maxFrameSide();
    for (const Ref<FlxFrame>& f : frames->frames) {
      const FlxRect& r = *f->get_frame();
      fuzz::check(isFinite(r.x) && isFinite(r.y) && isFinite(r.width) && isFinite(r.height), "frame rectangles are finite");
      fuzz::check(r.x >= 0 && r.y >= 0 && r.width >= 0 && r.height >= 0, "frame rectangles are not negative");
      fuzz::check(r.x + r.width <= W && r.y + r.height <= H, "frame rectangles lie inside the image");
      fuzz::check(isFinite(f->sourceSize->get_x()) && isFinite(f->sourceSize->get_y()) && f->sourceSize->get_x() >= 0 &&
                      f->sourceSize->get_y() >= 0 && f->sourceSize->get_x() <= maxSide && f->sourceSize->get_y() <= maxSide,
                  "source sizes are within the texture limit");
      fuzz::check(std::abs(f->offset->get_x()) <= maxSide && std::abs(f->offset->get_y()) <= maxSide,
                  "offsets are within the texture limit");
      for (double m : f->blitMatrix) fuzz::check(isFinite(m), "frame matrices are finite");
      if (f->name) fuzz::check(frames->framesHash.count(*f->name) == 1, "named frames are found by name");
    }
    fuzz::check(readAtlas(image, "") == frames, "a second read returns the registered atlas");
  }
  FlxG::bitmap->reset();
  return 0;
}
