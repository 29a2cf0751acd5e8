// The tools that act on the selection, under a real pointer and keyboard
// (SDL events through the application's pump): the mover drags the
// selected objects while it is chosen or while Shift is held, the eraser
// kills them on Delete and with Shift also takes them out of the state's
// groups.

#include "engine/system/debug/interaction/tools/Eraser.h"
#include "engine/system/debug/interaction/tools/Mover.h"

#include <gtest/gtest.h>

#include <vector>

#include "../InteractionOnWindow.h"
#include "engine/FlxObject.h"
#include "engine/group/FlxSpriteGroup.h"
#include "engine/graphics/FlxGraphic.h"
#include "engine/system/debug/interaction/tools/Pointer.h"

namespace {

// The tools do their work in the window's update step, so the helpers that press, drag and release
// each end with a frame. A test can then check positions right after the call.
class MoverEraserTest : public InteractionOnWindow {
 protected:
  // Holds the button at the window's (x, y) for one step.
  void pressAt(int x, int y) {
    moveTo(x, y);
    press(x, y);
    frame();
  }
  void dragTo(int x, int y) {
    moveTo(x, y);
    frame();
  }
  void releaseAt(int x, int y) {
    release(x, y);
    frame();
  }
  // Delete pressed and released, then the steps the eraser needs to see it.
  void useDelete(bool shift = false) {
    // Shift goes down before Delete and stays held through both frames, because the eraser looks
    // at it only in the step in which it acts.
    if (shift) keyDown(SDL_SCANCODE_LSHIFT);
    keyDown(SDL_SCANCODE_DELETE);
    keyUp(SDL_SCANCODE_DELETE);
    // The first step moves the counter on, after which Delete counts as just pressed. The second
    // step is the one in which the eraser sees that.
    frame();
    frame();
    if (shift) keyUp(SDL_SCANCODE_LSHIFT);
  }
  // Puts the object straight into the selection without the pointer tool, so plain objects and
  // whole groups can be selected too.
  void select(const Ref<FlxBasic>& b) { interaction->selectedItems->addBasic(b); }
  // Removing a member can leave an empty slot behind, so the slots in use are counted and not the
  // length.
  int selected() const {
    int n = 0;
    for (int32_t i = 0; i < interaction->selectedItems->slotCount(); ++i) n += interaction->selectedItems->slot(i) != nullptr;
    return n;
  }
};

}  // namespace

TEST_F(MoverEraserTest, ShiftDragsTheSelectionWhateverToolIsActive) {
  Ref<FlxSprite> a = sprite(100, 50, 20, 20);
  Ref<FlxSprite> b = sprite(10, 10, 20, 20);
  auto plain = make<FlxObject>(30, 40, 5, 5);
  select(a);
  select(plain);
  keyDown(SDL_SCANCODE_LSHIFT);
  pressAt(200, 100);
  EXPECT_DOUBLE_EQ(a->get_x(), 100) << "the first step of the press only starts the drag";
  // Each step moves the selection by what the pointer moved since the step before: (200, 100) to
  // (220, 110) adds (20, 10), and going on to (215, 130) adds (-5, 20).
  dragTo(220, 110);
  EXPECT_DOUBLE_EQ(a->get_x(), 120);
  EXPECT_DOUBLE_EQ(a->get_y(), 60);
  EXPECT_DOUBLE_EQ(plain->get_x(), 50);
  EXPECT_DOUBLE_EQ(plain->get_y(), 50);
  dragTo(215, 130);
  EXPECT_DOUBLE_EQ(a->get_x(), 115);
  EXPECT_DOUBLE_EQ(a->get_y(), 80);
  releaseAt(215, 130);
  EXPECT_FALSE(interaction->getTool<Mover>()->_dragging);
  // Shift is still down here, but the button is not, and without it nothing is dragged.
  dragTo(250, 150);
  EXPECT_DOUBLE_EQ(a->get_x(), 115);
  keyUp(SDL_SCANCODE_LSHIFT);
  EXPECT_DOUBLE_EQ(b->get_x(), 10) << "what is not selected stays";
}

TEST_F(MoverEraserTest, TheChosenMoverDragsWithoutShift) {
  Ref<FlxSprite> a = sprite(100, 50, 20, 20);
  select(a);
  clickButton(*interaction->getTool<Mover>());
  // Lets a step pass so that the release left over from the click on the button is cleared before
  // the drag begins.
  frame();
  pressAt(200, 100);
  dragTo(190, 95);
  EXPECT_DOUBLE_EQ(a->get_x(), 90);
  EXPECT_DOUBLE_EQ(a->get_y(), 45);
  releaseAt(190, 95);
}

TEST_F(MoverEraserTest, AShiftPressDuringASelectionCancelsTheRectangle) {
  Ref<FlxSprite> kept = sprite(250, 120, 20, 20);
  Ref<FlxSprite> under = sprite(100, 50, 40, 40);
  clickButton(*interaction->getTool<Pointer>());
  frame();
  select(kept);
  keyDown(SDL_SCANCODE_LSHIFT);
  // The press lands at world (109.5, 59.5), inside `under`. Were the rectangle not cancelled,
  // letting go would select that sprite in place of `kept`.
  pressAt(shifted(110), shifted(60));
  Pointer* pointer = interaction->getTool<Pointer>();
  EXPECT_FALSE(pointer->_selectionHappening) << "the mover ended the rectangle in the same step";
  EXPECT_TRUE(pointer->_selectionCancelled);
  dragTo(shifted(120), shifted(70));
  releaseAt(shifted(120), shifted(70));
  keyUp(SDL_SCANCODE_LSHIFT);
  ASSERT_EQ(selected(), 1);
  EXPECT_EQ(interaction->selectedItems->slot(0), kept.get()) << "neither replaced nor cleared";
  // Both drag points are ten pixels apart, so the mover takes `kept` from 250 to 260 although the
  // pointer is the chosen tool.
  EXPECT_DOUBLE_EQ(kept->get_x(), 260) << "but moved";
  EXPECT_DOUBLE_EQ(under->get_x(), 100);
}

TEST_F(MoverEraserTest, LettingGoOfShiftFreezesTheMoverUntilItIsHeldAgain) {
  Ref<FlxSprite> a = sprite(100, 50, 20, 20);
  select(a);
  keyDown(SDL_SCANCODE_LSHIFT);
  pressAt(200, 100);
  dragTo(210, 100);
  EXPECT_DOUBLE_EQ(a->get_x(), 110);
  keyUp(SDL_SCANCODE_LSHIFT);
  // The button stays down all the while. Without Shift the mover neither moves anything nor
  // updates the position it last worked from, which remains (210, 100).
  dragTo(230, 100);
  dragTo(240, 110);
  EXPECT_DOUBLE_EQ(a->get_x(), 110);
  keyDown(SDL_SCANCODE_LSHIFT);
  frame();
  // The whole movement since the last step it worked in.
  EXPECT_DOUBLE_EQ(a->get_x(), 140);
  EXPECT_DOUBLE_EQ(a->get_y(), 60);
  releaseAt(240, 110);
  keyUp(SDL_SCANCODE_LSHIFT);
}

TEST_F(MoverEraserTest, DeleteKillsTheSelectionAfterItsRelease) {
  auto group = make<FlxTypedGroup<FlxBasic>>();
  FlxG::get_state()->addBasic(group);
  Ref<FlxSprite> s = sprite(100, 50, 20, 20, 0xFFFFFFFF, group.get());
  select(s);
  keyDown(SDL_SCANCODE_DELETE);
  frame();
  frame();
  EXPECT_TRUE(s->get_exists()) << "holding Delete deletes nothing";
  keyUp(SDL_SCANCODE_DELETE);
  frame();
  EXPECT_TRUE(s->get_exists()) << "the first step after the release";
  frame();
  EXPECT_FALSE(s->get_exists());
  EXPECT_FALSE(s->get_alive());
  EXPECT_EQ(group->indexOf(s.get()), 0) << "without Shift it stays in its group";
  EXPECT_EQ(selected(), 0);
}

TEST_F(MoverEraserTest, ShiftDeleteTakesTheSelectionOutOfEveryGroupAndFreesIt) {
  auto first = make<FlxTypedGroup<FlxBasic>>();
  auto second = make<FlxTypedGroup<FlxBasic>>();
  FlxG::get_state()->addBasic(first);
  first->addBasic(second);
  Ref<FlxSprite> s = sprite(100, 50, 20, 20, 0xFFFFFFFF, first.get());
  // The sprite now sits in two groups, one nested in the other. In `first`, slot 0 holds `second`,
  // slot 1 the sprite and slot 2 `other`.
  second->addBasic(s);
  Ref<FlxSprite> other = sprite(10, 10, 20, 20, 0xFFFFFFFF, first.get());
  Weak<FlxGraphic> graphic(s->get_graphic());
  select(s);
  useDelete(true);
  EXPECT_EQ(first->indexOf(s.get()), -1);
  EXPECT_EQ(second->indexOf(s.get()), -1);
  EXPECT_EQ(first->slot(0), second.get());
  EXPECT_EQ(first->slot(1), nullptr) << "its slot stays, empty";
  EXPECT_EQ(first->slot(2), other.get());
  EXPECT_FALSE(s->get_exists());
  // Nothing holds it any more: it is destroyed, its graphic given up.
  EXPECT_FALSE(s->get_graphic());
  EXPECT_TRUE(other->get_exists());
}

TEST_F(MoverEraserTest, ShiftDeleteLeavesASpriteGroupsMemberInItsGroup) {
  auto group = make<FlxSpriteGroup>();
  FlxG::get_state()->addBasic(group);
  auto member = make<FlxSprite>(100, 50);
  member->makeGraphic(20, 20);
  group->add(member);
  select(member);
  useDelete(true);
  EXPECT_FALSE(member->get_exists());
  // A sprite group keeps its members in a group of its own, which resolveGroup() returns. The
  // member is killed but keeps index 0 there, even with Shift held.
  EXPECT_EQ(FlxTypedGroupBase::resolveGroup(group.get())->indexOf(member.get()), 0);
  EXPECT_TRUE(member->get_graphic()) << "still held by its group: not destroyed";
}

TEST_F(MoverEraserTest, ASelectedGroupOnlyLeavesTheSelection) {
  auto group = make<FlxTypedGroup<FlxBasic>>();
  FlxG::get_state()->addBasic(group);
  Ref<FlxSprite> inside = sprite(100, 50, 20, 20, 0xFFFFFFFF, group.get());
  select(group);
  useDelete(true);
  // The eraser neither kills a group nor takes it out of the state, and it does not reach through
  // to the sprites inside.
  EXPECT_TRUE(group->get_exists());
  EXPECT_TRUE(inside->get_exists());
  EXPECT_GE(FlxG::get_state()->indexOf(group.get()), 0);
  EXPECT_EQ(selected(), 0);
}

TEST_F(MoverEraserTest, ChoosingTheEraserDeletesOnceAndLetsItGo) {
  Ref<FlxSprite> s = sprite(100, 50, 20, 20);
  select(s);
  // Deletion happens within this call, with no key and no frame, and the eraser then gives up
  // being the active tool.
  interaction->setActiveTool(interaction->getTool<Eraser>());
  EXPECT_FALSE(s->get_exists());
  EXPECT_EQ(interaction->get_activeTool(), nullptr);
  EXPECT_TRUE(FlxG::get_mouse()->enabled);
  EXPECT_EQ(selected(), 0);
  // An empty selection: nothing but emptying it again.
  interaction->getTool<Eraser>()->doDeletion(true);
}

TEST_F(MoverEraserTest, AfterTheWindowIsDestroyedTheToolsHaveNoSelection) {
  // These references keep the tools alive beyond their window. They are first used while the
  // window is destroyed but still there, then again once it has been let go, and must do nothing
  // both times.
  Ref<Eraser> eraser(interaction->getTool<Eraser>());
  Ref<Mover> mover(interaction->getTool<Mover>());
  interaction->destroy();
  eraser->doDeletion(true);
  mover->doDragging();
  debugger->removeChild(interaction.get());
  interaction = nullptr;
  eraser->doDeletion(false);
  mover->update();
}
