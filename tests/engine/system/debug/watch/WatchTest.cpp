// The watch and tracker windows are debugger windows under classes of
// their own; tracker profiles name a class and the variables to track.

#include "engine/system/debug/watch/Tracker.h"
#include "engine/system/debug/watch/TrackerProfile.h"
#include "engine/system/debug/watch/Watch.h"

#include <gtest/gtest.h>

#include "../DebuggerOnWindow.h"
#include "engine/FlxSprite.h"
#include "engine/system/debug/DebugGraphics.h"
#include "engine/system/ui/FlxSystemButton.h"
#include "platform/Bitmap.h"
#include "platform/TextField.h"

namespace {

// Adds nothing to the debugger fixture; it only groups these tests under a name of their own.
class WatchTest : public DebuggerOnWindow {};

// The parts a window is made of, for comparing two windows.
void expectSameWindow(const Window& a, const Window& b) {
  EXPECT_EQ(a._width, b._width);
  EXPECT_EQ(a._height, b._height);
  EXPECT_EQ(a.numChildren(), b.numChildren());
  // Each window owns its parts, so the pointers can never be equal. Converting them to bool
  // compares only whether a part is there.
  EXPECT_EQ(bool(a._handle), bool(b._handle));
  EXPECT_EQ(bool(a._closeButton), bool(b._closeButton));
  EXPECT_EQ(bool(a._icon), bool(b._icon));
  EXPECT_EQ(a._title->text(), b._title->text());
  EXPECT_DOUBLE_EQ(a.x(), b.x());
  EXPECT_DOUBLE_EQ(a.y(), b.y());
}

}  // namespace

TEST_F(WatchTest, AWatchAndATrackerAreWindowsMadeWithTheSameArguments) {
  const platform::Rectangle bounds(10, 10, 200, 120);
  // The three calls differ only in the class, and each window gets a graphic of its own. Any
  // difference found below therefore comes from the class.
  Ref<Window> window = Window::create("Watch", make<GraphicWatch>(0, 0), 120, 80, true, bounds, true);
  Ref<Watch> watch = Watch::create("Watch", make<GraphicWatch>(0, 0), 120, 80, true, bounds, true);
  Ref<Tracker> tracker = Tracker::create("Watch", make<GraphicWatch>(0, 0), 120, 80, true, bounds, true);
  expectSameWindow(*window, *watch);
  expectSameWindow(*window, *tracker);
  // Defaults left out stay the window's defaults: resizable, numbered.
  Ref<Watch> plain = Watch::create("plain");
  // A handle means the window can be resized. No close button is made unless asked for.
  EXPECT_TRUE(plain->_handle);
  EXPECT_FALSE(plain->_closeButton);
  // The three windows above, made with a close button, used up no number, so this one still gets
  // 0. Watches and trackers draw on the same count, so the tracker made next gets 1.
  EXPECT_EQ(plain->_id, 0);
  EXPECT_EQ(Tracker::create("next")->_id, 1);
}

TEST_F(WatchTest, ATrackerIsAWatchAndAWindowButAWatchIsNoTracker) {
  // Both are held as plain windows, so the casts test the class of the object and not that of the
  // variable.
  Ref<Window> tracker = Tracker::create("t");
  Ref<Window> watch = Watch::create("w");
  EXPECT_NE(dynamic_cast<Watch*>(tracker.get()), nullptr);
  EXPECT_NE(dynamic_cast<Tracker*>(tracker.get()), nullptr);
  EXPECT_NE(dynamic_cast<Watch*>(watch.get()), nullptr);
  EXPECT_EQ(dynamic_cast<Tracker*>(watch.get()), nullptr);
}

TEST_F(WatchTest, ATrackerIsDraggedLikeAnyWindow) {
  Ref<Tracker> tracker = Tracker::create("Tracker", nullptr, 100, 60);
  debugger->addChild(tracker);
  frame();
  // The window lies at (0, 0), so (5, 5) is within its top edge. Moving to (45, 25) shifts it by
  // 40 and 20, and the position is checked without another frame.
  moveTo(5, 5);
  press(5, 5);
  moveTo(45, 25);
  release(45, 25);
  EXPECT_DOUBLE_EQ(tracker->x(), 40);
  EXPECT_DOUBLE_EQ(tracker->y(), 20);
}

TEST_F(WatchTest, AProfileShowsItsListsButNotItsClass) {
  Dynamic variables = Dynamic::array({Dynamic("x"), Dynamic("y")});
  auto profile = make<TrackerProfile>(&FlxSprite::staticClass(), variables, Dynamic());
  EXPECT_EQ(profile->toString(), "(variables: [x,y] | extensions: null)");
  // The list is held, not copied.
  variables.push(Dynamic("angle"));
  // The profile was not touched in between. The longer text comes from the array it shares with
  // the caller, so later changes to that array reach the profile too.
  EXPECT_EQ(profile->toString(), "(variables: [x,y,angle] | extensions: null)");
  EXPECT_EQ(profile->objectClass, &FlxSprite::staticClass());
  // Null lists are allowed and print as null, unlike an empty array, which is a list without
  // entries.
  auto empty = make<TrackerProfile>(&FlxSprite::staticClass(), Dynamic(), Dynamic());
  EXPECT_EQ(empty->toString(), "(variables: null | extensions: null)");
}

TEST_F(WatchTest, TheFrontEndAcceptsProfilesAndTrackingAndDoesNothing) {
  auto profile = make<TrackerProfile>(&FlxSprite::staticClass(), Dynamic::array(), Dynamic::array());
  // Taken before the calls, so only windows added by them would change the count.
  const int children = debugger->numChildren();
  FlxG::debugger->addTrackerProfile(profile.get());
  FlxG::debugger->track(make<FlxSprite>().get(), "sprite");
  EXPECT_EQ(debugger->numChildren(), children);
  EXPECT_EQ(Window::windowAmount, 0) << "no tracker window was made";
}
