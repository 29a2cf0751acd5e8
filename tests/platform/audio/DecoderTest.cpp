// The sound decoders on files made here: chained Ogg Vorbis streams of
// different layouts and rates, and headers whose fields lie about the rate or
// the length. Expected values come from the signals the test synthesizes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/Sound.h"
#include "platform/audio/Decoder.h"
#include "platform/audio/Encoder.h"
#include "tests/fixtures/TraceCapture.h"

using namespace platform;
using platform::audio::PcmData;

namespace {

// A sine of `freq` Hz with one amplitude per channel.
PcmData tone(int rate, double seconds, std::vector<double> amplitudes, double freq = 441.0) {
  PcmData p;
  p.channels = int(amplitudes.size());
  p.rate = rate;
  const int64_t frames = int64_t(std::llround(seconds * rate));
  p.samples.resize(size_t(frames) * amplitudes.size());
  for (int64_t i = 0; i < frames; ++i)
    for (size_t c = 0; c < amplitudes.size(); ++c)
      p.samples[size_t(i) * amplitudes.size() + c] =
          int16_t(std::lround(amplitudes[c] * 32767 * std::sin(2 * M_PI * freq * double(i) / rate)));
  return p;
}

audio::SharedBytes shared(std::vector<uint8_t> bytes) {
  return std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
}

// Two streams one after the other, each with its own serial number.
std::vector<uint8_t> chain(const PcmData& a, const PcmData& b) {
  std::vector<uint8_t> out = audio::encodeVorbis(a, 0.4f, {}, 1);
  std::vector<uint8_t> second = audio::encodeVorbis(b, 0.4f, {}, 2);
  out.insert(out.end(), second.begin(), second.end());
  return out;
}

double peak(const std::vector<int16_t>& s, int channels, int channel, int64_t from, int64_t to) {
  double m = 0;
  for (int64_t i = from; i < to; ++i) m = std::max(m, std::fabs(s[size_t(i * channels + channel)] / 32767.0));
  return m;
}

int zeroCrossings(const std::vector<int16_t>& s, int channels, int channel, int64_t from, int64_t to) {
  int n = 0;
  for (int64_t i = from + 1; i < to; ++i)
    n += (s[size_t((i - 1) * channels + channel)] < 0) != (s[size_t(i * channels + channel)] < 0);
  return n;
}

// ---- Ogg page surgery: the page checksum is CRC-32 (0x04C11DB7, MSB first,
// no reflection, initial 0) over the page with its checksum field zeroed.
uint32_t oggCrc(const uint8_t* p, size_t n) {
  uint32_t crc = 0;
  for (size_t i = 0; i < n; ++i) {
    crc ^= uint32_t(p[i]) << 24;
    for (int b = 0; b < 8; ++b) crc = crc & 0x80000000u ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
  }
  return crc;
}

struct Page {
  size_t start, headerSize, size;
};

std::vector<Page> pages(const std::vector<uint8_t>& f) {
  std::vector<Page> out;
  for (size_t pos = 0; pos + 27 <= f.size();) {
    size_t segs = f[pos + 26], body = 0;
    for (size_t i = 0; i < segs; ++i) body += f[pos + 27 + i];
    out.push_back({pos, 27 + segs, 27 + segs + body});
    pos += 27 + segs + body;
  }
  return out;
}

void reseal(std::vector<uint8_t>& f, const Page& p) {
  std::memset(&f[p.start + 22], 0, 4);
  uint32_t crc = oggCrc(&f[p.start], p.size);
  for (int i = 0; i < 4; ++i) f[p.start + 22 + size_t(i)] = uint8_t(crc >> (8 * i));
}

// The identification header's sample rate (first packet, byte 12) and the
// last page's granule position, which gives the stream's length.
std::vector<uint8_t> withHeader(std::vector<uint8_t> f, uint32_t rate, int64_t lastGranule) {
  auto ps = pages(f);
  const Page& first = ps.front();
  for (int i = 0; i < 4; ++i) f[first.start + first.headerSize + 12 + size_t(i)] = uint8_t(rate >> (8 * i));
  reseal(f, first);
  if (lastGranule >= 0) {
    const Page& last = ps.back();
    for (int i = 0; i < 8; ++i) f[last.start + 6 + size_t(i)] = uint8_t(uint64_t(lastGranule) >> (8 * i));
    reseal(f, last);
  }
  return f;
}

}  // namespace

// Each case chains a first stream and a second one of another layout or rate;
// the file plays in the first one's layout and rate, the second stream keeping
// its pitch, level and duration.
TEST(DecoderTest, ChainedStreamsPlayInTheFirstStreamsLayoutAndRate) {
  struct Case {
    const char* name;
    PcmData a, b;
    std::vector<double> expectedLevels;  // of the second stream, per output channel
  } cases[] = {
      {"stereo then mono at half the rate", tone(44100, 0.5, {0.5, 0.5}), tone(22050, 0.5, {0.4}), {0.4, 0.4}},
      {"mono then stereo", tone(44100, 0.5, {0.5}), tone(44100, 0.5, {0.6, 0.2}), {0.4}},
      {"stereo then mono", tone(44100, 0.5, {0.5, 0.3}), tone(44100, 0.5, {0.3}), {0.3, 0.3}},
      {"mono then stereo at a higher rate", tone(22050, 0.5, {0.5}), tone(48000, 0.5, {0.2, 0.2}), {0.2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto bytes = shared(chain(c.a, c.b));
    std::string error;
    auto whole = audio::openDecoder(bytes, error);
    ASSERT_TRUE(whole) << error;
    const int channels = c.a.channels, rate = c.a.rate;
    EXPECT_EQ(whole->channels(), channels);
    EXPECT_EQ(whole->rate(), rate);
    // Half a second at the first stream's rate, twice.
    EXPECT_NEAR(double(whole->frames()), rate * 1.0, 2.0);
    PcmData pcm;
    ASSERT_TRUE(audio::decodeAll(*whole, pcm, error)) << error;
    ASSERT_EQ(pcm.frames(), whole->frames());

    // The streamed path, in reads of an odd size, gives the same samples.
    auto streamed = audio::openDecoder(bytes, error);
    std::vector<int16_t> read;
    std::vector<int16_t> block(size_t(333) * size_t(channels));
    for (int n; (n = streamed->read(block.data(), 333)) > 0;)
      read.insert(read.end(), block.begin(), block.begin() + n * channels);
    EXPECT_EQ(read, pcm.samples);

    // The middle of the second stream: its level, and its pitch counted in
    // zero crossings (two per cycle of 441 Hz over 0.3 s).
    const int64_t from = int64_t(rate * 0.6), to = int64_t(rate * 0.9);
    for (int ch = 0; ch < channels; ++ch) {
      EXPECT_NEAR(peak(pcm.samples, channels, ch, from, to), c.expectedLevels[size_t(ch)], 0.03) << "channel " << ch;
      EXPECT_NEAR(zeroCrossings(pcm.samples, channels, ch, from, to), 2 * 441 * 0.3, 3) << "channel " << ch;
    }
    // And the first stream is untouched.
    EXPECT_NEAR(peak(pcm.samples, channels, 0, int64_t(rate * 0.1), int64_t(rate * 0.4)), 0.5,
                0.03);

    // Seeking into the second stream reads what a whole decode holds there.
    auto seeking = audio::openDecoder(bytes, error);
    const int64_t target = int64_t(rate * 0.7) + 17;
    ASSERT_TRUE(seeking->seek(target));
    ASSERT_EQ(seeking->read(block.data(), 100), 100);
    for (int i = 0; i < 100 * channels; ++i)
      ASSERT_NEAR(block[size_t(i)], pcm.samples[size_t(target * channels + i)], 2) << "sample " << i;
  }
}

TEST(DecoderTest, AChainedFilePlaysThroughASound) {
  Ref<Sound> s = Sound::fromBytes(chain(tone(44100, 0.5, {0.5, 0.5}), tone(22050, 0.5, {0.4})), "chained.ogg");
  ASSERT_TRUE(s->hasData());
  EXPECT_EQ(s->channels(), 2);
  EXPECT_NEAR(s->length(), 1000, 1);
  auto pcm = s->decodePcm();
  EXPECT_NEAR(peak(pcm->samples, 2, 1, 44100 * 6 / 10, 44100 * 9 / 10), 0.4, 0.03);
}

// Header fields are content: a rate outside what a sound may have, or a length
// longer than a sound may be, refuses the file with a diagnostic.
TEST(DecoderTest, HeadersClaimingImpossibleRatesOrLengthsAreRefused) {
  // Three seconds span several pages, so the last page's granule position is
  // the stream's length (a stream in one page starts at its end minus its size).
  const std::vector<uint8_t> ogg = audio::encodeVorbis(tone(44100, 3.0, {0.5}));
  ASSERT_GE(pages(ogg).size(), 4u);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    bool accepted;
    int length;  // ms, when accepted
  } cases[] = {
      {"as encoded", ogg, true, 3000},
      {"the highest rate", withHeader(ogg, 384000, -1), true, 3 * 44100 * 1000 / 384000},
      {"one above the highest rate", withHeader(ogg, 384001, -1), false, 0},
      {"2e9 Hz with a large last granule", withHeader(ogg, 2000000000u, int64_t(1) << 34), false, 0},
      {"3e9 Hz", withHeader(ogg, 3000000000u, -1), false, 0},
      {"a granule past 24 days", withHeader(ogg, 44100, int64_t(44100) * 3600 * 24 * 25), false, 0},
      {"a granule near the top of 64 bits", withHeader(ogg, 44100, int64_t(1) << 62), false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    auto d = audio::openDecoder(shared(c.bytes), error);
    EXPECT_EQ(bool(d), c.accepted) << error;
    if (d) {
      EXPECT_GT(d->rate(), 0);
    } else {
      EXPECT_FALSE(error.empty());
    }

    TraceCapture traces;
    Ref<Sound> s = Sound::fromBytes(c.bytes, "header.ogg");
    EXPECT_EQ(s->hasData(), c.accepted);
    EXPECT_EQ(s->length(), c.length);
    EXPECT_EQ(traces.empty(), c.accepted);
  }
}

// A WAVE file at 1 Hz holding more frames than 24 days of it: the length in
// milliseconds would not fit, so the file is refused.
TEST(DecoderTest, WaveLongerThanASoundMayBeIsRefused) {
  PcmData p;
  p.channels = 1;
  p.rate = 1;
  p.samples.assign(2147484, 100);
  std::string error;
  EXPECT_FALSE(audio::openDecoder(shared(audio::encodeWave(p)), error));
  EXPECT_NE(error.find("longer"), std::string::npos) << error;
  p.samples.resize(2147483);
  EXPECT_TRUE(audio::openDecoder(shared(audio::encodeWave(p)), error)) << error;
}

// A header claiming a long stream while the data holds three seconds:
// decoding it whole gives what it holds and says it ended early.
TEST(DecoderTest, DecodingWholeTrustsTheDataNotTheClaimedLength) {
  auto bytes = shared(withHeader(audio::encodeVorbis(tone(44100, 3.0, {0.5})), 44100, int64_t(44100) * 3600 * 10));
  std::string error;
  auto d = audio::openDecoder(bytes, error);
  ASSERT_TRUE(d) << error;
  PcmData pcm;
  EXPECT_FALSE(audio::decodeAll(*d, pcm, error));
  EXPECT_NE(error.find("ended early"), std::string::npos) << error;
  EXPECT_NEAR(double(pcm.frames()), 3 * 44100, 2048);
  EXPECT_LT(pcm.samples.capacity(), size_t(44100) * 3600);
}

// A chained file whose later link claims a rate far below the first one's:
// resampled, a few KB of it would decode to hours. Links need a rate a Vorbis
// encoder writes (8 000 Hz and up), whichever place they hold in the chain.
TEST(DecoderTest, StreamsBelowTheLowestVorbisRateAreRefusedInAnyLink) {
  const std::vector<uint8_t> first = audio::encodeVorbis(tone(44100, 0.5, {0.5, 0.5}), 0.4f, {}, 1);
  const std::vector<uint8_t> second = audio::encodeVorbis(tone(22050, 0.5, {0.4}), 0.4f, {}, 2);
  auto join = [](std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    bool accepted;
  } cases[] = {
      {"second link at 1 Hz", join(first, withHeader(second, 1, -1)), false},
      {"second link at 7 999 Hz", join(first, withHeader(second, 7999, -1)), false},
      {"second link at 8 000 Hz", join(first, withHeader(second, 8000, -1)), true},
      {"first link at 1 Hz", join(withHeader(first, 1, -1), second), false},
      {"a lone stream at 4 000 Hz", withHeader(second, 4000, -1), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    auto d = audio::openDecoder(shared(c.bytes), error);
    EXPECT_EQ(bool(d), c.accepted) << error;
    if (!d) {
      EXPECT_NE(error.find("Hz"), std::string::npos) << error;
    }
    if (d) {
      // The second link's 0.5 s (11 025 samples at 22 050 Hz read as 8 000 Hz
      // last 1.378 s) in the first link's rate.
      EXPECT_NEAR(double(d->frames()), 44100 * 0.5 + 11025.0 * 44100 / 8000, 1100);
    }
    TraceCapture traces;
    Ref<Sound> s = Sound::fromBytes(c.bytes, "chained.ogg");
    EXPECT_EQ(s->hasData(), c.accepted);
    EXPECT_EQ(traces.empty(), c.accepted);
  }
}

// A whole decode keeps at most the samples it is allowed: past them it stops,
// keeps the start of the sound unchanged and says it cut the sound.
TEST(DecoderTest, DecodingWholeStopsAtTheSampleBound) {
  auto bytes = shared(audio::encodeVorbis(tone(44100, 3.0, {0.5, 0.3})));
  std::string error;
  auto full = audio::openDecoder(bytes, error);
  ASSERT_TRUE(full) << error;
  PcmData all;
  ASSERT_TRUE(audio::decodeAll(*full, all, error)) << error;
  ASSERT_NEAR(double(all.frames()), 3 * 44100, 2);
  const int64_t total = int64_t(all.samples.size());
  struct Case {
    const char* name;
    int64_t maxSamples;
    bool whole;
    int64_t frames;
  } cases[] = {
      {"one second", 2 * 44100, false, 44100},
      {"an odd sample count", 2 * 1000 + 1, false, 1000},
      {"exactly the sound", total, true, total / 2},
      {"more than the sound", total + 4096, true, total / 2},
      {"nothing", 0, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto d = audio::openDecoder(bytes, error);
    ASSERT_TRUE(d) << error;
    PcmData pcm;
    error.clear();
    EXPECT_EQ(audio::decodeAll(*d, pcm, error, c.maxSamples), c.whole) << error;
    EXPECT_EQ(pcm.frames(), c.frames);
    if (!c.whole) {
      EXPECT_NE(error.find("cut"), std::string::npos) << error;
    }
    EXPECT_TRUE(std::equal(pcm.samples.begin(), pcm.samples.end(), all.samples.begin()));
  }
}
