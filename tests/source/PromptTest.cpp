// The confirmation box over a screen, answered by real mouse clicks.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/FlxG.h"
#include "engine/FlxSprite.h"
#include "engine/text/FlxText.h"
#include "engine/ui/FlxButton.h"
#include "platform/BitmapData.h"
#include "source/screens/MusicBeatState.h"
#include "source/screens/Prompt.h"
#include "tests/fixtures/SdlEvents.h"
#include "tests/source/TitleOnWindowEnv.h"

namespace {

// Drives a confirmation box through the event queue instead of calling its handlers. Each test
// lays a box over the fixture's open screen with `show`, then checks the outcome from outside:
// callback counters, the screen's `subState`, and the box's positions and pixels. Clicks and
// openings advance by whole frames, so a check has to come after the frames that carry its effect.
class PromptTest : public TitleOnWindowEnv {
 protected:
  void SetUp() override {
    TitleOnWindowEnv::SetUp();
    // A skip raised in the base set-up returns only from that function, so without this check a
    // screen would still be opened on a skipped test.
    if (IsSkipped()) return;
    screen = open(make<MusicBeatState>());
  }
  void TearDown() override {
    // Dropped before the base tears down, so the fixture's own reference doesn't keep the screen
    // alive past that point.
    screen = nullptr;
    TitleOnWindowEnv::TearDown();
  }
  Ref<Prompt> show(Ref<Prompt> prompt) {
    screen->openSubState(prompt);
    frames(2);
    return prompt;
  }
  // A left click in the middle of `object`.
  void click(FlxObject& object) {
    const int x = int(object.get_x() + object.get_width() / 2), y = int(object.get_y() + object.get_height() / 2);
    // Move, press and release each get a frame of their own, so the button sees the pointer arrive
    // before the press, and the press before the release.
    push({bt_test::mouseMotionEvent(x, y)});
    frame();
    push({bt_test::mouseButtonEvent(SDL_MOUSEBUTTONDOWN, x, y)});
    frame();
    push({bt_test::mouseButtonEvent(SDL_MOUSEBUTTONUP, x, y)});
    frame();
  }
  Ref<MusicBeatState> screen;
};

TEST_F(PromptTest, AClickRunsThatButtonsCallbackOnceAndCloses) {
  for (const bool accept : {true, false}) {
    SCOPED_TRACE(accept ? "accept" : "cancel");
    int accepted = 0, cancelled = 0;
    Ref<Prompt> prompt = show(make<Prompt>(std::string("Clear the chart?"), 0, [&] { ++accepted; },
                                           [&] { ++cancelled; }));
    ASSERT_EQ(screen->subState, prompt);
    FlxButton& button = accept ? *prompt->buttonAccept : *prompt->buttonNo;
    click(button);
    frames(2);
    EXPECT_EQ(accepted, accept ? 1 : 0);
    EXPECT_EQ(cancelled, accept ? 0 : 1);
    EXPECT_FALSE(screen->subState) << "the box closed itself";
    click(button);  // the box is gone: nothing answers again
    // The sum also catches a second click that reaches the other callback.
    EXPECT_EQ(accepted + cancelled, 1);
  }
}

TEST_F(PromptTest, AcceptingAtOnceBuildsNothing) {
  for (const bool withCallback : {true, false}) {
    SCOPED_TRACE(withCallback ? "with an accept callback" : "without one");
    int accepted = 0, cancelled = 0;
    Prompt::Callback onAccept = nullptr;
    // Without this assignment the callback stays null, so the second round checks that accepting
    // copes with having nothing to call.
    if (withCallback) onAccept = [&] { ++accepted; };
    Ref<Prompt> prompt = show(make<Prompt>(std::string("Proceed?"), 0, onAccept, [&] { ++cancelled; }, true));
    EXPECT_EQ(accepted, withCallback ? 1 : 0);
    EXPECT_EQ(cancelled, 0);
    EXPECT_FALSE(prompt->panel) << "nothing was shown";
    EXPECT_FALSE(screen->subState);
  }
}

TEST_F(PromptTest, TheBoxIsCentredWithItsButtonsOnThePanelsFoot) {
  const std::string longMessage = "This action will clear current progress.\n\nProceed? " + std::string(200, 'x');
  Ref<Prompt> prompt = show(make<Prompt>(longMessage, 0, nullptr, nullptr, false, std::nullopt, std::nullopt));
  // Centred on 1280 x 720, 490 and 285 mean a panel of 300 x 150; 489 and 277.5 below mean a
  // backing of 302 x 165.
  EXPECT_EQ(prompt->panel->get_x(), 490);
  EXPECT_EQ(prompt->panel->get_y(), 285);
  EXPECT_EQ(prompt->panelbg->get_x(), 489);
  EXPECT_EQ(prompt->panelbg->get_y(), 277.5);
  const double w = prompt->buttonNo->get_width();
  // Both buttons shift from the centre by the cancel button's width over 1.5: at a width of 90,
  // that is 60 pixels each way.
  EXPECT_EQ(prompt->buttonAccept->get_x(), (1280 - prompt->buttonAccept->get_width()) / 2 - w / 1.5);
  EXPECT_EQ(prompt->buttonNo->get_x(), (1280 - w) / 2 + w / 1.5);
  // The panel's foot is at 285 + 150 = 435, so the buttons start 30 pixels above it.
  EXPECT_EQ(prompt->buttonAccept->get_y(), 405);
  EXPECT_EQ(prompt->buttonNo->get_y(), 405);
  EXPECT_EQ(prompt->buttonAccept->get_text().value_or(""), "OK") << "a missing label falls back";
  EXPECT_EQ(prompt->buttonNo->get_text().value_or(""), "CANCEL");
  // The long message wraps in its 300-pixel field, centred on the screen
  // whatever the panel's height.
  EXPECT_EQ(prompt->messageText->get_width(), 300);
  EXPECT_EQ(prompt->messageText->get_x(), 490);
  // Taller than the panel, so the text has to start above the panel's top edge to be centred.
  EXPECT_GT(prompt->messageText->get_height(), 150);
  EXPECT_NEAR(prompt->messageText->get_y(), (720 - prompt->messageText->get_height()) / 2, 0.5);
}

// Each corner is a quarter circle of radius 10: its outer row and column
// stay clear, and the four corners mirror each other.
TEST_F(PromptTest, CornersAreRoundAndMirrored) {
  Ref<Prompt> prompt = show(make<Prompt>(std::string("Round?")));
  for (FlxSprite* sprite : {prompt->panel.get(), prompt->panelbg.get()}) {
    Ref<platform::BitmapData> px = sprite->get_pixels();
    ASSERT_TRUE(px);
    const int w = px->width(), h = px->height();
    // Sampled from each sprite's own middle, so the two may differ in colour.
    const uint32_t colour = px->getPixel32(w / 2, h / 2);
    SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
    // (column, row) in the top-left corner: filled or clear.
    struct Pixel {
      int x, y;
      bool filled;
    };
    // Neighbouring pairs pin the edge: row 1 is clear at column 7 and filled from 8, row 2 turns
    // between 5 and 6.
    const Pixel topLeft[] = {{0, 0, false}, {9, 0, false}, {0, 9, false}, {8, 1, true}, {7, 1, false},
                             {1, 8, true},  {1, 7, false}, {2, 6, true},  {3, 5, true}, {2, 5, false},
                             {5, 3, true},  {4, 3, false}, {6, 2, true},  {5, 2, false}, {9, 9, true}};
    for (const Pixel& p : topLeft) {
      SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
      const uint32_t want = p.filled ? colour : 0;
      EXPECT_EQ(px->getPixel32(p.x, p.y), want) << "top left";
      // The last column is w - 1, so in a 300-pixel image column 8 mirrors to 291.
      EXPECT_EQ(px->getPixel32(w - 1 - p.x, p.y), want) << "top right";
      EXPECT_EQ(px->getPixel32(p.x, h - 1 - p.y), want) << "bottom left";
      EXPECT_EQ(px->getPixel32(w - 1 - p.x, h - 1 - p.y), want) << "bottom right";
    }
  }
}

}  // namespace
