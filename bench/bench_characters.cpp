// Six characters of the build's cast on a stage, one frame at a time: each
// frame updates them by 1/60 s (their hold timers, special poses and the
// player's miss and death rules) and draws them through one 1280 × 720
// camera; every 8th frame one of them sings a note, every 30th they all
// dance, every 90th the player misses. The time column is the time per
// frame; allocs_per_frame counts heap allocations per frame once warm.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "AllocationCount.h"
#include "GameBench.h"
#include "engine/system/frontEnds/CameraFrontEnd.h"
#include "source/core/Conductor.h"
#include "source/objects/Boyfriend.h"
#include "source/objects/Character.h"

namespace {

struct Scene {
  GameBench base;
  std::vector<Ref<Character>> cast;
  const std::string sings[4] = {"singLEFT", "singDOWN", "singUP", "singRIGHT"};
  long frameNumber = 0;

  Scene() {
    Conductor::changeBPM(150);
    cast.push_back(make<Boyfriend>(770, 100, std::string("bf")));
    for (const char* id : {"gf", "dad", "mono", "tuskel", "puppeteer"}) cast.push_back(make<Character>(100, 100, id));
  }
  ~Scene() {
    for (const Ref<Character>& c : cast) c->destroy();
    cast.clear();
  }
  void frame() {
    ++frameNumber;
    if (frameNumber % 8 == 0) {
      Character& singer = *cast[static_cast<size_t>(frameNumber / 8 % cast.size())];
      singer.playAnim(sings[frameNumber / 8 % 4], true);
      singer.holdTimer = 0;
    }
    if (frameNumber % 30 == 0)
      for (const Ref<Character>& c : cast) c->dance();
    if (frameNumber % 90 == 0) cast[0]->playAnim("singLEFTmiss", true);
    CameraFrontEnd::lockCamera(*base.camera);
    for (const Ref<Character>& c : cast) {
      c->update(1.0 / 60);
      c->draw();
    }
  }
};

void BM_CharactersDanceAndSing(benchmark::State& state) {
  Scene scene;
  for (int i = 0; i < 600; ++i) scene.frame();  // warm: every pose played once
  countFrameAllocations(state, [&] { scene.frame(); });
}
BENCHMARK(BM_CharactersDanceAndSing)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
