// The programs a test starts beside itself end with the test process, even
// when it is killed outright: a test program that has started the private
// session bus and the game in the background is killed with SIGKILL (in a
// death test's own process), and both are gone shortly after. A helper left
// behind would hold the run's output open and keep CTest waiting.

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/fixtures/HelperProcess.h"
#include "tests/fixtures/StandInPortal.h"
#include "tests/source/RealProgram.h"

namespace {

// Far beyond the moment a killed process needs to be gone.
constexpr int kGoneLimitMs = 20000;

// The folder the killed test program works in: named after the process that
// runs the death test, which the death test's own process knows as its parent.
std::filesystem::path folderOf(pid_t testProcess) {
  return std::filesystem::temp_directory_path() / ("bt-helpers-of-" + std::to_string(testProcess));
}

// Whether the process `pid` has ended, or ends before `deadline`.
bool endsBy(pid_t pid, std::chrono::steady_clock::time_point deadline) {
  // By the system call: the C library's declaration of it lacks C linkage.
  const int fd = int(::syscall(SYS_pidfd_open, pid, 0));
  if (fd < 0) return errno == ESRCH;
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  pollfd p{fd, POLLIN, 0};
  const bool ended = ::poll(&p, 1, int(std::max<int64_t>(left.count(), 0))) > 0;
  ::close(fd);
  return ended;
}

// Starts the helpers as their tests do, writes their process ids to the
// folder's "helpers" file (name and id a line) and is killed.
[[noreturn]] void startHelpersAndGetKilled() {
  const std::filesystem::path folder = folderOf(::getppid());
  std::filesystem::create_directories(folder);
  // The bus's own folder goes inside, where the test removes it.
  ::setenv("TMPDIR", folder.c_str(), 1);
  testing_portal::PrivateSessionBus bus;
  const bool busUp = bus.start();
  bt_test::BackgroundProgram game(folder, BT_GAME_BINARY, {}, bt_test::gameEnvironment(folder));
  {
    std::ofstream helpers(folder / "helpers");
    if (busUp) helpers << "dbus-daemon " << bus.pid() << "\n";
    if (game.started()) helpers << "game " << game.pid() << "\n";
  }
  ::raise(SIGKILL);
  ::_exit(1);
}

TEST(HelperProcessTest, TheBusAndTheGameEndWhenTheTestProgramThatStartedThemIsKilled) {
  if (!testing_portal::PrivateSessionBus::available()) GTEST_SKIP() << "dbus-daemon is not installed";
  // The death test's process starts afresh (a thread of this one could hold
  // a lock a forked copy would wait on).
  const std::string style = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::filesystem::path folder = folderOf(::getpid());
  EXPECT_EXIT(startHelpersAndGetKilled(), testing::KilledBySignal(SIGKILL), "");
  GTEST_FLAG_SET(death_test_style, style);
  std::vector<std::pair<std::string, pid_t>> helpers;
  {
    std::ifstream in(folder / "helpers");
    std::string name;
    pid_t pid = 0;
    while (in >> name >> pid) helpers.emplace_back(name, pid);
  }
  ASSERT_EQ(helpers.size(), 2u) << "the killed program started both helpers";
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kGoneLimitMs);
  for (const auto& [name, pid] : helpers) {
    const bool gone = endsBy(pid, deadline);
    EXPECT_TRUE(gone) << name << " outlived the test program that started it";
    if (!gone) ::kill(pid, SIGKILL);
  }
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}

// The private bus keeps its socket and settings in the user's temporary
// folder (TMPDIR), in a folder of its own that goes with it.
TEST(HelperProcessTest, ThePrivateBusLivesInTheTemporaryFolderTheUserNames) {
  if (!testing_portal::PrivateSessionBus::available()) GTEST_SKIP() << "dbus-daemon is not installed";
  std::string pattern = (std::filesystem::temp_directory_path() / "bt-tmpdir-XXXXXX").string();
  ASSERT_TRUE(::mkdtemp(pattern.data()));
  const std::filesystem::path mine = pattern;
  const char* was = std::getenv("TMPDIR");
  const std::string before = was ? was : "";
  ::setenv("TMPDIR", mine.c_str(), 1);
  {
    testing_portal::PrivateSessionBus bus;
    const bool up = bus.start();
    if (was) ::setenv("TMPDIR", before.c_str(), 1); else ::unsetenv("TMPDIR");
    ASSERT_TRUE(up);
    EXPECT_EQ(bus.address().rfind("unix:path=" + (mine / "bt-bus-").string(), 0), 0u) << bus.address();
    int inside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(mine)) inside += entry.is_directory();
    EXPECT_EQ(inside, 1) << "the bus's own folder";
  }
  EXPECT_TRUE(std::filesystem::is_empty(mine)) << "the bus's folder goes with it";
  std::error_code ec;
  std::filesystem::remove_all(mine, ec);
}

}  // namespace
