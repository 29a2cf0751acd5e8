#pragma once
// Counts heap allocations of a benchmark program by replacing the global
// operator new. Include it in exactly one source file of the program.
//
//   long long before = allocationCount();
//   ... run the frames ...
//   state.counters["allocs_per_frame"] = double(allocationCount() - before) / frames;

#include <atomic>
#include <cstdlib>
#include <new>

inline std::atomic<long long>& allocationCounter() {
  static std::atomic<long long> count{0};
  return count;
}
inline long long allocationCount() { return allocationCounter().load(std::memory_order_relaxed); }

void* operator new(std::size_t n) {
  allocationCounter().fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
