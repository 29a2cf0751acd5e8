// Receptors from the build's note atlas on a running game: where the two
// rows stand once added, which animations each lane gets, that the user's
// lane colour tints "pressed" and "confirm" but never "static", and that the
// reset timer brings a receptor back to rest.

#include <gtest/gtest.h>

#include <string>

#include "GameScreenEnv.h"
#include "engine/FlxG.h"
#include "engine/animation/FlxAnimation.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/math/FlxPoint.h"
#include "runtime/Reflect.h"
#include "source/core/ClientPrefs.h"
#include "source/play/PlayState.h"
#include "source/play/notes/StrumNote.h"
#include "source/shaders/ColorSwap.h"

namespace strumtest {

// Gives an empty string when no animation is current or the current one has no name, so a test can
// compare against "" to say that nothing plays.
std::string playing(const StrumNote& s) {
  const FlxAnimation* cur = s.animation->get_curAnim();
  return cur && cur->name ? *cur->name : std::string();
}

// isPixelStage and SONG are static and outlive a test, so both are put back before the base class
// tears the game down; otherwise a pixel stage or a chart's skin would leak into the next receptor
// built.
class StrumNoteTest : public GameOnPlainScreen {
 protected:
  void TearDown() override {
    PlayState::isPixelStage = false;
    PlayState::SONG.reset();
    GameOnPlainScreen::TearDown();
  }
};

TEST_F(StrumNoteTest, RowsStandHalfAScreenApart) {
  Ref<StrumNote> opponent3 = shown(make<StrumNote>(42, 50, 3, 0));
  opponent3->postAddedToGroup();
  // Spacing of 112 per lane plus a margin of 50: 42 + 336 + 50 = 428 for lane 3 of the opponent's
  // row.
  EXPECT_DOUBLE_EQ(opponent3->get_x(), 42 + 3 * 112 + 50);
  EXPECT_EQ(opponent3->ID, 3);
  Ref<StrumNote> player0 = shown(make<StrumNote>(42, 50, 0, 1));
  // This call, not the constructor, places the receptor and starts "static". The player's row is
  // 640 further right: 42 + 0 + 50 + 640 = 732.
  player0->postAddedToGroup();
  EXPECT_DOUBLE_EQ(player0->get_x(), 732);
  EXPECT_EQ(playing(*player0), "static");
  // A scroll factor of zero keeps the receptor fixed on the screen while the camera scrolls.
  EXPECT_DOUBLE_EQ(player0->scrollFactor->get_x(), 0);
  EXPECT_DOUBLE_EQ(player0->scrollFactor->get_y(), 0);
  EXPECT_EQ(player0->get_texture(), "NOTE_assets");
}

TEST_F(StrumNoteTest, EachLaneHasItsOwnStatesAndAllColours) {
  // The negative lane -2 must get the full set of states too, unlike lane 5 below.
  for (int32_t lane : {0, 1, 2, 3, -2}) {
    Ref<StrumNote> s = make<StrumNote>(0, 0, lane, 1);
    for (const char* name : {"green", "red", "blue", "purple", "static", "pressed", "confirm"})
      EXPECT_TRUE(s->animation->getByName(name)) << lane << " " << name;
    EXPECT_FALSE(s->animation->getByName("pressed")->looped);
    EXPECT_EQ(s->animation->getByName("confirm")->get_frameRate(), 24);
    EXPECT_EQ(s->animation->getByName("static")->get_frameRate(), 30);
  }
  // A lane outside 0 to 3 gets only the colours.
  Ref<StrumNote> odd = make<StrumNote>(0, 0, 5, 1);
  EXPECT_TRUE(odd->animation->getByName("red"));
  EXPECT_FALSE(odd->animation->getByName("static"));
  // This lane has no "confirm", so neither the request nor the update after it may fail or leave a
  // tint.
  odd->playAnim("confirm");
  odd->update(1.0 / 60);
  EXPECT_EQ(odd->colorSwap->get_hue(), 0);
}

TEST_F(StrumNoteTest, FrameStaysCentredWhateverPlays) {
  Ref<StrumNote> s = make<StrumNote>(0, 0, 2, 1);
  for (const char* anim : {"static", "pressed", "confirm"}) {
    s->playAnim(anim, true);
    // The offset is half of what the frame exceeds the hitbox by, so a frame 150 wide over a width
    // of 110 would give 20. It has to follow each animation's own frame size, or the receptor
    // would jump when the state changes.
    EXPECT_DOUBLE_EQ(s->offset->get_x(), (s->frameWidth - s->get_width()) / 2) << anim;
    EXPECT_DOUBLE_EQ(s->offset->get_y(), (s->frameHeight - s->get_height()) / 2) << anim;
    EXPECT_DOUBLE_EQ(s->origin->get_x(), s->frameWidth * 0.5) << anim;
    EXPECT_DOUBLE_EQ(s->origin->get_y(), s->frameHeight * 0.5) << anim;
  }
}

TEST_F(StrumNoteTest, UserColourTintsPressedAndConfirmOnly) {
  // Entry 2 belongs to lane 2. The stored hue is in degrees and the other two in percent, while
  // the shader takes fractions: 180 / 360 = 0.5, -50 / 100 = -0.5 and 25 / 100 = 0.25.
  ClientPrefs::arrowHSV.setAt(2, Dynamic::array({Dynamic(180), Dynamic(-50), Dynamic(25)}));
  Ref<StrumNote> s = make<StrumNote>(0, 0, 2, 1);
  s->playAnim("static");
  EXPECT_EQ(s->colorSwap->get_hue(), 0);
  for (const char* anim : {"pressed", "confirm"}) {
    s->playAnim(anim, true);
    EXPECT_DOUBLE_EQ(s->colorSwap->get_hue(), 0.5) << anim;
    EXPECT_DOUBLE_EQ(s->colorSwap->get_saturation(), -0.5) << anim;
    EXPECT_DOUBLE_EQ(s->colorSwap->get_brightness(), 0.25) << anim;
  }
  // Going back to rest has to clear the tint that "confirm" has just set, not merely leave it
  // unchanged.
  s->playAnim("static");
  EXPECT_EQ(s->colorSwap->get_hue(), 0);
  EXPECT_EQ(s->colorSwap->get_brightness(), 0);
}

TEST_F(StrumNoteTest, ResetTimerReturnsToRestAndDropsTheTint) {
  ClientPrefs::arrowHSV.setAt(0, Dynamic::array({Dynamic(90), Dynamic(0), Dynamic(0)}));
  Ref<StrumNote> s = make<StrumNote>(0, 0, 0, 0);
  s->playAnim("confirm", true);
  // The timer counts down in seconds: the first update leaves about 0.05, so "confirm" and its hue
  // of 90 / 360 = 0.25 stay. The second uses up the rest, and the timer must then read exactly 0,
  // with no rounding remainder.
  s->resetAnim = 0.15;
  s->update(0.1);
  EXPECT_EQ(playing(*s), "confirm");
  EXPECT_DOUBLE_EQ(s->colorSwap->get_hue(), 0.25);
  s->update(0.05);
  EXPECT_EQ(playing(*s), "static");
  EXPECT_EQ(s->resetAnim, 0);
  EXPECT_EQ(s->colorSwap->get_hue(), 0);
}

TEST_F(StrumNoteTest, TextureReloadsOnlyOnChangeAndKeepsItsAnimation) {
  Ref<StrumNote> s = make<StrumNote>(0, 0, 1, 1);
  s->playAnim("pressed");
  // Holding a reference keeps the old animation alive after a reload, so a new one cannot reuse
  // its address and the pointer comparisons below stay meaningful.
  Ref<FlxAnimation> before = s->animation->getByName("pressed");
  s->set_texture("NOTE_assets");
  EXPECT_EQ(s->animation->getByName("pressed"), before);
  s->set_texture("HURTNOTE_assets");
  EXPECT_NE(s->animation->getByName("pressed"), before);
  // The reload builds new animation objects, so the one that was playing has to be started again
  // by name.
  EXPECT_EQ(playing(*s), "pressed");
  EXPECT_NE(s->get_graphic()->key.find("HURTNOTE_assets"), std::string::npos);
  // A missing skin leaves a receptor with nothing to play, and no crash.
  s->set_texture("no-such-skin");
  s->playAnim("confirm");
  s->update(1.0 / 60);
  EXPECT_EQ(playing(*s), "");
}

TEST_F(StrumNoteTest, PixelStageReceptorsUseTheSheetsCells) {
  // Set before the receptors are made, since the constructor already chooses the sheet and its
  // animations by this flag.
  PlayState::isPixelStage = true;
  for (int32_t lane = 0; lane < 4; ++lane) {
    Ref<StrumNote> s = make<StrumNote>(0, 0, lane, 1);
    // A sheet of 68 x 85: cells of 17 x 17, drawn 102 wide.
    EXPECT_DOUBLE_EQ(s->get_width(), 102) << lane;
    EXPECT_NE(s->get_graphic()->key.find("pixelUI/NOTE_assets"), std::string::npos);
    // Lane 2 is the exception: its "confirm" runs at half the rate of the other lanes.
    EXPECT_EQ(s->animation->getByName("confirm")->get_frameRate(), lane == 2 ? 12 : 24) << lane;
    EXPECT_EQ(s->animation->getByName("pressed")->get_frameRate(), 12) << lane;
    s->playAnim("static");
    EXPECT_EQ(s->animation->get_frameIndex(), lane) << "the first row holds the receptors at rest";
    s->playAnim("confirm");
    // With 68 / 17 = 4 cells in a row, frame 12 + lane is that lane's column in the fourth row,
    // for example 14 for lane 2.
    EXPECT_EQ(s->animation->get_frameIndex(), 12 + lane);
  }
}

TEST_F(StrumNoteTest, ChartArrowSkinOfTwoOrMoreCharacters) {
  struct Case {
    std::optional<std::string> skin;
    const char* texture;
  };
  // An absent, empty or one-character skin falls back to the default texture; only the last case
  // is long enough to be used.
  for (const Case& c : {Case{std::nullopt, "NOTE_assets"}, Case{std::string(""), "NOTE_assets"},
                        Case{std::string("X"), "NOTE_assets"}, Case{std::string("HURTNOTE_assets"), "HURTNOTE_assets"}}) {
    // The chart is replaced before each receptor is made, because the skin is read during
    // construction.
    PlayState::SONG = ChartData();
    PlayState::SONG->arrowSkin = c.skin;
    EXPECT_EQ(make<StrumNote>(0, 0, 0, 0)->get_texture(), c.texture) << c.skin.value_or("(absent)");
  }
}

TEST_F(StrumNoteTest, UpdateBeforeAnyAnimationIsHarmless) {
  Ref<StrumNote> s = make<StrumNote>(0, 0, 0, 0);
  s->update(1.0 / 60);
  EXPECT_EQ(playing(*s), "");
}

TEST_F(StrumNoteTest, ReachableByName) {
  const std::vector<Dynamic> args{Dynamic(10.0), Dynamic(20.0), Dynamic(1), Dynamic(1)};
  Ref<Object> made = Reflect::createInstance("StrumNote", args);
  // The cast gives a plain pointer into the object that `made` owns, so `made` has to outlive its
  // use.
  auto* s = dynamic_cast<StrumNote*>(made.get());
  ASSERT_TRUE(s);
  Reflect::callMethod(Dynamic(made), "postAddedToGroup");
  // Lane 1 in the player's row: 10 + 112 + 50 + 640 = 812.
  EXPECT_DOUBLE_EQ(s->get_x(), 10 + 112 + 50 + 640);
  // Setting the field by name has to run the texture setter, as the changed graphic below shows;
  // storing the string alone would leave the old image.
  Reflect::setField(Dynamic(made), "texture", Dynamic("HURTNOTE_assets"));
  EXPECT_NE(s->get_graphic()->key.find("HURTNOTE_assets"), std::string::npos);
  EXPECT_DOUBLE_EQ(Reflect::field(Dynamic(made), "direction").asNumber(), 90);
}

}  // namespace strumtest
