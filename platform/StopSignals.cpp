#include "platform/StopSignals.h"

#include <semaphore.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <ctime>
#include <thread>

#include "platform/Window.h"

namespace platform {

namespace {

std::atomic<int> gSignal{0};
std::atomic<int> gGraceMs{StopSignals::kGraceMs};
// Posted by the handler (sem_post may be called from a signal handler).
sem_t gWake;

void onStopSignal(int sig) {
  // A message box would hold the main thread until someone closed it: it
  // goes, and the loop comes round to see the stop.
  Window::stopMessageBoxes();
  int none = 0;
  if (!gSignal.compare_exchange_strong(none, sig)) _exit(128 + sig);  // the second: at once
  sem_post(&gWake);
}

// Waits for the first signal, gives the loop the grace time to stop, and
// ends the process if it is still there by then.
void watchdog() {
  while (sem_wait(&gWake) != 0 && errno == EINTR) {
  }
  const int grace = gGraceMs.load();
  timespec wait{grace / 1000, long(grace % 1000) * 1000000L};
  while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
  }
  Window::stopMessageBoxes();
  _exit(128 + gSignal.load());
}

}  // namespace

void StopSignals::install(int graceMs) {
  gGraceMs = graceMs > 0 ? graceMs : kGraceMs;
  static const bool installed = [] {
    sem_init(&gWake, 0, 0);
    // The watchdog takes no signals itself: they reach the other threads.
    sigset_t stops, previous;
    sigemptyset(&stops);
    sigaddset(&stops, SIGTERM);
    sigaddset(&stops, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stops, &previous);
    std::thread(watchdog).detach();
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    struct sigaction action {};
    action.sa_handler = &onStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    return true;
  }();
  (void)installed;
}

int StopSignals::requested() { return gSignal.load(); }

}  // namespace platform
