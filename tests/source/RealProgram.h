#pragma once
// The real program as scripts/run.sh starts it (the built game on the
// content and manifests the build made), run headless from a test in a
// working folder of its own with a save folder of its own.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/geom/Rectangle.h"
#include "tests/fixtures/HelperProcess.h"

namespace bt_test {

// Where the frame-rate counter draws its two lines (this run's rate and
// memory, which differ from run to run).
inline const platform::Rectangle kCounterArea(0, 0, 220, 44);

// How long a game started as a program may take to come up (into the song
// screen or its scripts): the debug build on a busy machine.
inline constexpr int kStartLimitMs = 120000;

struct GameRun {
  int status = -1;
  std::string output;
};

// A program run in the background in `folder`, its standard output and
// error read as they come, so that a test acts when the program reaches a
// point (a line it prints) and sees it end. Waits are bounded by limits far
// above what the program needs, so that one that never comes fails the test
// instead of holding it. A program still running at the end is killed with
// its process group, and one whose test ends first goes with it (a helper
// process: tests/fixtures/HelperProcess.h).
class BackgroundProgram {
 public:
  // `environment`: NAME=value settings over this process's environment.
  BackgroundProgram(const std::filesystem::path& folder, const std::string& program,
                    const std::vector<std::string>& arguments, const std::vector<std::string>& environment) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return;
    HelperStart start;
    start.program = program;
    start.arguments = arguments;
    start.environment = environmentWith(environment);
    start.folder = folder.string();
    start.out = start.err = fds[1];
    pid_ = startHelper(start);
    ::close(fds[1]);
    out_ = fds[0];
  }
  ~BackgroundProgram() {
    if (pid_ > 0 && !ended_) endHelper(pid_);
    if (out_ >= 0) ::close(out_);
  }
  BackgroundProgram(const BackgroundProgram&) = delete;
  BackgroundProgram& operator=(const BackgroundProgram&) = delete;

  bool started() const { return pid_ > 0 && out_ >= 0; }
  pid_t pid() const { return pid_; }
  void signal(int sig) {
    if (pid_ > 0 && !ended_) ::kill(pid_, sig);
  }
  // Reads until the output holds `text` after what earlier waits found;
  // false when the output ends or `limitMs` passes first.
  bool waitFor(const std::string& text, int limitMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    for (;;) {
      const size_t at = output_.find(text, searched_);
      if (at != std::string::npos) {
        searched_ = at + text.size();
        return true;
      }
      if (!readSome(deadline)) return false;
    }
  }
  // Waits for the program to end (its output closes), up to `limitMs`;
  // true with its status in `status`.
  bool waitForEnd(int limitMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (readSome(deadline)) {
    }
    if (!eof_) return false;
    ::waitpid(pid_, &status_, 0);
    ended_ = true;
    return true;
  }
  // Everything the program wrote so far.
  const std::string& output() const { return output_; }
  // The raw status of the ended program (see waitpid).
  int status() const { return status_; }

 private:
  // One read of what is there, waiting for it up to the deadline; false at
  // the end of the output or past the deadline.
  bool readSome(std::chrono::steady_clock::time_point deadline) {
    if (eof_ || out_ < 0) return false;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p{out_, POLLIN, 0};
    if (::poll(&p, 1, int(left.count())) <= 0) return false;
    char buffer[4096];
    const ssize_t n = ::read(out_, buffer, sizeof buffer);
    if (n <= 0) {
      eof_ = true;
      return false;
    }
    output_.append(buffer, size_t(n));
    return true;
  }

  pid_t pid_ = -1;
  int out_ = -1;
  bool eof_ = false;
  bool ended_ = false;
  int status_ = -1;
  std::string output_;
  size_t searched_ = 0;
};

// The game in the background as `runGame` runs it, with a fresh save folder
// beneath `folder`; `environment` adds to or overrides its settings.
inline std::vector<std::string> gameEnvironment(const std::filesystem::path& folder,
                                                std::vector<std::string> environment = {}) {
  std::filesystem::create_directories(folder / "save");
  std::vector<std::string> env = {"XDG_DATA_HOME=" + (folder / "save").string(), "BT_HEADLESS=1",
                                  "SDL_AUDIODRIVER=dummy", "ALSOFT_DRIVERS=null"};
  for (std::string& e : environment) {
    const std::string name = e.substr(0, e.find('=') + 1);
    for (std::string& own : env)
      if (own.compare(0, name.size(), name) == 0) own.clear();
    env.push_back(std::move(e));
  }
  std::vector<std::string> kept;
  for (std::string& e : env)
    if (!e.empty()) kept.push_back(std::move(e));
  return kept;
}

// Runs the game in `folder` with a fresh save folder beneath it, given
// `arguments` as its command line, and waits for it to end (killing it past
// a limit far above what a run needs).
inline GameRun runGame(const std::filesystem::path& folder, const std::vector<std::string>& arguments) {
  constexpr int kLimitMs = 300000;
  BackgroundProgram game(folder, BT_GAME_BINARY, arguments, gameEnvironment(folder));
  GameRun run;
  const bool ended = game.started() && game.waitForEnd(kLimitMs);
  if (ended && WIFEXITED(game.status())) run.status = WEXITSTATUS(game.status());
  run.output = game.output();
  if (!ended) run.output += "\n(the game did not end within " + std::to_string(kLimitMs / 1000) + " s)";
  return run;
}

}  // namespace bt_test
