#include "tools/content/kit/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <vector>

#include "platform/audio/Encoder.h"

namespace kit::synth {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kNyquist = kRate / 2.0;

// The PolyBLEP correction near a step of height 2 at phase 0: `t` is the
// phase (0..1), `dt` the phase advance per sample.
double polyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

double clampHz(double hz) { return std::clamp(hz, 1.0, kNyquist * 0.95); }

// A decaying exponential with time constant `tau` seconds, sampled `frames` long.
Mono decay(int64_t frames, double tau) {
  Mono out(size_t(std::max<int64_t>(frames, 0)));
  const double k = std::exp(-1.0 / (tau * kRate));
  double v = 1.0;
  for (float& s : out) {
    s = float(v);
    v *= k;
  }
  return out;
}

}  // namespace

int64_t seconds(double s) { return int64_t(std::llround(s * kRate)); }

double midiToHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

Oscillator::Oscillator(Wave wave, double duty, double phase)
    : wave_(wave), duty_(wave == Wave::Square ? 0.5 : std::clamp(duty, 0.01, 0.99)), phase_(phase) {}

float Oscillator::next(double hz) {
  const double dt = clampHz(hz) / kRate;
  const double t = phase_;
  double v = 0.0;
  switch (wave_) {
    case Wave::Sine:
      v = std::sin(2.0 * kPi * t);
      break;
    case Wave::Saw:
      v = 2.0 * t - 1.0 - polyBlep(t, dt);
      break;
    case Wave::Square:
    case Wave::Pulse: {
      v = t < duty_ ? 1.0 : -1.0;
      v += polyBlep(t, dt);
      v -= polyBlep(std::fmod(t + 1.0 - duty_, 1.0), dt);
      // A pulse's average is not 0; remove it so that narrow pulses do not
      // push the mix off centre, and bring the taller side back to 1.
      v = (v - (2.0 * duty_ - 1.0)) / (2.0 * std::max(duty_, 1.0 - duty_));
      break;
    }
    case Wave::Triangle: {
      // Odd harmonics with alternating signs falling as 1/n^2, up to the
      // Nyquist frequency (the first 15 carry all but a trace of the shape).
      const double hz1 = dt * kRate;
      double sum = 0.0;
      for (int k = 0; k < 15; ++k) {
        const int n = 2 * k + 1;
        if (hz1 * n >= kNyquist) break;
        const double term = std::sin(2.0 * kPi * n * t) / double(n * n);
        sum += (k % 2 == 0) ? term : -term;
      }
      v = sum * 8.0 / (kPi * kPi);
      break;
    }
  }
  phase_ += dt;
  if (phase_ >= 1.0) phase_ -= 1.0;
  return float(v);
}

double Adsr::at(double t, double held) const {
  auto sustained = [this](double u) {
    if (u < 0.0) return 0.0;
    if (u < attack) return u / attack;
    if (u < attack + decay) return 1.0 - (1.0 - sustain) * (u - attack) / decay;
    return sustain;
  };
  if (t < 0.0) return 0.0;
  if (t < held) return sustained(t);
  if (release <= 0.0 || t >= held + release) return 0.0;
  return sustained(held) * (1.0 - (t - held) / release);
}

namespace {

// The cookbook's shared terms for a filter at `hz` with quality `q`.
struct Cookbook {
  double c, alpha;
  Cookbook(double hz, double q) {
    const double w = 2.0 * kPi * clampHz(hz) / kRate;
    c = std::cos(w);
    alpha = std::sin(w) / (2.0 * q);
  }
};

}  // namespace

Biquad Biquad::normalised(double b0, double b1, double b2, double a0, double a1, double a2) {
  Biquad f;
  f.b0_ = b0 / a0;
  f.b1_ = b1 / a0;
  f.b2_ = b2 / a0;
  f.a1_ = a1 / a0;
  f.a2_ = a2 / a0;
  return f;
}

Biquad Biquad::lowPass(double hz, double q) {
  const Cookbook k(hz, q);
  return normalised((1.0 - k.c) / 2.0, 1.0 - k.c, (1.0 - k.c) / 2.0, 1.0 + k.alpha, -2.0 * k.c, 1.0 - k.alpha);
}

Biquad Biquad::highPass(double hz, double q) {
  const Cookbook k(hz, q);
  return normalised((1.0 + k.c) / 2.0, -(1.0 + k.c), (1.0 + k.c) / 2.0, 1.0 + k.alpha, -2.0 * k.c, 1.0 - k.alpha);
}

Biquad Biquad::bandPass(double hz, double q) {
  const Cookbook k(hz, q);
  return normalised(k.alpha, 0.0, -k.alpha, 1.0 + k.alpha, -2.0 * k.c, 1.0 - k.alpha);
}

float Biquad::process(float x) {
  const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
  x2_ = x1_;
  x1_ = x;
  y2_ = y1_;
  y1_ = y;
  return float(y);
}

void Biquad::apply(Mono& samples) {
  for (float& s : samples) s = process(s);
}

void lowPass(Mono& samples, double hz) { Biquad::lowPass(hz).apply(samples); }

Mono tone(Wave wave, double hz, double held, const Adsr& env, double cutoff, double duty) {
  held = std::max(held, 0.0);
  Mono out(size_t(seconds(env.length(held))));
  Oscillator osc(wave, duty);
  for (size_t i = 0; i < out.size(); ++i) out[i] = float(osc.next(hz) * env.at(double(i) / kRate, held));
  if (cutoff > 0.0) lowPass(out, cutoff);
  return out;
}

Mono noise(uint32_t seed, double held, const Adsr& env) {
  held = std::max(held, 0.0);
  Mono out(size_t(seconds(env.length(held))));
  Random random(seed);
  for (size_t i = 0; i < out.size(); ++i) out[i] = float(random.signedUnit() * env.at(double(i) / kRate, held));
  return out;
}

Mono sung(double hz, double held, Vowel vowel, const VoiceStyle& style, uint32_t seed) {
  // First three formants (Hz) of each vowel, as sung by a mid-range voice.
  static constexpr std::array<std::array<double, 3>, 5> kFormants{{
      {800, 1150, 2900},  // A
      {400, 1900, 2600},  // E
      {290, 2250, 3000},  // I
      {450, 800, 2830},   // O
      {325, 700, 2530},   // U
  }};
  const auto& f = kFormants[size_t(vowel)];
  const Adsr env{0.02, 0.08, 0.85, 0.08};
  held = std::max(held, 0.0);
  Mono out(size_t(seconds(env.length(held))));
  Biquad f1 = Biquad::bandPass(f[0], 6.0), f2 = Biquad::bandPass(f[1], 10.0), f3 = Biquad::bandPass(f[2], 14.0);
  Biquad body = Biquad::lowPass(f[0] * 0.9, 0.7);
  Oscillator source(Wave::Saw);
  Random random(seed);
  const double upper = std::max(style.brightness, 0.0);
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = double(i) / kRate;
    const double delay = std::max(style.vibratoDelay, 1e-3);
    const double depth = style.vibratoDepth * std::clamp((t - 0.5 * delay) / (0.5 * delay), 0.0, 1.0);
    const double bend = depth * std::sin(2.0 * kPi * style.vibratoHz * t) - style.scoop * std::exp(-t / 0.03);
    const double pitch = hz * std::exp2(bend / 12.0);
    const float glottal = source.next(pitch) + float(style.breath * random.signedUnit());
    const double voiced = f1.process(glottal) + 0.6 * upper * f2.process(glottal) +
                          0.3 * upper * f3.process(glottal) + 0.5 * body.process(glottal);
    out[i] = float(voiced * env.at(t, held));
  }
  // The formant filters' gain depends on the vowel and the pitch: bring every
  // note to the same peak so that a melody holds one loudness.
  float peak = 0.f;
  for (float s : out) peak = std::max(peak, std::abs(s));
  if (peak > 0.f)
    for (float& s : out) s *= 0.8f / peak;
  return out;
}

Mono kick(uint32_t seed) {
  const int64_t frames = seconds(0.4);
  Mono out = decay(frames, 0.12);
  double phase = 0.0;
  Random random(seed);
  for (int64_t i = 0; i < frames; ++i) {
    const double t = double(i) / kRate;
    const double hz = 48.0 + 110.0 * std::exp(-t / 0.035);
    phase += hz / kRate;
    const double beater = t < 0.004 ? 0.35 * random.signedUnit() * (1.0 - t / 0.004) : 0.0;
    out[size_t(i)] = float(out[size_t(i)] * std::sin(2.0 * kPi * phase) + beater);
  }
  return out;
}

Mono snare(uint32_t seed) {
  const int64_t frames = seconds(0.25);
  Mono body = decay(frames, 0.045), rattle = decay(frames, 0.07);
  Oscillator drum(Wave::Triangle);
  Random random(seed);
  Biquad bright = Biquad::highPass(1400.0);
  Mono out(static_cast<size_t>(frames));
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = double(i) / kRate;
    const float tonePart = drum.next(185.0 + 40.0 * std::exp(-t / 0.02)) * body[i];
    const float noisePart = bright.process(float(random.signedUnit())) * rattle[i];
    out[i] = 0.55f * tonePart + 0.8f * noisePart;
  }
  return out;
}

Mono hat(uint32_t seed, bool open) {
  const int64_t frames = seconds(open ? 0.4 : 0.07);
  Mono out = decay(frames, open ? 0.11 : 0.015);
  Random random(seed);
  Biquad high = Biquad::highPass(7000.0, 0.9);
  for (float& s : out) s *= high.process(float(random.signedUnit()));
  return out;
}

Mono click(double hz) {
  const int64_t frames = seconds(0.04);
  Mono out = decay(frames, 0.007);
  for (int64_t i = 0; i < frames; ++i) {
    const double t = double(i) / kRate;
    out[size_t(i)] *= float(0.8 * std::sin(2.0 * kPi * hz * t) + 0.2 * std::sin(2.0 * kPi * 2.0 * hz * t));
  }
  return out;
}

void Stereo::add(const Mono& sound, int64_t frame, double gain, double pan) {
  const double angle = (std::clamp(pan, -1.0, 1.0) + 1.0) * kPi / 4.0;
  const float gl = float(gain * std::cos(angle)), gr = float(gain * std::sin(angle));
  const int64_t first = std::max<int64_t>(0, -frame);
  const int64_t last = std::min<int64_t>(int64_t(sound.size()), frames() - frame);
  for (int64_t i = first; i < last; ++i) {
    left[size_t(frame + i)] += gl * sound[size_t(i)];
    right[size_t(frame + i)] += gr * sound[size_t(i)];
  }
}

void Stereo::add(const Stereo& other, double gain) {
  const size_t n = std::min(left.size(), other.left.size());
  for (size_t i = 0; i < n; ++i) {
    left[i] += float(gain) * other.left[i];
    right[i] += float(gain) * other.right[i];
  }
}

void limit(Mono& samples, double knee, double ceiling) {
  knee = std::clamp(knee, 0.0, 1.0);
  ceiling = std::max(ceiling, knee + 1e-6);
  const double room = ceiling - knee;
  for (float& s : samples) {
    const double a = std::abs(double(s));
    if (a <= knee) continue;
    const double bent = knee + room * std::tanh((a - knee) / room);
    s = float(s < 0 ? -bent : bent);
  }
}

void Stereo::limit(double knee, double ceiling) {
  synth::limit(left, knee, ceiling);
  synth::limit(right, knee, ceiling);
}

Mono Stereo::mono() const {
  Mono out(left.size());
  for (size_t i = 0; i < out.size(); ++i) out[i] = 0.5f * (left[i] + right[i]);
  return out;
}

namespace {

void scale(Mono& samples, float by) {
  for (float& s : samples) s *= by;
}

float peakOf(const Mono& samples) {
  float p = 0.f;
  for (float s : samples) p = std::max(p, std::abs(s));
  return p;
}

}  // namespace

void normalize(Mono& samples, double peak) {
  const float loudest = peakOf(samples);
  if (loudest > 0.f) scale(samples, float(peak) / loudest);
}

void Stereo::normalize(double target) {
  const float loudest = peak();
  if (loudest <= 0.f) return;
  scale(left, float(target) / loudest);
  scale(right, float(target) / loudest);
}

namespace {

// The K weighting's two stages (BS.1770's analogue prototypes through the
// bilinear transform at kRate): the shelf, then the low cut.
Biquad loudnessShelf() {
  const double k = std::tan(kPi * 1681.974450955533 / kRate), q = 0.7071752369554196;
  const double high = std::pow(10.0, 3.999843853973347 / 20.0), mid = std::pow(high, 0.4996667741545416);
  return Biquad::normalised(high + mid * k / q + k * k, 2.0 * (k * k - high), high - mid * k / q + k * k,
                            1.0 + k / q + k * k, 2.0 * (k * k - 1.0), 1.0 - k / q + k * k);
}

Biquad loudnessLowCut() {
  const double k = std::tan(kPi * 38.13547087602444 / kRate), q = 0.5003270373238773;
  return Biquad::normalised(1.0, -2.0, 1.0, 1.0 + k / q + k * k, 2.0 * (k * k - 1.0), 1.0 - k / q + k * k);
}

// The summed K-weighted power of `channels` (each counted `weight` times),
// gated over blocks as loudness() describes.
double gatedLoudness(std::initializer_list<const Mono*> channels, double weight) {
  size_t frames = 0;
  for (const Mono* c : channels) frames = std::max(frames, c->size());
  if (frames == 0) return -HUGE_VAL;
  // The power summed over each hop; a block is four hops.
  const size_t hop = size_t(seconds(0.1)), hopsPerBlock = 4;
  std::vector<double> hops((frames + hop - 1) / hop, 0.0);
  for (const Mono* c : channels) {
    Biquad shelf = loudnessShelf(), cut = loudnessLowCut();
    for (size_t i = 0; i < c->size(); ++i) {
      const double y = cut.process(shelf.process((*c)[i]));
      hops[i / hop] += weight * y * y;
    }
  }
  std::vector<double> means;
  if (frames < hop * hopsPerBlock) {
    double sum = 0.0;
    for (double h : hops) sum += h;
    means.push_back(sum / double(frames));
  }
  for (size_t at = 0; at + hopsPerBlock <= frames / hop; ++at) {
    double sum = 0.0;
    for (size_t k = at; k < at + hopsPerBlock; ++k) sum += hops[k];
    means.push_back(sum / double(hop * hopsPerBlock));
  }
  auto level = [](double meanSquare) { return -0.691 + 10.0 * std::log10(meanSquare); };
  auto meanAbove = [&](double gate) {
    double sum = 0.0;
    int n = 0;
    for (double m : means)
      if (m > 0.0 && level(m) > gate) sum += m, ++n;
    return n ? sum / n : 0.0;
  };
  const double loud = meanAbove(-70.0);
  if (loud <= 0.0) return -HUGE_VAL;
  const double kept = meanAbove(level(loud) - 10.0);
  return kept > 0.0 ? level(kept) : level(loud);
}

}  // namespace

double loudness(const Mono& sound) { return gatedLoudness({&sound}, 2.0); }

double loudness(const Stereo& mix) { return gatedLoudness({&mix.left, &mix.right}, 1.0); }

void setLoudness(Mono& sound, double target) {
  const double now = loudness(sound);
  if (std::isfinite(now)) scale(sound, float(std::pow(10.0, (target - now) / 20.0)));
}

void setLoudness(Stereo& mix, double target) {
  const double now = loudness(mix);
  if (!std::isfinite(now)) return;
  const float by = float(std::pow(10.0, (target - now) / 20.0));
  scale(mix.left, by);
  scale(mix.right, by);
}

float Stereo::peak() const { return std::max(peakOf(left), peakOf(right)); }

namespace {

int16_t toSample(float s) { return int16_t(std::lround(std::clamp(double(s), -1.0, 1.0) * 32767.0)); }

std::vector<uint8_t> encode(platform::audio::PcmData pcm, float quality, const std::string& title,
                            const std::string& artist) {
  platform::audio::Tags tags;
  tags.title = title;
  tags.artist = artist;
  return platform::audio::encodeVorbis(pcm, quality, tags);
}

}  // namespace

std::vector<int16_t> toPcm16(const Stereo& mix) {
  std::vector<int16_t> out(mix.left.size() * 2);
  for (size_t i = 0; i < mix.left.size(); ++i) {
    out[2 * i] = toSample(mix.left[i]);
    out[2 * i + 1] = toSample(mix.right[i]);
  }
  return out;
}

std::vector<uint8_t> encodeOgg(const Stereo& mix, float quality, const std::string& title, const std::string& artist) {
  platform::audio::PcmData pcm;
  pcm.channels = 2;
  pcm.rate = kRate;
  pcm.samples = toPcm16(mix);
  return encode(std::move(pcm), quality, title, artist);
}

std::vector<uint8_t> encodeOgg(const Mono& sound, float quality, const std::string& title, const std::string& artist) {
  platform::audio::PcmData pcm;
  pcm.channels = 1;
  pcm.rate = kRate;
  pcm.samples.resize(sound.size());
  for (size_t i = 0; i < sound.size(); ++i) pcm.samples[i] = toSample(sound[i]);
  return encode(std::move(pcm), quality, title, artist);
}

}  // namespace kit::synth
