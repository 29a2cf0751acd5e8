// The song screen's HUDs once warm: each HUD (the ordinary one, the modern
// platform look's score box, the old platform look with its panel) is
// updated once per frame and drawn through one 1280 x 720 camera while the
// song's values stand still (the frames between two hits), and again with
// the clock running (the time text turns once a second) and the score
// changing every frame (a hit each frame, the worst case). The time column
// is the time per frame; allocs_per_frame counts heap allocations per frame.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "AllocationCount.h"
#include "engine/EngineClasses.h"
#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/addons/AddonClasses.h"
#include "engine/graphics/FlxGraphic.h"
#include "engine/system/frontEnds/CameraFrontEnd.h"
#include "runtime/Dynamic.h"
#include "source/ApplicationMain.h"
#include "source/Boyfriend.h"
#include "source/Character.h"
#include "source/ClientPrefs.h"
#include "source/Conductor.h"
#include "source/GameClasses.h"
#include "source/PlayState.h"
#include "source/huds/BaseGameHud.h"
#include "source/huds/ModernPlazmoHud.h"
#include "source/huds/OldPlazmoHud.h"

namespace {

enum class Kind { Ordinary, Modern, Old };
enum class Values { Still, Clock, Scoring };

struct Scene {
  Ref<FlxCamera> camera;
  Ref<PlayState> song;
  Ref<HudBase> hud;
  Values values;

  Scene(Kind kind, Values v) : values(v) {
    initClasses(engineClasses());
    initClasses(addonClasses());
    initClasses(gameClasses());
    Dynamic config = Dynamic::record();
    config.set("rootPath", Dynamic(std::string(BT_MANIFEST_DIR) + "/../"));
    config.set("contentRoot", Dynamic(std::string(BT_CONTENT_DIR)));
    ManifestResources::init(config);
    if (!ApplicationMain::loadLibraries()) std::abort();
    FlxGraphic::defaultPersist = true;
    FlxG::renderTile = true;
    FlxG::renderBlit = false;
    FlxG::width = 1280;
    FlxG::height = 720;
    camera = make<FlxCamera>(0, 0, 1280, 720);
    FlxCamera::_defaultCameras = std::make_shared<FlxCameraList>(FlxCameraList{camera});
    FlxG::camera = camera;
    ClientPrefs::timeBarType = "Time Left";
    PlayState::curStage = kind == Kind::Old ? "tower" : "stage";
    song = make<PlayState>();
    PlayState::instance = song.get();
    song->boyfriend = make<Boyfriend>(0, 0, "bf");
    song->dad = make<Character>(0, 0, "dad");
    song->songLength = 150000;
    song->ratingName = "Great";
    song->ratingPercent = 0.8875;
    song->ratingFC = "SDCB";
    switch (kind) {
      case Kind::Ordinary: hud = make<BaseGameHud>(); break;
      case Kind::Modern: hud = make<ModernPlazmoHud>(); break;
      case Kind::Old: hud = make<OldPlazmoHud>(false); break;
    }
  }
  ~Scene() {
    hud->destroy();
    hud = nullptr;
    PlayState::instance = nullptr;
    song = nullptr;
    FlxCamera::_defaultCameras = nullptr;
    shutdownClasses(gameClasses());
    shutdownClasses(addonClasses());
    shutdownClasses(engineClasses());
  }
  void frame() {
    if (values != Values::Still) Conductor::songPosition += 1000.0 / 60;
    if (values == Values::Scoring) song->songScore += 350;
    hud->update(1.0 / 60);
    CameraFrontEnd::lockCamera(*camera);
    hud->draw();
  }
};

void BM_HudFrame(benchmark::State& state) {
  Scene scene(static_cast<Kind>(state.range(0)), static_cast<Values>(state.range(1)));
  for (int i = 0; i < 120; ++i) scene.frame();
  countFrameAllocations(state, [&] { scene.frame(); });
}
BENCHMARK(BM_HudFrame)
    ->ArgsProduct({{0, 1, 2}, {0, 1, 2}})
    ->ArgNames({"hud", "values"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
