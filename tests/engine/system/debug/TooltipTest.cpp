// Tool tips over a real pointer: SDL motion events read by the
// application's pump reach a target on the debugger, whose box appears
// beside the pointer on top of the debugger's other children and stays
// inside the window. The box is drawn and compared with a reference picture.

#include "engine/system/debug/Tooltip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "DebuggerOnWindow.h"
#include "platform/Bitmap.h"
#include "platform/MouseEvent.h"
#include "platform/TextField.h"
#include "tests/fixtures/ReferencePicture.h"

namespace {

using platform::MouseEvent;

// Relies on the base fixture having named the debugger as the container for tool tips, so boxes
// and targets are siblings and their order can be compared.
class TooltipTest : public DebuggerOnWindow {
 protected:
  // A 20 x 20 square at (x, y) on the debugger.
  Ref<platform::Sprite> target(double x, double y) {
    // addChild puts the square in front of the children already there, including any box added
    // earlier.
    auto s = make<platform::Sprite>();
    s->graphics().beginFill(0x4070C0);
    s->graphics().drawRect(0, 0, 20, 20);
    s->graphics().endFill();
    s->setX(x);
    s->setY(y);
    debugger->addChild(s);
    return s;
  }
  bool onTop(const platform::DisplayObject& o) const {
    // Children are drawn in index order, so the last index is the one in front.
    return debugger->getChildIndex(&o) == debugger->numChildren() - 1;
  }
};

}  // namespace

TEST_F(TooltipTest, TheBoxIsTheMeasuredTextWithAMarginUnlessItsSizeIsFixed) {
  Ref<TooltipOverlay> box = Tooltip::add(nullptr, "Pointer (Shift)");
  const double textW = box->textField->textWidth(), textH = box->textField->textHeight();
  ASSERT_GT(textW, 0);
  // The fraction is cut before the margin is added: a text 83.6 wide gives 83 + 8 = 91.
  EXPECT_EQ(box->_width, int32_t(std::trunc(textW)) + 8);
  EXPECT_EQ(box->_height, int32_t(std::trunc(textH)) + 8);
  EXPECT_DOUBLE_EQ(box->textField->width(), box->_width);
  EXPECT_DOUBLE_EQ(box->_background->width(), box->_width);
  EXPECT_DOUBLE_EQ(box->_background->height(), box->_height);
  // The shadow is a two-pixel band right under the box.
  EXPECT_DOUBLE_EQ(box->_shadow->y(), box->_height);
  EXPECT_DOUBLE_EQ(box->_shadow->height(), 2);
  EXPECT_DOUBLE_EQ(box->_shadow->width(), box->_width);

  // The sign and the fraction are dropped, then the margin is added: 100 + 8 = 108 and 50 + 8 =
  // 58.
  box->resize(-100.7, -50.2);
  EXPECT_EQ(box->_width, 108);
  EXPECT_EQ(box->_height, 58);
  box->setText("a much longer text than before");
  // A fixed width does not follow the text, even when the new text is longer.
  EXPECT_EQ(box->_width, 108);
  // Zero hands the size back to the text, which is now the longer one.
  box->resize(0, 0);
  EXPECT_EQ(box->_width, int32_t(std::trunc(box->textField->textWidth())) + 8);
}

TEST_F(TooltipTest, ThePointerOverTheTargetShowsTheBoxBesideItOnTop) {
  Ref<platform::Sprite> square = target(90, 40);
  Ref<TooltipOverlay> box = Tooltip::add(square.get(), "Mover (Shift)");
  target(200, 100);  // added after the box: above it until the box shows
  EXPECT_FALSE(box->visible());
  // The square covers 90 to 110 across and 40 to 60 down, so this point is inside it.
  moveTo(100, 50);
  EXPECT_TRUE(box->visible());
  // The box stands 10 pixels right of and below the pointer: 100 + 10 and 50 + 10.
  EXPECT_DOUBLE_EQ(box->x(), 110);
  EXPECT_DOUBLE_EQ(box->y(), 60);
  EXPECT_TRUE(onTop(*box));
  moveTo(104, 52);  // still over the target: the box stays
  EXPECT_DOUBLE_EQ(box->x(), 110);
  moveTo(5, 5);
  EXPECT_FALSE(box->visible());
}

TEST_F(TooltipTest, NearTheWindowsCornerTheBoxIsPushedBackInside) {
  Ref<platform::Sprite> square = target(kWidth - 20, kHeight - 20);
  Ref<TooltipOverlay> box = Tooltip::add(square.get(), "Transform");
  // Ten pixels beyond the pointer would put the box at (325, 185), outside the 320 x 180 window,
  // so it is moved back until its far edges meet the window's.
  moveTo(kWidth - 5, kHeight - 5);
  ASSERT_TRUE(box->visible());
  EXPECT_DOUBLE_EQ(box->x() + box->width(), kWidth);
  EXPECT_DOUBLE_EQ(box->y() + box->height(), kHeight);

  box->reposition(-5, -3);
  EXPECT_DOUBLE_EQ(box->x(), 0);
  EXPECT_DOUBLE_EQ(box->y(), 0);
}

TEST_F(TooltipTest, ABoxLargerThanTheWindowKeepsItsRightAndBottomEdgesOnTheWindow) {
  Ref<TooltipOverlay> box = Tooltip::add(nullptr, "");
  box->resize(kWidth + 100, kHeight + 50);
  box->reposition(30, 20);
  // When both edges cannot fit, the right and bottom ones win. The box is 420 + 8 = 428 wide, so x
  // becomes 320 - 428 = -108.
  EXPECT_DOUBLE_EQ(box->x() + box->width(), kWidth);
  EXPECT_DOUBLE_EQ(box->y() + box->height(), kHeight);
  EXPECT_LT(box->x(), 0);
}

TEST_F(TooltipTest, AnOverWhileShownLeavesTheBoxAndAnOutAlwaysHidesIt) {
  Ref<platform::Sprite> square = target(90, 40);
  Ref<TooltipOverlay> box = Tooltip::add(square.get(), "Eraser");
  box->reposition(10, 10);
  box->setVisible(true);
  auto over = make<MouseEvent>(MouseEvent::MOUSE_OVER);
  // If this event placed the box, it would land at (110, 60); a box already shown must stay at
  // (10, 10).
  over->stageX = 100;
  over->stageY = 50;
  square->dispatchEvent(*over);
  EXPECT_DOUBLE_EQ(box->x(), 10);
  EXPECT_TRUE(box->visible());
  // The box is hidden before the out event arrives, which shows that the event does not toggle it
  // back into view.
  box->setVisible(false);
  auto out = make<MouseEvent>(MouseEvent::MOUSE_OUT);
  square->dispatchEvent(*out);
  EXPECT_FALSE(box->visible());
}

TEST_F(TooltipTest, ABoxWithoutATargetShowsOnlyWhenTold) {
  Ref<TooltipOverlay> box = Tooltip::add(nullptr, "deg: 30");
  // A square under the pointer that was never given to the box, so moving over it must show
  // nothing.
  target(0, 0);
  moveTo(10, 10);
  EXPECT_FALSE(box->visible());
  box->setVisible(true);
  EXPECT_TRUE(box->visible());
  // Becoming visible is what raises the box: the square was added after it and lay in front until
  // now.
  EXPECT_TRUE(onTop(*box));
  box->toggleVisible();
  EXPECT_FALSE(box->visible());
}

TEST_F(TooltipTest, RemovingTakesOutTheFirstBoxOfTheTargetAndFreesIt) {
  Ref<platform::Sprite> square = target(90, 40);
  // Weak references, so that the test itself does not keep the two boxes alive. The third is held
  // strongly because it is compared at the end.
  Weak<TooltipOverlay> first(Tooltip::add(square.get(), "first"));
  Weak<TooltipOverlay> second(Tooltip::add(square.get(), "second"));
  Ref<TooltipOverlay> other = Tooltip::add(nullptr, "other");
  const int children = debugger->numChildren();

  // The debugger is the container but no box's target, so nothing is found and the list stays at
  // three.
  EXPECT_FALSE(Tooltip::remove(debugger.get()));
  EXPECT_EQ(Tooltip::_tooltips.size(), 3u);

  ASSERT_TRUE(Tooltip::remove(square.get()));
  EXPECT_FALSE(first.get()) << "a removed box stays nowhere";
  ASSERT_TRUE(second.get());
  EXPECT_EQ(debugger->numChildren(), children - 1);
  EXPECT_TRUE(square->hasEventListener(MouseEvent::MOUSE_OVER)) << "the second box still listens";

  ASSERT_TRUE(Tooltip::remove(square.get()));
  EXPECT_FALSE(second.get());
  // The target loses its listeners only with its last box, not with the first one removed.
  EXPECT_FALSE(square->hasEventListener(MouseEvent::MOUSE_OVER));
  EXPECT_FALSE(square->hasEventListener(MouseEvent::MOUSE_OUT));
  // With both boxes gone there is nothing left to find; the box without a target does not match.
  EXPECT_FALSE(Tooltip::remove(square.get()));
  ASSERT_EQ(Tooltip::_tooltips.size(), 1u);
  EXPECT_EQ(Tooltip::_tooltips[0], other);
}

TEST_F(TooltipTest, ADestroyedBoxDrawsNothingAndNoLongerFollowsItsTarget) {
  // Made with create instead of Tooltip::add, so the test puts the box on the debugger itself.
  Ref<platform::Sprite> square = target(90, 40);
  Ref<TooltipOverlay> box = TooltipOverlay::create(square.get(), "gone");
  debugger->addChild(box);
  box->destroy();
  EXPECT_EQ(box->numChildren(), 0);
  EXPECT_FALSE(box->owner.get());
  EXPECT_FALSE(box->maxSize);
  // The pointer enters the former target, which must no longer reach the box.
  moveTo(100, 50);
  EXPECT_FALSE(box->visible());
  // The parts are gone but the object is still held here, so late calls must cope with a box that
  // has no text field or background.
  box->setText("still nothing");
  box->updateSize();
}

TEST_F(TooltipTest, AddingBeforeAContainerIsNamedIsRefused) {
  // Undoes what the fixture's SetUp named, giving the state before any init call. The refused box
  // must not be left in the list.
  Tooltip::_container = nullptr;
  EXPECT_THROW(Tooltip::add(nullptr, "nowhere"), Error);
  EXPECT_TRUE(Tooltip::_tooltips.empty());
}

TEST_F(TooltipTest, TheTearDownDropsTheBoxesAndTheContainer) {
  Tooltip::add(nullptr, "left behind");
  // Run by hand, ahead of the fixture's own TearDown, so that the emptied statics can still be
  // checked.
  shutdownClasses(addonClasses());
  shutdownClasses(engineClasses());
  EXPECT_TRUE(Tooltip::_tooltips.empty());
  EXPECT_FALSE(Tooltip::_container);
}

TEST_F(TooltipTest, TheBoxAsDrawn) {
  lightBackdrop();
  Ref<platform::Sprite> square = target(40, 40);
  Tooltip::add(square.get(), "Pointer (Ctrl)");
  // The pointer must be over the square before the frame is stepped, or the picture would have no
  // box in it.
  moveTo(50, 50);
  frame();
  EXPECT_TRUE(bt_test::matchesReference(*picture(), "debugger_tooltip", 2, 40));
}
