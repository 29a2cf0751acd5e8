// bench-layer: game
// The chart editor of the real program (headless start-up straight into the
// editor) on a chart of 10 000 notes over 250 sections, its waveform of the
// instrumental shown: every frame the song position moves on 100 ms (as the
// mouse wheel scrolls it), so the strum line moves every frame and the shown
// section, with its notes and waveform, changes every 20 frames.
// BM_ChartEditorScroll times a whole frame and reports its two halves
// apart: update_us, the enter-frame (the engine's update and its draw pass,
// which builds the cameras' draw items) and draw_us, the renderer's frame;
// with the heap allocations per frame once warm (section changes included).
// BM_ChartSave prints that chart as its file (tab-indented JSON) and writes
// it; BM_ChartLoad reads the file's text back through the song reader.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "AllocationCount.h"
#include "GameBench.h"
#include "engine/EngineClasses.h"
#include "engine/FlxG.h"
#include "engine/addons/AddonClasses.h"
#include "engine/addons/transition/FlxTransitionableState.h"
#include "engine/addons/ui/FlxUICheckBox.h"
#include "engine/system/FlxSound.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "engine/util/FlxSave.h"
#include "platform/Application.h"
#include "platform/audio/Mixer.h"
#include "platform/fs/FileSystem.h"
#include "source/boot/ApplicationMain.h"
#include "source/boot/GameClasses.h"
#include "source/boot/Main.h"
#include "source/editors/ChartingState.h"
#include "source/menus/MainMenuState.h"
#include "source/play/PlayState.h"

namespace {

constexpr int kSections = 250;
constexpr int kNotesPerSection = 40;  // 10 000 notes

// first-light's audio under 250 sections at 120 BPM, a note every 50 ms
// over the eight lanes, an event every section.
ChartData bigChart() {
  ChartData chart;
  chart.song = "first-light";
  chart.bpm = 120;
  chart.speed = 2;
  chart.player1 = "bf";
  chart.player2 = "dad";
  chart.gfVersion = "gf";
  chart.stage = "stage";
  chart.events = std::vector<ChartEvent>();
  for (int s = 0; s < kSections; ++s) {
    ChartSection section;
    section.lengthInSteps = 16;
    section.mustHitSection = s % 2 == 0;
    for (int n = 0; n < kNotesPerSection; ++n) {
      ChartNote note;
      note.time = s * 2000.0 + n * 50.0;
      note.data = n % 8;
      note.sustain = n % 5 == 0 ? 125 : 0;
      note.type = "";
      section.sectionNotes.push_back(note);
    }
    chart.notes.push_back(std::move(section));
    ChartEvent event;
    event.time = s * 2000.0;
    event.calls.push_back({"Add Camera Zoom", "", ""});
    chart.events->push_back(std::move(event));
  }
  return chart;
}

class EditorBench {
 public:
  ~EditorBench() { stopBenchProgram(app_); }
  bool start(benchmark::State& state) {
    auto first = [] {
      MainMenuState::loadSettings();
      if (FlxG::save) FlxG::save->data.set("chart_waveform", Dynamic(true));
      PlayState::SONG = bigChart();
      ChartingState::curSection = 0;
      FlxTransitionableState::skipNextTransIn = true;
      FlxTransitionableState::skipNextTransOut = true;
      return Ref<FlxState>(make<ChartingState>());
    };
    app_ = startBenchProgram("bt-bench-chart-editor", 44100, first, clock);
    if (!app_) {
      state.SkipWithError("the game did not start");
      return false;
    }
    for (int i = 0; i < 10 && !editor(); ++i) frame();
    ChartingState* e = editor();
    if (!e || !e->audioBuffers[0]) {
      state.SkipWithError("the chart editor did not open on first-light's audio");
      return false;
    }
    e->waveformUseInstrumental->set_checked(true);
    e->updateWaveform();
    return true;
  }
  static ChartingState* editor() { return dynamic_cast<ChartingState*>(FlxG::get_state()); }
  // The song position 100 ms on (back to the start at the chart's end).
  void scroll() {
    FlxSound* music = FlxG::sound ? FlxG::sound->music.get() : nullptr;
    if (!music) return;
    position_ += 100;
    if (position_ >= (kSections - 2) * 2000.0 || position_ >= music->get_length() - 200) {
      position_ = 0;
      if (ChartingState* e = editor()) e->changeSection(0);
    }
    music->set_time(position_);
  }
  void frame() {
    ++frames_;
    app_->pumpEvents();
    app_->stage().broadcastEnterFrame();
  }
  void draw() { app_->drawFrame(); }

 private:
  static int32_t clock() { return static_cast<int32_t>(frames_ * 1000 / 60); }
  Ref<platform::Application> app_;
  double position_ = 0;
  static inline int64_t frames_ = 0;
};

void BM_ChartEditorScroll(benchmark::State& state) {
  EditorBench bench;
  if (!bench.start(state)) return;
  for (int i = 0; i < 120; ++i) {  // warm: every section kind drawn once, textures uploaded
    bench.scroll();
    bench.frame();
    bench.draw();
  }
  using Clock = std::chrono::steady_clock;
  double updateSeconds = 0, drawSeconds = 0;
  long long allocs = 0, frames = 0;
  // Frames that stay in one section, apart from those that rebuild the grid.
  long long quietAllocs = 0, quietFrames = 0;
  int32_t redraws = 0, lastSection = ChartingState::curSection;
  for (auto _ : state) {
    const long long before = allocationCount();
    bench.scroll();
    const auto t0 = Clock::now();
    bench.frame();
    const auto t1 = Clock::now();
    bench.draw();
    const auto t2 = Clock::now();
    const long long made = allocationCount() - before;
    allocs += made;
    ++frames;
    if (ChartingState::curSection == lastSection) {
      quietAllocs += made;
      ++quietFrames;
    }
    updateSeconds += std::chrono::duration<double>(t1 - t0).count();
    drawSeconds += std::chrono::duration<double>(t2 - t1).count();
    if (ChartingState::curSection != lastSection) ++redraws;
    lastSection = ChartingState::curSection;
  }
  const double n = frames > 0 ? double(frames) : 1;
  state.counters["allocs_per_frame"] = double(allocs) / n;
  state.counters["allocs_quiet_frame"] = quietFrames > 0 ? double(quietAllocs) / double(quietFrames) : 0;
  state.counters["update_us"] = updateSeconds * 1e6 / n;
  state.counters["draw_us"] = drawSeconds * 1e6 / n;
  state.counters["section_changes_per_frame"] = redraws / n;
  ChartingState* e = EditorBench::editor();
  state.counters["waveform_rows"] = e ? e->waveformRows : 0;
}
BENCHMARK(BM_ChartEditorScroll)->Unit(benchmark::kMicrosecond);

void BM_ChartSave(benchmark::State& state) {
  EditorBench bench;
  if (!bench.start(state)) return;
  ChartingState* e = EditorBench::editor();
  const std::string path = (std::filesystem::temp_directory_path() / "bt-bench-chart-save.json").string();
  size_t bytes = 0;
  for (auto _ : state) {
    const std::string text = e->chartFileText();
    bytes = text.size();
    if (!platform::FileSystem::writeText(path, text)) {
      state.SkipWithError("the chart file could not be written");
      break;
    }
  }
  platform::FileSystem::deleteFile(path);
  state.counters["file_kib"] = double(bytes) / 1024;
}
BENCHMARK(BM_ChartSave)->Unit(benchmark::kMillisecond);

void BM_ChartLoad(benchmark::State& state) {
  EditorBench bench;
  if (!bench.start(state)) return;
  const std::string text = EditorBench::editor()->chartFileText();
  size_t notes = 0;
  for (auto _ : state) {
    Loaded<ChartData> read = Song::parseJSONshit(text, "bench");
    if (!read) {
      state.SkipWithError("the chart file did not read back");
      break;
    }
    notes = 0;
    for (const ChartSection& s : read->notes) notes += s.sectionNotes.size();
    benchmark::DoNotOptimize(notes);
  }
  state.counters["notes"] = double(notes);
}
BENCHMARK(BM_ChartLoad)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
