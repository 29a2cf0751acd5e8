// Sounds a mod brings that are far larger than any sound the game plays, on
// the real program's song screen (SongScreenBench.h: headless, the build's
// content, the densest built-in chart on the plain stage), and one sound
// read as a script's precache reads it. The huge sounds are WAVE files named
// ".ogg" of 500 MB that are holes on disk (a mod ships them packed in a few
// KB); they stream from their files:
//
//   BM_SongWithHugeSounds/0   no sounds of the mod: the plain song, to compare with
//   BM_SongWithHugeSounds/1   twelve global scripts, each precaching one huge sound
//   BM_SongWithHugeSounds/2   the mod's huge sounds in place of the game's
//                             three miss sounds, no script at all
//
// Each iteration starts the program into the song and runs 300 frames
// (drawn); the time is the wall time from the start to then. Counters:
// peak_rss_mb (the process's peak resident memory from just before the
// start, reset through /proc/self/clear_refs), sounds_mb (what the budget
// counts for sounds at the end).
//
//   BM_PrecacheOne/0   the huge sound (streamed from its file)
//   BM_PrecacheOne/1   a five-minute CD-quality WAVE song, 53 MB of samples
//                      (past what a sound may hold in memory; streamed)
//   BM_PrecacheOne/2   a three-minute stereo WAVE song (streamed)
//   BM_PrecacheOne/3   a three-minute stereo Ogg Vorbis song (streamed)
//   BM_PrecacheOne/4   a ten-second stereo WAVE sound (decoded whole)
//   BM_PrecacheOne/5   a WAVE file past what a sound may stream (a 4 GiB hole;
//                      refused by its size)
//   BM_PrecacheOne/6   a second of Ogg Vorbis followed by a hole up to what a
//                      sound streams of it (128 MiB): its opening looks back
//                      through all of it for the last page (then refused: a
//                      short sound in a file past what one decoded whole
//                      may be)
//
// The time of one read of the file into a sound, as one precache call makes
// it, with the peak resident memory it reached (peak_rss_mb, from a reset
// just before) and what the budget counts for it (sounds_mb).

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "ScratchMods.h"
#include "SongScreenBench.h"
#include "platform/MemoryBudget.h"
#include "platform/Sound.h"
#include "platform/audio/Encoder.h"
#include "platform/fs/FileSystem.h"
#include "tests/fixtures/LoopbackTone.h"
#include "tests/fixtures/SparseSound.h"

namespace {

constexpr uint64_t kHuge = uint64_t(500) << 20;

// Resets the peak resident memory the system keeps for the process.
void resetPeakResident() { std::ofstream("/proc/self/clear_refs") << "5"; }

// The peak resident memory since the last reset, in MB (VmHWM).
double peakResidentMb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

double soundsMb() {
  return double(platform::MemoryBudget::used(platform::MemoryUse::Sounds) +
                platform::MemoryBudget::used(platform::MemoryUse::ContentSounds)) /
         double(1 << 20);
}

void BM_SongWithHugeSounds(benchmark::State& state) {
  const int which = static_cast<int>(state.range(0));
  const ScratchMods scratch("bt-bench-huge-sounds");
  const std::filesystem::path mods = scratch.mods();
  if (which == 1) {
    for (int i = 1; i <= 12; ++i) {
      const std::string key = "huge" + std::to_string(i);
      bt_test::writeSparseWave(mods / "sounds" / (key + ".ogg"), kHuge);
      std::ofstream(mods / "scripts" / ("precache" + std::to_string(i) + ".lua")) << "function onCreate() precacheSound('" << key << "') end\n";
    }
  } else if (which == 2) {
    for (const char* key : {"missnote1", "missnote2", "missnote3"})
      bt_test::writeSparseWave(mods / "sounds" / (std::string(key) + ".ogg"), kHuge);
  }
  for (auto _ : state) {
    using Clock = std::chrono::steady_clock;
    resetPeakResident();
    const Clock::time_point start = Clock::now();
    SongScreenBench bench("stage");
    if (!bench.start(state)) break;
    for (int frame = 0; frame < 300; ++frame) {
      bench.untimedStep();
      bench.step();
      bench.draw();
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    state.counters["peak_rss_mb"] = peakResidentMb();
    state.counters["sounds_mb"] = soundsMb();
  }
}
BENCHMARK(BM_SongWithHugeSounds)->DenseRange(0, 2)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PrecacheOne(benchmark::State& state) {
  const int which = static_cast<int>(state.range(0));
  const ScratchMods scratch("bt-bench-precache");
  const std::filesystem::path file = scratch.mods() / "sounds" / "one.ogg";
  std::filesystem::create_directories(file.parent_path());
  platform::audio::PcmData song = bt_test::sinePcm(360.0);
  song.channels = 2;  // the mono sine's samples read as stereo: three minutes
  switch (which) {
    case 0: bt_test::writeSparseWave(file, kHuge); break;
    case 1: {
      platform::audio::PcmData fiveMinutes = bt_test::sinePcm(600.0);
      fiveMinutes.channels = 2;
      platform::FileSystem::writeBytes(file.string(), platform::audio::encodeWave(fiveMinutes));
      break;
    }
    case 2: platform::FileSystem::writeBytes(file.string(), platform::audio::encodeWave(song)); break;
    case 3: platform::FileSystem::writeBytes(file.string(), platform::audio::encodeVorbis(song)); break;
    case 4: {
      platform::audio::PcmData shortSound = bt_test::sinePcm(20.0);
      shortSound.channels = 2;  // ten seconds of stereo
      platform::FileSystem::writeBytes(file.string(), platform::audio::encodeWave(shortSound));
      break;
    }
    case 5: bt_test::writeSparseWave(file, platform::Sound::kMaxStreamedBytes + 1); break;
    case 6:
      platform::FileSystem::writeBytes(file.string(), platform::audio::encodeVorbis(bt_test::sinePcm(1.0)));
      std::filesystem::resize_file(file, platform::Sound::kMaxStreamedVorbisBytes);
      break;
  }
  bool hasData = false;
  for (auto _ : state) {
    resetPeakResident();
    Ref<platform::Sound> sound = platform::Sound::fromFile(file.string(), platform::MemoryUse::ContentSounds);
    hasData = sound->hasData();
    state.counters["peak_rss_mb"] = peakResidentMb();
    state.counters["sounds_mb"] = soundsMb();
  }
  state.counters["has_data"] = hasData ? 1 : 0;
}
BENCHMARK(BM_PrecacheOne)->DenseRange(0, 6)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
