#pragma once
// The thread that opens and closes output devices for the mixer.
//
// Closing an output whose sound server has stalled, or opening one while
// the server is stalled, waits on that server for as long as it stands
// still. The mixer runs on the main thread, between frames, so it does
// neither itself: it posts the job here and goes on with the next frame
// (the sounds play on the silent device meanwhile), and takes an output
// opened here at a later pump. Jobs run one at a time, in the order
// posted, so one that blocks holds back the ones after it and nothing piles
// up behind a stalled server.
//
// Ownership: a device handed to a job is that job's to close; the thread
// starts with the first job and runs until this object goes, which lets it
// finish what was posted and joins it. At exit a job that is still blocked
// after kExitWaitMs is left to the system with a diagnostic (the process
// ends and takes the device with it), so the game quits promptly even
// under a stalled output.

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace platform::audio {

class HandOverThread {
 public:
  HandOverThread() = default;
  ~HandOverThread();
  HandOverThread(const HandOverThread&) = delete;
  HandOverThread& operator=(const HandOverThread&) = delete;

  // Queues a job; it runs on the thread, after every job posted before it.
  void post(std::function<void()> job);
  // True while a job is queued or running.
  bool busy();
  // Waits until every job posted so far has run (tests on a stepped clock,
  // so that what the thread does lands in the pump they run next).
  void await();

  // How long the destructor waits for jobs still under way at exit.
  static constexpr int kExitWaitMs = 1500;

 private:
  // What the thread shares with this object: held by both, so that a
  // thread left blocked at exit never reaches into a destroyed object.
  struct Queue {
    std::mutex mutex;
    std::condition_variable wake;  // a job was posted, or the thread is to end
    std::condition_variable idle;  // the queue ran empty
    std::deque<std::function<void()>> jobs;
    bool running = false;  // a job is under way
    bool ending = false;
    bool done() const { return jobs.empty() && !running; }
  };
  static void run(const std::shared_ptr<Queue>& queue);

  std::shared_ptr<Queue> queue_ = std::make_shared<Queue>();
  std::thread thread_;
};

}  // namespace platform::audio
