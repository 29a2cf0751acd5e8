/*
 * Reads an atlas folder's two JSON files and image, builds a clip from them, plays its labels and
 * draws each frame into a bitmap that becomes one named entry of a frame collection. Control runs
 * from construct, which finds the inputs, through fromFiles, which parses and checks them, to
 * drawLabel and framesOf. One Budget is passed through the drawing of all labels, so its limits
 * hold for the atlas as a whole. Failures travel back as a null result with the reason in `why`,
 * and construct reports them.
 */
#include "source/animateatlas/AtlasFrameMaker.h"

#include <cmath>
#include <unordered_set>

#include "engine/graphics/FlxGraphic.h"
#include "engine/math/FlxPoint.h"
#include "engine/math/FlxRect.h"
#include "platform/Assets.h"
#include "runtime/Trace.h"
#include "source/animateatlas/AtlasFile.h"
#include "source/animateatlas/displayobject/SpriteAnimationLibrary.h"
#include "source/animateatlas/displayobject/SpriteMovieClip.h"
#include "source/core/ContentLoad.h"
#include "source/core/Paths.h"

std::function<void(const std::string&)> AtlasFrameMaker::songDebugLine;

void AtlasFrameMaker::shutdownClass() { songDebugLine = nullptr; }

void AtlasFrameMaker::refuse(const std::string& message) {
  BT_TRACE(message);
  if (songDebugLine) songDebugLine(message);
}

namespace {

// The text of an atlas file, mods first, bounded in size.
std::optional<std::string> atlasText(const std::string& path, std::string* why) {
  Loaded<ContentText> text = content::readModOrAsset(Paths::modFolders(path), path);
  if (!text) {
    *why = text.failure().message;
    return std::nullopt;
  }
  return std::move(text->text);
}

std::string listText(const std::vector<std::string>& names) {
  std::string out = "[";
  for (size_t i = 0; i < names.size(); ++i) {
    if (i) out += ",";
    out += names[i];
  }
  return out + "]";
}

}  // namespace

Ref<FlxFramesCollection> AtlasFrameMaker::construct(const std::string& key,
                                                    const std::optional<std::vector<std::string>>& names,
                                                    bool noAntialiasing) {
  const std::string folder = "images/" + key + "/";
  const std::string second = folder + "spritemap1.json";
  // (With no current mod folder its own test is the plain mods folder's.)
  if ((!Paths::currentModDirectory.empty() &&
       Paths::existsOnDisk("mods/" + Paths::currentModDirectory + "/" + second)) ||
      Paths::existsOnDisk("mods/" + second) || platform::Assets::exists(Paths::getPath(second, "TEXT"))) {
    refuse(kOnlySpritemapsMessage);
    return nullptr;
  }

  // Each step runs when the one before it succeeded, so `why` keeps the reason of the first
  // failure. A missing animation file, for example, skips the map and the image, and the image
  // test below leaves its message alone.
  std::string why;
  std::optional<std::string> animationText = atlasText(folder + "Animation.json", &why);
  std::optional<std::string> mapText = animationText ? atlasText(folder + "spritemap.json", &why) : std::nullopt;
  Ref<FlxGraphic> graphic = mapText ? Paths::image(key + "/spritemap") : nullptr;
  if (mapText && (!graphic || !graphic->get_bitmap())) why = "no sprite map image " + folder + "spritemap.png";
  Ref<FlxFramesCollection> frames;
  if (graphic && graphic->get_bitmap())
    frames = fromFiles(*animationText, *mapText, graphic, folder, names, noAntialiasing, &why);
  if (!frames) refuse("Animation atlas \"" + key + "\" refused: " + why);
  return frames;
}

// `why` must point to a string, since it is written without a test, and `graphic` must be non-null
// because its bitmap is read directly; construct ensures both.
Ref<FlxFramesCollection> AtlasFrameMaker::fromFiles(std::string_view animationText, std::string_view spriteMapText,
                                                    const Ref<FlxGraphic>& graphic, const std::string& folder,
                                                    const std::optional<std::vector<std::string>>& names,
                                                    bool noAntialiasing, std::string* why) {
  Loaded<AtlasAnimationFile> animation = AtlasFile::parseAnimation(animationText, folder + "Animation.json");
  if (!animation) {
    *why = animation.failure().message;
    return nullptr;
  }
  Loaded<AtlasSpriteMapFile> spriteMap = AtlasFile::parseSpriteMap(spriteMapText, folder + "spritemap.json");
  if (!spriteMap) {
    *why = spriteMap.failure().message;
    return nullptr;
  }
  Ref<SpriteAnimationLibrary> library =
      SpriteAnimationLibrary::fromFiles(std::move(*animation), *spriteMap, graphic->get_bitmap(), why);
  if (!library) return nullptr;
  Ref<SpriteMovieClip> clip = library->createAnimation(noAntialiasing);
  if (!clip) {
    *why = "its main symbol is missing";
    return nullptr;
  }

  // An empty list differs from none: no label is drawn and the result is an empty collection, not
  // null.
  const std::vector<std::string> labels = names ? *names : clip->getFrameLabels();
  BT_TRACE("Creating: " + listText(labels));

  // Counted before any is drawn.
  int64_t toDraw = 0;
  {
    // A label listed twice counts once, matching the drawing loop below, which skips repeats;
    // counting it twice could refuse an atlas that fits.
    std::unordered_set<std::string> counted;
    for (const std::string& label : labels)
      if (counted.insert(label).second) toDraw += clip->labelLength(label);
  }
  if (toDraw > kMaxDrawnFrames) {
    *why = "it has " + std::to_string(toDraw) + " frames to draw, more than " + std::to_string(kMaxDrawnFrames);
    return nullptr;
  }

  // Every label's frames are drawn before any is wrapped in a graphic, so a
  // refusal part-way leaves nothing in the caches.
  Budget budget;
  std::vector<std::pair<std::string, std::vector<Ref<platform::BitmapData>>>> drawn;
  std::unordered_set<std::string> seen;
  for (const std::string& label : labels) {
    // A name listed twice draws the same frames again, whose names the
    // collection already holds.
    if (!seen.insert(label).second) continue;
    std::vector<Ref<platform::BitmapData>> bitmaps = drawLabel(*clip, label, budget);
    if (budget.problem) {
      *why = *budget.problem;
      return nullptr;
    }
    drawn.emplace_back(label, std::move(bitmaps));
  }

  Ref<FlxFramesCollection> collection(new FlxFramesCollection(graphic, FlxFrameCollectionType::IMAGE));
  for (const auto& [label, bitmaps] : drawn)
    for (const Ref<FlxFrame>& frame : framesOf(bitmaps, label)) collection->pushFrame(frame);
  return collection;
}

// Walks forward from the label's first frame while the clip still reports that label. With idle at
// 0 and run at 8 on a 20-frame timeline, idle draws frames 0 to 7 and run draws 8 to 19. The
// clip's current frame is moved along the way, so callers must not rely on its position
// afterwards.
std::vector<Ref<platform::BitmapData>> AtlasFrameMaker::drawLabel(SpriteMovieClip& clip, const std::string& label,
                                                                   Budget& budget) {
  std::vector<Ref<platform::BitmapData>> bitmaps;
  const int32_t start = clip.getFrame(label);
  // An unknown label leaves the clip on its last frame and draws nothing.
  clip.set_currentLabel(label);
  if (start < 0) return bitmaps;
  for (int32_t i = start; i < clip.get_numFrames(); ++i) {
    clip.set_currentFrame(i);
    if (clip.get_currentLabel() != label) break;
    const platform::Rectangle b = clip.getBounds(&clip);
    // This is the right and bottom edge, not the size, because the bitmap starts at the clip's
    // origin. Bounds with x 10 and width 50.5 give 60; x -20 and width 15 give -5, which becomes 1
    // below.
    const double wide = std::floor(b.x + b.width), high = std::floor(b.y + b.height);
    if (!(wide <= kMaxFrameSide) || !(high <= kMaxFrameSide)) {
      budget.problem = "the frame " + std::to_string(i) + " of \"" + label + "\" reaches (" +
                       std::to_string(int64_t(std::min(wide, 1e15))) + ", " +
                       std::to_string(int64_t(std::min(high, 1e15))) + "), beyond " + std::to_string(kMaxFrameSide) +
                       " pixels";
      return {};
    }
    // A frame with nothing to show at or right of and below the origin is
    // one transparent pixel, so every frame has a drawable graphic.
    const int32_t w = wide >= 1 ? static_cast<int32_t>(wide) : 1;
    const int32_t h = high >= 1 ? static_cast<int32_t>(high) : 1;
    // The 4096th frame brings the count to 0 and passes; the next one brings it to -1 and is
    // refused.
    if (--budget.framesLeft < 0) {
      budget.problem = "it has more than " + std::to_string(kMaxDrawnFrames) + " frames to draw";
      return {};
    }
    // Charged before the bitmap is created, so a frame over the limit allocates nothing. Four
    // frames of 4096 × 4096 use up the 67108864 pixels exactly, and a fifth of any size is
    // refused.
    budget.pixelsLeft -= int64_t(w) * h;
    if (budget.pixelsLeft < 0) {
      budget.problem = "its frames hold more than " + std::to_string(kMaxAtlasPixels) + " pixels together";
      return {};
    }
    Ref<platform::BitmapData> bitmap = platform::BitmapData::create(w, h, true, 0);
    if (!bitmap) {
      budget.problem = "no memory is left for a frame of " + std::to_string(w) + " × " + std::to_string(h);
      return {};
    }
    bitmap->draw(clip, nullptr, nullptr, platform::BlendMode::NORMAL, nullptr, true);
    bitmaps.push_back(std::move(bitmap));
  }
  return bitmaps;
}

// Numbers the frames from 0 within the label, whatever timeline frame they came from: if run
// begins at timeline frame 8, that frame is named run0.
std::vector<Ref<FlxFrame>> AtlasFrameMaker::framesOf(const std::vector<Ref<platform::BitmapData>>& bitmaps,
                                                     const std::string& label) {
  std::vector<Ref<FlxFrame>> frames;
  if (bitmaps.empty()) return frames;
  // Every frame reports the first bitmap's size as its source size, while its frame rectangle
  // keeps its own bitmap's size.
  const double sourceW = bitmaps.front()->width(), sourceH = bitmaps.front()->height();
  frames.reserve(bitmaps.size());
  for (size_t j = 0; j < bitmaps.size(); ++j) {
    const Ref<platform::BitmapData>& bitmap = bitmaps[j];
    Ref<FlxGraphic> graphic = FlxGraphic::fromBitmapData(bitmap);
    // Evicted with the screen that shows them, not kept for the whole run.
    graphic->persist = false;
    Ref<FlxFrame> frame(new FlxFrame(graphic));
    frame->parent = graphic;
    frame->name = label + std::to_string(j);
    frame->sourceSize = Ref<FlxPoint>(new FlxPoint(sourceW, sourceH));
    frame->set_frame(Ref<FlxRect>(new FlxRect(0, 0, bitmap->width(), bitmap->height())));
    frames.push_back(std::move(frame));
  }
  return frames;
}

// Starts a fresh budget on each call, so the limits apply to this label alone; a refusal shows as
// an empty list, because the reason is dropped with the budget.
std::vector<Ref<FlxFrame>> AtlasFrameMaker::getFramesArray(SpriteMovieClip& clip, const std::string& label) {
  Budget budget;
  return framesOf(drawLabel(clip, label, budget), label);
}
