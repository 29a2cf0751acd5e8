// A button's event: its callback, then its sound from the start, heard
// through the mixer's loopback output.

#include "engine/ui/FlxButtonEvent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../EngineObjectsEnv.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "platform/SoundChannel.h"
#include "platform/fs/StorageFolder.h"
#include "runtime/Reflect.h"
#include "tests/fixtures/LoopbackTone.h"

using platform::audio::Mixer;

namespace {

// Runs button events against real engine objects and a mixer whose output the tests render
// themselves, so playback advances only when a test asks for it.
class FlxButtonEventTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Redirects the user data root into the build tree, before the engine objects that might use
    // it are set up.
    platform::StorageFolder::setUserDataRootOverride(std::string(BT_BINARY_DIR) + "/buttonevent-home");
    initEngineObjects();
    ASSERT_TRUE(Mixer::openLoopback(bt_test::kLoopbackRate));
    FlxG::sound = make<SoundFrontEnd>();
  }
  void TearDown() override {
    FlxG::shutdown();
    Mixer::close();
    Mixer::pump();
  }
};

}  // namespace

TEST_F(FlxButtonEventTest, TheCallbackRunsFirstThenTheSoundPlaysFromItsStart) {
  auto sound = bt_test::toneSound(2.0);
  // Records, at each call, whether the sound was already playing, which pins the order of callback
  // and sound.
  std::vector<bool> playingInCallback;
  auto event = make<FlxButtonEvent>([&] { playingInCallback.push_back(sound->get_playing()); }, sound);
  event->fire();
  EXPECT_EQ(playingInCallback, std::vector<bool>{false});
  ASSERT_TRUE(sound->get_playing());
  bt_test::renderAudio(400);
  // The 2-second tone is far longer than the 400 frames rendered, so it is still running when the
  // event fires again.
  ASSERT_NEAR(sound->_channel->position(), 400, 20);
  // Firing again while it plays restarts it.
  event->fire();
  // The second entry is true because the first playback still runs during the callback; the
  // restart comes afterwards.
  EXPECT_EQ(playingInCallback, (std::vector<bool>{false, true}));
  // Nothing was rendered since the second fire, so without a restart this would still read about
  // 400.
  EXPECT_NEAR(sound->_channel->position(), 0, 1);

  // Neither callback nor sound: nothing happens.
  make<FlxButtonEvent>()->fire();
}

TEST_F(FlxButtonEventTest, DestroyDropsTheCallbackAndDestroysTheSound) {
  auto sound = bt_test::toneSound(1.0);
  int calls = 0;
  auto event = make<FlxButtonEvent>([&] { ++calls; }, sound);
  event->destroy();
  EXPECT_FALSE(event->callback);
  EXPECT_FALSE(event->sound);
  EXPECT_FALSE(sound->get_exists());
  event->fire();
  EXPECT_EQ(calls, 0);
}

TEST_F(FlxButtonEventTest, ACallbackMayDestroyItsOwnEvent) {
  auto sound = bt_test::toneSound(1.0);
  Weak<FlxButtonEvent> weak;
  {
    auto event = make<FlxButtonEvent>(nullptr, sound);
    weak = event;
    // The only reference goes inside the callback, with the callback's own
    // captured state.
    auto holder = std::make_shared<Ref<FlxButtonEvent>>(event);
    std::string text = "a captured string the call must still read";
    // destroy() drops the event's callback while that callback runs, so fire() has to keep the
    // closure and its captures alive until the call returns. Reading the 42-character text
    // afterwards checks this.
    event->callback = [holder, text, &sound] {
      Ref<FlxButtonEvent> self = *holder;
      self->destroy();
      holder->reset();
      EXPECT_EQ(text.size(), 42u);
      EXPECT_FALSE(sound->get_exists());
    };
    holder->get()->fire();
  }
  EXPECT_TRUE(weak.expired());
  // The sound step follows the callback, and must not start a sound destroyed there.
  EXPECT_FALSE(sound->get_playing());
}

TEST_F(FlxButtonEventTest, FieldsAreReachableByName) {
  int calls = 0;
  const Dynamic args[] = {Dynamic::function([&](Args) {
    ++calls;
    return Dynamic();
  })};
  // Only the callback is passed, so the first fire runs without a sound.
  Ref<Object> o = Reflect::createInstance("engine.ui.FlxButtonEvent", args);
  ASSERT_TRUE(dynamic_cast<FlxButtonEvent*>(o.get()));
  const Dynamic d(o);
  Reflect::callMethod(d, "fire");
  EXPECT_EQ(calls, 1);
  auto sound = bt_test::toneSound(1.0);
  Reflect::setField(d, "sound", Dynamic(Ref<Object>(sound)));
  Reflect::callMethod(d, "fire");
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(sound->get_playing());
  EXPECT_ANY_THROW(Reflect::setField(d, "sound", Dynamic(3)));
}
