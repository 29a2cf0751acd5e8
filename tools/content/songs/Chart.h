#pragma once
// A song's chart, written from its score: one section of 16 steps per bar,
// the camera following whoever sings in it ("mustHitSection" true for the
// player), and a row per sung note that the difficulty carries.

#include <string>

#include "tools/content/kit/Catalogue.h"
#include "tools/content/kit/Compose.h"

namespace songs {

// The easiest tier a chart carries (see score::Note::tier).
enum class Difficulty { Easy = 0, Normal = 1, Hard = 2 };

// Notes held at least this many beats get a sustain in the chart.
constexpr double kSustainBeats = 1.4;

// The chart file's text: {"song": {...}}.
std::string chartJson(const kit::catalogue::Song& song, const kit::compose::SongScore& composed, Difficulty difficulty);

}  // namespace songs
