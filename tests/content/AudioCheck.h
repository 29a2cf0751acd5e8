#pragma once
// Listening to generated sound in tests: decoding a file with the platform's
// own decoder, the strength of one frequency, an estimate of the pitch, and
// where the sound starts after silence.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "platform/audio/Decoder.h"

namespace audio_check {

// Decodes encoded bytes whole; `error` says why when it returns false.
inline bool decode(const std::vector<uint8_t>& bytes, platform::audio::PcmData& out, std::string& error) {
  auto shared = std::make_shared<const std::vector<uint8_t>>(bytes);
  auto decoder = platform::audio::openDecoder(shared, error);
  if (!decoder) return false;
  return platform::audio::decodeAll(*decoder, out, error) && error.empty();
}

// One channel of interleaved 16-bit PCM, as floats in -1..1.
// The loops over whole songs here go through plain pointers: the debug
// build makes a call of every element access of a vector.
inline std::vector<float> channel(const platform::audio::PcmData& pcm, int which) {
  std::vector<float> out(size_t(pcm.frames()));
  const size_t stride = size_t(pcm.channels), frames = out.size();
  const int16_t* in = pcm.samples.data() + size_t(which);
  float* to = out.data();
  for (size_t i = 0; i < frames; ++i) to[i] = float(in[i * stride]) / 32768.f;
  return out;
}

// The amplitude of the `hz` component of samples [first, first + count) (a
// Goertzel filter; a full-scale sine at `hz` reads about 1).
inline double amplitudeAt(const std::vector<float>& s, double hz, int rate, size_t first = 0, size_t count = 0) {
  if (first >= s.size()) return 0.0;
  if (count == 0 || first + count > s.size()) count = s.size() - first;
  const double w = 2.0 * std::numbers::pi * hz / rate, c = 2.0 * std::cos(w);
  double s1 = 0.0, s2 = 0.0;
  for (size_t i = 0; i < count; ++i) {
    // A Hann window keeps neighbouring strong components from leaking in.
    const double win = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * double(i) / double(count));
    const double v = s[first + i] * win + c * s1 - s2;
    s2 = s1;
    s1 = v;
  }
  const double power = s1 * s1 + s2 * s2 - c * s1 * s2;
  return 2.0 * std::sqrt(std::max(power, 0.0)) / (0.5 * double(count));
}

// How well the signal over [first, first + count) matches itself `lag`
// samples later (1 for a perfect match), for every lag in [minLag, maxLag + 1];
// lags below minLag read 0.
inline std::vector<double> correlations(const std::vector<float>& s, size_t first, size_t count, int minLag,
                                        int maxLag) {
  std::vector<double> score(size_t(maxLag + 2), 0.0);
  for (int lag = minLag; lag <= maxLag + 1; ++lag) {
    double sum = 0.0, e0 = 0.0, e1 = 0.0;
    for (size_t i = first; i < first + count && i + size_t(lag) < s.size(); ++i) {
      sum += double(s[i]) * s[i + size_t(lag)];
      e0 += double(s[i]) * s[i];
      e1 += double(s[i + size_t(lag)]) * s[i + size_t(lag)];
    }
    score[size_t(lag)] = sum / std::sqrt(e0 * e1 + 1e-20);
  }
  return score;
}

// The lag of the peak of `score` at `lag`, placed between lags by a parabola
// through it and its neighbours.
inline double refinedLag(const std::vector<double>& score, int lag, int minLag) {
  const double a = score[size_t(std::max(lag - 1, minLag))], b = score[size_t(lag)], c = score[size_t(lag + 1)];
  const double denom = a - 2.0 * b + c;
  return lag + (denom != 0.0 ? 0.5 * (a - c) / denom : 0.0);
}

// The period in samples (within [minLag, maxLag]) that best matches the
// signal with itself over [first, first + count): the pitch's period.
inline double period(const std::vector<float>& s, size_t first, size_t count, int minLag, int maxLag) {
  const std::vector<double> score = correlations(s, first, count, minLag, maxLag);
  double best = -1e30;
  int bestLag = minLag;
  for (int lag = minLag; lag <= maxLag; ++lag)
    if (score[size_t(lag)] > best) best = score[size_t(lag)], bestLag = lag;
  return refinedLag(score, bestLag, minLag);
}

// The root-mean-square level of samples [first, first + count).
inline double rms(const std::vector<float>& s, size_t first, size_t count) {
  double sum = 0.0;
  size_t n = 0;
  for (size_t i = first; i < first + count && i < s.size(); ++i, ++n) sum += double(s[i]) * s[i];
  return n ? std::sqrt(sum / double(n)) : 0.0;
}

// The first sample at or after `from` whose magnitude exceeds `threshold`;
// s.size() when there is none.
inline size_t firstAbove(const std::vector<float>& s, size_t from, float threshold) {
  for (size_t i = from; i < s.size(); ++i)
    if (std::abs(s[i]) > threshold) return i;
  return s.size();
}

// The loudness of decoded sound as the game plays it, in the manner of
// ITU-R BS.1770 (LUFS): each channel K-weighted (a +4 dB shelf above about
// 1.7 kHz over a 38 Hz high pass), the channels' mean squares summed (a mono
// file is played on both speakers, so it counts twice), over 400 ms blocks
// every 100 ms; blocks below -70 dB, then those 10 dB below the mean of the
// rest, are left out. A sound shorter than a block is one block. -inf dB
// for silence.
inline double loudness(const platform::audio::PcmData& pcm) {
  const double rate = pcm.rate > 0 ? pcm.rate : 44100;
  struct Filter {
    double b0, b1, b2, a1, a2, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double operator()(double x) {
      const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
      x2 = x1, x1 = x, y2 = y1, y1 = y;
      return y;
    }
  };
  // The two stages as second-order sections: the shelf from the analogue
  // prototype (gain 10^(4/20) at high frequencies, corner 1681.97 Hz, Q
  // 0.7072), the high pass at 38.14 Hz with Q 0.5, both through the bilinear
  // transform with prewarping.
  auto shelf = [&] {
    const double k = std::tan(std::numbers::pi * 1681.974450955533 / rate), q = 0.7071752369554196;
    const double vh = std::pow(10.0, 3.999843853973347 / 20.0), vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1.0 + k / q + k * k;
    return Filter{(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
                  2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
  };
  auto highPass = [&] {
    const double k = std::tan(std::numbers::pi * 38.13547087602444 / rate), q = 0.5003270373238773;
    const double a0 = 1.0 + k / q + k * k;
    return Filter{1.0 / a0, -2.0 / a0, 1.0 / a0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
  };
  const size_t frames = size_t(pcm.frames());
  if (frames == 0) return -INFINITY;
  std::vector<double> power(frames, 0.0);
  double* const p = power.data();
  for (int c = 0; c < pcm.channels; ++c) {
    Filter a = shelf(), b = highPass();
    const double weight = pcm.channels == 1 ? 2.0 : 1.0;
    const size_t stride = size_t(pcm.channels);
    const int16_t* in = pcm.samples.data() + size_t(c);
    for (size_t i = 0; i < frames; ++i) {
      const double y = b(a(in[i * stride] / 32768.0));
      p[i] += weight * y * y;
    }
  }
  const size_t block = std::min(frames, size_t(0.4 * rate)), hop = std::max<size_t>(1, size_t(0.1 * rate));
  std::vector<double> blocks;
  for (size_t at = 0; at + block <= frames; at += hop) {
    double sum = 0.0;
    for (const double *q = p + at, *end = p + at + block; q != end; ++q) sum += *q;
    blocks.push_back(sum / double(block));
  }
  auto lufs = [](double meanSquare) { return -0.691 + 10.0 * std::log10(meanSquare); };
  auto gatedMean = [&](double gate) {
    double sum = 0.0;
    size_t n = 0;
    for (double z : blocks)
      if (z > 0.0 && lufs(z) > gate) sum += z, ++n;
    return n ? sum / double(n) : 0.0;
  };
  const double ungated = gatedMean(-70.0);
  if (ungated <= 0.0) return -INFINITY;
  return lufs(gatedMean(lufs(ungated) - 10.0));
}

}  // namespace audio_check
