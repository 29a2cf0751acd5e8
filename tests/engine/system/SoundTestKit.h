#pragma once
// What the engine's sound tests share: the loopback sounds of the fixtures
// and a fixture that plays them through the mixer's loopback output, so
// positions, levels and completions follow audio that was really rendered.
// Time moves only when a test renders audio; nothing waits for the wall clock.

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
#include "tests/fixtures/LoopbackTone.h"

namespace soundkit {

constexpr int kRate = bt_test::kLoopbackRate;
using bt_test::Frames;
using bt_test::sinePcm;
using bt_test::tone;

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
  // Renders `ms` milliseconds of audio; returns what was rendered.
  static Frames render(int ms, int step = 512) { return bt_test::renderAudio(ms, step); }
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
