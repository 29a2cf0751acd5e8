// Hostile song scripts on the real program's song screen (SongScreenBench.h:
// headless, the build's content, the densest built-in chart on the plain
// stage), each loaded as a global script from a scratch mods folder:
//
//   BM_HostileScript/0   builds the game's own texture atlas and removes
//                        the sprite again, a hundred thousand times, in its
//                        "onCreate" (each build is the game's work in a
//                        callback)
//   BM_HostileScript/1   takes about a fifth of a second of every frame in
//                        "onUpdate", each call within its instruction bounds
//   BM_HostileScript/2   puts a thousand sprites of a stage background (2000
//                        x 1100) on screen in front of everything
//   BM_HostileScript/3   does nothing: the song's own frame, to compare with
//
// Each iteration starts the program into the song and runs frames (drawn)
// until the script is stopped, for at most 20 seconds; the time is the wall
// time from the start to then. Counters: stopped (1 when the script was
// stopped), frames (frames run), and for the sprites and the quiet script,
// frame_ms (the mean wall time of a frame a second into the song, over 120
// frames).

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "ScratchMods.h"
#include "SongScreenBench.h"
#include "platform/fs/ContentPath.h"

namespace {

const char* const kScripts[] = {
    R"(function onCreate()
         for i = 1, 100000 do
           makeAnimatedLuaSprite('s', 'characters/TUSKEL', 0, 0, 'tex')
           removeLuaSprite('s')
         end
       end)",
    R"(function onUpdate()
         local x = 0
         for i = 1, 20000000 do x = x + 1 end
       end)",
    R"(function onCreate()
         for i = 1, 1000 do
           makeLuaSprite('wall' .. i, 'stages/computer/bg', -300, -200)
           addLuaSprite('wall' .. i, true)
         end
       end)",
    "function onCreate() end",
};

constexpr const char* kScriptName = "mods/scripts/hostile.lua";

void BM_HostileScript(benchmark::State& state) {
  const int which = static_cast<int>(state.range(0));
  const ScratchMods scratch("bt-bench-hostile");
  const std::filesystem::path& root = scratch.root();
  std::ofstream(root / "mods" / "scripts" / "hostile.lua") << kScripts[which];
  for (auto _ : state) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    SongScreenBench bench("stage");
    if (!bench.start(state)) break;
    int frames = 0;
    bool stopped = false;
    double frameMs = 0;
    for (; frames < 60 * 20 && !stopped; ++frames) {
      bench.untimedStep();
      bench.step();
      bench.draw();
      stopped = SongScreenBench::song() && SongScreenBench::scriptStopped(kScriptName);
      if (which >= 2 && frames == 60) {
        const Clock::time_point drawn = Clock::now();
        for (int i = 0; i < 120; ++i) {
          bench.untimedStep();
          bench.step();
          bench.draw();
        }
        frameMs = std::chrono::duration<double, std::milli>(Clock::now() - drawn).count() / 120;
        break;
      }
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    state.counters["stopped"] = stopped ? 1 : 0;
    state.counters["frames"] = frames;
    if (which >= 2) state.counters["frame_ms"] = frameMs;
  }
}
BENCHMARK(BM_HostileScript)->DenseRange(0, 3)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
