// Touches as the program sees them: SDL finger events through the
// application's event pump and update steps of the game loop.

#include "engine/input/touch/FlxTouchManager.h"

#include <string>
#include <vector>

#include "../PointerTestEnv.h"
#include "engine/input/FlxInputState.h"
#include "engine/math/FlxPoint.h"
#include "engine/system/frontEnds/SignalFrontEnd.h"
#include "platform/Stage.h"
#include "platform/TouchEvent.h"

namespace {

// The fixture for tests that feed fingers in with pushFinger and move the game on with step.
// Fingers reach the manager only when events are pumped, so each test chooses how many events fall
// between two steps.
class FlxTouchManagerTest : public PointerTestEnv {
 protected:
  // A 320 × 200 window: a finger at share (x, y) is at (320x, 200y).
  void SetUp() override {
    startGame(320, 200, 320, 200);
    step();
    // Appends without removing duplicates, so a swipe listed in two steps would appear twice here.
    // The listener captures the fixture itself.
    FlxG::signals->postUpdate->add([this] { swipes.insert(swipes.end(), FlxG::swipes.begin(), FlxG::swipes.end()); });
  }
  FlxTouchManager& touches() { return *FlxG::touches; }
  // Keeps the order of the list, so comparing with an expected vector checks order as well as
  // content.
  std::vector<int32_t> ids(const std::vector<Ref<FlxTouch>>& list) {
    std::vector<int32_t> out;
    for (const Ref<FlxTouch>& t : list) out.push_back(t->get_touchPointID());
    return out;
  }
  std::vector<Ref<FlxSwipe>> swipes;  // every swipe any step saw
};

}  // namespace

// Follows one touch object through its whole life: started in the first step, held in the second,
// just released in the third, plainly released in the fourth and out of the list in the fifth.
TEST_F(FlxTouchManagerTest, ATapOverSeveralStepsIsStartedReleasedSweptThenPooled) {
  EXPECT_EQ(FlxTouchManager::maxTouchPoints, 2);
  EXPECT_TRUE(touches().list.empty());
  EXPECT_EQ(touches().getFirst(), nullptr);
  EXPECT_TRUE(touches().justStarted().empty());

  // SDL's finger number 501 arrives as touch id 0, at 0.25 × 320 = 80 and 0.5 × 200 = 100.
  pushFinger(SDL_FINGERDOWN, 501, 0.25f, 0.5f, 0.75f);
  step();
  ASSERT_EQ(ids(touches().justStarted()), std::vector<int32_t>{0});
  FlxTouch* touch = touches().getByID(0);
  ASSERT_TRUE(touch);
  EXPECT_EQ(touch->x, 80);
  EXPECT_EQ(touch->y, 100);
  EXPECT_DOUBLE_EQ(touch->pressure, 0.75);
  EXPECT_EQ(touch->justPressedTimeInTicks, game->ticks);
  const int32_t pressTicks = game->ticks;

  pushFinger(SDL_FINGERMOTION, 501, 0.5f, 0.5f, 0.25f);
  step();
  EXPECT_TRUE(touch->get_pressed());
  EXPECT_FALSE(touch->get_justPressed());
  EXPECT_EQ(touch->x, 160);
  EXPECT_DOUBLE_EQ(touch->pressure, 0.25);

  // The lift is reported at (288, 180), but the swipe must end where the last move left the touch:
  // 160 - 80 = 80 pixels from its start.
  pushFinger(SDL_FINGERUP, 501, 0.9f, 0.9f);
  step();
  EXPECT_EQ(ids(touches().justReleased()), std::vector<int32_t>{0});
  EXPECT_EQ(touch->x, 160) << "an end event does not move the touch";
  ASSERT_EQ(swipes.size(), 1u);
  EXPECT_EQ(swipes[0]->ID, 0);
  EXPECT_DOUBLE_EQ(swipes[0]->get_distance(), 80);
  // Ticks are milliseconds and the duration is in seconds, hence the division by 1000.
  EXPECT_DOUBLE_EQ(swipes[0]->get_duration(), (game->ticks - pressTicks) / 1000.0);

  step();
  EXPECT_TRUE(touch->get_released());
  EXPECT_EQ(touches().getByID(0), touch) << "still listed in the plainly released step";
  step();
  EXPECT_EQ(touches().getByID(0), nullptr);
  EXPECT_TRUE(touches().list.empty());
  ASSERT_EQ(touches()._inactiveTouches.size(), 1u);

  // The next finger reuses the pooled touch under its own id.
  pushFinger(SDL_FINGERDOWN, 502, 0.1f, 0.1f);
  // Id 0 is taken by finger 502, so this one gets id 1. The pool held a single touch, which goes
  // to the first finger.
  pushFinger(SDL_FINGERDOWN, 503, 0.2f, 0.2f);
  step();
  EXPECT_EQ(touches().getByID(0), touch);
  EXPECT_EQ(touch->get_touchPointID(), 0);
  EXPECT_EQ(ids(touches().list), (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(touches().getFirst(), touch);
  // The swipe handed out before is not moved by the pooled touch's new press.
  EXPECT_EQ(swipes[0]->startPosition->get_x(), 80);
  // The new press is at (32, 20), so a start point shared with the reused touch would show here.
  EXPECT_EQ(swipes[0]->startPosition->get_y(), 100);
  EXPECT_DOUBLE_EQ(swipes[0]->get_distance(), 80);
}

// Both events wait in the queue before a single step. The press must still get a step of its own,
// so the release is put off to the next one.
TEST_F(FlxTouchManagerTest, ABeginAndEndBetweenTwoStepsIsSeenStartedThenReleased) {
  pushFinger(SDL_FINGERDOWN, 9, 0.5f, 0.25f);
  pushFinger(SDL_FINGERUP, 9, 0.5f, 0.25f);
  step();
  EXPECT_EQ(ids(touches().justStarted()), std::vector<int32_t>{0});
  const int32_t pressTicks = game->ticks;
  step();
  EXPECT_EQ(ids(touches().justReleased()), std::vector<int32_t>{0});
  ASSERT_EQ(swipes.size(), 1u);
  // Its own press: not (0, 0) at tick -1.
  EXPECT_EQ(swipes[0]->startPosition->get_x(), 160);
  EXPECT_EQ(swipes[0]->startPosition->get_y(), 50);
  // The start tick is that of the step that saw the press, not of the one that made the swipe.
  EXPECT_EQ(swipes[0]->_startTimeInTicks(), pressTicks);
}

// Finger 1 is lifted first, yet the swipe of id 1 comes before that of id 0: the order follows the
// age of the touches, not of the lift events.
TEST_F(FlxTouchManagerTest, TwoFingersLiftedInOneStepSwipeNewestFirst) {
  pushFinger(SDL_FINGERDOWN, 1, 0.1f, 0.1f);
  step();
  pushFinger(SDL_FINGERDOWN, 2, 0.2f, 0.2f);
  step();
  pushFinger(SDL_FINGERUP, 1, 0.1f, 0.1f);
  pushFinger(SDL_FINGERUP, 2, 0.2f, 0.2f);
  step();
  ASSERT_EQ(swipes.size(), 2u);
  EXPECT_EQ(swipes[0]->ID, 1);
  EXPECT_EQ(swipes[1]->ID, 0);
  // Filled beforehand with touch 0, so plain appending would give 0, 0, 1.
  std::vector<Ref<FlxTouch>> mine = {touches().list[0]};
  std::vector<Ref<FlxTouch>> got = touches().justReleased(&mine);
  EXPECT_EQ(ids(mine), (std::vector<int32_t>{0, 1})) << "the given array is emptied, then filled";
  EXPECT_EQ(ids(got), ids(mine));
}

TEST_F(FlxTouchManagerTest, FocusLossDropsEveryTouchAtOnce) {
  pushFinger(SDL_FINGERDOWN, 7, 0.5f, 0.5f);
  step();
  step();
  pushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
  // Pumps events without an update step, which shows that the touches are dropped while the focus
  // event is handled.
  app->pumpEvents();
  EXPECT_TRUE(touches().list.empty());
  EXPECT_EQ(touches().getByID(0), nullptr);
  pushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
  // The finger still on the screen moves and lifts: nothing is tracked.
  pushFinger(SDL_FINGERMOTION, 7, 0.6f, 0.6f);
  pushFinger(SDL_FINGERUP, 7, 0.6f, 0.6f);
  step();
  // A second step gives a late release or swipe time to appear before both are ruled out.
  step();
  EXPECT_TRUE(touches().list.empty());
  EXPECT_TRUE(swipes.empty()) << "no release step, no swipe";
  // A new finger is tracked again.
  pushFinger(SDL_FINGERDOWN, 8, 0.5f, 0.5f);
  step();
  EXPECT_EQ(ids(touches().justStarted()), std::vector<int32_t>{0});
}

TEST_F(FlxTouchManagerTest, StageCoordinatesAreTruncatedTowardZeroAndBrokenOnesReadAsZero) {
  Ref<platform::TouchEvent> begin = make<platform::TouchEvent>(platform::TouchEvent::TOUCH_BEGIN, true, false, 4);
  begin->stageX = 10.9;
  begin->stageY = -0.5;
  // Dispatched straight to the stage, so id 4 is used as given and the touch can be found without
  // a step.
  app->stage().dispatchEvent(*begin);
  FlxTouch* t = touches().getByID(4);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->_globalScreenX, 10);
  // Truncation turns -0.5 into 0, where rounding down would give -1.
  EXPECT_EQ(t->_globalScreenY, 0);
  // A driver's NaN does not reach the touch as a wild number.
  pushFinger(SDL_FINGERDOWN, 40, std::nanf(""), 0.5f);
  step();
  FlxTouch* nan = touches().getByID(0);
  ASSERT_TRUE(nan);
  EXPECT_EQ(nan->_globalScreenX, 0);
  // The broken x leaves y alone: 0.5 × 200 = 100.
  EXPECT_EQ(nan->_globalScreenY, 100);
}

TEST_F(FlxTouchManagerTest, ADestroyedManagerTakesNoMoreEvents) {
  // This reference keeps the manager alive for the checks after destroy.
  Ref<FlxTouchManager> manager = FlxG::touches;
  pushFinger(SDL_FINGERDOWN, 1, 0.1f, 0.1f);
  step();
  manager->destroy();
  EXPECT_TRUE(manager->list.empty());
  pushFinger(SDL_FINGERDOWN, 2, 0.2f, 0.2f);
  app->pumpEvents();
  EXPECT_TRUE(manager->list.empty());
}
