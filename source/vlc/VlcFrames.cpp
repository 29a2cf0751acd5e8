/*
 * Passes decoded pictures from a decoder thread to the main thread through two alternating buffers
 * under one mutex. A format makes the buffers and charges the memory budget; then lock picks a
 * slot, the decoder fills it outside the mutex, and unlock turns writing_ into ready_. copyLatest
 * reads the ready_ slot while holding the mutex, so it cannot be replaced mid-copy. An index of -1
 * means no such picture.
 */
#include "source/vlc/VlcFrames.h"

#include <new>
#include <utility>

#include "platform/BitmapData.h"
#include "platform/MemoryBudget.h"
#include "platform/geom/Rectangle.h"

VlcFrames::~VlcFrames() { drop(); }

// Comes to 42 bytes a pixel: 1280 × 720 gives 11,059,200 for the three buffers plus 27,648,000 for
// the decoder, 38,707,200 in all.
size_t VlcFrames::heldFor(unsigned width, unsigned height) {
  const size_t pixels = size_t(width) * height;
  return 3 * pixels * 4 + DECODER_PICTURES * pixels * 3 / 2;
}

unsigned VlcFrames::setFormat(unsigned width, unsigned height, unsigned& pitch, unsigned& lines) noexcept {
  using platform::MemoryBudget;
  using platform::MemoryUse;
  // Both limits count: 4096 × 2025 is exactly MAX_PIXELS and passes, while 4096 × 2160 is refused
  // although each side is allowed.
  const bool fits = width > 0 && height > 0 && width <= MAX_SIDE && height <= MAX_SIDE &&
                    uint64_t(width) * height <= MAX_PIXELS;
  // A new format replaces the old buffers: their share goes back first.
  drop();
  const size_t charge = fits ? heldFor(width, height) : 0;
  // The budget's counters are atomic: this thread may take from it (it
  // traces nothing; the main thread reports a refusal).
  const bool budgeted = fits && MemoryBudget::take(MemoryUse::Pixels, charge);
  std::unique_ptr<uint8_t[]> made[3];
  const size_t size = fits ? size_t(width) * height * 4 : 0;
  // Allocated before the mutex is taken, so the main thread never waits on it; a failure leaves a
  // null entry for the check below.
  for (auto& b : made) {
    if (!budgeted) break;
    b.reset(new (std::nothrow) uint8_t[size]);
    if (!b) break;
  }
  try {
    std::lock_guard<std::mutex> hold(mutex_);
    if (!budgeted || !made[0] || !made[1] || !made[2]) {
      // charged_ does not hold this charge yet, so no later drop would return it.
      if (budgeted) MemoryBudget::give(MemoryUse::Pixels, charge);
      refused_ = true;
      budgetRefused_ = fits && !budgeted ? charge : 0;
      return 0;
    }
    for (int i = 0; i < 3; ++i) buffers_[i] = std::move(made[i]);
    charged_ = charge;
    // drop leaves format_ alone, so the generation keeps counting across formats.
    format_ = {int(width), int(height), size_t(width) * 4, size, format_.generation + 1};
    ready_ = writing_ = -1;
  } catch (...) {
    if (budgeted) MemoryBudget::give(MemoryUse::Pixels, charge);
    return 0;
  }
  pitch = width * 4;
  lines = height;
  return 1;
}

// Keeps the buffers and their charge; only the indices are forgotten, so copyLatest finds nothing
// until another unlock.
void VlcFrames::clearFormat() noexcept {
  try {
    std::lock_guard<std::mutex> hold(mutex_);
    ready_ = writing_ = -1;
  } catch (...) {
  }
}

void* VlcFrames::lock() noexcept {
  try {
    std::lock_guard<std::mutex> hold(mutex_);
    lockFailed_ = false;
    writing_ = -1;
    if (!buffers_[0]) return nullptr;
    // ready_ -1 or 1 gives slot 0, and 0 gives slot 1.
    writing_ = ready_ == 0 ? 1 : 0;
    return buffers_[writing_].get();
  } catch (...) {
    // The mutex could not be taken: the picture goes to the spare buffer,
    // which no copy reads, and is dropped at the unlock.
    lockFailed_ = true;
    return buffers_[2].get();
  }
}

void VlcFrames::unlock() noexcept {
  try {
    {
      std::lock_guard<std::mutex> hold(mutex_);
      // writing_ is also negative when clearFormat or drop came since the lock; that picture is
      // not counted.
      if (lockFailed_ || writing_ < 0) return;
      ready_ = std::exchange(writing_, -1);
      ++pictures_;
    }
    news_.notify_all();
  } catch (...) {
  }
}

VlcFrames::Format VlcFrames::format() const {
  std::lock_guard<std::mutex> hold(mutex_);
  return format_;
}

bool VlcFrames::formatRefused() const {
  std::lock_guard<std::mutex> hold(mutex_);
  return refused_;
}

size_t VlcFrames::budgetRefused() const {
  std::lock_guard<std::mutex> hold(mutex_);
  return budgetRefused_;
}

size_t VlcFrames::held() const {
  std::lock_guard<std::mutex> hold(mutex_);
  return charged_;
}

void VlcFrames::drop() noexcept {
  // Declared outside the lock's scope, so the memory is freed after the mutex is released.
  std::unique_ptr<uint8_t[]> freed[3];
  size_t given = 0;
  try {
    std::lock_guard<std::mutex> hold(mutex_);
    for (int i = 0; i < 3; ++i) freed[i] = std::move(buffers_[i]);
    ready_ = writing_ = -1;
    // Zeroing the charge lets drop run twice, as from the destructor, without giving it back
    // twice.
    given = std::exchange(charged_, 0);
  } catch (...) {
    return;
  }
  platform::MemoryBudget::give(platform::MemoryUse::Pixels, given);
}

uint64_t VlcFrames::pictures() const {
  std::lock_guard<std::mutex> hold(mutex_);
  return pictures_;
}

bool VlcFrames::copyLatest(platform::BitmapData& into, uint64_t& seen) {
  std::lock_guard<std::mutex> hold(mutex_);
  if (ready_ < 0 || pictures_ == seen) return false;
  // seen stays unchanged, so the same picture can still be copied once the caller's bitmap has the
  // right size.
  if (into.width() != format_.width || into.height() != format_.height) return false;
  // Rows are exactly width × 4 bytes (the pitch recorded above), which is
  // what setPixels reads.
  into.setPixels(platform::Rectangle(0, 0, format_.width, format_.height), buffers_[ready_].get(), format_.size,
                 platform::PixelBytes::BGRX);
  seen = pictures_;
  return true;
}

uint64_t VlcFrames::news() const {
  std::lock_guard<std::mutex> hold(mutex_);
  return pictures_ + events_;
}

bool VlcFrames::waitForNews(uint64_t seen, std::chrono::milliseconds timeout) const {
  std::unique_lock<std::mutex> hold(mutex_);
  // The count is tested before sleeping, so news that came before the call returns at once.
  return news_.wait_for(hold, timeout, [&] { return pictures_ + events_ != seen; });
}

void VlcFrames::notify() noexcept {
  try {
    {
      std::lock_guard<std::mutex> hold(mutex_);
      ++events_;
    }
    news_.notify_all();
  } catch (...) {
  }
}
