// The music outside songs, decoded by the platform's decoder from where the
// game looks for it: loops repeat without a jump at the seam, jingles ring
// out, and the note-offset screen's loop beats at exactly 128 BPM from 0 ms.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/fs/FileSystem.h"
#include "tests/content/AudioCheck.h"
#include "tests/content/ContentEnv.h"
#include "tools/content/kit/Content.h"

namespace {

constexpr int kRate = 44100;

struct Piece {
  const char* key;
  kit::Library library;
  bool loop;
};

// The music keys the screens play, and the library each is asked for in.
const Piece kPieces[] = {
    {"ombrivo", kit::Library::Default, true},        {"quenlow", kit::Library::Default, true},
    {"velloran", kit::Library::Default, true},       {"oldPlazmo", kit::Library::Shared, true},
    {"modernPlazmo", kit::Library::Shared, true},    {"gameOver", kit::Library::Default, true},
    {"gameOverEnd", kit::Library::Default, false},   {"sketchgameOver", kit::Library::Default, true},
    {"sketchgameOverEnd", kit::Library::Default, false}, {"offsetSong", kit::Library::Default, true},
    {"pixelCalm", kit::Library::Default, true},      {"pixelCalmScary", kit::Library::Default, true},
};

bool decodeMusic(const Piece& p, platform::audio::PcmData& pcm) {
  auto bytes = platform::FileSystem::readBytes(content_test::path(kit::musicPath(p.key, p.library)));
  if (!bytes) return false;
  std::string error;
  return audio_check::decode(*bytes, pcm, error);
}

TEST(MusicTracks, EveryTrackDecodesWhereItIsLookedUpAndLoopsJoinWithoutAJump) {
  for (const Piece& p : kPieces) {
    SCOPED_TRACE(p.key);
    platform::audio::PcmData pcm;
    ASSERT_TRUE(decodeMusic(p, pcm)) << kit::musicPath(p.key, p.library);
    EXPECT_EQ(pcm.rate, kRate);
    const double seconds = double(pcm.frames()) / kRate;
    for (int c = 0; c < pcm.channels; ++c) {
      const auto s = audio_check::channel(pcm, c);
      const size_t edge = size_t(kRate * 0.05);
      EXPECT_GT(audio_check::rms(s, 0, s.size()), 0.02) << "next to silent";
      if (p.loop) {
        EXPECT_GE(seconds, 8.0);
        // Across the seam the wave steps no further than it does elsewhere:
        // no click where the loop starts over.
        double largest = 0;
        for (size_t i = 1; i < s.size(); ++i) largest = std::max(largest, double(std::abs(s[i] - s[i - 1])));
        EXPECT_LE(std::abs(s.front() - s.back()), std::max(0.02, 0.5 * largest));
        // The music goes on to the end: its last second is not a fade out.
        const size_t second = size_t(kRate);
        EXPECT_GT(audio_check::rms(s, s.size() - second, second), 0.3 * audio_check::rms(s, 0, s.size()));
      } else {
        EXPECT_GE(seconds, 1.5);
        EXPECT_LE(seconds, 6.0);
        EXPECT_LT(audio_check::rms(s, s.size() - edge, edge), 0.01) << "cut off instead of ringing out";
      }
    }
  }
}

TEST(MusicTracks, TheOffsetLoopBeatsAt128BpmFromTheStart) {
  platform::audio::PcmData pcm;
  ASSERT_TRUE(decodeMusic(kPieces[9], pcm));
  const auto s = audio_check::channel(pcm, 0);
  const double beatMs = 60000.0 / 128.0;  // 468.75
  // A whole number of beats long, so that the beat carries on over the seam.
  const double beats = double(s.size()) * 1000.0 / kRate / beatMs;
  EXPECT_NEAR(beats, std::round(beats), 1.0 / beatMs);
  EXPECT_GE(std::round(beats), 16);

  // Onsets: the energy of the wave's change (which brings out the bright
  // click) in 2 ms hops, rising from quiet to loud.
  const size_t hop = size_t(kRate * 0.002);
  std::vector<double> energy;
  for (size_t at = 1; at + hop < s.size(); at += hop) {
    double e = 0;
    for (size_t i = at; i < at + hop; ++i) e += double(s[i] - s[i - 1]) * (s[i] - s[i - 1]);
    energy.push_back(e);
  }
  const double loudest = *std::max_element(energy.begin(), energy.end());
  std::vector<double> onsetsMs;
  bool armed = true;
  for (size_t i = 0; i < energy.size(); ++i) {
    if (armed && energy[i] > 0.2 * loudest) {
      onsetsMs.push_back(double(i * hop) * 1000.0 / kRate);
      armed = false;
    } else if (energy[i] < 0.02 * loudest) {
      armed = true;
    }
  }
  ASSERT_EQ(onsetsMs.size(), size_t(std::round(beats))) << "one click per beat";
  EXPECT_LT(onsetsMs.front(), 5.0);
  for (size_t i = 0; i < onsetsMs.size(); ++i) EXPECT_NEAR(onsetsMs[i], i * beatMs, 4.0) << "beat " << i;
  // The period, measured over the whole loop.
  const double period = (onsetsMs.back() - onsetsMs.front()) / double(onsetsMs.size() - 1);
  EXPECT_NEAR(period, beatMs, 0.3);
}

}  // namespace
