// Script events every frame: eight song scripts, six of them with an
// "onUpdate" that does a little arithmetic and two without one, each frame
// delivered "onUpdate" with the elapsed time and the combined answer taken,
// as the song screen does. Time and heap allocations per frame once warm.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ScratchMods.h"
#include "bench/AllocationCount.h"
#include "platform/fs/ContentPath.h"
#include "runtime/Trace.h"
#include "source/script/TavrelLua.h"

namespace {

void quiet(std::string_view, const TracePos*) {}

void BM_OnUpdateOnEightScripts(benchmark::State& state) {
  const ScratchMods scratch("bt-lua-bench");
  const std::filesystem::path& root = scratch.root();
  setTraceFunction(&quiet);
  std::vector<Ref<TavrelLua>> hosts, closing;
  for (int i = 0; i < 8; ++i) {
    const std::string name = "s" + std::to_string(i) + ".lua";
    std::ofstream(root / "mods" / "scripts" / name)
        << (i % 4 == 3 ? "function onBeatHit() end"
                       : "t = 0 function onUpdate(e) t = t + e * 2 if t > 100 then t = 0 end end");
    hosts.push_back(TavrelLua::create("mods/scripts/" + name));
  }
  const Dynamic elapsed[] = {Dynamic(1.0 / 60)};
  for (int warm = 0; warm < 100; ++warm) TavrelLua::callOnHosts(hosts, closing, "onUpdate", elapsed);
  countFrameAllocations(state, [&] {
    benchmark::DoNotOptimize(TavrelLua::callOnHosts(hosts, closing, "onUpdate", elapsed));
  });
  hosts.clear();
  setTraceFunction(nullptr);
}
BENCHMARK(BM_OnUpdateOnEightScripts)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
