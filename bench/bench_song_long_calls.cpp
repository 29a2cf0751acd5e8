// Song scripts whose single calls or instructions work on one long text:
// the real program's song screen (SongScreenBench.h: headless, the build's
// content, the plain stage), with a global script from a scratch mods folder
// that, from its first "onUpdate", does one of:
//
//   BM_LongCalls/0   sorts 1500 references to one text of 20 MB
//   BM_LongCalls/1   compares that text with itself in an endless loop
//   BM_LongCalls/2   gives getProperty and setProperty a path of 20 MB
//                    (dots), every frame
//   BM_LongCalls/3   nothing: the song's own frames, to compare with
//   BM_LongCalls/4   an ordinary busy script: 200 000 additions a frame
//   BM_LongCalls/5   the same holding a table of 200 000 numbers (a block
//                    of 2 MB, so its count hook runs every 16 instructions)
//
// Each iteration starts the program into the song and runs 60 frames, each
// updated and drawn; the time is their wall time. Counters: stopped (1 when
// the script was stopped), longest_frame_ms (the wall time of the longest
// frame), largest_alloc_MiB (the largest single allocation of the game's
// own during the frames: what the memory budget does not see).

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "AllocationCount.h"
#include "ScratchMods.h"
#include "SongScreenBench.h"

namespace {

constexpr int kFrames = 60;

const char* const kScripts[] = {
    R"(local text = string.rep('x', 20 * 2^20)
       local sorted = false
       function onUpdate()
         if sorted then return end
         sorted = true
         local t = {} for i = 1, 1500 do t[i] = text end
         table.sort(t)
       end)",
    R"(local text = string.rep('x', 20 * 2^20)
       function onUpdate() while true do if text < text then end end end)",
    R"(local path = string.rep('.', 20 * 2^20)
       function onUpdate() pcall(getProperty, path) pcall(setProperty, path, 1) end)",
    "function onUpdate() end",
    R"(function onUpdate() local x = 0 for i = 1, 200000 do x = x + i end end)",
    R"(local t = {} for i = 1, 200000 do t[i] = i end
       function onUpdate() local x = 0 for i = 1, 200000 do x = x + i end end)",
};

constexpr const char* kScriptName = "mods/scripts/long.lua";

void BM_LongCalls(benchmark::State& state) {
  const int which = static_cast<int>(state.range(0));
  const ScratchMods scratch("bt-bench-long-calls");
  std::ofstream(scratch.root() / "mods" / "scripts" / "long.lua") << kScripts[which];
  for (auto _ : state) {
    SongScreenBench bench("stage");
    if (!bench.start(state)) break;
    using Clock = std::chrono::steady_clock;
    resetLargestAllocation();
    const Clock::time_point start = Clock::now();
    const double longest = bench.playBotFrames(kFrames);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    state.counters["stopped"] = SongScreenBench::song() && SongScreenBench::scriptStopped(kScriptName) ? 1 : 0;
    state.counters["longest_frame_ms"] = longest;
    state.counters["largest_alloc_MiB"] = double(largestAllocation()) / double(1 << 20);
  }
}
BENCHMARK(BM_LongCalls)->DenseRange(0, 5)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
