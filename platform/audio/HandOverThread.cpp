#include "platform/audio/HandOverThread.h"

#include <chrono>
#include <utility>

#include "runtime/Trace.h"

namespace platform::audio {

HandOverThread::~HandOverThread() {
  if (!thread_.joinable()) return;
  Queue& q = *queue_;
  std::unique_lock<std::mutex> lock(q.mutex);
  q.ending = true;
  q.wake.notify_all();
  const bool done = q.idle.wait_for(lock, std::chrono::milliseconds(kExitWaitMs), [&q] { return q.done(); });
  lock.unlock();
  if (done) {
    thread_.join();
  } else {
    // Blocked on a sound server that stands still: the process ends around it.
    BT_TRACE("Sound: an audio output device did not close in time; it is left to the system");
    thread_.detach();
  }
}

void HandOverThread::post(std::function<void()> job) {
  Queue& q = *queue_;
  std::lock_guard<std::mutex> lock(q.mutex);
  q.jobs.push_back(std::move(job));
  if (!thread_.joinable()) thread_ = std::thread([queue = queue_] { run(queue); });
  q.wake.notify_one();
}

bool HandOverThread::busy() {
  std::lock_guard<std::mutex> lock(queue_->mutex);
  return !queue_->done();
}

void HandOverThread::await() {
  Queue& q = *queue_;
  std::unique_lock<std::mutex> lock(q.mutex);
  q.idle.wait(lock, [&q] { return q.done(); });
}

void HandOverThread::run(const std::shared_ptr<Queue>& queue) {
  Queue& q = *queue;
  std::unique_lock<std::mutex> lock(q.mutex);
  for (;;) {
    q.wake.wait(lock, [&q] { return q.ending || !q.jobs.empty(); });
    if (q.jobs.empty()) return;  // ending, with nothing left to do
    std::function<void()> job = std::move(q.jobs.front());
    q.jobs.pop_front();
    q.running = true;
    lock.unlock();
    job();
    job = nullptr;  // what the job holds goes on this thread, before it counts as done
    lock.lock();
    q.running = false;
    if (q.jobs.empty()) q.idle.notify_all();
  }
}

}  // namespace platform::audio
