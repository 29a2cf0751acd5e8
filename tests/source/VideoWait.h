#pragma once
// Frames stepped while a cut-scene plays: libvlc decodes on its own threads
// by the system's clock, so after each frame the test waits (at most
// `patience`) for the decoder's next picture or player event instead of
// racing ahead of it. A watchdog lets go of a reader stuck on a pipe.

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "source/vlc/FlxVideo.h"
#include "source/vlc/VlcBitmap.h"

namespace bt_test {

// Runs `frame` until `done` or `maxFrames` frames have run.
inline void framesWithVideo(const std::function<void()>& frame, const std::function<bool()>& done, int maxFrames,
                            std::chrono::milliseconds patience = std::chrono::milliseconds(100)) {
  for (int i = 0; i < maxFrames && !done(); ++i) {
    Ref<VlcBitmap> video = FlxVideo::vlcBitmap;
    const VlcFrames* frames = video ? video->frames() : nullptr;
    const uint64_t seen = frames ? frames->news() : 0;
    frame();
    if (frames && !done()) frames->waitForNews(seen, patience);
  }
}

// Lets go of whoever waits in opening the pipe `fifo` for reading once
// `after` has passed with the test still running: it opens the pipe for
// writing (which only succeeds while a reader has it open) and closes it, so
// the reader sees an empty file instead of waiting for good. A test that
// must never wait on the pipe checks `fired()` after `stop()`: a regression
// then fails the test instead of hanging it.
class PipeWatchdog {
 public:
  explicit PipeWatchdog(std::string fifo, std::chrono::milliseconds after = std::chrono::seconds(10))
      : fifo_(std::move(fifo)), thread_([this, after] { watch(after); }) {}
  PipeWatchdog(const PipeWatchdog&) = delete;
  PipeWatchdog& operator=(const PipeWatchdog&) = delete;
  ~PipeWatchdog() { stop(); }
  void stop() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
    }
    woken_.notify_all();
    if (thread_.joinable()) thread_.join();
  }
  bool fired() const { return fired_; }

 private:
  void watch(std::chrono::milliseconds after) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (woken_.wait_for(lock, after, [this] { return done_; })) return;
    fired_ = true;
    while (!done_) {
      lock.unlock();
      const int fd = ::open(fifo_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd >= 0) ::close(fd);
      lock.lock();
      woken_.wait_for(lock, std::chrono::milliseconds(20), [this] { return done_; });
    }
  }
  std::string fifo_;
  std::mutex mutex_;
  std::condition_variable woken_;
  bool done_ = false;
  std::atomic<bool> fired_{false};
  std::thread thread_;
};

}  // namespace bt_test
