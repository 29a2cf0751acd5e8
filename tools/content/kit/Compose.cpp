#include "tools/content/kit/Compose.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <map>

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

namespace {

// The notes of a phrase over `bars` bars from `fromBeat` at `onsets`: each
// held until the next onset less the line's gap, at most two beats (the
// last, the close, at most `closeHold`) and no less than `shortest`, on the
// scale degree `degreeAt(index, beat, chord of its bar, whether it is the
// last)` gives.
template <class DegreeAt>
std::vector<Note> notesAt(const std::vector<double>& onsets, const Key& key, std::span<const int> chords,
                          double fromBeat, int bars, const Line& line, double closeHold, double shortest,
                          Instrument instrument, DegreeAt degreeAt) {
  std::vector<Note> notes;
  const double end = fromBeat + bars * kBeatsPerBar;
  for (size_t i = 0; i < onsets.size(); ++i) {
    const double beat = onsets[i];
    const bool last = i + 1 == onsets.size();
    const double next = last ? end : onsets[i + 1];
    const int bar = int((beat - fromBeat) / kBeatsPerBar);
    const int chord = chords.empty() ? 0 : chords[size_t(bar) % chords.size()];
    Note n;
    n.pitch = key.pitch(degreeAt(i, beat, chord, last));
    n.beat = beat;
    n.length = last ? std::min(closeHold, next - beat - line.gap) : std::min(2.0, next - beat - line.gap);
    n.length = std::max(n.length, shortest);
    n.instrument = instrument;
    notes.push_back(n);
  }
  return notes;
}

}  // namespace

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
  return notesAt(onsets, key, chords, fromBeat, bars, line, closeHold, slotLength * 0.5, instrument,
                 [&](size_t, double beat, int chord, bool last) {
                   if (last || std::fmod(beat - fromBeat, 1.0) == 0.0) {
                     degree = chordTone(chord, degree, line.low, line.high, random);
                   } else {
                     static constexpr std::array<int, 6> kSteps{-2, -1, -1, 1, 1, 2};
                     int next = degree + kSteps[size_t(random.below(6))];
                     if (next < line.low || next > line.high) next = 2 * degree - next;
                     degree = std::clamp(next, line.low, line.high);
                   }
                   return degree;
                 });
}

namespace {

// The onsets of a rhythm cell within its beat.
struct Cell {
  std::array<double, 4> at;
  int count;
};
constexpr Cell kQuarter{{0.0}, 1}, kOffbeat{{0.5}, 1}, kEighths{{0.0, 0.5}, 2}, kDotted{{0.0, 0.75}, 2},
    kEighthSixteenths{{0.0, 0.5, 0.75}, 3}, kSixteenthsEighth{{0.0, 0.25, 0.5}, 3},
    kSixteenths{{0.0, 0.25, 0.5, 0.75}, 4};

// A cell for one beat of a line that aims at `perBeat` notes a beat: the
// mix of the two neighbouring sizes whose mean is `perBeat`.
const Cell& pickCell(double perBeat, bool sixteenths, synth::Random& random) {
  const double aim = std::clamp(perBeat, 1.0, sixteenths ? 4.0 : 2.0);
  const double u = random.unit();
  const int variety = random.below(6);
  if (aim <= 2.0) {
    if (u < aim - 1.0) return sixteenths && variety == 0 ? kDotted : kEighths;
    return variety == 0 ? kOffbeat : kQuarter;
  }
  if (aim <= 3.0) {
    if (u < aim - 2.0) return variety % 2 ? kEighthSixteenths : kSixteenthsEighth;
    return variety == 0 ? kDotted : kEighths;
  }
  if (u < aim - 3.0) return kSixteenths;
  return variety % 2 ? kEighthSixteenths : kSixteenthsEighth;
}

// How often a sung line repeats a pitch on purpose.
constexpr double kRepeat = 0.06;

}  // namespace

std::vector<Note> sungPhrase(const Key& key, std::span<const int> chords, double fromBeat, int bars, const Line& line,
                             double notesPerBeat, int& degree, synth::Random& random) {
  // The close as phrase() makes it: on beat 2 of the last bar held a beat and
  // a half, or in a one-bar phrase on beat 3 held half a beat.
  const int closeAt = bars == 1 ? 3 : 2;
  const double closeHold = bars == 1 ? 0.5 : 1.5;
  std::vector<double> onsets;
  for (int bar = 0; bar < bars; ++bar)
    for (int beat = 0; beat < kBeatsPerBar; ++beat) {
      const double at = fromBeat + bar * kBeatsPerBar + beat;
      if (bar == bars - 1 && beat == closeAt) {
        onsets.push_back(at);
        break;
      }
      const Cell* cell = &pickCell(notesPerBeat, line.sixteenths, random);
      if (onsets.empty() && cell->at[0] != 0.0) cell = &kQuarter;  // a phrase starts on its downbeat
      for (int i = 0; i < cell->count; ++i) onsets.push_back(at + cell->at[size_t(i)]);
    }
  int direction = 1;  // of the run through the current beat
  std::vector<Note> notes = notesAt(
      onsets, key, chords, fromBeat, bars, line, closeHold, 0.125, Instrument::Voice,
      [&](size_t i, double beat, int chord, bool last) {
        const int previous = degree;
        const bool repeat = i > 0 && random.unit() < kRepeat;
        if (repeat) {
          // the same pitch again
        } else if (last || std::fmod(beat - fromBeat, 1.0) == 0.0) {
          degree = chordTone(chord, degree, line.low, line.high, random);
          if (degree == previous && i > 0) {
            // Move to the chord tone next nearest instead of singing the same.
            int best = degree, bestDistance = 1 << 20;
            for (int octave = -3; octave <= 3; ++octave)
              for (int third : {0, 2, 4}) {
                const int d = chord + third + 7 * octave;
                if (d < line.low || d > line.high || d == previous) continue;
                if (std::abs(d - previous) < bestDistance) best = d, bestDistance = std::abs(d - previous);
              }
            degree = best;
          }
          // The run through the rest of the beat heads back towards the
          // middle of the range, now and then the other way.
          direction = 2 * degree > line.low + line.high ? -1 : 1;
          if (random.below(3) == 0) direction = -direction;
        } else {
          const int size = random.below(5) == 0 ? 2 : 1;
          int step = direction * size;
          if (degree + step < line.low || degree + step > line.high) direction = -direction, step = -step;
          degree = std::clamp(degree + step, line.low, line.high);
        }
        return degree;
      });
  for (Note& n : notes) n.velocity = 0.85f;
  return notes;
}

void sing(std::vector<Note>& notes, Singer singer) {
  for (Note& n : notes) {
    n.instrument = Instrument::Voice;
    n.singer = singer;
  }
}

namespace {

// The tiers of one singer's notes (see chartLine).
void tierLine(std::span<Note* const> line, const score::TempoMap& tempo) {
  auto onBeat = [](const Note& n) { return n.beat == std::floor(n.beat); };
  std::vector<double> ms(line.size());
  for (size_t i = 0; i < line.size(); ++i) ms[i] = tempo.ms(line[i]->beat) / 1000.0;
  // The time of the first note on a beat from index i on.
  std::vector<double> nextBeat(line.size() + 1, HUGE_VAL);
  for (size_t i = line.size(); i-- > 0;) nextBeat[i] = onBeat(*line[i]) ? ms[i] : nextBeat[i + 1];
  // How many notes each bar holds.
  std::map<int, int> perBar;
  for (const Note* n : line) ++perBar[int(std::floor(n->beat / kBeatsPerBar))];
  auto busy = [&](const Note& n) {
    const int bar = int(std::floor(n.beat / kBeatsPerBar));
    const double seconds = (tempo.ms((bar + 1) * kBeatsPerBar) - tempo.ms(bar * kBeatsPerBar)) / 1000.0;
    return perBar[bar] / seconds;
  };
  double lastNormal = -HUGE_VAL;
  for (size_t i = 0; i < line.size(); ++i) {
    Note& n = *line[i];
    const bool offbeatEighth = n.beat - std::floor(n.beat) == 0.5;
    const bool secondOrFourth = int(std::floor(n.beat)) % 2 == 1;
    const bool alone = i == 0 || std::floor(line[i - 1]->beat) != std::floor(n.beat);  // no note on its beat
    const double notesPerSecond = busy(n);
    const bool wanted = alone || notesPerSecond >= kBusy || (secondOrFourth && notesPerSecond >= kLively);
    const bool spaced = ms[i] - lastNormal >= kNormalGap - 1e-9 && nextBeat[i + 1] - ms[i] >= kNormalGap - 1e-9;
    // Where eighths come faster than the gap, a bar that runs in eighths
    // keeps the offbeats of its second and fourth beats.
    const bool burst = secondOrFourth && perBar[int(std::floor(n.beat / kBeatsPerBar))] >= 7 &&
                       ms[i] - lastNormal >= kBurstGap - 1e-9;
    const bool normal = onBeat(n) || (offbeatEighth && wanted && (spaced || burst));
    n.tier = normal ? 1 : 2;
    if (normal) lastNormal = ms[i];
  }
  double lastEasy = -HUGE_VAL;
  for (size_t i = 0; i < line.size(); ++i) {
    Note& n = *line[i];
    if (n.tier != 1 || !onBeat(n) || ms[i] - lastEasy < kEasyGap - 1e-9) continue;
    const bool weak = int(std::floor(n.beat)) % 2 == 1;
    if (weak && nextBeat[i + 1] - ms[i] < kEasyGap - 1e-9) continue;  // the strong beat after it instead
    n.tier = 0;
    lastEasy = ms[i];
  }
}

}  // namespace

void chartLine(std::span<Note* const> line, const score::TempoMap& tempo) {
  tierLine(line, tempo);
  // What each chart showed last: its lanes and the pitch sung there.
  struct Row {
    unsigned lanes = 0;
    int pitch = -1;
  };
  std::array<Row, 3> last{};
  std::array<int, 4> used{};
  int lane = -1, pitch = -1;
  for (Note* n : line) {
    // The lanes the contour asks for, best first.
    std::array<int, 4> order;
    if (lane < 0) {
      order = {n->pitch % 4, (n->pitch + 1) % 4, (n->pitch + 2) % 4, (n->pitch + 3) % 4};
    } else {
      const int rise = n->pitch - pitch, way = rise < 0 ? 3 : 1;  // +3 is -1 around the four
      if (rise == 0)
        order = {lane, (lane + 1) % 4, (lane + 3) % 4, (lane + 2) % 4};
      else if (std::abs(rise) <= 2)
        order = {(lane + way) % 4, (lane + 2) % 4, (lane + 4 - way) % 4, lane};
      else
        order = {(lane + 2) % 4, (lane + way) % 4, (lane + 4 - way) % 4, lane};
      // Between two lanes the contour likes as much, the one used less.
      if (rise != 0 && used[size_t(order[1])] + 2 < used[size_t(order[0])]) std::swap(order[0], order[1]);
    }
    // A lane clashes in a chart that carries this note when that chart's
    // last row used it, unless the singer repeats the pitch sung there.
    const bool repeat = n->pitch == pitch;
    auto clashes = [&](int candidate, int fromTier) {
      int count = 0;
      for (int t = fromTier; t < 3; ++t)
        if ((last[size_t(t)].lanes >> candidate & 1u) && !(repeat && last[size_t(t)].pitch == n->pitch)) ++count;
      return count;
    };
    int chosen = order[0], fewest = 1 << 20;
    for (int candidate : order) {
      const int c = clashes(candidate, n->tier);
      if (c < fewest) chosen = candidate, fewest = c;
    }
    n->direction = chosen;
    n->chord = -1;
    if (n->accent) {
      n->chordTier = std::max(n->tier, n->length >= 1.0 ? 1 : 2);
      int partner = -1, partnerClashes = 1 << 20;
      for (int candidate : {3 - chosen, (chosen + 2) % 4, (chosen + 1) % 4, (chosen + 3) % 4}) {
        if (candidate == chosen) continue;
        const int c = clashes(candidate, n->chordTier);
        if (c < partnerClashes) partner = candidate, partnerClashes = c;
      }
      n->chord = partner;
    }
    for (int t = n->tier; t < 3; ++t) {
      Row& row = last[size_t(t)];
      row.lanes = 1u << chosen;
      if (n->chord >= 0 && t >= n->chordTier) row.lanes |= 1u << n->chord;
      row.pitch = n->pitch;
    }
    ++used[size_t(chosen)];
    lane = chosen;
    pitch = n->pitch;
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

  // The form: two bars of intro, parts of eight bars (verses of two-bar
  // exchanges and choruses of one-bar ones, by turns, the song ending on a
  // chorus), a two-bar break for the band before the last chorus of a song
  // of four parts or more, and two bars of outro. Each song aims at a length
  // of its own between 90 and 120 seconds (from its name) and takes the
  // number of parts that comes nearest it within 90 to 150.
  constexpr int kIntro = 2, kOutro = 2, kPartBars = 8, kBreak = 2;
  auto barsFor = [&](int parts) { return kIntro + parts * kPartBars + (parts >= 4 ? kBreak : 0) + kOutro; };
  const double aimMs = 1000.0 * (90.0 + double(seedOf(song.id) % 31u));
  int parts = 2;
  double miss = HUGE_VAL;
  for (int p = 2; p <= 32; ++p) {
    const double ms = s.tempo.ms(barsFor(p) * kBeatsPerBar);
    if (ms >= 90000.0 && ms <= 150000.0 && std::abs(ms - aimMs) < miss) parts = p, miss = std::abs(ms - aimMs);
  }
  const int bars = barsFor(parts);
  s.lengthBeats = bars * kBeatsPerBar + 2;
  out.sections.assign(size_t(bars), Singer::None);

  // Faster charts are busier from the start.
  const double base = std::clamp((song.speed - 1.5) / 1.2, 0.0, 1.0);
  auto chordsFrom = [&](int bar) {
    std::vector<int> c;
    for (int i = 0; i < 4; ++i) c.push_back(chords[size_t(bar + i) % chords.size()]);
    return c;
  };
  // A bar or two of the band with a lead line and nobody singing.
  auto bandAlone = [&](int from, int count, double energy, bool drums) {
    Backing backing;
    backing.energy = energy;
    backing.drums = drums;
    addBacking(s, key, chordsFrom(from), from * kBeatsPerBar, count, backing);
    int degree = 4;
    Line lead{0.3 + 0.2 * energy, false, 0, 9, 0.1};
    for (Note& n : phrase(key, chordsFrom(from), from * kBeatsPerBar, count, lead, degree, Instrument::Lead, random))
      s.notes.push_back(n);
  };

  // Intro: the band with a lead line, the drums from its second bar.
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

  // The parts: the opponent calls, the player answers over as many bars.
  // The line grows busier from part to part, a chorus busier than the verse
  // before it; how busy is set in notes a second of the hard chart, under 3
  // in the first verse to 6.6 in the last chorus, and turned into notes a
  // beat at each part's tempo.
  int opponentDegree = 2, playerDegree = 4;
  int bar = kIntro;
  for (int part = 0; part < parts; ++part) {
    const bool last = part == parts - 1;
    const bool chorus = part % 2 == 1 || last;
    if (last && parts >= 4) {
      bandAlone(bar, kBreak, 0.6, true);
      bar += kBreak;
    }
    const double progress = double(part) / std::max(1, parts - 1);
    const double intensity = std::clamp((chorus ? 0.25 + 0.75 * progress : 0.05 + 0.55 * progress) + 0.1 * base, 0.0, 1.0);
    const int length = chorus ? 1 : 2;
    for (int exchange = 0; exchange < kPartBars / (2 * length); ++exchange) {
      const double bpm = s.tempo.bpmAt(bar * kBeatsPerBar);
      Line line;
      line.sixteenths = bpm <= 170.0;
      line.low = -2;
      line.high = 9;
      // Notes a beat over the phrase, then over the beats before its close
      // (the close itself is one note; after it the phrase rests).
      const double perBeat = (2.6 + 4.0 * intensity) * 60.0 / bpm;
      const int beats = length * kBeatsPerBar, active = length == 1 ? 3 : 6;
      // Runs of four sixteenths up to 140 beats a minute, pairs up to 170.
      const double perActiveBeat = std::min((perBeat * beats - 1.0) / active, bpm <= 140.0 ? 4.0 : 3.0);
      // The answer takes up the call's rhythm most of the time.
      const uint32_t rhythmSeed = random.next();
      const bool echo = random.below(10) < 7;
      for (Singer singer : {Singer::Opponent, Singer::Player}) {
        const int from = singer == Singer::Opponent ? bar : bar + length;
        Backing backing;
        backing.energy = std::clamp(0.3 + 0.65 * intensity, 0.0, 1.0);
        backing.arpeggio = backing.energy >= 0.6;
        backing.sixteenthHats = bpm <= 140.0;
        addBacking(s, key, chordsFrom(from), from * kBeatsPerBar, length, backing);
        synth::Random rhythm(singer == Singer::Player && !echo ? random.next() : rhythmSeed);
        int& degree = singer == Singer::Opponent ? opponentDegree : playerDegree;
        std::vector<Note> sung = sungPhrase(singer == Singer::Opponent ? low : key, chordsFrom(from),
                                            from * kBeatsPerBar, length, line, perActiveBeat, degree, rhythm);
        // Accents: a chorus's calls open on one, a verse's close on a held one.
        if (chorus) sung.front().accent = true;
        if (sung.back().length >= 1.0) sung.back().accent = true;
        for (Note& n : sung)
          if (n.accent) n.velocity = 1.0f;
        sing(sung, singer);
        s.notes.insert(s.notes.end(), sung.begin(), sung.end());
        for (int i = 0; i < length; ++i) out.sections[size_t(from + i)] = singer;
      }
      bar += 2 * length;
    }
  }

  // Outro: a last bar of the band with the lead, then the final chord.
  {
    const int middleEnd = bars - kOutro;
    Backing outro;
    outro.energy = 0.5;
    addBacking(s, key, chordsFrom(middleEnd), middleEnd * kBeatsPerBar, 1, outro);
    int degree = 4;
    Line lead{0.4, false, 0, 9, 0.1};
    for (Note& n : phrase(key, chordsFrom(middleEnd), middleEnd * kBeatsPerBar, 1, lead, degree, Instrument::Lead, random))
      s.notes.push_back(n);
    const double end = (bars - 1) * kBeatsPerBar;
    for (int third : {0, 2, 4}) put(s, end, 3.5, key.pitch(third - 7), Instrument::Pad, 0.9f);
    put(s, end, 3.0, key.pitch(-14), Instrument::Bass);
    put(s, end, 0.25, 36, Instrument::Kick);
    put(s, end, 0.5, 42, Instrument::OpenHat);
    put(s, end, 2.0, key.pitch(7), Instrument::Bell, 0.8f);
  }
  std::stable_sort(s.notes.begin(), s.notes.end(), [](const Note& a, const Note& b) { return a.beat < b.beat; });
  for (Singer singer : {Singer::Opponent, Singer::Player}) {
    std::vector<Note*> line;
    for (Note& n : s.notes)
      if (n.instrument == Instrument::Voice && n.singer == singer) line.push_back(&n);
    chartLine(line, s.tempo);
  }
  return out;
}

}  // namespace kit::compose
