// A song whose sound server dies under it: the real program, started as
// scripts/run.sh starts it, headless, plays a song through OpenAL's JACK
// output on a private JACK server (its dummy driver: no sound card needed),
// and the server is killed mid-song. The game goes on without it and the
// song plays to its end, unheard. A mod of our own shortens the song (its
// own short instrumental and voices) and reports from the song screen.

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/audio/Encoder.h"
#include "tests/fixtures/HelperProcess.h"
#include "tests/fixtures/LoopbackTone.h"
#include "tests/source/RealProgram.h"

namespace {

// The song's length: the shortened instrumental.
constexpr double kSongSeconds = 12;
// Far beyond the rest of the song, which has some 10 s left after the kill.
constexpr int kSongEndLimitMs = 60000;

std::set<std::string> sharedMemoryFiles() {
  std::set<std::string> names;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/shm", ec)) names.insert(entry.path().filename().string());
  return names;
}

std::string oggTone(double seconds) {
  const std::vector<uint8_t> bytes = platform::audio::encodeVorbis(bt_test::sinePcm(seconds));
  return std::string(bytes.begin(), bytes.end());
}

// The bot plays (a song nobody plays would end in the game-over screen);
// the song screen says when the song is under way and when it has ended.
constexpr const char* kReporter = R"(
function onCreatePost() setProperty('cpuControlled', true) end
function onBeatHit() if curBeat == 4 then print('beat 4 of the song') end end
function onEndSong() print('the song has ended') end
)";

TEST(LostOutputPlayerViewTest, ASongWhoseSoundServerIsKilledPlaysToItsEnd) {
  const std::string jackd = bt_test::findOnPath("jackd");
  if (jackd.empty()) GTEST_SKIP() << "jackd is not installed (Debian package jackd2; scripts/install-deps.sh installs it)";
  std::string pattern = (std::filesystem::temp_directory_path() / "bt-lost-output-XXXXXX").string();
  const std::filesystem::path folder = ::mkdtemp(pattern.data());
  const std::filesystem::path mods = folder / "mods";
  std::filesystem::create_directories(mods / "scripts");
  std::filesystem::create_directories(mods / "songs" / "first-light");
  std::ofstream(mods / "scripts" / "report.lua") << kReporter;
  std::ofstream(mods / "songs" / "first-light" / "Inst.ogg", std::ios::binary) << oggTone(kSongSeconds);
  std::ofstream(mods / "songs" / "first-light" / "Voices.ogg", std::ios::binary) << oggTone(kSongSeconds);

  // One name for every run: JACK's register keeps a slot for each server
  // name it has seen until a server of that name starts again, and holds
  // only a few, so a new name each run would fill it for every JACK user.
  const std::string server = "bt-lost-output";
  const std::set<std::string> sharedBefore = sharedMemoryFiles();
  {
    bt_test::BackgroundProgram jack(folder, jackd, {"-n", server, "--no-realtime", "-d", "dummy", "-r", "44100", "-p", "1024"},
                                    {"JACK_NO_AUDIO_RESERVATION=1"});
    ASSERT_TRUE(jack.started());
    const bool serverUp = jack.waitFor("self-connect-mode", bt_test::kStartLimitMs);
    if (!serverUp && jack.output().find("Too many servers already active") != std::string::npos)
      GTEST_SKIP() << "JACK's register of servers is full of other servers' names; no private server can start\n"
                   << jack.output();
    ASSERT_TRUE(serverUp) << jack.output();
    bt_test::BackgroundProgram game(folder, BT_GAME_BINARY, {"--song", "first-light"},
                                    bt_test::gameEnvironment(folder, {"ALSOFT_DRIVERS=jack", "JACK_DEFAULT_SERVER=" + server}));
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(game.waitFor("beat 4 of the song", bt_test::kStartLimitMs)) << game.output();
    ASSERT_EQ(game.output().find("no audio output device could be opened"), std::string::npos)
        << "the game did not play on the JACK server\n" << game.output();
    jack.signal(SIGTERM);
    ASSERT_TRUE(jack.waitForEnd(kSongEndLimitMs));
    EXPECT_TRUE(game.waitFor("the song has ended", kSongEndLimitMs)) << "the song stood still\n" << game.output();
    EXPECT_NE(game.output().find("stopped mixing"), std::string::npos) << game.output();
    game.signal(SIGKILL);
  }
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  // The server's shared memory (some 100 MB) and its clients' files outlive
  // the server: the ones that came with it go (not JACK's own register).
  for (const std::string& name : sharedMemoryFiles())
    if (!sharedBefore.count(name) && name.rfind("jack", 0) == 0 && name != "jack-shm-registry" &&
        name.rfind("jack_db", 0) != 0)
      std::filesystem::remove(std::filesystem::path("/dev/shm") / name, ec);
}

}  // namespace
