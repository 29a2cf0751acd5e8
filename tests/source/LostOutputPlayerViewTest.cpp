// A song whose sound server stalls and dies under it: the real program,
// started as scripts/run.sh starts it, headless, plays a song through
// OpenAL's JACK output on a private JACK server (its dummy driver: no sound
// card needed). Mid-song the server is stopped (SIGSTOP) until the game has
// taken its output as lost, then let go on: the game closes the stalled
// output and takes a new one without the song standing still. Then the
// server is killed, and a new one started: the game goes on without sound
// meanwhile and plays on the new server once it is up, and the song plays
// to its end. Last, with that server stopped, the game still quits when
// asked. A mod of our own shortens the song (its own short instrumental and
// voices) and reports from the song screen.

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/audio/Encoder.h"
#include "tests/fixtures/HelperProcess.h"
#include "tests/fixtures/LoopbackTone.h"
#include "tests/source/RealProgram.h"

namespace {

// The song's length: the shortened instrumental, long enough for a stall,
// a kill and a new server before it ends.
constexpr double kSongSeconds = 24;
// Far beyond the rest of the song, which has some 20 s left after beat 4.
constexpr int kSongEndLimitMs = 90000;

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
// the song screen says when the song is under way (each beat from the
// fourth: the frames go on) and when it has ended.
constexpr const char* kReporter = R"(
function onCreatePost() setProperty('cpuControlled', true) end
function onBeatHit() if curBeat >= 4 then print('beat ' .. curBeat .. ' of the song') end end
function onEndSong() print('the song has ended') end
)";

// Another run of this test (another checkout's, on a machine shared by
// several) has a server of the same name up: this run cannot have its own.
bool heldElsewhere(const bt_test::BackgroundProgram& jack) {
  return jack.output().find("' server already active") != std::string::npos;
}
constexpr const char* kHeldElsewhere = "another run's JACK server of this name is up; this run cannot have its own\n";

TEST(LostOutputPlayerViewTest, ASongWhoseSoundServerStallsAndIsKilledPlaysToItsEndAndSoundComesBack) {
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
    const std::vector<std::string> serverArguments = {"-n", server, "--no-realtime", "-d", "dummy", "-r", "44100", "-p", "1024"};
    auto jack = std::make_unique<bt_test::BackgroundProgram>(folder, jackd, serverArguments,
                                                             std::vector<std::string>{"JACK_NO_AUDIO_RESERVATION=1"});
    ASSERT_TRUE(jack->started());
    const bool serverUp = jack->waitFor("self-connect-mode", bt_test::kStartLimitMs);
    if (!serverUp && jack->output().find("Too many servers already active") != std::string::npos)
      GTEST_SKIP() << "JACK's register of servers is full of other servers' names; no private server can start\n"
                   << jack->output();
    if (!serverUp && heldElsewhere(*jack)) GTEST_SKIP() << kHeldElsewhere << jack->output();
    ASSERT_TRUE(serverUp) << jack->output();
    bt_test::BackgroundProgram game(folder, BT_GAME_BINARY, {"--song", "first-light"},
                                    bt_test::gameEnvironment(folder, {"ALSOFT_DRIVERS=jack", "JACK_DEFAULT_SERVER=" + server}));
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(game.waitFor("beat 4 of the song", bt_test::kStartLimitMs)) << game.output();
    ASSERT_EQ(game.output().find("no audio output device could be opened"), std::string::npos)
        << "the game did not play on the JACK server\n" << game.output();

    // Stopped until the game has given its output up and played two more
    // beats (the close of the stalled output waits for the server, and the
    // frames go on meanwhile), then let go on: a new output is taken on the
    // same server.
    jack->signal(SIGSTOP);
    const bool stalled = game.waitFor("stopped mixing", kSongEndLimitMs);
    const bool framesWentOn = stalled && game.waitFor(" of the song", kSongEndLimitMs) && game.waitFor(" of the song", kSongEndLimitMs);
    jack->signal(SIGCONT);
    ASSERT_TRUE(stalled) << "the stopped server's output was not given up\n" << game.output();
    EXPECT_TRUE(framesWentOn) << "the song stood still while the stalled output closed\n" << game.output();
    EXPECT_TRUE(game.waitFor("device is back", kSongEndLimitMs)) << "no output was taken after the stall\n" << game.output();

    // Killed, and a new server started: the game plays on it.
    jack->signal(SIGTERM);
    ASSERT_TRUE(jack->waitForEnd(kSongEndLimitMs));
    EXPECT_TRUE(game.waitFor("stopped mixing", kSongEndLimitMs)) << game.output();
    jack = std::make_unique<bt_test::BackgroundProgram>(folder, jackd, serverArguments,
                                                        std::vector<std::string>{"JACK_NO_AUDIO_RESERVATION=1"});
    ASSERT_TRUE(jack->started());
    const bool againUp = jack->waitFor("self-connect-mode", bt_test::kStartLimitMs);
    if (!againUp && heldElsewhere(*jack)) GTEST_SKIP() << kHeldElsewhere << jack->output();
    ASSERT_TRUE(againUp) << jack->output();
    EXPECT_TRUE(game.waitFor("device is back", kSongEndLimitMs)) << "the game did not take the new server\n" << game.output();
    const size_t backAt = game.output().rfind("device is back");
    EXPECT_TRUE(game.waitFor("the song has ended", kSongEndLimitMs)) << "the song stood still\n" << game.output();
    EXPECT_LT(backAt, game.output().find("the song has ended")) << "the sound came back only after the song\n" << game.output();

    // Asked to quit while its server stands still, the game ends.
    jack->signal(SIGSTOP);
    game.signal(SIGTERM);
    EXPECT_TRUE(game.waitForEnd(kSongEndLimitMs)) << "the game did not quit under a stopped server\n" << game.output();
    jack->signal(SIGCONT);
    game.signal(SIGKILL);
    // Ended as the first one was: a server killed outright leaves behind
    // what the next one of its name trips on.
    jack->signal(SIGTERM);
    EXPECT_TRUE(jack->waitForEnd(kSongEndLimitMs));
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
