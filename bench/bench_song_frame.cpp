// bench-layer: game
// The song screen's frame while a chart plays: a screen with both receptor
// rows and a four-lane chart of a note every 75 ms spread over the lanes,
// stepped 1/60 s a frame (the song clock, the camera follow and zoom easing,
// the health cap, note spawning ahead of time, the held-input pass over the
// spawned notes, the note movement and the chart events). The time column
// is the time per frame; allocs_per_frame counts heap allocations per frame
// once warm. The chart is made again whenever it runs out, outside the timed
// frames.

#include <benchmark/benchmark.h>

#include "AllocationCount.h"
#include "GameBench.h"
#include "engine/FlxG.h"
#include "engine/FlxObject.h"
#include "engine/math/FlxPoint.h"
#include "source/core/Conductor.h"
#include "source/play/PlayState.h"
#include "source/play/notes/Note.h"
#include "source/play/notes/StrumNote.h"

namespace {

struct Scene {
  GameBench base;
  Ref<PlayState> screen;

  Scene() {
    Conductor::changeBPM(150);
    PlayState::SONG = ChartData{};
    PlayState::SONG->song = "Bench";
    PlayState::SONG->notes.resize(400);
    screen = make<PlayState>();
    PlayState& s = *screen;
    s.strumLine = make<FlxSprite>(0, 50);
    s.strumLineNotes = make<FlxTypedGroup<StrumNote>>();
    s.opponentStrums = make<FlxTypedGroup<StrumNote>>();
    s.playerStrums = make<FlxTypedGroup<StrumNote>>();
    for (int32_t player = 0; player < 2; ++player) {
      for (int32_t lane = 0; lane < 4; ++lane) {
        auto strum = make<StrumNote>(42, 50, lane, player);
        (player == 0 ? s.opponentStrums : s.playerStrums)->add(strum);
        s.strumLineNotes->add(strum);
        strum->postAddedToGroup();
      }
    }
    s.notes = make<FlxTypedGroup<Note>>();
    s.keysArray = {{65, 37}, {83, 40}, {87, 38}, {68, 39}};
    s.keysPressed.assign(4, false);
    s.camFollow = FlxPoint::get(640, 360);
    s.camFollowPos = make<FlxObject>(0, 0, 1, 1);
    s.camZooming = true;
    s.generatedMusic = true;
    s.startedCountdown = true;
    FlxG::elapsed = 1.0 / 60;
    refill();
  }
  ~Scene() {
    screen->notes->clear();
    screen->unspawnNotes.clear();
    screen = nullptr;
    PlayState::SONG.reset();
  }
  // A fresh chart from the clock on; the notes of the last one are dropped.
  void refill() {
    screen->notes->clear();
    screen->unspawnNotes.clear();
    Conductor::songPosition = 0;
    for (int32_t i = 0; i < 1200; ++i) {
      auto note = make<Note>(1000 + 75.0 * i, i % 4);
      note->mustPress = i % 8 < 4;
      screen->unspawnNotes.push_back(note);
    }
    screen->notes->members.reserve(screen->unspawnNotes.size());
  }
  void frame() { screen->update(1.0 / 60); }
};

void BM_SongFrame(benchmark::State& state) {
  Scene scene;
  for (int i = 0; i < 120; ++i) scene.frame();  // warm: notes spawned, groups at size
  long long allocs = 0;
  long long frames = 0;
  for (auto _ : state) {
    if (scene.screen->unspawnNotes.size() < 100) {
      state.PauseTiming();
      scene.refill();
      for (int i = 0; i < 120; ++i) scene.frame();
      state.ResumeTiming();
    }
    const long long before = allocationCount();
    scene.frame();
    allocs += allocationCount() - before;
    ++frames;
  }
  state.counters["allocs_per_frame"] = frames ? double(allocs) / double(frames) : 0;
}
BENCHMARK(BM_SongFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
