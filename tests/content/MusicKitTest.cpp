// The sound kit the content programs compose with: oscillators at their
// pitch and free of aliasing, envelopes, filters, the sung voice, drums,
// mixing, limiting and Ogg output read back by the platform's decoder; and
// the score's tempo map, whose beat times every chart and audio file share.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>
#include <vector>

#include "tests/content/AudioCheck.h"
#include "tools/content/kit/Compose.h"
#include "tools/content/kit/Score.h"
#include "tools/content/kit/Synth.h"

namespace {

using namespace kit::synth;
namespace score = kit::score;
using audio_check::amplitudeAt;

std::vector<float> run(Wave wave, double hz, double secondsLong, double duty = 0.25) {
  Oscillator osc(wave, duty);
  std::vector<float> out(size_t(seconds(secondsLong)));
  for (float& s : out) s = osc.next(hz);
  return out;
}

TEST(MusicKitOscillator, EveryWaveSoundsAtItsPitchWithinFullScale) {
  for (Wave wave : {Wave::Sine, Wave::Triangle, Wave::Saw, Wave::Square, Wave::Pulse}) {
    for (double hz : {110.0, 440.0, 1234.0}) {
      SCOPED_TRACE(testing::Message() << "wave " << int(wave) << " at " << hz << " Hz");
      const auto s = run(wave, hz, 1.0);
      // The fundamental stands out; a semitone away there is next to nothing.
      const double at = amplitudeAt(s, hz, kRate), off = amplitudeAt(s, hz * 1.06, kRate);
      EXPECT_GT(at, 0.2);
      EXPECT_LT(off, at * 0.05);
      float peak = 0.f;
      for (float v : s) peak = std::max(peak, std::abs(v));
      EXPECT_LE(peak, 1.1f);  // PolyBLEP's smoothing of a step stays within full scale, bar a trace
      EXPECT_GT(peak, 0.5f);
    }
  }
}

TEST(MusicKitOscillator, HarmonicsAboveNyquistDoNotFoldBackIntoTheAudibleRange) {
  // A 3 kHz saw or square has a 15th harmonic at 45 kHz; sampled naively at
  // 44.1 kHz it folds back to 900 Hz at 1/15 of the fundamental (-23.5 dB).
  for (Wave wave : {Wave::Saw, Wave::Square, Wave::Triangle}) {
    SCOPED_TRACE(int(wave));
    const auto s = run(wave, 3000.0, 0.5);
    const double fundamental = amplitudeAt(s, 3000.0, kRate), folded = amplitudeAt(s, 900.0, kRate);
    EXPECT_LT(folded, fundamental * 0.01);  // below -40 dB
  }
}

TEST(MusicKitEnvelope, RisesFallsHoldsAndReleasesAsDescribed) {
  const Adsr env{0.1, 0.2, 0.5, 0.4};
  struct Case {
    double t, held, level;
  };
  const Case cases[] = {
      {-0.1, 1.0, 0.0},  {0.0, 1.0, 0.0},  {0.05, 1.0, 0.5}, {0.1, 1.0, 1.0},  {0.2, 1.0, 0.75},
      {0.3, 1.0, 0.5},   {0.9, 1.0, 0.5},  {1.2, 1.0, 0.25}, {1.4, 1.0, 0.0},  {3.0, 1.0, 0.0},
      // Let go during the attack: the release starts from the level reached.
      {0.05, 0.05, 0.5}, {0.25, 0.05, 0.25}, {0.45, 0.05, 0.0},
  };
  for (const Case& c : cases) EXPECT_NEAR(env.at(c.t, c.held), c.level, 1e-9) << "t " << c.t << " held " << c.held;
  EXPECT_DOUBLE_EQ(env.length(1.0), 1.4);
  // A tone is as long as its note plus the release, and silent at both ends.
  const Mono t = tone(Wave::Square, 440, 0.5, env);
  EXPECT_EQ(int64_t(t.size()), seconds(0.9));
  EXPECT_EQ(t.front(), 0.f);
  EXPECT_LT(std::abs(t.back()), 0.01f);
}

TEST(MusicKitFilter, LowPassKeepsTheLowAndCutsTheHigh) {
  for (auto [hz, lo, hi] : {std::tuple{100.0, 0.95, 1.05}, {1000.0, 0.6, 0.8}, {10000.0, 0.0, 0.02}}) {
    SCOPED_TRACE(hz);
    auto s = run(Wave::Sine, hz, 0.5);
    lowPass(s, 1000.0);
    const double a = amplitudeAt(s, hz, kRate, s.size() / 2, s.size() / 2);
    EXPECT_GE(a, lo);  // at the cutoff itself a Butterworth low pass passes 1/sqrt(2)
    EXPECT_LE(a, hi);
  }
  auto s = run(Wave::Sine, 100.0, 0.5);
  Biquad::highPass(1000.0).apply(s);
  EXPECT_LT(amplitudeAt(s, 100.0, kRate, s.size() / 2, s.size() / 2), 0.02);
}

TEST(MusicKitMix, PanPlacesASoundAndEdgesAreCut) {
  const Mono one(100, 1.0f);
  struct Case {
    double pan, left, right;
  };
  const double c = std::sqrt(0.5);
  for (const Case& k : {Case{-1, 1, 0}, Case{0, c, c}, Case{1, 0, 1}, Case{-7, 1, 0}}) {
    Stereo mix(200);
    mix.add(one, 50, 0.5, k.pan);
    EXPECT_NEAR(mix.left[60], 0.5 * k.left, 1e-6) << k.pan;
    EXPECT_NEAR(mix.right[60], 0.5 * k.right, 1e-6) << k.pan;
    EXPECT_EQ(mix.left[49], 0.f);
    EXPECT_EQ(mix.left[150], 0.f);
    // Equal power: the same energy wherever it sits.
    EXPECT_NEAR(mix.left[60] * mix.left[60] + mix.right[60] * mix.right[60], 0.25, 1e-6);
  }
  Stereo mix(100);
  mix.add(one, -60, 1.0, 0.0);  // starts before the mix: only its end is heard
  mix.add(one, 90, 1.0, 0.0);   // runs past the end: cut
  EXPECT_GT(mix.left[39], 0.f);
  EXPECT_EQ(mix.left[40], 0.f);
  EXPECT_GT(mix.left[99], 0.f);
  EXPECT_EQ(mix.left[89], 0.f);
  mix.add(one, 1000, 1.0, 0.0);  // wholly outside: nothing, no fault
  mix.add(one, -1000, 1.0, 0.0);
  EXPECT_EQ(mix.left[50], 0.f);
}

TEST(MusicKitMix, LimiterPassesQuietSamplesAndBendsLoudOnesBelowTheCeiling) {
  Stereo mix(6);
  mix.left = {0.1f, -0.5f, 0.8f, 2.0f, -5.0f, 100.0f};
  mix.right = {0.0f, 0.7f, -0.75f, 1.0f, 0.9f, -0.71f};
  mix.limit(0.7, 0.98);
  EXPECT_EQ(mix.left[0], 0.1f);
  EXPECT_EQ(mix.left[1], -0.5f);
  EXPECT_EQ(mix.right[1], 0.7f);
  // Louder in, louder out, never at or past the ceiling, sign kept.
  EXPECT_GT(mix.left[2], 0.7f);
  EXPECT_LT(mix.left[2], 0.8f);
  EXPECT_GT(mix.left[3], mix.left[2]);
  EXPECT_LT(mix.left[3], 0.98f);
  EXPECT_GT(mix.left[5], mix.left[3]);
  EXPECT_LE(mix.left[5], 0.98f);
  EXPECT_LT(mix.left[4], -0.7f);
  EXPECT_GE(mix.left[4], -0.98f);
  EXPECT_LE(mix.peak(), 0.98f);
}

TEST(MusicKitMix, NormalizingSetsTheLoudestSampleAndKeepsTheBalance) {
  Stereo mix(3);
  mix.left = {0.5f, -2.0f, 0.25f};
  mix.right = {1.0f, 0.0f, -0.1f};
  mix.normalize(0.8);
  EXPECT_FLOAT_EQ(mix.peak(), 0.8f);
  EXPECT_FLOAT_EQ(mix.left[1], -0.8f);
  EXPECT_FLOAT_EQ(mix.left[0], 0.2f);  // both channels by the same factor
  EXPECT_FLOAT_EQ(mix.right[0], 0.4f);
  Mono quiet{0.01f, -0.02f};
  normalize(quiet, 0.5);
  EXPECT_FLOAT_EQ(quiet[1], -0.5f);
  EXPECT_FLOAT_EQ(quiet[0], 0.25f);
  Stereo silent(4);
  silent.normalize(0.9);
  EXPECT_EQ(silent.peak(), 0.f);
  EXPECT_FALSE(std::isnan(silent.left[0]));
}

TEST(MusicKitOgg, StereoAndMonoDecodeBackWithTheirLengthAndPitches) {
  Stereo mix(seconds(1.5));
  mix.add(tone(Wave::Sine, 440, 1.5, {0.01, 0.0, 1.0, 0.0}), 0, 0.5, -1.0);
  mix.add(tone(Wave::Sine, 660, 1.5, {0.01, 0.0, 1.0, 0.0}), 0, 0.5, 1.0);
  platform::audio::PcmData pcm;
  std::string error;
  ASSERT_TRUE(audio_check::decode(encodeOgg(mix, 0.3f, "Tone", "Us"), pcm, error)) << error;
  EXPECT_EQ(pcm.channels, 2);
  EXPECT_EQ(pcm.rate, kRate);
  EXPECT_EQ(pcm.frames(), mix.frames());
  const auto left = audio_check::channel(pcm, 0), right = audio_check::channel(pcm, 1);
  EXPECT_NEAR(amplitudeAt(left, 440, kRate), 0.5, 0.05);
  EXPECT_LT(amplitudeAt(left, 660, kRate), 0.02);
  EXPECT_NEAR(amplitudeAt(right, 660, kRate), 0.5, 0.05);
  EXPECT_LT(amplitudeAt(right, 440, kRate), 0.02);

  const Mono blip = tone(Wave::Triangle, 880, 0.2, {0.002, 0.05, 0.5, 0.05});
  ASSERT_TRUE(audio_check::decode(encodeOgg(blip), pcm, error)) << error;
  EXPECT_EQ(pcm.channels, 1);
  EXPECT_EQ(pcm.frames(), int64_t(blip.size()));
}

TEST(MusicKitDrums, EachDrumSitsInItsOwnBandAndHitsAtOnce) {
  struct Case {
    const char* name;
    Mono sound;
    double lowOverHigh;  // the kick is low, the hat high, the snare between
    bool lowWins;
  };
  const Case cases[] = {{"kick", kick(3), 10.0, true}, {"snare", snare(3), 0.0, false}, {"hat", hat(3), 10.0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<float> s(c.sound.begin(), c.sound.end());
    s.resize(size_t(seconds(0.1)), 0.f);
    const double low = amplitudeAt(s, 70, kRate) + amplitudeAt(s, 120, kRate);
    const double high = amplitudeAt(s, 8000, kRate) + amplitudeAt(s, 11000, kRate);
    if (c.lowWins) {
      EXPECT_GT(low, high * c.lowOverHigh);
    } else if (c.lowOverHigh > 0) {
      EXPECT_GT(high, low * c.lowOverHigh);
    }
    // The loudest moment is in the first 15 ms; the tail has died away.
    const size_t early = size_t(seconds(0.015));
    EXPECT_GT(audio_check::rms(c.sound, 0, early), 4 * audio_check::rms(c.sound, c.sound.size() - early, early));
  }
  EXPECT_EQ(snare(5), snare(5));
  EXPECT_NE(snare(5), snare(6));
  EXPECT_GT(hat(1, true).size(), hat(1, false).size());
  // The click's pitch is the one asked for.
  const Mono tick = click(2000);
  EXPECT_GT(amplitudeAt(tick, 2000, kRate), 4 * amplitudeAt(tick, 1500, kRate));
}

TEST(MusicKitVoice, SingsAtItsPitchWithVibratoAndTheVowelShapesTheSpectrum) {
  const double hz = midiToHz(57);  // A3, 220 Hz
  EXPECT_NEAR(hz, 220.0, 1e-9);
  VoiceStyle plain;
  plain.vibratoDepth = 0.0;
  plain.scoop = 0.0;
  plain.breath = 0.0;
  const Mono steady = sung(hz, 1.0, Vowel::A, plain);
  const size_t window = size_t(seconds(0.06));
  for (double at : {0.3, 0.6, 0.9}) {
    const double p = audio_check::period(steady, size_t(seconds(at)), window, 150, 260);
    EXPECT_NEAR(kRate / p, hz, 1.5) << at;
  }
  // With vibrato the pitch wanders about the note by a fraction of a semitone.
  VoiceStyle wavy = plain;
  wavy.vibratoDepth = 0.5;
  const Mono vib = sung(hz, 1.0, Vowel::A, wavy);
  double lowest = 1e9, highest = 0;
  for (double at = 0.4; at < 0.9; at += 0.02) {
    const double f = kRate / audio_check::period(vib, size_t(seconds(at)), size_t(seconds(0.02)), 150, 260);
    lowest = std::min(lowest, f);
    highest = std::max(highest, f);
  }
  EXPECT_GT(highest / lowest, std::pow(2.0, 0.5 / 12.0));
  EXPECT_LT(highest / lowest, std::pow(2.0, 1.5 / 12.0));
  EXPECT_LT(lowest, hz);
  EXPECT_GT(highest, hz);

  // "ah" has its first formant near 800 Hz, "oo" near 300 Hz: at 200 Hz the
  // fourth harmonic is strong in the first, the second in the other.
  auto ratio = [&](Vowel v) {
    const Mono s = sung(200.0, 0.8, v, plain);
    return amplitudeAt(s, 800, kRate, size_t(seconds(0.2)), size_t(seconds(0.5))) /
           amplitudeAt(s, 400, kRate, size_t(seconds(0.2)), size_t(seconds(0.5)));
  };
  EXPECT_GT(ratio(Vowel::A), 4 * ratio(Vowel::U));
  // The note lasts as long as it is held, plus a short release, then stops.
  EXPECT_GT(steady.size(), size_t(seconds(1.0)));
  EXPECT_LT(steady.size(), size_t(seconds(1.2)));
}

TEST(MusicKitLoudness, ReadsOnTheBroadcastScaleAndLeavesOutSilence) {
  auto sine = [](double hz, double amplitude, double secondsLong) {
    Mono s(size_t(seconds(secondsLong)));
    for (size_t i = 0; i < s.size(); ++i) s[i] = float(amplitude * std::sin(2.0 * std::numbers::pi * hz * double(i) / kRate));
    return s;
  };
  auto stereo = [](const Mono& left, const Mono& right) {
    Stereo mix(int64_t(std::max(left.size(), right.size())));
    for (size_t i = 0; i < left.size(); ++i) mix.left[i] = left[i];
    for (size_t i = 0; i < right.size(); ++i) mix.right[i] = right[i];
    return mix;
  };
  const Mono full = sine(1000, 1.0, 3.0), silent(full.size(), 0.f);
  struct Case {
    const char* what;
    double measured, expected, within;
  };
  // A full-scale 1 kHz sine in one channel reads -3.01 dB by the scale's own
  // definition; in both, or in a mono sound played on both speakers, 0 dB.
  // The weighting lifts 10 kHz by about 4 dB over 1 kHz (+3.3 in all) and
  // cuts 20 Hz by about 13 dB (the second-order low cut at 38 Hz, Q 0.5).
  // After three loud seconds the silence and the quiet part are gated out,
  // but the three blocks that straddle the edge, a quarter to three quarters
  // loud, count: 27 loud blocks and 1.5 blocks' worth in 30.
  const double straddled = 10.0 * std::log10(28.5 / 30.0);
  Mono gapped = full;
  gapped.resize(gapped.size() * 4, 0.f);  // three quarters silence
  Mono withQuiet = full;
  const Mono quiet = sine(1000, 0.05, 3.0);  // 26 dB down: below the relative gate
  withQuiet.insert(withQuiet.end(), quiet.begin(), quiet.end());
  const Case cases[] = {
      {"one channel", loudness(stereo(full, silent)), -3.01, 0.05},
      {"both channels", loudness(stereo(full, full)), 0.0, 0.05},
      {"mono", loudness(full), 0.0, 0.05},
      {"half amplitude", loudness(sine(1000, 0.5, 3.0)), -6.02, 0.05},
      {"10 kHz", loudness(sine(10000, 1.0, 3.0)), 3.3, 0.3},
      {"20 Hz", loudness(sine(20, 1.0, 3.0)), -14.0, 1.0},
      {"followed by silence", loudness(gapped), straddled, 0.05},
      {"followed by a far quieter part", loudness(withQuiet), straddled, 0.05},
      {"shorter than a block", loudness(sine(1000, 1.0, 0.2)), 0.0, 0.05},
  };
  for (const Case& c : cases) EXPECT_NEAR(c.measured, c.expected, c.within) << c.what;
  EXPECT_EQ(loudness(Mono(1000, 0.f)), -HUGE_VAL);
  EXPECT_EQ(loudness(Mono{}), -HUGE_VAL);

  // Set to a loudness, a sound keeps its shape; silence stays silence.
  Stereo mix = stereo(sine(440, 0.3, 2.0), sine(660, 0.1, 2.0));
  const Stereo before = mix;
  setLoudness(mix, -14.0);
  EXPECT_NEAR(loudness(mix), -14.0, 0.01);
  const float by = mix.left[1000] / before.left[1000];
  EXPECT_NEAR(mix.right[1500], before.right[1500] * by, 1e-6);
  Mono tone = sine(440, 0.9, 1.0);
  setLoudness(tone, -20.0);
  EXPECT_NEAR(loudness(tone), -20.0, 0.01);
  Mono nothing(100, 0.f);
  setLoudness(nothing, -10.0);
  EXPECT_EQ(nothing, Mono(100, 0.f));
}

TEST(MusicKitCharting, TiersFollowTheBeatAndTheGapsAndALaneRepeatsOnlyOnARepeatedPitch) {
  // One bar at 120 beats a minute (a beat 0.5 s, an eighth 0.25 s): nine
  // notes in two seconds, a pace at which the normal chart takes every
  // offbeat eighth that keeps its gaps.
  const score::TempoMap tempo(120);
  struct Case {
    double beat, length;
    int pitch;
    bool accent;
    int tier;  // by hand from the rules
  };
  const Case cases[] = {
      {0.0, 0.2, 60, false, 0},   // the downbeat: every chart
      {0.25, 0.2, 62, false, 2},  // a sixteenth: hard only
      {0.5, 0.2, 64, false, 1},   // an offbeat eighth 0.25 s from its neighbours: normal
      {0.75, 0.2, 65, false, 2},
      {1.0, 0.4, 67, false, 0},   // a beat 0.5 s after the last easy note
      {1.5, 0.4, 67, false, 1},   // the same pitch again
      {2.0, 1.0, 65, true, 0},    // a held accent
      {3.0, 0.4, 64, true, 0},    // a short accent
      {3.5, 0.4, 62, false, 1},
  };
  std::vector<score::Note> notes;
  for (const Case& c : cases) {
    score::Note n;
    n.beat = c.beat;
    n.length = c.length;
    n.pitch = c.pitch;
    n.instrument = score::Instrument::Voice;
    n.singer = score::Singer::Player;
    n.accent = c.accent;
    notes.push_back(n);
  }
  std::vector<score::Note*> line;
  for (score::Note& n : notes) line.push_back(&n);
  kit::compose::chartLine(line, tempo);
  for (size_t i = 0; i < notes.size(); ++i) {
    EXPECT_EQ(notes[i].tier, cases[i].tier) << "beat " << cases[i].beat;
    EXPECT_GE(notes[i].direction, 0);
    EXPECT_LE(notes[i].direction, 3);
  }
  // A held accent is a chord from the normal chart on, a short one in the
  // hard chart only; its second lane is another lane.
  EXPECT_EQ(notes[6].chordTier, 1);
  EXPECT_EQ(notes[7].chordTier, 2);
  for (size_t i : {size_t(6), size_t(7)}) {
    EXPECT_GE(notes[i].chord, 0);
    EXPECT_NE(notes[i].chord, notes[i].direction);
  }
  for (size_t i : {size_t(0), size_t(1), size_t(5)}) EXPECT_EQ(notes[i].chord, -1);
  // In each chart, consecutive rows share no lane, except where the pitch
  // is sung again: there the hard chart repeats the lane.
  EXPECT_EQ(notes[4].direction, notes[5].direction);
  for (int chart = 0; chart < 3; ++chart) {
    const score::Note* previous = nullptr;
    for (const score::Note& n : notes) {
      if (n.tier > chart) continue;
      if (previous && !(previous->pitch == n.pitch && &n == previous + 1)) {
        std::set<int> before{previous->direction}, now{n.direction};
        if (previous->chord >= 0 && previous->chordTier <= chart) before.insert(previous->chord);
        if (n.chord >= 0 && n.chordTier <= chart) now.insert(n.chord);
        for (int lane : now) EXPECT_EQ(before.count(lane), 0u) << "chart " << chart << " at beat " << n.beat;
      }
      previous = &n;
    }
  }
}

TEST(MusicKitTempo, BeatsTurnIntoMillisecondsAcrossTempoChanges) {
  score::TempoMap map(120);  // a beat is 500 ms
  map.change(16, 240);       // added out of order on purpose
  map.change(8, 60);         // from beat 8 a beat is 1000 ms
  struct Case {
    double beat, ms, bpm;
  };
  const Case cases[] = {{0, 0, 120},      {1, 500, 120},     {4, 2000, 120},   {7.5, 3750, 120},
                        {8, 4000, 60},    {10, 6000, 60},    {16, 12000, 240}, {18, 12500, 240},
                        {-2, -1000, 120}};
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(map.ms(c.beat), c.ms) << c.beat;
    EXPECT_NEAR(map.beatAt(c.ms), c.beat, 1e-9) << c.ms;
    EXPECT_DOUBLE_EQ(map.bpmAt(c.beat), c.bpm) << c.beat;
  }
  ASSERT_EQ(map.changes().size(), 3u);
  map.change(8, 90);  // a second change at the same beat replaces the first
  EXPECT_EQ(map.changes().size(), 3u);
  EXPECT_DOUBLE_EQ(map.ms(9), 4000 + 60000.0 / 90);
  // A nonsense tempo does not stop time or run it backwards.
  score::TempoMap bad(0);
  bad.change(4, -30);
  bad.change(NAN, 100);  // ignored
  bad.change(-3, 60);    // from the start
  EXPECT_DOUBLE_EQ(bad.ms(4), 4000);
  EXPECT_DOUBLE_EQ(bad.ms(6), 5000);
  EXPECT_DOUBLE_EQ(bad.bpmAt(0), 60);
  EXPECT_DOUBLE_EQ(bad.bpmAt(5), 120);
}

TEST(MusicKitScore, EveryNoteStartsSoundingAtItsChartTime) {
  score::Score s;
  s.tempo = score::TempoMap(120);
  s.tempo.change(4, 60);
  s.lengthBeats = 8;
  using score::Instrument;
  const score::Note notes[] = {
      {0.0, 0.5, 60, Instrument::Pluck},
      {1.5, 0.5, 64, Instrument::Kick},
      {3.0, 0.5, 62, Instrument::Voice, score::Singer::Opponent, 1},
      {5.25, 0.5, 67, Instrument::Voice, score::Singer::Player, 3},
  };
  // Times as a listener would count them: 500 ms a beat, then 1000 ms.
  const double expectedMs[] = {0, 750, 1500, 3250};
  s.notes.assign(std::begin(notes), std::end(notes));
  const Stereo mix = score::render(s);
  EXPECT_EQ(mix.frames(), seconds(6.0));  // 4 beats at 120, 4 at 60
  for (size_t i = 0; i < s.notes.size(); ++i) {
    SCOPED_TRACE(i);
    const size_t expected = size_t(std::llround(expectedMs[i] * kRate / 1000.0));
    EXPECT_EQ(s.frameAt(s.notes[i].beat), int64_t(expected));
    // Alone on its own track, the note is silent before its time and heard
    // within two milliseconds of it.
    const score::Note only = s.notes[i];
    const Stereo alone = score::render(s, [&](const score::Note& n) { return n.beat == only.beat; });
    const std::vector<float> ch = only.singer == score::Singer::Player ? alone.right : alone.left;
    const size_t onset = audio_check::firstAbove(ch, 0, 1e-3f);
    EXPECT_GE(onset, expected);
    EXPECT_LE(onset, expected + size_t(seconds(0.002)));
  }
  // The player sings on the right, the opponent on the left.
  const Stereo player = score::render(s, [](const score::Note& n) { return n.singer == score::Singer::Player; });
  EXPECT_GT(audio_check::rms(player.right, 0, player.right.size()),
            1.5 * audio_check::rms(player.left, 0, player.left.size()));
}

TEST(MusicKitScore, ALoopCarriesItsTailsOverTheSeam) {
  score::Score s;
  s.tempo = score::TempoMap(120);
  s.lengthBeats = 4;
  s.notes.push_back({3.5, 1.0, 48, score::Instrument::Pad});  // rings past the end
  const Stereo once = score::render(s, {}, false), loop = score::render(s, {}, true);
  ASSERT_EQ(once.frames(), loop.frames());
  const size_t start = size_t(seconds(0.05));
  EXPECT_EQ(audio_check::rms(once.left, 0, start), 0.0);
  EXPECT_GT(audio_check::rms(loop.left, 0, start), 0.01);
  // Apart from the folded tail, the two are the same sound.
  const size_t mid = size_t(seconds(1.8));
  EXPECT_NE(once.left[mid], 0.f);
  EXPECT_EQ(once.left[mid], loop.left[mid]);
}

}  // namespace
