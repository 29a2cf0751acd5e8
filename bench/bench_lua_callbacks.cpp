// A song script calling the scripting interface 100 000 times in one event
// function, as a busy script does over a song: each benchmark is one kind of
// call (no argument and a number back; a number in; a text in and a boolean
// back; a dotted object path read by name; a count written, which
// recalculates the rating and publishes it to the script). The scripts run in
// the real host on a song screen of the game's classes (no window), loaded
// from a scratch mods folder.
//
// Columns: time per iteration (100 000 calls); ns_per_call; allocs_per_call,
// heap allocations per call once warm (goal 0).
// Run: build/release/bench/bench_lua_callbacks (a release build for times).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "AllocationCount.h"
#include "ScratchMods.h"
#include "engine/EngineClasses.h"
#include "engine/addons/AddonClasses.h"
#include "engine/group/FlxSpriteGroup.h"
#include "platform/fs/ContentPath.h"
#include "runtime/Trace.h"
#include "source/boot/GameClasses.h"
#include "source/data/Song.h"
#include "source/play/PlayState.h"
#include "source/script/TavrelLua.h"

namespace {

constexpr int kCalls = 100000;

void quietLines(std::string_view, const TracePos*) {}

struct CallbackCase {
  const char* name;
  const char* call;  // one call, inside a loop whose counter is i
};

const CallbackCase kCallbackCases[] = {
    {"getSongPosition", "getSongPosition()"},
    {"setHealth", "setHealth(1 + i % 2)"},
    {"keyPressed", "keyPressed('left')"},
    {"getProperty", "getProperty('boyfriendGroup.x')"},
    {"setScore", "setScore(i)"},
};

void BM_ScriptCalls(benchmark::State& state) {
  const CallbackCase& c = kCallbackCases[state.range(0)];
  state.SetLabel(c.name);
  initClasses(engineClasses());
  initClasses(addonClasses());
  initClasses(gameClasses());
  setTraceFunction(&quietLines);
  const ScratchMods scratch("bt-lua-calls");
  const std::filesystem::path& root = scratch.root();
  {
    PlayState::SONG = ChartData();
    Ref<PlayState> song = make<PlayState>();
    song->boyfriendGroup = make<FlxSpriteGroup>();
    PlayState::setCurrent(song.get());
    std::ofstream(root / "mods" / "scripts" / "calls.lua")
        << "function run() for i = 1, " << kCalls << " do " << c.call << " end end";
    Ref<TavrelLua> host = TavrelLua::create("mods/scripts/calls.lua");
    song->luaArray.push_back(host);
    for (int warm = 0; warm < 3; ++warm) host->call("run");

    const long long before = allocationCount();
    double seconds = 0;
    long long runs = 0;
    for (auto _ : state) {
      const auto start = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(host->call("run"));
      seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      ++runs;
    }
    const double calls = double(runs > 0 ? runs : 1) * kCalls;
    state.counters["ns_per_call"] = seconds * 1e9 / calls;
    state.counters["allocs_per_call"] = double(allocationCount() - before) / calls;
    host->stop();
    song->luaArray.clear();
    PlayState::setCurrent(nullptr);
    PlayState::SONG.reset();
  }
  setTraceFunction(nullptr);
  shutdownClasses(gameClasses());
  shutdownClasses(addonClasses());
  shutdownClasses(engineClasses());
}
BENCHMARK(BM_ScriptCalls)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
