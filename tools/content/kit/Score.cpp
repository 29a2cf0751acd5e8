/*
 * Beats are turned into milliseconds and sample frames, and a score's notes into a stereo mix.
 * TempoMap keeps its tempo changes sorted by beat and walks them segment by segment; frameAt and
 * heldSeconds build on its ms, so onsets and held lengths follow the same tempos. render takes the
 * notes in list order, gets each sound from voice or from its store of drum takes, and adds it at
 * the note's frame with a level and pan chosen by instrument. It mixes into a buffer longer than
 * the score, then folds or cuts the excess.
 */
#include "tools/content/kit/Score.h"

#include <algorithm>
#include <cmath>

namespace kit::score {

namespace {

// Drums ignore pitch and length (the click keeps its pitch).
bool isDrum(Instrument i) { return i >= Instrument::Kick && i <= Instrument::OpenHat; }

// NaN fails the first test and infinity the second, so every stored tempo is positive and finite
// and can be divided by.
double sane(double bpm) { return bpm > 0.0 && std::isfinite(bpm) ? bpm : 120.0; }

}  // namespace

// The list is never empty and its first entry stays at beat 0, because change clamps negative
// beats and replaces an entry at an equal beat. The lookups below rely on both.
TempoMap::TempoMap(double bpm) : changes_{{0.0, sane(bpm)}} {}

void TempoMap::change(double beat, double bpm) {
  if (std::isnan(beat)) return;
  beat = std::max(beat, 0.0);
  TempoChange next{beat, sane(bpm)};
  auto at = std::lower_bound(changes_.begin(), changes_.end(), beat,
                             [](const TempoChange& c, double b) { return c.beat < b; });
  // lower_bound gives the first entry not before this beat, so a duplicate can only be here, and
  // inserting here keeps the order.
  if (at != changes_.end() && at->beat == beat)
    *at = next;
  else
    changes_.insert(at, next);
}

// Adds up whole segments, then the part of the one holding the beat. At 120 bpm with a change to
// 60 at beat 4, beat 6 is 4 * 500 + 2 * 1000 = 4000 ms.
double TempoMap::ms(double beat) const {
  double total = 0.0;
  for (size_t i = 0; i < changes_.size(); ++i) {
    const double start = changes_[i].beat;
    const double end = i + 1 < changes_.size() ? changes_[i + 1].beat : beat;
    const double msPerBeat = 60000.0 / changes_[i].bpm;
    // The last segment has no end, so it takes whatever beat remains. A negative beat stops in the
    // first segment and gives a negative time.
    if (beat <= end || i + 1 == changes_.size()) return total + (beat - start) * msPerBeat;
    total += (end - start) * msPerBeat;
  }
  return total;
}

// Walks the same segments as ms, measured in time: with the tempos of that example, 4000 ms is
// past the first span of 2000, so the result is 4 + 2000 / 1000 = 6.
double TempoMap::beatAt(double ms) const {
  double total = 0.0;
  for (size_t i = 0; i < changes_.size(); ++i) {
    const double msPerBeat = 60000.0 / changes_[i].bpm;
    if (i + 1 == changes_.size()) return changes_[i].beat + (ms - total) / msPerBeat;
    const double span = (changes_[i + 1].beat - changes_[i].beat) * msPerBeat;
    if (ms <= total + span) return changes_[i].beat + (ms - total) / msPerBeat;
    total += span;
  }
  return 0.0;
}

double TempoMap::bpmAt(double beat) const {
  double bpm = changes_.front().bpm;
  // A beat exactly on a change gets the new tempo; a beat before 0 matches nothing and keeps the
  // first.
  for (const TempoChange& c : changes_)
    if (c.beat <= beat) bpm = c.bpm;
  return bpm;
}

int64_t Score::frameAt(double beat) const { return int64_t(std::llround(tempo.ms(beat) * synth::kRate / 1000.0)); }

double Score::heldSeconds(const Note& note) const {
  // Subtracting two absolute times counts a tempo change inside the note; a negative length gives
  // 0.
  return std::max(0.0, (tempo.ms(note.beat + note.length) - tempo.ms(note.beat)) / 1000.0);
}

synth::Mono voice(const Score& score, const Note& note, uint32_t seed) {
  using namespace synth;
  const double held = score.heldSeconds(note);
  const double hz = midiToHz(note.pitch);
  switch (note.instrument) {
    case Instrument::Lead:
      return tone(Wave::Pulse, hz, held, {0.004, 0.12, 0.55, 0.06}, 3800.0, 0.3);
    case Instrument::Bass:
      return tone(Wave::Saw, hz, held, {0.003, 0.09, 0.75, 0.04}, 650.0);
    case Instrument::Pad:
      return tone(Wave::Saw, hz, held, {0.12, 0.3, 0.7, 0.25}, 1400.0);
    case Instrument::Pluck:
      return tone(Wave::Square, hz, std::min(held, 0.3), {0.002, 0.16, 0.0, 0.04}, 2600.0);
    case Instrument::Bell:
      return tone(Wave::Sine, hz, std::min(held, 0.8), {0.002, 0.7, 0.0, 0.2});
    case Instrument::Kick:
      return kick(seed);
    case Instrument::Snare:
      return snare(seed);
    case Instrument::Hat:
      return hat(seed, false);
    case Instrument::OpenHat:
      return hat(seed, true);
    case Instrument::Click:
      return click(hz);
    case Instrument::Voice: {
      // Each direction sings its own vowel; the two singers differ in tone.
      static constexpr Vowel kVowels[4] = {Vowel::A, Vowel::O, Vowel::E, Vowel::U};
      // A note without a direction (-1) is clamped to 0 and sings the first vowel.
      const Vowel vowel = kVowels[std::clamp(note.direction, 0, 3)];
      VoiceStyle style;
      if (note.singer == Singer::Opponent) {
        style.brightness = 0.7;
        style.vibratoHz = 5.0;
        style.vibratoDepth = 0.3;
      } else {
        // Singer::None also ends up here, sharing the player's style.
        style.brightness = 1.2;
        style.vibratoHz = 6.0;
        style.vibratoDepth = 0.2;
      }
      return sung(hz, held, vowel, style, seed);
    }
  }
  return {};
}

synth::Stereo render(const Score& score, const std::function<bool(const Note&)>& which, bool loop) {
  const int64_t frames = score.frameAt(score.lengthBeats);
  constexpr int64_t kTail = synth::kRate * 2;  // room for the longest release
  synth::Stereo mix(frames + kTail);
  uint32_t seed = 1;
  constexpr size_t kTakes = 4;
  // Slots are indexed by distance from Kick, so this and isDrum need the drums to stay contiguous
  // in Instrument, from Kick to OpenHat.
  std::vector<synth::Mono> drums(kTakes * (size_t(Instrument::OpenHat) - size_t(Instrument::Kick) + 1));
  for (const Note& note : score.notes) {
    // Advanced before the filter, so a note keeps its seed, and a drum hit its take, whichever
    // other notes are rendered.
    ++seed;
    if (which && !which(note)) continue;
    double gain = note.velocity, pan = 0.0;
    switch (note.instrument) {
      case Instrument::Lead: gain *= 0.22; pan = 0.25; break;
      case Instrument::Bass: gain *= 0.45; break;
      case Instrument::Pad: gain *= 0.10; pan = -0.2; break;
      case Instrument::Pluck: gain *= 0.18; pan = -0.35; break;
      case Instrument::Bell: gain *= 0.2; pan = 0.35; break;
      case Instrument::Kick: gain *= 0.9; break;
      case Instrument::Snare: gain *= 0.5; pan = 0.05; break;
      case Instrument::Hat: gain *= 0.16; pan = 0.3; break;
      case Instrument::OpenHat: gain *= 0.14; pan = 0.3; break;
      case Instrument::Click: gain *= 0.8; break;
      case Instrument::Voice:
        gain *= 0.6;
        pan = note.singer == Singer::Opponent ? -0.3 : note.singer == Singer::Player ? 0.3 : 0.0;
        break;
    }
    const int64_t at = score.frameAt(note.beat);
    if (isDrum(note.instrument)) {
      // A drum sounds the same whatever its pitch and length: four takes of
      // each, made once, vary the hits without making every one anew.
      const size_t take = size_t(int(note.instrument) - int(Instrument::Kick)) * kTakes + seed % kTakes;
      // The seed comes from the slot, not the note, so a take does not depend on which hit asks
      // for it first. A snare at seed 6 uses slot 1 * 4 + 2 = 6, made with seed 7.
      if (drums[take].empty()) drums[take] = voice(score, note, uint32_t(take + 1));
      mix.add(drums[take], at, gain, pan);
    } else {
      mix.add(voice(score, note, seed), at, gain, pan);
    }
  }
  if (loop && frames > 0)
    for (int64_t i = frames; i < frames + kTail; ++i) {
      // The modulo lets a tail longer than the loop wrap round several times. Writes land below
      // frames and reads start at frames, so no folded sample is read again.
      mix.left[size_t(i % frames)] += mix.left[size_t(i)];
      mix.right[size_t(i % frames)] += mix.right[size_t(i)];
    }
  // Cuts the tail room; without loop, this is where sound ringing past the end is dropped.
  mix.left.resize(size_t(frames));
  mix.right.resize(size_t(frames));
  return mix;
}

}  // namespace kit::score
