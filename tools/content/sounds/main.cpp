// The game's sound effects: menu clicks, the count-in (plain and pixel),
// the song-start sting, note hits and misses, the death sound, the lights
// going out, the dialogue blips, the chart editor's metronome and note
// voices, and the title screen's four jingles. Every sound is synthesized
// here, starts on its first samples and ends in true silence after a short
// fade, so that nothing clicks when it stops.

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <numbers>
#include <string>
#include <vector>

#include "platform/BitmapData.h"
#include "tools/content/kit/Content.h"
#include "tools/content/kit/Synth.h"

namespace {

using namespace kit::synth;
using kit::Library;

constexpr double kPi = std::numbers::pi;

// ---------------------------------------------------------------------------
// Building blocks on mono buffers.

// Adds `src` into `dst` at `at` seconds, scaled by `gain`; `dst` grows.
void mixIn(Mono& dst, const Mono& src, double at, double gain = 1.0) {
  const size_t first = size_t(seconds(at));
  if (dst.size() < first + src.size()) dst.resize(first + src.size(), 0.f);
  for (size_t i = 0; i < src.size(); ++i) dst[first + i] += float(gain * src[i]);
}

// A tone whose pitch glides from `hz0` to `hz1` (exponentially) over its
// held part, under `env`.
Mono glide(Wave wave, double hz0, double hz1, double held, const Adsr& env, double cutoff = 0.0,
           double duty = 0.5) {
  Mono out(size_t(seconds(env.length(held))));
  Oscillator osc(wave, duty);
  const double span = std::max(held, 1e-3);
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = double(i) / kRate;
    const double hz = hz0 * std::pow(hz1 / hz0, std::min(t / span, 1.0));
    out[i] = float(osc.next(hz) * env.at(t, held));
  }
  if (cutoff > 0.0) lowPass(out, cutoff);
  return out;
}

// A short fall for glides: full at once (after `attack`), down to nothing
// over `length`.
Adsr pluck(double length, double attack = 0.002) { return {attack, length, 0.0, 0.0}; }

// Multiplies a sound by an exponential fall with time constant `tau`.
void dyingAway(Mono& s, double tau) {
  const double k = std::exp(-1.0 / (tau * kRate));
  double level = 1.0;
  for (float& v : s) {
    v *= float(level);
    level *= k;
  }
}

// A struck note: full at once (after `attack`), dying away over `length`
// seconds (to about 1% of its level).
Mono struck(Wave wave, double hz, double length, double cutoff = 0.0, double attack = 0.002, double duty = 0.5) {
  Mono s = tone(wave, hz, length, {attack, 0.0, 1.0, 0.0}, cutoff, duty);
  dyingAway(s, length / 4.6);
  return s;
}

// A burst of noise that dies away over `length` seconds.
Mono burst(uint32_t seed, double length, double attack = 0.0005) {
  Mono s = noise(seed, length, {attack, 0.0, 1.0, 0.0});
  dyingAway(s, length / 4.6);
  return s;
}

// Noise through a band pass whose centre glides from `hz0` to `hz1` over
// the held part (a state-variable filter, which keeps its memory while its
// centre moves, so the sweep is smooth).
Mono sweptNoise(uint32_t seed, double hz0, double hz1, double held, const Adsr& env, double q = 2.0) {
  Mono out = noise(seed, held, env);
  double low = 0.0, band = 0.0;
  const double damping = 1.0 / q;
  const double span = std::max(held, 1e-3);
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = std::min(double(i) / kRate / span, 1.0);
    const double hz = std::min(hz0 * std::pow(hz1 / hz0, t), kRate / 6.0);
    const double f = 2.0 * std::sin(kPi * hz / kRate);
    low += f * band;
    const double high = out[i] - low - damping * band;
    band += f * high;
    out[i] = float(band * damping);
  }
  return out;
}

// A sound-chip note: a square wave whose volume moves in eighths, as a
// small sound chip sets it; below the lowest step it fades smoothly, so
// that the note does not end on a jump.
Mono chipTone(double hz, double held, const Adsr& env) {
  constexpr double kSteps = 8.0;
  Mono out(size_t(seconds(env.length(held))));
  Oscillator osc(Wave::Square);
  for (size_t i = 0; i < out.size(); ++i) {
    const double level = env.at(double(i) / kRate, held);
    const double stepped = level >= 1.0 / kSteps ? std::round(level * kSteps) / kSteps : level;
    out[i] = float(osc.next(hz) * stepped);
  }
  return out;
}

// The last step of every sound: a short fade to exact zero, a little true
// silence after it, and a peak at `peak` of full scale (0: the level kept).
Mono finished(Mono s, double peak, double fade = 0.012, double tail = 0.04) {
  if (peak > 0.0) normalize(s, peak);
  const size_t n = std::min(s.size(), size_t(seconds(fade)));
  for (size_t i = 0; i < n; ++i) {
    const double x = double(i + 1) / double(n);  // 1/n .. 1 towards the end
    s[s.size() - n + i] *= float(0.5 + 0.5 * std::cos(kPi * x));
  }
  s.resize(s.size() + size_t(seconds(tail)), 0.f);
  return s;
}

// ---------------------------------------------------------------------------
// A few bars of notes for the jingles: beats at a tempo, a voice per note.

struct Note {
  double beat, beats, midi;
};

Mono play(const std::vector<Note>& notes, double bpm, const std::function<Mono(double hz, double held)>& voice,
          double gain = 1.0) {
  Mono out;
  const double beat = 60.0 / bpm;
  for (const Note& n : notes) mixIn(out, voice(midiToHz(n.midi), n.beats * beat * 0.9), n.beat * beat, gain);
  return out;
}

Mono drums(const std::vector<std::pair<double, char>>& hits, double bpm) {
  Mono out;
  const double beat = 60.0 / bpm;
  uint32_t seed = 11;
  for (const auto& [at, kind] : hits) {
    const Mono hit = kind == 'k' ? kick(seed) : kind == 's' ? snare(seed) : hat(seed, kind == 'o');
    mixIn(out, hit, at * beat, kind == 'h' ? 0.35 : 0.8);
    ++seed;
  }
  return out;
}

Mono leadVoice(double hz, double held) { return tone(Wave::Pulse, hz, held, {0.004, 0.08, 0.6, 0.06}, 5200, 0.25); }
Mono chipVoice(double hz, double held) {
  return chipTone(hz, held, {0.001, 0.05, 0.7, 0.03});
}
Mono bassVoice(double hz, double held) { return tone(Wave::Saw, hz, held, {0.004, 0.1, 0.7, 0.05}, 900); }
Mono bellVoice(double hz, double held) {
  Mono s = struck(Wave::Sine, hz, held + 0.4);
  mixIn(s, struck(Wave::Sine, hz * 2.0, 0.25), 0.0, 0.3);
  return s;
}

// ---------------------------------------------------------------------------
// The sounds.

Mono scrollMenu() {
  Mono s = glide(Wave::Triangle, 1900, 1300, 0.04, pluck(0.05, 0.001));
  mixIn(s, click(3200), 0.0, 0.25);
  return finished(s, 0.7, 0.006);
}

Mono confirmMenu() {
  Mono s;
  const double notes[] = {72, 79, 84, 88};  // C5 G5 C6 E6, rising
  for (int i = 0; i < 4; ++i) {
    mixIn(s, struck(Wave::Pulse, midiToHz(notes[i]), 0.55 - 0.08 * i, 6000, 0.002, 0.3), 0.045 * i, 0.55);
    mixIn(s, struck(Wave::Sine, midiToHz(notes[i] + 12), 0.4), 0.045 * i, 0.25);
  }
  mixIn(s, sweptNoise(5, 2500, 9000, 0.35, {0.002, 0.1, 0.3, 0.2}, 3.0), 0.0, 0.15);
  return finished(s, 0.8);
}

Mono cancelMenu() {
  Mono s = struck(Wave::Triangle, midiToHz(76), 0.12);  // E5
  mixIn(s, struck(Wave::Triangle, midiToHz(69), 0.22), 0.07);  // A4, falling
  mixIn(s, glide(Wave::Sine, 600, 300, 0.15, pluck(0.18)), 0.0, 0.4);
  return finished(s, 0.7);
}

// The loudness of every beat of the count-in, plain or pixel: a beep is
// heard by its loudness, not its peak, and a held square wave reaches the
// same peak as a plucked tone at a far greater loudness.
constexpr double kCountInLoudness = -11.0;

// One count-in beep: plain ones are warm saw-and-sine tones, pixel ones
// sound-chip square waves; Go is a bright chord.
Mono countIn(double midi, bool pixel, bool go) {
  const double length = go ? 0.5 : 0.24;
  Mono s;
  if (pixel) {
    if (go) {
      for (double n : {midi, midi + 4, midi + 7, midi + 12})
        mixIn(s, chipTone(midiToHz(n), length * 0.5, {0.001, 0.1, 0.6, length * 0.4}), 0.0, 0.3);
    } else {
      // A quick octave flick, then the note.
      mixIn(s, chipTone(midiToHz(midi + 12), 0.025, {0.001, 0.0, 1.0, 0.001}), 0.0, 0.6);
      mixIn(s, chipTone(midiToHz(midi), length * 0.4, {0.001, 0.06, 0.6, length * 0.5}), 0.026, 0.6);
    }
  } else {
    // A tone that holds a moment before it fades, under a struck edge.
    const std::vector<double> notes = go ? std::vector<double>{midi, midi + 4, midi + 7, midi + 12}
                                         : std::vector<double>{midi};
    const Adsr held{0.003, 0.05, 0.7, length * 0.45};
    for (double n : notes) {
      mixIn(s, tone(Wave::Saw, midiToHz(n), length * 0.5, held, go ? 5000 : 3200), 0.0, 0.5);
      mixIn(s, tone(Wave::Sine, midiToHz(n), length * 0.5, held), 0.0, 0.5);
      mixIn(s, struck(Wave::Sine, midiToHz(n), length), 0.0, 0.3);
    }
    if (go) mixIn(s, sweptNoise(9, 1500, 7000, 0.3, {0.002, 0.2, 0.0, 0.05}, 2.0), 0.0, 0.3);
  }
  setLoudness(s, kCountInLoudness);
  limit(s, 0.85, 0.95);
  return finished(s, 0.0, 0.01);
}

Mono brindlecastIntro() {
  // A bell, a rising rush into a bright chord with a kick, a shimmering arpeggio on
  // top, and a long fade: about four seconds, the time the loading card
  // stays up.
  Mono s = sweptNoise(21, 250, 4000, 1.1, {0.005, 0.0, 1.0, 0.08}, 3.0);
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = std::min(double(i) / kRate / 1.1, 1.0);
    s[i] *= float(0.3 + 0.7 * t * t);
  }
  mixIn(s, glide(Wave::Saw, midiToHz(48), midiToHz(60), 1.1, {0.8, 0.1, 1.0, 0.1}, 1800), 0.0, 0.25);
  // A bell calls it in at once.
  mixIn(s, bellVoice(midiToHz(84), 0.1), 0.0, 0.5);
  mixIn(s, bellVoice(midiToHz(91), 0.1), 0.09, 0.35);
  const double hit = 1.15;
  mixIn(s, kick(3), hit, 0.7);
  mixIn(s, hat(4, true), hit, 0.4);
  const Adsr pad{0.004, 0.6, 0.35, 2.0};
  for (double n : {48.0, 55.0, 60.0, 64.0, 67.0, 74.0})  // C major with a ninth
    mixIn(s, tone(Wave::Saw, midiToHz(n), 0.7, pad, 2600), hit, 0.22);
  for (double n : {36.0, 48.0}) mixIn(s, tone(Wave::Sine, midiToHz(n), 0.5, {0.004, 0.5, 0.5, 1.6}), hit, 0.5);
  const double arp[] = {84, 88, 91, 96, 91, 96, 100};
  for (int i = 0; i < 7; ++i) mixIn(s, bellVoice(midiToHz(arp[i]), 0.05), hit + 0.12 + 0.13 * i, 0.22);
  s.resize(size_t(seconds(3.95)), 0.f);
  return finished(s, 0.75, 0.35);
}

Mono hitsound() {
  // A crisp tick whose first sample is its loudest part.
  Mono s = click(2400);
  mixIn(s, burst(7, 0.012), 0.0, 0.5);
  Biquad high = Biquad::highPass(1200);
  high.apply(s);
  return finished(s, 0.75, 0.005);
}

Mono missnote(int which) {
  const double base[] = {196.0, 174.6, 220.0};
  const double hz = base[which];
  Mono s = glide(Wave::Square, hz, hz * 0.7, 0.22, {0.002, 0.18, 0.2, 0.08}, 900);
  mixIn(s, glide(Wave::Square, hz * 1.03, hz * 0.72, 0.22, {0.002, 0.18, 0.2, 0.08}, 900), 0.0, 0.6);
  Mono thump = burst(uint32_t(31 + which), 0.06);
  lowPass(thump, 500);
  mixIn(s, thump, 0.0, 1.2);
  return finished(s, 0.8);
}

Mono lossSfx() {
  // A hit, then a falling, wobbling tone and a dark rumble dying away.
  Mono s = kick(41);
  mixIn(s, burst(42, 0.25), 0.0, 0.5);
  Mono fall(size_t(seconds(1.5)));
  Oscillator osc(Wave::Saw);
  for (size_t i = 0; i < fall.size(); ++i) {
    const double t = double(i) / kRate;
    const double hz = 520.0 * std::pow(0.12, t / 1.3) * (1.0 + 0.03 * std::sin(2.0 * kPi * 7.0 * t));
    const double level = std::min(t / 0.01, 1.0) * std::max(0.0, 1.0 - t / 1.5);
    fall[i] = float(osc.next(hz) * level);
  }
  lowPass(fall, 1400);
  mixIn(s, fall, 0.03, 0.7);
  Mono rumble = noise(43, 1.0, {0.01, 0.3, 0.5, 0.5});
  lowPass(rumble, 160);
  mixIn(s, rumble, 0.0, 1.5);
  return finished(s, 0.8, 0.08);
}

Mono lightsShutOff() {
  // The heavy switch, the hum of the lights cutting out, the whine of the
  // power winding down.
  Mono s = kick(51);
  Mono clack = burst(52, 0.03);
  Biquad::bandPass(1800, 1.5).apply(clack);
  mixIn(s, clack, 0.0, 1.5);
  Mono hum(size_t(seconds(0.9)));
  for (size_t i = 0; i < hum.size(); ++i) {
    const double t = double(i) / kRate;
    const double level = std::exp(-t / 0.25);
    hum[i] = float(level * (0.6 * std::sin(2 * kPi * 100 * t) + 0.3 * std::sin(2 * kPi * 200 * t) +
                            0.2 * std::sin(2 * kPi * 300 * t + 0.5)));
  }
  mixIn(s, hum, 0.01, 0.45);
  mixIn(s, glide(Wave::Sine, 1500, 120, 1.1, {0.01, 0.2, 0.6, 0.3}), 0.02, 0.25);
  return finished(s, 0.8, 0.1);
}

Mono pauseScroll(int which) {
  const double ratio[] = {1.0, 1.122, 1.26};
  Mono s = glide(Wave::Sine, 880 * ratio[which], 620 * ratio[which], 0.05, pluck(0.06, 0.001));
  mixIn(s, click(2600 * ratio[which]), 0.0, 0.15);
  return finished(s, 0.7, 0.006);
}

Mono dialogueBlip() {
  Mono s = glide(Wave::Triangle, 560, 480, 0.03, pluck(0.04, 0.001));
  return finished(s, 0.6, 0.006);
}

Mono dialogueClose() {
  Mono s = sweptNoise(61, 3000, 500, 0.2, {0.01, 0.15, 0.3, 0.06}, 2.5);
  mixIn(s, glide(Wave::Sine, 700, 420, 0.08, pluck(0.12)), 0.0, 0.5);
  return finished(s, 0.65);
}

Mono pixelText() {
  Mono s = chipTone(990, 0.02, {0.001, 0.01, 0.6, 0.012});
  return finished(s, 0.5, 0.004);
}

Mono clickText() {
  Mono s = chipTone(1320, 0.025, {0.001, 0.0, 1.0, 0.004});
  mixIn(s, chipTone(1760, 0.03, {0.001, 0.01, 0.7, 0.02}), 0.032);
  return finished(s, 0.55, 0.006);
}

Mono angryTextBox() {
  // A crunching impact that shakes: a distorted low square, tremolo, noise.
  Mono s = glide(Wave::Square, 130, 80, 0.35, {0.001, 0.1, 0.6, 0.12});
  Mono grit = noise(71, 0.3, {0.001, 0.1, 0.4, 0.12});
  lowPass(grit, 2500);
  mixIn(s, grit, 0.0, 0.8);
  mixIn(s, kick(72), 0.0, 0.9);
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = double(i) / kRate;
    const double shake = 0.7 + 0.3 * std::sin(2 * kPi * 28 * t);
    s[i] = float(std::tanh(2.5 * s[i]) * shake);
  }
  return finished(s, 0.8, 0.03);
}

Mono crazyFormDies() {
  // The pixel week's rival bursting apart: a long falling wail over a rumble
  // that swells and thins out. It lasts past the intro's white-out (from
  // 3.2 s to 4.8 s after it starts): the dialogue comes back when it ends.
  Mono s = glide(Wave::Saw, 660, 70, 5.2, {0.02, 0.4, 0.7, 0.4}, 2400);
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = double(i) / kRate;
    s[i] = float(s[i] * (0.75 + 0.25 * std::sin(2 * kPi * (6 + 3 * t) * t)));
  }
  Mono rumble = sweptNoise(97, 900, 90, 5.4, {0.3, 1.2, 0.6, 0.3});
  mixIn(s, rumble, 0.0, 1.2);
  mixIn(s, burst(98, 0.6), 0.0, 0.5);
  return finished(s, 0.85, 0.3);
}

Mono metronomeTick() {
  // A soft woodblock: a damped tone and a breath of noise, loudest at once.
  Mono s = struck(Wave::Sine, 1250, 0.035, 0.0, 0.0005);
  mixIn(s, struck(Wave::Sine, 2500 * 1.07, 0.012, 0.0, 0.0005), 0.0, 0.3);
  Mono air = burst(81, 0.006, 0.0003);
  Biquad::bandPass(3000, 1.0).apply(air);
  mixIn(s, air, 0.0, 0.4);
  return finished(s, 0.55, 0.006);
}

// The chart editor's note voices when the player is the girlfriend: a short
// sung "ah" per direction (left, down, up, right).
Mono gfNote(int direction) {
  const double notes[] = {72, 69, 76, 79};  // C5 A4 E5 G5
  VoiceStyle style;
  style.vibratoDepth = 0.1;
  style.scoop = 0.3;
  Mono s = sung(midiToHz(notes[direction]), 0.16, Vowel::A, style, uint32_t(90 + direction));
  return finished(s, 0.7, 0.03);
}

// The title screen's jingles: three that play to their end (the menu music
// comes back after them) and a short fourth that a 3.2-second timer follows.
Mono titleJingle(int which) {
  Mono s;
  switch (which) {
    case 0: {  // a bright fanfare
      const double bpm = 150;
      s = play({{0, 0.5, 72}, {0.5, 0.5, 76}, {1, 0.5, 79}, {1.5, 1.5, 84}, {3, 0.5, 81}, {3.5, 0.5, 83},
                {4, 3, 84}},
               bpm, leadVoice, 0.5);
      mixIn(s, play({{0, 1.5, 48}, {1.5, 1.5, 53}, {3, 1, 55}, {4, 3, 48}}, bpm, bassVoice, 0.5), 0.0);
      mixIn(s, drums({{0, 'k'}, {1, 's'}, {1.5, 'k'}, {2, 'k'}, {3, 's'}, {3.5, 's'}, {4, 'k'}, {4, 'o'}}, bpm), 0.0,
            0.8);
      break;
    }
    case 1: {  // a bouncy tune on bells
      const double bpm = 132;
      s = play({{0, 0.5, 79}, {0.5, 0.5, 76}, {1, 0.5, 79}, {1.5, 0.5, 81}, {2, 0.5, 79}, {2.5, 0.5, 76},
                {3, 1, 72}, {4, 0.5, 74}, {4.5, 0.5, 76}, {5, 2, 72}},
               bpm, bellVoice, 0.5);
      mixIn(s, play({{0, 1, 48}, {1, 1, 55}, {2, 1, 48}, {3, 1, 55}, {4, 1, 50}, {5, 2, 48}}, bpm, bassVoice, 0.45),
            0.0);
      mixIn(s, drums({{0, 'k'}, {0.5, 'h'}, {1, 's'}, {1.5, 'h'}, {2, 'k'}, {2.5, 'h'}, {3, 's'}, {3.5, 'h'},
                      {4, 'k'}, {5, 'k'}},
                     bpm),
            0.0, 0.7);
      break;
    }
    case 2: {  // a sung "la" line over a chord
      const double bpm = 110;
      const std::vector<Note> line{{0, 1, 67}, {1, 0.5, 69}, {1.5, 0.5, 71}, {2, 1, 72}, {3, 1, 74}, {4, 2.5, 72}};
      int seed = 1;
      for (const Note& n : line) {
        VoiceStyle style;
        mixIn(s, sung(midiToHz(n.midi), n.beats * 60.0 / bpm * 0.9, Vowel::A, style, uint32_t(seed++)),
              n.beat * 60.0 / bpm, 0.6);
      }
      // C, F, C under the line.
      const Adsr pad{0.08, 0.4, 0.5, 0.8};
      const double beat = 60.0 / bpm;
      const std::vector<std::pair<double, std::vector<double>>> pads{
          {0.0, {48, 55, 64}}, {2.0, {53, 57, 60}}, {4.0, {48, 55, 64}}};
      for (const auto& [at, notes] : pads)
        for (double n : notes)
          mixIn(s, tone(Wave::Triangle, midiToHz(n), (at < 4.0 ? 1.8 : 2.2) * beat, pad, 1800), at * beat, 0.18);
      break;
    }
    default: {  // a quick chip run that ends before the screen's timer
      const double bpm = 168;
      std::vector<Note> run;
      const double up[] = {60, 64, 67, 72, 76, 79, 84, 79, 76, 72, 76, 79};
      for (int i = 0; i < 12; ++i) run.push_back({0.25 * i, 0.25, up[i]});
      run.push_back({3, 2, 84});
      run.push_back({3, 2, 88});
      run.push_back({3, 2, 91});
      s = play(run, bpm, chipVoice, 0.35);
      mixIn(s, play({{0, 1, 48}, {1, 1, 52}, {2, 1, 55}, {3, 2, 48}}, bpm, chipVoice, 0.3), 0.0);
      s.resize(std::min(s.size(), size_t(seconds(2.9))), 0.f);
      break;
    }
  }
  return finished(s, 0.7, 0.15);
}

// A picture of a sound's waveform (the range of its samples in each column,
// over its whole length) for the preview folder.
Ref<platform::BitmapData> waveform(const Mono& s) {
  const int w = 600, h = 80;
  auto bitmap = platform::BitmapData::create(w, h, false, 0xFF1B1B24);
  for (int x = 0; x < w; ++x) {
    const size_t a = s.size() * size_t(x) / w, b = std::max(a + 1, s.size() * size_t(x + 1) / w);
    float lo = 0.f, hi = 0.f;
    for (size_t i = a; i < b && i < s.size(); ++i) lo = std::min(lo, s[i]), hi = std::max(hi, s[i]);
    const int y0 = int((1.f - hi) * 0.5f * (h - 1)), y1 = int((1.f - lo) * 0.5f * (h - 1));
    for (int y = std::clamp(y0, 0, h - 1); y <= std::clamp(y1, 0, h - 1); ++y) bitmap->setPixel32(x, y, 0xFF7FD0FF);
    bitmap->setPixel32(x, h / 2, 0xFF50506A);
  }
  return bitmap;
}

struct Sound {
  std::string key;
  Library library;
  std::function<Mono()> make;
};

std::vector<Sound> sounds() {
  std::vector<Sound> out{
      {"scrollMenu", Library::Default, scrollMenu},
      {"confirmMenu", Library::Default, confirmMenu},
      {"cancelMenu", Library::Default, cancelMenu},
      {"brindlecast_intro", Library::Shared, brindlecastIntro},
      {"hitsound", Library::Default, hitsound},
      {"qxn_loss_sfx", Library::Default, lossSfx},
      {"Lights_Shut_off", Library::Default, lightsShutOff},
      {"dialogue", Library::Default, dialogueBlip},
      {"dialogueClose", Library::Default, dialogueClose},
      {"pixelText", Library::Default, pixelText},
      {"clickText", Library::Default, clickText},
      {"ANGRY_TEXT_BOX", Library::Default, angryTextBox},
      {"Shadow_Dies", Library::Default, crazyFormDies},
      {"Metronome_Tick", Library::Default, metronomeTick},
  };
  // The count-in rises: 3, 2, 1 a fifth apart over two steps, Go the octave.
  const char* counts[] = {"intro3", "intro2", "intro1", "introGo"};
  const double pitches[] = {69, 73, 76, 81};  // A4 C#5 E5, A5 chord
  for (int i = 0; i < 4; ++i)
    for (bool pixel : {false, true})
      out.push_back({std::string(counts[i]) + (pixel ? "-pixel" : ""), Library::Default,
                     [=] { return countIn(pitches[i], pixel, i == 3); }});
  for (int i = 0; i < 3; ++i) {
    out.push_back({"missnote" + std::to_string(i + 1), Library::Default, [=] { return missnote(i); }});
    out.push_back({"pauseMenu/scrollSound" + std::to_string(i + 1), Library::Default, [=] { return pauseScroll(i); }});
  }
  for (int i = 0; i < 4; ++i) {
    out.push_back({"GF_" + std::to_string(i + 1), Library::Default, [=] { return gfNote(i); }});
    out.push_back({"titleJingle" + std::to_string(i + 1), Library::Default, [=] { return titleJingle(i); }});
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  kit::Content content = kit::Content::fromArgs("bt_content_sounds", argc, argv);
  for (const Sound& sound : sounds()) {
    const Mono samples = sound.make();
    const std::vector<uint8_t> ogg = encodeOgg(samples, 0.4f, sound.key);
    std::string preview = sound.key;
    std::replace(preview.begin(), preview.end(), '/', '_');
    content.writePreview(preview, *waveform(samples));
    if (ogg.empty())
      content.fail("the encoder refused " + sound.key);
    else
      content.write(kit::soundPath(sound.key, sound.library), ogg);
  }
  return content.finish();
}
