// Sounds and the sound front end played through the mixer's loopback output:
// positions follow the rendered audio, so pausing, resuming, completion and
// the game's focus pause are checked against what was really played.

#include "engine/system/FlxSound.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "../GameOnStage.h"
#include "SoundTestKit.h"
#include "engine/FlxGame.h"
#include "engine/FlxObject.h"
#include "engine/system/FlxSoundGroup.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "engine/tweens/misc/NumTween.h"
#include "engine/util/FlxSave.h"
#include "platform/AssetLibrary.h"
#include "platform/AssetManifest.h"
#include "platform/Assets.h"
#include "platform/Event.h"
#include "platform/Sound.h"
#include "platform/SoundChannel.h"
#include "platform/SoundTransform.h"
#include "platform/Stage.h"
#include "platform/audio/Decoder.h"
#include "platform/audio/Encoder.h"
#include "platform/audio/Mixer.h"
#include "platform/fs/FileSystem.h"
#include "runtime/Reflect.h"
#include "tests/fixtures/TraceCapture.h"

using platform::audio::Mixer;
using namespace soundkit;

namespace {

class FlxSoundTest : public SoundFixture, public GameOnStage {
 protected:
  void TearDown() override {
    dropGame();
    SoundFixture::TearDown();
  }
  // Plays `ms` milliseconds of audio, pumping as the frame loop would.
  static void play(int ms) { render(ms); }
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
  EXPECT_FALSE(s->get_exists());  // unloaded
  s->pause();
  EXPECT_FALSE(s->_paused);  // nothing was playing
  s->loadEmbedded(tone(2.0));
  EXPECT_TRUE(s->get_exists());
  EXPECT_DOUBLE_EQ(s->get_length(), 2000);
  s->play();
  EXPECT_TRUE(s->get_playing());
  EXPECT_TRUE(s->get_active());
  play(500);
  s->pause();
  EXPECT_FALSE(s->get_playing());
  EXPECT_FALSE(s->get_active());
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
  EXPECT_TRUE(s->get_exists());  // stopped, not reset
}

TEST_F(FlxSoundTest, CompletionLoopsOrResets) {
  // Without looping and with auto-destroy: the callback, then a reset.
  auto once = make<FlxSound>();
  int calls = 0;
  once->loadEmbedded(tone(0.2), false, true, [&] {
    ++calls;
    EXPECT_TRUE(once->get_exists());  // the callback comes before the reset
  });
  once->set_volume(0.4);
  once->play();
  play(400);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(once->get_exists());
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
  EXPECT_DOUBLE_EQ(FlxG::sound->get_volume(), 1);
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
  EXPECT_FALSE(a->get_exists());  // released with the old screen
  EXPECT_TRUE(b->get_playing());
  EXPECT_TRUE(music->get_playing());
  EXPECT_EQ(FlxG::sound->play(effect), a);  // its slot is recycled

  FlxG::resetGame();  // a reset releases everything
  soundFrame(17);
  EXPECT_FALSE(b->get_exists());
  EXPECT_FALSE(music->get_exists());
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
    EXPECT_DOUBLE_EQ(front->get_volume(), c.expectVolume) << c.volume.toString();
    EXPECT_EQ(front->muted, c.expectMuted) << c.mute.toString();
    save->erase();
  }
}

namespace {
// What a sound looks like from outside.
struct Seen {
  bool exists, active, playing, paused;
  bool operator==(const Seen&) const = default;
};
Seen seen(const FlxSound& s) { return {s.get_exists(), s.get_active(), s.get_playing(), s._paused}; }
std::string show(const Seen& v) {
  return std::string(v.exists ? "exists " : "gone ") + (v.active ? "active " : "idle ") +
         (v.playing ? "playing " : "silent ") + (v.paused ? "paused" : "-");
}
constexpr Seen kUnloaded{false, false, false, false};
constexpr Seen kStopped{true, false, false, false};
constexpr Seen kPlaying{true, true, true, false};
constexpr Seen kPaused{true, false, false, true};
}  // namespace

TEST_F(FlxSoundTest, StatesFollowTheOperations) {
  auto s = make<FlxSound>();
  struct Step {
    const char* what;
    std::function<void()> run;
    Seen expect;
    double time;  // expected `time`, within 15 ms
  } steps[] = {
      {"new", [] {}, kUnloaded, 0},
      {"play unloaded", [&] { s->play(); }, kUnloaded, 0},
      {"load", [&] { s->loadEmbedded(tone(2.0)); }, kStopped, 0},
      {"play", [&] { s->play(); }, kPlaying, 0},
      {"300 ms", [&] { render(300), s->update(0.3); }, kPlaying, 300},
      {"pause", [&] { s->pause(); }, kPaused, 300},
      {"pause again", [&] { s->pause(); }, kPaused, 300},
      {"200 ms paused", [&] { render(200), s->update(0.2); }, kPaused, 300},
      {"resume", [&] { s->resume(); }, kPlaying, 300},
      {"100 ms", [&] { render(100), s->update(0.1); }, kPlaying, 400},
      {"stop", [&] { s->stop(); }, kStopped, 0},
      {"resume stopped", [&] { s->resume(); }, kStopped, 0},
      {"seek stopped", [&] { s->set_time(700); }, kStopped, 700},
      {"play from 250", [&] { s->play(false, 250); }, kPlaying, 250},
      {"seek playing", [&] { s->set_time(1500); }, kPlaying, 1500},
      {"pause", [&] { s->pause(); }, kPaused, 1500},
      {"seek paused", [&] { s->set_time(900); }, kPaused, 900},
      {"play resumes there", [&] { s->play(false, 100); }, kPlaying, 900},
      {"kill", [&] { s->kill(); }, kUnloaded, 0},
      {"revive", [&] { s->revive(); }, kStopped, 0},
      {"play", [&] { s->play(); }, kPlaying, 0},
      {"completes", [&] { render(2100); }, kStopped, 0},
      {"auto-destroying load", [&] { s->loadEmbedded(tone(2.0), false, true)->play(); }, kPlaying, 0},
      {"stop resets", [&] { s->stop(); }, kUnloaded, 0},
      {"reload and reset", [&] { s->loadEmbedded(tone(2.0))->play(); s->reset(); }, kUnloaded, 0},
  };
  for (const Step& st : steps) {
    st.run();
    EXPECT_EQ(seen(*s), st.expect) << st.what << ": " << show(seen(*s));
    EXPECT_NEAR(s->get_time(), st.time, 15) << st.what;
  }
}

TEST_F(FlxSoundTest, PlayingSoundKeepsItsEndTimeUnlessRestarted) {
  auto s = make<FlxSound>();
  s->loadEmbedded(tone(2.0));
  EXPECT_EQ(s->endTime, std::optional<double>(2000));  // the load sets it to the length
  s->play(false, 0, 1200.0);
  s->play(false, 0, 300.0);  // playing: ignored
  EXPECT_EQ(s->endTime, std::optional<double>(1200));
  s->play(true, 500);  // restarted: no end time
  EXPECT_EQ(s->endTime, std::nullopt);
  EXPECT_NEAR(s->_channel->position(), 500, 1);
}

TEST_F(FlxSoundTest, AppliedVolumeIsOwnTimesGroupTimesMasterAndSilentWhenMuted) {
  // Levels heard at the output for a tone of amplitude 0.5.
  struct Case {
    double own, group, master;
    bool muted;
    double heard;
  } cases[] = {
      {1, 1, 1, false, 0.5},    {0.5, 1, 1, false, 0.25}, {1, 0.5, 1, false, 0.25}, {1, 1, 0.5, false, 0.25},
      {0.5, 0.5, 0.8, false, 0.1}, {1, 2, 1, false, 1.0}, {1, 1, 1, true, 0},       {0.5, 0.4, 0.5, true, 0},
  };
  auto group = make<FlxSoundGroup>();
  for (const Case& c : cases) {
    auto s = make<FlxSound>();
    s->loadEmbedded(tone(1.0, 0.5));
    s->set_volume(c.own);
    group->set_volume(c.group);
    s->set_group(group.get());
    FlxG::sound->set_volume(c.master);
    FlxG::sound->muted = c.muted;
    s->play();
    s->update(0);
    EXPECT_NEAR(peak(render(60), 0, 1323, 2646), c.heard, 0.01)
        << c.own << " x " << c.group << " x " << c.master << (c.muted ? " muted" : "");
    EXPECT_DOUBLE_EQ(s->getActualVolume(), c.own);  // own volume only
    s->stop();
    FlxG::sound->muted = false;
  }
}

TEST_F(FlxSoundTest, ProximitySetsVolumeAndPanFromTheTargetsDistance) {
  auto target = make<FlxObject>();
  struct Case {
    double targetX, targetY, radius;
    bool pan;
    double factor, expectPan;
  } cases[] = {
      {100, 50, 100, true, 1.0, 0.0},     // at the sound
      {150, 50, 100, true, 0.5, -0.5},    // half the radius to the right: pans left
      {100, 110, 100, true, 0.4, 0.0},    // straight below
      {40, 50, 100, true, 0.4, 0.6},      // to the left: pans right
      {100, 150, 100, false, 0.0, 0.3},   // at the radius; pan left alone
      {-500, 50, 100, true, 0.0, 1.0},    // far away: silent, pan held at 1
      {100, 50, 0, true, 1.0, 0.0},       // no radius, at the sound
      {101, 50, 0, true, 0.0, -1.0},      // no radius, anywhere else
  };
  for (const Case& c : cases) {
    auto s = make<FlxSound>();
    s->loadEmbedded(tone(1.0, 0.5))->play();
    s->set_pan(0.3);
    target->setPosition(c.targetX, c.targetY);
    EXPECT_EQ(s->proximity(100, 50, target.get(), c.radius, c.pan), s.get());
    s->update(0);
    const int pooled = FlxBasePoint::pool->get_length();
    s->update(0);
    EXPECT_EQ(FlxBasePoint::pool->get_length(), pooled);  // both points went back
    EXPECT_NEAR(s->_volumeAdjust, c.factor, 1e-9) << c.targetX << "," << c.targetY;
    EXPECT_NEAR(s->_transform->volume, c.factor, 1e-9);
    EXPECT_NEAR(s->get_pan(), c.expectPan, 1e-9) << c.targetX << "," << c.targetY;
  }
  // Heard: panned fully right, the left side goes quiet.
  auto s = make<FlxSound>();
  s->loadEmbedded(tone(2.0, 0.5));
  target->setPosition(0, 0);
  s->proximity(50, 0, target.get(), 50);
  s->play();
  s->update(0);
  auto out = render(600);  // past the blocks queued before the pan
  EXPECT_NEAR(peak(out, 1, 22050, 26460), 0.0, 0.01);  // volume factor 0 at the radius
  target->setPosition(50, 0);
  s->set_pan(1);
  s->proximity(50, 0, target.get(), 100, false);
  s->update(0);
  out = render(600);
  EXPECT_NEAR(peak(out, 1, 22050, 26460), 0.5, 0.01);
  EXPECT_NEAR(peak(out, 0, 22050, 26460), 0.0, 0.01);
  target = nullptr;  // a target that is gone counts as none
  s->update(0);
  EXPECT_DOUBLE_EQ(s->_volumeAdjust, 1);
}

TEST_F(FlxSoundTest, FadesRunTheOwnVolumeOnTheTweenManager) {
  auto s = make<FlxSound>();
  s->loadEmbedded(tone(5.0, 0.5));
  int completed = 0;
  EXPECT_EQ(s->fadeIn(1.0, 0, 1, [&](FlxTween*) { ++completed; }), s.get());
  EXPECT_TRUE(s->get_playing());  // started at 0
  EXPECT_NEAR(s->_channel->position(), 0, 1);
  step(250);
  EXPECT_NEAR(s->get_volume(), 0.25, 1e-9);
  step(250);
  EXPECT_NEAR(s->get_volume(), 0.5, 1e-9);
  EXPECT_NEAR(peak(render(60), 0, 1323, 2646), 0.25, 0.01);  // heard at half volume
  step(500);
  EXPECT_DOUBLE_EQ(s->get_volume(), 1);
  EXPECT_EQ(completed, 1);

  // Out from the own volume (not the applied one); the sound plays on.
  s->set_volume(0.8);
  FlxG::sound->set_volume(0.5);
  s->fadeOut(0.5, 0.2);
  step(250);
  EXPECT_NEAR(s->get_volume(), 0.5, 1e-9);
  // A new fade cancels the running one: it no longer moves the volume.
  Ref<FlxTween> first = s->fadeTween;
  s->fadeOut(1.0);
  EXPECT_FALSE(first->get_active());
  step(500);
  EXPECT_NEAR(s->get_volume(), 0.25, 1e-9);
  step(600);
  EXPECT_DOUBLE_EQ(s->get_volume(), 0);
  EXPECT_TRUE(s->get_playing());

  // In on a paused sound resumes it where it was.
  s->pause();
  const double at = s->get_time();
  s->fadeIn(0.5, 0.5, 1);
  ASSERT_TRUE(s->get_playing());
  EXPECT_NEAR(s->_channel->position(), at, 1);
  step(250);
  EXPECT_NEAR(s->get_volume(), 0.75, 1e-9);
}

TEST_F(FlxSoundTest, SoundDestroyedOrReleasedWhileFadingIsLeftAlone) {
  // Destroyed mid-fade, then reloaded: the old fade no longer sets its volume.
  auto s = make<FlxSound>();
  s->loadEmbedded(tone(3.0))->fadeIn(1.0);
  step(200);
  s->destroy();
  EXPECT_EQ(s->fadeTween, nullptr);
  s->loadEmbedded(tone(3.0))->play();
  s->set_volume(0.9);
  step(500);
  EXPECT_DOUBLE_EQ(s->get_volume(), 0.9);
  EXPECT_TRUE(tweens->_tweens.empty());

  // Let go mid-fade (the fade outlives it): the fade runs out harmlessly.
  auto t = make<FlxSound>();
  int completions = 0;
  t->loadEmbedded(tone(3.0))->fadeOut(0.5, 0, [&](FlxTween*) { ++completions; });
  Ref<FlxTween> fade = t->fadeTween;
  t = nullptr;
  step(300);
  step(300);
  EXPECT_EQ(completions, 1);

  // The fade's own completion destroys the sound.
  auto u = make<FlxSound>();
  u->loadEmbedded(tone(3.0))->play();
  u->fadeOut(0.2, 0, [&](FlxTween*) { u->destroy(); });
  step(300);
  EXPECT_FALSE(u->get_exists());
  EXPECT_TRUE(tweens->_tweens.empty());
}

TEST_F(FlxSoundTest, FailedStartIsReportedAndTheSoundPlaysOnceLoadedAgain) {
  TraceCapture traces;
  std::vector<uint8_t> junk(64, 0x5A);
  Ref<platform::Sound> broken = platform::Sound::fromBytes(junk, "broken.ogg");
  auto s = make<FlxSound>();
  s->loadEmbedded(broken);
  EXPECT_TRUE(s->get_exists());
  s->play();
  EXPECT_FALSE(s->get_exists());  // dead, not left half playing
  EXPECT_FALSE(s->get_active());
  EXPECT_TRUE(traces.mentions("broken.ogg"));
  EXPECT_TRUE(traces.mentions("could not start"));
  s->play();  // dead: nothing until loaded again or revived
  EXPECT_FALSE(s->get_playing());
  EXPECT_EQ(traces.count("could not start"), 1);
  s->revive();  // revived, it tries again (and says so again)
  s->play();
  EXPECT_EQ(traces.count("could not start"), 2);
  s->loadEmbedded(tone(1.0))->play();
  EXPECT_TRUE(s->get_playing());
  render(100);
  s->update(0.1);
  EXPECT_NEAR(s->get_time(), 100, 15);

  // A key that names no sound leaves it loaded but silent, without a message.
  traces.clear();
  s->loadEmbedded("sounds/none")->play();
  EXPECT_TRUE(s->get_exists());
  EXPECT_FALSE(s->get_playing());
  EXPECT_DOUBLE_EQ(s->get_length(), 0);
  // A null source leaves the sound as it was.
  s->loadEmbedded(tone(1.0));
  s->loadEmbedded(nullptr);
  EXPECT_DOUBLE_EQ(s->get_length(), 1000);
}

TEST_F(FlxSoundTest, CompletionCallbackMayKillOrReleaseTheSound) {
  // Killed by its callback: the loop does not bring it back.
  auto s = make<FlxSound>();
  int calls = 0;
  s->loadEmbedded(tone(0.2), true, false, [&] {
    ++calls;
    s->kill();
  });
  s->play();
  render(500);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(s->get_playing());
  EXPECT_FALSE(s->get_exists());
  // Let go by its callback: the sound lives until the completion is over.
  auto d = make<FlxSound>();
  d->loadEmbedded(tone(0.2), true, false, [&] { d = nullptr; });
  d->play();
  render(300);
  EXPECT_EQ(d, nullptr);
  EXPECT_EQ(Mixer::activeChannels(), 0);
}

TEST_F(FlxSoundTest, ReachableByNameWithSettersAndReadOnlyMembers) {
  Ref<Object> o = Reflect::createInstance("engine.system.FlxSound");
  auto* s = dynamic_cast<FlxSound*>(o.get());
  ASSERT_NE(s, nullptr);
  Dynamic self(o.get());
  const Dynamic load[] = {Dynamic(static_cast<Object*>(tone(2.0).get())), Dynamic(true)};
  EXPECT_EQ(Reflect::callMethod(self, "loadEmbedded", load).objectAs<FlxSound>(), s);
  EXPECT_TRUE(s->looped);
  Reflect::setField(self, "volume", Dynamic(3.0));
  EXPECT_DOUBLE_EQ(s->get_volume(), 1);  // through the setter
  const Dynamic playArgs[] = {Dynamic(), Dynamic(), Dynamic(1500.0)};
  Reflect::callMethod(self, "play", playArgs);
  EXPECT_TRUE(Reflect::field(self, "playing").asBool());
  EXPECT_DOUBLE_EQ(Reflect::field(self, "endTime").asNumber(), 1500);
  EXPECT_DOUBLE_EQ(Reflect::field(self, "length").asNumber(), 2000);
  Reflect::setField(self, "time", Dynamic(800.0));
  EXPECT_NEAR(s->_channel->position(), 800, 1);
  EXPECT_THROW(Reflect::setField(self, "playing", Dynamic(false)), Error);
  EXPECT_THROW(Reflect::setField(self, "length", Dynamic(5.0)), Error);
  auto g = make<FlxSoundGroup>(0.5);
  Reflect::setField(self, "group", Dynamic(static_cast<Object*>(g.get())));
  EXPECT_EQ(g->sounds.size(), 1u);
  EXPECT_DOUBLE_EQ(s->_transform->volume, 0.5);
  Reflect::setField(self, "endTime", Dynamic());
  EXPECT_EQ(s->endTime, std::nullopt);
  EXPECT_EQ(Reflect::field(self, "_channel").objectAs<platform::SoundChannel>(), s->_channel.get());
  EXPECT_THROW(Reflect::setField(self, "_transform", Dynamic(static_cast<Object*>(g.get()))), Error);
  EXPECT_EQ(Reflect::callMethod(self, "toString").asString(), s->toString());
  EXPECT_NE(s->toString().find("playing"), std::string::npos);
}

namespace {
// A mono track of silence with a 20 ms burst starting at every whole
// second, so where a seek landed can be heard: the burst after position t
// starts (1000 - t % 1000) ms into playback.
platform::audio::PcmData burstsPcm(double seconds) {
  platform::audio::PcmData p;
  p.channels = 1;
  p.rate = kRate;
  p.samples.assign(static_cast<size_t>(seconds * kRate), 0);
  for (int second = 1; second < seconds; ++second)
    for (int i = 0; i < kRate / 50; ++i)
      p.samples[static_cast<size_t>(second * kRate + i)] =
          static_cast<int16_t>(std::lround(0.5 * 32767 * std::sin(2 * M_PI * 441.0 * i / kRate)));
  return p;
}

// The first frame of one side louder than 0.2, or -1.
long onset(const Frames& out, int side) {
  for (size_t i = 0; i * 2 + 1 < out.size(); ++i)
    if (std::fabs(out[i * 2 + static_cast<size_t>(side)]) > 0.2f) return static_cast<long>(i);
  return -1;
}

// Content folders for streaming tests: a library root with a song, and a
// folder in the working directory's "mods", both removed afterwards.
class FlxSoundStreamTest : public FlxSoundTest {
 protected:
  void SetUp() override {
    FlxSoundTest::SetUp();
    const std::string pid = std::to_string(getpid());
    root = std::string(BT_BINARY_DIR) + "/sound-stream-test-" + pid;
    modName = "sound-stream-test-" + pid;
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root + "/assets/songs/demo");
    std::filesystem::create_directories("mods/" + modName);
    platform::audio::Tags tags;
    tags.title = "Demo";
    tags.artist = "Us";
    song = platform::audio::encodeVorbis(burstsPcm(8.0), 0.4f, tags);
    ASSERT_FALSE(song.empty());
    write(root + "/assets/songs/demo/Inst.ogg");
    write(root + "/outside.ogg");
    write("mods/" + modName + "/Voices.ogg");
    std::filesystem::create_symlink(root + "/outside.ogg", "mods/" + modName + "/link.ogg");
    auto manifest = platform::AssetManifest::parse(
        R"({"name": "songs", "assets": [{"id": "assets/songs/demo/Inst.ogg", "path": "assets/songs/demo/Inst.ogg", "type": "MUSIC"}]})",
        root, "stream-test.json");
    ASSERT_TRUE(manifest);
    platform::Assets::registerLibrary("songs", platform::AssetLibrary::fromManifest(*manifest));
  }
  void TearDown() override {
    platform::Assets::reset();
    std::filesystem::remove_all(root);
    std::filesystem::remove_all("mods/" + modName);
    std::error_code ec;
    std::filesystem::remove("mods", ec);  // only when nothing else is in it
    FlxSoundTest::TearDown();
  }
  void write(const std::string& path) {
    ASSERT_TRUE(platform::FileSystem::writeBytes(path, song.data(), song.size()));
  }
  std::string root, modName;
  std::vector<uint8_t> song;
};
}  // namespace

TEST_F(FlxSoundStreamTest, StreamsOnlySoundAssetsAndPathsIntoTheGamesFolders) {
  TraceCapture traces;
  struct Case {
    std::string url;
    bool streams;
  } cases[] = {
      {"songs:assets/songs/demo/Inst.ogg", true},
      {"mods/" + modName + "/Voices.ogg", true},
      {"./mods//" + modName + "/Voices.ogg", true},
      {"mods/" + modName + "/link.ogg", false},  // a link leading out of the folder
      {root + "/outside.ogg", false},             // absolute
      {"file://" + root + "/outside.ogg", false},
      {"https://example.invalid/song.ogg", false},
      {"mods/../" + std::string(BT_BINARY_DIR) + "/x.ogg", false},
      {"mods/" + modName + "/../../outside.ogg", false},
      {"tests/CTestTestfile.cmake", false},  // a file, but not in a content folder
      {"mods/" + modName + "/missing.ogg", false},
      {"", false},
  };
  for (const Case& c : cases) {
    auto s = make<FlxSound>();
    int loads = 0;
    s->loadStream(c.url, false, false, nullptr, [&] { ++loads; });
    EXPECT_TRUE(s->get_exists()) << c.url;
    render(20);  // the load completes on the pump
    EXPECT_EQ(loads, c.streams ? 1 : 0) << c.url;
    EXPECT_DOUBLE_EQ(s->get_length(), c.streams ? 8000 : 0) << c.url;
    s->play();
    EXPECT_EQ(s->get_playing(), c.streams) << c.url;
    if (c.streams) {
      ASSERT_TRUE(s->_sound->streamed());
      EXPECT_EQ(s->name.value_or(""), "Demo");
      EXPECT_EQ(s->artist.value_or(""), "Us");
    }
  }
  EXPECT_TRUE(traces.mentions("leads outside its folder"));
  EXPECT_TRUE(traces.mentions("outside the game's assets and mods folders"));

  // A sound loaded with something else before its stream completed does not
  // take the stream's length or call its load callback.
  auto s = make<FlxSound>();
  int loads = 0;
  s->loadStream("songs:assets/songs/demo/Inst.ogg", false, false, nullptr, [&] { ++loads; });
  s->loadEmbedded(tone(1.0));
  render(20);
  EXPECT_EQ(loads, 0);
  EXPECT_DOUBLE_EQ(s->get_length(), 1000);
}

TEST_F(FlxSoundStreamTest, StreamedTracksLandWhereTheyAreSeekedAndStayTogether) {
  // The song screen's two tracks: the instrumental heard on the left, the
  // voices on the right.
  auto inst = make<FlxSound>(), voices = make<FlxSound>();
  inst->loadStream("songs:assets/songs/demo/Inst.ogg");
  voices->loadStream("mods/" + modName + "/Voices.ogg");
  inst->set_pan(-1);
  voices->set_pan(1);
  inst->play();
  voices->play();
  for (double seek : {2950.0, 6980.5, 1234.0, 4000.0, 300.0}) {
    inst->set_time(seek);
    voices->set_time(seek);
    Frames out = render(150);
    inst->update(0.15);
    voices->update(0.15);
    // Positions after 150 ms of audio.
    EXPECT_NEAR(inst->get_time(), seek + 150, 3) << seek;
    EXPECT_NEAR(voices->get_time(), inst->get_time(), 1) << seek;
    // The next burst is heard where the seek says it is.
    const double untilBurst = std::fmod(1000 - std::fmod(seek, 1000.0), 1000.0);
    if (untilBurst < 140) {
      EXPECT_NEAR(onset(out, 0) * 1000.0 / kRate, untilBurst, 3) << seek;
      EXPECT_NEAR(onset(out, 1) * 1000.0 / kRate, untilBurst, 3) << seek;
    } else {
      EXPECT_EQ(onset(out, 0), -1) << seek;
    }
  }
  // Played on across block boundaries, the time follows the audio.
  for (int ms : {37, 250, 613, 1000}) {
    const double before = inst->get_time();
    render(ms);
    inst->update(ms / 1000.0);
    voices->update(ms / 1000.0);
    EXPECT_NEAR(inst->get_time(), before + ms, 3);
    EXPECT_NEAR(voices->get_time(), inst->get_time(), 1);
  }
}
