// The song screen's HUDs once warm: each HUD (the ordinary one, the modern
// platform look's score box, the old platform look with its panel, the
// modern look of the platform stage with that stage's time bar) is
// updated once per frame and drawn through one 1280 x 720 camera while the
// song's values stand still (the frames between two hits), and again with
// the clock running (the time text turns once a second) and the score
// changing every frame (a hit each frame, the worst case). The time column
// is the time per frame; allocs_per_frame counts heap allocations per frame.

#include <benchmark/benchmark.h>

#include <string>

#include "AllocationCount.h"
#include "GameBench.h"
#include "engine/FlxG.h"
#include "engine/system/frontEnds/CameraFrontEnd.h"
#include "source/core/ClientPrefs.h"
#include "source/core/Conductor.h"
#include "source/hud/BaseGameHud.h"
#include "source/hud/ModernPlazmoHud.h"
#include "source/hud/NewTimer.h"
#include "source/hud/OldPlazmoHud.h"
#include "source/objects/Boyfriend.h"
#include "source/objects/Character.h"
#include "source/play/PlayState.h"

namespace {

enum class Kind { Ordinary, Modern, Old, PlatformStage };
enum class Values { Still, Clock, Scoring };

struct Scene {
  GameBench base;
  Ref<PlayState> song;
  Ref<HudBase> hud;
  Ref<NewTimer> timeBar;
  Values values;

  Scene(Kind kind, Values v) : values(v) {
    FlxG::width = 1280;
    FlxG::height = 720;
    ClientPrefs::timeBarType = "Time Left";
    PlayState::curStage = kind == Kind::Old ? "tower" : kind == Kind::PlatformStage ? "plazmo" : "stage";
    song = make<PlayState>();
    PlayState::setCurrent(song.get());
    song->boyfriend = make<Boyfriend>(0, 0, "bf");
    song->dad = make<Character>(0, 0, "dad");
    song->songLength = 150000;
    song->runScore.ratingName = "Great";
    song->runScore.ratingPercent = 0.8875;
    song->runScore.ratingFC = "SDCB";
    switch (kind) {
      case Kind::Ordinary: hud = make<BaseGameHud>(); break;
      case Kind::Modern: hud = make<ModernPlazmoHud>(); break;
      case Kind::Old: hud = make<OldPlazmoHud>(false); break;
      case Kind::PlatformStage:
        hud = make<ModernPlazmoHud>();
        timeBar = make<NewTimer>();
        break;
    }
  }
  ~Scene() {
    if (timeBar) timeBar->destroy();
    hud->destroy();
    hud = nullptr;
    PlayState::setCurrent(nullptr);
    song = nullptr;
  }
  void frame() {
    if (values != Values::Still) Conductor::songPosition += 1000.0 / 60;
    if (values == Values::Scoring) song->runScore.songScore += 350;
    hud->update(1.0 / 60);
    if (timeBar) {
      // As the song screen drives it: the share of the song still to play.
      timeBar->percent = 1 - Conductor::songPosition / song->songLength;
      timeBar->update(1.0 / 60);
    }
    CameraFrontEnd::lockCamera(*base.camera);
    hud->draw();
    if (timeBar) timeBar->draw();
  }
};

void BM_HudFrame(benchmark::State& state) {
  Scene scene(static_cast<Kind>(state.range(0)), static_cast<Values>(state.range(1)));
  for (int i = 0; i < 120; ++i) scene.frame();
  countFrameAllocations(state, [&] { scene.frame(); });
}
BENCHMARK(BM_HudFrame)
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1, 2}})
    ->ArgNames({"hud", "values"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
