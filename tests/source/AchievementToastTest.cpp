// The achievement toast and the menu icon, built from the build's content
// and driven by the game's hand-stepped clock: the toast's layout and
// fade (in over 0.5 s, shown until 3 s, out by 3.5 s, then `onFinish`
// once), its cameras, its end with the screen that holds it, an id that is
// not in the table; the icon's locked and unlocked pictures and its
// following. One picture of a toast and two icons is kept as a reference.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/FlxSprite.h"
#include "engine/FlxState.h"
#include "engine/FlxSubState.h"
#include "engine/animation/FlxAnimation.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/graphics/FlxGraphic.h"
#include "engine/group/FlxTypedGroup.h"
#include "engine/math/FlxPoint.h"
#include "engine/system/FlxSound.h"
#include "engine/system/frontEnds/CameraFrontEnd.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "engine/text/FlxText.h"
#include "engine/tweens/FlxTween.h"
#include "engine/util/FlxSave.h"
#include "platform/BitmapData.h"
#include "runtime/Reflect.h"
#include "source/core/Paths.h"
#include "source/data/Achievements.h"
#include "source/objects/AchievementObject.h"
#include "source/objects/AttachedAchievement.h"
#include "tests/fixtures/ReferencePicture.h"
#include "tests/fixtures/TraceCapture.h"
#include "tests/source/GamePictureEnv.h"
#include "tests/source/GameScreenEnv.h"

namespace achievementtoasttest {

// Runs each test on an empty state, so the objects a test shows are the ones it added itself. Time
// passes only through run() or step(), which makes the fade times exact to one step.
class AchievementToastTest : public GameScreenEnv {
 protected:
  void SetUp() override {
    GameScreenEnv::SetUp();
    // As the program's start-up makes them: the icon's pictures are loaded
    // again after a switch away from them.
    FlxGraphic::defaultPersist = true;
    startWith(make<FlxState>());
  }
  void TearDown() override {
    GameScreenEnv::TearDown();
    // The flag is static and would otherwise leak into whichever test runs next in the same
    // process.
    FlxGraphic::defaultPersist = false;
  }
  template <class T>
  Ref<T> show(Ref<T> object) {
    FlxG::get_state()->add(object);
    return object;
  }
  // Advances the game by `seconds` of update steps (60 a second).
  void run(double seconds) { steps(static_cast<int>(std::lround(seconds * 60))); }
  static FlxSprite* member(AchievementObject& toast, int i) { return toast.spriteAt(i); }
  // Counts the tweens the global manager still holds for the object. The tests use it to tell a
  // fade that was cancelled from one that is merely waiting.
  static int tweensOf(Object* o) {
    int n = 0;
    FlxTween::globalManager->forEachTweensOf(Dynamic(Ref<Object>(o)), nullptr, [&](FlxTween*) { ++n; });
    return n;
  }
};

TEST_F(AchievementToastTest, TheToastLaysOutTheRowAndFadesInStaysAndFadesOut) {
  Ref<AchievementObject> toast = show(make<AchievementObject>("week3_nomiss"));
  int finished = 0;
  toast->onFinish = [&] { ++finished; };
  ASSERT_EQ(toast->get_length(), 4);
  // Background, name, description, icon (in that order).
  FlxSprite* background = member(*toast, 0);
  auto* name = dynamic_cast<FlxText*>(member(*toast, 1));
  auto* description = dynamic_cast<FlxText*>(member(*toast, 2));
  FlxSprite* icon = member(*toast, 3);
  ASSERT_TRUE(name && description);
  // The numbers fit together: the 100-pixel icon sits 10 pixels inside the 120-pixel-high
  // background (60 + 10 = 70, 50 + 10 = 60), and both texts start 20 pixels right of the icon (70
  // + 100 + 20 = 190).
  EXPECT_EQ(background->get_x(), 60);
  EXPECT_EQ(background->get_y(), 50);
  EXPECT_EQ(background->get_width(), 420);
  EXPECT_EQ(background->get_height(), 120);
  EXPECT_EQ(icon->get_x(), 70);
  EXPECT_EQ(icon->get_y(), 60);
  EXPECT_EQ(icon->get_width(), 100);
  EXPECT_EQ(icon->get_height(), 100);
  EXPECT_EQ(icon->animation->get_frameIndex(), 3) << "the row's index is its frame";
  EXPECT_EQ(name->get_x(), 190);
  EXPECT_EQ(name->get_y(), 76);
  EXPECT_EQ(description->get_x(), 190);
  EXPECT_EQ(description->get_y(), 108);
  EXPECT_EQ(name->get_text(), "Call Me The Hitman");
  EXPECT_EQ(description->get_text(), "Beat Week 3 on Hard with no Misses.");
  // A scroll factor of 0 keeps a sprite in place when the camera scrolls, and each member has to
  // have it or the toast would come apart.
  for (FlxSprite* m : {background, static_cast<FlxSprite*>(name), static_cast<FlxSprite*>(description), icon}) {
    EXPECT_EQ(m->scrollFactor->get_x(), 0);
    EXPECT_EQ(m->scrollFactor->get_y(), 0);
  }

  struct Moment {
    double at;  // seconds since the toast was made
    double alpha;
  };
  // The points at 0.25 and 3.25 are halfway through the two half-second fades, so alpha is 0.5
  // there. One step of 1/60 s changes alpha by about 0.033 during a fade, so the tolerance of 0.04
  // allows the clock to be one step off.
  const Moment timeline[] = {{0.25, 0.5}, {0.5, 1}, {1.5, 1}, {3.0, 1}, {3.25, 0.5}};
  double now = 0;
  for (const Moment& m : timeline) {
    // run() takes a duration and the table holds absolute times, so only the difference is run:
    // from 0.5 to 1.5 that is 60 steps.
    run(m.at - now);
    now = m.at;
    EXPECT_NEAR(toast->get_alpha(), m.alpha, 0.04) << "at " << m.at << " s";
    EXPECT_NEAR(icon->get_alpha(), m.alpha, 0.04) << "at " << m.at << " s";
    EXPECT_EQ(finished, 0) << "at " << m.at << " s";
  }
  // Now at 3.55 s, just past the end of the fade at 3.5 s.
  run(0.3);
  EXPECT_EQ(toast->get_alpha(), 0);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(toast->alphaTween);
  run(2);
  EXPECT_EQ(finished, 1) << "once";
  EXPECT_TRUE(toast->get_exists()) << "the toast stays until its owner removes it";
}

TEST_F(AchievementToastTest, MakingAToastSavesTheSettingsWithTheUnlock) {
  ASSERT_TRUE(FlxG::save->bind(std::string("tavrel")));
  Achievements::unlockAchievement("hype");
  show(make<AchievementObject>("hype"));
  // Nothing in this test saves the settings itself, so a map found in the save data was put there
  // while the toast was made.
  const Dynamic stored = FlxG::save->data.get("achievementsMap");
  ASSERT_FALSE(stored.isNull());
  EXPECT_TRUE(stored.get("hype").isBool() && stored.get("hype").boolValue());
}

TEST_F(AchievementToastTest, WithACameraTheToastIsOnThatCameraAloneElseOnTheDefaultOnes) {
  Ref<FlxCamera> top = make<FlxCamera>();
  // The false keeps the new camera out of the default list; otherwise the second toast would be
  // drawn on it too and the two cases could not be told apart.
  FlxG::cameras->add(top, false);
  Ref<AchievementObject> onTop = show(make<AchievementObject>("ur_good", top));
  Ref<AchievementObject> anywhere = show(make<AchievementObject>("ur_good"));
  for (int i = 0; i < 4; ++i) {
    ASSERT_EQ(member(*onTop, i)->get_cameras()->size(), 1u);
    EXPECT_EQ(member(*onTop, i)->get_cameras()->at(0), top);
    // Both sides are dereferenced, so the camera lists are compared by content and not by address.
    EXPECT_EQ(*member(*anywhere, i)->get_cameras(), *FlxCamera::_defaultCameras);
  }
}

TEST_F(AchievementToastTest, AnIdOutsideTheTableShowsTheLockNamesItselfAndSaysSo) {
  TraceCapture traces;
  Ref<AchievementObject> toast = show(make<AchievementObject>("no_such_achievement"));
  EXPECT_TRUE(traces.mentions("\"no_such_achievement\" is not an achievement"));
  auto* name = dynamic_cast<FlxText*>(member(*toast, 1));
  auto* description = dynamic_cast<FlxText*>(member(*toast, 2));
  ASSERT_TRUE(name && description);
  EXPECT_EQ(name->get_text(), "no_such_achievement");
  EXPECT_EQ(description->get_text(), "");
  FlxSprite* icon = member(*toast, 3);
  EXPECT_EQ(icon->get_graphic(), Paths::image("lockedachievement"));
  EXPECT_EQ(icon->get_width(), 100);
  // A row a script replaced by something else is no achievement; the
  // rows after it still are.
  Achievements::achievementsStuff.setAt(0, Dynamic(std::string("not a row")));
  // Row 0 held this id until the line above replaced it, so the toast falls back to showing the id
  // as its name, as for an unknown one. The next toast finds row 1 and frame 1, which shows that
  // the search steps over the damaged row without shifting the indexes.
  Ref<AchievementObject> damaged = show(make<AchievementObject>("quindi_zuvez_play"));
  EXPECT_EQ(dynamic_cast<FlxText*>(member(*damaged, 1))->get_text(), "quindi_zuvez_play");
  Ref<AchievementObject> next = show(make<AchievementObject>("week1_nomiss"));
  EXPECT_EQ(dynamic_cast<FlxText*>(member(*next, 1))->get_text(), "She Calls Me Daddy Too");
  EXPECT_EQ(member(*next, 3)->animation->get_frameIndex(), 1);
  // Longer than the 3.5 s a toast lasts, so these toasts also run through their whole fade.
  run(4);
}

TEST_F(AchievementToastTest, TheFadeEndsWithTheScreenThatHoldsTheToast) {
  // Destroyed while fading in, while shown, and while fading out: the fade
  // stops and `onFinish` never runs.
  for (double after : {0.2, 1.0, 3.2}) {
    SCOPED_TRACE(after);
    Ref<AchievementObject> toast = show(make<AchievementObject>("toastie"));
    int finished = 0;
    toast->onFinish = [&] { ++finished; };
    run(after);
    // One tween exists at each of the three moments, even at 1.0 s when alpha is not changing: the
    // wait before the fade-out is held by a tween as well.
    EXPECT_EQ(tweensOf(toast.get()), 1);
    // Taken out of the state first, so the steps that follow do not update or draw a destroyed
    // object.
    FlxG::get_state()->remove(toast.get(), true);
    toast->destroy();
    EXPECT_EQ(tweensOf(toast.get()), 0);
    // Long enough to pass the normal end at 3.5 s from any of the three starting points, so a
    // surviving tween would have called onFinish by now.
    run(4);
    EXPECT_EQ(finished, 0);
  }

  // In a sub-state that closes (and is destroyed with its members).
  Ref<FlxSubState> overlay = make<FlxSubState>();
  FlxG::get_state()->openSubState(overlay);
  // Opening a sub-state is a request that the state carries out during its update, so one step has
  // to pass before the overlay is in use.
  step();
  // A weak reference, so that the test does not itself keep the toast alive after the overlay is
  // destroyed.
  Weak<AchievementObject> inOverlay;
  int finished = 0;
  {
    Ref<AchievementObject> toast = make<AchievementObject>("debugger");
    toast->onFinish = [&] { ++finished; };
    overlay->add(toast);
    inOverlay = toast;
  }
  run(1);
  FlxG::get_state()->closeSubState();
  run(4);
  EXPECT_EQ(finished, 0);
  // The toast may or may not still exist here; if it does, it must have no tween left.
  if (Ref<AchievementObject> toast = inOverlay.lock()) {
    EXPECT_EQ(tweensOf(toast.get()), 0);
  }

  // On a screen that is left.
  Ref<AchievementObject> left = show(make<AchievementObject>("hype"));
  left->onFinish = [&] { ++finished; };
  run(1);
  FlxG::switchState(make<FlxState>());
  run(4);
  EXPECT_EQ(finished, 0);
}

TEST_F(AchievementToastTest, AnOwnerMayDestroyTheToastFromOnFinish) {
  Ref<AchievementObject> toast = show(make<AchievementObject>("two_keys"));
  AchievementObject* raw = toast.get();
  int finished = 0;
  // The raw pointer is captured by value because toast is set to null below. Capturing the Ref by
  // value would make the toast own itself through its own callback.
  toast->onFinish = [&, raw] {
    ++finished;
    FlxG::get_state()->remove(raw, true);
    raw->destroy();
  };
  // From here the test holds no reference, so the callback removes the toast from its owner while
  // the code that called onFinish is still running.
  toast = nullptr;
  run(3.6);
  EXPECT_EQ(finished, 1);
  run(1);
  EXPECT_EQ(finished, 1);
}

TEST_F(AchievementToastTest, TheIconShowsTheLockUntilUnlockedAndFollowsItsRow) {
  Ref<AttachedAchievement> icon = show(make<AttachedAchievement>(10, 20, std::string("ur_bad")));
  EXPECT_EQ(icon->get_graphic(), Paths::image("lockedachievement"));
  EXPECT_EQ(icon->scale->get_x(), 0.7);
  EXPECT_EQ(icon->scale->get_y(), 0.7);
  // The width is the scaled one, 150 * 0.7 = 105, so the hitbox follows the scale; the comparison
  // allows for floating-point rounding.
  EXPECT_NEAR(icon->get_width(), 150 * 0.7, 1e-9);

  // Unlocking alone does not refresh an icon already shown.
  Achievements::unlockAchievement("ur_bad");
  EXPECT_EQ(icon->get_graphic(), Paths::image("lockedachievement"));
  icon->changeAchievement(std::string("ur_bad"));
  EXPECT_EQ(icon->get_graphic(), Paths::image("achievementgrid"));
  // Frame 8 is the index of the ur_bad row, so the grid picture has to keep the order of the
  // table.
  EXPECT_EQ(icon->animation->get_frameIndex(), 8);
  EXPECT_EQ(icon->frameWidth, 150);
  EXPECT_EQ(icon->scale->get_x(), 0.7);

  // An unlocked id outside the table: the lock, and a diagnostic.
  Achievements::unlockAchievement("mod_only");
  TraceCapture traces;
  // Called by name, the way a script would, so the method's registration and the conversion of its
  // argument are covered too.
  Reflect::callMethod(Dynamic(Ref<Object>(icon.get())), "changeAchievement",
                       std::vector<Dynamic>{Dynamic(std::string("mod_only"))});
  EXPECT_TRUE(traces.mentions("\"mod_only\" is unlocked but not an achievement"));
  EXPECT_EQ(icon->get_graphic(), Paths::image("lockedachievement"));
  icon->changeAchievement(std::nullopt);
  EXPECT_EQ(icon->get_graphic(), Paths::image("lockedachievement"));

  Ref<FlxSprite> row = show(make<FlxSprite>(400, 300));
  icon->sprTracker = row;
  step();
  // The icon is placed 130 pixels left of the tracked sprite and 25 below its top: 400 - 130 = 270
  // and 300 + 25 = 325. After the row moves, 500 - 130 = 370 and 100 + 25 = 125.
  EXPECT_EQ(icon->get_x(), 270);
  EXPECT_EQ(icon->get_y(), 325);
  row->setPosition(500, 100);
  step();
  EXPECT_EQ(icon->get_x(), 370);
  EXPECT_EQ(icon->get_y(), 125);
}

TEST_F(AchievementToastTest, UnlockingPlaysTheConfirmSoundAtSevenTenths) {
  const Ref<platform::Sound> confirm = Paths::sound("confirmMenu");
  ASSERT_TRUE(confirm);
  // The sound effects given that sound (without an audio device they end at once).
  auto confirms = [&] {
    int n = 0;
    for (const Ref<FlxBasic>& member : FlxG::sound->list->members) {
      auto* sound = dynamic_cast<FlxSound*>(member.get());
      // Compares the sound object itself, not a name, so this works only while Paths::sound
      // returns the same object for the same key.
      if (sound && sound->_sound == confirm) {
        EXPECT_NEAR(sound->get_volume(), 0.7, 1e-9);
        ++n;
      }
    }
    return n;
  };
  // The baseline: without it, a confirm sound left in the list would pass for the one that the
  // unlock plays.
  EXPECT_EQ(confirms(), 0);
  Achievements::unlockAchievement("hype");
  EXPECT_EQ(confirms(), 1);
}

class AchievementToastPictureTest : public GamePictureEnv {
 protected:
  void SetUp() override {
    // A machine without a display skips the picture instead of failing it.
    if (!openGameWindow(0xFF405060u)) GTEST_SKIP() << "no window available";
  }
};

TEST_F(AchievementToastPictureTest, AToastAtFullStrengthAndTheTwoIcons) {
  // Must come before the icon is made, since an icon picks its picture at construction and does
  // not follow later unlocks.
  Achievements::unlockAchievement("roadkill_enthusiast");
  Ref<AchievementObject> toast = make<AchievementObject>("roadkill_enthusiast");
  FlxG::get_state()->add(toast);
  Ref<FlxSprite> row = make<FlxSprite>(860, 400);
  row->makeGraphic(300, 60, 0xFF202020u);
  FlxG::get_state()->add(row);
  Ref<AttachedAchievement> unlocked = make<AttachedAchievement>(0, 0, std::string("roadkill_enthusiast"));
  // Overrides the position 0, 0 given above: beside the row at 860, 400 the icon lands at 730,
  // 425.
  unlocked->sprTracker = row;
  FlxG::get_state()->add(unlocked);
  // This id is not unlocked, so the icon shows the lock, and without a tracker it stays where it
  // was made.
  FlxG::get_state()->add(make<AttachedAchievement>(560, 400, std::string("week6_nomiss")));
  for (int i = 0; i < 60; ++i) frame();  // a second in: fully shown
  // A toast still fading would give a picture that depends on timing, so full alpha is confirmed
  // before the capture.
  EXPECT_EQ(toast->get_alpha(), 1);
  app->drawFrame();
  Ref<platform::BitmapData> picture = app->captureFrame();
  ASSERT_TRUE(picture);
  EXPECT_TRUE(bt_test::matchesReference(*picture, "achievement_toast", 8, 200));
}

}  // namespace achievementtoasttest
