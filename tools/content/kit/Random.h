#pragma once
// The one source of randomness of the content programs: a seeded xorshift
// generator, so that a seed gives the same numbers on every run and every
// machine, and every picture and sound drawn from it is the same bytes.

#include <cstdint>

namespace kit {

class Random {
 public:
  // A zero seed would leave the generator at zero for ever; it stands for
  // a fixed non-zero one.
  explicit Random(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
  uint32_t next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  // Uniform in [0, 1), on a grid of 2^-24.
  double unit() { return double(next() >> 8) / double(1u << 24); }
  // Uniform in [-1, 1).
  double signedUnit() { return unit() * 2.0 - 1.0; }
  // Uniform in [lo, hi).
  double range(double lo, double hi) { return lo + (hi - lo) * unit(); }
  // Uniform integer in [0, n) (0 when n <= 0).
  int below(int n) { return n <= 0 ? 0 : int(next() % uint32_t(n)); }

 private:
  uint32_t state_;
};

}  // namespace kit
