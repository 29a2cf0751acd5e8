// The game's sound effects, decoded with the platform's own decoder: each
// key is in the library it is asked from, lasts as long as its use allows,
// starts at once, ends in silence, and the sounds that carry pitch carry the
// pitch their use needs (a rising count-in, four distinct note voices).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "tests/content/AudioCheck.h"
#include "tests/content/ContentEnv.h"
#include "tools/content/kit/Catalogue.h"

namespace {

using kit::Library;

struct Expected {
  std::string key;
  Library library;
  double minSeconds, maxSeconds;
  // The onset must come within this many milliseconds: sounds that mark a
  // moment (a hit, a tick, a click) start on their first samples.
  double onsetMs;
};

// The fastest built-in song's beat: the count-in before it plays one sound
// per beat at its starting tempo.
double shortestBeat() {
  double bpm = 0;
  for (const auto& song : kit::catalogue::kSongs) bpm = std::max(bpm, song.bpm);
  return 60.0 / bpm;
}

std::vector<Expected> expectedSounds() {
  std::vector<Expected> out{
      {"confirmMenu", Library::Default, 0.2, 1.5, 5},
      {"scrollMenu", Library::Default, 0.02, 0.25, 3},
      {"cancelMenu", Library::Default, 0.1, 0.8, 5},
      // The loading card slides out 4 s after it starts.
      {"brindlecast_intro", Library::Shared, 3.5, 4.5, 60},
      {"hitsound", Library::Default, 0.01, 0.15, 2},
      {"qxn_loss_sfx", Library::Default, 0.5, 3.0, 5},
      {"Lights_Shut_off", Library::Default, 0.3, 2.5, 5},
      {"dialogue", Library::Default, 0.01, 0.15, 3},
      {"dialogueClose", Library::Default, 0.05, 0.6, 20},
      {"pixelText", Library::Default, 0.01, 0.12, 3},
      {"clickText", Library::Default, 0.02, 0.3, 3},
      {"ANGRY_TEXT_BOX", Library::Default, 0.2, 1.0, 5},
      // The pixel-week intro whitens the screen 3.2 s to 4.8 s into it and
      // brings the dialogue back when it ends.
      {"Shadow_Dies", Library::Default, 4.8, 7.0, 40},
      {"Metronome_Tick", Library::Default, 0.01, 0.12, 2},
  };
  for (const char* suffix : {"", "-pixel"}) {
    for (const char* count : {"intro3", "intro2", "intro1"})
      out.push_back({std::string(count) + suffix, Library::Default, 0.08, shortestBeat(), 5});
    out.push_back({std::string("introGo") + suffix, Library::Default, 0.1, 1.0, 5});
  }
  for (int i = 1; i <= 3; ++i) {
    out.push_back({"missnote" + std::to_string(i), Library::Default, 0.1, 0.8, 5});
    out.push_back({"pauseMenu/scrollSound" + std::to_string(i), Library::Default, 0.02, 0.25, 3});
  }
  for (int i = 1; i <= 4; ++i) out.push_back({"GF_" + std::to_string(i), Library::Default, 0.08, 0.6, 30});
  // Three jingles play to their end; the fourth is followed by a 3.2 s timer.
  for (int i = 1; i <= 3; ++i) out.push_back({"titleJingle" + std::to_string(i), Library::Default, 1.5, 6.0, 10});
  out.push_back({"titleJingle4", Library::Default, 1.0, 3.2, 10});
  return out;
}

struct Decoded {
  platform::audio::PcmData pcm;
  std::vector<float> mono;  // the channels averaged
  double seconds() const { return double(pcm.frames()) / pcm.rate; }
};

Decoded decodeSound(const std::string& key, Library library) {
  Decoded d;
  const auto bytes = platform::FileSystem::readBytes(content_test::path(kit::soundPath(key, library)));
  if (!bytes) {
    ADD_FAILURE() << key << " is missing";
    return d;
  }
  std::string error;
  if (!audio_check::decode(*bytes, d.pcm, error)) {
    ADD_FAILURE() << key << " does not decode: " << error;
    return d;
  }
  d.mono.assign(size_t(d.pcm.frames()), 0.f);
  for (int c = 0; c < d.pcm.channels; ++c) {
    const auto ch = audio_check::channel(d.pcm, c);
    for (size_t i = 0; i < ch.size(); ++i) d.mono[i] += ch[i] / float(d.pcm.channels);
  }
  return d;
}

// The pitch (Hz) of samples [from, from + 0.06 s) of a sound, between 120
// and 1600 Hz: the shortest period whose self-similarity comes close to the
// best one (a period's multiples match nearly as well, and must not win).
double pitchAt(const Decoded& d, double from) {
  const int rate = d.pcm.rate;
  const size_t first = size_t(from * rate), count = size_t(0.06 * rate);
  const int minLag = rate / 1600, maxLag = rate / 120;
  const std::vector<double> score = audio_check::correlations(d.mono, first, count, minLag, maxLag);
  const double best = *std::max_element(score.begin() + minLag, score.end());
  for (int lag = minLag + 1; lag <= maxLag; ++lag) {
    const double a = score[size_t(lag - 1)], b = score[size_t(lag)], c = score[size_t(lag + 1)];
    if (b >= a && b >= c && b >= 0.9 * best) return rate / audio_check::refinedLag(score, lag, minLag);
  }
  return 0;
}

}  // namespace

TEST(SoundEffects, EveryKeyDecodesFromItsLibraryStartsAtOnceAndEndsInSilence) {
  for (const Expected& e : expectedSounds()) {
    SCOPED_TRACE(e.key);
    // A key asked from "shared" is only found in assets/shared/.
    EXPECT_EQ(content_test::exists(kit::soundPath(e.key, Library::Shared)), e.library == Library::Shared);
    const Decoded d = decodeSound(e.key, e.library);
    ASSERT_GT(d.pcm.frames(), 0);
    EXPECT_GE(d.pcm.rate, 22050);
    EXPECT_GE(d.seconds(), e.minSeconds);
    EXPECT_LE(d.seconds(), e.maxSeconds);

    float peak = 0.f;
    for (float v : d.mono) peak = std::max(peak, std::abs(v));
    EXPECT_GT(peak, 0.25f) << "too quiet to be heard at the game's volumes";
    EXPECT_LT(peak, 0.999f) << "clipped";

    const size_t onset = audio_check::firstAbove(d.mono, 0, 0.05f * peak);
    EXPECT_LE(double(onset) / d.pcm.rate * 1000.0, e.onsetMs);

    // The last 10 ms are silent and the very last samples are (near) zero,
    // so that stopping leaves no click.
    const size_t tail = size_t(0.01 * d.pcm.rate);
    ASSERT_GT(d.mono.size(), tail);
    EXPECT_LT(audio_check::rms(d.mono, d.mono.size() - tail, tail), 0.002);
    EXPECT_LT(std::abs(d.mono.back()), 0.003f);
  }
}

TEST(SoundEffects, TheCountInRisesAndGoIsItsBrightestBeat) {
  for (const char* suffix : {"", "-pixel"}) {
    SCOPED_TRACE(suffix);
    double last = 0;
    for (const char* count : {"intro3", "intro2", "intro1"}) {
      const double hz = pitchAt(decodeSound(std::string(count) + suffix, Library::Default), 0.05);
      EXPECT_GT(hz, last * 1.05) << count;
      last = hz;
    }
    // Go sounds the octave above 3, with more than one note in it.
    const Decoded three = decodeSound(std::string("intro3") + suffix, Library::Default);
    const Decoded go = decodeSound(std::string("introGo") + suffix, Library::Default);
    const double root = pitchAt(three, 0.05);
    const double window = 0.08;
    const size_t at = size_t(0.04 * go.pcm.rate), count = size_t(window * go.pcm.rate);
    const double octave = audio_check::amplitudeAt(go.mono, root * 2, go.pcm.rate, at, count);
    const double third = audio_check::amplitudeAt(go.mono, root * 2 * std::pow(2.0, 4 / 12.0), go.pcm.rate, at, count);
    const double between = audio_check::amplitudeAt(go.mono, root * 2 * std::pow(2.0, 2 / 12.0), go.pcm.rate, at, count);
    EXPECT_GT(octave, 3 * between);
    EXPECT_GT(third, 3 * between);
  }
}

TEST(SoundEffects, VariantsAreDistinctSounds) {
  // Drawn at random for variety: each must differ from the others, and the
  // girlfriend's four note voices must sound four different pitches.
  for (const char* family : {"missnote", "pauseMenu/scrollSound"}) {
    std::map<std::string, std::string> seen;
    for (int i = 1; i <= 3; ++i) {
      const std::string key = family + std::to_string(i);
      const auto bytes = content_test::text(kit::soundPath(key));
      ASSERT_TRUE(bytes) << key;
      EXPECT_TRUE(seen.emplace(*bytes, key).second) << key << " is a copy of " << seen[*bytes];
    }
  }
  std::vector<double> pitches;
  for (int i = 1; i <= 4; ++i) pitches.push_back(pitchAt(decodeSound("GF_" + std::to_string(i), Library::Default), 0.07));
  for (size_t a = 0; a < pitches.size(); ++a)
    for (size_t b = a + 1; b < pitches.size(); ++b)
      EXPECT_GT(std::abs(std::log2(pitches[a] / pitches[b])), 1.5 / 12) << "GF_" << a + 1 << " and GF_" << b + 1;
}

TEST(SoundEffects, ThePlainAndThePixelCountInsPlayAtOneLoudness) {
  // Each beat of the count-in sounds as loud in either look, and the beats
  // of one count-in as loud as each other.
  std::vector<double> levels;
  for (const char* count : {"intro3", "intro2", "intro1", "introGo"}) {
    SCOPED_TRACE(count);
    const double plain = audio_check::loudness(decodeSound(count, Library::Default).pcm);
    const double pixel = audio_check::loudness(decodeSound(std::string(count) + "-pixel", Library::Default).pcm);
    EXPECT_NEAR(plain, pixel, 1.5);
    levels.push_back(plain);
    levels.push_back(pixel);
  }
  const auto [quietest, loudest] = std::minmax_element(levels.begin(), levels.end());
  EXPECT_LT(*loudest - *quietest, 3.0);
}
