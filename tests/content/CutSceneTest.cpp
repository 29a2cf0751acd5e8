// The story week's cut-scene as a file: an Ogg stream of 1280 × 720 Theora
// pictures at 24 a second and stereo 44.1 kHz Vorbis sound, about three
// seconds long and small. Read page by page from the Ogg format's own layout.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tests/content/ContentEnv.h"

namespace {

struct Stream {
  std::vector<uint8_t> firstPacket;  // the identification header
  int64_t lastGranule = -1;
  int pages = 0;
};

// Every logical stream by serial number, from the pages of `bytes`.
std::map<uint32_t, Stream> readOgg(const std::vector<uint8_t>& bytes) {
  std::map<uint32_t, Stream> streams;
  size_t at = 0;
  auto le = [&](size_t from, int n) {
    uint64_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = v << 8 | bytes[from + size_t(i)];
    return v;
  };
  while (at + 27 <= bytes.size()) {
    if (std::string(bytes.begin() + ptrdiff_t(at), bytes.begin() + ptrdiff_t(at) + 4) != "OggS") {
      ADD_FAILURE() << "no page starts at byte " << at;
      break;
    }
    const bool first = bytes[at + 5] & 2;
    const int64_t granule = int64_t(le(at + 6, 8));
    const uint32_t serial = uint32_t(le(at + 14, 4));
    const int segments = bytes[at + 26];
    size_t body = 0;
    for (int i = 0; i < segments; ++i) body += bytes[at + 27 + size_t(i)];
    const size_t start = at + 27 + size_t(segments);
    Stream& s = streams[serial];
    ++s.pages;
    if (first) s.firstPacket.assign(bytes.begin() + ptrdiff_t(start), bytes.begin() + ptrdiff_t(start + body));
    if (granule >= 0) s.lastGranule = granule;
    at = start + body;
  }
  EXPECT_EQ(at, bytes.size()) << "the file ends inside a page";
  return streams;
}

TEST(CutSceneTest, TheWeeksFilmIsTheoraPicturesAndVorbisSoundOfThreeSeconds) {
  std::ifstream in(content_test::path("assets/videos/lamplight-intro.ogv"), std::ios::binary);
  ASSERT_TRUE(in) << "the film is missing";
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_LT(bytes.size(), 1u << 20) << "kept small";
  const std::map<uint32_t, Stream> streams = readOgg(bytes);
  ASSERT_EQ(streams.size(), 2u);
  const Stream *video = nullptr, *sound = nullptr;
  for (const auto& [serial, s] : streams) {
    const std::string kind(s.firstPacket.begin() + 1, s.firstPacket.begin() + 7);
    if (s.firstPacket[0] == 0x80 && kind == "theora") video = &s;
    if (s.firstPacket[0] == 0x01 && kind == "vorbis") sound = &s;
  }
  ASSERT_TRUE(video && sound);
  // Theora's identification header: frame size in 16-pixel blocks, picture
  // size, then frames per second as a fraction (all big-endian).
  const std::vector<uint8_t>& t = video->firstPacket;
  auto be = [&](size_t from, int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = v << 8 | t[from + size_t(i)];
    return v;
  };
  EXPECT_EQ(be(10, 2), 1280u / 16);
  EXPECT_EQ(be(12, 2), 720u / 16);
  EXPECT_EQ(be(14, 3), 1280u);
  EXPECT_EQ(be(17, 3), 720u);
  EXPECT_EQ(be(22, 4), 24u);
  EXPECT_EQ(be(26, 4), 1u);
  // Vorbis's: two channels at 44100 Hz (little-endian).
  const std::vector<uint8_t>& v = sound->firstPacket;
  EXPECT_EQ(v[11], 2);
  EXPECT_EQ(uint32_t(v[12] | v[13] << 8 | v[14] << 16 | v[15] << 24), 44100u);
  // The sound's last sample marks the length: three seconds.
  EXPECT_NEAR(double(sound->lastGranule) / 44100, 3.0, 0.05);
  EXPECT_GT(video->pages, 10);
}

}  // namespace
