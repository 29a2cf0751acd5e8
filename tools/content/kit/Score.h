#pragma once
// A score: notes placed in beats over a tempo map, and the one conversion
// from beats to time that both the audio renderer and the chart writer use.
// A chart note written at `tempo.ms(note.beat)` therefore sits on the frame
// where `render` starts that note's sound (`frameAt(note.beat)`), so every
// note the player hits lands on an onset heard in the audio.

#include <cstdint>
#include <functional>
#include <vector>

#include "tools/content/kit/Synth.h"

namespace kit::score {

// From `beat` on, the tempo is `bpm` beats per minute.
struct TempoChange {
  double beat = 0.0;
  double bpm = 120.0;
};

// Tempo as a function of the beat: a starting tempo and changes at later
// beats. Time runs piecewise linearly in beats.
class TempoMap {
 public:
  // Tempos at or below 0 are taken as 120.
  explicit TempoMap(double bpm = 120.0);
  // Sets the tempo from `beat` on (a change at the same beat replaces the
  // earlier one; beats below 0 are taken as 0, a beat that is not a number
  // is ignored).
  void change(double beat, double bpm);
  // Milliseconds from beat 0 to `beat` (negative beats extend the first tempo).
  double ms(double beat) const;
  // The beat at `ms` milliseconds (the inverse of ms()).
  double beatAt(double ms) const;
  double bpmAt(double beat) const;
  // Every tempo in force, the first at beat 0, in beat order.
  const std::vector<TempoChange>& changes() const { return changes_; }

 private:
  std::vector<TempoChange> changes_;
};

// What plays a note. Drums and the click ignore the pitch.
enum class Instrument { Lead, Bass, Pad, Pluck, Bell, Kick, Snare, Hat, OpenHat, Click, Voice };

// Who sings a Voice note.
enum class Singer { None, Opponent, Player };

struct Note {
  double beat = 0.0;
  double length = 0.25;  // in beats; how long the note is held
  int pitch = 60;        // MIDI note number
  Instrument instrument = Instrument::Lead;
  Singer singer = Singer::None;
  int direction = -1;  // a sung note's direction 0-3 (left, down, up, right); -1 otherwise
  float velocity = 1.0f;
  // The easiest chart that carries a sung note: 0 every chart, 1 the normal
  // and the hard one, 2 only the hard one. Every tier is heard in the audio.
  int tier = 0;
  // A stressed note of a phrase (its first on a downbeat, its held close).
  bool accent = false;
  // A second direction (0-3; -1 none) the charts from tier `chordTier` on
  // add to the note, making it a chord; never an easier tier than the
  // note's own.
  int chord = -1;
  int chordTier = 2;
};

struct Score {
  TempoMap tempo;
  std::vector<Note> notes;
  double lengthBeats = 0.0;  // the audio's length; a loop ends on a bar line

  double lengthMs() const { return tempo.ms(lengthBeats); }
  // The frame (at synth::kRate) where a note at `beat` starts.
  int64_t frameAt(double beat) const;
  // The note's held length in seconds (through any tempo change under it).
  double heldSeconds(const Note& note) const;
};

// The sound of one note, starting at its onset (its first sample).
synth::Mono voice(const Score& score, const Note& note, uint32_t seed);

// Renders the notes `which` accepts (all of them when empty) into a mix of
// exactly `frameAt(lengthBeats)` frames. Sound that rings past the end is
// folded back onto the start when `loop` is true (so a loop's seam carries
// its tails), otherwise dropped. The mix is not limited.
synth::Stereo render(const Score& score, const std::function<bool(const Note&)>& which = {}, bool loop = false);

}  // namespace kit::score
