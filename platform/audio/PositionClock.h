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
// and the samples' mean estimates it (a running average once there are many,
// so that a device clock drifting from ours is followed). The position
// reported is that line, kept within half a period behind the raw offset and
// one and a half periods ahead of it (the mixing thread runs a little early
// or late: the line holds through that, not through a stalled device), and
// never going back while the raw offset does not.
//
// An output that stops mixing (a sound server that stalls) leaves the raw
// offset standing: for as long as no mix has been seen, the line may run
// that much further ahead of it, so the position keeps to the clock instead
// of standing still. Once the output mixes again, the offset is behind the
// line by the stall: a position well past what a mixing output allows goes
// back to the offset (what is heard from then on).

namespace platform::audio {

class PositionClock {
 public:
  // The position (ms) to report for a raw reading `rawMs` taken at `nowMs`
  // on a steady clock, at `pitch`, when the device mixes every `periodMs`
  // and has not been seen mixing for `unmixedMs`.
  double estimate(double rawMs, double nowMs, double pitch, double periodMs, double unmixedMs = 0);
  // Where the line stands at `nowMs`, never before the position last
  // reported; `fallback` without a history.
  double lineAt(double nowMs, double fallback) const;
  // Forgets the history (after a restart, a stall or a pitch change).
  void reset() { have_ = false; }

 private:
  // The least weight of a new sample of t0: the mean of the first fifty
  // samples (a second or so of mixes), then a running average that forgets
  // a sample in about as many.
  static constexpr double kMinWeight = 0.02;
  // How much further than its mixes the line may stray from the raw offset,
  // as a share of a period: the mixing thread's own lead or delay.
  static constexpr double kSlackShare = 0.5;
  bool have_ = false;
  bool synced_ = false;  // t0 has at least one sample
  int samples_ = 0;      // samples of t0 in the estimate
  double start_ = 0;     // estimated t0
  double lastRaw_ = 0;
  double lastNow_ = 0;
  double lastPitch_ = 1;
  double lastEstimate_ = 0;
};

}  // namespace platform::audio
