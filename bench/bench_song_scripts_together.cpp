// Many song scripts together on the real program's song screen
// (SongScreenBench.h: headless, the build's content, the densest built-in
// chart on the plain stage), loaded from a scratch mods folder:
//
// BM_ScriptsTogether/<replay>/<frames>:
//
//   BM_ScriptsTogether/0   no scripts: the plain song, to compare with
//   BM_ScriptsTogether/1   20 global scripts, each "onUpdate" about 45 ms (a
//                          loop of 1.1e7 additions)
//   BM_ScriptsTogether/2   one global script whose "onCreate" adds 200 copies
//                          of a script of 45 ms "onUpdate" by
//                          addLuaScript(name, true)
//   BM_ScriptsTogether/3   1000 global scripts whose top level runs about
//                          45 ms each
//   BM_ScriptsTogether/4   one global script adding 5 copies of a script of
//                          10 ms "onUpdate" in every frame
//   BM_ScriptsTogether/5   one global script adding one of 400 files in
//                          every frame, each a script of 45 ms "onUpdate"
//                          (a new name for every one the song stops)
//   BM_ScriptsTogether/6   one global script that does nothing but, in every
//                          26th frame, compare a 20 MB text 100 times (a few
//                          tenths of a second by the machine: a burst the
//                          light frames between pay back)
//
// Each iteration starts the program into the song and runs the frames of
// the second argument (drawn); the time is the wall time from the start to
// then, which for each replay should be within a few seconds of the plain
// song's of as many frames (replay 0). Counters:
// hosts (the song's script hosts at the end), running (those of them still
// running), frames (frames run).

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "ScratchMods.h"
#include "SongScreenBench.h"
#include "platform/fs/ContentPath.h"

namespace {

constexpr const char* kLoop45 = "local x = 0 for i = 1, 11000000 do x = x + 1 end";
constexpr const char* kLoop10 = "local x = 0 for i = 1, 2500000 do x = x + 1 end";

void write(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

// The mods folder of replay `which` under `mods`.
void writeReplay(int which, const std::filesystem::path& mods) {
  const std::filesystem::path scripts = mods / "scripts";
  std::filesystem::create_directories(scripts);
  char name[32];
  switch (which) {
    case 1:
      for (int i = 0; i < 20; ++i) {
        std::snprintf(name, sizeof name, "busy%02d.lua", i);
        write(scripts / name, std::string("function onUpdate() ") + kLoop45 + " end\n");
      }
      break;
    case 2:
      write(mods / "extra" / "heavy.lua", std::string("function onUpdate() ") + kLoop45 + " end\n");
      write(scripts / "adder.lua",
            "function onCreate() for i = 1, 200 do addLuaScript('extra/heavy', true) end end\n");
      break;
    case 3:
      for (int i = 0; i < 1000; ++i) {
        std::snprintf(name, sizeof name, "top%04d.lua", i);
        write(scripts / name, std::string(kLoop45) + "\n");
      }
      break;
    case 4:
      write(mods / "extra" / "light.lua", std::string("function onUpdate() ") + kLoop10 + " end\n");
      write(scripts / "adder.lua",
            "function onUpdate() for i = 1, 5 do addLuaScript('extra/light', true) end end\n");
      break;
    case 5:
      for (int i = 1; i <= 400; ++i)
        write(mods / "extra" / ("heavy" + std::to_string(i) + ".lua"),
              std::string("function onUpdate() ") + kLoop45 + " end\n");
      write(scripts / "adder.lua",
            "frames = 0\nfunction onUpdate() frames = frames + 1 "
            "if frames <= 400 then addLuaScript('extra/heavy' .. frames, true) end end\n");
      break;
    case 6:
      write(scripts / "bursts.lua",
            "local a = string.rep('x', 20000000) local b\n"
            "function onCreate() b = string.rep('x', 19999999) .. 'y' end\n"
            "frames = 0\nfunction onUpdate() frames = frames + 1 "
            "if frames % 26 == 0 then local less = 0 for i = 1, 100 do if a < b then less = less + 1 end end end end\n");
      break;
    default:
      break;
  }
}

void BM_ScriptsTogether(benchmark::State& state) {
  const int which = static_cast<int>(state.range(0));
  const int frameCount = static_cast<int>(state.range(1));
  const ScratchMods scratch("bt-bench-together");
  const std::filesystem::path& root = scratch.root();
  writeReplay(which, root / "mods");
  for (auto _ : state) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    SongScreenBench bench("stage");
    if (!bench.start(state)) break;
    int frames = 0;
    for (; frames < frameCount; ++frames) {
      bench.untimedStep();
      bench.step();
      bench.draw();
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    int hosts = 0;
    int running = 0;
    if (PlayState* song = SongScreenBench::song()) {
      for (const Ref<TavrelLua>& host : song->luaArray) {
        if (!host) continue;
        ++hosts;
        running += host->hasState();
      }
    }
    state.counters["hosts"] = hosts;
    state.counters["running"] = running;
    state.counters["frames"] = frames;
  }
}
BENCHMARK(BM_ScriptsTogether)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {120}})
    ->Args({0, 450})
    ->Args({5, 450})
    ->Args({0, 600})
    ->Args({6, 600})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
