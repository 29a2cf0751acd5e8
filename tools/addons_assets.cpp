// Synthesizes the engine add-ons' own sounds, which the engine embeds:
//
//   bt_addons_assets <output folder>
//
// writes into the folder
//   TypeSound.ogg  the type-writer's key click: 2,251 samples (about 51 ms)
//                  of a short, bright tick: a 1 ms burst of noise over two
//                  damped tones (2.4 kHz and 5.1 kHz) that die away within
//                  the first 30 ms, silent at both ends; mono, 44100 Hz, Ogg
//                  Vorbis
// Output is deterministic (the noise comes from a fixed linear congruential
// sequence); the build runs it again only when it changes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "platform/audio/Encoder.h"
#include "tools/ToolOutput.h"

namespace {

std::vector<uint8_t> synthesizeClick() {
  constexpr int kRate = 44100;
  constexpr int kFrames = 2251;
  platform::audio::PcmData pcm;
  pcm.channels = 1;
  pcm.rate = kRate;
  pcm.samples.resize(kFrames);
  uint32_t seed = 0x7E57C11Cu;
  for (int i = 0; i < kFrames; ++i) {
    const double t = double(i) / kRate;
    seed = seed * 1664525u + 1013904223u;
    const double noise = (double(seed >> 8) / double(1u << 24)) * 2 - 1;
    const double burst = noise * std::exp(-t / 0.0009);
    const double w = 2 * std::numbers::pi * t;
    const double body = 0.6 * std::sin(w * 2400) * std::exp(-t / 0.006) + 0.3 * std::sin(w * 5100) * std::exp(-t / 0.003);
    // A 0.2 ms rise and a fade over the last 5 ms keep both ends silent.
    const double rise = std::min(1.0, t / 0.0002);
    const double fall = std::min(1.0, double(kFrames - 1 - i) / (kRate * 0.005));
    const double v = 0.7 * rise * fall * (0.5 * burst + body);
    pcm.samples[size_t(i)] = int16_t(std::lround(std::clamp(v, -1.0, 1.0) * 32767));
  }
  platform::audio::Tags tags;
  tags.title = "type click";
  return platform::audio::encodeVorbis(pcm, 0.4f, tags);
}

}  // namespace

int main(int argc, char** argv) {
  constexpr const char* kTool = "bt_addons_assets";
  const std::string out = tool_output::folderFromArgs(kTool, argc, argv);
  if (out.empty()) return 2;
  return tool_output::write(kTool, out, "TypeSound.ogg", synthesizeClick()) ? 0 : 1;
}
