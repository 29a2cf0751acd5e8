#include "platform/audio/PositionClock.h"

#include <algorithm>

namespace platform::audio {

double PositionClock::estimate(double rawMs, double nowMs, double pitch, double periodMs, double unmixedMs) {
  if (!(pitch > 0) || !(periodMs > 0)) return rawMs;
  if (!(unmixedMs > 0)) unmixedMs = 0;
  // Mixing again after a stall that carried the line well ahead of the
  // offset: from here on the offset is what is heard.
  const bool resumed = unmixedMs == 0 && have_ && lastEstimate_ > rawMs + (2 * periodMs + kSlackShare * periodMs) * pitch;
  if (!have_ || resumed || rawMs < lastRaw_ || nowMs < lastNow_ || pitch != lastPitch_) {
    have_ = true;
    synced_ = false;
    start_ = nowMs - rawMs / pitch;
    lastEstimate_ = rawMs;
  } else if (rawMs != lastRaw_) {
    // A mix since the last reading: the latest one came after that reading
    // and, mixes coming a period apart, within the last period. The middle
    // of that span gives a sample of t0. Frames longer than a period (a
    // frame the software renderer draws) still give one at every mix seen,
    // their phases against the mixes spread, and the average finds the line.
    const double from = std::max(lastNow_, nowMs - periodMs);
    const double sample = (from + nowMs) * 0.5 - rawMs / pitch;
    // The plain mean of the samples so far, until it has enough of them
    // that a sample's weight falls to the floor; from then on a running
    // average, which still follows a device whose clock drifts from ours.
    samples_ = synced_ ? samples_ + 1 : 1;
    start_ += std::max(1.0 / samples_, kMinWeight) * (sample - start_);
    synced_ = true;
  }
  lastRaw_ = rawMs;
  lastNow_ = nowMs;
  lastPitch_ = pitch;
  const double line = (nowMs - start_) * pitch;
  // Between two mixes the line runs up to a period ahead of the raw offset;
  // a mixing thread that runs early or late moves the offset by its lead or
  // its delay, so the line is kept up to half a period further either way.
  // Past that the device is taken at its word (it skipped), unless it has
  // not mixed for a while: then the line runs on that much further.
  const double slack = kSlackShare * periodMs * pitch;
  lastEstimate_ =
      std::max(lastEstimate_, std::clamp(line, rawMs - slack, rawMs + (periodMs + unmixedMs) * pitch + slack));
  return lastEstimate_;
}

double PositionClock::lineAt(double nowMs, double fallback) const {
  if (!have_) return fallback;
  return std::max(lastEstimate_, (nowMs - start_) * lastPitch_);
}

}  // namespace platform::audio
