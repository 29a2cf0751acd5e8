// Building the frames of an animation atlas with 200 symbols, as a character
// or a script loads one: both files parsed and checked, the library made,
// the main symbol's timeline composed frame by frame and every frame drawn
// into a bitmap of its own. The atlas is made here: 200 limb symbols, each a
// two-frame timeline of one 12 × 12 piece of a 256 × 256 sprite map, all
// shown by the main symbol on four labels of six frames, each frame moving
// every limb a little (24 frames of 200 instances, about 220 × 220 each).
// The time column is the time per build; frame_MB is what the drawn frames
// hold, heap_allocs the allocations of one build.

#include <benchmark/benchmark.h>

#include <string>

#include "AllocationCount.h"
#include "GameBench.h"
#include "engine/FlxG.h"
#include "engine/graphics/FlxGraphic.h"
#include "engine/graphics/frames/FlxFrame.h"
#include "engine/system/frontEnds/BitmapFrontEnd.h"
#include "engine/graphics/frames/FlxFramesCollection.h"
#include "platform/BitmapData.h"
#include "platform/MemoryBudget.h"
#include "source/animateatlas/AtlasFrameMaker.h"

namespace {

constexpr int kSymbols = 200;
constexpr int kLabels = 4;
constexpr int kFramesPerLabel = 6;

std::string identity(double tx, double ty) {
  return "{\"m00\":1,\"m01\":0,\"m10\":0,\"m11\":1,\"m30\":" + std::to_string(tx) + ",\"m31\":" + std::to_string(ty) +
         "}";
}

std::string animationText() {
  std::string symbols;
  for (int s = 0; s < kSymbols; ++s) {
    std::string frames;
    for (int f = 0; f < 2; ++f)
      frames += std::string(f ? "," : "") + "{\"index\":" + std::to_string(f) +
                ",\"duration\":1,\"elements\":[{\"ATLAS_SPRITE_instance\":{\"name\":\"p" + std::to_string(s) +
                "\",\"Position\":{\"x\":" + std::to_string(f) + ",\"y\":0}}}]}";
    symbols += std::string(s ? "," : "") + "{\"SYMBOL_name\":\"limb" + std::to_string(s) +
               "\",\"TIMELINE\":{\"LAYERS\":[{\"Layer_name\":\"l\",\"Frames\":[" + frames + "]}]}}";
  }
  std::string keyframes;
  const char* labels[kLabels] = {"idle", "left", "down", "up"};
  for (int k = 0; k < kLabels * kFramesPerLabel; ++k) {
    std::string elements;
    for (int s = 0; s < kSymbols; ++s)
      elements += std::string(s ? "," : "") + "{\"SYMBOL_Instance\":{\"SYMBOL_name\":\"limb" + std::to_string(s) +
                  "\",\"symbolType\":\"graphic\",\"loop\":\"loop\",\"Matrix3D\":" +
                  identity(10 + (s % 20) * 10 + k % 3, 10 + (s / 20) * 20 + k % 2) + "}}";
    keyframes += std::string(k ? "," : "") + "{\"index\":" + std::to_string(k) + ",\"duration\":1" +
                 (k % kFramesPerLabel == 0 ? std::string(",\"name\":\"") + labels[k / kFramesPerLabel] + "\"" : "") +
                 ",\"elements\":[" + elements + "]}";
  }
  return "{\"ANIMATION\":{\"SYMBOL_name\":\"main\",\"TIMELINE\":{\"LAYERS\":[{\"Layer_name\":\"body\",\"Frames\":[" +
         keyframes + "]}]}},\"SYMBOL_DICTIONARY\":{\"Symbols\":[" + symbols + "]},\"metadata\":{\"framerate\":24}}";
}

std::string spriteMapText() {
  std::string sprites;
  for (int s = 0; s < kSymbols; ++s)
    sprites += std::string(s ? "," : "") + "{\"SPRITE\":{\"name\":\"p" + std::to_string(s) + "\",\"x\":" +
               std::to_string((s % 20) * 12) + ",\"y\":" + std::to_string((s / 20) * 12) +
               ",\"w\":12,\"h\":12,\"rotated\":false}}";
  return "{\"ATLAS\":{\"SPRITES\":[" + sprites + "]}}";
}

void BM_AnimationAtlasFramesOf200Symbols(benchmark::State& state) {
  GameBench base;
  const std::string animation = animationText(), spriteMap = spriteMapText();
  Ref<platform::BitmapData> image = platform::BitmapData::create(256, 256, true, 0xFF3080C0);
  Ref<FlxGraphic> graphic = FlxGraphic::fromBitmapData(image);
  double frameBytes = 0;
  long long allocations = 0;
  int frames = 0;
  for (auto _ : state) {
    const size_t before = platform::MemoryBudget::used(platform::MemoryUse::Pixels);
    const long long allocsBefore = allocationCount();
    std::string why;
    Ref<FlxFramesCollection> made =
        AtlasFrameMaker::fromFiles(animation, spriteMap, graphic, "images/bench/", std::nullopt, false, &why);
    allocations = allocationCount() - allocsBefore;
    if (!made) {
      state.SkipWithError(why.c_str());
      return;
    }
    frames = made->get_numFrames();
    frameBytes = double(platform::MemoryBudget::used(platform::MemoryUse::Pixels) - before);
    state.PauseTiming();
    for (const Ref<FlxFrame>& f : made->frames) FlxG::bitmap->remove(f->parent);
    made->destroy();
    state.ResumeTiming();
  }
  state.counters["frames"] = frames;
  state.counters["frame_MB"] = frameBytes / (1 << 20);
  state.counters["heap_allocs"] = double(allocations);
}
BENCHMARK(BM_AnimationAtlasFramesOf200Symbols)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
