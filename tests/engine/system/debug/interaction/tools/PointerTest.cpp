// The selection tool on a running game: chosen by its button, then clicks
// and dragged rectangles under a real pointer (SDL events through the
// application's pump), with Control held from the keyboard, select the
// sprites of the current state; the rectangle being dragged is drawn into
// the camera in blit rendering.

#include "engine/system/debug/interaction/tools/Pointer.h"

#include <gtest/gtest.h>

#include <vector>

#include "../InteractionOnWindow.h"
#include "engine/math/FlxRect.h"
#include "engine/system/debug/Tooltip.h"
#include "engine/system/debug/interaction/tools/Mover.h"
#include "platform/TextField.h"
#include "tests/fixtures/ReferencePicture.h"

namespace {

// Chooses the tool through its own button in SetUp, so each test starts with the pointer tool
// active. The helpers take world positions and turn them into pointer positions with shifted().
class PointerTest : public InteractionOnWindow {
 protected:
  void SetUp() override {
    InteractionOnWindow::SetUp();
    // If the base set-up made no application, it stops here and pointer stays null.
    if (!app) return;
    pointer = interaction->getTool<Pointer>();
    clickButton(*pointer);
    frame();
    ASSERT_TRUE(pointer->isActive());
  }
  // A press and a release at the world position (x, y), in one step.
  void clickAt(double x, double y) {
    // No frame runs between press and release, so the tool meets both in the same step. A quick
    // click must survive that.
    moveTo(shifted(x), shifted(y));
    press(shifted(x), shifted(y));
    release(shifted(x), shifted(y));
    frame();
  }
  // A drag from one world position to another, a step at each end.
  void dragFrom(double x0, double y0, double x1, double y1) {
    moveTo(shifted(x0), shifted(y0));
    // The frame after the press gives the tool a step with the button down at the first corner.
    // Without it, the press and the move would fall into one step.
    press(shifted(x0), shifted(y0));
    frame();
    moveTo(shifted(x1), shifted(y1));
    frame();
    release(shifted(x1), shifted(y1));
    frame();
  }
  // Empty slots are skipped and slot order is kept, so comparing against a list checks the order
  // of selection as well as its members.
  std::vector<FlxBasic*> selection() const {
    std::vector<FlxBasic*> s;
    for (int32_t i = 0; i < interaction->selectedItems->slotCount(); ++i)
      if (FlxBasic* b = interaction->selectedItems->slot(i)) s.push_back(b);
    return s;
  }
  // The key stays down across frames until this is called with false.
  void holdControl(bool held) { held ? keyDown(SDL_SCANCODE_LCTRL) : keyUp(SDL_SCANCODE_LCTRL); }

  Pointer* pointer = nullptr;
};

}  // namespace

TEST_F(PointerTest, AClickSelectsEverySpriteUnderItTopmostFirst) {
  Ref<FlxSprite> low = sprite(100, 50, 40, 20);
  Ref<FlxSprite> high = sprite(120, 60, 40, 20);
  Ref<FlxSprite> elsewhere = sprite(10, 10, 20, 20);
  // (130, 65) lies in both sprites: low covers 100 to 140 by 50 to 70, high covers 120 to 160 by
  // 60 to 80. The one made later is expected first.
  clickAt(130, 65);
  EXPECT_EQ(selection(), (std::vector<FlxBasic*>{high.get(), low.get()}));
  clickAt(15, 15);
  EXPECT_EQ(selection(), (std::vector<FlxBasic*>{elsewhere.get()}));
  clickAt(250, 150);
  EXPECT_TRUE(selection().empty()) << "a click on empty space clears the selection";
}

TEST_F(PointerTest, AQuickClickAndASlowOneSelectAlike) {
  Ref<FlxSprite> s = sprite(100, 50, 40, 20);
  moveTo(shifted(110), shifted(60));
  press(shifted(110), shifted(60));
  // This frame splits the press from the release, so the selection can be seen in progress.
  // clickAt() below puts both into one step and must give the same result.
  frame();
  EXPECT_TRUE(pointer->_selectionHappening);
  release(shifted(110), shifted(60));
  frame();
  EXPECT_FALSE(pointer->_selectionHappening);
  EXPECT_EQ(selection(), std::vector<FlxBasic*>{s.get()});
  // Emptied first, so the second click has to find the sprite itself and cannot pass on what the
  // slow click left behind.
  interaction->clearSelection();
  clickAt(110, 60);
  EXPECT_EQ(selection(), std::vector<FlxBasic*>{s.get()});
}

TEST_F(PointerTest, ControlTogglesWhatIsFoundAndKeepsTheRest) {
  Ref<FlxSprite> a = sprite(20, 20, 20, 20);
  Ref<FlxSprite> b = sprite(60, 20, 20, 20);
  Ref<FlxSprite> c = sprite(100, 20, 20, 20);
  Ref<FlxSprite> d = sprite(200, 120, 20, 20);
  clickAt(30, 30);
  holdControl(true);
  clickAt(70, 30);
  EXPECT_EQ(selection(), (std::vector<FlxBasic*>{a.get(), b.get()}));
  clickAt(30, 30);
  EXPECT_EQ(selection(), std::vector<FlxBasic*>{b.get()}) << "a selected sprite is deselected";
  clickAt(250, 160);
  EXPECT_EQ(selection(), std::vector<FlxBasic*>{b.get()}) << "with Control an empty click keeps the selection";
  clickAt(30, 30);
  // With b still selected, these two clicks add a and d, which makes three.
  clickAt(210, 130);
  ASSERT_EQ(selection().size(), 3u);
  // A drag over two selected sprites and one that is not.
  dragFrom(10, 10, 125, 45);
  // The rectangle spans 10 to 125 by 10 to 45 and covers a, b and c. The first two were selected
  // and drop out, c comes in, and d at (200, 120) lies outside and stays.
  EXPECT_EQ(selection(), (std::vector<FlxBasic*>{d.get(), c.get()}));
  holdControl(false);
}

TEST_F(PointerTest, ADragSpansTheSameAreaFromEitherCorner) {
  Ref<FlxSprite> inside = sprite(60, 40, 20, 20);
  Ref<FlxSprite> outside = sprite(150, 40, 20, 20);
  // The drag starts at the lower right corner and ends at the upper left. The area must still have
  // its origin at the upper left and positive sides: 120.5 - 50.5 = 70 and 90.5 - 30.5 = 60.
  moveTo(shifted(120.5), shifted(90.5));
  press(shifted(120.5), shifted(90.5));
  frame();
  moveTo(shifted(50.5), shifted(30.5));
  frame();
  EXPECT_DOUBLE_EQ(pointer->_selectionArea->x, 50.5);
  EXPECT_DOUBLE_EQ(pointer->_selectionArea->y, 30.5);
  EXPECT_DOUBLE_EQ(pointer->_selectionArea->width, 70);
  EXPECT_DOUBLE_EQ(pointer->_selectionArea->height, 60);
  release(shifted(50.5), shifted(30.5));
  frame();
  EXPECT_EQ(selection(), std::vector<FlxBasic*>{inside.get()});
  // The release also empties the area, so the next drag does not begin with the old size.
  EXPECT_DOUBLE_EQ(pointer->_selectionArea->width, 0);

  interaction->clearSelection();
  dragFrom(50, 30, 120, 90);
  EXPECT_EQ(selection(), std::vector<FlxBasic*>{inside.get()});
}

TEST_F(PointerTest, ARectangleThatOnlyTouchesASpriteFindsNothing) {
  sprite(100, 50, 40, 20);
  // The rectangle ends at x = 100, exactly where the sprite begins. They share an edge but no
  // area, and that does not count as an overlap.
  dragFrom(60, 50, 100, 70);
  EXPECT_TRUE(selection().empty());
}

TEST_F(PointerTest, ACancelledRectangleChangesNothingOnRelease) {
  Ref<FlxSprite> kept = sprite(200, 100, 20, 20);
  Ref<FlxSprite> covered = sprite(60, 40, 20, 20);
  // Put into the group directly, so that a release which wrongly selected or cleared anything
  // would show in the list.
  interaction->selectedItems->add(kept);
  moveTo(shifted(50), shifted(30));
  press(shifted(50), shifted(30));
  frame();
  moveTo(shifted(90), shifted(70));
  frame();
  // The button is still down here, and the rectangle from (50, 30) to (90, 70) already encloses
  // the second sprite. The release that follows must neither select that sprite nor drop the
  // first.
  pointer->cancelSelection();
  EXPECT_TRUE(pointer->_selectionCancelled);
  EXPECT_FALSE(pointer->_selectionHappening);
  release(shifted(90), shifted(70));
  frame();
  EXPECT_EQ(selection(), std::vector<FlxBasic*>{kept.get()});
  pointer->cancelSelection();  // outside a selection: nothing
  pointer->stopSelection();
}

TEST_F(PointerTest, APressMadeWithAnotherToolStartsNothing) {
  Ref<FlxSprite> s = sprite(100, 50, 40, 20);
  interaction->selectedItems->add(s);
  interaction->setActiveTool(interaction->getTool<Mover>());
  // The click lands on empty space, which would clear the selection if the pointer tool handled
  // it. The sprite still being selected shows that the tool ignored the press.
  clickAt(250, 150);
  EXPECT_FALSE(pointer->_selectionHappening);
  EXPECT_EQ(selection(), std::vector<FlxBasic*>{s.get()});
}

TEST_F(PointerTest, TheToolTipNamesTheToolAndTheShortcut) {
  std::vector<std::string> texts;
  for (const Ref<TooltipOverlay>& box : Tooltip::_tooltips)
    if (box->owner.get() == pointer->button.get() || box->owner.get() == interaction->getTool<Mover>()->button.get())
      texts.push_back(box->textField->text());
  // The texts are gathered in the order of the tool tip list, so the pointer's tip has to come
  // before the mover's.
  EXPECT_EQ(texts, (std::vector<std::string>{"Pointer", "Mover (Shift)"}));
  EXPECT_EQ(pointer->getName(), "Pointer");
  EXPECT_FALSE(pointer->button->get_toggled()) << "untoggled once chosen";
  EXPECT_TRUE(interaction->getTool<Mover>()->button->get_toggled());
}

TEST_F(PointerTest, TheRectangleBeingDraggedIsOutlinedInTheCamera) {
  useBlitRendering();
  sprite(60, 40, 50, 30, 0xFF3060C0);
  // A scrolled camera shows whether the outline is drawn relative to the view.
  FlxG::camera->scroll->set(20, 10);
  moveTo(shifted(70), shifted(30));
  press(shifted(70), shifted(30));
  frame();
  moveTo(shifted(170), shifted(110));
  frame();
  Ref<platform::BitmapData> dragging = picture();
  EXPECT_TRUE(bt_test::matchesReference(*dragging, "debugger_pointer_rectangle", 2, 40));
  // Released: nothing more is drawn.
  release(shifted(170), shifted(110));
  frame();
  frame();
  Ref<platform::BitmapData> after = picture();
  // The row and columns read are the dragged top edge less the scroll: 70 - 20 = 50 to 170 - 20 =
  // 150 across, and 30 - 10 = 20 down. The mask drops the alpha byte, so only the colour is
  // compared.
  for (int x = 50; x < 150; x += 7) EXPECT_NE(after->getPixel32(x, 20) & 0xFFFFFF, 0xBB0000u) << x;
}
