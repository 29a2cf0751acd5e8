// One frame of the song screen's notes with 2 000 notes on screen: 1 000
// head notes and 1 000 hold pieces from the build's note atlas, spread over
// the eight lanes of both sides (half the receptors scroll down), each with
// its own colour swap. A frame is what the song screen does to its notes:
// the group's update (every note's hit window), the note action of the frame
// (placing each note at its receptor, trimming the hold pieces that pass the
// receptors' centres) and the draw (the notes into a 1280 × 720 camera and
// the camera's items into its canvas; no GL). The song clock stands still,
// so every frame does the same work and no note is retired.
//
// Columns: time per frame; update_us (group update and note action) and
// draw_us per frame; draw_items, the camera's draw items of one frame (each
// note's own colour swap is its own uniform set, so notes do not share
// items); allocs_per_frame, heap allocations per frame once warm
// (goal 0). Run: build/debug/bench/bench_notes (a release build for times).

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "AllocationCount.h"
#include "GameBench.h"
#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/graphics/tile/FlxDrawBaseItem.h"
#include "engine/group/FlxTypedGroup.h"
#include "engine/math/FlxPoint.h"
#include "engine/system/frontEnds/CameraFrontEnd.h"
#include "source/core/Conductor.h"
#include "source/data/Song.h"
#include "source/play/PlayState.h"
#include "source/play/notes/Note.h"
#include "source/play/notes/StrumNote.h"

namespace {

constexpr int kHeads = 1000;
constexpr int kPiecesPerHold = 9;  // every tenth head holds: 900 pieces
constexpr double kNow = 1000;       // the song position of every frame

struct Scene {
  GameBench base;
  Ref<FlxCamera>& camera = base.camera;
  Ref<PlayState> play;
  double updateSeconds = 0;
  double drawSeconds = 0;
  int32_t drawItems = 0;

  Scene() {
    PlayState::SONG = ChartData();
    Conductor::changeBPM(PlayState::SONG->bpm);
    play = make<PlayState>();
    PlayState::setCurrent(play.get());
    play->opponentStrums = make<FlxTypedGroup<StrumNote>>();
    play->playerStrums = make<FlxTypedGroup<StrumNote>>();
    for (int side = 0; side < 2; ++side) {
      for (int lane = 0; lane < 4; ++lane) {
        Ref<StrumNote> s = make<StrumNote>(PlayState::STRUM_X, 50, lane, side);
        s->downScroll = lane % 2 == 1;
        if (s->downScroll) s->set_y(570);
        (side ? play->playerStrums : play->opponentStrums)->add(s);
        s->postAddedToGroup();
      }
    }
    play->notes = make<FlxTypedGroup<Note>>();
    play->generatedMusic = true;

    // Heads spread over the 1.4 s ahead of the clock (what a 720-pixel
    // screen shows at speed 1); every tenth head starts a hold.
    for (int i = 0; i < kHeads; ++i) {
      const int lane = i % 4;
      const bool player = (i / 4) % 2 == 0;
      const double time = kNow - 100 + 1400.0 * i / kHeads;
      Ref<Note> head = make<Note>(time, lane);
      head->mustPress = player;
      head->ignoreNote = true;  // neither side plays it
      head->wasGoodHit = true;
      head->hitByOpponent = true;
      play->notes->add(head);
      if (i % 10 != 0) continue;
      Ref<Note> prev = head;
      for (int k = 0; k < kPiecesPerHold && play->notes->length < 2 * kHeads; ++k) {
        Ref<Note> piece = make<Note>(time + 150 * (k + 1), lane, prev, true);
        piece->mustPress = player;
        piece->wasGoodHit = true;  // trimmed as it passes the receptor
        piece->hitByOpponent = true;
        play->notes->add(piece);
        prev = piece;
      }
    }
    // Pieces of one long hold make up the rest up to 2 000 notes.
    while (play->notes->length < 2 * kHeads) {
      Ref<Note> piece = make<Note>(kNow + play->notes->length % 700, play->notes->length % 4,
                                   play->notes->member(play->notes->length - 1), true);
      piece->hitByOpponent = true;
      play->notes->add(piece);
    }
    Conductor::songPosition = kNow;
  }
  ~Scene() {
    play->destroy();
    play = nullptr;
    PlayState::SONG.reset();
  }
  void frame() {
    using Clock = std::chrono::steady_clock;
    const auto t0 = Clock::now();
    play->notes->update(1.0 / 60);
    play->moveNotes();
    const auto t1 = Clock::now();
    CameraFrontEnd::lockCamera(*camera);
    FlxDrawBaseItem::drawCalls = 0;
    play->notes->draw();
    camera->render();
    const auto t2 = Clock::now();
    drawItems = FlxDrawBaseItem::drawCalls;
    updateSeconds += std::chrono::duration<double>(t1 - t0).count();
    drawSeconds += std::chrono::duration<double>(t2 - t1).count();
  }
};

void BM_NotesFrame(benchmark::State& state) {
  Scene scene;
  for (int i = 0; i < 30; ++i) scene.frame();
  scene.updateSeconds = scene.drawSeconds = 0;
  countFrameAllocations(state, [&] { scene.frame(); });
  const double frames = double(state.iterations());
  state.counters["notes"] = double(scene.play->notes->length);
  state.counters["update_us"] = scene.updateSeconds / frames * 1e6;
  state.counters["draw_us"] = scene.drawSeconds / frames * 1e6;
  state.counters["draw_items"] = scene.drawItems;
}
BENCHMARK(BM_NotesFrame)->Unit(benchmark::kMicrosecond);

// The chart of a song turned into its notes once: 1 000 notes over 150
// s, every tenth held for nine steps (900 hold pieces), as the song screen's
// set-up does before play. Each note loads its skin from the atlas cache and
// makes its own colour swap.
void BM_ChartToNotes(benchmark::State& state) {
  Scene scene;
  ChartData chart;
  chart.song = "No Such Song";
  chart.needsVoices = false;
  chart.speed = 1;
  chart.events = std::vector<ChartEvent>{};
  ChartSection section;
  for (int i = 0; i < 1000; ++i) {
    ChartNote n;
    n.time = 150.0 * i;
    n.data = i % 8;
    n.sustain = i % 10 == 0 ? 9 * 150 : 0;
    section.sectionNotes.push_back(n);
  }
  chart.notes.push_back(section);
  size_t made = 0;
  for (auto _ : state) {
    PlayState::SONG = chart;
    Ref<PlayState> play = make<PlayState>();
    play->opponentStrums = scene.play->opponentStrums;
    play->playerStrums = scene.play->playerStrums;
    play->generateSong("No Such Song");
    made = play->unspawnNotes.size();
    play->destroy();
  }
  state.counters["notes"] = double(made);
}
BENCHMARK(BM_ChartToNotes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
