// Debugger windows on a game's window: dragged by the title bar and resized
// by the handle under a real pointer (SDL events read by the application's
// pump), kept in their bounds and size limits, brought to the front, closed
// by their button, drawn, and remembered as shown or hidden in the engine's
// save slot.

#include "engine/system/debug/Window.h"

#include <gtest/gtest.h>

#include <string>

#include "DebuggerOnWindow.h"
#include "engine/FlxG.h"
#include "engine/system/debug/DebugGraphics.h"
#include "engine/system/ui/FlxSystemButton.h"
#include "engine/util/FlxSave.h"
#include "engine/util/FlxSharedObject.h"
#include "platform/Bitmap.h"
#include "platform/Event.h"
#include "platform/TextField.h"
#include "tests/fixtures/ReferencePicture.h"

namespace {

using platform::Rectangle;

class WindowTest : public DebuggerOnWindow {
 protected:
  // A window on the debugger, listening once a frame has passed.
  Ref<Window> shown(const std::string& title, double w, double h, bool resizable = true,
                    std::optional<Rectangle> bounds = std::nullopt, bool closable = false) {
    // The frame is needed: the window waits for an enter-frame event with a stage present before
    // it listens to the mouse. Without it the pointer tests would press on a window that hears
    // nothing.
    Ref<Window> win = Window::create(title, nullptr, w, h, resizable, bounds, closable);
    debugger->addChild(win);
    frame();
    return win;
  }
  // The engine's save slot, read again from its file as the next run would.
  void nextRun() {
    // The name is read before the slot is replaced. Closing all shared objects makes the new bind
    // read the file, not the object in memory, and the count goes back to 0 so that the next
    // window takes the first entry again.
    const std::string name = FlxG::save->get_name().value_or("");
    FlxSharedObject::closeAll();
    FlxG::save = make<FlxSave>();
    ASSERT_TRUE(FlxG::save->bind(name));
    Window::windowAmount = 0;
  }
  // Null until a window has made the list, then an array of flags indexed by the window's _id,
  // true for shown.
  Dynamic settings() const { return FlxG::save->data.get("windowSettings"); }
};

// A size asked for, optional bounds, and the whole-pixel size that must result.
struct SizeCase {
  const char* name;
  double width, height;
  std::optional<Rectangle> bounds;
  // Sign and fraction are dropped before the limits apply: -120.7 becomes 120 and 80.2 becomes 80.
  int32_t expectW, expectH;
};

// Sizes at construction: the minimum 50 x 30 applies to any size asked for,
// the bounds' size is the maximum, and a maximum below the minimum wins.
const SizeCase kSizes[] = {
    {"below the minimum", 40, 25, std::nullopt, 50, 30},
    {"magnitudes, truncated", -120.7, 80.2, std::nullopt, 120, 80},
    {"larger than the bounds", 1000, 1000, Rectangle(0, 0, 300, 200), 300, 200},
    {"bounds below the minimum", 100, 100, Rectangle(0, 0, 40, 20), 40, 20},
};

}  // namespace

TEST_F(WindowTest, SizesStayWithinTheLimits) {
  for (const SizeCase& c : kSizes) {
    SCOPED_TRACE(c.name);
    Ref<Window> win = Window::create("sized", nullptr, c.width, c.height, true, c.bounds);
    EXPECT_EQ(win->_width, c.expectW);
    EXPECT_EQ(win->_height, c.expectH);
    EXPECT_DOUBLE_EQ(win->_header->width(), c.expectW);
    // The title bar takes the top 15 pixels and the background the rest: a window raised to 50 x
    // 30 has 15 left for it.
    EXPECT_DOUBLE_EQ(win->_background->height(), c.expectH - 15);
    EXPECT_DOUBLE_EQ(win->_shadow->y(), c.expectH);
    // The handle sits in the bottom-right corner.
    EXPECT_DOUBLE_EQ(win->_handle->x(), c.expectW - 10);
    // The handle is 10 pixels a side, so in a 120 x 80 window it starts at (110, 70).
    EXPECT_DOUBLE_EQ(win->_handle->y(), c.expectH - 10);
  }
  Ref<Window> win = Window::create("resized", nullptr, 100, 100);
  // A later resize follows the same rules as the constructor.
  win->resize(-120.7, 80.2);
  EXPECT_EQ(win->_width, 120);
  EXPECT_EQ(win->_height, 80);
}

TEST_F(WindowTest, AWindowMadeWithoutASizeKeepsItsOnePixelPartsUntilSized) {
  // Without a size no limit is applied yet: the recorded size is 0 x 0 and the parts keep the
  // width they were made with.
  Ref<Window> win = Window::create("unsized");
  EXPECT_EQ(win->_width, 0);
  EXPECT_EQ(win->_height, 0);
  EXPECT_DOUBLE_EQ(win->_header->width(), 1);
  EXPECT_DOUBLE_EQ(win->_header->height(), 15);
  EXPECT_DOUBLE_EQ(win->_background->y(), 15);
  // Applies the limits to the recorded 0 x 0 and so lifts the window to the minimum.
  win->updateSize();
  EXPECT_EQ(win->_width, 50);
  EXPECT_EQ(win->_height, 30);
}

TEST_F(WindowTest, TheTopLeftCornerStaysInTheBounds) {
  // The bounds run from 10 to 210 across and from 20 to 120 down. For a 60 x 40 window the corner
  // may therefore lie between 10 and 150, and between 20 and 80.
  Ref<Window> win = Window::create("bounded", nullptr, 60, 40, true, Rectangle(10, 20, 200, 100));
  win->reposition(-30, 5);
  EXPECT_DOUBLE_EQ(win->x(), 10);
  EXPECT_DOUBLE_EQ(win->y(), 20);
  // Past the far edges: 210 - 60 = 150 and 120 - 40 = 80.
  win->reposition(500, 500);
  EXPECT_DOUBLE_EQ(win->x(), 150);
  EXPECT_DOUBLE_EQ(win->y(), 80);
  // Wider than its bounds: the right edges meet and the left edge is outside.
  win->updateBounds(Rectangle(10, 20, 40, 100));
  win->reposition(12, 30);
  // The bounds now end at 10 + 40 = 50, so the 60 pixel window starts at -10, left of them.
  EXPECT_DOUBLE_EQ(win->x() + win->_width, 50);
  EXPECT_LT(win->x(), 10);
  // New bounds neither resize nor move the window.
  EXPECT_EQ(win->_width, 60);
}

TEST_F(WindowTest, DraggedByItsTitleBar) {
  Ref<Window> win = shown("Drag", 100, 60);
  win->reposition(50, 40);
  // The motion has to come before the press: it marks the pointer as over the title bar, and the
  // press acts on that mark.
  moveTo(53, 43);
  press(53, 43);
  EXPECT_TRUE(win->_dragging);
  // The bar was grabbed 3 pixels in from the corner and this offset is kept: 153 - 3 = 150 and 43
  // - 3 = 40.
  moveTo(153, 43);
  EXPECT_DOUBLE_EQ(win->x(), 150);
  EXPECT_DOUBLE_EQ(win->y(), 40);
  moveTo(163, 93);
  EXPECT_DOUBLE_EQ(win->x(), 160);
  EXPECT_DOUBLE_EQ(win->y(), 90);
  release(163, 93);
  EXPECT_FALSE(win->_dragging);
  // After the release the window no longer follows the pointer.
  moveTo(200, 120);
  EXPECT_DOUBLE_EQ(win->x(), 160);
}

TEST_F(WindowTest, DraggingStopsAtTheBounds) {
  Ref<Window> win = shown("Drag", 100, 60, true, Rectangle(0, 0, kWidth, kHeight));
  win->reposition(50, 40);
  moveTo(53, 43);
  press(53, 43);
  // Without bounds the corner would go to (297, 167). It stops at 320 - 100 = 220 and 180 - 60 =
  // 120, where the window touches both edges.
  moveTo(300, 170);
  EXPECT_DOUBLE_EQ(win->x(), kWidth - 100);
  EXPECT_DOUBLE_EQ(win->y(), kHeight - 60);
  release(300, 170);
}

TEST_F(WindowTest, ResizedByItsHandle) {
  Ref<Window> win = shown("Resize", 100, 60);
  win->reposition(20, 20);
  moveTo(115, 75);  // the handle: the window's (95, 55)
  ASSERT_TRUE(win->_overHandle);
  press(115, 75);
  EXPECT_TRUE(win->_resizing);
  // Moving to the same spot must not change the size, although the pointer is 5 pixels short of
  // the corner.
  moveTo(115, 75);
  EXPECT_EQ(win->_width, 100);
  EXPECT_EQ(win->_height, 60);
  // The 5 pixels between the pointer and the corner are kept: 145 - 20 + 5 = 130 and 95 - 20 + 5 =
  // 80.
  moveTo(145, 95);
  EXPECT_EQ(win->_width, 130);
  EXPECT_EQ(win->_height, 80);
  // The pointer asks for 30 - 20 + 5 = 15 each way, which the minimum raises to 50 x 30.
  moveTo(30, 30);  // never below the minimum size
  EXPECT_EQ(win->_width, 50);
  EXPECT_EQ(win->_height, 30);
  release(30, 30);
  EXPECT_FALSE(win->_resizing);
  // Resizing moves the bottom-right corner only; the top-left one stays where it was.
  EXPECT_DOUBLE_EQ(win->x(), 20);
}

TEST_F(WindowTest, AWindowWithoutAHandleIsNotResized) {
  Ref<Window> win = shown("Fixed", 100, 60, false);
  EXPECT_FALSE(win->_handle);
  // A point inside the 10 x 10 corner where the handle of a resizable window would be.
  moveTo(98, 58);
  press(98, 58);
  moveTo(140, 90);
  EXPECT_EQ(win->_width, 100);
  EXPECT_FALSE(win->_resizing);
  release(140, 90);
}

TEST_F(WindowTest, WithItsParentHiddenTheWindowIgnoresThePointer) {
  Ref<Window> win = shown("Hidden", 100, 60);
  moveTo(5, 5);
  // Makes sure the mark was set first, so that finding it cleared below means something.
  ASSERT_TRUE(win->_overHeader);
  debugger->setVisible(false);
  // The marks are worked out again on motion, so the pointer has to move, by one pixel here, after
  // the parent is hidden.
  moveTo(6, 5);
  EXPECT_FALSE(win->_overHeader);
  EXPECT_FALSE(win->_overHandle);
  press(6, 5);
  EXPECT_FALSE(win->_dragging);
  release(6, 5);
}

TEST_F(WindowTest, APressBringsTheWindowInFrontOfItsSiblings) {
  Ref<Window> lower = shown("Lower", 100, 60);
  Ref<Window> upper = shown("Upper", 100, 60);
  // Moved aside so that the press at (5, 5) lands on the lower window alone.
  upper->reposition(150, 0);
  // The window added later is in front at first, so the press has an order to reverse.
  ASSERT_GT(debugger->getChildIndex(upper.get()), debugger->getChildIndex(lower.get()));
  moveTo(5, 5);
  press(5, 5);
  EXPECT_GT(debugger->getChildIndex(lower.get()), debugger->getChildIndex(upper.get()));
  release(5, 5);
}

TEST_F(WindowTest, TheFirstWindowsMakeTheListOfTenAndTheEleventhStartsHidden) {
  ASSERT_TRUE(FlxG::save->get_isBound());
  // The save folder is new for each test, so no list can be there before the first window.
  ASSERT_TRUE(settings().isNull());
  Ref<Window> first = Window::create("first", nullptr, 60, 40);
  ASSERT_TRUE(settings().isArray());
  EXPECT_EQ(settings().length(), 10);
  for (int32_t i = 0; i < 10; ++i) EXPECT_TRUE(settings().at(i).asBool()) << i;
  EXPECT_TRUE(first->visible());
  EXPECT_EQ(first->_id, 0);
  // These windows are dropped at once, yet each one takes a number: the count goes up with each
  // window made and does not fall when one is freed.
  for (int32_t i = 1; i < 10; ++i) Window::create("more");
  // Number 10 is past the last entry of the list. A missing entry reads as hidden, and the list is
  // not made longer for it.
  Ref<Window> eleventh = Window::create("eleventh");
  EXPECT_EQ(eleventh->_id, 10);
  EXPECT_FALSE(eleventh->visible());
  EXPECT_EQ(settings().length(), 10) << "reading saves nothing";
}

TEST_F(WindowTest, AHiddenWindowStartsHiddenInTheNextRun) {
  Ref<Window> win = Window::create("Watch", nullptr, 60, 40);
  // A toggle button made for the test, to watch the window keep it in step.
  Ref<FlxSystemButton> stand = FlxSystemButton::create(nullptr, nullptr, true);
  win->toggleButton = stand;
  win->toggleVisible();
  EXPECT_FALSE(win->visible());
  // The button counts as toggled while the window is hidden, not while it is shown.
  EXPECT_TRUE(stand->get_toggled());
  EXPECT_FALSE(settings().at(0).asBool());

  // Starts the numbering over, so the new window is number 0 again and reads the flag the first
  // one wrote.
  nextRun();
  Ref<Window> again = Window::create("Watch", nullptr, 60, 40);
  EXPECT_FALSE(again->visible());
  // Showing the window writes its entry again, which the third run then reads.
  again->setVisible(true);
  nextRun();
  EXPECT_TRUE(Window::create("Watch", nullptr, 60, 40)->visible());
}

TEST_F(WindowTest, ClosableWindowsAreNeitherNumberedNorRemembered) {
  Window::create("numbered");
  Ref<Window> closable = Window::create("closable", nullptr, 60, 40, true, std::nullopt, true);
  // The closable window took no number, so the next ordinary one would still be number 1.
  EXPECT_EQ(Window::windowAmount, 1);
  closable->setVisible(false);
  // Hiding the closable window changed neither the numbered window's entry nor the one after it.
  EXPECT_TRUE(settings().at(0).asBool());
  EXPECT_TRUE(settings().at(1).asBool());
}

TEST_F(WindowTest, WithoutABoundSlotNothingIsReadOrWritten) {
  // Replaces the slot bound in SetUp with one that has no name or file behind it.
  FlxG::save = make<FlxSave>();
  Ref<Window> win = Window::create("unbound", nullptr, 60, 40);
  EXPECT_TRUE(win->visible());
  win->setVisible(false);
  EXPECT_FALSE(win->visible());
  // Hiding works on the window alone and leaves no list in the unbound slot's data.
  EXPECT_TRUE(FlxG::save->data.get("windowSettings").isNull());
}

TEST_F(WindowTest, ASlotBoundAfterTheWindowWasMadeGetsTheListOnTheFirstChange) {
  const std::string name = FlxG::save->get_name().value_or("");
  FlxG::save = make<FlxSave>();
  Ref<Window> win = Window::create("early", nullptr, 60, 40);
  // Binding by itself makes no list. The window was made before there was a slot, so its
  // construction could not make one either.
  ASSERT_TRUE(FlxG::save->bind(name));
  ASSERT_TRUE(settings().isNull());
  // The first change makes the ten entries, all shown, and then records this window in entry 0.
  win->setVisible(false);
  ASSERT_TRUE(settings().isArray());
  EXPECT_EQ(settings().length(), 10);
  EXPECT_FALSE(settings().at(0).asBool());
  EXPECT_TRUE(settings().at(1).asBool());
}

TEST_F(WindowTest, ADamagedListIsMadeAnew) {
  // A value of the wrong type counts as no list at all and is replaced by ten shown entries.
  FlxG::save->data.set("windowSettings", Dynamic("not a list"));
  Ref<Window> win = Window::create("repaired", nullptr, 60, 40);
  EXPECT_TRUE(win->visible());
  ASSERT_TRUE(settings().isArray());
  EXPECT_EQ(settings().length(), 10);
  // Entries that are not flags read as hidden.
  FlxG::save->data.set("windowSettings", Dynamic::array({Dynamic("yes"), Dynamic(true)}));
  // Makes the next two windows numbers 0 and 1, to match the two entries just stored: "yes" reads
  // as hidden, true as shown.
  Window::windowAmount = 0;
  EXPECT_FALSE(Window::create("not a flag")->visible());
  EXPECT_TRUE(Window::create("a flag")->visible());
}

TEST_F(WindowTest, TheCloseButtonDestroysTheWindowAndLeavesItInPlace) {
  Ref<Window> win = Window::create("Closable", make<GraphicWatch>(0, 0), 100, 60, true, std::nullopt, true);
  debugger->addChild(win);
  frame();
  ASSERT_TRUE(win->_closeButton);
  // Held separately, because closing the window clears its own reference and the button is
  // compared again afterwards.
  Ref<FlxSystemButton> closeButton = win->_closeButton;
  // Its top-right corner, 3 pixels in from the edges.
  EXPECT_DOUBLE_EQ(closeButton->x(), 100 - 8 - 3);
  EXPECT_DOUBLE_EQ(closeButton->y(), 3);
  // The title starts after the icon: a margin of 5, the icon's 11 pixels and a gap of 2 make 18.
  EXPECT_DOUBLE_EQ(win->_title->x(), 5 + 11 + 2);
  // The button covers 89 to 97 across and 3 to 11 down, so this point is inside it.
  moveTo(92, 6);
  click(92, 6);
  // Destroying a window does not take it off its parent; whoever added it still has to remove it.
  EXPECT_EQ(win->parent(), debugger.get());
  EXPECT_FALSE(win->_header);
  EXPECT_FALSE(win->_title);
  EXPECT_FALSE(win->_handle);
  EXPECT_FALSE(win->_closeButton);
  EXPECT_FALSE(win->minSize);
  // The icon and the destroyed close button are all that remain.
  EXPECT_EQ(win->numChildren(), 2);
  EXPECT_EQ(win->getChildAt(0), win->_icon.get());
  EXPECT_EQ(win->getChildAt(1), closeButton.get());
  EXPECT_FALSE(win->hasEventListener("mouseDown"));
  // The emptied window is still on the debugger, so motion and frames must pass without any
  // handler reaching for its missing parts.
  moveTo(40, 40);
  frame();
}

TEST_F(WindowTest, AWindowDestroyedBeforeItHadAStageStopsWaitingForOne) {
  Ref<Window> win = Window::create("never shown", nullptr, 60, 40);
  // A new window waits on enter-frame events for a stage. It has not been added anywhere yet, so
  // it is still waiting.
  ASSERT_TRUE(win->hasEventListener(platform::Event::ENTER_FRAME));
  win->destroy();
  EXPECT_FALSE(win->hasEventListener(platform::Event::ENTER_FRAME));
  // Reaching the stage after being destroyed must not start the mouse listening that the frame
  // would otherwise have set up.
  debugger->addChild(win);
  frame();
  EXPECT_FALSE(win->hasEventListener("mouseDown"));
}

TEST_F(WindowTest, ADestroyedWindowStopsListeningToTheStage) {
  // A starting count to compare with, since the stage may have other listeners. The window adds
  // exactly one and must take that one away again.
  const int moves = app->stage().listenerCount("mouseMove");
  Ref<Window> win = shown("listening", 100, 60);
  EXPECT_EQ(app->stage().listenerCount("mouseMove"), moves + 1);
  win->destroy();
  EXPECT_EQ(app->stage().listenerCount("mouseMove"), moves);
  moveTo(5, 5);
  press(5, 5);
  release(5, 5);
  // A second call on a window already taken apart must pass quietly.
  win->destroy();
}

TEST_F(WindowTest, ADroppedWindowIsFreedWithoutDestroy) {
  // Does not keep the window alive, so it shows whether anything else does.
  Weak<Window> watched;
  {
    Ref<Window> win = shown("dropped", 100, 60, true, std::nullopt, true);
    watched = win;
    // Takes away the parent's reference. The local one goes at the end of the block, and the
    // stage's listeners must not hold another.
    debugger->removeChild(win.get());
  }
  EXPECT_FALSE(watched.get());
  // A listener left on the stage would now be called for a window that is gone.
  moveTo(5, 5);
}

TEST_F(WindowTest, TheWindowAsDrawn) {
  lightBackdrop();
  Ref<Window> win = Window::create("Watch", make<GraphicWatch>(0, 0), 140, 70, true, std::nullopt, true);
  win->reposition(20, 30);
  debugger->addChild(win);
  // The second window has no icon, handle or close button, so the one picture covers both the full
  // and the bare look.
  Ref<Window> plain = Window::create("Tools", nullptr, 90, 50, false);
  plain->reposition(190, 60);
  debugger->addChild(plain);
  frame();
  EXPECT_TRUE(bt_test::matchesReference(*picture(), "debugger_windows", 2, 40));
}

TEST_F(WindowTest, TheTearDownCountsWindowsFromZeroAgain) {
  Window::create("one");
  Window::create("two");
  ASSERT_EQ(Window::windowAmount, 2);
  // Shut down by hand, before the fixture does its own cleaning up, to see that the static count
  // is reset along with the classes.
  shutdownClasses(addonClasses());
  shutdownClasses(engineClasses());
  EXPECT_EQ(Window::windowAmount, 0);
}
