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

// A sung line over `bars` bars from `fromBeat`, made a beat at a time from
// rhythm cells (a quarter, two eighths, a dotted eighth and a sixteenth, an
// eighth and two sixteenths either way round, four sixteenths; the
// sixteenths only when `line.sixteenths`), mixed so that the line carries
// about `notesPerBeat` notes a beat. Each beat starts on a chord tone and
// runs through the scale from it within [line.low, line.high]; a pitch is
// sung twice running only now and then. The last bar closes as phrase()
// does. `degree` carries the line on from phrase to phrase.
std::vector<score::Note> sungPhrase(const Key& key, std::span<const int> chords, double fromBeat, int bars,
                                    const Line& line, double notesPerBeat, int& degree, synth::Random& random);

// Marks a phrase as sung by `singer`.
void sing(std::vector<score::Note>& notes, score::Singer singer);

// The charts' share of one singer's notes, given in time order:
// - tiers: the hard chart carries every note; the normal one each note on a
//   beat, and of the offbeat eighths those the bar's pace calls for (in a
//   bar of kBusy notes a second or more every one, from kLively those of
//   its second and fourth beats, else only one sung without the beat
//   before it) where it comes at least kNormalGap seconds after the last
//   note the chart carries and before the next beat's, or, in a bar of
//   seven notes or more, the offbeat of its second or fourth beat when it
//   comes kBurstGap after the last note; the easy one the
//   beats of the normal one at least kEasyGap seconds apart, a strong beat
//   (the first or third of a bar) before a weak one when they come closer;
// - a direction per note, following the contour (a rise moves right, a fall
//   left, a leap two lanes, around the four), never the lane of the note
//   before in any chart that carries both unless the pitch is the same, so
//   that a chart repeats a lane only where the singer repeats a pitch;
// - a chord on accents: in the hard chart, and in the normal one too where
//   the accent is held a beat or more; on a second lane no neighbouring note
//   of the chart uses.
constexpr double kNormalGap = 0.21, kBurstGap = 0.15, kEasyGap = 0.45, kBusy = 4.2, kLively = 3.0;
void chartLine(std::span<score::Note* const> line, const score::TempoMap& tempo);

// A song of the catalogue: the score (instruments and both singers) and who
// sings in each four-beat section (Singer::None where nobody sings; the
// camera then stays on the opponent).
struct SongScore {
  score::Score score;
  std::vector<score::Singer> sections;
};
SongScore composeSong(const catalogue::Song& song);

}  // namespace kit::compose
