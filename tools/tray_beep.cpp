// Synthesizes the volume tray's beep, which the engine embeds:
//
//   bt_tray_beep <output file>
//
// writes a short clean beep: a 1320 Hz sine with a quieter octave above it,
// 70 ms in all, rising over 3 ms and dying away exponentially, with a
// raised-cosine fade over the last 15 ms so that it ends on silence without
// a click; mono, 44100 Hz, Ogg Vorbis. Output is deterministic; the build
// runs it again only when it changes.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "platform/audio/Encoder.h"
#include "platform/fs/FileSystem.h"
#include "tools/ToolOutput.h"

namespace {

std::vector<uint8_t> synthesizeBeep() {
  constexpr int kRate = 44100;
  constexpr double kSeconds = 0.070, kAttack = 0.003, kFade = 0.015, kPitch = 1320.0;
  const int frames = int(std::lround(kRate * kSeconds));
  const int fadeFrom = frames - int(std::lround(kRate * kFade));
  platform::audio::PcmData pcm;
  pcm.channels = 1;
  pcm.rate = kRate;
  pcm.samples.resize(size_t(frames));
  for (int i = 0; i < frames; ++i) {
    const double t = double(i) / kRate;
    const double w = 2 * std::numbers::pi * kPitch * t;
    double v = (std::sin(w) + 0.25 * std::sin(2 * w)) * std::exp(-t / 0.05) * std::min(1.0, t / kAttack);
    if (i >= fadeFrom) v *= 0.5 * (1 + std::cos(std::numbers::pi * double(i - fadeFrom) / (frames - fadeFrom)));
    pcm.samples[size_t(i)] = int16_t(std::lround(0.5 * v * 32767));
  }
  platform::audio::Tags tags;
  tags.title = "beep";
  return platform::audio::encodeVorbis(pcm, 0.4f, tags);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: bt_tray_beep <output file>\n");
    return 2;
  }
  const std::string out = argv[1];
  const bool ok = tool_output::write("bt_tray_beep", platform::FileSystem::directoryOf(out),
                                     platform::FileSystem::fileNameOf(out), synthesizeBeep());
  return ok ? 0 : 1;
}
