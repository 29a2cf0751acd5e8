// The error box a broken script puts up, with the game ended under it: the
// real program, started as scripts/run.sh starts it, on a private X server
// (Xvfb: no screen needed), loads a song whose mod script does not parse.
// The window system's library shows the box from a process of its own,
// forked from the game; whether the game is stopped (SIGTERM, SIGINT),
// killed outright or crashes, that process goes with it within a short time
// instead of staying on screen.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/source/RealProgram.h"

namespace {

// What "within a short time" allows the box's process after the game was
// stopped or killed (it goes at once; the rest is a busy machine).
constexpr int kGoneLimitMs = 3000;
// The game's own end after a stop: its grace time, and some.
constexpr int kEndLimitMs = 10000;

std::string findOnPath(const char* name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  for (size_t from = 0; from <= dirs.size();) {
    const size_t to = std::min(dirs.find(':', from), dirs.size());
    const std::filesystem::path candidate = std::filesystem::path(dirs.substr(from, to - from)) / name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
    from = to + 1;
  }
  return {};
}

// A process's parent and state letter from /proc; false when it is gone.
bool processInfo(pid_t pid, pid_t& parent, char& state) {
  // Read by a plain read: the process may go while it is read.
  const int fd = ::open(("/proc/" + std::to_string(pid) + "/stat").c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char buffer[1024];
  const ssize_t n = ::read(fd, buffer, sizeof buffer - 1);
  ::close(fd);
  if (n <= 0) return false;
  const std::string text(buffer, size_t(n));
  const size_t close = text.rfind(')');
  if (close == std::string::npos) return false;
  std::istringstream rest(text.substr(close + 1));
  rest >> state >> parent;
  return bool(rest);
}

// Alive: there and not a zombie (one nobody has reaped yet has ended).
bool alive(pid_t pid) {
  pid_t parent = 0;
  char state = 0;
  return processInfo(pid, parent, state) && state != 'Z';
}

// The living children of a process.
std::vector<pid_t> childrenOf(pid_t pid) {
  std::vector<pid_t> found;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || !std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isdigit(c); }))
      continue;
    const pid_t candidate = std::stoi(name);
    pid_t parent = 0;
    char state = 0;
    if (processInfo(candidate, parent, state) && parent == pid && state != 'Z') found.push_back(candidate);
  }
  return found;
}

template <class Condition>
bool within(int limitMs, Condition&& condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// The display number a private X server prints once it takes connections.
std::string displayOf(bt_test::BackgroundProgram& server) {
  while (server.waitFor("\n", bt_test::kStartLimitMs)) {
    std::istringstream lines(server.output());
    for (std::string line; std::getline(lines, line);)
      if (!line.empty() && std::all_of(line.begin(), line.end(), [](unsigned char c) { return std::isdigit(c); }))
        return ":" + line;
  }
  return {};
}

TEST(MessageBoxPlayerViewTest, TheScriptErrorBoxGoesWithTheGameHoweverItEnds) {
  const std::string xvfb = findOnPath("Xvfb");
  if (xvfb.empty()) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb; scripts/install-deps.sh installs it)";
  std::string pattern = (std::filesystem::temp_directory_path() / "bt-message-box-XXXXXX").string();
  const std::filesystem::path folder = ::mkdtemp(pattern.data());
  std::filesystem::create_directories(folder / "mods" / "scripts");
  std::ofstream(folder / "mods" / "scripts" / "broken.lua") << "function onCreate(\n  this does not parse\n";

  bt_test::BackgroundProgram server(folder, xvfb, {"-displayfd", "1", "-nolisten", "tcp", "-ac", "-screen", "0", "1280x800x24"}, {});
  ASSERT_TRUE(server.started());
  const std::string display = displayOf(server);
  ASSERT_FALSE(display.empty()) << server.output();

  // The game on the display: not headless, so the box is shown. Whatever
  // the outcome, the setting comes back and no box is left on the display.
  struct Leave {
    std::string headless;
    std::vector<pid_t> boxes;
    ~Leave() {
      if (!headless.empty()) ::setenv("BT_HEADLESS", headless.c_str(), 1);
      for (pid_t p : boxes)
        if (alive(p)) ::kill(p, SIGKILL);
    }
  } leave;
  if (const char* was = std::getenv("BT_HEADLESS")) leave.headless = was;
  ::unsetenv("BT_HEADLESS");
  struct Case {
    const char* name;
    int signal;
  };
  for (const Case c : {Case{"stopped", SIGTERM}, Case{"interrupted", SIGINT}, Case{"killed", SIGKILL},
                        Case{"crashed", SIGSEGV}}) {
    SCOPED_TRACE(c.name);
    std::filesystem::create_directories(folder / "save");
    bt_test::BackgroundProgram game(folder, BT_GAME_BINARY, {"--song", "first-light"},
                                    {"XDG_DATA_HOME=" + (folder / "save").string(), "SDL_AUDIODRIVER=dummy",
                                     "ALSOFT_DRIVERS=null", "DISPLAY=" + display});
    ASSERT_TRUE(game.started());
    std::vector<pid_t> box;
    bool refused = false;
    const bool up = within(bt_test::kStartLimitMs, [&] {
      box = childrenOf(game.pid());
      // Reading the output as it comes also keeps the game from blocking on it.
      refused = game.waitFor("could not be shown", 20);
      return !box.empty() || refused || !alive(game.pid());
    });
    leave.boxes.insert(leave.boxes.end(), box.begin(), box.end());
    ASSERT_FALSE(refused) << "the window system shows no box here (the X server needs its fonts: xfonts-base)\n"
                          << game.output();
    ASSERT_TRUE(up && !box.empty()) << "no box came up\n" << game.output();
    game.signal(c.signal);
    const bool gone = within(kGoneLimitMs, [&] { return std::none_of(box.begin(), box.end(), alive); });
    EXPECT_TRUE(gone) << "the box outlived the game";
    EXPECT_TRUE(game.waitForEnd(kEndLimitMs)) << game.output();
  }
  server.signal(SIGTERM);
  server.waitForEnd(kEndLimitMs);
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}

}  // namespace
