// Animation-atlas files (they come from mods): the input is an animation
// file, optionally followed by a NUL byte and a sprite map file (else a
// fixed map of three pieces). The readers answer records or a failure, never
// raise; records they accept keep every frame range, rate and piece within
// its bounds. An atlas that passes the whole-atlas check makes a library
// whose main symbol composes its first frames with bounded recursion, and
// whose clip steps a bounded number of frames however long the time given.
#include <cmath>
#include <string>

#include "platform/BitmapData.h"
#include "source/animateatlas/AtlasFile.h"
#include "source/animateatlas/displayobject/SpriteAnimationLibrary.h"
#include "source/animateatlas/displayobject/SpriteMovieClip.h"
#include "source/animateatlas/displayobject/SpriteSymbol.h"
#include "tests/fuzz/Fuzz.h"

namespace {

constexpr const char* kSpriteMap =
    R"({"ATLAS":{"SPRITES":[{"SPRITE":{"name":"a","x":0,"y":0,"w":8,"h":8,"rotated":false}},)"
    R"({"SPRITE":{"name":"b","x":8,"y":0,"w":4,"h":16,"rotated":true}},)"
    R"({"SPRITE":{"name":"0","x":0,"y":8,"w":2,"h":2,"rotated":false}}]}})";

// Frames composed per input: enough to reach every keyframe kind, few
// enough that an atlas at its bounds stays quick.
constexpr int kFramesComposed = 24;

void checkSymbol(const AtlasSymbol& s) {
  for (const AtlasLayer& l : s.layers)
    for (const AtlasKeyframe& k : l.frames) {
      fuzz::check(k.index >= 0 && k.index < AtlasFile::kMaxFrames, "a keyframe starts within the bounds");
      fuzz::check(!k.duration || (*k.duration >= 0 && *k.duration <= AtlasFile::kMaxFrames),
                  "a keyframe's length is within the bounds");
      for (const AtlasElement& e : k.elements)
        if (e.instance)
          fuzz::check(std::isfinite(e.instance->matrix.a) && std::isfinite(e.instance->matrix.tx),
                      "a matrix is finite");
    }
  const int32_t n = AtlasFile::frameCount(s);
  fuzz::check(n >= 1 && n <= AtlasFile::kMaxFrames, "a symbol's frame count is within the bounds");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quiet();
  fuzz::engineReady();
  const std::string_view input = fuzz::text(data, size);
  const size_t split = input.find('\0');
  const std::string_view animationText = input.substr(0, split);
  const std::string_view mapText = split == std::string_view::npos ? std::string_view(kSpriteMap) : input.substr(split + 1);

  Loaded<AtlasAnimationFile> animation = AtlasFile::parseAnimation(animationText, "Animation.json");
  Loaded<AtlasSpriteMapFile> map = AtlasFile::parseSpriteMap(mapText, "spritemap.json");
  if (!animation || !map) return 0;
  fuzz::check(!animation->framerate || std::fabs(*animation->framerate) <= AtlasFile::kMaxFrameRate,
              "the rate is within the bounds");
  checkSymbol(animation->animation);
  for (const AtlasSymbol& s : animation->symbols) checkSymbol(s);
  for (const AtlasSprite& s : map->sprites)
    fuzz::check(s.w >= 0 && s.h >= 0 && s.w <= AtlasFile::kMaxPieceSide && s.h <= AtlasFile::kMaxPieceSide,
                "a piece's size is within the bounds");

  Ref<platform::BitmapData> image = platform::BitmapData::create(64, 64, true, 0xFF808080);
  std::string why;
  Ref<SpriteAnimationLibrary> library = SpriteAnimationLibrary::fromFiles(std::move(*animation), *map, image, &why);
  if (!library) {
    fuzz::check(!why.empty(), "a refused atlas says why");
    return 0;
  }
  Ref<SpriteMovieClip> clip = library->createAnimation();
  fuzz::check(bool(clip), "a library has its main symbol");
  for (int f = 0; f < kFramesComposed && f < clip->get_numFrames(); ++f) clip->set_currentFrame(f);
  for (const std::string& label : clip->getFrameLabels()) clip->set_currentLabel(label);
  clip->update(1e12);
  clip->update(-1e12);
  return 0;
}
