// bench-layer: platform
// Decoding cost of the sound formats, and the per-frame pump of playing channels.
//
// The Ogg Vorbis input is a 3-minute stereo 44.1 kHz signal synthesized here
// (a chord with a slow tremolo and some noise, so the encoder has real work)
// and encoded once with libvorbisenc at quality 0.4.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/Sound.h"
#include "platform/audio/Decoder.h"
#include "platform/audio/Encoder.h"
#include "platform/audio/Mixer.h"

using namespace platform;

namespace {

audio::PcmData synthesize(double seconds) {
  audio::PcmData p;
  p.channels = 2;
  p.rate = 44100;
  int64_t frames = int64_t(seconds * p.rate);
  p.samples.resize(size_t(frames) * 2);
  uint32_t noise = 12345;
  for (int64_t i = 0; i < frames; ++i) {
    double t = double(i) / p.rate;
    double trem = 0.75 + 0.25 * std::sin(2 * M_PI * 0.5 * t);
    double chord = std::sin(2 * M_PI * 220 * t) + 0.6 * std::sin(2 * M_PI * 277.18 * t) + 0.4 * std::sin(2 * M_PI * 329.63 * t);
    noise = noise * 1664525u + 1013904223u;
    double n = (double(noise >> 8) / double(1 << 24) - 0.5) * 0.05;
    double l = 0.25 * trem * chord + n, r = 0.25 * trem * chord * 0.9 - n;
    p.samples[size_t(i) * 2] = int16_t(std::lround(l * 32767));
    p.samples[size_t(i) * 2 + 1] = int16_t(std::lround(r * 32767));
  }
  return p;
}

const audio::SharedBytes& threeMinuteOgg() {
  static audio::SharedBytes bytes =
      std::make_shared<const std::vector<uint8_t>>(audio::encodeVorbis(synthesize(180.0), 0.4f));
  return bytes;
}

// Whole decode of the 3-minute file (what a song's tracks cost when decoded at once).
void BM_DecodeVorbis3Min(benchmark::State& state) {
  const auto& bytes = threeMinuteOgg();
  for (auto _ : state) {
    std::string error;
    auto decoder = audio::openDecoder(bytes, error);
    audio::PcmData pcm;
    audio::decodeAll(*decoder, pcm, error);
    benchmark::DoNotOptimize(pcm.samples.data());
    if (pcm.frames() != 180 * 44100) state.SkipWithError("short decode");
  }
  state.counters["MB_encoded"] = double(bytes->size()) / 1e6;
  state.counters["audio_s_per_s"] = benchmark::Counter(180.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DecodeVorbis3Min)->Unit(benchmark::kMillisecond)->Iterations(3);

// Opening the file as a sound: header only, since long sounds are streamed.
void BM_OpenStreamedSound(benchmark::State& state) {
  const auto& bytes = threeMinuteOgg();
  for (auto _ : state) {
    Ref<Sound> s = Sound::fromBytes(*bytes, "bench.ogg");
    benchmark::DoNotOptimize(s->length());
  }
}
BENCHMARK(BM_OpenStreamedSound)->Unit(benchmark::kMicrosecond);

// Seek to a random place in the stream (what a resync of a song track costs).
void BM_SeekVorbis(benchmark::State& state) {
  std::string error;
  auto decoder = audio::openDecoder(threeMinuteOgg(), error);
  int16_t buf[4096 * 2];
  int64_t frame = 0;
  for (auto _ : state) {
    frame = (frame + 1234567) % (170 * 44100);
    decoder->seek(frame);
    benchmark::DoNotOptimize(decoder->read(buf, 64));
  }
}
BENCHMARK(BM_SeekVorbis)->Unit(benchmark::kMicrosecond);

// One frame's pump with two streamed song tracks and eight short sounds,
// rendering 1/60 s of audio through the loopback device per frame.
void BM_PumpFrame(benchmark::State& state) {
  if (!audio::Mixer::openLoopback(44100)) {
    state.SkipWithError("no loopback device");
    return;
  }
  Ref<Sound> music = Sound::fromBytes(*threeMinuteOgg(), "music.ogg");
  audio::PcmData blip = synthesize(0.5);
  Ref<Sound> sfx = Sound::fromPcm(blip);
  std::vector<Ref<SoundChannel>> channels = {music->play(), music->play(0)};
  for (int i = 0; i < 8; ++i) channels.push_back(sfx->play(0, 1000));
  std::vector<float> out(735 * 2);
  for (auto _ : state) {
    audio::Mixer::render(out.data(), 735);
    audio::Mixer::pump();
    benchmark::DoNotOptimize(channels[0]->position());
  }
  audio::Mixer::close();
}
BENCHMARK(BM_PumpFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
