// The sounds of a song screen and the memory budget: sounds a mod brings,
// precached by its scripts or put in place of the game's own, are taken from
// content's share before they are read; a long one streams from its file,
// holding little however large the file; a file past what a sound may read
// is refused unread with one line and is silent, the song plays on, and what
// the sounds held is given back when they go.

#include <gtest/gtest.h>

#include <string>

#include "engine/FlxG.h"
#include "engine/FlxState.h"
#include "platform/MemoryBudget.h"
#include "platform/Sound.h"
#include "platform/audio/Encoder.h"
#include "platform/fs/FileSystem.h"
#include "source/core/ClientPrefs.h"
#include "source/core/Conductor.h"
#include "source/core/Paths.h"
#include "source/play/PlayState.h"
#include "tests/fixtures/LoopbackTone.h"
#include "tests/fixtures/SparseSound.h"
#include "tests/fixtures/TraceCapture.h"
#include "tests/source/SongEventsEnv.h"

namespace {

using platform::MemoryBudget;
using platform::MemoryUse;

class SoundBudgetSongTest : public SongEventsEnv {
 protected:
  void TearDown() override {
    ClientPrefs::ghostTapping = true;
    SongEventsEnv::TearDown();
  }
  // A hole of `bytes` on disk behind a WAVE header, named as a mod's sound.
  void writeSparseSound(const std::string& key, uint64_t bytes) {
    ASSERT_TRUE(bt_test::writeSparseWave(modsRoot / "sounds" / (key + ".ogg"), bytes));
  }
  // Plays the song on for `seconds` and checks that it went on.
  void songGoesOn(double seconds) {
    const double before = Conductor::songPosition;
    run(seconds);
    EXPECT_EQ(FlxG::get_state(), screen.get());
    EXPECT_GT(Conductor::songPosition, before + seconds * 1000 * 0.8);
  }
  TraceCapture traces;
};

// Twelve scripts each precache a sound of their mod that is a 500 MB WAVE
// file named ".ogg", every frame: each streams from its file (and plays the
// silence it holds), holding no more than the file kept open, says nothing,
// and the song plays on.
TEST_F(SoundBudgetSongTest, TwelveScriptsPrecachingHugeSoundsStreamThemHoldingLittleAndTheSongPlaysOn) {
  for (int i = 1; i <= 12; ++i) {
    const std::string key = "huge" + std::to_string(i);
    writeSparseSound(key, uint64_t(500) << 20);
    writeMod("scripts/precache" + std::to_string(i) + ".lua",
             "function onCreate() precacheSound('" + key + "') end\nfunction onUpdate() precacheSound('" + key +
                 "') end\n");
  }
  const int files = platform::Sound::streamedFiles();
  open("first-light");
  songGoesOn(1.0);
  EXPECT_FALSE(traces.mentions("huge"));
  EXPECT_EQ(MemoryBudget::used(MemoryUse::ContentSounds), 12 * platform::Sound::kStreamedSoundBytes);
  EXPECT_GE(platform::Sound::streamedFiles(), files + 12) << "each kept open (the song's own tracks stream too)";
  Ref<platform::Sound> huge = Paths::sound("huge1");
  ASSERT_TRUE(huge);
  EXPECT_TRUE(huge->streamed());
  EXPECT_EQ(huge->frames(), int64_t((uint64_t(500) << 20) - 44) / 4);
}

// A mod that puts WAVE files past what a sound may stream (4 GiB holes) in
// place of the game's miss sounds, with no script at all: each is refused
// once, at the song's set-up, and a miss plays nothing and says nothing more.
TEST_F(SoundBudgetSongTest, HugeMissSoundsOfAModAreRefusedOnceAndMissesAreSilent) {
  for (const char* key : {"missnote1", "missnote2", "missnote3"}) writeSparseSound(key, platform::Sound::kMaxStreamedBytes + 1);
  ClientPrefs::ghostTapping = false;
  open("first-light");
  const int32_t misses = screen->runScore.songMisses;
  for (int i = 0; i < 12; ++i) screen->noteMissPress(i % 4);
  EXPECT_EQ(screen->runScore.songMisses, misses + 12);  // each asked for a miss sound
  songGoesOn(1.0);
  for (const char* key : {"missnote1", "missnote2", "missnote3"})
    EXPECT_EQ(traces.count("sounds/" + std::string(key) + ".ogg"), 1) << key;
  EXPECT_EQ(traces.count("larger than the 4096 MiB a sound may stream"), 3);
  EXPECT_EQ(MemoryBudget::used(MemoryUse::ContentSounds), 0u);
}

// A mod's five-minute CD-quality WAVE song (53 MB, past what a sound may
// hold in memory), precached by a script and played over the song: it
// streams from its file, holding the file kept open and its channel's
// decoder, and plays on.
TEST_F(SoundBudgetSongTest, AModsFiveMinuteWaveSongPrecachedStreamsAndPlays) {
  const uint64_t bytes = 44 + uint64_t(300) * bt_test::kSparseWaveRate * 4;
  ASSERT_GT(bytes, platform::Sound::kMaxEncodedBytes);
  writeSparseSound("long", bytes);
  writeMod("scripts/long.lua", "function onCreate() precacheSound('long') playSound('long', 1, 'long') end\n");
  open("first-light");
  songGoesOn(1.0);
  Ref<platform::Sound> song = Paths::sound("long");
  ASSERT_TRUE(song && song->streamed());
  EXPECT_EQ(song->length(), 300000);
  EXPECT_FALSE(traces.mentions("long.ogg"));
  EXPECT_EQ(MemoryBudget::used(MemoryUse::ContentSounds),
            platform::Sound::kStreamedSoundBytes + platform::Sound::kStreamChannelBytes)
      << "the sound and the one channel playing it";
}

// Ordinary sounds of a mod, a short one and a long one precached by a
// script, are content's while the song holds them and all of it comes back
// when the screen goes and the caches are cleared; the long one streams from
// its file.
TEST_F(SoundBudgetSongTest, AModsSoundsAreContentsWhileHeldAndGivenBackWhenTheyGo) {
  const std::vector<uint8_t> shortWave = platform::audio::encodeWave(bt_test::sinePcm(0.5));
  const std::vector<uint8_t> longWave = platform::audio::encodeWave(bt_test::sinePcm(30.0));
  std::filesystem::create_directories(modsRoot / "sounds");
  std::filesystem::create_directories(modsRoot / "music");
  ASSERT_TRUE(platform::FileSystem::writeBytes((modsRoot / "sounds" / "blip.ogg").string(), shortWave));
  ASSERT_TRUE(platform::FileSystem::writeBytes((modsRoot / "music" / "long.ogg").string(), longWave));
  writeMod("scripts/sounds.lua",
           "function onCreate() precacheSound('blip') precacheMusic('long') playSound('blip', 1, 'held') end\n");
  const size_t before = MemoryBudget::used(MemoryUse::ContentSounds);
  open("first-light");
  songGoesOn(0.5);
  Ref<platform::Sound> longSound = Paths::music("long");
  ASSERT_TRUE(longSound);
  EXPECT_TRUE(longSound->streamed());
  EXPECT_EQ(longSound->memoryUse(), MemoryUse::ContentSounds);
  const size_t blip = (size_t(bt_test::kLoopbackRate / 2) + platform::audio::kDecodeChunkFrames) * sizeof(int16_t);
  EXPECT_EQ(MemoryBudget::used(MemoryUse::ContentSounds), before + platform::Sound::kStreamedSoundBytes + blip);
  EXPECT_FALSE(traces.mentions("refused"));
  longSound = nullptr;
  screen = nullptr;
  listener = nullptr;
  FlxG::switchState(make<FlxState>());
  frame();
  // The cache keeps what the screen before the current one asked for: the
  // sounds go at the second clearing, as at the second screen after the song.
  Paths::clearStoredMemory();
  EXPECT_GT(MemoryBudget::used(MemoryUse::ContentSounds), before);
  Paths::clearStoredMemory();
  EXPECT_EQ(MemoryBudget::used(MemoryUse::ContentSounds), before);
}

}  // namespace
