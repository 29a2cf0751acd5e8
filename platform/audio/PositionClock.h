#pragma once
// Smooths a channel's play position between mixes.
//
// An output device mixes in periods (a thousand or so frames), and a
// source's sample offset jumps by a period at each mix and stands still in
// between, so read once per frame it is off by up to a period (over 20 ms).
// The mixes themselves come at steady intervals on average, so the offset
// follows a straight line of time, position = (now - t0) x pitch, give or
// take the mixing thread's scheduling. Each time a reading shows that a mix
// happened since the previous reading, the latest mix lies between the two
// and within the last period; the middle of that span gives a sample of t0,
// and a running average of the samples estimates it. The position reported is that line, kept between
// the raw offset and one period ahead of it, and never going back while the
// raw offset does not.

namespace platform::audio {

class PositionClock {
 public:
  // The position (ms) to report for a raw reading `rawMs` taken at `nowMs`
  // on a steady clock, at `pitch`, when the device mixes every `periodMs`.
  double estimate(double rawMs, double nowMs, double pitch, double periodMs);
  // Forgets the history (after a restart, a stall or a pitch change).
  void reset() { have_ = false; }

 private:
  // Weight of each new sample of t0 in the running average.
  static constexpr double kSmoothing = 0.1;
  bool have_ = false;
  bool synced_ = false;  // t0 has at least one sample
  double start_ = 0;     // estimated t0
  double lastRaw_ = 0;
  double lastNow_ = 0;
  double lastPitch_ = 1;
  double lastEstimate_ = 0;
};

}  // namespace platform::audio
