// Sounds and the sound front end played through the mixer's loopback output:
// positions follow the rendered audio, so pausing, resuming, completion and
// the game's focus pause are checked against what was really played.

#include "engine/system/FlxSound.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../EngineObjectsEnv.h"
#include "../GameOnStage.h"
#include "engine/FlxGame.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "engine/util/FlxSave.h"
#include "platform/Event.h"
#include "platform/Sound.h"
#include "platform/SoundChannel.h"
#include "platform/SoundTransform.h"
#include "platform/Stage.h"
#include "platform/audio/Decoder.h"
#include "platform/audio/Mixer.h"
#include "platform/fs/StorageFolder.h"

using platform::audio::Mixer;

namespace {

constexpr int kRate = 44100;

// A mono tone of the given length.
Ref<platform::Sound> tone(double seconds) {
  platform::audio::PcmData p;
  p.channels = 1;
  p.rate = kRate;
  p.samples.resize(static_cast<size_t>(seconds * kRate));
  for (size_t i = 0; i < p.samples.size(); ++i)
    p.samples[i] = static_cast<int16_t>(8000 * std::sin(2 * M_PI * 441.0 * static_cast<double>(i) / kRate));
  return platform::Sound::fromPcm(std::move(p));
}

class FlxSoundTest : public ::testing::Test, public GameOnStage {
 protected:
  void SetUp() override {
    platform::StorageFolder::setUserDataRootOverride(std::string(BT_BINARY_DIR) + "/engsound-home");
    initEngineObjects();
    ASSERT_TRUE(Mixer::openLoopback(kRate));
    FlxG::sound = make<SoundFrontEnd>();
  }
  void TearDown() override {
    dropGame();
    FlxG::shutdown();
    Mixer::close();
    Mixer::pump();
  }
  // Plays `ms` milliseconds of audio, pumping as the frame loop would.
  static void play(int ms) {
    std::vector<float> out(512 * 2);
    for (int frames = ms * kRate / 1000; frames > 0; frames -= 512) {
      Mixer::render(out.data(), std::min(frames, 512));
      Mixer::pump();
    }
  }
  // A game on a stage, its clock stepped by hand.
  void startGame() {
    makeGame();
    start();
  }
  // A frame of the game after `ms` milliseconds of audio.
  void soundFrame(int ms) {
    play(ms);
    frame(ms);
  }
};

}  // namespace

TEST_F(FlxSoundTest, PauseKeepsThePositionAndPlayResumesThere) {
  auto s = make<FlxSound>();
  EXPECT_FALSE(s->exists);  // unloaded
  s->pause();
  EXPECT_FALSE(s->_paused);  // nothing was playing
  s->loadEmbedded(tone(2.0));
  EXPECT_TRUE(s->exists);
  EXPECT_DOUBLE_EQ(s->get_length(), 2000);
  s->play();
  EXPECT_TRUE(s->get_playing());
  EXPECT_TRUE(s->active);
  play(500);
  s->pause();
  EXPECT_FALSE(s->get_playing());
  EXPECT_FALSE(s->active);
  EXPECT_NEAR(s->get_time(), 500, 15);
  const double at = s->get_time();
  play(300);  // paused: nothing advances
  s->play(false, 1500);  // a paused sound resumes where it was, whatever the start
  EXPECT_NEAR(s->_channel->position(), at, 1);
  play(200);
  s->update(0);
  EXPECT_NEAR(s->get_time(), at + 200, 15);
  s->play();  // playing: goes on
  EXPECT_NEAR(s->_channel->position(), at + 200, 15);
  s->play(true, 100);  // forced: restarts at the start time
  EXPECT_NEAR(s->_channel->position(), 100, 1);
  s->stop();
  EXPECT_FALSE(s->get_playing());
  EXPECT_DOUBLE_EQ(s->get_time(), 0);
  EXPECT_TRUE(s->exists);  // stopped, not reset
}

TEST_F(FlxSoundTest, CompletionLoopsOrResets) {
  // Without looping and with auto-destroy: the callback, then a reset.
  auto once = make<FlxSound>();
  int calls = 0;
  once->loadEmbedded(tone(0.2), false, true, [&] {
    ++calls;
    EXPECT_TRUE(once->exists);  // the callback comes before the reset
  });
  once->set_volume(0.4);
  once->play();
  play(400);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(once->exists);
  EXPECT_DOUBLE_EQ(once->get_volume(), 1);

  // Looping with an end time: restarts at the loop time each time the
  // position passes the end time; the callback runs before each restart.
  auto loop = make<FlxSound>();
  int loops = 0;
  loop->loadEmbedded(tone(2.0), true, false, [&] { ++loops; });
  loop->loopTime = 100;
  loop->play(false, 0, 300.0);
  for (int i = 0; i < 12; ++i) {
    play(50);
    loop->update(0.05);
  }
  EXPECT_GE(loops, 2);
  EXPECT_TRUE(loop->get_playing());
  EXPECT_GE(loop->get_time(), 100);
  EXPECT_LT(loop->get_time(), 300);
}

TEST_F(FlxSoundTest, VolumeIsClampedAndFollowsTheMasterVolumeAndMute) {
  auto s = make<FlxSound>();
  s->loadEmbedded(tone(1.0));
  EXPECT_DOUBLE_EQ(s->set_volume(1.5), 1.5);
  EXPECT_DOUBLE_EQ(s->get_volume(), 1);
  s->set_volume(-1);
  EXPECT_DOUBLE_EQ(s->get_volume(), 0);
  s->set_volume(0.5);
  s->play();
  FlxG::sound->set_volume(0.5);
  s->update(0);
  EXPECT_DOUBLE_EQ(s->_transform->volume, 0.25);
  EXPECT_DOUBLE_EQ(s->_channel->soundTransform()->volume, 0.25);
  FlxG::sound->toggleMuted();
  s->update(0);
  EXPECT_DOUBLE_EQ(s->_channel->soundTransform()->volume, 0);
  EXPECT_DOUBLE_EQ(s->get_volume(), 0.5);
  FlxG::sound->changeVolume(0.7);  // unmutes, clamps
  EXPECT_FALSE(FlxG::sound->muted);
  EXPECT_DOUBLE_EQ(FlxG::sound->volume, 1);
  s->update(0);
  EXPECT_DOUBLE_EQ(s->_channel->soundTransform()->volume, 0.5);
}

TEST_F(FlxSoundTest, FrontEndLoadsRecyclesAndReleasesAtSwitchesAndResets) {
  EXPECT_EQ(FlxG::sound->load(nullptr), nullptr);
  Ref<FlxSound> loaded = FlxG::sound->load(tone(1.0));
  ASSERT_TRUE(loaded);
  EXPECT_FALSE(loaded->get_playing());

  startGame();  // the game's own front end from here on
  Ref<platform::Sound> effect = tone(1.0);
  Ref<FlxSound> a = FlxG::sound->play(effect), b = FlxG::sound->play(effect);
  EXPECT_NE(a, b);  // two at once: two sound objects
  b->persist = true;
  FlxG::sound->playMusic(tone(3.0));
  Ref<FlxSound> music = FlxG::sound->music;
  ASSERT_TRUE(music);
  EXPECT_TRUE(music->persist);
  soundFrame(17);
  EXPECT_TRUE(a->get_playing());

  FlxG::switchState(make<FlxState>());
  soundFrame(17);
  EXPECT_FALSE(a->exists);  // released with the old screen
  EXPECT_TRUE(b->get_playing());
  EXPECT_TRUE(music->get_playing());
  EXPECT_EQ(FlxG::sound->play(effect), a);  // its slot is recycled

  FlxG::resetGame();  // a reset releases everything
  soundFrame(17);
  EXPECT_FALSE(b->exists);
  EXPECT_FALSE(music->exists);
  EXPECT_EQ(FlxG::sound->music, nullptr);
}

TEST_F(FlxSoundTest, UnfocusedGamePausesSoundsAndResumesOnlyThoseItPaused) {
  startGame();
  Ref<FlxSound> playing = FlxG::sound->play(tone(2.0));
  Ref<FlxSound> pausedBefore = FlxG::sound->play(tone(2.0));
  soundFrame(100);
  pausedBefore->pause();
  const double pausedAt = pausedBefore->get_time();
  auto deactivate = make<platform::Event>(platform::Event::DEACTIVATE);
  stage->dispatchEvent(*deactivate);
  EXPECT_FALSE(playing->get_playing());
  const double lostAt = playing->get_time();
  EXPECT_NEAR(lostAt, 100, 15);
  for (int i = 0; i < 5; ++i) soundFrame(100);  // half a second unfocused
  auto activate = make<platform::Event>(platform::Event::ACTIVATE);
  stage->dispatchEvent(*activate);
  EXPECT_TRUE(playing->get_playing());
  EXPECT_NEAR(playing->_channel->position(), lostAt, 1);  // plays on from where it was
  EXPECT_FALSE(pausedBefore->get_playing());
  EXPECT_DOUBLE_EQ(pausedBefore->get_time(), pausedAt);

  // With auto-pause off, focus changes leave the sounds alone.
  FlxG::autoPause = false;
  stage->dispatchEvent(*deactivate);
  EXPECT_TRUE(playing->get_playing());
}

TEST_F(FlxSoundTest, SavedVolumeAndMuteAreReadWhenUsable) {
  struct Case {
    Dynamic volume, mute;
    double expectVolume;
    bool expectMuted;
  } cases[] = {{Dynamic(0.3), Dynamic(true), 0.3, true},
               {Dynamic(4.0), Dynamic(false), 1.0, false},
               {Dynamic("loud"), Dynamic(1), 1.0, false},
               {Dynamic(std::nan("")), Dynamic(), 1.0, false}};
  for (const Case& c : cases) {
    auto save = make<FlxSave>();
    ASSERT_TRUE(save->bind("soundprefs"));
    save->data.set("volume", c.volume);
    save->data.set("mute", c.mute);
    FlxG::save = save;
    auto front = make<SoundFrontEnd>();
    EXPECT_DOUBLE_EQ(front->volume, c.expectVolume) << c.volume.toString();
    EXPECT_EQ(front->muted, c.expectMuted) << c.mute.toString();
    save->erase();
  }
}
