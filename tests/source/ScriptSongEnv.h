#pragma once
// A running song screen with small scripts of a test's own: the scripts are
// written to the global scripts folder of a scratch mods folder before the
// screen opens, so the screen finds and starts them itself, and the sounds a
// test names are written to its sounds folder. Frames mix their length of
// audio on the loopback output before they run, so sounds play, report
// their positions and end in step with the hand-stepped clock.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/Decoder.h"
#include "platform/audio/Encoder.h"
#include "platform/audio/Mixer.h"
#include "platform/fs/ContentPath.h"
#include "source/play/PlayState.h"
#include "source/script/TavrelLua.h"
#include "tests/source/SongOnWindowEnv.h"

class ScriptSongEnv : public SongOnWindowEnv {
 protected:
  static constexpr int kMixRate = 44100;

  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "bt-script-song-XXXXXX").string();
    mods_ = ::mkdtemp(pattern.data());
    platform::ContentPath::setGameFolder("mods", mods_.string());
    loopback_ = platform::audio::Mixer::openLoopback(kMixRate);
    SongOnWindowEnv::SetUp();
  }
  void TearDown() override {
    screen = nullptr;
    SongOnWindowEnv::TearDown();
    PlayState::SONG.reset();
    platform::audio::Mixer::close();
    platform::ContentPath::setGameFolder("mods", "");
    std::error_code ec;
    std::filesystem::remove_all(mods_, ec);
  }

  // mods/scripts/<name>.lua, found by the next song screen.
  void script(const std::string& name, const std::string& source) { write("scripts/" + name + ".lua", source); }
  // mods/<folder>/<name>.ogg: `seconds` of a quiet tone, mono at 22.05 kHz.
  void sound(const std::string& name, double seconds, const std::string& folder = "sounds") {
    platform::audio::PcmData pcm;
    pcm.channels = 1;
    pcm.rate = 22050;
    pcm.samples.resize(static_cast<size_t>(seconds * pcm.rate));
    for (size_t i = 0; i < pcm.samples.size(); ++i)
      pcm.samples[i] = static_cast<int16_t>(2000 * std::sin(static_cast<double>(i) * 0.1));
    const std::vector<uint8_t> bytes = platform::audio::encodeVorbis(pcm);
    write(folder + "/" + name + ".ogg", std::string(bytes.begin(), bytes.end()));
  }
  void write(const std::string& relative, const std::string& bytes) {
    const std::filesystem::path p = mods_ / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
  }
  const std::filesystem::path& modsFolder() const { return mods_; }

  // Opens a song screen of the first built-in song, played by the bot so
  // that no miss ends it.
  void openSong() {
    screen = open(chart("first-light"));
    ASSERT_TRUE(screen);
    screen->cpuControlled = true;
  }
  // The host of mods/scripts/<name>.lua on the song screen.
  TavrelLua& host(const std::string& name) {
    for (const Ref<TavrelLua>& h : screen->luaArray)
      if (h && h->get_scriptName() == "mods/scripts/" + name + ".lua") return *h;
    ADD_FAILURE() << "no script " << name;
    static Ref<TavrelLua> none = TavrelLua::create("mods/scripts/none.lua");
    return *none;
  }
  // Frames of 16 ms: the song screen runs one update step per frame, as
  // long as the frame.
  static constexpr int32_t kStepMs = 16;
  // The game time of `steps` update steps, in seconds.
  static double seconds(int steps) { return steps * kStepMs / 1000.0; }
  // One update step of the game: its length of audio is mixed, then the
  // game runs it.
  void tick(int n = 1) {
    for (int i = 0; i < n; ++i) {
      mixed_ += seconds(1);
      const int64_t due = std::llround(mixed_ * kMixRate) - rendered_;
      if (loopback_ && due > 0) {
        audio_.resize(static_cast<size_t>(due) * 2);
        platform::audio::Mixer::render(audio_.data(), static_cast<int>(due));
        platform::audio::Mixer::pump();
        rendered_ += due;
      }
      const uint32_t want = game->updateSteps + 1;
      frame(kStepMs);
      while (game->updateSteps < want) frame(1);
    }
  }

  Ref<PlayState> screen;

 private:
  std::filesystem::path mods_;
  bool loopback_ = false;
  double mixed_ = 0;
  int64_t rendered_ = 0;
  std::vector<float> audio_;
};
