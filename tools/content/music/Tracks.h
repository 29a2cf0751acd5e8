#pragma once
// The music tracks outside songs, each a score: a name (its music key), the
// library it is looked up in, whether it loops, and the score itself. A loop
// is a whole number of bars long, so that it repeats on a bar line; its
// tails are folded back onto its start.

#include <string_view>
#include <vector>

#include "tools/content/kit/Content.h"
#include "tools/content/kit/Score.h"

namespace music {

struct Track {
  std::string_view key;
  kit::Library library;
  bool loop;
  kit::score::Score score;
};

// The offset screen's track is clocked at exactly this tempo.
constexpr double kOffsetBpm = 128.0;

std::vector<Track> tracks();

}  // namespace music
