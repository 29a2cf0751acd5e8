// A mod chart that crowds the screen: the real program's song screen
// (SongScreenBench.h: headless, the build's content, the plain stage, the
// bot playing) on the densest built-in chart with its notes replaced by
// 1500 notes within 100 ms, three seconds in, and a song script that sets
// every note's scale by name every frame:
//
//   BM_ScaledNotes/0    no script: the song's own frame
//   BM_ScaledNotes/1    the script sets the scale to 1
//   BM_ScaledNotes/20   the script sets the scale to 20: each note covers the
//                       screen, and what a frame fills is bounded
//
// Each iteration starts the program into the song and runs 420 frames, each
// updated and drawn; the time is the wall time of those frames. Counters:
// frame_ms (mean), most_screens (the most one frame filled, FrameFill, in
// screens of the window) and notes_most (the most notes on screen at once).

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "ScratchMods.h"
#include "SongScreenBench.h"
#include "engine/FrameFill.h"
#include "engine/group/FlxTypedGroup.h"
#include "platform/fs/ContentPath.h"
#include "source/play/notes/Note.h"

namespace {

constexpr int kNotes = 1500;
constexpr int kFrames = 420;

void crowd(ChartData& chart) {
  for (ChartSection& section : chart.notes) section.sectionNotes.clear();
  if (chart.events) chart.events->clear();
  if (chart.notes.empty()) chart.notes.emplace_back();
  for (int i = 0; i < kNotes; ++i) {
    ChartNote note;
    note.time = 3000 + 100.0 * i / kNotes;
    note.data = i % 8;
    chart.notes.front().sectionNotes.push_back(note);
  }
}

void BM_ScaledNotes(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0));
  const ScratchMods scratch("bt-bench-scaled");
  const std::filesystem::path& root = scratch.root();
  if (scale > 0) {
    const std::string s = std::to_string(scale);
    std::ofstream(root / "mods" / "scripts" / "scale.lua")
        << "function onUpdatePost(elapsed)\n"
           "  for i = 0, getProperty('notes.length') - 1 do\n"
           "    setPropertyFromGroup('notes', i, 'scale.x', " << s << ")\n"
           "    setPropertyFromGroup('notes', i, 'scale.y', " << s << ")\n"
           "  end\n"
           "end\n";
  }
  for (auto _ : state) {
    SongScreenBench bench("stage");
    bench.chartEdit = crowd;
    if (!bench.start(state)) break;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    int64_t most = 0;
    int32_t notes = 0;
    for (int frame = 0; frame < kFrames; ++frame) {
      bench.untimedStep();
      if (PlayState* song = SongScreenBench::song()) song->cpuControlled = true;
      bench.step();
      bench.draw();
      most = std::max(most, FrameFill::filled());
      if (PlayState* song = SongScreenBench::song(); song && song->notes) notes = std::max(notes, song->notes->length);
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(seconds);
    state.counters["frame_ms"] = seconds * 1000 / kFrames;
    state.counters["most_screens"] = double(most) / (double(FlxG::width) * FlxG::height);
    state.counters["notes_most"] = notes;
  }
}
BENCHMARK(BM_ScaledNotes)->Arg(0)->Arg(1)->Arg(20)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
