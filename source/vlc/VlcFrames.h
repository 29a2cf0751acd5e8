#pragma once
// The pictures a video decoder hands over: two buffers of one recorded
// format, written by the decoder's thread and copied by the main thread.
//
// The decoder side (`setFormat`, `lock`, `unlock`, `clearFormat`) runs on
// the decoder's own thread inside C callbacks: nothing there throws, and a
// format that is not 32-bit pixels of a bounded size is refused. The
// decoder always writes the buffer that is not the latest complete picture,
// and takes the mutex only to pick it and to publish it; the main thread
// copies the latest complete picture under the same mutex, with the width,
// height, pitch and size recorded when the buffers were made. So a copy
// never reads a buffer being written or one that a new format has replaced.
// A lock that cannot take the mutex hands out a spare buffer that is never
// shown, and that picture is dropped.
//
// What a video holds in memory is taken from the content's memory budget
// (platform/MemoryBudget.h) when its format is set and given back when the
// buffers go: the three buffers here and the pictures libvlc's decoder keeps
// of its own at that size (see `heldFor`). A format that does not fit in the
// budget is refused like one that is too large.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>

namespace platform {
class BitmapData;
}  // namespace platform

class VlcFrames {
 public:
  // The largest picture taken: a side of 4096 pixels, and 3840 × 2160 pixels in all.
  static constexpr unsigned MAX_SIDE = 4096;
  static constexpr uint64_t MAX_PIXELS = uint64_t(3840) * 2160;

  struct Format {
    int width = 0;
    int height = 0;
    size_t pitch = 0;  // bytes per row
    size_t size = 0;   // bytes per picture
    uint32_t generation = 0;  // grows with every accepted format
  };

  // The pictures of 4:2:0 samples (1.5 bytes a pixel) libvlc's decoder is
  // counted as holding besides ours: an H.264 decoder's up to 16 reference
  // pictures and the ones on their way to the output.
  static constexpr unsigned DECODER_PICTURES = 20;

  VlcFrames() = default;
  ~VlcFrames();
  VlcFrames(const VlcFrames&) = delete;
  VlcFrames& operator=(const VlcFrames&) = delete;

  // Decoder thread. Records the proposed size with 4 bytes per pixel and
  // makes the buffers; the number of pictures (1), or 0 when the size is
  // refused (0, past the bounds, or out of memory).
  unsigned setFormat(unsigned width, unsigned height, unsigned& pitch, unsigned& lines) noexcept;
  void clearFormat() noexcept;
  // The buffer to decode the next picture into (null before a format).
  void* lock() noexcept;
  // The picture written since `lock` becomes the latest one.
  void unlock() noexcept;

  // Main thread.
  Format format() const;
  // True once a proposed format was refused (reported once by the caller).
  bool formatRefused() const;
  // The bytes the memory budget refused for the refused format (0 when it
  // was refused for its size alone, or none was refused).
  size_t budgetRefused() const;
  // The bytes a video of `width` × `height` is counted as holding.
  static size_t heldFor(unsigned width, unsigned height);
  // The bytes this video is counted as holding now.
  size_t held() const;
  // Frees the buffers and gives their share back; the player must have
  // stopped (no decoder thread calls in any more).
  void drop() noexcept;
  // Pictures completed so far.
  uint64_t pictures() const;
  // Copies the latest complete picture into `into` when it is newer than
  // `seen` (which it then updates) and `into` has the recorded size; true
  // when it copied.
  bool copyLatest(platform::BitmapData& into, uint64_t& seen);
  // Completed pictures and player events so far, and a wait until that
  // count passes `seen` or `timeout` passes (true when it did): for callers
  // that step frames faster than a video plays (tests and benchmarks).
  uint64_t news() const;
  bool waitForNews(uint64_t seen, std::chrono::milliseconds timeout) const;
  // Counts a player event (any thread; never throws).
  void notify() noexcept;

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable news_;
  std::unique_ptr<uint8_t[]> buffers_[3];  // two pictures and the spare
  Format format_;
  int ready_ = -1;      // the latest complete picture, -1 before the first
  int writing_ = -1;    // the buffer handed out by the last lock
  bool lockFailed_ = false;
  bool refused_ = false;
  size_t budgetRefused_ = 0;
  size_t charged_ = 0;  // taken from the memory budget for the buffers
  uint64_t pictures_ = 0;
  uint64_t events_ = 0;
};
