// The play position carried on between a device's mixes: fed a raw offset
// that moves only at mix instants (jittered as a mixing thread is), read at
// frame times, it stays near the true line of time, the mixing thread's
// lead and delay averaged out; it is never more than half a period behind
// the raw offset nor one and a half ahead of it, and never goes back.
#include "platform/audio/PositionClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

using platform::audio::PositionClock;

namespace {

constexpr double kPeriod = 1024 * 1000.0 / 44100;  // 23.2 ms

// The raw offset of a device whose k-th mix comes at k x period + jitter(k)
// (wall ms from the start), each mix adding one period of source time at
// `pitch`; `start` is the source position the channel started at. The
// jitter stays within -6 ... 4 ms and is -1 ms on average, so the mixes lie
// around the line start + (wall + 1) x pitch.
// `rate` is the device clock's speed against ours: above 1 its mixes come
// sooner than our clock says a period lasts.
struct Device {
  double pitch = 1;
  double start = 0;
  double rate = 1;
  static constexpr double kMeanJitter = -1;
  static constexpr double kMaxJitter = 6;
  double jitter(int k) const { return 4.0 * std::sin(k * 1.7) - 1.0 * ((k * 7) % 3); }
  double raw(double wall) const {
    int mixes = 0;
    while ((mixes + 1) * kPeriod / rate + jitter(mixes + 1) <= wall) ++mixes;
    return start + mixes * kPeriod * pitch;
  }
  double truth(double wall) const { return start + (wall - kMeanJitter) * rate * pitch; }
};

// How far a clock read at the frames' wall times (ms from the start) strays
// from the true line, at worst after the first `settle` frames, and how far
// the raw offset alone does; every reading is checked to be within its
// bounds around the raw offset, and never going back.
struct Strays {
  double worst = 0, worstRaw = 0;
};
template <class WallOfFrame>
Strays readAtFrames(const Device& device, int frames, int settle, WallOfFrame&& wallOf) {
  PositionClock clock;
  Strays out;
  double last = -1;
  for (int frame = 0; frame < frames; ++frame) {
    const double wall = wallOf(frame);
    const double raw = device.raw(wall);
    const double got = clock.estimate(raw, 10000 + wall, device.pitch, kPeriod);
    EXPECT_GE(got, raw - kPeriod * device.pitch / 2 - 1e-9);
    EXPECT_LE(got, raw + 1.5 * kPeriod * device.pitch + 1e-9);
    EXPECT_GE(got, last) << "went back at frame " << frame;
    last = got;
    if (frame >= settle) {
      const double truth = device.truth(wall);
      out.worst = std::max(out.worst, std::fabs(got - truth));
      out.worstRaw = std::max(out.worstRaw, std::fabs(raw - truth));
    }
  }
  return out;
}

}  // namespace

TEST(PositionClockTest, FollowsTimeBetweenMixesWithinAFewMilliseconds) {
  for (double pitch : {1.0, 0.5, 2.0}) {
    // Ten seconds at 60 frames a second, after a second to settle.
    const Strays s = readAtFrames(Device{pitch, 1500}, 600, 60, [](int frame) { return frame * 1000.0 / 60 + 0.3; });
    // The mixing thread's lead and delay (up to 6 ms) are averaged out.
    EXPECT_LT(s.worst, 2.0 * pitch) << "pitch " << pitch;
    EXPECT_GT(s.worstRaw, 15.0 * pitch);  // what the raw offset alone would be off by
  }
}

// Frames longer than the device's period, as a frame the software renderer
// draws: 26 to 36 ms, never two readings within one mix. Each reading that
// shows a mix still places the latest mix within the last period.
TEST(PositionClockTest, FollowsTimeWhenFramesAreLongerThanAMix) {
  // The first reading comes anywhere between two mixes.
  struct Case {
    double pitch, first;
  };
  for (const Case c : {Case{1, 0.3}, Case{1, 8}, Case{1, 16}, Case{1, 22}, Case{0.5, 0.3}, Case{0.5, 16},
                       Case{0.5, 22}, Case{2, 0.3}, Case{2, 16}, Case{2, 22}}) {
    SCOPED_TRACE(c.first);
    // About twelve seconds, after two to settle.
    double wall = c.first;
    const Strays s = readAtFrames(Device{c.pitch, 1500}, 400, 60, [&wall](int frame) {
      uint32_t x = static_cast<uint32_t>(frame) * 2654435761u;
      x ^= x >> 13;
      return wall += 26 + x % 11;
    });
    EXPECT_LT(s.worst, 3.0 * c.pitch) << "pitch " << c.pitch;
  }
}

// A sound card's crystal runs a little fast or slow against ours: the line
// follows it (here a thousandth, ten times what cards are off by).
TEST(PositionClockTest, FollowsADeviceWhoseClockDriftsFromOurs) {
  for (double rate : {1.001, 0.999}) {
    SCOPED_TRACE(rate);
    // Twenty seconds at 60 frames a second, after two to settle.
    const Strays s =
        readAtFrames(Device{1, 1500, rate}, 1200, 120, [](int frame) { return frame * 1000.0 / 60 + 0.3; });
    EXPECT_LT(s.worst, 3.0);
  }
}

// A device that stops mixing (a stall, a device gone): the line runs on for
// no more than one and a half periods past its last mix, then waits.
TEST(PositionClockTest, StopsSoonAfterADeviceStopsMixing) {
  PositionClock clock;
  double raw = 0;
  for (int frame = 0; frame < 120; ++frame) {
    const double wall = frame * 1000.0 / 60;
    raw = Device{}.raw(wall);
    clock.estimate(raw, wall, 1, kPeriod);
  }
  double got = 0;
  for (int frame = 120; frame < 240; ++frame) got = clock.estimate(raw, frame * 1000.0 / 60, 1, kPeriod);
  EXPECT_NEAR(got, raw + 1.5 * kPeriod, 1e-9);
}

TEST(PositionClockTest, StartsOverWhenTheOffsetGoesBackOrThePitchChanges) {
  PositionClock clock;
  for (int i = 0; i < 30; ++i) clock.estimate(5000 + std::floor(i / 2.0) * kPeriod, i * 11.6, 1, kPeriod);
  // A seek back: the old line no longer holds; the new position is taken as it is.
  EXPECT_DOUBLE_EQ(clock.estimate(200, 30 * 11.6, 1, kPeriod), 200);
  EXPECT_NEAR(clock.estimate(200, 30 * 11.6 + 10, 1, kPeriod), 210, 1e-9);
  // A pitch change starts over as well.
  EXPECT_DOUBLE_EQ(clock.estimate(200, 30 * 11.6 + 12, 2, kPeriod), 200);
  // Without a known period or with a pitch that is no rate, the raw offset.
  EXPECT_DOUBLE_EQ(clock.estimate(300, 500, 1, 0), 300);
  EXPECT_DOUBLE_EQ(clock.estimate(300, 500, std::nan(""), kPeriod), 300);
}

// A device that stops mixing while its caller sees that it does not (the
// time since the last mix it saw is given): the line runs on with the clock
// through the stall instead of waiting. When the device mixes again, from
// where it stopped, what it plays is behind the line by the stall: the
// position goes back to it and follows it from there.
TEST(PositionClockTest, RunsOnWithTheClockThroughAStallAndFollowsTheDeviceWhenItMixesAgain) {
  constexpr double kStallFrom = 2000, kStallMs = 400;
  const Device device;
  // The device's raw offset: its mixes stop at kStallFrom and come again
  // kStallMs later, as they came before.
  auto raw = [&](double wall) {
    if (wall < kStallFrom) return device.raw(wall);
    if (wall < kStallFrom + kStallMs) return device.raw(kStallFrom);
    return device.raw(wall - kStallMs);
  };
  PositionClock clock;
  double seenRaw = -1, seenAt = 0, last = 0;
  for (int frame = 0; frame < 240; ++frame) {
    const double wall = frame * 1000.0 / 60 + 0.3;
    const double r = raw(wall);
    if (r != seenRaw) seenRaw = r, seenAt = wall;
    const double got = clock.estimate(r, 10000 + wall, 1, kPeriod, wall - seenAt);
    SCOPED_TRACE(frame);
    if (wall > 1000 && wall < kStallFrom + kStallMs) {
      EXPECT_NEAR(got, device.truth(wall), 3.0) << "the line stood still";
      EXPECT_GE(got, last);
    } else if (wall > kStallFrom + kStallMs + 2 * kPeriod) {
      // What the device plays, within the bounds of a mixing one.
      EXPECT_GE(got, r - kPeriod / 2 - 1e-9);
      EXPECT_LE(got, r + 1.5 * kPeriod + 1e-9) << "still ahead by the stall";
    }
    last = got;
  }
}
