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
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/geom/Rectangle.h"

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

// Runs the game in `folder` with a fresh save folder beneath it.
inline GameRun runGame(const std::filesystem::path& folder, const std::string& arguments) {
  std::filesystem::create_directories(folder / "save");
  const std::string command = "cd '" + folder.string() + "' && env XDG_DATA_HOME='" + (folder / "save").string() +
                              "' BT_HEADLESS=1 SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null '" BT_GAME_BINARY "' " +
                              arguments + " > output.txt 2>&1";
  GameRun run;
  const int raw = std::system(command.c_str());
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::ifstream in(folder / "output.txt");
  std::stringstream text;
  text << in.rdbuf();
  run.output = text.str();
  return run;
}

// A program run in the background in `folder`, its standard output and
// error read as they come, so that a test acts when the program reaches a
// point (a line it prints) and sees it end. Waits are bounded by limits far
// above what the program needs, so that one that never comes fails the test
// instead of holding it. A program still running at the end is killed.
class BackgroundProgram {
 public:
  // `environment`: NAME=value settings over this process's environment.
  BackgroundProgram(const std::filesystem::path& folder, const std::string& program,
                    const std::vector<std::string>& arguments, const std::vector<std::string>& environment) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
      const std::string entry = *e;
      bool replaced = false;
      for (const std::string& own : environment)
        replaced = replaced || entry.compare(0, own.find('=') + 1, own, 0, own.find('=') + 1) == 0;
      if (!replaced) env.push_back(entry);
    }
    env.insert(env.end(), environment.begin(), environment.end());
    std::vector<char*> argv{const_cast<char*>(program.c_str())}, envp;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return;
    const std::string where = folder.string();
    pid_ = ::fork();
    if (pid_ == 0) {
      // Only calls a forked child of a threaded process may make.
      ::dup2(fds[1], 1);
      ::dup2(fds[1], 2);
      if (::chdir(where.c_str()) != 0) ::_exit(126);
      ::execve(program.c_str(), argv.data(), envp.data());
      ::_exit(127);
    }
    ::close(fds[1]);
    out_ = fds[0];
  }
  ~BackgroundProgram() {
    if (pid_ > 0 && !ended_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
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

}  // namespace bt_test
