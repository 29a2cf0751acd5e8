/*
 * Paints a composed score into an opaque bitmap, back to front: section backdrops and bar lines,
 * then the band and drum ticks, then the sung notes. Beats set the horizontal positions and
 * clamped semitones the vertical ones, so only the width varies with the song.
 */
#include "tools/content/songs/PianoRoll.h"

#include <algorithm>
#include <cmath>

#include "tools/content/kit/Style.h"

namespace songs {

namespace {

namespace st = kit::style;
using kit::score::Instrument;
using kit::score::Singer;

// kHighest is exclusive: 64 semitones at 3 pixels make 192 rows, and the drum lane brings the
// height to 216.
constexpr int kPixelsPerBeat = 6, kPixelsPerSemitone = 3, kLowest = 28, kHighest = 92, kDrumLane = 24;

uint32_t opaque(uint32_t rgb) { return 0xFF000000u | rgb; }

}  // namespace

Ref<platform::BitmapData> pianoRoll(const kit::compose::SongScore& composed) {
  const auto& score = composed.score;
  const int width = int(std::ceil(score.lengthBeats)) * kPixelsPerBeat;
  const int pitchHeight = (kHighest - kLowest) * kPixelsPerSemitone;
  const int height = pitchHeight + kDrumLane;
  // An empty score still gets a bitmap one pixel wide.
  auto bitmap = platform::BitmapData::create(std::max(width, 1), height, false, opaque(st::kNight));
  if (!bitmap) return bitmap;
  for (size_t i = 0; i < composed.sections.size(); ++i) {
    const Singer who = composed.sections[i];
    const uint32_t tint = who == Singer::Player ? st::kPlayerBlueShade : who == Singer::Opponent ? st::kRivalPurpleShade
                                                                                                 : st::kNight;
    const double x = double(i) * kit::compose::kBeatsPerBar * kPixelsPerBeat;
    bitmap->fillRect(platform::Rectangle(x, 0, kit::compose::kBeatsPerBar * kPixelsPerBeat, pitchHeight), opaque(tint));
    bitmap->fillRect(platform::Rectangle(x, 0, 1, height), opaque(st::kNightLight));
  }
  static constexpr uint32_t kBright[4] = {st::kLeft, st::kDown, st::kUp, st::kRight};
  static constexpr uint32_t kShade[4] = {st::kLeftShade, st::kDownShade, st::kUpShade, st::kRightShade};
  // The band first, so that the singers are drawn over it.
  for (int pass = 0; pass < 2; ++pass)
    for (const auto& n : score.notes) {
      const bool sung = n.instrument == Instrument::Voice;
      if (sung != (pass == 1)) continue;
      const double x = n.beat * kPixelsPerBeat;
      if (n.instrument >= Instrument::Kick && n.instrument <= Instrument::OpenHat) {
        // Needs the drum instruments to stay consecutive in the enum, from Kick to OpenHat; lane 1
        // starts 7 pixels below the pitch area.
        const int lane = int(n.instrument) - int(Instrument::Kick);
        bitmap->fillRect(platform::Rectangle(x, pitchHeight + 2 + lane * 5, 2, 4), opaque(st::kPaperShade));
        continue;
      }
      const int pitch = std::clamp(n.pitch, kLowest, kHighest - 1);
      // Bitmap rows grow downwards, so pitch 91 lands at y 0 and pitch 28 at 189, just above the
      // drums.
      const double y = double(kHighest - 1 - pitch) * kPixelsPerSemitone;
      const double w = std::max(1.0, n.length * kPixelsPerBeat);
      uint32_t colour = st::kStone;
      if (sung) {
        // A negative direction, which the chart skips, is still drawn here, in the first lane's
        // colour.
        const size_t d = size_t(std::clamp(n.direction, 0, 3));
        colour = n.singer == Singer::Player ? kBright[d] : kShade[d];
      } else if (n.instrument == Instrument::Lead || n.instrument == Instrument::Bell) {
        colour = st::kGold;
      }
      bitmap->fillRect(platform::Rectangle(x, y, w, kPixelsPerSemitone), opaque(colour));
      // The white first column keeps repeated notes on one pitch apart.
      if (sung) bitmap->fillRect(platform::Rectangle(x, y, 1, kPixelsPerSemitone), opaque(st::kWhite));
    }
  return bitmap;
}

}  // namespace songs
