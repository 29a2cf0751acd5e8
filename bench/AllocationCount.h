#pragma once
// Counts the heap allocations of a benchmark program. Every benchmark links
// bench/AllocationCount.cpp, which replaces the global operator new once for
// the whole program; include this header where the count is read.
//
//   long long before = allocationCount();
//   ... run the frames ...
//   state.counters["allocs_per_frame"] = double(allocationCount() - before) / frames;
//
// or, for a benchmark whose every iteration is one frame:
//
//   countFrameAllocations(state, [&] { scene.update(); });

// Allocations through operator new since the program started.
long long allocationCount();

// The largest single allocation through operator new since the program
// started or the last reset (a test holds a call to no large copy with it).
unsigned long long largestAllocation();
void resetLargestAllocation();

// A function called on every counted allocation after it is counted (null:
// none), for benchmarks that attribute allocations to their callers: in its
// backtrace, frame 1 is the operator new and frame 2 its caller. It must not
// allocate through operator new.
using AllocationObserver = void (*)();
void setAllocationObserver(AllocationObserver observer);

// Prints the call stacks of the next `n` allocations (raw addresses; feed
// them to addr2line -Cfe the binary) to standard error, to find where a
// per-frame allocation comes from; 0 stops. Replaces the observer.
void traceAllocationStacks(int n);

// Runs `frame` once per benchmark iteration and reports the heap allocations
// per timed frame as the counter "allocs_per_frame".
template <class State, class Frame>
void countFrameAllocations(State& state, Frame&& frame) {
  const long long before = allocationCount();
  long long frames = 0;
  for (auto _ : state) {
    frame();
    ++frames;
  }
  state.counters["allocs_per_frame"] = double(allocationCount() - before) / double(frames > 0 ? frames : 1);
}
