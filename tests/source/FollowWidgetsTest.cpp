// The widgets that follow a list item (attached sprite, attached text,
// tracker text) and the option check box, on a running game with the
// build's atlases: where they stand against the tracked sprite, what they
// copy from it, that a destroyed tracked sprite leaves them where they are,
// and the check box's four animations with their offsets.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "GameScreenEnv.h"
#include "engine/FlxG.h"
#include "engine/FlxSprite.h"
#include "engine/addons/transition/FlxTransitionableState.h"
#include "engine/animation/FlxAnimation.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/graphics/frames/FlxAtlasFrames.h"
#include "engine/graphics/frames/FlxFrame.h"
#include "engine/math/FlxPoint.h"
#include "source/core/ClientPrefs.h"
#include "source/core/Paths.h"
#include "source/objects/AttachedSprite.h"
#include "source/objects/AttachedText.h"
#include "source/objects/CheckboxThingie.h"
#include "source/objects/TrackerFlxText.h"
#include "source/screens/MusicBeatState.h"

namespace {

// Each test adds one widget to a plain screen, points its sprTracker at the shared 200 × 40
// sprite, changes that sprite, and reads the widget back after a step. Following happens during
// the step, so an expectation placed before it would see the old values. The check box's daValue
// is different: setting it switches the animation and offset at once, and steps are needed only to
// let a transition run out.
class FollowWidgetsTest : public GameOnPlainScreen {
 protected:
  void SetUp() override {
    GameOnPlainScreen::SetUp();
    // The expected positions below derive from this box: left 100, top 60, and a centre at (200,
    // 80).
    tracked = make<FlxSprite>(100, 60);
    tracked->makeGraphic(200, 40, 0xFFFFFFFFu);
    screen->add(tracked);
  }
  void TearDown() override {
    // Lets go of the sprite before the base fixture ends the game it belongs to.
    tracked = nullptr;
    GameOnPlainScreen::TearDown();
  }
  // With no animation playing this gives an empty string, so a comparison fails plainly instead of
  // reading an empty optional.
  static std::string playing(const CheckboxThingie& box) { return box.animation->get_name().value_or(""); }
  Ref<FlxSprite> tracked;
};

TEST_F(FollowWidgetsTest, AttachedSpriteCentresAddsAndCopiesByItsFlags) {
  auto icon = shown(make<AttachedSprite>());
  icon->makeGraphic(50, 30, 0xFF00FF00u);
  // A new one is fixed on the screen and stays where it is put.
  EXPECT_EQ(icon->scrollFactor->get_x(), 0);
  EXPECT_EQ(icon->scrollFactor->get_y(), 0);
  // With no sprTracker set yet, a step must not move the sprite.
  icon->setPosition(7, 9);
  step();
  EXPECT_EQ(icon->get_x(), 7);

  icon->sprTracker = tracked;
  icon->centerX = true;
  icon->xAdd = 10;
  icon->yAdd = -5;
  icon->alphaMult = 0.5;
  tracked->set_alpha(0.5);
  tracked->set_angle(30);
  tracked->scrollFactor->set(0.5, 1);
  tracked->set_visible(false);
  step();
  EXPECT_EQ(icon->get_x(), 185);  // 100 + 200 / 2 - 50 / 2 + 10
  // centerY is still off, so only yAdd applies: 60 - 5.
  EXPECT_EQ(icon->get_y(), 55);
  // The tracked alpha times alphaMult, 0.5 × 0.5; both are exact in binary, so plain equality
  // holds.
  EXPECT_EQ(icon->get_alpha(), 0.25);
  EXPECT_EQ(icon->get_angle(), 30);
  EXPECT_TRUE(icon->get_visible()) << "visibility is not copied by default";
  EXPECT_EQ(icon->scrollFactor->get_x(), 0.5);
  EXPECT_EQ(icon->scrollFactor->get_y(), 1);
  icon->copyVisible = true;
  icon->centerY = true;
  step();
  EXPECT_FALSE(icon->get_visible());
  // Top 60 plus half the tracked height, less half the icon's height of 30, plus the yAdd of -5.
  EXPECT_EQ(icon->get_y(), 60 + 20 - 15 - 5);

  // Its tracked sprite destroyed: it stays where it stood.
  tracked->destroy();
  // The fixture's reference keeps the destroyed object in memory, so this step runs with the
  // tracker destroyed but not freed.
  step();
  EXPECT_EQ(icon->get_x(), 185);
}

TEST_F(FollowWidgetsTest, AttachedSpriteLoadsAnAnimationOrAStillImage) {
  // The last argument makes "idle" loop, as checked below.
  auto animated = make<AttachedSprite>("checkboxanim", "checkbox finish", std::nullopt, true);
  ASSERT_TRUE(animated->animation->getByName("idle"));
  EXPECT_EQ(animated->animation->get_name(), std::optional<std::string>("idle"));
  EXPECT_TRUE(animated->animation->getByName("idle")->looped);
  auto still = make<AttachedSprite>("alphabet");
  EXPECT_TRUE(still->get_graphic());
  // A prefix that matches no frames must leave the sprite without an "idle" animation, not fail
  // while it is being built.
  auto none = make<AttachedSprite>("checkboxanim", "no such frames");
  EXPECT_FALSE(none->animation->getByName("idle"));
}

TEST_F(FollowWidgetsTest, AttachedTextFollowsWithItsOffsetsAndHidesWithTheTrackedSprite) {
  auto label = shown(make<AttachedText>("on", 20, -10, true));
  label->sprTracker = tracked;
  label->set_alpha(0.8);
  tracked->set_alpha(0.3);
  step();
  // 100 + 20 across and 60 - 10 down.
  EXPECT_EQ(label->get_x(), 120);
  EXPECT_EQ(label->get_y(), 50);
  EXPECT_EQ(label->member(0)->get_x(), 120) << "the letters move with the text";
  EXPECT_NEAR(label->get_alpha(), 0.8, 1e-12) << "alpha is not copied by default";
  tracked->set_visible(false);
  step();
  EXPECT_FALSE(label->get_visible());
  EXPECT_FALSE(label->member(0)->get_visible());
  label->copyAlpha = true;
  tracked->set_visible(true);
  step();
  EXPECT_NEAR(label->get_alpha(), 0.3, 1e-12);
}

TEST_F(FollowWidgetsTest, TrackerTextCentresAndTakesOffTheDrawOffsetInEitherOrder) {
  auto value = shown(make<TrackerFlxText>("42", 5, 7, 16));
  value->sprTracker = tracked;
  // Different values on the two axes, neither zero, show which position takes the offset off.
  tracked->offset->set(12, 8);
  value->centerX = true;
  step();
  // Centring last sets x outright: exactly centred whatever the offset.
  const double centred = 100 + 200 / 2.0 - value->get_width() / 2;
  // Centring replaces the x worked out before it, so the xAdd of 5 is lost along with the offset
  // of 12.
  EXPECT_DOUBLE_EQ(value->get_x(), centred);
  // Only x is centred; y still takes yAdd and the draw offset, 60 + 7 - 8 = 59.
  EXPECT_EQ(value->get_y(), 60 + 7 - 8);
  value->isOffsetsCenter = true;
  step();
  // With isOffsetsCenter the offset comes off after centring, so the 12 counts again.
  EXPECT_DOUBLE_EQ(value->get_x(), centred - 12);
  value->copyWidth = true;
  step();
  EXPECT_EQ(value->get_fieldWidth(), 200);
  tracked->set_visible(false);
  step();
  EXPECT_FALSE(value->get_visible());
}

TEST_F(FollowWidgetsTest, CheckBoxStartsSettledAndAnimatesEachChangeOnce) {
  Ref<FlxAtlasFrames> atlas = Paths::getSparrowAtlas("checkboxanim");
  ASSERT_TRUE(atlas);
  const double firstWidth = atlas->frames[0]->sourceSize->get_x();

  auto on = shown(make<CheckboxThingie>(0, 0, true));
  EXPECT_EQ(playing(*on), "checked");
  EXPECT_EQ(on->offset->get_x(), 3);
  EXPECT_EQ(on->offset->get_y(), 12);
  // The width comes from the atlas's first frame at 0.9 scale, rounded down, even though "checked"
  // is playing.
  EXPECT_EQ(on->get_width(), std::floor(firstWidth * 0.9));
  EXPECT_EQ(on->get_antialiasing(), ClientPrefs::globalAntialiasing);

  auto box = shown(make<CheckboxThingie>(0, 0, false));
  EXPECT_EQ(playing(*box), "unchecked");
  EXPECT_EQ(box->offset->get_y(), 2);
  box->set_daValue(true);
  EXPECT_EQ(playing(*box), "checking");
  EXPECT_EQ(box->offset->get_x(), 34);
  EXPECT_EQ(box->offset->get_y(), 25);
  steps(4);  // past its first frame (24 a second)
  const int32_t at = box->animation->get_curAnim()->get_curFrame();
  // If the animation were still on frame 0, the check after the repeated set could not tell a
  // restart from no restart.
  ASSERT_GT(at, 0);
  box->set_daValue(true);  // already on its way: nothing restarts
  EXPECT_EQ(box->animation->get_curAnim()->get_curFrame(), at);
  // Reversed mid-way: at once, from the first frame, with its offset.
  box->set_daValue(false);
  EXPECT_EQ(playing(*box), "unchecking");
  EXPECT_EQ(box->animation->get_curAnim()->get_curFrame(), 0);
  EXPECT_EQ(box->offset->get_x(), 25);
  EXPECT_EQ(box->offset->get_y(), 28);
  // The transition ends and the box settles.
  box->set_daValue(true);
  // Long enough for the transition to finish and hand over to the still animation with its own
  // offset.
  steps(60);
  EXPECT_EQ(playing(*box), "checked");
  EXPECT_EQ(box->offset->get_x(), 3);
  box->set_daValue(false);
  steps(60);
  EXPECT_EQ(playing(*box), "unchecked");
  EXPECT_EQ(box->offset->get_x(), 0);
  EXPECT_EQ(box->offset->get_y(), 2);
}

TEST_F(FollowWidgetsTest, CheckBoxFollowsItsLabel) {
  auto box = shown(make<CheckboxThingie>());
  tracked->setPosition(300, 200);
  tracked->set_alpha(0.4);
  box->sprTracker = tracked;
  step();
  // With offsetX untouched the box stands 130 left of the label and 30 below its top: 300 - 130
  // and 200 + 30.
  EXPECT_EQ(box->get_x(), 170);
  EXPECT_EQ(box->get_y(), 230);
  EXPECT_NEAR(box->get_alpha(), 0.4, 1e-12);
  box->offsetX = 5;
  box->copyAlpha = false;
  tracked->set_alpha(1);
  step();
  // offsetX is added to the usual place, 170 + 5.
  EXPECT_EQ(box->get_x(), 175);
  // With copying off the box keeps the last alpha it took, though the label is now at 1.
  EXPECT_NEAR(box->get_alpha(), 0.4, 1e-12);
}

}  // namespace
