// Letter-sprite text re-laid out every frame: a text of 200 characters
// (letters, digits, symbols and spaces) from the build's alphabet atlas is
// given a new text of the same length each frame (`changeText`, which
// destroys the old letters and shapes a sprite per character), then updated
// by one frame's time and drawn through one 1280 × 720 camera. Bold and
// normal styles are measured apart. The time column is the time per frame;
// allocs_per_frame counts heap allocations per frame once warm.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "AllocationCount.h"
#include "GameBench.h"
#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/system/frontEnds/CameraFrontEnd.h"
#include "source/objects/Alphabet.h"

namespace {

// 200 characters each, of the kinds a menu or a dialogue line holds.
std::string sample(int seed) {
  const std::string words[] = {"Story", "mode", "(hard)", "-", "week", "7:", "score", "123,450", "Really?!",
                               "it's", "[beta]", "#1", "50%", "@home", "ok."};
  std::string out;
  for (int i = seed; out.size() < 200; ++i) {
    if (!out.empty()) out += ' ';
    out += words[i % 15];
  }
  out.resize(200);
  return out;
}

struct Scene {
  GameBench base;
  Ref<FlxCamera>& camera = base.camera;
  Ref<Alphabet> text;
  std::string texts[2] = {sample(0), sample(7)};
  int turn = 0;

  explicit Scene(bool bold) { text = make<Alphabet>(10, 10, texts[0], bold); }
  ~Scene() {
    text->destroy();
    text = nullptr;
  }
  void frame() {
    turn ^= 1;
    text->changeText(texts[turn]);
    text->update(1.0 / 60);
    CameraFrontEnd::lockCamera(*camera);
    text->draw();
  }
};

void BM_AlphabetRelayout(benchmark::State& state) {
  Scene scene(state.range(0) != 0);
  for (int i = 0; i < 20; ++i) scene.frame();
  countFrameAllocations(state, [&] { scene.frame(); });
  state.counters["letters"] = double(scene.text->get_length());
}
BENCHMARK(BM_AlphabetRelayout)->Arg(1)->Arg(0)->ArgName("bold")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
