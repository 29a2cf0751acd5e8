#pragma once
// Turns an animation atlas (images/<key>/Animation.json, spritemap.json and
// spritemap.png) into an ordinary frame collection: the main symbol's
// timeline is played label by label, every frame is drawn into a bitmap of
// its own (the symbol's origin at the bitmap's top-left corner, so all
// frames share one origin and need no offsets) and named after its label
// and its position in it (idle0, idle1, ...). Nothing of the timeline player
// survives the call.
//
// Atlases come from mods: a refused atlas (a folder holding spritemap1.json,
// a missing or unreadable file, a value of the wrong type or range, a piece
// the sprite map lacks, a symbol that shows itself, frames larger than
// kMaxFrameSide, more than kMaxDrawnFrames frames or more pixels than
// kMaxAtlasPixels together) gives a
// diagnostic line and no collection; nothing it made is kept. Main thread
// only, synchronous.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/graphics/frames/FlxFrame.h"
#include "engine/graphics/frames/FlxFramesCollection.h"
#include "platform/BitmapData.h"

class FlxGraphic;
class SpriteMovieClip;

class AtlasFrameMaker {
 public:
  // Largest side of one drawn frame, and most pixels the frames of one atlas
  // may hold together (256 MB).
  static constexpr int32_t kMaxFrameSide = 4096;
  static constexpr int64_t kMaxAtlasPixels = int64_t(1) << 26;
  // Most frames one atlas may draw.
  static constexpr int32_t kMaxDrawnFrames = 4096;
  static constexpr const char* kOnlySpritemapsMessage =
      "Only Spritemaps made with Adobe Animate 2018 are supported";

  // Where a refusal is also shown when a song is running (its on-screen
  // debug list); set by the program's set-up, none in tools and tests.
  static std::function<void(const std::string&)> songDebugLine;
  static void shutdownClass();

  // The frames of the atlas with this key, of the labels named (every label
  // of the main symbol when none), image pieces smoothed unless
  // `noAntialiasing`; null when the atlas is refused.
  static Ref<FlxFramesCollection> construct(const std::string& key,
                                            const std::optional<std::vector<std::string>>& names = std::nullopt,
                                            bool noAntialiasing = false);
  // The same from the two files' texts and the sprite map graphic, as read
  // from the folder `folder` (named in the diagnostics): null, with `why`
  // set, when the atlas is refused.
  static Ref<FlxFramesCollection> fromFiles(std::string_view animationText, std::string_view spriteMapText,
                                            const Ref<FlxGraphic>& spriteMap, const std::string& folder,
                                            const std::optional<std::vector<std::string>>& names,
                                            bool noAntialiasing, std::string* why);
  // The frames of one label of a clip, in frame order (none for an unknown
  // label or when the frames would be too large).
  static std::vector<Ref<FlxFrame>> getFramesArray(SpriteMovieClip& clip, const std::string& label);

  // What drawing a label's frames took of a budget of pixels.
  struct Budget {
    int64_t pixelsLeft = kMaxAtlasPixels;
    int32_t framesLeft = kMaxDrawnFrames;
    std::optional<std::string> problem;
  };
  // The bitmaps of one label's frames within the budget; on a refusal the
  // budget's problem is set and the list is empty.
  static std::vector<Ref<platform::BitmapData>> drawLabel(SpriteMovieClip& clip, const std::string& label,
                                                           Budget& budget);
  // The named frames of drawn bitmaps (each its own cached graphic).
  static std::vector<Ref<FlxFrame>> framesOf(const std::vector<Ref<platform::BitmapData>>& bitmaps,
                                             const std::string& label);

 private:
  // Writes the refusal as a diagnostic line and on the song's debug list.
  static void refuse(const std::string& message);
};
