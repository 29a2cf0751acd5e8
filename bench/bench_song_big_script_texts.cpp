// Five hundred script texts as large as a script may make them: the real
// program's song screen (SongScreenBench.h: headless, the build's content,
// the plain stage, the bot playing) with a song script that makes, two a
// frame from the first (within the scripts' time share), 500 texts of 65 536 letters at size 300 with a
// border of 30 and adds them all; their pictures are rendered as they are
// drawn, without their borders (each would take far more than a text's
// render may) and a few a frame.
//
//   BM_BigScriptTexts   370 frames, each updated and drawn, after the song
//                       screen's first
//   BM_ScriptTextsSetEveryFrame/1
//                       200 texts of 65 535 letters at size 300 (a
//                       script's default border, which they are drawn
//                       without), made at the start, each set to a new
//                       text every frame: 120 frames; their layouts (and
//                       renders) are bounded per frame together, and those
//                       without room wait, not even laid out. The scripts'
//                       clock stands still, so that the script, which takes
//                       some 20 ms a frame itself, is not stopped by the
//                       scripts' time share on a slower machine.
//   BM_ScriptTextsSetEveryFrame/0
//                       the same 120 frames without the script, to compare
//
// Measured on the release build on a machine shared with other builds: the
// 120 frames took 6.5 s without the script (54 ms a frame) and 12.2 s with
// it (101 ms a frame, some 34 ms of it the script's own); before the
// layouts counted in the bound, when every text was laid out in every
// frame's draw whether or not it could be rendered, 59.4 s (495 ms a frame).
//
// The time is the wall time of those frames. Counters: longest_frame_ms
// (the wall time of the longest of them: the texts' pictures are rendered
// within a bound a frame, over some frames), peak_MiB (the
// process's largest resident size), budget_peak_MiB (the most the content
// memory budget held), content_MiB and content_share_MiB (what content's
// share holds at the end, and may hold), game_room (1 when a picture of the
// game's own of 16 MiB still fits at the end), game_pictures (1 when the
// menus' own pictures, read afresh, load at the end), refusals (the budget's
// refusal lines of the whole run, start-up included), texts (the texts the
// script made), texts_shown (those with a picture of their own).

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "ScratchMods.h"
#include "SongScreenBench.h"
#include "engine/graphics/FlxGraphic.h"
#include "platform/BitmapData.h"
#include "platform/MemoryBudget.h"
#include "platform/fs/ContentPath.h"
#include "runtime/Trace.h"
#include "source/core/Paths.h"
#include "source/play/ModchartText.h"
#include "source/script/TavrelLua.h"

namespace {

// Two texts a frame for 250 frames, then 120 more.
constexpr int kFrames = 370;

const char* const kScript = R"(
  local words = string.rep('W', 65536)
  local made = 0
  function onUpdatePost(elapsed)
    for n = 1, 2 do
      if made == 500 then return end
      made = made + 1
      local tag = 't' .. made
      makeLuaText(tag, words, 0, 0, 0)
      setTextSize(tag, 300)
      setTextBorder(tag, 30, '000000')
      addLuaText(tag)
    end
  end
)";

// The texts of BM_ScriptTextsSetEveryFrame, and a new text for each of
// them every frame.
const char* const kEveryFrameScript = R"(
  local count = 200
  function onCreatePost()
    for i = 1, count do
      local tag = 's' .. i
      makeLuaText(tag, string.rep('W', 65535), 0, 0, 0)
      setTextSize(tag, 300)
      addLuaText(tag)
    end
  end
  local frame = 0
  function onUpdatePost(elapsed)
    frame = frame + 1
    local words = string.rep('W', 65530) .. string.format('%05d', frame)
    for i = 1, count do setTextString('s' .. i, words) end
  end
)";

double mib(size_t bytes) { return double(bytes) / double(1 << 20); }

// The budget's refusal lines are counted, not written; every other line is.
int gRefusals = 0;
void countRefusals(std::string_view message, const TracePos* pos) {
  if (message.starts_with("refused ")) {
    ++gRefusals;
    return;
  }
  standardTrace(message, pos);
}

// Whether pictures of the game's own menus, none of them used by the song
// screen, load now.
bool gamePicturesLoad() {
  for (const char* key : {"menuDesat", "titleEnter", "gfDanceTitle"}) {
    Ref<FlxGraphic> graphic = Paths::image(key);
    if (!graphic || !graphic->get_bitmap() || !graphic->get_bitmap()->hasPixels()) return false;
  }
  return true;
}

void BM_BigScriptTexts(benchmark::State& state) {
  using platform::MemoryBudget;
  using platform::MemoryUse;
  const ScratchMods scratch("bt-bench-texts");
  const std::filesystem::path& root = scratch.root();
  std::ofstream(root / "mods" / "scripts" / "texts.lua") << kScript;
  gRefusals = 0;
  setTraceFunction(&countRefusals);
  for (auto _ : state) {
    SongScreenBench bench("stage");
    if (!bench.start(state)) break;
    MemoryBudget::resetPeak();
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    const double longest = bench.playBotFrames(kFrames);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    int shown = 0;
    if (PlayState* song = SongScreenBench::song())
      for (const auto& [tag, text] : song->modchartTexts)
        if (text && text->get_graphic() && text->get_graphic()->get_bitmap() && text->frameHeight > 300) ++shown;
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    state.counters["longest_frame_ms"] = longest;
    state.counters["peak_MiB"] = double(ru.ru_maxrss) / 1024.0;
    state.counters["budget_peak_MiB"] = mib(MemoryBudget::peak());
    state.counters["content_MiB"] = mib(MemoryBudget::used(MemoryUse::ContentPixels));
    state.counters["content_share_MiB"] = mib(MemoryBudget::limit(MemoryUse::ContentPixels));
    state.counters["game_room"] = platform::BitmapData::create(2048, 2048) ? 1 : 0;
    state.counters["game_pictures"] = gamePicturesLoad() ? 1 : 0;
    state.counters["refusals"] = gRefusals;
    state.counters["texts"] = SongScreenBench::song() ? double(SongScreenBench::song()->modchartTexts.size()) : 0;
    state.counters["texts_shown"] = shown;
  }
  setTraceFunction(nullptr);
}
BENCHMARK(BM_BigScriptTexts)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// Counters: longest_frame_ms, mean_frame_ms, texts (the script's texts).
void BM_ScriptTextsSetEveryFrame(benchmark::State& state) {
  constexpr int kEveryFrameFrames = 120;
  const ScratchMods scratch("bt-bench-texts-every-frame");
  if (state.range(0) == 1) std::ofstream(scratch.root() / "mods" / "scripts" / "texts.lua") << kEveryFrameScript;
  gRefusals = 0;
  setTraceFunction(&countRefusals);
  for (auto _ : state) {
    SongScreenBench bench("stage");
    if (!bench.start(state)) break;
    // Set once the game's classes are (their set-up puts the real clock back).
    TavrelLua::clock = [] { return int64_t(0); };
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    const double longest = bench.playBotFrames(kEveryFrameFrames);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(seconds);
    state.counters["longest_frame_ms"] = longest;
    state.counters["mean_frame_ms"] = seconds * 1000 / kEveryFrameFrames;
    state.counters["texts"] = SongScreenBench::song() ? double(SongScreenBench::song()->modchartTexts.size()) : 0;
  }
  setTraceFunction(nullptr);
}
BENCHMARK(BM_ScriptTextsSetEveryFrame)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
