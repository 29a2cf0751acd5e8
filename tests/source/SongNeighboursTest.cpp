// What the song screen uses of its neighbours that come with it: the
// platform stage's time bar (its easing and clip on the build's images), the
// gate that points the asset lookup at the coming song's level, and the
// dialogue box every song builds (its backdrop timer belongs to it).

#include <gtest/gtest.h>

#include <cmath>

#include "GameScreenEnv.h"
#include "engine/FlxG.h"
#include "engine/math/FlxRect.h"
#include "engine/util/FlxTimer.h"
#include "source/core/Paths.h"
#include "source/data/StageData.h"
#include "source/hud/NewTimer.h"
#include "source/play/LoadingState.h"
#include "source/play/overlays/DialogueBox.h"
#include "tests/fixtures/TraceCapture.h"

namespace {

class SongNeighboursTest : public GameOnPlainScreen {};

TEST_F(SongNeighboursTest, TimeBarEasesTowardsItsPercentAndClipsTheFill) {
  Ref<NewTimer> bar = shown(make<NewTimer>());
  ASSERT_TRUE(bar->overlay && bar->underlay);
  const int32_t width = bar->overlay->frameWidth;
  ASSERT_GT(width, 0) << "the build's time-bar image";
  // Centred at the bottom, 16 pixels above the edge; the background under it.
  EXPECT_DOUBLE_EQ(bar->overlay->get_x(), (1280 - width) * 0.5);
  EXPECT_DOUBLE_EQ(bar->overlay->get_y(), 720.0 - bar->overlay->frameHeight - 16);
  EXPECT_DOUBLE_EQ(bar->underlay->get_x(), bar->overlay->get_x());

  struct Case {
    double from, percent, elapsed, shown;
  } cases[] = {
      {1, 0.5, 1.0 / 60, 0.875},  // a quarter of the way per 1/60 s
      {1, 0.5, 0.1, 0.5},         // a long frame lands on the target
      {0.2, 1.3, 0.2, 1},         // above 1 fills the bar
      {0.8, -0.2, 0.2, 0},        // below 0 empties it
  };
  for (const Case& c : cases) {
    bar->lerpVal = c.from;
    bar->percent = c.percent;
    bar->update(c.elapsed);
    EXPECT_NEAR(bar->lerpVal, c.shown, 1e-12) << c.percent << " after " << c.elapsed;
    ASSERT_TRUE(bar->overlay->get_clipRect());
    EXPECT_NEAR(bar->overlay->get_clipRect()->width, c.shown * width, 1e-9);
    EXPECT_DOUBLE_EQ(bar->overlay->get_clipRect()->height, bar->overlay->frameHeight);
  }

  // Scripts write these numbers: one that is no number never blanks the bar.
  const double nan = std::nan("");
  bar->lerpVal = 0.5;
  bar->percent = nan;
  bar->update(1.0 / 60);
  EXPECT_DOUBLE_EQ(bar->lerpVal, 0.5);
  EXPECT_NEAR(bar->overlay->get_clipRect()->width, 0.5 * width, 0.5);
  bar->percent = 0.25;
  bar->lerpVal = nan;
  bar->update(1.0 / 60);
  EXPECT_DOUBLE_EQ(bar->lerpVal, 0.25);
  EXPECT_NEAR(bar->overlay->get_clipRect()->width, 0.25 * width, 0.5);
}

TEST_F(SongNeighboursTest, LoadingGateUsesTheForcedLevelOnceThenShared) {
  TraceCapture traces;
  Ref<FlxState> target = make<MusicBeatState>();
  StageData::forceNextDirectory = std::string("Week1");
  EXPECT_EQ(LoadingState::getNextState(target).get(), target.get());
  EXPECT_EQ(Paths::currentLevel.value_or(""), "week1");
  EXPECT_TRUE(traces.mentions("Setting asset folder to Week1"));
  EXPECT_FALSE(StageData::forceNextDirectory.has_value());
  LoadingState::getNextState(target);
  EXPECT_EQ(Paths::currentLevel.value_or(""), "shared");
  EXPECT_TRUE(traces.mentions("Setting asset folder to shared"));
}

TEST_F(SongNeighboursTest, DialogueBoxBackdropFadesInAndStopsWithTheBox) {
  Ref<DialogueBox> box = make<DialogueBox>(false, std::vector<std::string>{":dad:hello"});
  ASSERT_TRUE(box->bgFade);
  EXPECT_EQ(box->dialogueList.size(), 1u);
  EXPECT_DOUBLE_EQ(box->bgFade->get_alpha(), 0);
  steps(51);  // 0.85 s: one step of the fade
  EXPECT_NEAR(box->bgFade->get_alpha(), 0.14, 1e-6);
  Ref<FlxSprite> backdrop = box->bgFade;
  box->destroy();
  steps(300);  // the rest of the fade's time: nothing of the box runs on
  EXPECT_NEAR(backdrop->get_alpha(), 0.14, 1e-6);
}

}  // namespace
