#include "platform/audio/PositionClock.h"

#include <algorithm>

namespace platform::audio {

double PositionClock::estimate(double rawMs, double nowMs, double pitch, double periodMs) {
  if (!(pitch > 0) || !(periodMs > 0)) return rawMs;
  if (!have_ || rawMs < lastRaw_ || nowMs < lastNow_ || pitch != lastPitch_) {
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
    start_ = synced_ ? start_ + kSmoothing * (sample - start_) : sample;
    synced_ = true;
  }
  lastRaw_ = rawMs;
  lastNow_ = nowMs;
  lastPitch_ = pitch;
  const double line = (nowMs - start_) * pitch;
  lastEstimate_ = std::max(lastEstimate_, std::clamp(line, rawMs, rawMs + periodMs * pitch));
  return lastEstimate_;
}

}  // namespace platform::audio
