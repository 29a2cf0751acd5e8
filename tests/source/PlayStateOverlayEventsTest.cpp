// Chart events that drive the stages' overlays, fired on the real song
// screen of built-in songs: the hint and white-screen texts and their timers
// (each hides after its own time), the colour lists and colour fades, the
// alpha fades and their defaults, the eyes' shake, the story panels under
// their one shared tag, the TV stage's sun and moon, the obby stage's angry
// picture, and that each does nothing on a stage without its sprite.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SongEventsEnv.h"
#include "engine/FlxSprite.h"
#include "engine/addons/display/FlxBackdrop.h"
#include "engine/text/FlxText.h"
#include "source/core/Conductor.h"
#include "source/objects/BGSprite.h"
#include "source/objects/ShakySprite.h"
#include "source/play/stages/ComputerStage.h"
#include "source/play/stages/ObbyStage.h"
#include "source/play/stages/TowerStage.h"
#include "source/play/stages/TvStage.h"
#include "tests/fixtures/TraceCapture.h"
#include "tests/source/StageOf.h"

namespace overlay_events_test {

// Alpha of a sprite that counts as hidden. The events set this tiny value rather than 0, and
// EXPECT_DOUBLE_EQ tells the two apart, so an event that set a plain 0 would fail these checks.
constexpr double kHidden = 0.000001;
// Ten times smaller than kHidden: the hint and white-screen texts hide at their own value, so the
// two constants can't be swapped in the checks.
constexpr double kTextHidden = 0.0000001;

// Fixture for events fired on an opened song. Its after() gives seconds and reads the step length
// at the call, so the same number of steps follows the tempo then in force.
class PlayStateOverlayEventsTest : public SongEventsEnv {
 protected:
  // Game time of `steps` song steps, and a little more so the last step is in.
  double after(double steps) const { return steps * Conductor::stepCrochet / 1000 + 0.05; }
  // Drops the alpha byte, so that a colour can be compared as 0xRRGGBB whatever its top byte
  // holds.
  static uint32_t rgb(const FlxSprite& s) { return s.get_color() & 0xFFFFFFu; }
};

TEST_F(PlayStateOverlayEventsTest, AHintShowsCentredForItsStepsAndAnEmptyOneHidesIt) {
  open("first-light");
  TraceCapture traces;
  fire("Set Hint Text", "Press SPACE to dodge", "4");
  EXPECT_DOUBLE_EQ(screen->hintBG->get_alpha(), 1);
  EXPECT_DOUBLE_EQ(screen->hintText->get_alpha(), 1);
  EXPECT_EQ(screen->hintText->get_text(), "Press SPACE to dodge");
  EXPECT_NEAR(screen->hintText->get_x() + screen->hintText->get_width() / 2, 640, 1e-9) << "centred across the screen";
  EXPECT_TRUE(traces.mentions("for 4 steps")) << "the display time is reported";
  // after() adds 0.05 s, so this stops 0.05 s short of the fourth step's end; the next 0.1 s
  // carries the clock to 0.05 s beyond it. The two runs bracket the moment of hiding.
  run(after(4) - 0.1);
  EXPECT_DOUBLE_EQ(screen->hintText->get_alpha(), 1);
  run(0.1);
  EXPECT_DOUBLE_EQ(screen->hintBG->get_alpha(), kHidden);
  EXPECT_DOUBLE_EQ(screen->hintText->get_alpha(), kTextHidden);
  // A finished timer also has to leave the map, not merely hide the sprites.
  EXPECT_FALSE(screen->modchartTimers.contains("hintTimer"));

  // No time (or one that is no number) shows it until an empty text hides it.
  for (const char* time : {"", "0", "later", "-2", "inf"}) {
    // None of these times may start a timer, so the text must still be up after two seconds. The
    // empty text then hides it again, which gives the next round a hidden start.
    fire("Set Hint Text", "stay", time);
    run(2);
    EXPECT_DOUBLE_EQ(screen->hintText->get_alpha(), 1) << time;
    fire("Set Hint Text", "", "");
    EXPECT_DOUBLE_EQ(screen->hintBG->get_alpha(), kHidden) << time;
    EXPECT_DOUBLE_EQ(screen->hintText->get_alpha(), kTextHidden) << time;
  }
}

TEST_F(PlayStateOverlayEventsTest, TheWhiteScreenShowsItsTextInTheMiddle) {
  open("first-light");
  fire("Set WhiteScreen Text", "HE IS HERE", "0");
  // Only the backing is translucent, at a quarter; the text over it is fully opaque.
  EXPECT_DOUBLE_EQ(screen->whiteScreen->get_alpha(), 0.25);
  EXPECT_DOUBLE_EQ(screen->whiteScreenText->get_alpha(), 1);
  const FlxText& text = *screen->whiteScreenText;
  EXPECT_NEAR(text.get_x() + text.get_width() / 2, 640, 1e-9);
  EXPECT_NEAR(text.get_y() + text.get_height() / 2, 360, 1e-9);
  fire("Set WhiteScreen Text", "", "");
  EXPECT_DOUBLE_EQ(screen->whiteScreen->get_alpha(), kHidden);
  EXPECT_DOUBLE_EQ(screen->whiteScreenText->get_alpha(), kTextHidden);
}

TEST_F(PlayStateOverlayEventsTest, HintAndWhiteScreenEachHideAfterTheirOwnTime) {
  open("first-light");
  fire("Set Hint Text", "hint", "8");
  fire("Set WhiteScreen Text", "white", "2");
  run(after(2));
  EXPECT_DOUBLE_EQ(screen->whiteScreenText->get_alpha(), kTextHidden) << "the white screen after its 2 steps";
  EXPECT_DOUBLE_EQ(screen->hintText->get_alpha(), 1);
  // Together with the run above this makes 8 steps and 0.1 s since both events, just past the
  // hint's own time.
  run(after(6));
  EXPECT_DOUBLE_EQ(screen->hintText->get_alpha(), kTextHidden) << "the hint after its own 8, not shown for good";
  EXPECT_TRUE(screen->modchartTimers.empty());

  // A new hint replaces the pending one's time.
  fire("Set Hint Text", "first", "2");
  fire("Set Hint Text", "second", "8");
  // Four steps lie past the first hint's 2 but short of the second's 8. Had the first timer
  // survived, it would have hidden the new text by now.
  run(after(4));
  EXPECT_DOUBLE_EQ(screen->hintText->get_alpha(), 1);
  EXPECT_EQ(screen->hintText->get_text(), "second");
}

TEST_F(PlayStateOverlayEventsTest, ColourListsReadUpToThreeClampedChannelsFullWhenAbsent) {
  struct Case {
    const char* list;
    uint32_t colour;
  };
  // Each channel becomes one byte: 300 is cut to 255 (FF), -20 to 0 and 128 is 80. In the third
  // list 0x10 stays 10, 32 is 20 and the absent blue is FF. "12abc" counts as its leading 12,
  // which is 0C.
  const Case cases[] = {
      {"", 0x00FFFFu},             // red unreadable (0), green and blue absent (255)
      {"300,-20,128", 0xFF0080u},  // clamped
      {"0x10, 32", 0x1020FFu},     // hexadecimal, leading blank skipped
      {"12abc,7,7", 0x0C0707u},
  };
  open("static-signal");
  TvStage* tv = stageOf<TvStage>(*screen);
  // Stops the test here if the song has another stage, before the null pointer is used below.
  ASSERT_TRUE(tv);
  for (const Case& c : cases) {
    // Both "0" and an empty duration must set the colour at once: no frame runs between the event
    // and its check.
    fire("Tween BG Colour", c.list, "0");
    EXPECT_EQ(rgb(*tv->screenBG), c.colour) << c.list;
    fire("Tween BG Text Colour", c.list, "");
    EXPECT_EQ(rgb(*tv->scrollText), c.colour) << c.list;
  }
  // Still the last list's 0x0C0707. It serves twice, as the value a rejected list must leave alone
  // and as the start of the fade below.
  const uint32_t kept = rgb(*tv->screenBG);
  fire("Tween BG Colour", "1,2,3,4", "0");
  EXPECT_EQ(rgb(*tv->screenBG), kept) << "four parts: nothing";

  fire("Tween BG Colour", "255,0,0", "4");
  // Exactly two of the four steps, so the colour must have left its start without reaching red.
  run(after(2) - 0.05);
  EXPECT_NE(rgb(*tv->screenBG), kept);
  EXPECT_NE(rgb(*tv->screenBG), 0xFF0000u) << "still on its way";
  run(after(2));
  EXPECT_EQ(rgb(*tv->screenBG), 0xFF0000u);
  EXPECT_FALSE(screen->modchartTweens.contains("bgColourTween"));
}

TEST_F(PlayStateOverlayEventsTest, TheBlackScreenTakesItsColourAndAlpha) {
  open("bitrate");
  ComputerStage* computer = stageOf<ComputerStage>(*screen);
  ASSERT_TRUE(computer);
  ASSERT_TRUE(computer->blackScreen);
  TraceCapture traces;
  fire("Tween BlackScreen Colour", "255,0,0", "0");
  // Compared with its alpha byte, unlike the rgb() checks: the colour has to be opaque red.
  EXPECT_EQ(computer->blackScreen->get_color(), 0xFFFF0000u);
  // As a signed 32-bit number 0xFFFF0000 is -65536, and that is the text looked for.
  EXPECT_TRUE(traces.mentions(std::to_string(static_cast<int32_t>(0xFFFF0000u)))) << "reported as a signed number";

  fire("Tween BlackScreen Alpha", "0.5", "4");
  run(after(4));
  EXPECT_DOUBLE_EQ(computer->blackScreen->get_alpha(), 0.5);
  fire("Tween BlackScreen Alpha", "", "");
  EXPECT_DOUBLE_EQ(computer->blackScreen->get_alpha(), 1) << "fully shown at once by default";
  fire("Tween BlackScreen Alpha", "0", "soon");
  EXPECT_DOUBLE_EQ(computer->blackScreen->get_alpha(), 0) << "a duration that is no number: at once";
}

TEST_F(PlayStateOverlayEventsTest, TheTvStagesTextEyesAndTheirShake) {
  open("static-signal");
  TvStage* tv = stageOf<TvStage>(*screen);
  ASSERT_TRUE(tv);
  fire("Tween BG Text Alpha", "", "");
  // With no duration given the text still takes a moment to fade, so a short run comes before the
  // check; the explicit "0" below needs none.
  run(0.05);
  EXPECT_NEAR(tv->scrollText->get_alpha(), kHidden, 1e-12) << "hidden by default, practically at once";
  fire("Tween BG Text Alpha", "0.8", "0");
  EXPECT_DOUBLE_EQ(tv->scrollText->get_alpha(), 0.8);

  fire("Tween Eye Alpha", "1", "2");
  run(after(2));
  EXPECT_DOUBLE_EQ(tv->leftEye->get_alpha(), 1);
  EXPECT_DOUBLE_EQ(tv->rightEye->get_alpha(), 1);

  fire("Tween Eye Shake", "12", "0");
  // One eye is read across and the other down, so two checks touch both eyes and both axes.
  EXPECT_DOUBLE_EQ(tv->leftEye->shakeXAmt, 12);
  EXPECT_DOUBLE_EQ(tv->rightEye->shakeYAmt, 12);
  fire("Tween Eye Shake", "2", "4");
  run(after(4));
  EXPECT_DOUBLE_EQ(tv->leftEye->shakeXAmt, 2);
  EXPECT_DOUBLE_EQ(tv->rightEye->shakeYAmt, 2);
  fire("Tween Eye Shake", "", "");
  EXPECT_DOUBLE_EQ(tv->leftEye->shakeXAmt, 0) << "no amount: still";
}

TEST_F(PlayStateOverlayEventsTest, APanelShowsAtOnceAndFadesAndTheNextStopsItWhereItIs) {
  open("tower-climb");
  TowerStage* tower = stageOf<TowerStage>(*screen);
  ASSERT_TRUE(tower);
  ASSERT_EQ(tower->panels.size(), 5u);
  FlxSprite& second = *tower->panels[1];
  // The index counts from 0, so "1" is the second panel and "4" the last of the five.
  fire("Panel Event", "1", "8");
  EXPECT_DOUBLE_EQ(second.get_alpha(), 1);
  // Four of the eight steps. The wide bounds only ask that the fade is under way, and the exact
  // alpha is kept for the check after the next panel's event.
  run(after(4) - 0.05);
  const double halfWay = second.get_alpha();
  EXPECT_GT(halfWay, 0.3);
  EXPECT_LT(halfWay, 0.7);
  fire("Panel Event", "2", "8");
  EXPECT_DOUBLE_EQ(tower->panels[2]->get_alpha(), 1) << "shown at once";
  run(after(2));
  EXPECT_DOUBLE_EQ(second.get_alpha(), halfWay) << "one tag for every panel";

  // Lets the third panel's fade end before the alphas are noted. The second stays at its half-way
  // value.
  run(after(8));
  std::vector<double> alphas;
  for (const Ref<FlxSprite>& panel : tower->panels) alphas.push_back(panel->get_alpha());
  for (const char* outside : {"5", "-1", "0x7FFFFFFF"}) {
    // A panel that is accepted jumps to full alpha in the event itself, so comparing straight
    // after firing is enough.
    fire("Panel Event", outside, "8");
    for (size_t i = 0; i < alphas.size(); ++i) EXPECT_DOUBLE_EQ(tower->panels[i]->get_alpha(), alphas[i]) << outside;
  }
  fire("Panel Event", "first", "8");
  EXPECT_DOUBLE_EQ(tower->panels[0]->get_alpha(), 1) << "an index that is no number is 0";

  fire("Tween Panel BG Event", "", "");
  EXPECT_DOUBLE_EQ(tower->panelBG->get_alpha(), 1);
  // Here the first value is the length of the backing's fade in steps, not a panel index. All the
  // panels hide at once, including the one stopped half way.
  fire("Finish Panel Event", "4", "");
  for (const Ref<FlxSprite>& panel : tower->panels) EXPECT_DOUBLE_EQ(panel->get_alpha(), kHidden);
  EXPECT_DOUBLE_EQ(tower->panelBG->get_alpha(), 1) << "the backing fades over its steps";
  run(after(4));
  EXPECT_NEAR(tower->panelBG->get_alpha(), kHidden, 1e-12);
}

TEST_F(PlayStateOverlayEventsTest, TheMoonRisesOverTheSecondSetAndTheSunStopsWhereItDrifted) {
  open("static-signal");
  TvStage* tv = stageOf<TvStage>(*screen);
  ASSERT_TRUE(tv);
  fire("Moonlight Moon Event");
  EXPECT_FALSE(tv->tvBG->get_visible());
  EXPECT_FALSE(tv->tvGlow->get_visible());
  EXPECT_TRUE(tv->tvBG2->get_visible());
  EXPECT_TRUE(tv->tvGlow2->get_visible());
  run(after(32));
  EXPECT_DOUBLE_EQ(tv->moon->get_alpha(), 1);

  // Noted before the event, since the drift is measured from wherever the sun stood.
  const double x0 = tv->sun->get_x(), y0 = tv->sun->get_y();
  fire("Moonlight Sun Event 1");
  run(after(62) - 0.05);
  // A tenth of the 620 steps: a tenth of the way right 350 and down 250.
  EXPECT_NEAR(tv->sun->get_x(), x0 + 35, 1);
  EXPECT_NEAR(tv->sun->get_y(), y0 + 25, 1);
  // The position is read after this event and again a second later: equal values show that the
  // drift has stopped, not just that the sun is invisible.
  fire("Moonlight Sun Event 2");
  const double x1 = tv->sun->get_x(), y1 = tv->sun->get_y();
  EXPECT_DOUBLE_EQ(tv->sun->get_alpha(), 0);
  run(1);
  EXPECT_DOUBLE_EQ(tv->sun->get_x(), x1);
  EXPECT_DOUBLE_EQ(tv->sun->get_y(), y1);
}

TEST_F(PlayStateOverlayEventsTest, TheAngryPictureShowsOnTrueInAnyCase) {
  open("obby-dash");
  ObbyStage* obby = stageOf<ObbyStage>(*screen);
  ASSERT_TRUE(obby);
  ASSERT_TRUE(obby->angryTuskel);
  fire("Angry Tuskel Event", "TRUE");
  EXPECT_DOUBLE_EQ(obby->angryTuskel->get_alpha(), 1);
  fire("Angry Tuskel Event", "");
  // An empty value counts as not true and hides the picture again.
  EXPECT_DOUBLE_EQ(obby->angryTuskel->get_alpha(), kHidden);
}

TEST_F(PlayStateOverlayEventsTest, OnAStageWithoutTheirSpritesTheEventsDoNothing) {
  open("first-light");
  // The number of slots before the events, to show that none of them adds a sprite to the screen.
  const int32_t members = screen->slotCount();
  for (const char* event :
       {"Tween BG Colour", "Tween BG Text Colour", "Tween BG Text Alpha", "Tween BlackScreen Alpha",
        "Tween BlackScreen Colour", "Tween Eye Alpha", "Tween Eye Shake", "Panel Event", "Finish Panel Event",
        "Tween Panel BG Event", "Moonlight Moon Event", "Moonlight Sun Event 1", "Moonlight Sun Event 2",
        "Angry Tuskel Event"})
    fire(event, "1", "1");
  // Gives anything the events might have started some frames to act or fail in before the checks.
  run(0.5);
  EXPECT_EQ(screen->slotCount(), members);
  EXPECT_TRUE(screen->modchartTweens.empty());
}

}  // namespace overlay_events_test
