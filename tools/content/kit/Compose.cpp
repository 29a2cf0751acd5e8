#include "tools/content/kit/Compose.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace kit::compose {

using score::Instrument;
using score::Note;
using score::Singer;

int Key::pitch(int degree) const {
  static constexpr std::array<int, 7> kMajor{0, 2, 4, 5, 7, 9, 11}, kMinor{0, 2, 3, 5, 7, 8, 10};
  const int octave = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
  const int step = degree - octave * 7;
  return tonic + 12 * octave + (minor ? kMinor : kMajor)[size_t(step)];
}

uint32_t seedOf(std::string_view name) {
  uint32_t h = 2166136261u;
  for (char c : name) {
    h ^= uint8_t(c);
    h *= 16777619u;
  }
  return h;
}

void put(score::Score& s, double beat, double length, int pitch, Instrument instrument, float velocity) {
  Note n;
  n.beat = beat;
  n.length = length;
  n.pitch = pitch;
  n.instrument = instrument;
  n.velocity = velocity;
  s.notes.push_back(n);
}

std::vector<int> progression(bool minor, synth::Random& random) {
  static constexpr std::array<std::array<int, 4>, 4> kMajor{{{0, 4, 5, 3}, {0, 5, 3, 4}, {5, 3, 0, 4}, {0, 3, 4, 3}}};
  static constexpr std::array<std::array<int, 4>, 4> kMinor{{{0, 5, 2, 6}, {0, 3, 5, 4}, {0, 6, 5, 6}, {0, 5, 3, 4}}};
  const auto& chosen = (minor ? kMinor : kMajor)[size_t(random.below(4))];
  return {chosen.begin(), chosen.end()};
}

namespace {

// The chord tone (root, third or fifth of `chord`, in any octave) within
// [low, high] nearest to `degree`, or the second nearest now and then.
int chordTone(int chord, int degree, int low, int high, synth::Random& random) {
  int best = degree, second = degree, bestDist = 1 << 20, secondDist = 1 << 20;
  for (int octave = -3; octave <= 3; ++octave)
    for (int third : {0, 2, 4}) {
      const int d = chord + third + 7 * octave;
      if (d < low || d > high) continue;
      const int dist = std::abs(d - degree);
      if (dist < bestDist) {
        second = best, secondDist = bestDist;
        best = d, bestDist = dist;
      } else if (dist < secondDist) {
        second = d, secondDist = dist;
      }
    }
  return secondDist < (1 << 20) && random.below(3) == 0 ? second : best;
}

}  // namespace

void addBacking(score::Score& s, const Key& key, std::span<const int> chords, double fromBeat, int bars,
                const Backing& b) {
  if (chords.empty()) return;
  for (int bar = 0; bar < bars; ++bar) {
    const double t = fromBeat + bar * kBeatsPerBar;
    const int chord = chords[size_t(bar) % chords.size()];
    if (b.pad)
      for (int third : {0, 2, 4})
        put(s, t, kBeatsPerBar - 0.1, key.pitch(chord + third + 7 * b.padOctave), b.padInstrument, 0.8f);
    if (b.bass) {
      const int root = key.pitch(chord - 14);
      if (b.energy < 0.4) {
        for (double beat : {0.0, 2.0}) put(s, t + beat, 1.8, root, Instrument::Bass);
      } else if (b.energy < 0.7) {
        for (int beat = 0; beat < 4; ++beat) put(s, t + beat, 0.8, root, Instrument::Bass);
      } else {
        for (int e = 0; e < 8; ++e) put(s, t + e * 0.5, 0.4, root + (e % 2 ? 12 : 0), Instrument::Bass, e % 2 ? 0.7f : 1.0f);
      }
    }
    if (b.arpeggio) {
      static constexpr std::array<int, 8> kWalk{0, 2, 4, 7, 4, 2, 0, 2};
      for (int e = 0; e < 8; ++e) put(s, t + e * 0.5, 0.45, key.pitch(chord + kWalk[size_t(e)]), Instrument::Pluck, 0.8f);
    }
    if (b.drums) {
      // Beats 0 and 2 always; the "and" of 3, then every beat, as it builds.
      for (double k : {0.0, 1.0, 2.0, 2.5, 3.0}) {
        const bool plays = k == 0.0 || k == 2.0 || (k == 2.5 ? b.energy >= 0.4 : b.energy >= 0.75);
        if (plays) put(s, t + k, 0.25, 36, Instrument::Kick);
      }
      for (double sn : {1.0, 3.0}) put(s, t + sn, 0.25, 38, Instrument::Snare);
      if (b.energy >= 0.6 && bar % 4 == 3)
        for (double sn : {3.5, 3.75}) put(s, t + sn, 0.25, 38, Instrument::Snare, 0.7f);
      const bool sixteenth = b.sixteenthHats && b.energy >= 0.5;
      const double step = sixteenth ? 0.25 : 0.5;
      for (double h = 0; h < kBeatsPerBar - 1e-9; h += step) {
        if (b.energy >= 0.5 && h == 3.5) {
          put(s, t + h, 0.5, 42, Instrument::OpenHat, 0.9f);
          continue;
        }
        const bool onBeat = std::fmod(h, 1.0) == 0.0;
        put(s, t + h, 0.1, 42, Instrument::Hat, onBeat ? 1.0f : 0.6f);
      }
    }
  }
}

std::vector<Note> phrase(const Key& key, std::span<const int> chords, double fromBeat, int bars, const Line& line,
                         int& degree, Instrument instrument, synth::Random& random) {
  std::vector<double> onsets;
  const int slots = line.sixteenths ? 16 : 8;
  const double slotLength = double(kBeatsPerBar) / slots;
  // The closing note: on beat 2 of the last bar held a beat and a half, or
  // in a one-bar phrase on beat 3 held half a beat; either way half a beat
  // of rest follows before the next phrase.
  const double closeAt = bars == 1 ? 3.0 : 2.0, closeHold = bars == 1 ? 0.5 : 1.5;
  for (int bar = 0; bar < bars; ++bar) {
    const bool last = bar == bars - 1;
    for (int slot = 0; slot < slots; ++slot) {
      const double at = slot * slotLength;
      const double inBeat = std::fmod(at, 1.0);
      bool on;
      if (slot == 0 || (last && at == closeAt))
        on = true;
      else if (last && at > closeAt)
        on = false;
      else if (inBeat == 0.0)
        on = random.unit() < 0.35 + 0.6 * line.density;
      else if (inBeat == 0.5)
        on = random.unit() < 0.1 + 0.7 * line.density;
      else
        on = random.unit() < 0.35 * line.density;
      if (on) onsets.push_back(fromBeat + bar * kBeatsPerBar + at);
    }
  }
  std::vector<Note> notes;
  const double end = fromBeat + bars * kBeatsPerBar;
  for (size_t i = 0; i < onsets.size(); ++i) {
    const double beat = onsets[i];
    const bool last = i + 1 == onsets.size();
    const double next = last ? end : onsets[i + 1];
    const int bar = int((beat - fromBeat) / kBeatsPerBar);
    const int chord = chords.empty() ? 0 : chords[size_t(bar) % chords.size()];
    if (last || std::fmod(beat - fromBeat, 1.0) == 0.0) {
      degree = chordTone(chord, degree, line.low, line.high, random);
    } else {
      static constexpr std::array<int, 6> kSteps{-2, -1, -1, 1, 1, 2};
      int next = degree + kSteps[size_t(random.below(6))];
      if (next < line.low || next > line.high) next = 2 * degree - next;
      degree = std::clamp(next, line.low, line.high);
    }
    Note n;
    n.beat = beat;
    n.length = last ? std::min(closeHold, next - beat - line.gap) : std::min(2.0, next - beat - line.gap);
    n.length = std::max(n.length, slotLength * 0.5);
    n.pitch = key.pitch(degree);
    n.instrument = instrument;
    notes.push_back(n);
  }
  return notes;
}

void sing(std::vector<Note>& notes, Singer singer) {
  int previousPitch = -1, previousDirection = 0;
  double previousBeat = -1.0;
  int run = 0;  // notes since the last gap of more than an eighth
  for (Note& n : notes) {
    n.instrument = Instrument::Voice;
    n.singer = singer;
    int direction;
    if (previousPitch < 0) {
      direction = n.pitch % 4;
    } else {
      const int rise = n.pitch - previousPitch;
      if (rise > 0)
        direction = rise <= 2 ? 2 : 3;
      else if (rise < 0)
        direction = rise >= -2 ? 1 : 0;
      else
        direction = previousDirection;
    }
    n.direction = direction;
    previousPitch = n.pitch;
    previousDirection = direction;
    // On the beat every chart has it; an offbeat eighth the normal one too,
    // except every other offbeat of a long run of eighths (the fourth note,
    // the eighth, ...); a sixteenth only the hard one.
    const double inBeat = n.beat - std::floor(n.beat);
    run = previousBeat >= 0.0 && n.beat - previousBeat <= 0.5 ? run + 1 : 0;
    n.tier = inBeat == 0.0 ? 0 : (inBeat == 0.5 && run % 4 != 3) ? 1 : 2;
    previousBeat = n.beat;
  }
}

SongScore composeSong(const catalogue::Song& song) {
  SongScore out;
  score::Score& s = out.score;
  s.tempo = score::TempoMap(song.bpm);
  if (song.changeAtBeat > 0) s.tempo.change(song.changeAtBeat, song.changeBpm);
  synth::Random random(seedOf(song.id));
  const Key key{song.key, song.minor};
  const Key low{song.key - 12, song.minor};
  const std::vector<int> chords = progression(song.minor, random);

  // About 64 seconds of whole bars, within 60 to 80.
  int bars = int(std::lround(s.tempo.beatAt(64000.0) / kBeatsPerBar));
  while (s.tempo.ms(bars * kBeatsPerBar) > 80000.0) --bars;
  while (s.tempo.ms(bars * kBeatsPerBar) < 60000.0) ++bars;
  s.lengthBeats = bars * kBeatsPerBar + 2;
  out.sections.assign(size_t(bars), Singer::None);

  // Faster charts are denser from the start; every chart grows denser.
  const double base = std::clamp((song.speed - 1.5) / 1.2, 0.0, 1.0);
  const bool sixteenthsAllowed = song.bpm <= 135.0;
  const double barsTotal = bars;
  auto chordsFrom = [&](int bar) {
    std::vector<int> c;
    for (int i = 0; i < 4; ++i) c.push_back(chords[size_t(bar + i) % chords.size()]);
    return c;
  };

  // Intro: the band with a lead line; nobody sings.
  constexpr int kIntro = 2, kOutro = 2;
  {
    Backing intro;
    intro.energy = 0.2;
    intro.drums = false;
    addBacking(s, key, chordsFrom(0), 0, 1, intro);
    intro.drums = true;
    addBacking(s, key, chordsFrom(1), kBeatsPerBar, 1, intro);
    int degree = 4;
    Line lead{0.3, false, 0, 9, 0.1};
    for (Note& n : phrase(key, chordsFrom(0), 0, kIntro, lead, degree, Instrument::Lead, random)) s.notes.push_back(n);
  }

  // The exchanges: the opponent calls, the player answers, each over the
  // same number of bars; calls shorten from two bars to one as the song
  // builds up, and the line grows denser.
  int opponentDegree = 2, playerDegree = 4;
  int bar = kIntro;
  const int middleEnd = bars - kOutro;
  while (bar + 2 <= middleEnd) {
    const double progress = (bar - kIntro) / std::max(1.0, barsTotal - kIntro - kOutro);
    int length = progress < 0.55 ? 2 : 1;
    if (bar + 2 * length > middleEnd) length = (middleEnd - bar) / 2;
    const double energy = std::clamp(0.3 + 0.6 * progress + 0.2 * base, 0.0, 1.0);
    Line line;
    line.density = std::clamp(0.15 + 0.75 * progress + 0.25 * base, 0.0, 1.0);
    line.sixteenths = sixteenthsAllowed && progress >= 0.5;
    line.low = -2;
    line.high = 9;
    // The answer takes up the call's rhythm most of the time.
    const uint32_t rhythmSeed = random.next();
    const bool echo = random.below(10) < 7;
    for (Singer singer : {Singer::Opponent, Singer::Player}) {
      const int from = singer == Singer::Opponent ? bar : bar + length;
      Backing backing;
      backing.energy = energy;
      backing.arpeggio = energy >= 0.6;
      backing.sixteenthHats = song.bpm <= 140.0;
      addBacking(s, key, chordsFrom(from), from * kBeatsPerBar, length, backing);
      synth::Random rhythm(singer == Singer::Player && !echo ? random.next() : rhythmSeed);
      int& degree = singer == Singer::Opponent ? opponentDegree : playerDegree;
      std::vector<Note> line1 = phrase(singer == Singer::Opponent ? low : key, chordsFrom(from), from * kBeatsPerBar,
                                       length, line, degree, Instrument::Voice, rhythm);
      sing(line1, singer);
      s.notes.insert(s.notes.end(), line1.begin(), line1.end());
      for (int i = 0; i < length; ++i) out.sections[size_t(from + i)] = singer;
    }
    bar += 2 * length;
  }
  // A bar left over (an odd count) is a break for the band.
  for (; bar < middleEnd; ++bar) {
    Backing backing;
    backing.energy = 0.5;
    addBacking(s, key, chordsFrom(bar), bar * kBeatsPerBar, 1, backing);
  }

  // Outro: a last bar of the band with the lead, then the final chord.
  {
    Backing outro;
    outro.energy = 0.5;
    addBacking(s, key, chordsFrom(middleEnd), middleEnd * kBeatsPerBar, 1, outro);
    int degree = 4;
    Line lead{0.4, false, 0, 9, 0.1};
    for (Note& n : phrase(key, chordsFrom(middleEnd), middleEnd * kBeatsPerBar, 1, lead, degree, Instrument::Lead, random))
      s.notes.push_back(n);
    const double last = (bars - 1) * kBeatsPerBar;
    for (int third : {0, 2, 4}) put(s, last, 3.5, key.pitch(third - 7), Instrument::Pad, 0.9f);
    put(s, last, 3.0, key.pitch(-14), Instrument::Bass);
    put(s, last, 0.25, 36, Instrument::Kick);
    put(s, last, 0.5, 42, Instrument::OpenHat);
    put(s, last, 2.0, key.pitch(7), Instrument::Bell, 0.8f);
  }
  std::stable_sort(s.notes.begin(), s.notes.end(), [](const Note& a, const Note& b) { return a.beat < b.beat; });
  return out;
}

}  // namespace kit::compose
