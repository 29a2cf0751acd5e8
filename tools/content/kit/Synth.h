#pragma once
// Sound synthesis for the content programs: band-limited oscillators, noise,
// envelopes, filters, a sung vowel voice, synthesized drums, stereo mixing
// with pan, soft limiting and Ogg Vorbis output. Everything runs at kRate
// (44100 Hz) in floating point, one sample per frame and channel, and is
// deterministic: noise comes from a seeded generator of our own, so the same
// calls give the same bytes.
//
// Building blocks return mono buffers (`Mono`, samples in about -1..1) that
// start at their onset: the first sample of a tone or a drum hit is its
// attack, so placing a buffer at a frame puts its onset exactly there.
// `Stereo` mixes them with a gain and a pan, then `limit` keeps the peaks
// below full scale and `toPcm`/`encodeOgg` turn the mix into a file.
//
//   kit::synth::Stereo mix(kit::synth::seconds(1.0));
//   mix.add(kit::synth::tone(kit::synth::Wave::Square, 440, 0.2, {0.005, 0.05, 0.6, 0.05}), 0, 0.5, -0.3);
//   mix.add(kit::synth::snare(7), kit::synth::seconds(0.5), 0.7);
//   mix.limit();
//   content.write(kit::soundPath("blip"), kit::synth::encodeOgg(mix));

#include <cstdint>
#include <string>
#include <vector>

#include "tools/content/kit/Random.h"

namespace kit::synth {

constexpr int kRate = 44100;
using Mono = std::vector<float>;

// Frames in `s` seconds (rounded to the nearest frame).
int64_t seconds(double s);
// Frequency in Hz of a MIDI note number (69 = A4 = 440 Hz); fractional
// numbers bend between semitones.
double midiToHz(double note);

// Noise comes from the kit's one seeded generator.
using Random = kit::Random;

// Oscillator shapes. Saw and Square/Pulse are band-limited with PolyBLEP
// (the step at each discontinuity is smoothed over one sample), Triangle is
// additive (odd harmonics below the Nyquist frequency), Sine is exact.
enum class Wave { Sine, Triangle, Saw, Square, Pulse };

class Oscillator {
 public:
  // `duty` is the high part of a Pulse period (0.5 gives Square).
  explicit Oscillator(Wave wave, double duty = 0.25, double phase = 0.0);
  // The next sample at `hz` (which may change from sample to sample, for
  // vibrato and slides). Amplitude about -1..1.
  float next(double hz);
  double phase() const { return phase_; }

 private:
  Wave wave_;
  double duty_;
  double phase_;
};

// Attack, decay, sustain level and release, in seconds (sustain 0..1).
// The level rises linearly from 0 to 1 over `attack`, falls linearly to
// `sustain` over `decay`, holds while the note is held, then falls from
// where it is to 0 over `release`.
struct Adsr {
  double attack = 0.005;
  double decay = 0.1;
  double sustain = 0.7;
  double release = 0.05;
  // The level `t` seconds after the onset of a note held for `held` seconds.
  double at(double t, double held) const;
  // How long a note held for `held` seconds sounds, release included.
  double length(double held) const { return held + release; }
};

// A second-order (biquad) filter, in the usual cookbook forms. Cutoffs above
// the Nyquist frequency are clamped just below it.
class Biquad {
 public:
  static Biquad lowPass(double hz, double q = 0.7071);
  static Biquad highPass(double hz, double q = 0.7071);
  // Band pass with a peak gain of 1 at `hz`.
  static Biquad bandPass(double hz, double q);
  // Any second-order section, from its transfer function's terms.
  static Biquad normalised(double b0, double b1, double b2, double a0, double a1, double a2);
  float process(float x);
  void apply(Mono& samples);

 private:

  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// A simple low-pass over a whole buffer (a cookbook low pass at `hz`).
void lowPass(Mono& samples, double hz);

// `held` seconds of a note at `hz` shaped by `env` (the buffer also holds
// the release). `cutoff` > 0 runs it through a low pass.
Mono tone(Wave wave, double hz, double held, const Adsr& env, double cutoff = 0.0, double duty = 0.25);
// White noise in -1..1 for `length` seconds, under `env`.
Mono noise(uint32_t seed, double held, const Adsr& env);

// The vowels the sung voice forms (their first three formants).
enum class Vowel { A, E, I, O, U };

// A sung note: a glottal-like pulse train at `hz` through the vowel's
// formant filters, with vibrato that sets in after the attack (depth in
// semitones) and a soft breath noise. `held` seconds plus a short release.
struct VoiceStyle {
  double vibratoHz = 5.5;
  double vibratoDepth = 0.25;  // semitones, peak
  double vibratoDelay = 0.18;  // seconds before the vibrato reaches full depth
  double breath = 0.04;        // noise level relative to the tone
  double brightness = 1.0;     // scales the upper formants' levels
  double scoop = 0.6;          // semitones the note slides up from at its onset
};
Mono sung(double hz, double held, Vowel vowel, const VoiceStyle& style = {}, uint32_t seed = 1);

// Drums. Each starts at its hit and decays by itself; `seed` varies the
// noise so that repeated hits are not identical copies.
Mono kick(uint32_t seed = 1);
Mono snare(uint32_t seed = 1);
// A closed hat (short) or an open hat (ringing).
Mono hat(uint32_t seed = 1, bool open = false);
// A short bright click (a metronome tick), `hz` its pitch.
Mono click(double hz = 1600.0);

// A stereo mix of a fixed length in frames.
class Stereo {
 public:
  explicit Stereo(int64_t frames = 0) : left(size_t(frames), 0.f), right(size_t(frames), 0.f) {}
  int64_t frames() const { return int64_t(left.size()); }
  // Adds `sound` starting at `frame`, scaled by `gain` and panned with an
  // equal-power law (`pan` -1 left .. 0 centre .. 1 right). The parts before
  // frame 0 or past the end are dropped.
  void add(const Mono& sound, int64_t frame, double gain = 1.0, double pan = 0.0);
  // Adds another mix, frame for frame, scaled by `gain`.
  void add(const Stereo& other, double gain = 1.0);
  // Soft limiting: samples below `knee` pass unchanged, louder ones bend
  // smoothly towards `ceiling` and never pass it.
  void limit(double knee = 0.7, double ceiling = 0.98);
  // Scales both channels alike so that the loudest sample is `peak`; a
  // silent mix stays silent.
  void normalize(double peak = 0.89);
  // The largest absolute sample of either channel.
  float peak() const;
  // Both channels averaged.
  Mono mono() const;

  std::vector<float> left, right;
};

// Soft limiting of one buffer or both channels, as Stereo::limit.
void limit(Mono& samples, double knee = 0.7, double ceiling = 0.98);
inline void limit(Stereo& mix, double knee = 0.7, double ceiling = 0.98) { mix.limit(knee, ceiling); }
// Scales one buffer or a mix so that its loudest sample is `peak`.
void normalize(Mono& samples, double peak = 0.89);
inline void normalize(Stereo& mix, double peak = 0.89) { mix.normalize(peak); }

// How loud a sound is as the game plays it (a mono buffer on both
// speakers), in dB on the scale of ITU-R BS.1770 (LUFS): each channel
// K-weighted (a 4 dB shelf over the highs, a low cut at 38 Hz), the
// channels' mean squares summed over 400 ms blocks every 100 ms, and the
// blocks below -70 dB, then those 10 dB below the mean of the rest, left
// out. A sound shorter than a block is one block. Peak levels say little
// about loudness: a plucked note and a held square wave of the same peak
// differ by over 10 dB. -infinity for silence.
double loudness(const Mono& sound);
double loudness(const Stereo& mix);
// Scales a sound or a mix so that its loudness is `target` dB; a silent one
// stays silent. Nothing keeps the peaks within full scale: see limit.
void setLoudness(Mono& sound, double target);
void setLoudness(Stereo& mix, double target);

// 16-bit interleaved PCM (stereo, kRate) of the mix; samples are clamped.
std::vector<int16_t> toPcm16(const Stereo& mix);
// The mix as an Ogg Vorbis file (quality as libvorbis takes it, -0.1..1).
// Empty when the encoder refused it.
std::vector<uint8_t> encodeOgg(const Stereo& mix, float quality = 0.3f, const std::string& title = {},
                               const std::string& artist = {});
// A mono buffer as a mono Ogg Vorbis file.
std::vector<uint8_t> encodeOgg(const Mono& sound, float quality = 0.3f, const std::string& title = {},
                               const std::string& artist = {});

}  // namespace kit::synth
