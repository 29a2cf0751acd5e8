// The story week's cut-scene as a file: an Ogg stream of 1280 × 720 Theora
// pictures at 24 a second and stereo 44.1 kHz Vorbis sound, about three
// seconds long and small. Read page by page from the Ogg format's own layout.
// Beside it, for the tests, the same pictures at 640 × 360 as H.264 in MP4,
// read box by box.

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

// The boxes of an ISO media file from `from` to `to`: type and where its
// body lies.
struct Box {
  std::string type;
  size_t body, end;
};

std::vector<Box> boxes(const std::vector<uint8_t>& bytes, size_t from, size_t to) {
  std::vector<Box> out;
  while (from + 8 <= to) {
    const size_t size = size_t(bytes[from]) << 24 | size_t(bytes[from + 1]) << 16 | size_t(bytes[from + 2]) << 8 |
                        bytes[from + 3];
    if (size < 8 || from + size > to) {
      ADD_FAILURE() << "a box at byte " << from << " runs past its parent";
      break;
    }
    out.push_back({std::string(bytes.begin() + ptrdiff_t(from) + 4, bytes.begin() + ptrdiff_t(from) + 8), from + 8,
                   from + size});
    from += size;
  }
  return out;
}

const Box* find(const std::vector<Box>& list, const std::string& type) {
  for (const Box& b : list)
    if (b.type == type) return &b;
  return nullptr;
}

TEST(CutSceneTest, TheTestsMp4FilmIsH264PicturesOfThreeSeconds) {
  std::ifstream in(content_test::path("test-content/mods/videos/lamplight-intro.mp4"), std::ios::binary);
  ASSERT_TRUE(in) << "the MP4 film is missing";
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_LT(bytes.size(), 256u << 10) << "kept small";
  auto be = [&](size_t from, int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = v << 8 | bytes[from + size_t(i)];
    return v;
  };
  const std::vector<Box> top = boxes(bytes, 0, bytes.size());
  ASSERT_FALSE(top.empty());
  EXPECT_EQ(top.front().type, "ftyp");
  ASSERT_TRUE(find(top, "mdat"));
  const Box* moov = find(top, "moov");
  ASSERT_TRUE(moov);
  const std::vector<Box> movie = boxes(bytes, moov->body, moov->end);
  // The movie header (version 0): time scale, then duration in its units.
  const Box* mvhd = find(movie, "mvhd");
  ASSERT_TRUE(mvhd);
  EXPECT_NEAR(double(be(mvhd->body + 16, 4)) / be(mvhd->body + 12, 4), 3.0, 0.05);
  // One track, of pictures alone: trak > mdia > minf > stbl > stsd > avc1.
  int tracks = 0;
  for (const Box& b : movie) tracks += b.type == "trak";
  EXPECT_EQ(tracks, 1);
  const Box* trak = find(movie, "trak");
  ASSERT_TRUE(trak);
  // Each level's list is gone with the next: the box found is kept by value.
  Box box = *trak;
  for (const char* inner : {"mdia", "minf", "stbl"}) {
    const std::vector<Box> children = boxes(bytes, box.body, box.end);
    const Box* child = find(children, inner);
    ASSERT_TRUE(child) << inner;
    box = *child;
  }
  const std::vector<Box> table = boxes(bytes, box.body, box.end);
  const Box* stsd = find(table, "stsd");
  ASSERT_TRUE(stsd);
  // The sample description: version and flags, entry count, then the entry.
  const std::vector<Box> entries = boxes(bytes, stsd->body + 8, stsd->end);
  const Box* avc1 = find(entries, "avc1");
  ASSERT_TRUE(avc1) << "H.264 pictures";
  EXPECT_EQ(be(avc1->body + 24, 2), 640u);
  EXPECT_EQ(be(avc1->body + 26, 2), 360u);
  // 72 pictures: the sample sizes' count.
  const Box* stsz = find(table, "stsz");
  ASSERT_TRUE(stsz);
  EXPECT_EQ(be(stsz->body + 8, 4), 72u);
}

}  // namespace
