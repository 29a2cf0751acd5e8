// bench-layer: engine
// Action sets: the action manager's per-step update of the game's control
// set size (28 digital actions, listed in two active sets, so each update
// also skips 28 repeats) with allocations per update, and reading and
// writing an action-set file of close to the largest size the reader takes
// (1 MiB), which shows the reader stays linear in the number of sets.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "AllocationCount.h"
#include "engine/input/actions/FlxActionManager.h"
#include "platform/fs/FileSystem.h"
#include "runtime/Json.h"

namespace {

void BM_ManagerUpdateSharedActions(benchmark::State& state) {
  Ref<FlxActionManager> m = make<FlxActionManager>();
  m->addSet(make<FlxActionSet>("controls"));
  m->addSet(make<FlxActionSet>("menu"));
  for (int i = 0; i < 28; ++i) {
    Ref<FlxActionDigital> a = make<FlxActionDigital>("control" + std::to_string(i));
    m->getSet(0)->add(a);
    m->getSet(1)->add(a);
  }
  m->activateSet(0, FlxInputDevice::KEYBOARD, FlxInputDeviceID::ALL);
  m->activateSet(1, FlxInputDevice::MOUSE, FlxInputDeviceID::ALL);
  m->update();  // grows the pass list once
  long long updates = 0;
  const long long before = allocationCount();
  for (auto _ : state) {
    m->update();
    ++updates;
  }
  state.counters["allocs_per_update"] = double(allocationCount() - before) / double(updates);
  m->destroy();
}
BENCHMARK(BM_ManagerUpdateSharedActions)->Unit(benchmark::kMicrosecond);

// The text of `sets` sets of eight digital and two analog actions each.
std::string bigFileText(int sets) {
  Ref<FlxActionManager> m = make<FlxActionManager>();
  for (int s = 0; s < sets; ++s) {
    Ref<FlxActionSet> set = make<FlxActionSet>("set" + std::to_string(s));
    for (int a = 0; a < 8; ++a) set->add(make<FlxActionDigital>("digital" + std::to_string(a)));
    for (int a = 0; a < 2; ++a) set->add(make<FlxActionAnalog>("analog" + std::to_string(a)));
    m->addSet(set);
  }
  std::string text = m->exportToJson();
  m->destroy();
  return text;
}

void BM_LoadActionSetFile(benchmark::State& state) {
  const int sets = static_cast<int>(state.range(0));
  const std::string dir = (std::filesystem::temp_directory_path() / "bt-bench-actionsets").string();
  std::filesystem::create_directories(dir);
  const std::string file = dir + "/actions.json";
  const std::string text = bigFileText(sets);
  platform::FileSystem::writeText(file, text);
  for (auto _ : state) {
    Ref<FlxActionManager> m = make<FlxActionManager>();
    benchmark::DoNotOptimize(m->loadFile(file));
    state.PauseTiming();
    m->destroy();
    m = nullptr;
    state.ResumeTiming();
  }
  state.counters["bytes"] = double(text.size());
  state.counters["sets"] = double(sets);
  std::filesystem::remove_all(dir);
}
// The largest count stays under the reader's 1 MiB limit.
BENCHMARK(BM_LoadActionSetFile)->Arg(500)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);

void BM_ExportActionSetFile(benchmark::State& state) {
  const std::string text = bigFileText(3000);
  Ref<FlxActionManager> m = make<FlxActionManager>();
  m->initFromJson(Json::parse(text));
  for (auto _ : state) benchmark::DoNotOptimize(m->exportToJson());
  state.counters["bytes"] = double(text.size());
  m->destroy();
}
BENCHMARK(BM_ExportActionSetFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
