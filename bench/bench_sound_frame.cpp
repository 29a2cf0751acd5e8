// bench-layer: engine
// One frame of the sound front end as the song screen runs it: the music,
// the instrumental and voice tracks (streamed, kept together through their
// `time`), ten effects in the default group and one with a proximity target;
// the mixer's loopback output renders 1/60 s of audio per frame. Reported:
// the time of the front end's update alone and its allocations per frame
// once warm (the update must allocate nothing).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "AllocationCount.h"
#include "EngineBench.h"
#include "engine/system/FlxSound.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "platform/Sound.h"
#include "platform/audio/Decoder.h"
#include "platform/audio/Encoder.h"
#include "platform/audio/Mixer.h"

namespace {

platform::audio::PcmData sine(double seconds, double freq) {
  platform::audio::PcmData p;
  p.channels = 2;
  p.rate = 44100;
  p.samples.resize(static_cast<size_t>(seconds * p.rate) * 2);
  for (size_t i = 0; i < p.samples.size(); ++i)
    p.samples[i] = static_cast<int16_t>(6000 * std::sin(2 * M_PI * freq * static_cast<double>(i / 2) / p.rate));
  return p;
}

void BM_SoundFrontEndFrame(benchmark::State& state) {
  EngineBench engine;
  if (!platform::audio::Mixer::openLoopback(44100)) {
    state.SkipWithError("no loopback device");
    return;
  }
  FlxG::sound = make<SoundFrontEnd>();
  SoundFrontEnd& front = *FlxG::sound;
  const auto song = platform::audio::encodeVorbis(sine(60, 220), 0.3f);
  front.playMusic(platform::Sound::fromBytes(song, "inst.ogg"));
  Ref<FlxSound> voices = front.load(platform::Sound::fromBytes(song, "voices.ogg"), 1, false, nullptr, false, true);
  Ref<platform::Sound> effect = platform::Sound::fromPcm(sine(30, 440));
  for (int i = 0; i < 10; ++i) front.play(effect, 0.5);
  auto listener = make<FlxObject>(100, 0);
  front.play(effect)->proximity(0, 0, listener.get(), 400);
  std::vector<float> out(735 * 2);
  auto frame = [&] {
    platform::audio::Mixer::render(out.data(), 735);
    platform::audio::Mixer::pump();
  };
  for (int i = 0; i < 120; ++i) {
    frame();
    front.update(1.0 / 60);
  }
  long long allocs = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    frame();
    state.ResumeTiming();
    const long long before = allocationCount();
    front.update(1.0 / 60);
    // The song screen's resync: the voices follow the music's time.
    if (std::fabs(voices->get_time() - front.music->get_time()) > 20) voices->set_time(front.music->get_time());
    allocs += allocationCount() - before;
    ++frames;
  }
  state.counters["allocs_per_frame"] = frames ? double(allocs) / double(frames) : 0;
  front.destroy(true);
  FlxG::sound = nullptr;
  platform::audio::Mixer::close();
}
BENCHMARK(BM_SoundFrontEndFrame)->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace

BENCHMARK_MAIN();
