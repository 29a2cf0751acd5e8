#pragma once
// Counts the heap allocations of a benchmark program. Every benchmark links
// bench/AllocationCount.cpp, which replaces the global operator new once for
// the whole program; include this header where the count is read.
//
//   long long before = allocationCount();
//   ... run the frames ...
//   state.counters["allocs_per_frame"] = double(allocationCount() - before) / frames;

// Allocations through operator new since the program started.
long long allocationCount();

// A function called on every counted allocation after it is counted (null:
// none), for benchmarks that attribute allocations to their callers: in its
// backtrace, frame 1 is the operator new and frame 2 its caller. It must not
// allocate through operator new.
using AllocationObserver = void (*)();
void setAllocationObserver(AllocationObserver observer);
