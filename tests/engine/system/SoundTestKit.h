#pragma once
// What the engine's sound tests share: sounds synthesised on the spot and a
// fixture that plays them through the mixer's loopback output, so positions,
// levels and completions follow audio that was really rendered. Time moves
// only when a test renders audio; nothing waits for the wall clock.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../EngineObjectsEnv.h"
#include "engine/FlxG.h"
#include "engine/system/FlxSound.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "engine/tweens/FlxTween.h"
#include "platform/Sound.h"
#include "platform/audio/Decoder.h"
#include "platform/audio/Mixer.h"
#include "platform/fs/StorageFolder.h"

namespace soundkit {

constexpr int kRate = 44100;

// A mono sine of `seconds` at `amplitude` (full scale 1).
inline platform::audio::PcmData sinePcm(double seconds, double amplitude = 0.25, double freq = 441.0) {
  platform::audio::PcmData p;
  p.channels = 1;
  p.rate = kRate;
  p.samples.resize(static_cast<size_t>(seconds * kRate));
  for (size_t i = 0; i < p.samples.size(); ++i)
    p.samples[i] = static_cast<int16_t>(
        std::lround(amplitude * 32767 * std::sin(2 * M_PI * freq * static_cast<double>(i) / kRate)));
  return p;
}

inline Ref<platform::Sound> tone(double seconds, double amplitude = 0.25) {
  return platform::Sound::fromPcm(sinePcm(seconds, amplitude));
}

// Interleaved stereo float frames as rendered.
using Frames = std::vector<float>;

// The highest absolute sample of one side (0 left, 1 right) in [from, to).
inline double peak(const Frames& out, int side, size_t from, size_t to) {
  double m = 0;
  for (size_t i = from; i < to && i * 2 + 1 < out.size(); ++i)
    m = std::max(m, static_cast<double>(std::fabs(out[i * 2 + static_cast<size_t>(side)])));
  return m;
}

class SoundFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::StorageFolder::setUserDataRootOverride(std::string(BT_BINARY_DIR) + "/engsound-home");
    initEngineObjects();
    ASSERT_TRUE(platform::audio::Mixer::openLoopback(kRate));
    FlxG::sound = make<SoundFrontEnd>();
    tweens = make<FlxTweenManager>();
    savedTweens = FlxTween::globalManager;
    FlxTween::globalManager = tweens;
  }
  void TearDown() override {
    FlxTween::globalManager = savedTweens;
    tweens = nullptr;
    FlxG::shutdown();
    platform::audio::Mixer::close();
    platform::audio::Mixer::pump();
  }
  // Renders `ms` milliseconds of audio in small steps, pumping after each
  // as the frame loop does; returns what was rendered.
  static Frames render(int ms, int step = 512) {
    const int frames = ms * kRate / 1000;
    Frames out(static_cast<size_t>(frames) * 2);
    for (int done = 0; done < frames; done += step) {
      const int n = std::min(step, frames - done);
      platform::audio::Mixer::render(out.data() + static_cast<size_t>(done) * 2, n);
      platform::audio::Mixer::pump();
    }
    return out;
  }
  // Renders `ms` of audio, then one engine step of that length: the front
  // end's update and the tweens.
  void step(int ms) {
    render(ms);
    if (FlxG::sound) FlxG::sound->update(ms / 1000.0);
    tweens->update(ms / 1000.0);
  }

  Ref<FlxTweenManager> tweens;
  Ref<FlxTweenManager> savedTweens;
};

}  // namespace soundkit
