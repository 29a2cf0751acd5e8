#pragma once
// A small deterministic composer: scales, chord progressions, melodies,
// backing parts (pad, bass, drums, arpeggios) and whole songs in which the
// opponent sings a phrase and the player answers it. The same inputs give
// the same score, so a test can re-derive the score a chart was written
// from and check every note against it.
//
// Time is counted in beats; a bar (a chart section) is four beats. Scale
// degrees count from the tonic (0) in steps of the key's scale, so degree 7
// is the tonic an octave up and -7 an octave down.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "tools/content/kit/Catalogue.h"
#include "tools/content/kit/Score.h"
#include "tools/content/kit/Synth.h"

namespace kit::compose {

constexpr int kBeatsPerBar = 4;

struct Key {
  int tonic = 60;  // MIDI note number
  bool minor = false;
  // The MIDI pitch of scale degree `degree` (any integer).
  int pitch(int degree) const;
};

// A fixed seed from a name (FNV-1a), for generators that must not change
// when other content is added.
uint32_t seedOf(std::string_view name);

// Adds one note played on `instrument`.
void put(score::Score& score, double beat, double length, int pitch, score::Instrument instrument,
         float velocity = 1.0f);

// Chord roots as scale degrees, one per bar; picked from a few well-worn
// progressions of the mode by `random`.
std::vector<int> progression(bool minor, synth::Random& random);

// What a backing part plays in each bar, by the song's energy (0..1).
struct Backing {
  double energy = 0.5;     // 0 sparse .. 1 full
  bool drums = true;
  bool pad = true;
  bool bass = true;
  bool arpeggio = false;   // eighth-note plucks through the chord
  bool sixteenthHats = false;
  int padOctave = -1;      // octaves from the tonic
  score::Instrument padInstrument = score::Instrument::Pad;
};
// Adds `bars` bars of backing from `fromBeat`, bar i playing the chord of
// degree chords[i % chords.size()].
void addBacking(score::Score& score, const Key& key, std::span<const int> chords, double fromBeat, int bars,
                const Backing& backing);

// The notes of a melodic phrase over `bars` bars from `fromBeat`: chord tones
// on strong beats and scale steps between, between degrees [low, high],
// denser with `density` (0..1), with sixteenth notes when allowed. It ends on
// a chord tone followed by half a beat of rest. `degree` carries the line on
// from phrase to phrase.
struct Line {
  double density = 0.5;
  bool sixteenths = false;
  int low = 0, high = 9;  // scale degrees
  double gap = 0.1;       // beats of silence before the next note
};
std::vector<score::Note> phrase(const Key& key, std::span<const int> chords, double fromBeat, int bars,
                                const Line& line, int& degree, score::Instrument instrument, synth::Random& random);

// Marks a sung phrase: its singer, a direction per note that follows the
// contour (up/right rising, down/left falling, a repeat keeps its direction)
// and a tier per note: on the beat 0; an offbeat eighth 1, or 2 for every
// other offbeat of a long run of eighths; a sixteenth 2.
void sing(std::vector<score::Note>& notes, score::Singer singer);

// A song of the catalogue: the score (instruments and both singers) and who
// sings in each four-beat section (Singer::None where nobody sings; the
// camera then stays on the opponent).
struct SongScore {
  score::Score score;
  std::vector<score::Singer> sections;
};
SongScore composeSong(const catalogue::Song& song);

}  // namespace kit::compose
