// The "Tools" window on a running game: its tool buttons clicked under a
// real pointer, the pointer and key record fed by SDL events through the
// application's pump, the update step run by the engine's own steps, the
// item search over the current state, the tools' cursors, what hiding the
// window or the debugger gives back to the game, and the selection outlines
// it draws into the camera.

#include "engine/system/debug/interaction/Interaction.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InteractionOnWindow.h"
#include "engine/FlxObject.h"
#include "engine/FlxSubState.h"
#include "engine/group/FlxSpriteGroup.h"
#include "engine/math/FlxRect.h"
#include "engine/system/debug/DebugGraphics.h"
#include "engine/system/debug/Tooltip.h"
#include "engine/system/debug/interaction/tools/Eraser.h"
#include "engine/system/debug/interaction/tools/Mover.h"
#include "engine/system/debug/interaction/tools/Pointer.h"
#include "engine/system/debug/interaction/tools/Transform.h"
#include "platform/Stage.h"
#include "platform/TextField.h"
#include "tests/fixtures/ReferencePicture.h"

namespace {

// A tool of the test's own with a button and a cursor.
class ButtonTool : public Tool {
 public:
  // The name given here reaches the window when the tool is added. Its cursor is registered under
  // it, so shownCursors() can report the tool by this name.
  explicit ButtonTool(std::string name) { _name = std::move(name); }
  // Tool::init() runs first so that the tool knows its window before setButton() and setCursor()
  // are called. Any watch graphic will do for both, as the tests look at places and names, not at
  // the picture.
  Tool* init(Interaction* brain) override {
    Tool::init(brain);
    setButton(GraphicWatch::staticClass());
    setCursor(make<GraphicWatch>(0, 0));
    return this;
  }
};

// Adds a search over the current state and a reading of the cursors to the shared window fixture.
// Both look into the live window, so what they return depends on the pointer moves and frames that
// came before.
class InteractionTest : public InteractionOnWindow {
 protected:
  // The area is in world coordinates. With the default size of zero it shrinks to a point, which
  // is how the tests ask what lies under the pointer. The order of the result is that of the
  // search and is itself tested.
  std::vector<Ref<FlxObject>> found(double x, double y, double w = 0, double h = 0) {
    std::vector<Ref<FlxObject>> items;
    FlxRect area(x, y, w, h);
    interaction->findItemsWithinState(items, FlxG::get_state(), area);
    return items;
  }
  FlxMouse& mouse() { return *FlxG::get_mouse(); }
  // Only the children's own flags are read, in child order. A hidden _customCursor would not empty
  // the list by itself, so tests that care about the container check its visible() separately.
  std::vector<std::string> shownCursors() const {
    std::vector<std::string> names;
    for (int i = 0; i < interaction->_customCursor->numChildren(); ++i) {
      platform::DisplayObject* c = interaction->_customCursor->getChildAt(i);
      if (c->visible()) names.push_back(c->name());
    }
    return names;
  }
};

// Turns the result into plain pointers so that it can be compared with a list written in the test.
// The pointers own nothing: the sprites have to be held elsewhere, as the callers' local
// references do.
std::vector<FlxObject*> raw(const std::vector<Ref<FlxObject>>& items) {
  std::vector<FlxObject*> r;
  for (const Ref<FlxObject>& i : items) r.push_back(i.get());
  return r;
}

}  // namespace

TEST_F(InteractionTest, TheBuiltInToolsHaveThreeButtonsInTwoColumns) {
  Pointer* pointer = interaction->getTool<Pointer>();
  Mover* mover = interaction->getTool<Mover>();
  Transform* transform = interaction->getTool<Transform>();
  ASSERT_TRUE(pointer && mover && transform);
  ASSERT_TRUE(interaction->getTool<Eraser>());
  // The eraser exists as a tool but has no button, so it takes no cell in the grid checked below.
  EXPECT_FALSE(interaction->getTool<Eraser>()->button);
  EXPECT_EQ(interaction->getTool<ButtonTool>(), nullptr);
  // The lookup goes by type and accepts derived ones, so asking for the base class gives the first
  // tool, the pointer.
  EXPECT_EQ(interaction->getTool<Tool>(), pointer);
  struct At {
    Tool* tool;
    double x, y;
  };
  // Cells fill row by row: columns start at x 10 and 35, rows at y 20 and 40. The third button
  // therefore wraps to the first column of the second row.
  for (const At& at : {At{pointer, 10, 20}, At{mover, 35, 20}, At{transform, 10, 40}}) {
    SCOPED_TRACE(at.tool->getName());
    EXPECT_EQ(at.tool->button->parent(), interaction.get());
    EXPECT_DOUBLE_EQ(at.tool->button->x(), at.x);
    EXPECT_DOUBLE_EQ(at.tool->button->y(), at.y);
    // Dimmed until the tool is chosen.
    EXPECT_TRUE(at.tool->button->get_toggled());
    EXPECT_NEAR(at.tool->button->alpha(), 0.3, 1e-12);
  }
  EXPECT_EQ(interaction->_width, 60);
  EXPECT_EQ(interaction->_height, 60);
  EXPECT_DOUBLE_EQ(interaction->x(), 2);
  EXPECT_DOUBLE_EQ(interaction->y(), 100);

  auto fourth = make<ButtonTool>("Fourth");
  interaction->addTool(fourth);
  // The fourth button takes the free cell beside Transform, at (35, 40), so the window keeps its
  // height of 60. The fifth has to open a third row at y 60, and only then does the height grow,
  // to 85.
  EXPECT_DOUBLE_EQ(fourth->button->x(), 35);
  EXPECT_DOUBLE_EQ(fourth->button->y(), 40);
  EXPECT_EQ(interaction->_height, 60);
  auto fifth = make<ButtonTool>("Fifth");
  interaction->addTool(fifth);
  EXPECT_DOUBLE_EQ(fifth->button->x(), 10);
  EXPECT_DOUBLE_EQ(fifth->button->y(), 60);
  EXPECT_EQ(interaction->_width, 60);
  EXPECT_EQ(interaction->_height, 85);
}

TEST_F(InteractionTest, TheToolButtonsCarryTheirNamesAsToolTips) {
  std::vector<std::string> texts;
  // The list of tool tips is static and shared by everything that registers one. Boxes whose owner
  // is gone are skipped, which leaves those of living buttons in the order they were registered.
  for (const Ref<TooltipOverlay>& box : Tooltip::_tooltips)
    if (box->owner.get()) texts.push_back(box->textField->text());
  EXPECT_EQ(texts, (std::vector<std::string>{"Pointer", "Mover (Shift)", "Transform"}));
  Pointer* pointer = interaction->getTool<Pointer>();
  // Five pixels inside the button. With the window at (2, 100) and the button at (10, 20) in it,
  // the pointer goes to (17, 125) and the tip has to appear at (27, 135).
  const int x = int(interaction->x() + pointer->button->x()) + 5, y = int(interaction->y() + pointer->button->y()) + 5;
  moveTo(x, y);
  const Ref<TooltipOverlay>& box = Tooltip::_tooltips[0];
  EXPECT_TRUE(box->visible());
  EXPECT_DOUBLE_EQ(box->x(), x + 10);
  EXPECT_DOUBLE_EQ(box->y(), y + 10);
}

TEST_F(InteractionTest, AClickOnAToolsButtonChoosesItAndASecondClickLetsItGo) {
  Pointer* pointer = interaction->getTool<Pointer>();
  ASSERT_TRUE(mouse().enabled);
  clickButton(*pointer);
  EXPECT_EQ(interaction->get_activeTool(), pointer);
  // The toggle reads the other way round from what one may expect: it is off while the tool is
  // active and on while it is idle.
  EXPECT_FALSE(pointer->button->get_toggled());
  EXPECT_FALSE(mouse().enabled) << "the game does not get the mouse while a tool is in use";
  EXPECT_TRUE(interaction->_customCursor->visible());
  // Over the window the system's cursor shows; over the game the tool's.
  EXPECT_TRUE(mouse().get_useSystemCursor());
  moveTo(200, 40);
  frame();
  EXPECT_FALSE(mouse().get_useSystemCursor());
  // Neither the system's cursor nor the engine's own may show here, or two cursors would be seen
  // together with the tool's.
  EXPECT_FALSE(mouse().get_visible());
  EXPECT_EQ(shownCursors(), std::vector<std::string>{"Pointer"});

  Transform* transform = interaction->getTool<Transform>();
  // Choosing another tool needs no click on the first: the switch itself puts the pointer's button
  // back to idle and swaps the visible cursor.
  clickButton(*transform);
  EXPECT_EQ(interaction->get_activeTool(), transform);
  EXPECT_TRUE(pointer->button->get_toggled());
  moveTo(200, 40);
  frame();
  EXPECT_EQ(shownCursors(), std::vector<std::string>{"Transform"});

  // A click on the button of the tool already in use sets no tool at all, and that hands the mouse
  // back to the game.
  clickButton(*transform);
  EXPECT_EQ(interaction->get_activeTool(), nullptr);
  EXPECT_TRUE(transform->button->get_toggled());
  EXPECT_TRUE(mouse().enabled);
  EXPECT_TRUE(mouse().get_useSystemCursor());
  EXPECT_FALSE(interaction->_customCursor->visible());
}

TEST_F(InteractionTest, KeysAreJustPressedOnlyInTheSecondActiveStepAfterTheirRelease) {
  // Keys that were never touched must not count as just pressed, however low the step counter
  // still is.
  for (int32_t code : {16, 17, 46, 65}) EXPECT_FALSE(interaction->keyJustPressed(code)) << code;
  keyDown(SDL_SCANCODE_DELETE);
  EXPECT_TRUE(interaction->keyPressed(Interaction::KEY_DELETE));
  frame();
  EXPECT_FALSE(interaction->keyJustPressed(Interaction::KEY_DELETE)) << "holding a key is not a press";
  keyUp(SDL_SCANCODE_DELETE);
  EXPECT_FALSE(interaction->keyPressed(Interaction::KEY_DELETE));
  // The release is tied to the step counter. If it came in step 7, the key would count as just
  // pressed while the counter reads 8, and no longer at 9. Asking again before a frame has run
  // still gives false.
  const int32_t released = interaction->_turn;
  EXPECT_FALSE(interaction->keyJustPressed(Interaction::KEY_DELETE));
  frame();
  ASSERT_EQ(interaction->_turn, released + 1);
  EXPECT_TRUE(interaction->keyJustPressed(Interaction::KEY_DELETE));
  frame();
  EXPECT_FALSE(interaction->keyJustPressed(Interaction::KEY_DELETE));
  keyDown(SDL_SCANCODE_LSHIFT);
  keyDown(SDL_SCANCODE_LCTRL);
  EXPECT_TRUE(interaction->keyPressed(Interaction::KEY_SHIFT));
  EXPECT_TRUE(interaction->keyPressed(Interaction::KEY_CONTROL));
  keyUp(SDL_SCANCODE_LSHIFT);
  keyUp(SDL_SCANCODE_LCTRL);
}

TEST_F(InteractionTest, APressOnTheDebuggerIsNoPressButItsReleaseIsARelease) {
  // The window's top is at y 100, so this point is four pixels into it and belongs to the
  // debugger, not to the game.
  moveTo(20, 104);  // the window's title bar
  press(20, 104);
  EXPECT_FALSE(interaction->pointerJustPressed);
  EXPECT_FALSE(interaction->pointerPressed);
  release(20, 104);
  // A release is recorded wherever it happens, even when the press before it was not. Code that
  // reads pointerJustReleased therefore can't assume that it ever saw pointerJustPressed.
  EXPECT_TRUE(interaction->pointerJustReleased);
  EXPECT_FALSE(interaction->pointerPressed);
  // The two "just" flags last until a step of the window has run. That step clears them, so each
  // tool gets one step in which to see them.
  frame();
  EXPECT_FALSE(interaction->pointerJustReleased);

  moveTo(200, 40);  // the game
  press(200, 40);
  EXPECT_TRUE(interaction->pointerJustPressed);
  EXPECT_TRUE(interaction->pointerPressed);
  // A release before the next step leaves the press seen.
  release(200, 40);
  // A click quicker than one step leaves both flags set together while pointerPressed is already
  // false. Tools have to cope with a press and a release in the same step.
  EXPECT_TRUE(interaction->pointerJustPressed);
  EXPECT_TRUE(interaction->pointerJustReleased);
  EXPECT_FALSE(interaction->pointerPressed);
  frame();
  EXPECT_FALSE(interaction->pointerJustPressed);
  EXPECT_FALSE(interaction->pointerJustReleased);
}

TEST_F(InteractionTest, OnlyWhatLiesStrictlyInsideAHitboxIsFound) {
  // The hitbox spans x 100 to 140 and y 50 to 70. Points on any of the four edges are outside, so
  // (140, 60) and (120, 70) miss while (139.9, 69.9) hits.
  Ref<FlxSprite> s = sprite(100, 50, 40, 20);
  struct Point {
    double x, y;
    bool inside;
  };
  for (const Point& p : {Point{100, 50, false}, Point{101, 51, true}, Point{140, 60, false}, Point{139.9, 69.9, true},
                         Point{120, 70, false}, Point{120, 49.99, false}}) {
    SCOPED_TRACE(std::to_string(p.x) + ", " + std::to_string(p.y));
    EXPECT_EQ(found(p.x, p.y).size(), p.inside ? 1u : 0u);
  }
  // An area that only touches an edge finds nothing either.
  EXPECT_TRUE(found(60, 40, 40, 10).empty());
  // Half a pixel more in each direction makes the area end at (100.5, 50.5), past the sprite's
  // corner at (100, 50), and that overlap is enough.
  EXPECT_EQ(found(60, 40, 40.5, 10.5).size(), 1u);
}

TEST_F(InteractionTest, TheTopmostComesFirstAndNestedGroupsAtTheirPlace) {
  // Every sprite in this test covers the point (120, 60), so the result shows the order alone. The
  // state holds a, the group with b and c, the sprite group with d, and then e. Walking that
  // backwards, and into each group where it stands, gives e, d, c, b, a.
  Ref<FlxSprite> a = sprite(100, 50, 40, 20);
  auto group = make<FlxTypedGroup<FlxBasic>>();
  FlxG::get_state()->addBasic(group);
  Ref<FlxSprite> b = sprite(110, 40, 40, 40, 0xFF00FF00, group.get());
  Ref<FlxSprite> c = sprite(90, 45, 40, 40, 0xFF00FF00, group.get());
  auto spriteGroup = make<FlxSpriteGroup>();
  FlxG::get_state()->addBasic(spriteGroup);
  auto d = make<FlxSprite>(115, 55);
  d->makeGraphic(20, 20, 0xFFFF0000);
  spriteGroup->add(d);
  Ref<FlxSprite> e = sprite(105, 52, 30, 30);
  EXPECT_EQ(raw(found(120, 60)), (std::vector<FlxObject*>{e.get(), d.get(), c.get(), b.get(), a.get()}));

  // Sprites of an open sub-state come after the state's.
  auto sub = make<FlxSubState>();
  Ref<FlxSprite> f = sprite(118, 58, 4, 4, 0xFFFFFFFF, sub.get());
  // The field is set directly, without going through the engine's opening of a sub-state, because
  // the search only needs to find it there. It is cleared again below so that later code does not
  // meet a sub-state that was never opened.
  FlxG::get_state()->subState = sub;
  EXPECT_EQ(found(120, 60).back().get(), f.get());
  FlxG::get_state()->subState = nullptr;
}

TEST_F(InteractionTest, HiddenDeadAndOtherObjectsAreNeverFound) {
  // Each object here covers (120, 60) just as a findable sprite would, so it is its condition or
  // its type that keeps it out of the result.
  Ref<FlxSprite> hidden = sprite(100, 50, 40, 20);
  hidden->set_visible(false);
  Ref<FlxSprite> gone = sprite(100, 50, 40, 20);
  gone->kill();
  // Alive and visible, but no sprite. The search passes over it although its result type could
  // hold it.
  auto plain = make<FlxObject>(100, 50, 40, 20);
  FlxG::get_state()->addBasic(plain);
  auto hiddenGroup = make<FlxTypedGroup<FlxBasic>>();
  hiddenGroup->set_visible(false);
  FlxG::get_state()->addBasic(hiddenGroup);
  // The sprite itself is visible. It is left out because a hidden group is not searched at all.
  sprite(100, 50, 40, 20, 0xFFFFFFFF, hiddenGroup.get());
  EXPECT_TRUE(found(120, 60).empty());
}

TEST_F(InteractionTest, AGroupThatHoldsItselfEndsTheSearch) {
  auto group = make<FlxTypedGroup<FlxBasic>>();
  FlxG::get_state()->addBasic(group);
  auto inner = make<FlxTypedGroup<FlxBasic>>();
  group->addBasic(inner);
  // Written straight into the member list, with the length set by hand, so that the loop exists
  // whatever addBasic() would make of it: group holds inner and inner holds group.
  inner->members.push_back(group);  // a loop no screen should build
  inner->length = 1;
  Ref<FlxSprite> s = sprite(100, 50, 40, 20, 0xFFFFFFFF, group.get());
  // How often the sprite turns up is left open. What matters is that the search returns and has
  // found something.
  EXPECT_FALSE(found(120, 60).empty());
  // The loop is broken before the fixture is torn down. Otherwise the two groups would go on
  // holding each other, and anything that walks the state would meet the loop again.
  inner->members.clear();
  inner->length = 0;
}

TEST_F(InteractionTest, HidingTheWindowLetsTheToolGoAndGivesTheMouseBack) {
  // Both settings have to come before the next showDebugger(true), since showing is the moment at
  // which the values to put back are taken. The call in SetUp() ran before them and does not know
  // them.
  mouse().set_visible(true);
  mouse().set_useSystemCursor(false);
  showDebugger(true);  // what is put back later
  Pointer* pointer = interaction->getTool<Pointer>();
  clickButton(*pointer);
  moveTo(200, 40);
  frame();
  ASSERT_FALSE(mouse().get_visible()) << "the tool's cursor stands in for the engine's";
  // Hiding the window ends the use of the tool altogether, unlike hiding the whole debugger, which
  // keeps the choice.
  interaction->toggleVisible();
  EXPECT_FALSE(interaction->visible());
  EXPECT_EQ(interaction->get_activeTool(), nullptr);
  EXPECT_TRUE(pointer->button->get_toggled());
  EXPECT_TRUE(mouse().enabled);
  EXPECT_TRUE(mouse().get_visible());
  EXPECT_FALSE(mouse().get_useSystemCursor());
  EXPECT_FALSE(interaction->_customCursor->visible());
  // The hidden state is also written to the save, under the window's id.
  EXPECT_FALSE(FlxG::save->data.get("windowSettings").at(interaction->_id).asBool());
}

TEST_F(InteractionTest, HidingTheDebuggerWithAToolInUseGivesTheGameItsMouseBack) {
  clickButton(*interaction->getTool<Pointer>());
  ASSERT_FALSE(mouse().enabled);
  showDebugger(false);
  EXPECT_TRUE(mouse().enabled);
  EXPECT_FALSE(interaction->_customCursor->visible());
  // The tool stays chosen and is in use again once the debugger shows.
  showDebugger(true);
  // The choice survived the hiding, so showing the debugger takes the mouse from the game again
  // without another click.
  EXPECT_EQ(interaction->get_activeTool(), interaction->getTool<Pointer>());
  EXPECT_FALSE(mouse().enabled);
}

TEST_F(InteractionTest, WhileInactiveThePointerAndKeysAreRecordedButNoStepRuns) {
  showDebugger(false);
  const int32_t turn = interaction->_turn;
  moveTo(50, 60);
  // No tool is active, so no half cursor is added and the point arrives as it was sent.
  EXPECT_DOUBLE_EQ(interaction->enginePointer->get_x(), 50);
  EXPECT_DOUBLE_EQ(interaction->enginePointer->get_y(), 60);
  keyDown(SDL_SCANCODE_A);
  // Keys are recorded under their key code, 65 for A, and not under the SDL scancode that the
  // event was made from.
  EXPECT_TRUE(interaction->keyPressed(65));
  press(50, 60);
  frame();
  frame();
  // Two frames of the game went by without the counter moving. Since only an active step clears
  // the flags, the press is still there to be seen afterwards.
  EXPECT_EQ(interaction->_turn, turn);
  EXPECT_TRUE(interaction->pointerJustPressed) << "the flags wait for an active step";
  keyUp(SDL_SCANCODE_A);
  release(50, 60);
}

TEST_F(InteractionTest, TheCustomCursorFollowsThePointerHalfItsSizeOn) {
  // The scroll tells the two positions apart. The 11 x 11 cursor adds 5.5, so (100, 50) becomes
  // (105.5, 55.5) on the screen, and the scroll then makes it (135.5, 65.5) in the world.
  FlxG::camera->scroll->set(30, 10);
  clickButton(*interaction->getTool<Pointer>());
  moveTo(100, 50);
  EXPECT_DOUBLE_EQ(interaction->_customCursor->x(), 105.5);
  EXPECT_DOUBLE_EQ(interaction->_customCursor->y(), 55.5);
  // In world coordinates of the scrolled camera.
  EXPECT_DOUBLE_EQ(interaction->enginePointer->get_x(), 135.5);
  EXPECT_DOUBLE_EQ(interaction->enginePointer->get_y(), 65.5);
  frame();
  EXPECT_FALSE(mouse().get_visible());
  EXPECT_FALSE(mouse().get_useSystemCursor());
  // Over the debugger the system's cursor shows instead.
  moveTo(20, 104);
  // This flag follows the pointer event at once, while the cursor is only checked after a frame
  // has run the window's update step.
  EXPECT_TRUE(interaction->_debuggerInteraction);
  frame();
  EXPECT_TRUE(mouse().get_useSystemCursor());
  moveTo(200, 40);
  EXPECT_FALSE(interaction->_debuggerInteraction);
  frame();
  EXPECT_FALSE(mouse().get_useSystemCursor());
}

TEST_F(InteractionTest, CursorsRegisteredTwiceShowTogetherAndANullOneIsIgnored) {
  const int before = interaction->_customCursor->numChildren();
  interaction->registerCustomCursor("Nothing", nullptr);
  EXPECT_EQ(interaction->_customCursor->numChildren(), before);
  auto tool = make<ButtonTool>("Twice");
  interaction->addTool(tool);
  // addTool() has already registered the tool's own cursor under this name. A second one does not
  // replace it: both become children and both show when the tool is active.
  interaction->registerCustomCursor("Twice", make<GraphicWatch>(0, 0));
  interaction->setActiveTool(tool.get());
  EXPECT_EQ(shownCursors(), (std::vector<std::string>{"Twice", "Twice"}));
  interaction->setToolsCursorVisibility(false);
  EXPECT_TRUE(shownCursors().empty());
  EXPECT_FALSE(interaction->_customCursor->visible());
  // The two kinds of cursor take turns, so switching the system's off brings the container of the
  // tools' cursors back.
  interaction->setSystemCursorVisibility(false);
  EXPECT_TRUE(interaction->_customCursor->visible());
  EXPECT_FALSE(mouse().get_useSystemCursor());
}

TEST_F(InteractionTest, DestroyingTheWindowLeavesTheGameAndItsMouseAsTheyWere) {
  platform::Stage& stage = app->stage();
  // The fixture's window goes first, so that the counts taken next are those of a stage without
  // one. The window created after that is the one under test.
  interaction->destroy();
  const int moves = stage.listenerCount("mouseMove"), keys = stage.listenerCount("keyDown");
  const size_t tips = Tooltip::_tooltips.size();
  interaction = Interaction::create(debugger.get());
  debugger->addChild(interaction);
  frame();
  // Proves that the new window did add listeners. Without this the equal counts further down would
  // also hold if it had never listened to anything.
  EXPECT_GT(stage.listenerCount("keyDown"), keys);
  Ref<FlxSprite> s = sprite(100, 50, 40, 20);
  interaction->selectedItems->add(s);
  clickButton(*interaction->getTool<Pointer>());
  ASSERT_FALSE(mouse().enabled);
  Weak<Interaction> watched(interaction);

  // destroy() gives up the listeners, tools and mouse but not the parent's hold on the window.
  // Only removing it from the debugger and dropping the test's own reference lets the weak one run
  // out.
  interaction->destroy();
  debugger->removeChild(interaction.get());
  EXPECT_TRUE(s->get_exists()) << "the selected sprite belongs to the game";
  EXPECT_TRUE(s->get_graphic());
  EXPECT_TRUE(mouse().enabled);
  EXPECT_TRUE(mouse().get_useSystemCursor());
  EXPECT_EQ(stage.listenerCount("mouseMove"), moves);
  EXPECT_EQ(stage.listenerCount("keyDown"), keys);
  EXPECT_EQ(Tooltip::_tooltips.size(), tips) << "the tools' tool tips went with them";
  EXPECT_FALSE(interaction->_customCursor);
  EXPECT_TRUE(interaction->_tools.empty());
  EXPECT_FALSE(interaction->selectedItems);
  interaction = nullptr;
  EXPECT_FALSE(watched.get()) << "nothing holds a destroyed window";
  // Nothing the window listened to reaches it any more.
  moveTo(10, 10);
  keyDown(SDL_SCANCODE_A);
  keyUp(SDL_SCANCODE_A);
  frame();
}

TEST_F(InteractionTest, TheToolsWindowAsDrawn) {
  lightBackdrop();
  clickButton(*interaction->getTool<Mover>());
  // Away from the button and over the game, so that the frame shows the mover's own cursor.
  moveTo(200, 150);
  frame();
  EXPECT_TRUE(bt_test::matchesReference(*picture(), "debugger_tools_window", 2, 40));
}

TEST_F(InteractionTest, SelectionOutlinesAreDrawnIntoTheCameraInBlitRendering) {
  // Has to come before the scroll is set, because resetting the cameras puts a new one in place of
  // the old.
  useBlitRendering();
  Ref<FlxSprite> a = sprite(40, 30, 60, 40, 0xFF3060C0);
  Ref<FlxSprite> b = sprite(150, 80, 30, 50, 0xFF30A060);
  Ref<FlxSprite> off = sprite(400, 20, 30, 30);
  Ref<FlxSprite> unselected = sprite(220, 20, 40, 40, 0xFF806020);
  interaction->selectedItems->add(a);
  interaction->selectedItems->add(b);
  interaction->selectedItems->add(off);
  FlxG::camera->scroll->set(10, 5);
  frame();
  Ref<platform::BitmapData> shot = picture();
  // The outline of `a` runs along its edges, in the camera's screen space
  // ((40, 30) less the scroll): red on the line at y 25, the sprite's own
  // colour inside.
  EXPECT_TRUE(bt_test::near(shot->getPixel32(60, 24), 0xFFFF0000, 60) || bt_test::near(shot->getPixel32(60, 25), 0xFFFF0000, 60));
  // With the scroll of (10, 5) taken off, the sprite covers x 30 to 90 and y 25 to 65, which puts
  // (60, 45) well inside.
  EXPECT_TRUE(bt_test::near(shot->getPixel32(60, 45), 0xFF3060C0, 4));
  // Not around the sprite that is not selected.
  EXPECT_TRUE(bt_test::near(shot->getPixel32(240, 14), 0xFF000000, 4));
  // The unselected sprite starts at (220 - 10, 20 - 5) = (210, 15). Row 15 is its first row in its
  // own colour, and row 14 must still be background.
  EXPECT_TRUE(bt_test::near(shot->getPixel32(240, 15), 0xFF806020, 4));
  EXPECT_TRUE(bt_test::matchesReference(*shot, "debugger_selection_outlines", 2, 40));

  // The transform tool draws its own marks instead.
  interaction->setActiveTool(interaction->getTool<Transform>());
  // The flag changes with the choice of tool itself, no frame being needed, and letting the tool
  // go sets it back.
  EXPECT_FALSE(interaction->shouldDrawItemsSelection);
  interaction->setActiveTool(nullptr);
  EXPECT_TRUE(interaction->shouldDrawItemsSelection);
}

TEST_F(InteractionTest, WithoutABlitCameraThereIsNoDebugSurface) {
  ASSERT_FALSE(FlxG::renderBlit);
  EXPECT_EQ(interaction->getDebugGraphics(), nullptr);
  Ref<FlxSprite> a = sprite(40, 30, 60, 40);
  interaction->selectedItems->add(a);
  frame();
  // A sprite is selected, so there would be something to outline. The call has to return quietly
  // when there is no surface to draw on.
  interaction->drawItemsSelection();
}

namespace {
// A tool with neither a button nor a cursor.
class BareTool : public Tool {};
}  // namespace

TEST_F(InteractionTest, AToolWithoutButtonOrCursorGetsNoPlaceAndTheSystemCursor) {
  const int32_t w = interaction->_width, h = interaction->_height;
  const int children = interaction->numChildren();
  auto bare = make<BareTool>();
  interaction->addTool(bare);
  EXPECT_EQ(interaction->_width, w);
  EXPECT_EQ(interaction->_height, h);
  EXPECT_EQ(interaction->numChildren(), children);
  EXPECT_EQ(bare->getName(), "(Unknown tool)");
  interaction->setActiveTool(bare.get());
  moveTo(200, 40);
  frame();
  EXPECT_TRUE(bare->isActive());
  // The pointer is over the game with a tool in use, yet the system's cursor stays, or there would
  // be none to see.
  EXPECT_TRUE(mouse().get_useSystemCursor());
  EXPECT_TRUE(shownCursors().empty());
  // Only while the window shows.
  interaction->platform::DisplayObject::setVisible(false);
  // isActive() asks for more than being the chosen tool: the window must be visible as well.
  EXPECT_FALSE(bare->isActive());
}

TEST_F(InteractionTest, ADroppedWindowIsFreedWithoutDestroy) {
  Weak<Interaction> watched(interaction);
  // Tools are given their window in init(). That they die along with it shows that the two do not
  // keep each other alive.
  Weak<Tool> tool(interaction->getTool<Transform>());
  debugger->removeChild(interaction.get());
  interaction = nullptr;
  EXPECT_FALSE(watched.get());
  EXPECT_FALSE(tool.get());
  // These events and the frame run with the window already freed, so a listener left behind would
  // be called on a dead object.
  moveTo(30, 30);
  press(30, 30);
  release(30, 30);
  frame();
}

TEST_F(InteractionTest, WhileAToolIsInUseTheGameDoesNotSeeTheButton) {
  clickButton(*interaction->getTool<Pointer>());
  // The press on the tool's button reached the game; its release came
  // after the game lost the mouse, which let go of the button then.
  EXPECT_FALSE(mouse().get_pressed());
  moveTo(200, 40);
  frame();
  press(200, 40);
  frame();
  EXPECT_FALSE(mouse().get_pressed());
  release(200, 40);
  frame();
  // No tool: the game has its mouse again.
  interaction->setActiveTool(nullptr);
  // Letting the tool go returned the mouse at once, so this press reaches the game without a frame
  // in between.
  press(200, 40);
  frame();
  EXPECT_TRUE(mouse().get_pressed());
  release(200, 40);
  frame();
}
