// The benchmarks' allocation counter: the global operator new and delete
// replaced once, counting every allocation (see AllocationCount.h). Every
// replaced form is defined here so that no allocation goes past the counter
// and every delete matches its new.
#include "AllocationCount.h"

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Counts each allocation made through the replaced operators, tracks the largest requested size
// and can call an observer. The operator new forms go through allocate or allocateAligned, which
// update the counters, run the observer and only then ask the C heap for memory. The delete forms
// only free, so the count never goes down. The shared state is a set of relaxed atomics:
// concurrent updates are not lost, but one value implies nothing about another.
std::atomic<long long> g_allocations{0};
std::atomic<AllocationObserver> g_observer{nullptr};
std::atomic<unsigned long long> g_largest{0};

// Raises the maximum without a lock. A failed exchange reloads seen, so the loop ends once another
// thread has stored something at least as large: with n 64 and seen 48, a concurrent 100 makes the
// exchange fail and leaves 100 in place.
[[gnu::always_inline]] inline void noteSize(std::size_t n) {
  unsigned long long seen = g_largest.load(std::memory_order_relaxed);
  while (n > seen && !g_largest.compare_exchange_weak(seen, n, std::memory_order_relaxed)) {
  }
}

// Inlined into each operator new, so that an observer's caller is always
// the operator itself (one frame above the observer).
[[gnu::always_inline]] inline void* allocate(std::size_t n) {
  // Counted before the heap is asked, so a request that fails is still included.
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  noteSize(n);
  if (AllocationObserver observe = g_observer.load(std::memory_order_relaxed)) observe();
  // malloc(0) may return null, which would look like a failure here, so a zero-size request takes
  // one byte.
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// The over-aligned forms (engine objects start on a cache line).
[[gnu::always_inline]] inline void* allocateAligned(std::size_t n, std::align_val_t a) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  noteSize(n);
  if (AllocationObserver observe = g_observer.load(std::memory_order_relaxed)) observe();
  // The size below is rounded up to this: 100 bytes at alignment 64 become 128, and 0 becomes 64.
  // noteSize has already recorded the unrounded request.
  const std::size_t alignment = static_cast<std::size_t>(a);
  // aligned_alloc wants a size that is a multiple of the alignment.
  const std::size_t size = (n ? n + alignment - 1 : alignment) / alignment * alignment;
  if (void* p = std::aligned_alloc(alignment, size)) return p;
  throw std::bad_alloc();
}
}  // namespace

namespace {
std::atomic<int> g_tracesLeft{0};
void traceStack() {
  // fetch_sub returns the value before the decrement, so a budget of 2 prints for 2 and 1 and
  // returns at 0. The observer stays installed afterwards.
  if (g_tracesLeft.fetch_sub(1, std::memory_order_relaxed) <= 0) return;
  void* frames[16];
  const int n = backtrace(frames, 16);
  // Writes straight to the descriptor, whereas backtrace_symbols would return a heap-allocated
  // array.
  backtrace_symbols_fd(frames, n, 2);
  static const char rule[] = "----\n";
  (void)!write(2, rule, sizeof rule - 1);
}
}  // namespace

void traceAllocationStacks(int n) {
  g_tracesLeft.store(n, std::memory_order_relaxed);
  // Zero or a negative n removes whichever observer is set, not just traceStack.
  setAllocationObserver(n > 0 ? &traceStack : nullptr);
}

long long allocationCount() { return g_allocations.load(std::memory_order_relaxed); }
unsigned long long largestAllocation() { return g_largest.load(std::memory_order_relaxed); }
void resetLargestAllocation() { g_largest.store(0, std::memory_order_relaxed); }
void setAllocationObserver(AllocationObserver observer) { g_observer.store(observer, std::memory_order_relaxed); }

void* operator new(std::size_t n) { return allocate(n); }
void* operator new[](std::size_t n) { return allocate(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  try {
    // Calls allocate directly, since going through the plain operator new would put an extra frame
    // between the observer and the caller.
    return allocate(n);
  } catch (const std::bad_alloc&) {
    // The function is noexcept, so a bad_alloc that got out would end the program.
    return nullptr;
  }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  try {
    return allocate(n);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

void* operator new(std::size_t n, std::align_val_t a) { return allocateAligned(n, a); }
void* operator new[](std::size_t n, std::align_val_t a) { return allocateAligned(n, a); }
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  try {
    return allocateAligned(n, a);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  try {
    return allocateAligned(n, a);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
// Memory from aligned_alloc is released with plain free, so the alignment is not needed here.
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
