#include "tools/content/music/Tracks.h"

#include <algorithm>

#include "tools/content/kit/Compose.h"

namespace music {

namespace {

using kit::compose::Backing;
using kit::compose::Key;
using kit::compose::kBeatsPerBar;
using kit::compose::Line;
using kit::compose::put;
using kit::score::Instrument;
using kit::score::Score;

Score blank(double bpm, double beats) {
  Score s;
  s.tempo = kit::score::TempoMap(bpm);
  s.lengthBeats = beats;
  return s;
}

// A looping piece: bars of backing over a progression, and a melody on a
// lead instrument over every pair of bars after the first, which is left to
// the band.
struct LoopSpec {
  std::string_view key;
  kit::Library library;
  double bpm;
  Key tonality;
  int bars;
  double energy;
  bool drums, pad, arpeggio, sixteenthHats;
  Instrument lead;
  double density;
};

Score loopPiece(const LoopSpec& spec) {
  Score s = blank(spec.bpm, spec.bars * kBeatsPerBar);
  kit::synth::Random random(kit::compose::seedOf(spec.key));
  const std::vector<int> chords = kit::compose::progression(spec.tonality.minor, random);
  Backing backing;
  backing.energy = spec.energy;
  backing.drums = spec.drums;
  backing.pad = spec.pad;
  backing.arpeggio = spec.arpeggio;
  backing.sixteenthHats = spec.sixteenthHats;
  kit::compose::addBacking(s, spec.tonality, chords, 0, spec.bars, backing);
  int degree = 4;
  Line line;
  line.density = spec.density;
  line.low = 0;
  line.high = 9;
  for (int bar = 2; bar + 2 <= spec.bars; bar += 2) {
    const std::vector<int> two{chords[size_t(bar) % chords.size()], chords[size_t(bar + 1) % chords.size()]};
    for (auto n : kit::compose::phrase(spec.tonality, two, bar * kBeatsPerBar, 2, line, degree, spec.lead, random)) {
      n.velocity *= 0.9f;
      s.notes.push_back(n);
    }
  }
  return s;
}

// A short jingle that ends on the tonic chord and rings out.
Score jingle(double bpm, Key key, bool rising, Instrument lead) {
  Score s = blank(bpm, 10);
  const int steps[] = {0, 2, 4, 7};
  for (int i = 0; i < 4; ++i) put(s, i * 0.5, 0.45, key.pitch(rising ? steps[i] : steps[3 - i] - 7), lead);
  put(s, 2.0, 3.0, key.pitch(rising ? 7 : 0), lead);
  for (int third : {0, 2, 4}) put(s, 2.0, 4.0, key.pitch(third - 7), Instrument::Pad, 0.9f);
  put(s, 2.0, 3.0, key.pitch(-14), Instrument::Bass);
  put(s, 2.0, 0.25, 36, Instrument::Kick);
  put(s, 2.0, 0.5, 42, Instrument::OpenHat);
  put(s, 2.0, 2.5, key.pitch(rising ? 9 : 2), Instrument::Bell, 0.7f);
  return s;
}

// Eight bars at exactly 128 BPM: a click on every beat (higher on the bar's
// first), a soft pad and a bass on the beats, nothing between them.
Score offsetLoop() {
  constexpr int kBars = 8;
  Score s = blank(kOffsetBpm, kBars * kBeatsPerBar);
  const Key key{62, false};
  kit::synth::Random random(kit::compose::seedOf("offsetSong"));
  const std::vector<int> chords = kit::compose::progression(false, random);
  Backing backing;
  backing.energy = 0.5;  // the bass on every beat
  backing.drums = false;
  kit::compose::addBacking(s, key, chords, 0, kBars, backing);
  for (int beat = 0; beat < kBars * kBeatsPerBar; ++beat)
    put(s, beat, 0.1, beat % kBeatsPerBar == 0 ? 96 : 89, Instrument::Click);
  return s;
}

}  // namespace

std::vector<Track> tracks() {
  using kit::Library;
  // key, library, bpm, tonality, bars, energy, drums, pad, arpeggio, sixteenth hats, lead, density
  static const LoopSpec kLoops[] = {
      {"ombrivo", Library::Default, 104, {62, false}, 8, 0.45, true, true, false, false, Instrument::Bell, 0.5},
      {"quenlow", Library::Default, 84, {65, false}, 8, 0.2, false, true, true, false, Instrument::Bell, 0.3},
      {"velloran", Library::Default, 92, {57, true}, 8, 0.3, true, true, true, false, Instrument::Lead, 0.35},
      {"oldPlazmo", Library::Shared, 120, {60, false}, 8, 0.6, true, false, true, false, Instrument::Lead, 0.55},
      {"modernPlazmo", Library::Shared, 100, {63, false}, 8, 0.5, true, true, false, true, Instrument::Pluck, 0.5},
      {"gameOver", Library::Default, 70, {62, true}, 6, 0.1, false, true, false, false, Instrument::Bell, 0.25},
      {"sketchgameOver", Library::Default, 76, {57, true}, 6, 0.15, false, false, true, false, Instrument::Pluck, 0.3},
      // The pixel week's dialogue: a calm loop, and its uneasy form in minor.
      {"pixelCalm", Library::Default, 96, {67, false}, 8, 0.3, false, true, true, false, Instrument::Pluck, 0.4},
      {"pixelCalmScary", Library::Default, 80, {55, true}, 8, 0.2, false, true, true, false, Instrument::Bell, 0.3},
  };
  std::vector<Track> out;
  for (const LoopSpec& spec : kLoops) out.push_back({spec.key, spec.library, true, loopPiece(spec)});
  out.push_back({"gameOverEnd", Library::Default, false, jingle(100, {62, false}, true, Instrument::Bell)});
  out.push_back({"sketchgameOverEnd", Library::Default, false, jingle(112, {57, true}, false, Instrument::Pluck)});
  out.push_back({"offsetSong", Library::Default, true, offsetLoop()});
  std::stable_sort(out.begin(), out.end(), [](const Track& a, const Track& b) { return a.key < b.key; });
  return out;
}

}  // namespace music
