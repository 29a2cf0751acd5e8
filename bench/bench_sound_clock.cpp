// bench-layer: platform
// How closely a playing channel's position follows time on a real output
// device (the default device: OpenAL's null output under ALSOFT_DRIVERS=null,
// which mixes in real time like a sound card). A song keeps its tracks and
// its note clock on this position, read once per frame.
//
// Each iteration plays a 20-second tone and reads the position every
// `range(0)` microseconds (1 ms, and once per frame at 60 frames per
// second) for four seconds. Reported:
//   step_ms   the mean jump between two different readings (how coarse it is)
//   frozen_ms the longest time the reading stood still
//   err_ms    the largest gap between the reading and the wall clock, once
//             their constant offset (the output latency) is taken out
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "platform/Sound.h"
#include "platform/audio/Decoder.h"
#include "platform/audio/Mixer.h"

using namespace platform;

namespace {

void BM_PositionAgainstWallClock(benchmark::State& state) {
  if (!audio::Mixer::open()) {
    state.SkipWithError("no audio output device");
    return;
  }
  audio::PcmData pcm;
  pcm.channels = 1;
  pcm.rate = 44100;
  pcm.samples.resize(size_t(20 * pcm.rate));
  for (size_t i = 0; i < pcm.samples.size(); ++i)
    pcm.samples[i] = int16_t(8000 * std::sin(2 * M_PI * 441.0 * double(i) / pcm.rate));
  Ref<Sound> sound = Sound::fromPcm(std::move(pcm));
  double step = 0, frozen = 0, err = 0;
  for (auto _ : state) {
    Ref<SoundChannel> ch = sound->play();
    using Clock = std::chrono::steady_clock;
    const auto t0 = Clock::now();
    std::vector<std::pair<double, double>> samples;  // wall ms, position ms
    double last = -1, lastChange = 0;
    int changes = 0;
    double jumpSum = 0, longest = 0;
    while (true) {
      const double wall = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
      if (wall > 4000) break;
      audio::Mixer::pump();
      const double pos = ch->position();
      if (pos != last) {
        if (last >= 0) {
          jumpSum += pos - last;
          ++changes;
        }
        longest = std::max(longest, wall - lastChange);
        lastChange = wall;
        last = pos;
      }
      samples.emplace_back(wall, pos);
      std::this_thread::sleep_for(std::chrono::microseconds(state.range(0)));
    }
    ch->stop();
    // Offset: the median of (wall - position) over the second half.
    std::vector<double> d;
    for (size_t i = samples.size() / 2; i < samples.size(); ++i) d.push_back(samples[i].first - samples[i].second);
    std::nth_element(d.begin(), d.begin() + d.size() / 2, d.end());
    const double offset = d[d.size() / 2];
    double worst = 0;
    for (size_t i = samples.size() / 2; i < samples.size(); ++i)
      worst = std::max(worst, std::fabs(samples[i].first - samples[i].second - offset));
    step = changes ? jumpSum / changes : 0;
    frozen = longest;
    err = worst;
  }
  state.counters["step_ms"] = step;
  state.counters["frozen_ms"] = frozen;
  state.counters["err_ms"] = err;
  audio::Mixer::close();
}
BENCHMARK(BM_PositionAgainstWallClock)->Arg(1000)->Arg(16667)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
