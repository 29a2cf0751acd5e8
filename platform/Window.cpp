#include "platform/Window.h"

#include <SDL2/SDL.h>
#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <new>
#include <string>

#include "platform/Application.h"
#include "runtime/Trace.h"

namespace platform {

namespace {

// The window system's library shows a message box from a process of its own,
// forked from the thread that asks for the box and waited for there. That
// process must end with the game however the game ends: it gets its own
// process group, which the game kills when it stops (the signal path and the
// orderly one), and the parent-death signal, which ends it when the game is
// gone without a word (killed, crashed). The fork happens inside the
// library, so the box's process is set up by a fork handler that acts only
// in the child of the thread showing a box.
//
// What the box's process and the game share lives in a page mapped shared
// before the first fork: the box's process id (also its group's), and the
// mark of a stop. Both sides write before they read (sequentially
// consistent): a stop that comes as the box's process starts is seen by one
// of them, so that box never stays up.
struct BoxShare {
  std::atomic<pid_t> box{0};     // the box's process and its group; 0: none up
  std::atomic<int> stopping{0};  // the game is stopping on a signal: no box stays up
};
static_assert(std::atomic<pid_t>::is_always_lock_free && std::atomic<int>::is_always_lock_free,
              "shared across processes and read in a signal handler");

std::atomic<BoxShare*> gShare{nullptr};
// The thread showing a box, while it does; its forks are the box's.
std::atomic<bool> gShowing{false};
pthread_t gShowingThread;
pid_t gGame = 0;
// One box at a time (the library shows them modally anyway).
std::mutex gBoxLock;

// In the child of a fork: when it is the box's process, it ends with the
// game. Only calls that a child of a threaded process may make.
void boxProcessStarts() {
  BoxShare* share = gShare.load();
  if (!share || !gShowing.load() || !pthread_equal(pthread_self(), gShowingThread)) return;
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  // The game may have gone before the signal was set: then nothing sends it.
  if (getppid() != gGame) _exit(1);
  setpgid(0, 0);
  // The game's stop handlers do nothing in this process (no watchdog here).
  struct sigaction plain {};
  plain.sa_handler = SIG_DFL;
  sigemptyset(&plain.sa_mask);
  sigaction(SIGTERM, &plain, nullptr);
  sigaction(SIGINT, &plain, nullptr);
  share->box.store(getpid());
  if (share->stopping.load()) _exit(1);
}

BoxShare* boxShare() {
  static BoxShare* const share = [] {
    void* page = mmap(nullptr, sizeof(BoxShare), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (page == MAP_FAILED) return static_cast<BoxShare*>(nullptr);
    BoxShare* made = new (page) BoxShare;
    pthread_atfork(nullptr, nullptr, &boxProcessStarts);
    gShare.store(made);
    return made;
  }();
  return share;
}

// Kills the box's process group and the process itself (in case it could not
// make its group). Async-signal-safe.
void killBox(BoxShare& share) {
  const pid_t box = share.box.load();
  if (box <= 0) return;
  kill(-box, SIGKILL);
  kill(box, SIGKILL);
}

// Whether an event is a press (of a key, a button, a finger) or text typed.
int dropPress(void*, SDL_Event* e) {
  switch (e->type) {
    case SDL_KEYDOWN:
    case SDL_TEXTINPUT:
    case SDL_TEXTEDITING:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEWHEEL:
    case SDL_FINGERDOWN:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_JOYBUTTONDOWN:
      return 0;
    default:
      return 1;
  }
}

// The presses that reached the game while a box was up: the game read no
// events meanwhile, so they wait in the system's queue and in SDL's.
void dropPressesOfTheBox() {
  if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
  SDL_PumpEvents();
  SDL_FilterEvents(&dropPress, nullptr);
}

}  // namespace

void (*Window::showMessageBox)(std::string_view message, std::string_view title) = nullptr;

void Window::closeMessageBoxes() {
  if (BoxShare* share = gShare.load()) killBox(*share);
}

void Window::stopMessageBoxes() {
  BoxShare* share = gShare.load();
  if (!share) return;
  share->stopping.store(1);
  killBox(*share);
}

int Window::width() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(handle_, &w, &h);
  return w;
}

int Window::height() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(handle_, &w, &h);
  return h;
}

void Window::resize(int width, int height) {
  if (width <= 0 || height <= 0) return;
  SDL_SetWindowSize(handle_, width, height);
}

bool Window::fullscreen() const {
  return (SDL_GetWindowFlags(handle_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

void Window::setFullscreen(bool on) {
  if (SDL_SetWindowFullscreen(handle_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    BT_TRACE(std::string("full screen change failed: ") + SDL_GetError());
}

std::string Window::title() const { return SDL_GetWindowTitle(handle_); }
void Window::setTitle(const std::string& t) { SDL_SetWindowTitle(handle_, t.c_str()); }

void Window::alert(std::string_view message, std::string_view title) {
  if (showMessageBox) {
    showMessageBox(message, title);
    dropPressesOfTheBox();
    return;
  }
  std::string t(title), m(message);
  const char* driver = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : nullptr;
  bool headless = std::getenv("BT_HEADLESS") || (driver && std::string(driver) == "offscreen") ||
                  (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"));
  // A game stopping on a signal opens no box: nobody would close it.
  BoxShare* share = headless ? nullptr : boxShare();
  if (share && !share->stopping.load()) {
    Application* app = Application::current();
    SDL_Window* parent = app ? app->window().handle() : nullptr;
    std::lock_guard<std::mutex> one(gBoxLock);
    gGame = getpid();
    gShowingThread = pthread_self();
    gShowing.store(true);
    const bool shown = SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, t.c_str(), m.c_str(), parent) == 0;
    gShowing.store(false);
    // Its process has been waited for: its number may be another's now.
    share->box.store(0);
    dropPressesOfTheBox();
    if (shown) return;
    // A box closed because the game stops says nothing more of itself.
    if (!share->stopping.load())
      trace(std::string("the message box could not be shown: ") + SDL_GetError(), "Window.cpp", __LINE__);
  }
  trace(t + ": " + m);
}

}  // namespace platform
