// The stop signals' watchdog on its own: a process whose main thread is
// held (here asleep for a minute) after SIGTERM or SIGINT is ended once the
// grace time has passed, with 128 + the signal, and a second signal ends it
// at once. Each case runs in a child process of its own, as the handlers
// and the watchdog are the process's.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include "platform/StopSignals.h"

namespace {

// Generous: the watchdog's grace below is a fifth of a second.
constexpr auto kEndLimit = std::chrono::seconds(30);

TEST(StopSignalsTest, AHeldMainThreadIsEndedAfterTheGraceOrAtASecondSignal) {
  struct Case {
    const char* name;
    int sig;
    bool twice;
  };
  const Case cases[] = {
      {"SIGTERM, held", SIGTERM, false},
      {"SIGINT, held", SIGINT, false},
      {"SIGTERM twice, held, with a long grace", SIGTERM, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // A minute's grace when the second signal is to end it: only that can.
      platform::StopSignals::install(c.twice ? 60000 : 200);
      ::raise(c.sig);
      if (c.twice) ::raise(c.sig);
      ::sleep(60);
      ::_exit(0);  // not ended: the watchdog failed
    }
    const auto start = std::chrono::steady_clock::now();
    int status = 0;
    pid_t done = 0;
    while ((done = ::waitpid(child, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() - start < kEndLimit)
      ::usleep(10000);
    if (done == 0) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      FAIL() << "still running " << kEndLimit.count() << " s after the signal";
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 128 + c.sig);
  }
}

}  // namespace
