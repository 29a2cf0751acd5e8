// SIGTERM and SIGINT as a player's desktop sends them (logging out, Ctrl+C
// in the terminal): the real program, started as scripts/run.sh starts it,
// headless, straight into the song screen with a mod script of our own.
// Free between frames the game stops in good order; held in one long call
// (the script runs a long loop of calls into the game) it is ended all the
// same, long before the call would have returned: by the watchdog within the
// grace time, or in order once the song's bound on its scripts' time has
// stopped the call (about a second into it, about when the grace runs out).
// StopSignalsTest holds the watchdog alone to its grace.

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/source/RealProgram.h"

namespace {

// Far beyond the grace time the game gives an orderly stop (1.5 s), and far
// short of the script's loop, which runs for minutes.
constexpr int kEndLimitMs = 10000;

// Prints when the song screen is up; `hold` then keeps the game in one call
// into the script: a loop of calls back into the game, each reading a file.
std::string script(bool hold) {
  std::string s = "function onCreatePost()\n  print('song screen ready')\n";
  if (hold)
    s += "  local n = 0\n"
         "  for i = 1, 1e8 do n = n + #getTextFromFile('data/stop-signal.txt') end\n"
         "  print('the loop returned')\n";
  return s + "end\n";
}

class StopSignalPlayerViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "bt-stop-signal-XXXXXX").string();
    folder_ = ::mkdtemp(pattern.data());
    std::filesystem::create_directories(folder_ / "mods" / "scripts");
    std::filesystem::create_directories(folder_ / "mods" / "data");
    std::ofstream(folder_ / "mods" / "data" / "stop-signal.txt") << "a line the script reads again and again\n";
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  std::filesystem::path folder_;
};

TEST_F(StopSignalPlayerViewTest, TheGameEndsOnAStopSignalFreeOrHeldInALongCall) {
  struct Case {
    const char* name;
    int sig;
    bool hold;
  };
  const Case cases[] = {
      {"SIGTERM, free between frames", SIGTERM, false},
      {"SIGTERM, held in a script's long call", SIGTERM, true},
      {"SIGINT, held in a script's long call", SIGINT, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(folder_ / "mods" / "scripts" / "stop-signal.lua") << script(c.hold);
    bt_test::BackgroundProgram game(folder_, BT_GAME_BINARY, {"--song", "first-light"},
                                    bt_test::gameEnvironment(folder_));
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(game.waitFor("song screen ready", bt_test::kStartLimitMs)) << game.output();
    game.signal(c.sig);
    ASSERT_TRUE(game.waitForEnd(kEndLimitMs)) << "still running after the signal\n" << game.output();
    ASSERT_TRUE(WIFEXITED(game.status())) << game.output();
    // The exit status: 0 for an orderly stop, 128 + the signal when ended.
    const int status = WEXITSTATUS(game.status());
    const bool stoppedByBound = game.output().find("stopped:") != std::string::npos;
    if (!c.hold) EXPECT_EQ(status, 0) << game.output();
    else if (stoppedByBound) EXPECT_TRUE(status == 0 || status == 128 + c.sig) << status << "\n" << game.output();
    else EXPECT_EQ(status, 128 + c.sig) << game.output();
    EXPECT_EQ(game.output().find("the loop returned"), std::string::npos);
    if (!c.hold) {
      EXPECT_FALSE(stoppedByBound) << game.output();
    }
  }
}

}  // namespace
