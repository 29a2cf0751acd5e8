// Sound playback heard through OpenAL's loopback device: every test renders
// the mix itself and checks the samples, positions and events it produced.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/Lib.h"
#include "platform/MemoryBudget.h"
#include "platform/Sound.h"
#include "platform/SoundChannel.h"
#include "platform/audio/Encoder.h"
#include "platform/audio/Mixer.h"
#include "platform/fs/FileSystem.h"
#include "tests/fixtures/SparseSound.h"
#include "tests/fixtures/TraceCapture.h"

using namespace platform;
using platform::audio::Mixer;
using platform::audio::PcmData;

namespace {

constexpr int kRate = 44100;

PcmData tone(double seconds, double amplitude, int channels = 1, double freq = 441.0) {
  PcmData p;
  p.channels = channels;
  p.rate = kRate;
  int64_t frames = int64_t(seconds * kRate);
  p.samples.resize(size_t(frames * channels));
  for (int64_t i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      p.samples[size_t(i * channels + c)] = int16_t(std::lround(amplitude * 32767 * std::sin(2 * M_PI * freq * i / kRate)));
  return p;
}

// A signal whose every frame tells where it is: a sawtooth repeating every
// 1000 frames, so a rendered sample names its source frame modulo 1000.
PcmData ramp(double seconds) {
  PcmData p;
  p.channels = 1;
  p.rate = kRate;
  int64_t frames = int64_t(seconds * kRate);
  p.samples.resize(size_t(frames));
  for (int64_t i = 0; i < frames; ++i) p.samples[size_t(i)] = int16_t((i % 1000) * 16 - 8000);
  return p;
}

class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Mixer::openLoopback(kRate));
  }
  void TearDown() override {
    Mixer::close();
    Mixer::pump();  // deliver anything left so no test sees another's events
  }
  // Renders `frames` stereo frames in small steps, pumping after each step as
  // the frame loop would; returns the interleaved output.
  std::vector<float> render(int frames, int step = 512) {
    std::vector<float> out(size_t(frames) * 2);
    for (int done = 0; done < frames; done += step) {
      int n = std::min(step, frames - done);
      Mixer::render(out.data() + size_t(done) * 2, n);
      Mixer::pump();
    }
    return out;
  }
  static int countEvents(EventDispatcher& d, const char* type, int* counter) {
    d.addEventListener(type, Listener::fromCallable(counter, [counter](Event&) { ++*counter; }));
    return 0;
  }
};

double peak(const std::vector<float>& out, int channel, size_t from, size_t to) {
  double m = 0;
  for (size_t i = from; i < to && i * 2 + size_t(channel) < out.size(); ++i) m = std::max(m, double(std::fabs(out[i * 2 + size_t(channel)])));
  return m;
}

size_t lastAudible(const std::vector<float>& out) {
  size_t last = 0;
  for (size_t i = 0; i < out.size() / 2; ++i)
    if (std::fabs(out[i * 2]) > 1e-4 || std::fabs(out[i * 2 + 1]) > 1e-4) last = i;
  return last;
}

TEST_F(SoundTest, WaveToneHasItsLengthAndLevelAndCompletesOnce) {
  Ref<Sound> s = Sound::fromBytes(audio::encodeWave(tone(0.5, 0.5)), "tone.wav");
  ASSERT_TRUE(s->hasData());
  EXPECT_EQ(s->length(), 500);
  Ref<SoundChannel> ch = s->play();
  ASSERT_TRUE(ch);
  int completions = 0;
  countEvents(*ch, Event::SOUND_COMPLETE, &completions);
  auto out = render(kRate);  // one second
  EXPECT_NEAR(peak(out, 0, 0, kRate / 2), 0.5, 0.01);
  EXPECT_NEAR(peak(out, 1, 0, kRate / 2), 0.5, 0.01);
  // Audible for exactly the sound's 22050 frames, then silence.
  EXPECT_NEAR(double(lastAudible(out)), 22050.0, 64.0);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(ch->playing());
  EXPECT_NEAR(ch->position(), 500.0, 1.0);
  render(kRate / 4);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(Mixer::activeChannels(), 0);
}

TEST_F(SoundTest, PositionFollowsRenderedAudioForDecodedAndStreamedSounds) {
  Ref<Sound> shortSound = Sound::fromBytes(audio::encodeWave(tone(2.0, 0.3)), "short.wav");
  Ref<Sound> music = Sound::fromBytes(audio::encodeVorbis(tone(15.0, 0.3, 2)), "music.ogg");
  ASSERT_FALSE(shortSound->streamed());
  ASSERT_TRUE(music->streamed());
  EXPECT_EQ(music->length(), 15000);
  for (Sound* s : {shortSound.get(), music.get()}) {
    Ref<SoundChannel> ch = s->play();
    ASSERT_TRUE(ch);
    EXPECT_NEAR(ch->position(), 0.0, 0.5);
    int rendered = 0;
    for (int step : {4410, 13230, 22050}) {
      render(step);
      rendered += step;
      EXPECT_NEAR(ch->position(), rendered * 1000.0 / kRate, 3.0) << s->origin();
    }
    ch->stop();
  }
}

TEST_F(SoundTest, SeekingStartsAtTheRequestedSample) {
  auto pcm = ramp(20.0);
  Ref<Sound> music = Sound::fromBytes(audio::encodeWave(pcm), "ramp.wav");
  for (double startMs : {0.0, 1234.0, 7000.5, 19000.0}) {
    Ref<SoundChannel> ch = music->play(startMs);
    ASSERT_TRUE(ch);
    int64_t startFrame = std::llround(startMs * kRate / 1000.0);
    EXPECT_NEAR(ch->position(), startMs, 0.05);
    auto out = render(2205);  // 50 ms
    // The first rendered sample is the source frame at the start position.
    EXPECT_NEAR(out[0] * 32768.0, double(pcm.samples[size_t(startFrame)]), 1.0) << startMs;
    EXPECT_NEAR(out[400] * 32768.0, double(pcm.samples[size_t(startFrame + 200)]), 1.0) << startMs;
    EXPECT_NEAR(ch->position(), startMs + 50.0, 3.0);
    ch->stop();
  }
}

TEST_F(SoundTest, StreamedSeekLandsWithinAFewMilliseconds) {
  Ref<Sound> music = Sound::fromBytes(audio::encodeVorbis(tone(16.0, 0.4, 2, 100.0)), "long.ogg");
  ASSERT_TRUE(music->streamed());
  Ref<SoundChannel> ch = music->play(12345);
  ASSERT_TRUE(ch);
  EXPECT_NEAR(ch->position(), 12345.0, 0.05);
  auto out = render(4410);
  EXPECT_NEAR(ch->position(), 12445.0, 3.0);
  // The 100 Hz tone's phase at 12.345 s: a sine starting at zero phase.
  double expected = 0.4 * std::sin(2 * M_PI * 100.0 * 12.345);
  EXPECT_NEAR(out[0], expected, 0.05);
}

TEST_F(SoundTest, LoopsReplayFromTheStartPositionAndCompleteOnce) {
  Ref<Sound> s = Sound::fromBytes(audio::encodeWave(tone(0.1, 0.5)), "blip.wav");
  Ref<SoundChannel> ch = s->play(0, 2);
  ASSERT_TRUE(ch);
  int completions = 0;
  countEvents(*ch, Event::SOUND_COMPLETE, &completions);
  auto out = render(kRate / 2);
  EXPECT_NEAR(double(lastAudible(out)), 3 * 4410.0, 64.0);
  EXPECT_EQ(completions, 1);
}

TEST_F(SoundTest, StopEndsWithoutCompletionAndKeepsThePosition) {
  Ref<Sound> s = Sound::fromBytes(audio::encodeWave(tone(1.0, 0.5)), "one.wav");
  Ref<SoundChannel> ch = s->play();
  int completions = 0;
  countEvents(*ch, Event::SOUND_COMPLETE, &completions);
  render(4410);
  ch->stop();
  double at = ch->position();
  EXPECT_NEAR(at, 100.0, 3.0);
  auto out = render(kRate);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(peak(out, 0, 0, kRate), 0.0);
  EXPECT_EQ(ch->position(), at);
  ch->stop();  // twice is harmless
}

TEST_F(SoundTest, VolumePanAndPeaks) {
  Ref<Sound> s = Sound::fromBytes(audio::encodeWave(tone(1.0, 0.8)), "pan.wav");
  struct Case {
    double volume, pan, left, right;
  } cases[] = {{1, 0, 0.8, 0.8}, {0.5, 0, 0.4, 0.4}, {1, 1, 0, 0.8}, {1, -0.5, 0.8, 0.4}, {0, 0, 0, 0}};
  for (const Case& c : cases) {
    Ref<SoundChannel> ch = s->play(0, 0, make<SoundTransform>(c.volume, c.pan));
    auto out = render(4410);
    EXPECT_NEAR(peak(out, 0, 0, 4410), c.left, 0.01) << c.volume << " " << c.pan;
    EXPECT_NEAR(peak(out, 1, 0, 4410), c.right, 0.01) << c.volume << " " << c.pan;
    EXPECT_NEAR(ch->leftPeak(), c.left, 0.02);
    EXPECT_NEAR(ch->rightPeak(), c.right, 0.02);
    ch->stop();
  }
  // A transform set while playing changes the level at once.
  Ref<SoundChannel> ch = s->play();
  render(2205);
  ch->setSoundTransform(make<SoundTransform>(0.25, 0));
  auto out = render(2205);
  EXPECT_NEAR(peak(out, 0, 512, 2205), 0.2, 0.01);
  EXPECT_DOUBLE_EQ(ch->soundTransform()->volume, 0.25);
}

TEST_F(SoundTest, PitchSpeedsUpThePosition) {
  Ref<Sound> s = Sound::fromBytes(audio::encodeWave(tone(3.0, 0.5)), "pitch.wav");
  Ref<SoundChannel> ch = s->play();
  ch->setPitch(2.0);
  render(22050);
  EXPECT_NEAR(ch->position(), 1000.0, 12.0);
  EXPECT_DOUBLE_EQ(ch->pitch(), 2.0);
}

TEST_F(SoundTest, UnreadableDataGivesASoundWithoutDataAndADiagnostic) {
  TraceCapture traces;
  std::vector<uint8_t> corrupt = {'O', 'g', 'g', 'S', 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  std::string missing = std::string(BT_BINARY_DIR) + "/no-such-sound.ogg";
  Ref<Sound> sounds[] = {Sound::fromBytes(corrupt, "corrupt.ogg"), Sound::fromBytes({1, 2, 3}, "junk.bin"),
                         Sound::fromFile(missing), Sound::fromBytes({}, "empty")};
  for (auto& s : sounds) {
    EXPECT_FALSE(s->hasData()) << s->origin();
    EXPECT_EQ(s->length(), 0);
    EXPECT_FALSE(s->play()) << s->origin();
  }
  ASSERT_GE(traces.size(), 4u);
  EXPECT_NE(traces.lines()[0].find("corrupt.ogg"), std::string::npos);
  EXPECT_NE(traces.lines()[2].find("no-such-sound.ogg"), std::string::npos);
}

TEST_F(SoundTest, ACutWaveFileKeepsTheFramesItHolds) {
  auto wav = audio::encodeWave(tone(1.0, 0.5));
  wav.resize(44 + 2 * 4410);  // header and the first 100 ms
  Ref<Sound> s = Sound::fromBytes(wav, "cut.wav");
  ASSERT_TRUE(s->hasData());
  EXPECT_EQ(s->length(), 100);
}

// A cut Ogg Vorbis file is not decoded in part: it reports that it has no
// data, with a diagnostic, instead of playing silence as if all were well.
TEST_F(SoundTest, ACutOggFileHasNoDataAndADiagnostic) {
  auto ogg = audio::encodeVorbis(tone(2.0, 0.5));
  ogg.resize(ogg.size() * 4 / 5);
  TraceCapture traces;
  Ref<Sound> o = Sound::fromBytes(ogg, "cut.ogg");
  EXPECT_FALSE(o->hasData());
  EXPECT_EQ(o->length(), 0);
  EXPECT_FALSE(o->play());
  EXPECT_TRUE(traces.mentions("cut.ogg"));
}

TEST_F(SoundTest, TagsAndLoadEventsArriveOnThePump) {
  audio::Tags tags;
  tags.title = "Test Tone";
  tags.artist = "The Synthesizer";
  Ref<Sound> wav = Sound::fromBytes(audio::encodeWave(tone(0.2, 0.5), tags), "tagged.wav");
  EXPECT_EQ(wav->id3()->songName, "Test Tone");
  EXPECT_EQ(wav->id3()->artist, "The Synthesizer");

  std::string path = std::string(BT_BINARY_DIR) + "/sound-test-load.ogg";
  ASSERT_TRUE(FileSystem::writeBytes(path, audio::encodeVorbis(tone(1.0, 0.5, 2), 0.3f, tags)));
  Ref<Sound> s = make<Sound>();
  std::vector<std::string> seen;
  auto record = Listener::fromCallable(&seen, [&seen](Event& e) { seen.push_back(e.type()); });
  s->addEventListener(Event::COMPLETE, record);
  s->addEventListener(Sound::ID3, record);
  s->addEventListener(Sound::IO_ERROR, record);
  s->load(path);
  EXPECT_TRUE(seen.empty());  // delivered between frames, not during load
  Mixer::pump();
  EXPECT_EQ(seen, (std::vector<std::string>{Sound::ID3, Event::COMPLETE}));
  EXPECT_EQ(s->id3()->songName, "Test Tone");
  EXPECT_EQ(s->length(), 1000);
  Mixer::pump();
  EXPECT_EQ(seen.size(), 2u);

  TraceCapture traces;
  s->load(path + ".missing");
  Mixer::pump();
  EXPECT_EQ(seen.back(), Sound::IO_ERROR);
  EXPECT_FALSE(s->hasData());
  FileSystem::deleteFile(path);
}

TEST_F(SoundTest, VorbisStereoKeepsItsLevel) {
  PcmData p = tone(1.0, 0.5, 2);
  Ref<Sound> s = Sound::fromBytes(audio::encodeVorbis(p), "stereo.ogg");
  ASSERT_TRUE(s->hasData());
  EXPECT_EQ(s->channels(), 2);
  EXPECT_EQ(s->length(), 1000);
  s->play();
  auto out = render(kRate / 2);
  EXPECT_NEAR(peak(out, 0, 0, kRate / 2), 0.5, 0.03);
  EXPECT_NEAR(peak(out, 1, 0, kRate / 2), 0.5, 0.03);
}

TEST_F(SoundTest, WaveEncodingsDecodeToTheSameLevel) {
  // 8-bit, 24-bit and float files built by hand around one sample value.
  auto build = [](int format, int bits, std::vector<uint8_t> sample) {
    std::vector<uint8_t> w = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0};
    auto put16 = [&](int v) { w.push_back(uint8_t(v)); w.push_back(uint8_t(v >> 8)); };
    auto put32 = [&](int v) { put16(v & 0xFFFF); put16(v >> 16); };
    put16(format); put16(1); put32(kRate); put32(kRate * bits / 8); put16(bits / 8); put16(bits);
    w.insert(w.end(), {'d', 'a', 't', 'a'});
    put32(int(sample.size()) * 100);
    for (int i = 0; i < 100; ++i) w.insert(w.end(), sample.begin(), sample.end());
    return w;
  };
  float half = 0.5f;
  std::vector<uint8_t> f32(4);
  std::memcpy(f32.data(), &half, 4);
  for (auto& bytes : {build(1, 8, {192}), build(1, 24, {0, 0, 0x40}), build(3, 32, f32)}) {
    Ref<Sound> s = Sound::fromBytes(bytes, "format.wav");
    ASSERT_TRUE(s->hasData());
    auto pcm = s->decodePcm();
    ASSERT_EQ(pcm->frames(), 100);
    EXPECT_NEAR(pcm->samples[50], 16384, 2);
  }
}

// ---- what sounds hold of the memory budget

class SoundMemoryTest : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    std::string pattern = (std::filesystem::temp_directory_path() / "bt-sound-memory-XXXXXX").string();
    ASSERT_TRUE(::mkdtemp(pattern.data()));
    dir = pattern;
  }
  void TearDown() override {
    MemoryBudget::setLimit(0);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    SoundTest::TearDown();
  }
  std::string file(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = (dir / name).string();
    EXPECT_TRUE(FileSystem::writeBytes(path, bytes));
    return path;
  }
  static size_t sounds() { return MemoryBudget::used(MemoryUse::Sounds) + MemoryBudget::used(MemoryUse::ContentSounds); }
  // What the samples of a sound of `frames` frames decoded whole hold.
  static size_t decoded(int64_t frames, int channels) {
    return size_t(frames + audio::kDecodeChunkFrames) * size_t(channels) * sizeof(int16_t);
  }
  std::filesystem::path dir;
};

// A file past what a sound may read is refused by its size before a byte of
// its samples is read, with one line, when made into a sound and when loaded
// for streaming: a WAVE file past what a sound streams, an Ogg Vorbis file
// past what one streams of it, and a WAVE file whose header says it is
// short but that is larger than a sound decoded whole may be (loaded for
// streaming it streams, reading no more than its header); and a file that is
// no sound is refused by its first bytes. Each is a hole on disk, what a mod
// may ship packed in a few KB.
TEST_F(SoundMemoryTest, AFileLargerThanASoundMayReadIsRefusedUnreadWithOneLine) {
  const struct {
    const char* name;
    std::function<bool(const std::string&)> write;
    const char* says;
    bool loadedStreams;
  } cases[] = {
      {"past-streamed.wav", [](const std::string& p) { return bt_test::writeSparseWave(p, Sound::kMaxStreamedBytes + 1); },
       "larger than the 4096 MiB a sound may stream", false},
      {"past-streamed.ogg",
       [](const std::string& p) {
         return FileSystem::writeText(p, "OggS") && (std::filesystem::resize_file(p, Sound::kMaxStreamedVorbisBytes + 1), true);
       },
       "larger than the 128 MiB a sound may stream as Ogg Vorbis", false},
      {"short-in-large.wav",
       [](const std::string& p) { return bt_test::writeSparseWave(p, Sound::kMaxEncodedBytes + 1, 4 * kRate); },
       "larger than the 48 MiB a sound may hold", true},
      {"no-sound.ogg",
       [](const std::string& p) { return FileSystem::writeText(p, "") && (std::filesystem::resize_file(p, uint64_t(500) << 20), true); },
       "neither Ogg Vorbis nor WAVE data", false},
  };
  for (const auto& c : cases) {
    const std::string path = (dir / c.name).string();
    ASSERT_TRUE(c.write(path)) << c.name;
    for (bool streamed : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (streamed ? " loaded for streaming" : " from its file"));
      TraceCapture traces;
      const size_t before = MemoryBudget::used();
      MemoryBudget::resetPeak();
      Ref<Sound> s = make<Sound>();
      int errors = 0;
      s->addEventListener(Sound::IO_ERROR, Listener::fromCallable(&errors, [&errors](Event&) { ++errors; }));
      if (streamed)
        s->load(path, MemoryUse::ContentSounds);
      else
        s = Sound::fromFile(path, MemoryUse::ContentSounds);
      Mixer::pump();
      if (streamed && c.loadedStreams) {
        EXPECT_TRUE(s->streamed());
        EXPECT_EQ(s->frames(), kRate);
        EXPECT_EQ(traces.size(), 0u);
        EXPECT_EQ(MemoryBudget::peak(), before + Sound::kStreamedSoundBytes);
        continue;
      }
      EXPECT_FALSE(s->hasData());
      EXPECT_FALSE(s->play());
      EXPECT_EQ(errors, streamed ? 1 : 0);
      EXPECT_EQ(traces.size(), 1u);
      EXPECT_EQ(traces.count(path), 1);
      EXPECT_TRUE(traces.mentions(c.says));
      EXPECT_EQ(MemoryBudget::peak(), before);  // nothing was taken, not even for a moment
      EXPECT_EQ(sounds(), 0u);
    }
  }
}

// A sound holds its samples decoded whole, or its file kept open when it is
// long, from the share it was made for, until the last holder of them goes:
// the sound, a channel still playing it, a caller of `decodePcm`; a channel
// decoding as it plays holds its decoder's state while it lives.
TEST_F(SoundMemoryTest, ASoundHoldsItsShareUntilItsLastHolderGoes) {
  const std::string shortPath = file("short.wav", audio::encodeWave(tone(1.0, 0.5)));
  const std::vector<uint8_t> longWave = audio::encodeWave(tone(20.0, 0.5, 2));
  const std::string longPath = file("long.wav", longWave);
  const std::vector<uint8_t> musicBytes = audio::encodeVorbis(tone(15.0, 0.3, 2));
  const std::string musicPath = file("music.ogg", musicBytes);
  ASSERT_EQ(sounds(), 0u);
  for (MemoryUse use : {MemoryUse::Sounds, MemoryUse::ContentSounds}) {
    const MemoryUse other = use == MemoryUse::Sounds ? MemoryUse::ContentSounds : MemoryUse::Sounds;
    Ref<Sound> shortSound = Sound::fromFile(shortPath, use);
    ASSERT_TRUE(shortSound->hasData());
    EXPECT_FALSE(shortSound->streamed());
    EXPECT_EQ(MemoryBudget::used(use), decoded(kRate, 1));  // the file's bytes are given back once decoded
    EXPECT_EQ(MemoryBudget::used(other), 0u);
    Ref<SoundChannel> playing = shortSound->play();
    ASSERT_TRUE(playing);
    shortSound = nullptr;
    EXPECT_EQ(MemoryBudget::used(use), decoded(kRate, 1));  // the channel plays on
    playing->stop();
    playing = nullptr;
    EXPECT_EQ(MemoryBudget::used(use), 0u);

    Ref<Sound> longSound = Sound::fromFile(longPath, use);
    ASSERT_TRUE(longSound->streamed());
    EXPECT_EQ(MemoryBudget::used(use), Sound::kStreamedSoundBytes);
    audio::SharedPcm whole = longSound->decodePcm();
    EXPECT_EQ(whole->frames(), 20 * kRate);
    EXPECT_EQ(MemoryBudget::used(use), Sound::kStreamedSoundBytes + decoded(20 * kRate, 2));
    whole = nullptr;
    EXPECT_EQ(MemoryBudget::used(use), Sound::kStreamedSoundBytes);
    longSound->close();
    EXPECT_EQ(MemoryBudget::used(use), 0u);

    // A channel decoding Ogg Vorbis as it plays holds its decoder's state.
    Ref<Sound> music = Sound::fromFile(musicPath, use);
    ASSERT_TRUE(music->streamed());
    Ref<SoundChannel> channels[] = {music->play(), music->play(5000)};
    ASSERT_TRUE(channels[0] && channels[1]);
    EXPECT_EQ(MemoryBudget::used(use), Sound::kStreamedSoundBytes + 2 * Sound::kStreamChannelBytes);
    music = nullptr;
    channels[0]->stop();
    channels[0] = nullptr;
    EXPECT_EQ(MemoryBudget::used(use), Sound::kStreamedSoundBytes + Sound::kStreamChannelBytes);
    channels[1]->stop();
    channels[1] = nullptr;
    EXPECT_EQ(MemoryBudget::used(use), 0u);
  }
}

// A mod's sounds share content's half of the budget with the pixels content
// makes: past it a sound is refused with one line and is silent, while the
// game's own sound of the same file is not; room given back lets it load.
TEST_F(SoundMemoryTest, ContentsSoundsShareContentsHalfAndARefusedOneIsSilent) {
  const std::vector<uint8_t> wave = audio::encodeWave(tone(8.0, 0.5, 2));
  const std::string path = file("eight-seconds.wav", wave);
  const size_t needs = decoded(8 * kRate, 2);  // decoded from its file, which is not read whole
  MemoryBudget::setLimit(2 * (MemoryBudget::used() + 4 * needs));
  const size_t room = MemoryBudget::limit(MemoryUse::ContentSounds) - MemoryBudget::usedShare(MemoryUse::ContentSounds);
  const size_t pixels = room - needs + 1;
  ASSERT_TRUE(MemoryBudget::take(MemoryUse::ContentPixels, pixels));
  {
    TraceCapture traces;
    Ref<Sound> refused = Sound::fromFile(path, MemoryUse::ContentSounds);
    EXPECT_FALSE(refused->hasData());
    EXPECT_FALSE(refused->play());
    EXPECT_EQ(traces.size(), 1u);
    EXPECT_TRUE(traces.mentions("eight-seconds.wav"));
    EXPECT_TRUE(traces.mentions("refused"));
    EXPECT_EQ(MemoryBudget::used(MemoryUse::ContentSounds), 0u);
    Ref<Sound> game = Sound::fromFile(path, MemoryUse::Sounds);
    EXPECT_TRUE(game->hasData());
  }
  MemoryBudget::give(MemoryUse::ContentPixels, pixels);
  Ref<Sound> loaded = Sound::fromFile(path, MemoryUse::ContentSounds);
  EXPECT_TRUE(loaded->hasData());
  // And the pixels see the sounds: content's share is one.
  EXPECT_FALSE(MemoryBudget::take(MemoryUse::ContentPixels, room - MemoryBudget::used(MemoryUse::ContentSounds) + 1));
}

// A long WAVE file streams: it keeps its bytes and each channel converts
// them as it plays, and what is heard is what the file holds, sample for
// sample, from its start and from a seek, as the same samples decoded whole.
TEST_F(SoundMemoryTest, ALongWaveFileStreamsAndPlaysTheSameSamples) {
  PcmData source = ramp(20.0);
  Ref<Sound> streamed = Sound::fromFile(file("ramp.wav", audio::encodeWave(source)), MemoryUse::ContentSounds);
  Ref<Sound> whole = Sound::fromPcm(source, MemoryUse::ContentSounds);
  ASSERT_TRUE(streamed->streamed());
  ASSERT_FALSE(whole->streamed());
  EXPECT_EQ(streamed->frames(), source.frames());
  EXPECT_EQ(streamed->sampleRate(), kRate);
  for (double startMs : {0.0, 15000.0}) {
    std::vector<float> heard[2];
    for (int i = 0; i < 2; ++i) {
      Ref<SoundChannel> ch = (i == 0 ? streamed : whole)->play(startMs);
      ASSERT_TRUE(ch);
      heard[i] = render(kRate);
      ch->stop();
    }
    EXPECT_EQ(heard[0], heard[1]) << startMs;
    const size_t start = size_t(std::llround(startMs * kRate / 1000.0));
    for (size_t i : {size_t(0), size_t(777), size_t(44099)})
      EXPECT_NEAR(heard[0][i * 2] * 32768.0, double(source.samples[start + i]), 1.0) << startMs << " frame " << i;
  }
}

// A WAVE song longer than a sound may hold in memory, five minutes of CD
// quality (53 MB, a hole but for where it is heard), streams from its file:
// making it reads its header only and holds no more than the file kept
// open, each channel no more than its decoder, and what is heard is what the
// file holds at its start and past its middle, from two channels at once,
// each reading from its own place. The file is closed when its last holder
// goes.
TEST_F(SoundMemoryTest, AFiveMinuteWaveSongStreamsFromItsFileHoldingLittle) {
  const std::string path = (dir / "five-minutes.wav").string();
  const int64_t frames = int64_t(300) * kRate, middle = int64_t(200) * kRate;
  ASSERT_TRUE(bt_test::writeSparseWave(path, bt_test::kSparseWaveHeader + uint64_t(frames) * 4));
  ASSERT_GT(std::filesystem::file_size(path), Sound::kMaxEncodedBytes);
  ASSERT_TRUE(bt_test::writeWavePattern(path, 0, 2 * kRate) && bt_test::writeWavePattern(path, middle, 2 * kRate));
  const int filesBefore = Sound::streamedFiles();
  const size_t before = MemoryBudget::used();
  MemoryBudget::resetPeak();
  TraceCapture traces;
  Ref<Sound> song = Sound::fromFile(path, MemoryUse::ContentSounds);
  ASSERT_TRUE(song->hasData());
  EXPECT_TRUE(song->streamed());
  EXPECT_EQ(song->frames(), frames);
  EXPECT_EQ(song->length(), 300000);
  EXPECT_EQ(MemoryBudget::peak(), before + Sound::kStreamedSoundBytes) << "the samples are not read to make it";
  EXPECT_EQ(Sound::streamedFiles(), filesBefore + 1);

  auto heardFrom = [&](const std::vector<float>& heard, int64_t start, const std::vector<int64_t>& others) {
    for (size_t i : {size_t(0), size_t(777), size_t(30000), size_t(44099)}) {
      double want = bt_test::patternSample(start + int64_t(i));
      for (int64_t other : others) want += bt_test::patternSample(other + int64_t(i));
      EXPECT_NEAR(heard[i * 2] * 32768.0, want, 2.0) << "from frame " << start << ", frame " << i;
      EXPECT_NEAR(heard[i * 2 + 1] * 32768.0, want, 2.0) << "from frame " << start << ", frame " << i;
    }
  };
  for (int64_t start : {int64_t(0), middle}) {
    Ref<SoundChannel> ch = song->play(double(start) * 1000.0 / kRate);
    ASSERT_TRUE(ch);
    heardFrom(render(kRate), start, {});
    ch->stop();
  }
  Ref<SoundChannel> first = song->play(), second = song->play(double(middle) * 1000.0 / kRate);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(MemoryBudget::used(), before + Sound::kStreamedSoundBytes + 2 * Sound::kStreamChannelBytes);
  heardFrom(render(kRate), 0, {middle});
  EXPECT_EQ(traces.size(), 0u);

  song = nullptr;
  first->stop();
  first = nullptr;
  EXPECT_EQ(Sound::streamedFiles(), filesBefore + 1) << "a channel still plays it";
  second->stop();
  second = nullptr;
  EXPECT_EQ(Sound::streamedFiles(), filesBefore);
  EXPECT_EQ(MemoryBudget::used(), before);
}

// An Ogg Vorbis song followed by a tail far larger than itself that holds
// no page (a hole here) streams from its file: its last page is found in one
// pass back through the tail, and it plays from its start and from a seek.
TEST_F(SoundMemoryTest, AnOggSongWithALargeTailStreamsFromItsFile) {
  const std::string path = file("tail.ogg", audio::encodeVorbis(tone(15.0, 0.5)));
  std::filesystem::resize_file(path, Sound::kMaxStreamedVorbisBytes);
  TraceCapture traces;
  Ref<Sound> song = Sound::fromFile(path, MemoryUse::ContentSounds);
  ASSERT_TRUE(song->streamed());
  EXPECT_NEAR(double(song->frames()), 15.0 * kRate, 1.0);
  for (double startMs : {0.0, 13000.0}) {
    Ref<SoundChannel> ch = song->play(startMs);
    ASSERT_TRUE(ch);
    const std::vector<float> heard = render(kRate / 2);
    float peak = 0;
    for (float v : heard) peak = std::max(peak, std::abs(v));
    EXPECT_NEAR(peak, 0.5f, 0.05f) << startMs;
    ch->stop();
  }
  EXPECT_EQ(traces.size(), 0u);
}

// A streamed file cut short or replaced while it plays: the channel that
// reads past where the file now ends ends there, silent; one over a file
// replaced at its name plays on what it opened.
TEST_F(SoundMemoryTest, AStreamedFileCutShortWhileItPlaysEndsTheChannelThere) {
  const std::string path = (dir / "cut.wav").string(), other = (dir / "other.wav").string();
  const int64_t frames = int64_t(60) * kRate;
  ASSERT_TRUE(bt_test::writeSparseWave(path, bt_test::kSparseWaveHeader + uint64_t(frames) * 4));
  ASSERT_TRUE(bt_test::writeWavePattern(path, 0, 4 * kRate));
  Ref<Sound> song = Sound::fromFile(path, MemoryUse::ContentSounds);
  ASSERT_TRUE(song->streamed());
  Ref<SoundChannel> ch = song->play();
  ASSERT_TRUE(ch);
  render(kRate / 2);
  std::filesystem::resize_file(path, bt_test::kSparseWaveHeader + uint64_t(kRate) * 4);  // one second is left
  const std::vector<float> after = render(3 * kRate);
  EXPECT_FALSE(ch->playing());
  for (size_t i = size_t(2) * kRate; i < after.size(); ++i) ASSERT_EQ(after[i], 0.0f) << "frame " << i / 2;

  // Replaced at its name by a silent file: the channel reads the file it opened.
  ASSERT_TRUE(bt_test::writeSparseWave(other, bt_test::kSparseWaveHeader + uint64_t(frames) * 4));
  ASSERT_TRUE(bt_test::writeWavePattern(other, 0, 2 * kRate));
  song = Sound::fromFile(other, MemoryUse::ContentSounds);
  ch = song->play();
  ASSERT_TRUE(ch);
  render(kRate / 4);
  const std::string silent = (dir / "silent.wav").string();
  ASSERT_TRUE(bt_test::writeSparseWave(silent, bt_test::kSparseWaveHeader + uint64_t(frames) * 4));
  std::filesystem::rename(silent, other);
  const std::vector<float> heard = render(kRate);
  for (int64_t i : {int64_t(20000), int64_t(40000)})
    EXPECT_NEAR(heard[size_t(i) * 2] * 32768.0, bt_test::patternSample(kRate / 4 + i), 2.0) << "frame " << i;
  EXPECT_TRUE(ch->playing());
  ch->stop();
}

// At most `kMaxStreamedFiles` files stream at once: one more long sound is
// refused with one line and is silent, while a short one (decoded whole,
// its file closed) still loads; once a streaming sound goes, the next opens.
TEST_F(SoundMemoryTest, PastTheBoundOfFilesStreamingAtOnceALongSoundIsRefusedWithOneLine) {
  const std::string path = (dir / "long.wav").string();
  ASSERT_TRUE(bt_test::writeSparseWave(path, uint64_t(4) << 20));  // 24 seconds
  const std::string shortPath = file("short.wav", audio::encodeWave(tone(1.0, 0.5)));
  std::vector<Ref<Sound>> held;
  while (Sound::streamedFiles() < Sound::kMaxStreamedFiles) {
    held.push_back(Sound::fromFile(path, MemoryUse::ContentSounds));
    ASSERT_TRUE(held.back()->streamed());
  }
  TraceCapture traces;
  Ref<Sound> refused = Sound::fromFile(path, MemoryUse::ContentSounds);
  EXPECT_FALSE(refused->hasData());
  EXPECT_FALSE(refused->play());
  EXPECT_EQ(traces.size(), 1u);
  EXPECT_TRUE(traces.mentions("64 sounds stream from files already"));
  EXPECT_TRUE(Sound::fromFile(shortPath, MemoryUse::ContentSounds)->hasData());
  EXPECT_EQ(Sound::streamedFiles(), Sound::kMaxStreamedFiles);
  held.pop_back();
  EXPECT_TRUE(Sound::fromFile(path, MemoryUse::ContentSounds)->streamed());
  held.clear();
  EXPECT_EQ(sounds(), 0u);
}

}  // namespace

// With no output device, sounds are mixed unheard as the platform clock
// moves: a streamed song keeps its time frame by frame, a stall is made up
// only in part (as after a device's underrun), and the song ends once.
TEST(SilentOutputTest, WithNoDeviceSoundsKeepTheirTimeOnThePlatformClockAndEndOnce) {
  Lib::initialize();
  Lib::useManualClock(true);
  Lib::setManualTime(1000);
  ASSERT_TRUE(Mixer::openSilent(kRate));
  EXPECT_TRUE(Mixer::isSilent());
  float unused[4];
  EXPECT_FALSE(Mixer::render(unused, 2)) << "the silent device is mixed by the pump alone";

  Ref<Sound> music = Sound::fromBytes(audio::encodeVorbis(tone(14.0, 0.3, 2)), "music.ogg");
  ASSERT_TRUE(music->streamed());
  Ref<SoundChannel> ch = music->play(11000);
  ASSERT_TRUE(ch);
  int completions = 0;
  ch->addEventListener(Event::SOUND_COMPLETE, Listener::fromCallable(&completions, [&](Event&) { ++completions; }));
  // 90 frames of 16 or 17 ms: 1.5 s, across many refills of the stream.
  for (int i = 0; i < 90; ++i) {
    Lib::advanceManualTime(i % 3 == 2 ? 16 : 17);
    Mixer::pump();
  }
  EXPECT_NEAR(ch->position(), 12500.0, 1.0);
  Lib::advanceManualTime(5000);
  Mixer::pump();
  EXPECT_NEAR(ch->position(), 12750.0, 1.0);
  EXPECT_TRUE(ch->playing());
  EXPECT_EQ(completions, 0);
  for (int i = 0; i < 120; ++i) {
    Lib::advanceManualTime(i % 3 == 2 ? 16 : 17);
    Mixer::pump();
  }
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(ch->playing());
  EXPECT_NEAR(ch->position(), 14000.0, 1.0);
  Mixer::close();
  Mixer::pump();
  Lib::useManualClock(false);
}

// An output device that goes away mid-song hands its sounds to the silent
// output at the positions they had reached, where they keep their time on
// the platform clock; two seconds later the default output is tried again
// (on the hand-over thread), and the one that opens (the null output here)
// takes them back at the next pump, still playing from where they were.
TEST(SilentOutputTest, ALostDeviceHandsItsSoundsToTheSilentOutputAndANewOneTakesThemBack) {
  Lib::initialize();
  Lib::useManualClock(true);
  Lib::setManualTime(1000);
  ASSERT_TRUE(Mixer::open());
  ASSERT_FALSE(Mixer::isSilent()) << "the tests run with OpenAL's null output";
  Ref<Sound> music = Sound::fromBytes(audio::encodeVorbis(tone(14.0, 0.3, 2)), "music.ogg");
  Ref<SoundChannel> ch = music->play(11000);
  ASSERT_TRUE(ch);
  int completions = 0;
  ch->addEventListener(Event::SOUND_COMPLETE, Listener::fromCallable(&completions, [&](Event&) { ++completions; }));
  Mixer::pump();
  // The null output mixes on its own thread as real time passes: the
  // position is read once the channel has moved off it.
  Mixer::deviceLost();
  EXPECT_TRUE(Mixer::isSilent());
  ASSERT_TRUE(ch->playing());
  const double lostAt = ch->position();
  EXPECT_GE(lostAt, 11000.0);
  EXPECT_LT(lostAt, 11000.0 + 2000);
  // A second of frames on the silent output.
  for (int i = 0; i < 60; ++i) {
    Lib::advanceManualTime(i % 3 == 2 ? 16 : 17);
    Mixer::pump();
  }
  EXPECT_TRUE(Mixer::isSilent()) << "the default output is not tried again at once";
  EXPECT_NEAR(ch->position(), lostAt + 1000, 1.0);
  // Past the retry time the null output opens again and takes the song.
  Lib::advanceManualTime(1100);
  Mixer::pump();
  EXPECT_NE(Mixer::nextOutputTry(), -1);
  Mixer::awaitHandOver();
  Mixer::pump();
  EXPECT_FALSE(Mixer::isSilent());
  EXPECT_TRUE(Mixer::isOpen());
  ASSERT_TRUE(ch->playing());
  const double back = ch->position();
  EXPECT_GE(back, lostAt + 1000 + 250 - 1.0) << "the stall before it made up as far as the silent mix goes";
  EXPECT_LT(back, lostAt + 1000 + 250 + 2000);
  EXPECT_EQ(completions, 0);
  Mixer::close();
  Mixer::pump();
  Lib::useManualClock(false);
}

// An output whose mixing stops without a word (its sound server died; here
// a stand-in output the test stops rendering) is lost once it has not mixed
// for a few periods while a song plays: the song goes on on the silent
// output from where it would be had the output kept mixing, not from where
// the output left it, and the output is tried again later.
TEST(SilentOutputTest, AnOutputThatStopsMixingWithoutAWordIsLostAndTheSongGoesOnOnTime) {
  Lib::initialize();
  Lib::useManualClock(true);
  Lib::setManualTime(1000);
  ASSERT_TRUE(Mixer::openStandInOutput(kRate));
  Ref<Sound> music = Sound::fromBytes(audio::encodeVorbis(tone(14.0, 0.3, 2)), "music.ogg");
  Ref<SoundChannel> ch = music->play(11000);
  ASSERT_TRUE(ch);
  TraceCapture traces;
  // Half a second of frames of 17 ms, the output mixing each frame's share.
  constexpr int kFrameMs = 17, kFrameAudio = kRate * kFrameMs / 1000;
  std::vector<float> out(size_t(kFrameAudio) * 2);
  for (int i = 0; i < 30; ++i) {
    Lib::advanceManualTime(kFrameMs);
    Mixer::render(out.data(), kFrameAudio);
    Mixer::pump();
  }
  const double mixed = 11000.0 + 30.0 * kFrameAudio * 1000 / kRate;
  EXPECT_NEAR(ch->position(), mixed, 1.0);
  // The output stops mixing: a pause of a few periods (as a sound server on
  // a busy machine makes now and then) is waited out, then the song moves to
  // the silent output.
  for (int i = 0; i < 20; ++i) {
    Lib::advanceManualTime(kFrameMs);
    Mixer::pump();
  }
  EXPECT_FALSE(Mixer::isSilent()) << "a pause of 340 ms is not yet a lost output";
  int stalled = 20;
  for (; stalled < 60 && !Mixer::isSilent(); ++stalled) {
    Lib::advanceManualTime(kFrameMs);
    Mixer::pump();
  }
  EXPECT_TRUE(Mixer::isSilent());
  EXPECT_TRUE(traces.mentions("stopped mixing"));
  ASSERT_TRUE(ch->playing());
  EXPECT_NEAR(ch->position(), mixed + stalled * kFrameMs, 1.0) << "the song is where the output would have brought it";
  EXPECT_NE(Mixer::nextOutputTry(), -1) << "the output is tried again";
  Mixer::close();
  Mixer::pump();
  Lib::useManualClock(false);
}

namespace {

// A stand-in output mixed by the test on the stepped clock, one frame's
// share of audio per frame (or none, while it stands still), with a pump
// after each frame and the hand-over thread's work taken at the next.
struct SteppedOutput {
  static constexpr int kFrameMs = 17;
  static constexpr int kFrameAudio = kRate * kFrameMs / 1000;
  static constexpr double kFrameAudioMs = kFrameAudio * 1000.0 / kRate;
  SteppedOutput() {
    Lib::initialize();
    Lib::useManualClock(true);
    Lib::setManualTime(1000);
    opened = Mixer::openStandInOutput(kRate);
  }
  ~SteppedOutput() {
    Mixer::close();
    Mixer::pump();
    Mixer::awaitHandOver();
    Mixer::setHandOverHooks({});
    Lib::useManualClock(false);
  }
  // One frame; `rendered`, when given, receives the frame's audio.
  void frame(bool mixes, std::vector<float>* rendered = nullptr) {
    Lib::advanceManualTime(kFrameMs);
    out.assign(size_t(kFrameAudio) * 2, 0.0f);
    if (mixes) Mixer::render(out.data(), kFrameAudio);
    if (rendered) rendered->insert(rendered->end(), out.begin(), out.end());
    Mixer::pump();
    if (awaitEachFrame) Mixer::awaitHandOver();
  }
  bool opened = false;
  bool awaitEachFrame = true;
  std::vector<float> out;
};

}  // namespace

// While an output does not mix, the song's position runs on the clock from
// where the last mix left it, so a game that follows it keeps its time. A
// stall too short to be a loss (a sound server's hiccup): when the output
// mixes again, the sounds are moved to where the song stands on the clock
// (what the output plays from then on is the clock's position, not where it
// stopped), so the position never steps back and stays on the clock. Heard
// in the samples: a sawtooth whose every sample names its frame.
TEST(SilentOutputTest, AfterAShortStallTheOutputPlaysOnFromWhereTheClockHasBroughtTheSounds) {
  struct Case {
    const char* name;
    int stalledFrames;  // frames the output mixes nothing
  };
  // 306 ms (the hiccup a busy sound server makes), and 68 ms, just past
  // what a mixing thread's own lateness accounts for.
  const Case cases[] = {{"306 ms", 18}, {"68 ms", 4}};
  constexpr int kF = SteppedOutput::kFrameMs;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SteppedOutput output;
    ASSERT_TRUE(output.opened);
    TraceCapture traces;
    Ref<Sound> saw = Sound::fromPcm(ramp(8.0));
    Ref<SoundChannel> ch = saw->play(1000);
    ASSERT_TRUE(ch);
    for (int i = 0; i < 30; ++i) output.frame(true);
    const double heard = 1000.0 + 30 * SteppedOutput::kFrameAudioMs;
    ASSERT_NEAR(ch->position(), heard, 1.0);
    const int lastMixAt = Lib::getTimer();
    double last = ch->position();
    for (int i = 1; i <= c.stalledFrames; ++i) {
      output.frame(false);
      EXPECT_NEAR(ch->position(), heard + i * kF, 1.0) << "frame " << i << " of the stall";
      last = ch->position();
    }
    // The output mixes again: from the first pump that sees it on, the song
    // stands where the clock has brought it, and the output plays from there.
    std::vector<float> rendered;
    for (int i = 1; i <= 20; ++i) {
      output.frame(true, i > 1 ? &rendered : nullptr);
      const double at = ch->position();
      EXPECT_GE(at, last) << "frame " << i << " after the stall: the song stepped back";
      last = at;
      EXPECT_NEAR(at, heard + Lib::elapsed(lastMixAt, Lib::getTimer()), 1.0) << "frame " << i << " after the stall";
    }
    EXPECT_FALSE(Mixer::isSilent()) << "a short stall is no loss";
    EXPECT_FALSE(traces.mentions("stopped mixing"));
    // The frames rendered from the second frame on are those at the song's
    // position: the sawtooth names each one (modulo 1000).
    const double firstMs = heard + (c.stalledFrames + 1) * kF;
    for (size_t i = 0; i < rendered.size() / 2; i += 97) {
      const double frameAt = firstMs * kRate / 1000.0 + double(i);
      const int expected = int(std::llround(frameAt)) % 1000;
      const int named = int(std::lround((rendered[i * 2] * 32768.0 + 8000) / 16));
      const int off = std::abs(named - expected);
      EXPECT_LE(std::min(off, 1000 - off), 2) << "rendered frame " << i << " is source frame " << named << " (mod 1000), not "
                                              << expected;
    }
  }
}

// A stall long enough to be a loss: the song runs on through it without a
// jump or a step back, on the stand-in and then on the silent output. An
// output lost by stalling is tried again within a few tenths of a second (a
// stand-in comes back as another stand-in), so a hiccup costs under a
// second of sound; one that stalls again seconds after it came back is not
// tried again that soon.
TEST(SilentOutputTest, ThroughALostStallTheSongRunsOnTheClockAndTheStalledOutputIsTriedAgainSoon) {
  SteppedOutput output;
  ASSERT_TRUE(output.opened);
  constexpr int kF = SteppedOutput::kFrameMs;
  Ref<Sound> music = Sound::fromBytes(audio::encodeVorbis(tone(20.0, 0.3, 2)), "music.ogg");
  Ref<SoundChannel> ch = music->play(11000);
  ASSERT_TRUE(ch);
  TraceCapture traces;
  for (int i = 0; i < 30; ++i) output.frame(true);
  const double heard = 11000.0 + 30 * SteppedOutput::kFrameAudioMs;
  ASSERT_NEAR(ch->position(), heard, 1.0);

  const int lastMixAt = Lib::getTimer();
  int lostAt = -1;
  for (int i = 1; i <= 40 && lostAt < 0; ++i) {
    output.frame(false);
    EXPECT_NEAR(ch->position(), heard + i * kF, 1.0) << "frame " << i << " of the stall";
    if (Mixer::isSilent()) lostAt = Lib::getTimer();
  }
  ASSERT_NE(lostAt, -1) << "the stalled output was not taken as lost";
  EXPECT_TRUE(traces.mentions("stopped mixing"));
  const int wait = Lib::elapsed(lostAt, Mixer::nextOutputTry());
  EXPECT_GT(wait, 0);
  EXPECT_LE(wait, 400) << "a stalled output is tried again within a few tenths of a second";
  // Frames on the silent output up to the try and the pump that takes the
  // output it opened.
  for (int frames = 0; Mixer::isSilent() && frames < 60; ++frames) {
    output.frame(false);
    EXPECT_NEAR(ch->position(), heard + Lib::elapsed(lastMixAt, Lib::getTimer()), 1.0);
  }
  EXPECT_FALSE(Mixer::isSilent()) << "the output did not come back";
  EXPECT_TRUE(traces.mentions("device is back"));
  EXPECT_LE(Lib::elapsed(lastMixAt, Lib::getTimer()), 1000) << "a hiccup costs under a second of sound";
  ASSERT_TRUE(ch->playing());
  EXPECT_NEAR(ch->position(), heard + Lib::elapsed(lastMixAt, Lib::getTimer()), 1.0)
      << "the song is where the clock has brought it";
  // The output that came back plays on from there.
  const double backAt = ch->position();
  for (int i = 0; i < 10; ++i) output.frame(true);
  EXPECT_NEAR(ch->position(), backAt + 10 * SteppedOutput::kFrameAudioMs, 1.0);

  // It stalls again at once: this loss is not tried again within tenths of
  // a second, but still within two seconds.
  lostAt = -1;
  for (int i = 1; i <= 40 && lostAt < 0; ++i) {
    output.frame(false);
    if (Mixer::isSilent()) lostAt = Lib::getTimer();
  }
  ASSERT_NE(lostAt, -1);
  EXPECT_GE(Lib::elapsed(lostAt, Mixer::nextOutputTry()), 1000) << "an output that keeps stalling is not reopened at once";
  EXPECT_LE(Lib::elapsed(lostAt, Mixer::nextOutputTry()), 2000);
}

// What is not a lost output: one that mixed through a long frame (the game
// stalled, not the output), and one that stood still while nothing played;
// a sound started on it then plays on it as long as it mixes.
TEST(SilentOutputTest, AnOutputThatMixesOrHasNothingToPlayIsKept) {
  struct Case {
    const char* name;
    int soundAfterMs;  // when the sound starts (before any frame: 0)
    int stillMs;       // a span with no mixing before the sound starts
    int longFrameMs;   // one long frame the output mixes through (less than
                       // a stream keeps queued, so that it does not run dry)
  };
  const Case cases[] = {
      {"a long frame", 0, 0, 300},
      {"standing still with nothing to play", 500, 2000, 0},
  };
  constexpr int kFrameMs = 17, kFrameAudio = kRate * kFrameMs / 1000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Lib::initialize();
    Lib::useManualClock(true);
    Lib::setManualTime(1000);
    ASSERT_TRUE(Mixer::openStandInOutput(kRate));
    Ref<Sound> music = Sound::fromBytes(audio::encodeVorbis(tone(6.0, 0.3, 2)), "music.ogg");
    std::vector<float> out(size_t(kRate) * 2);
    auto frame = [&](int ms, bool mixes) {
      Lib::advanceManualTime(ms);
      if (mixes) Mixer::render(out.data(), kRate * ms / 1000);
      Mixer::pump();
    };
    for (int t = 0; t < c.soundAfterMs; t += kFrameMs) frame(kFrameMs, true);
    for (int t = 0; t < c.stillMs; t += kFrameMs) frame(kFrameMs, false);
    Ref<SoundChannel> ch = music->play(0);
    ASSERT_TRUE(ch);
    frame(kFrameMs, true);
    if (c.longFrameMs > 0) frame(c.longFrameMs, true);
    for (int i = 0; i < 30; ++i) frame(kFrameMs, true);
    EXPECT_FALSE(Mixer::isSilent());
    EXPECT_EQ(Mixer::nextOutputTry(), -1);
    EXPECT_NEAR(ch->position(), 31.0 * kFrameAudio * 1000 / kRate + (c.longFrameMs > 0 ? c.longFrameMs : 0), 1.0);
    Mixer::close();
    Mixer::pump();
    Lib::useManualClock(false);
  }
}

// With no output to be had (a device name the null output does not know),
// the output is tried 3 s after start-up and then at ever longer waits, up
// to a minute, not every 3 s for the whole run; sounds play on, unheard.
TEST(SilentOutputTest, AnOutputThatNeverOpensIsTriedAtEverLongerWaits) {
  Lib::initialize();
  Lib::useManualClock(true);
  Lib::setManualTime(1000);
  ASSERT_TRUE(Mixer::open("no such output"));
  ASSERT_TRUE(Mixer::isSilent());
  Ref<Sound> music = Sound::fromBytes(audio::encodeVorbis(tone(14.0, 0.3, 2)), "music.ogg");
  Ref<SoundChannel> ch = music->play(0);
  ASSERT_TRUE(ch);
  // The waits before each try, once the one before has failed.
  const int waits[] = {3000, 6000, 12000, 24000, 48000, 60000, 60000};
  int now = 1000;
  for (int wait : waits) {
    SCOPED_TRACE(wait);
    EXPECT_EQ(Mixer::nextOutputTry(), now + wait);
    // Just short of the try, then at it.
    Lib::setManualTime(now + wait - 1);
    Mixer::pump();
    EXPECT_EQ(Mixer::nextOutputTry(), now + wait) << "tried too early";
    now += wait;
    Lib::setManualTime(now);
    Mixer::pump();
    Mixer::awaitHandOver();
    Mixer::pump();
    EXPECT_TRUE(Mixer::isSilent());
  }
  EXPECT_TRUE(ch->playing());
  Mixer::close();
  EXPECT_EQ(Mixer::nextOutputTry(), -1);
  Mixer::pump();
  Lib::useManualClock(false);
}

// A lost output is tried every two seconds or sooner for as long as it is
// lost (here: every try fails until the test lets one open), each try on
// the hand-over thread; the one that opens takes the song back. An output
// that `open` never found is asked less and less often instead (see
// AnOutputThatNeverOpensIsTriedAtEverLongerWaits).
TEST(SilentOutputTest, ALostOutputIsTriedEveryTwoSecondsForAsLongAsItIsLost) {
  SteppedOutput output;
  ASSERT_TRUE(output.opened);
  std::atomic<int> tries{0};
  std::atomic<bool> available{false};
  Mixer::setHandOverHooks({nullptr, [&] {
                             ++tries;
                             return available.load();
                           }});
  Ref<Sound> music = Sound::fromPcm(tone(40.0, 0.3, 2));
  Ref<SoundChannel> ch = music->play(0);
  ASSERT_TRUE(ch);
  for (int i = 0; i < 30; ++i) output.frame(true);
  for (int i = 0; i < 60 && !Mixer::isSilent(); ++i) output.frame(false);
  ASSERT_TRUE(Mixer::isSilent());
  const int lostAt = Lib::getTimer();
  // 30 s lost: the time of each try, as the frames see them.
  std::vector<int> triedAt;
  int seen = 0;
  while (Lib::elapsed(lostAt, Lib::getTimer()) < 30000) {
    output.frame(false);
    ASSERT_TRUE(Mixer::isSilent());
    if (tries.load() != seen) {
      seen = tries.load();
      triedAt.push_back(Lib::getTimer());
    }
  }
  ASSERT_GE(triedAt.size(), 15u);
  EXPECT_LE(Lib::elapsed(lostAt, triedAt.front()), 300 + SteppedOutput::kFrameMs);
  for (size_t i = 1; i < triedAt.size(); ++i)
    EXPECT_LE(Lib::elapsed(triedAt[i - 1], triedAt[i]), 2000 + SteppedOutput::kFrameMs) << "try " << i;
  EXPECT_LE(Lib::elapsed(triedAt.back(), Lib::getTimer()), 2000 + SteppedOutput::kFrameMs);
  // The output is back: the next try takes it, within two seconds.
  available = true;
  const int backFrom = Lib::getTimer();
  for (int i = 0; i < 200 && Mixer::isSilent(); ++i) output.frame(false);
  EXPECT_FALSE(Mixer::isSilent());
  EXPECT_LE(Lib::elapsed(backFrom, Lib::getTimer()), 2000 + 2 * SteppedOutput::kFrameMs);
  ASSERT_TRUE(ch->playing());
  EXPECT_NEAR(ch->position(), Lib::elapsed(1000, Lib::getTimer()), 2.0) << "the song went on on the clock";
}

namespace {

// Closes of output devices that the test holds (as a stalled sound server
// holds them) until it lets them go. A close that runs on the frame's own
// thread is noted, not held: it would hold the frames.
struct HeldCloses {
  std::mutex mutex;
  std::condition_variable changed;
  bool released = false;
  int entered = 0;  // closes begun
  bool onFrameThread = false;
  std::atomic<int> opens{0};
  const std::thread::id frameThread = std::this_thread::get_id();

  static Mixer::HandOverHooks hooks(const std::shared_ptr<HeldCloses>& held) {
    return {[held] {
              std::unique_lock<std::mutex> lock(held->mutex);
              ++held->entered;
              held->changed.notify_all();
              if (std::this_thread::get_id() == held->frameThread) {
                held->onFrameThread = true;
                return;
              }
              held->changed.wait(lock, [&] { return held->released; });
            },
            [held] {
              ++held->opens;
              return true;
            }};
  }
  void release() {
    std::lock_guard<std::mutex> lock(mutex);
    released = true;
    changed.notify_all();
  }
  // False when `n` closes have not begun within a limit far above what the
  // hand-over thread needs (so that a close never handed over fails the
  // test instead of holding it).
  bool awaitEntered(int n) {
    std::unique_lock<std::mutex> lock(mutex);
    return changed.wait_for(lock, std::chrono::seconds(60), [&] { return entered >= n; });
  }
  int closesBegun() {
    std::lock_guard<std::mutex> lock(mutex);
    return entered;
  }
};

// Lets the held closes go when it goes (a test that stops early included).
struct ReleaseOnExit {
  std::shared_ptr<HeldCloses> held;
  ~ReleaseOnExit() { held->release(); }
};

}  // namespace

// Closing a stalled output can wait on its sound server for as long as the
// server stands still (here: the close is held until the test lets it go).
// It is done on the hand-over thread: the frames go on meanwhile, the song
// on the silent output, and the try to take the output back waits behind
// the close; once the close is through, the output comes back.
TEST(SilentOutputTest, AStalledOutputIsClosedOffTheFrameLoopWhichGoesOnMeanwhile) {
  SteppedOutput output;
  ASSERT_TRUE(output.opened);
  auto held = std::make_shared<HeldCloses>();
  ReleaseOnExit releaseOnExit{held};
  output.awaitEachFrame = false;  // the hand-over thread is held
  Mixer::setHandOverHooks(HeldCloses::hooks(held));
  Ref<Sound> music = Sound::fromBytes(audio::encodeVorbis(tone(20.0, 0.3, 2)), "music.ogg");
  Ref<SoundChannel> ch = music->play(0);
  ASSERT_TRUE(ch);
  for (int i = 0; i < 30; ++i) output.frame(true);
  const double heard = 30 * SteppedOutput::kFrameAudioMs;
  const int lastMixAt = Lib::getTimer();
  for (int i = 0; i < 60 && !Mixer::isSilent(); ++i) output.frame(false);
  ASSERT_TRUE(Mixer::isSilent());
  // Handed over, and held there (its close is the one job given so far).
  ASSERT_TRUE(Mixer::handOverBusy()) << "nothing was handed over: the stalled output was closed on the frame's thread";
  ASSERT_TRUE(held->awaitEntered(1));
  EXPECT_FALSE(held->onFrameThread) << "the stalled output was closed on the frame's thread";
  // A second of frames while the close is held: each returns, the song
  // goes on, and the try due meanwhile waits behind the close.
  for (int i = 0; i < 60; ++i) {
    output.frame(false);
    EXPECT_NEAR(ch->position(), heard + Lib::elapsed(lastMixAt, Lib::getTimer()), 1.0) << "frame " << i;
  }
  EXPECT_TRUE(Mixer::isSilent());
  EXPECT_TRUE(Mixer::handOverBusy());
  EXPECT_NE(Mixer::nextOutputTry(), -1);
  EXPECT_EQ(held->opens.load(), 0) << "a try ran before the close it waits behind";
  held->release();
  Mixer::awaitHandOver();
  EXPECT_EQ(held->opens.load(), 1);
  output.frame(false);
  EXPECT_FALSE(Mixer::isSilent()) << "the output did not come back once the close was through";
  EXPECT_NEAR(ch->position(), heard + Lib::elapsed(lastMixAt, Lib::getTimer()), 1.0);
}

// The mixer closes (as the game does when it quits) under a stalled output
// whose close is held, with a try queued behind that close: neither is
// waited for, a device opens meanwhile, and once the close is through the
// device the try opened, no longer wanted, is closed too.
TEST(SilentOutputTest, ClosingTheMixerDoesNotWaitForAStalledOutputAndEveryDeviceIsClosed) {
  auto held = std::make_shared<HeldCloses>();
  {
    SteppedOutput output;
    ASSERT_TRUE(output.opened);
    ReleaseOnExit releaseOnExit{held};
    output.awaitEachFrame = false;
    Mixer::setHandOverHooks(HeldCloses::hooks(held));
    Ref<Sound> music = Sound::fromBytes(audio::encodeVorbis(tone(20.0, 0.3, 2)), "music.ogg");
    Ref<SoundChannel> ch = music->play(0);
    ASSERT_TRUE(ch);
    for (int i = 0; i < 30; ++i) output.frame(true);
    // Stalled until lost, then until the try is under way (queued).
    auto tryUnderWay = [] { return Mixer::isSilent() && Mixer::nextOutputTry() != -1 && Mixer::nextOutputTry() <= Lib::getTimer(); };
    for (int i = 0; i < 80 && !tryUnderWay(); ++i) output.frame(false);
    ASSERT_TRUE(tryUnderWay());
    ASSERT_TRUE(Mixer::handOverBusy()) << "nothing was handed over: the stalled output was closed on the frame's thread";
    ASSERT_TRUE(held->awaitEntered(1));
    Mixer::close();
    EXPECT_FALSE(Mixer::isOpen());
    EXPECT_FALSE(ch->playing());
    EXPECT_TRUE(Mixer::handOverBusy());
    EXPECT_TRUE(Mixer::openLoopback(kRate)) << "a device opens while the stalled one's close is held";
    Mixer::close();
    EXPECT_EQ(held->closesBegun(), 1);
  }
  EXPECT_FALSE(held->onFrameThread);
  EXPECT_EQ(held->opens.load(), 1);
  EXPECT_EQ(held->closesBegun(), 2) << "the stalled output, and the one the try opened after the mixer closed";
}
