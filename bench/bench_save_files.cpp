// bench-layer: engine
// Save files: how long the reader takes to refuse the hostile texts kept as
// test fixtures (each once built gigabytes, hung or leaked), how long opening
// a slot whose file is 1 GiB takes (refused by its size, nothing read), and
// an ordinary save read and written for comparison. Peak memory is printed
// by the program's resident-size counter.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>

#include "engine/util/FlxSave.h"
#include "engine/util/FlxSharedObject.h"
#include "engine/util/SaveTextReader.h"
#include "engine/util/SaveTextWriter.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/StorageFolder.h"

namespace fs = std::filesystem;

namespace {

std::string fixture(const std::string& name) {
  return platform::FileSystem::readText(std::string(BT_SOURCE_DIR) + "/tests/fixtures/saves/" + name).value_or("");
}

void peakMemory(benchmark::State& state) {
  struct rusage ru;
  getrusage(RUSAGE_SELF, &ru);
  state.counters["peak_MiB"] = double(ru.ru_maxrss) / 1024.0;
}

void BM_RefuseHostileSave(benchmark::State& state, const char* name) {
  const std::string text = fixture(name);
  for (auto _ : state) {
    try {
      benchmark::DoNotOptimize(SaveTextReader::run(text));
    } catch (const std::exception&) {
    }
  }
  state.counters["bytes"] = double(text.size());
  peakMemory(state);
}
BENCHMARK_CAPTURE(BM_RefuseHostileSave, self_keyed_map, "self-keyed-map.sol");
BENCHMARK_CAPTURE(BM_RefuseHostileSave, self_array, "self-array.sol");
BENCHMARK_CAPTURE(BM_RefuseHostileSave, self_record, "self-record.sol");
BENCHMARK_CAPTURE(BM_RefuseHostileSave, null_runs_402, "null-runs-402.sol");
BENCHMARK_CAPTURE(BM_RefuseHostileSave, null_runs_1002, "null-runs-1002.sol");
BENCHMARK_CAPTURE(BM_RefuseHostileSave, doubling_refs, "doubling-refs.sol");

// A slot whose file is a sparse 1 GiB file.
void BM_OpenOversizedSave(benchmark::State& state) {
  const std::string root = (fs::temp_directory_path() / "bt-bench-saves").string();
  fs::remove_all(root);
  fs::create_directories(root + "/BenchCo");
  platform::StorageFolder::setUserDataRootOverride(root);
  FlxSharedObject::setApplicationInfo("BenchCo", "Bench");
  platform::FileSystem::writeText(root + "/BenchCo/huge.sol", "");
  fs::resize_file(root + "/BenchCo/huge.sol", size_t(1) << 30);
  for (auto _ : state) {
    FlxSharedObject::closeAll();
    Ref<FlxSave> save = make<FlxSave>();
    benchmark::DoNotOptimize(save->bind("huge"));
  }
  FlxSharedObject::closeAll();
  platform::StorageFolder::setUserDataRootOverride("");
  fs::remove_all(root);
  peakMemory(state);
}
BENCHMARK(BM_OpenOversizedSave)->Unit(benchmark::kMicrosecond);

// An ordinary save: a thousand song scores and a few settings.
const std::string& gameSave() {
  static const std::string text = [] {
    Dynamic scores = Dynamic::stringMap();
    for (int i = 0; i < 1000; ++i) scores.stringMapBox()->entries.set("song-" + std::to_string(i) + "-hard", i * 1000);
    return SaveTextWriter::run(Dynamic::record({{"scores", scores}, {"downScroll", true}, {"offset", -12.5}}));
  }();
  return text;
}
void BM_ReadGameSave(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(SaveTextReader::run(gameSave()));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(gameSave().size()));
}
BENCHMARK(BM_ReadGameSave)->Unit(benchmark::kMicrosecond);
void BM_WriteGameSave(benchmark::State& state) {
  const Dynamic data = SaveTextReader::run(gameSave());
  for (auto _ : state) benchmark::DoNotOptimize(SaveTextWriter::run(data));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(gameSave().size()));
}
BENCHMARK(BM_WriteGameSave)->Unit(benchmark::kMicrosecond);

// The text form of a map that holds itself under three keys.
void BM_TextFormOfSelfContainingMap(benchmark::State& state) {
  Dynamic map = Dynamic::stringMap();
  for (const char* k : {"a", "b", "c"}) map.stringMapBox()->entries.set(k, map);
  size_t length = 0;
  for (auto _ : state) length = map.toString().size();
  state.counters["chars"] = double(length);
  map.stringMapBox()->entries = {};
}
BENCHMARK(BM_TextFormOfSelfContainingMap)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
