// The sound front end: effects recycled from its list into the default
// sound group, the one music track in the default music group, loads from
// assets and streams, and the clean-up at state switches, heard through the
// mixer's loopback output.

#include "engine/system/frontEnds/SoundFrontEnd.h"

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "../../GameOnStage.h"
#include "../SoundTestKit.h"
#include "engine/FlxState.h"
#include "platform/AssetCache.h"
#include "platform/AssetLibrary.h"
#include "platform/AssetManifest.h"
#include "platform/Assets.h"
#include "platform/SoundChannel.h"
#include "platform/SoundTransform.h"
#include "platform/audio/Encoder.h"
#include "platform/fs/FileSystem.h"
#include "runtime/Reflect.h"
#include "tests/fixtures/TraceCapture.h"

using namespace soundkit;

namespace {

// A library with a short sound "sounds/beep.wav" and music
// "music/menu.ogg" (4 s), in a folder of its own.
class SoundFrontEndTest : public SoundFixture, public GameOnStage {
 protected:
  void SetUp() override {
    SoundFixture::SetUp();
    root = std::string(BT_BINARY_DIR) + "/sound-front-test-" + std::to_string(getpid());
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root + "/assets/sounds");
    std::filesystem::create_directories(root + "/assets/music");
    const auto beep = platform::audio::encodeWave(sinePcm(0.3, 0.5));
    const auto menu = platform::audio::encodeVorbis(sinePcm(4.0, 0.5));
    ASSERT_TRUE(platform::FileSystem::writeBytes(root + "/assets/sounds/beep.wav", beep));
    ASSERT_TRUE(platform::FileSystem::writeBytes(root + "/assets/music/menu.ogg", menu));
    ASSERT_TRUE(platform::FileSystem::writeBytes(root + "/assets/sounds/click.ogg", menu));
    ASSERT_TRUE(platform::FileSystem::writeText(root + "/assets/sounds/broken.ogg", "OggS but nothing more"));
    auto manifest = platform::AssetManifest::parse(
        R"({"name": "default", "assets": [
          {"id": "sounds/beep.wav", "path": "assets/sounds/beep.wav", "type": "SOUND"},
          {"id": "sounds/click.ogg", "path": "assets/sounds/click.ogg", "type": "SOUND"},
          {"id": "sounds/broken.ogg", "path": "assets/sounds/broken.ogg", "type": "SOUND"},
          {"id": "music/menu.ogg", "path": "assets/music/menu.ogg", "type": "MUSIC"}]})",
        root, "front-test.json");
    ASSERT_TRUE(manifest);
    platform::Assets::registerLibrary("default", platform::AssetLibrary::fromManifest(*manifest));
  }
  void TearDown() override {
    dropGame();
    platform::Assets::reset();
    std::filesystem::remove_all(root);
    SoundFixture::TearDown();
  }
  static bool listed(const FlxSoundGroup& g, const FlxSound* s) {
    return std::count(g.sounds.begin(), g.sounds.end(), s) == 1;
  }
  std::string root;
};

}  // namespace

TEST_F(SoundFrontEndTest, PlayRecyclesEffectsIntoTheDefaultSoundGroup) {
  SoundFrontEnd& front = *FlxG::sound;
  Ref<FlxSound> a = front.play("sounds/beep.wav", 0.5);
  Ref<FlxSound> b = front.play("sounds/beep.wav");
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);  // both still playing: two sounds
  EXPECT_EQ(front.list->length, 2);
  EXPECT_TRUE(a->get_playing());
  EXPECT_DOUBLE_EQ(a->get_volume(), 0.5);
  EXPECT_EQ(a->get_group(), front.defaultSoundGroup.get());
  EXPECT_TRUE(listed(*front.defaultSoundGroup, a.get()));
  EXPECT_TRUE(a->autoDestroy);
  // Heard: one at 0.25, one at 0.5, together 0.75.
  EXPECT_NEAR(peak(render(100), 0, 2205, 4410), 0.75, 0.02);

  // A group of the caller's, and a volume it changes after the start.
  auto quiet = make<FlxSoundGroup>(0.2);
  Ref<FlxSound> c = front.play("sounds/beep.wav", 1, false, quiet.get());
  EXPECT_EQ(c->get_group(), quiet.get());
  EXPECT_FALSE(listed(*front.defaultSoundGroup, c.get()));
  EXPECT_DOUBLE_EQ(c->_channel->soundTransform()->volume, 0.2);

  // Completed with auto-destroy, they are reset and their slots reused.
  render(400);
  EXPECT_FALSE(a->get_exists());
  EXPECT_EQ(front.play("sounds/beep.wav"), a);
  EXPECT_EQ(front.list->length, 3);

  // A key that names no sound: a recycled sound that stays silent.
  Ref<FlxSound> none = front.play("sounds/none.wav");
  ASSERT_TRUE(none);
  EXPECT_FALSE(none->get_playing());

  // A killed effect keeps what it played; recycled for a key that names no
  // sound, it neither plays that again nor calls its old callback.
  int oldCalls = 0;
  Ref<FlxSound> killed = front.play("sounds/beep.wav", 1, false, nullptr, false, [&] { ++oldCalls; });
  killed->kill();
  Ref<FlxSound> reused;
  for (int i = 0; i <= front.list->length && reused != killed; ++i) reused = front.play("sounds/none.wav");
  ASSERT_EQ(reused, killed);
  EXPECT_FALSE(reused->get_playing());
  render(400);
  EXPECT_EQ(oldCalls, 0);

  // Music assets play as effects too.
  EXPECT_TRUE(front.play("music/menu.ogg")->get_playing());
}

TEST_F(SoundFrontEndTest, LoadMakesAnEffectThatPlaysWhenAskedOrOnceStreamed) {
  SoundFrontEnd& front = *FlxG::sound;
  EXPECT_EQ(front.load(), nullptr);  // neither a sound nor a URL
  EXPECT_EQ(front.stream(std::nullopt), nullptr);
  EXPECT_EQ(front.list->length, 0);

  int loaded = 0;
  Ref<FlxSound> s = front.load("sounds/beep.wav", 0.7, true, nullptr, false, false, std::nullopt, nullptr,
                               [&] { ++loaded; });
  EXPECT_EQ(loaded, 1);  // called before returning
  EXPECT_FALSE(s->get_playing());
  EXPECT_TRUE(s->looped);
  EXPECT_FALSE(s->autoDestroy);
  EXPECT_DOUBLE_EQ(s->get_volume(), 0.7);
  EXPECT_EQ(s->get_group(), front.defaultSoundGroup.get());
  EXPECT_TRUE(front.load(tone(1.0), 1, false, nullptr, false, true)->get_playing());

  // From a URL: played once the stream has loaded, then the caller's callback.
  bool playingAtCallback = false;
  Ref<FlxSound> streamed = front.load(nullptr, 1, false, nullptr, false, true, std::string("music/menu.ogg"),
                                      nullptr, [&] { playingAtCallback = streamed->get_playing(); });
  EXPECT_FALSE(streamed->get_playing());
  EXPECT_TRUE(streamed->_sound->streamed());
  render(20);
  EXPECT_TRUE(playingAtCallback);
  EXPECT_EQ(streamed->get_group(), front.defaultSoundGroup.get());
  Ref<FlxSound> viaStream = front.stream(std::string("music/menu.ogg"), 0.5);
  render(20);
  EXPECT_TRUE(viaStream->get_playing());
  EXPECT_TRUE(viaStream->autoDestroy);
  // A URL outside the game's folders streams nothing and never plays.
  TraceCapture traces;
  Ref<FlxSound> refused = front.stream(std::string("/etc/passwd"));
  render(20);
  EXPECT_FALSE(refused->get_playing());
  EXPECT_TRUE(traces.mentions("/etc/passwd"));
}

TEST_F(SoundFrontEndTest, PlayMusicReusesOnePersistentTrackInTheMusicGroup) {
  SoundFrontEnd& front = *FlxG::sound;
  front.playMusic("music/menu.ogg", 0.6);
  Ref<FlxSound> music = front.music;
  ASSERT_TRUE(music);
  EXPECT_TRUE(music->get_playing());
  EXPECT_TRUE(music->looped);
  EXPECT_TRUE(music->persist);
  EXPECT_EQ(music->get_group(), front.defaultMusicGroup.get());
  EXPECT_EQ(front.list->length, 0);  // the music is not an effect
  render(500);
  front.update(0.5);
  EXPECT_NEAR(music->get_time(), 500, 3);

  auto group = make<FlxSoundGroup>(0.5);
  front.playMusic(tone(2.0, 0.5), 1, false, group.get());
  EXPECT_EQ(front.music, music);  // the same sound, restarted
  EXPECT_NEAR(music->_channel->position(), 0, 1);
  EXPECT_FALSE(music->looped);
  EXPECT_EQ(music->get_group(), group.get());
  EXPECT_FALSE(listed(*front.defaultMusicGroup, music.get()));
  EXPECT_NEAR(peak(render(100), 0, 2205, 4410), 0.25, 0.01);
}

TEST_F(SoundFrontEndTest, StateSwitchReleasesWhatDoesNotPersistAndTheMasterVolumeReachesAll) {
  makeGame();
  start();
  SoundFrontEnd& front = *FlxG::sound;
  Ref<FlxSound> effect = front.play("sounds/beep.wav");
  Ref<FlxSound> kept = front.play(tone(2.0));
  kept->persist = true;
  Ref<FlxSound> fading = front.play(tone(2.0));
  fading->fadeOut(1.0);
  front.playMusic("music/menu.ogg");
  Ref<FlxSound> music = front.music;
  render(17);
  frame(17);

  front.set_volume(0.5);
  render(17);
  frame(17);  // the game's update hands the new volume to every channel
  for (FlxSound* s : {effect.get(), kept.get(), music.get()})
    EXPECT_DOUBLE_EQ(s->_channel->soundTransform()->volume, 0.5 * s->get_volume());

  FlxG::switchState(make<FlxState>());
  render(17);
  frame(17);
  EXPECT_FALSE(effect->get_exists());
  EXPECT_FALSE(fading->get_exists());  // destroyed mid-fade; the fade went with the old state
  EXPECT_FALSE(listed(*front.defaultSoundGroup, effect.get()));
  EXPECT_TRUE(kept->get_playing());
  EXPECT_TRUE(listed(*front.defaultSoundGroup, kept.get()));
  EXPECT_TRUE(music->get_playing());
  EXPECT_EQ(front.list->length, 3);  // destroyed effects stay listed for recycling
  render(200);
  frame(200);

  front.destroy(true);  // forced: the music goes too
  EXPECT_EQ(front.music, nullptr);
  EXPECT_FALSE(music->get_exists());
  EXPECT_FALSE(kept->get_exists());
  EXPECT_TRUE(front.defaultMusicGroup->sounds.empty());
  EXPECT_TRUE(front.defaultSoundGroup->sounds.empty());
}

TEST_F(SoundFrontEndTest, MusicPlayedBeforeASwitchIsStillHeardAfterIt) {
  makeGame();
  start();
  SoundFrontEnd& front = *FlxG::sound;
  front.playMusic(tone(4.0, 0.4));
  front.play(tone(4.0, 0.2));
  render(17);
  frame(17);
  EXPECT_NEAR(peak(render(50), 0, 0, kRate / 20), 0.6, 0.02);

  FlxG::switchState(make<FlxState>());
  frame(17);
  const Frames after = render(300);
  EXPECT_NEAR(peak(after, 0, 0, kRate / 20), 0.4, 0.02);  // the music alone
  EXPECT_NEAR(peak(after, 0, kRate / 4, kRate * 3 / 10), 0.4, 0.02);
  frame(17);
  EXPECT_NEAR(front.music->get_time(), 367, 20);  // going on from where it was
}

TEST_F(SoundFrontEndTest, PauseHoldsEverySoundAndResumeGoesOnFromThere) {
  SoundFrontEnd& front = *FlxG::sound;
  front.playMusic(tone(4.0, 0.4));
  Ref<FlxSound> effect = front.play(tone(4.0, 0.2));
  Ref<FlxSound> inactive = front.play(tone(4.0, 0.1));
  inactive->set_active(false);  // pause passes over it
  render(200);
  front.pause();
  EXPECT_NEAR(peak(render(100), 0, 0, kRate / 10), 0.1, 0.01);
  const double at = front.music->get_time();
  EXPECT_NEAR(at, 200, 15);
  front.resume();
  EXPECT_NEAR(peak(render(100), 0, 0, kRate / 10), 0.7, 0.02);
  front.update(0.1);
  EXPECT_NEAR(front.music->get_time(), at + 100, 15);
  EXPECT_NEAR(effect->get_time(), at + 100, 15);
  // Nothing to pause or resume: no music yet, destroyed effects.
  front.destroy(true);
  front.pause();
  front.resume();
  EXPECT_EQ(peak(render(50), 0, 0, kRate / 20), 0);
}

TEST_F(SoundFrontEndTest, CacheAllLoadsEverySoundAssetAndABrokenOnePlaysSilently) {
  TraceCapture traces;
  platform::AssetCache& cache = platform::Assets::cache();
  ASSERT_FALSE(cache.hasSound("sounds/click.ogg"));
  SoundFrontEnd::cacheAll();
  EXPECT_TRUE(traces.mentions("sounds/broken.ogg"));
  // Music assets are listed among the sounds too.
  for (const char* id : {"sounds/beep.wav", "sounds/click.ogg", "music/menu.ogg", "sounds/broken.ogg"})
    EXPECT_TRUE(cache.hasSound(id)) << id;
  // What `play` takes afterwards is the cached sound.
  Ref<FlxSound> s = FlxG::sound->play("sounds/click.ogg");
  EXPECT_EQ(s->_sound, cache.getSound("sounds/click.ogg"));
  s->stop();
  Ref<FlxSound> broken = FlxG::sound->play("sounds/broken.ogg");
  EXPECT_EQ(peak(render(100), 0, 0, kRate / 10), 0);
}

TEST_F(SoundFrontEndTest, ReachableByName) {
  Dynamic front(static_cast<Object*>(FlxG::sound.get()));
  const Dynamic args[] = {Dynamic("sounds/beep.wav"), Dynamic(0.4)};
  Dynamic played = Reflect::callMethod(front, "play", args);
  auto* s = played.objectAs<FlxSound>();
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->get_playing());
  EXPECT_DOUBLE_EQ(s->get_volume(), 0.4);
  EXPECT_EQ(Reflect::getPath(front, "defaultSoundGroup.sounds").length(), 1);
  const Dynamic music[] = {Dynamic("music/menu.ogg")};
  Reflect::callMethod(front, "playMusic", music);
  EXPECT_TRUE(Reflect::getPath(front, "music.playing").asBool());
  Reflect::setField(front, "volume", Dynamic(2.0));
  EXPECT_DOUBLE_EQ(FlxG::sound->get_volume(), 1);  // clamped
  const Dynamic wrong[] = {Dynamic(3.0)};
  EXPECT_THROW(Reflect::callMethod(front, "play", wrong), Error);
  // The game's own key bindings replace the volume keys.
  Reflect::setField(front, "muteKeys", Dynamic::array({Dynamic(int32_t(77))}));
  EXPECT_EQ(FlxG::sound->muteKeys, std::vector<int32_t>{77});
  EXPECT_EQ(Reflect::getPath(front, "volumeUpKeys").length(), 2);
  EXPECT_TRUE(Reflect::getPath(front, "soundTray").isNull());  // no game, no tray
}
