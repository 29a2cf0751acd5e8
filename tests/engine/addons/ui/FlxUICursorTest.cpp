// The widget cursor over a grid of real widgets, driven by real SDL key
// events and virtual SDL controllers: which widget each input selects, how
// the finger sits beside it, and presses that reach the widgets as mouse
// clicks through the engine mouse (the button's callback runs, the check
// box toggles). Faults: empty and all-hidden lists, widgets destroyed by
// their own click or dropped from the tree while registered.
//
// The grid (game 320 × 180, buttons 80 × 20, check box 16 high):
//   row y 20:  A (20)   B (120)   C (220)
//   row y 60:  D (20, check box)  E (150)

#include "engine/addons/ui/FlxUICursor.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "CursorInputEnv.h"
#include "UIStateEnv.h"
#include "engine/addons/transition/TransitionData.h"
#include "engine/addons/ui/Anchor.h"
#include "engine/addons/ui/FlxUIButton.h"
#include "engine/addons/ui/FlxUICheckBox.h"
#include "engine/addons/ui/FlxUIGroup.h"
#include "engine/addons/ui/FlxUIInputText.h"
#include "engine/addons/ui/FlxUIMouse.h"
#include "engine/addons/ui/FlxUISprite.h"
#include "engine/graphics/FlxGraphic.h"
#include "engine/input/FlxInputState.h"
#include "engine/input/keyboard/FlxKeyboard.h"
#include "engine/tweens/FlxTween.h"
#include "engine/ui/FlxButtonEvent.h"
#include "platform/BitmapData.h"
#include "runtime/Reflect.h"
#include "tests/fixtures/CameraCapture.h"

namespace {

class FlxUICursorTest : public CursorInputEnv {
 protected:
  void SetUp() override {
    CursorInputEnv::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    screen->add(screen->ui);
  }

  Ref<FlxUIButton> button(const std::string& name, double x, double y) {
    Ref<FlxUIButton> b = make<FlxUIButton>(x, y, name);
    b->name = name;
    FlxUIButton* raw = b.get();
    b->onUp->callback = [this, raw] { clicks.push_back(*raw->name); };
    screen->ui->add(b);
    return b;
  }
  Ref<FlxUICheckBox> checkBox(const std::string& name, double x, double y) {
    auto c = make<FlxUICheckBox>(x, y, FlxUICheckBox::Art(), FlxUICheckBox::Art(), name, 100);
    c->name = name;
    screen->ui->add(c);
    return c;
  }
  // The grid of the file comment, registered with a new cursor made as a
  // UI screen makes it.
  void grid(int32_t keys = FlxUICursor::KEYS_TAB) {
    a = button("A", 20, 20);
    b = button("B", 120, 20);
    c = button("C", 220, 20);
    d = checkBox("D", 20, 60);
    e = button("E", 150, 60);
    makeCursor(keys);
  }
  void makeCursor(int32_t keys) {
    cursor = make<FlxUICursor>([this](const std::string& name, IFlxUIWidget* w) {
      events.push_back(name + ":" + (w && w->name ? *w->name : "none"));
    }, FlxUICursor::INPUT_KEYS, keys);
    screen->add(cursor);
    cursor->addWidgetsFromUI(screen->ui.get());
    cursor->findVisibleLocation(0);
  }
  std::string current() const {
    auto* w = dynamic_cast<IFlxUIWidget*>(cursor->getCurrentWidget());
    return w && w->name ? *w->name : "none";
  }
  // The names of the current list's widgets in list order.
  std::vector<std::string> order() const {
    std::vector<std::string> names;
    for (const auto& entry : cursor->_widgets->items) {
      auto* w = dynamic_cast<IFlxUIWidget*>(entry.get());
      names.push_back(w && w->name ? *w->name : "none");
    }
    return names;
  }

  Ref<FlxUIButton> a, b, c, e;
  Ref<FlxUICheckBox> d;
  Ref<FlxUICursor> cursor;
  std::vector<std::string> events, clicks;
};

using Strings = std::vector<std::string>;

}  // namespace

TEST_F(FlxUICursorTest, TheDefaultCursorAnswersTabShiftTabAndEnterOnly) {
  grid();
  EXPECT_EQ(order(), (Strings{"A", "B", "C", "D", "E"}));
  EXPECT_EQ(current(), "A");
  EXPECT_TRUE(cursor->get_visible());
  tap(SDL_SCANCODE_TAB);
  EXPECT_EQ(current(), "B");
  key(true, SDL_SCANCODE_LSHIFT);
  step();
  tap(SDL_SCANCODE_TAB, KMOD_LSHIFT);
  key(false, SDL_SCANCODE_LSHIFT);
  step();
  EXPECT_EQ(current(), "A");
  EXPECT_EQ(events, (Strings{"cursor_jump:B", "cursor_jump:A"}));

  // Arrows and a controller's d-pad and A button do nothing.
  SDL_Joystick* pad = nullptr;
  ASSERT_TRUE(attachGamepad(pad));
  for (SDL_Scancode sc : {SDL_SCANCODE_RIGHT, SDL_SCANCODE_DOWN, SDL_SCANCODE_D, SDL_SCANCODE_KP_6}) tap(sc);
  for (int button : {0, 12, 14}) tapButton(pad, button);
  EXPECT_EQ(current(), "A");
  EXPECT_EQ(events.size(), 2u);
  EXPECT_TRUE(clicks.empty());

  // Tab past the last widget wraps to the first.
  for (int i = 0; i < 5; ++i) tap(SDL_SCANCODE_TAB);
  EXPECT_EQ(current(), "A");
}

TEST_F(FlxUICursorTest, EnterClicksTheButtonAndTogglesTheCheckBoxThroughTheMouse) {
  grid();
  step();
  tap(SDL_SCANCODE_TAB);  // B
  events.clear();
  tap(SDL_SCANCODE_RETURN);
  step();
  EXPECT_EQ(clicks, (Strings{"B"}));
  EXPECT_EQ(events, (Strings{"cursor_down:B", "cursor_click:B"}));
  // The button's own event reached the screen, as for a real click.
  bool sawButtonClick = false;
  for (const uitest::Received& r : screen->events) sawButtonClick |= r.sender.object() == b.get();
  EXPECT_TRUE(sawButtonClick);

  ASSERT_TRUE(cursor->jumpTo(d.get()));
  EXPECT_FALSE(d->get_checked());
  tap(SDL_SCANCODE_RETURN);
  step();
  EXPECT_TRUE(d->get_checked());
  tap(SDL_SCANCODE_RETURN);
  step();
  EXPECT_FALSE(d->get_checked());
  EXPECT_EQ(clicks, (Strings{"B"}));  // no other button was hit
  // Released, the engine mouse follows the real one again.
  ASSERT_TRUE(cursor->_newMouse);
  EXPECT_TRUE(cursor->_newMouse->updateGlobalScreenPosition);
}

TEST_F(FlxUICursorTest, HoldingTheClickKeyKeepsTheMouseOnTheWidgetUntilItIsLetGo) {
  grid();
  step();
  tap(SDL_SCANCODE_TAB);  // B: centre (160, 30)
  key(true, SDL_SCANCODE_RETURN);
  step();
  for (int i = 0; i < 3; ++i) {
    pushMotion(5, 170);  // the real mouse moves away
    step();
    EXPECT_EQ(FlxG::get_mouse()->x, 160);
    EXPECT_EQ(FlxG::get_mouse()->y, 30);
    EXPECT_EQ(b->get_status(), FlxTypedButton::PRESSED);
  }
  EXPECT_TRUE(clicks.empty());
  key(false, SDL_SCANCODE_RETURN);
  step();  // the cursor releases
  step();  // the button takes the release under the pinned mouse
  EXPECT_EQ(clicks, (Strings{"B"}));
  EXPECT_EQ(FlxG::get_mouse()->x, 5);
  EXPECT_EQ(FlxG::get_mouse()->y, 170);
}

TEST_F(FlxUICursorTest, KeysAndGamepadInputsMoveByPositionOnScreen) {
  struct Move {
    const char* input;  // a key name, or "pad:<button>" / "stick:<axis>:<value>"
    const char* lands;
  };
  // From A: down to the nearest row below, nearest in x; up from E picks
  // B (30 pixels off) over C (70); wrapping lands on the farthest row.
  const std::vector<Move> moves = {
      {"Down", "D"}, {"Right", "E"}, {"Up", "B"},   {"Left", "A"},  {"Up", "D"},   {"Down", "A"},
      {"S", "D"},    {"W", "A"},     {"D", "B"},    {"Keypad 6", "C"}, {"Keypad 2", "E"}, {"Keypad 8", "B"},
      {"Keypad 4", "A"}, {"pad:12", "D"}, {"pad:14", "E"}, {"pad:11", "B"}, {"pad:13", "A"},
      {"pad:10", "B"}, {"pad:9", "A"}, {"stick:0:30000", "B"}, {"stick:1:30000", "E"}, {"stick:3:-30000", "B"},
  };
  grid(FlxUICursor::KEYS_ARROWS | FlxUICursor::KEYS_WASD | FlxUICursor::KEYS_NUMPAD | FlxUICursor::GAMEPAD_DPAD |
       FlxUICursor::GAMEPAD_SHOULDER_BUTTONS | FlxUICursor::GAMEPAD_LEFT_STICK | FlxUICursor::GAMEPAD_RIGHT_STICK);
  SDL_Joystick* pad = nullptr;
  ASSERT_TRUE(attachGamepad(pad));
  // The cursor takes the gamepad once it is used (and acts on that input).
  EXPECT_EQ(cursor->get_gamepad(), nullptr);
  // ENTER and the A button are each bound once however many bits ask.
  EXPECT_EQ(cursor->keysClick.size(), 2u);
  for (const Move& m : moves) {
    const std::string in = m.input;
    SCOPED_TRACE(in);
    if (in.rfind("pad:", 0) == 0) {
      tapButton(pad, std::stoi(in.substr(4)));
    } else if (in.rfind("stick:", 0) == 0) {
      const int axis = in[6] - '0';
      SDL_JoystickSetVirtualAxis(pad, axis, static_cast<Sint16>(std::stoi(in.substr(8))));
      step();
      SDL_JoystickSetVirtualAxis(pad, axis, 0);
      step();
    } else {
      tap(SDL_GetScancodeFromName(m.input));
    }
    EXPECT_EQ(current(), m.lands);
  }
  EXPECT_EQ(cursor->get_gamepad().get(), FlxG::gamepads->getByID(0));
  // The A button presses.
  ASSERT_TRUE(cursor->jumpTo(a.get()));
  tapButton(pad, 0);
  step();
  EXPECT_EQ(clicks, (Strings{"A"}));
}

TEST_F(FlxUICursorTest, WithoutWrapMovesStopAtTheEndsAndStillReport) {
  grid(FlxUICursor::KEYS_ARROWS);
  cursor->wrap = false;
  tap(SDL_SCANCODE_LEFT);   // A is first
  tap(SDL_SCANCODE_UP);     // nothing above
  cursor->jumpTo(e.get());  // E is last
  tap(SDL_SCANCODE_RIGHT);
  tap(SDL_SCANCODE_DOWN);
  EXPECT_EQ(events, (Strings{"cursor_jump:A", "cursor_jump:none", "cursor_jump:E", "cursor_jump:none"}));
  EXPECT_EQ(current(), "E");
}

TEST_F(FlxUICursorTest, HiddenWidgetsArePassedOverAndAllHiddenEndsWithoutASelection) {
  grid();
  b->set_visible(false);
  tap(SDL_SCANCODE_TAB);
  EXPECT_EQ(current(), "C");
  EXPECT_EQ(events, (Strings{"cursor_jump:C"}));

  for (auto* w : {static_cast<FlxSprite*>(a.get()), static_cast<FlxSprite*>(c.get()), static_cast<FlxSprite*>(d.get()),
                  static_cast<FlxSprite*>(e.get())})
    w->set_visible(false);
  cursor->findVisibleLocation(0);
  EXPECT_EQ(cursor->get_location(), -1);
  EXPECT_FALSE(cursor->get_visible());
  EXPECT_EQ(cursor->getCurrentWidget(), nullptr);
  for (int i = 0; i < 3; ++i) tap(SDL_SCANCODE_TAB);  // ends (after as many tries as widgets)
  tap(SDL_SCANCODE_RETURN);
  EXPECT_TRUE(clicks.empty());
}

TEST_F(FlxUICursorTest, ACursorWithoutWidgetsMovesAndPressesNothing) {
  makeCursor(FlxUICursor::KEYS_TAB | FlxUICursor::KEYS_ARROWS);
  EXPECT_EQ(cursor->get_location(), -1);
  EXPECT_FALSE(cursor->get_visible());
  for (SDL_Scancode sc : {SDL_SCANCODE_TAB, SDL_SCANCODE_UP, SDL_SCANCODE_DOWN, SDL_SCANCODE_RETURN}) tap(sc);
  EXPECT_EQ(events, (Strings{"cursor_jump:none", "cursor_jump:none", "cursor_jump:none"}));
  EXPECT_EQ(cursor->set_location(-5), -5);
  EXPECT_FALSE(cursor->get_visible());
  EXPECT_FALSE(cursor->jumpToXY(30, 30));
}

TEST_F(FlxUICursorTest, AButtonDestroyedByItsOwnClickLeavesNoDanglingEntry) {
  grid();
  b->onUp->callback = [this] {
    clicks.push_back("B gone");
    screen->ui->remove(b.get(), true);
    b->destroy();
    b = nullptr;
  };
  step();
  tap(SDL_SCANCODE_TAB);
  tap(SDL_SCANCODE_RETURN);
  step();
  EXPECT_EQ(clicks, (Strings{"B gone"}));
  EXPECT_EQ(cursor->getCurrentWidget(), nullptr);
  // Pressing again sends nothing; moving on passes over the empty entry.
  events.clear();
  tap(SDL_SCANCODE_RETURN);
  EXPECT_TRUE(events.empty());
  tap(SDL_SCANCODE_TAB);
  EXPECT_EQ(current(), "C");
  key(true, SDL_SCANCODE_LSHIFT);
  tap(SDL_SCANCODE_TAB, KMOD_LSHIFT);
  key(false, SDL_SCANCODE_LSHIFT);
  step();
  EXPECT_EQ(current(), "A");
  EXPECT_FALSE(cursor->jumpToXY(160, 30));
}

TEST_F(FlxUICursorTest, AWidgetDroppedFromTheTreeWhileRegisteredIsPassedOver) {
  grid();
  FlxSprite* gone = c.get();
  screen->ui->remove(c.get(), true);
  c = nullptr;  // released: the cursor does not keep it
  EXPECT_EQ(cursor->_widgets->items[2].get(), nullptr);
  cursor->jumpTo(b.get());
  tap(SDL_SCANCODE_TAB);
  EXPECT_EQ(current(), "D");
  EXPECT_FALSE(cursor->jumpTo(gone));
  EXPECT_FALSE(cursor->removeWidget(gone));
  EXPECT_TRUE(cursor->removeWidget(d.get()));
  EXPECT_FALSE(cursor->removeWidget(d.get()));
}

TEST_F(FlxUICursorTest, TheRealMouseSelectsTheWidgetUnderItWithoutShowingTheFinger) {
  grid();
  step();
  cursor->set_visible(false);
  pushMotion(230, 25);  // over C
  step();
  EXPECT_EQ(current(), "C");
  EXPECT_FALSE(cursor->get_visible());
  pushMotion(5, 5);  // over nothing
  step();
  EXPECT_EQ(current(), "C");
  // The first move while hidden only shows the finger at its widget.
  tap(SDL_SCANCODE_TAB);
  EXPECT_TRUE(cursor->get_visible());
  EXPECT_EQ(current(), "C");
}

TEST_F(FlxUICursorTest, IgnoreNextInputSwallowsOneMoveOrOneWholeClick) {
  grid();
  step();
  cursor->ignoreNextInput = true;
  tap(SDL_SCANCODE_TAB);
  EXPECT_EQ(current(), "A");
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(cursor->ignoreNextInput);

  // A swallowed press takes its release with it, however long it is held.
  for (int held : {1, 4}) {
    SCOPED_TRACE(held);
    events.clear();
    cursor->ignoreNextInput = true;
    key(true, SDL_SCANCODE_RETURN, KMOD_NUM);
    for (int i = 0; i < held; ++i) step();
    key(false, SDL_SCANCODE_RETURN, KMOD_NUM);
    step();
    step();
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(clicks.empty());
    EXPECT_FALSE(cursor->ignoreNextInput);
  }
  // The next press clicks as ever.
  tap(SDL_SCANCODE_RETURN);
  step();
  EXPECT_EQ(events, (Strings{"cursor_down:A", "cursor_click:A"}));
  EXPECT_EQ(clicks, (Strings{"A"}));
  clicks.clear();

  // Without dispatching, presses report but reach no widget.
  events.clear();
  cursor->dispatchEvents = false;
  tap(SDL_SCANCODE_RETURN);
  step();
  EXPECT_EQ(events, (Strings{"cursor_down:A", "cursor_click:A"}));
  EXPECT_TRUE(clicks.empty());
}

TEST_F(FlxUICursorTest, TheFingerSitsLeftOfTheWidgetAndIsMirroredPastTheLeftEdge) {
  grid();
  // 16 × 16 finger (game height below 400), right edge 2 left of A,
  // vertically centred.
  EXPECT_EQ(cursor->get_width(), 16);
  EXPECT_EQ(cursor->get_x(), 20 - 2 - 16);
  EXPECT_EQ(cursor->get_y(), 20 + 10 - 8);
  EXPECT_FALSE(cursor->get_flipX());
  // On the check box it points at the box, not the label.
  cursor->jumpTo(d.get());
  EXPECT_EQ(cursor->get_x(), 20 - 2 - 16);
  EXPECT_EQ(cursor->get_y(), 60 + 8 - 8);
  a->set_x(4);
  cursor->jumpTo(a.get());
  EXPECT_EQ(cursor->get_x(), 4 + 80 + 2);
  EXPECT_TRUE(cursor->get_flipX());
  EXPECT_FALSE(cursor->get_flipY());
}

// An anchor that puts the finger right of or below its widget moves it to
// the other side when it would reach past the right or bottom edge of the
// 320 × 180 game, and mirrors it; one just inside stays. A finger the anchor
// cannot move is left unmirrored.
TEST_F(FlxUICursorTest, TheFingerFlipsAtTheRightAndBottomEdges) {
  grid();
  struct Case {
    const char* what;
    Ref<Anchor> anchor;
    FlxSprite* widget;
    double wx, wy;
    double x, y;  // where the finger ends
    bool flipX, flipY;
  };
  auto right = [] { return make<Anchor>(2, 0, Anchor::RIGHT, Anchor::CENTER, Anchor::LEFT, Anchor::CENTER); };
  auto below = [] { return make<Anchor>(0, 2, Anchor::LEFT, Anchor::BOTTOM, Anchor::LEFT, Anchor::TOP); };
  const Case cases[] = {
      // C is 80 wide: at 222 the finger spans 304..320, just inside.
      {"right, inside", right(), c.get(), 222, 20, 304, 22, false, false},
      {"right, past by 8", right(), c.get(), 230, 20, 230 - 2 - 16, 22, true, false},
      // E is 20 high: the finger hangs 2 below it.
      {"below, inside", below(), e.get(), 150, 142, 150, 164, false, false},
      {"below, past by 8", below(), e.get(), 150, 150, 150, 150 - 2 - 16, false, true},
      {"left of the widget, the widget past the right edge", nullptr, a.get(), 330, 20, 330 - 2 - 16, 22, false, false},
  };
  Ref<Anchor> original = cursor->anchor;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    cursor->anchor = k.anchor ? k.anchor : original;
    k.widget->setPosition(k.wx, k.wy);
    cursor->jumpTo(k.widget);
    EXPECT_EQ(cursor->get_x(), k.x);
    EXPECT_EQ(cursor->get_y(), k.y);
    EXPECT_EQ(cursor->get_flipX(), k.flipX);
    EXPECT_EQ(cursor->get_flipY(), k.flipY);
  }
}

// Switching lists counts the entries of the list switched to: an empty list
// hides the finger, a list with widgets shows it on its first.
TEST_F(FlxUICursorTest, SwitchingListsCountsTheNewList) {
  grid();
  cursor->addWidgetList(std::vector<Ref<FlxSprite>>{});
  int32_t emptyList = -1, fullList = -1;
  for (size_t i = 0; i < cursor->_lists.size(); ++i)
    (cursor->_lists[i]->widgets->items.empty() ? emptyList : fullList) = static_cast<int32_t>(i);
  ASSERT_NE(emptyList, -1);
  ASSERT_NE(fullList, -1);
  cursor->set_listIndex(fullList);
  ASSERT_EQ(current(), "A");
  cursor->set_listIndex(emptyList);
  EXPECT_EQ(cursor->get_location(), -1);
  EXPECT_FALSE(cursor->get_visible());
  cursor->set_listIndex(fullList);
  EXPECT_EQ(cursor->get_location(), 0);
  EXPECT_TRUE(cursor->get_visible());
  EXPECT_EQ(current(), "A");
}

TEST_F(FlxUICursorTest, GroupsContributeTheirPointableMembersAtAnyDepth) {
  auto outer = make<FlxUIGroup>(0, 0);
  auto inner = make<FlxUIGroup>(0, 0);
  auto deep = make<FlxUIButton>(200, 100, std::string("deep"));
  deep->name = "deep";
  auto text = make<FlxUIInputText>(10, 100);
  auto plain = make<FlxUISprite>(10, 140);
  auto top = make<FlxUIButton>(10, 10, std::string("top"));
  top->name = "top";
  inner->add(deep);
  inner->add(text);
  outer->add(inner);
  outer->add(plain);
  outer->add(top);
  screen->ui->add(outer);
  makeCursor(FlxUICursor::KEYS_TAB);
  EXPECT_EQ(order(), (Strings{"top", "deep"}));

  // A list equal to a registered one is ignored; another list is added.
  const std::vector<Ref<FlxSprite>> same = {top, deep};
  cursor->addWidgetList(same);
  EXPECT_EQ(cursor->_lists.size(), 1u);
  const std::vector<Ref<FlxSprite>> other = {deep};
  cursor->addWidgetList(other);
  EXPECT_EQ(cursor->_lists.size(), 2u);
  cursor->addWidgetList(other);
  EXPECT_EQ(cursor->_lists.size(), 2u);
  EXPECT_EQ(cursor->set_listIndex(99), 1);
  EXPECT_EQ(cursor->set_listIndex(-3), 0);
}

TEST_F(FlxUICursorTest, OneUIMouseServesEveryCursor) {
  ASSERT_FALSE(dynamic_cast<FlxUIMouse*>(FlxG::get_mouse().get()));
  grid();
  auto* installed = dynamic_cast<FlxUIMouse*>(FlxG::get_mouse().get());
  ASSERT_NE(installed, nullptr);
  EXPECT_EQ(cursor->_newMouse.get(), installed);
  auto second = make<FlxUICursor>(nullptr);
  EXPECT_EQ(FlxG::get_mouse().get(), installed);
  EXPECT_EQ(second->_newMouse.get(), installed);
  second->destroy();
  EXPECT_EQ(second->_newMouse, nullptr);
  EXPECT_EQ(FlxG::get_mouse().get(), installed);  // it stays the engine mouse
}

TEST_F(FlxUICursorTest, TheContainersCursorListsAreNavigatedListByList) {
  a = button("A", 20, 20);
  b = button("B", 120, 20);
  c = button("C", 20, 100);
  e = button("E", 120, 100);
  screen->ui->cursorLists = std::vector<std::vector<Ref<FlxSprite>>>{{e, c}, {b, a}};
  makeCursor(FlxUICursor::KEYS_TAB | FlxUICursor::KEYS_ARROWS);
  // Lists ordered by their boxes' top-left corners, widgets within by place.
  ASSERT_EQ(cursor->_lists.size(), 2u);
  EXPECT_EQ(cursor->_lists[0]->y, 20);
  EXPECT_EQ(cursor->_lists[0]->width, 180);
  EXPECT_EQ(cursor->_lists[0]->height, 20);
  EXPECT_EQ(cursor->_lists[1]->y, 100);
  EXPECT_EQ(current(), "A");
  const std::vector<std::pair<SDL_Scancode, const char*>> moves = {
      {SDL_SCANCODE_TAB, "B"},  {SDL_SCANCODE_TAB, "C"},   // on into the next list at its first
      {SDL_SCANCODE_LEFT, "B"},                            // back into the previous one at its last
      {SDL_SCANCODE_DOWN, "C"},                            // no row below in the list: the next list
      {SDL_SCANCODE_RIGHT, "E"}, {SDL_SCANCODE_RIGHT, "A"},  // past the last list: the first
  };
  for (const auto& [sc, lands] : moves) {
    SCOPED_TRACE(SDL_GetScancodeName(sc));
    tap(sc);
    EXPECT_EQ(current(), lands);
  }
}

namespace {

// A UI state with the cursor flag whose root container starts with three
// buttons in a row.
class CursorScreen : public uitest::RecordingUIState {
 public:
  CursorScreen() { _makeCursor = true; }

 protected:
  Ref<FlxUI> makeUI() override {
    Ref<FlxUI> ui = uitest::RecordingUIState::makeUI();
    for (auto [name, x] : {std::pair{"A", 20}, std::pair{"B", 120}, std::pair{"C", 220}}) {
      auto button = make<FlxUIButton>(x, 20, std::string(name));
      button->name = name;
      ui->add(button);
    }
    return ui;
  }
};

}  // namespace

TEST_F(FlxUICursorTest, AUIStateWithTheCursorFlagHearsTheCursorsEventsAndDestroysIt) {
  FlxTween::initClass();
  auto state = make<CursorScreen>();
  FlxG::switchState(state);
  step();
  ASSERT_EQ(FlxG::get_state(), state.get());
  Ref<FlxUICursor> owned(dynamic_cast<FlxUICursor*>(state->cursor.get()));
  ASSERT_TRUE(owned);
  EXPECT_EQ(state->members.back().get(), owned.get());  // after the root container: drawn above it
  EXPECT_EQ(dynamic_cast<IFlxUIWidget*>(owned->getCurrentWidget())->name, "A");
  step();
  tap(SDL_SCANCODE_TAB);
  tap(SDL_SCANCODE_RETURN);
  step();
  std::vector<std::string> heard;
  for (const uitest::HeardEvent& ev : state->heard) {
    auto* w = dynamic_cast<IFlxUIWidget*>(ev.sender.object());
    heard.push_back(ev.name + ":" + (w && w->name ? *w->name : "?"));
  }
  // The button takes the press and the release in its update after the
  // cursor dispatched them.
  EXPECT_EQ(heard, (Strings{"finish_load:?", "cursor_jump:B", "cursor_down:B", "down_button:B", "cursor_click:B",
                            "click_button:B"}));

  FlxG::switchState(make<uitest::UIScreen>());
  step();
  EXPECT_TRUE(owned->_lists.empty());  // destroyed with its state
  EXPECT_EQ(owned->anchor, nullptr);
}

TEST_F(FlxUICursorTest, TheFingerIsDrawnBesideItsWidgetAndMirroredPastTheLeftEdge) {
  grid();
  FlxCamera& cam = *FlxG::camera;
  cam.bgColor = 0xFF000000u;
  ASSERT_TRUE(cursor->get_graphic() && cursor->get_graphic()->get_bitmap());
  platform::BitmapData& image = *cursor->get_graphic()->get_bitmap();
  ASSERT_EQ(image.width(), 16);
  // How many of the finger image's opaque pixels are drawn where the finger
  // sits (mirrored or not), and how many opaque pixels the image has.
  auto matches = [&](int left, int top, bool mirrored, int& opaque) {
    bt_test::beginCameraFrame(cam);
    cursor->draw();
    Ref<platform::BitmapData> px = bt_test::captureCamera(cam);
    int same = 0;
    opaque = 0;
    if (!px) return same;
    for (int j = 0; j < 16; ++j)
      for (int i = 0; i < 16; ++i) {
        const uint32_t want = image.getPixel32(mirrored ? 15 - i : i, j);
        if ((want >> 24) != 0xFF) continue;
        ++opaque;
        same += (px->getPixel32(left + i, top + j) & 0xFFFFFFu) == (want & 0xFFFFFFu);
      }
    return same;
  };
  int opaque = 0;
  EXPECT_EQ(matches(2, 22, false, opaque), opaque);  // left of A: (20 - 2 - 16, 30 - 8)
  EXPECT_GT(opaque, 20);
  EXPECT_LT(matches(2, 22, true, opaque), opaque);  // the image is not its own mirror
  a->set_x(4);
  cursor->jumpTo(a.get());
  EXPECT_EQ(matches(86, 22, true, opaque), opaque);  // right of A, mirrored
}

TEST_F(FlxUICursorTest, TheMouseFollowsTheRealOneAgainWhenThePressedWidgetIsGoneBeforeTheRelease) {
  // The widget under the pinned mouse leaves while the click key is held:
  // dropped from the cursor's list, or destroyed.
  grid();
  step();
  struct Case {
    const char* name;
    Ref<FlxUIButton>* widget;
    bool destroy;
  };
  for (const Case& k : {Case{"B removed from the list", &b, false}, Case{"C destroyed", &c, true}}) {
    SCOPED_TRACE(k.name);
    ASSERT_TRUE(cursor->jumpTo(k.widget->get()));
    key(true, SDL_SCANCODE_RETURN);
    step();
    ASSERT_FALSE(FlxG::get_mouse()->x == 5 && FlxG::get_mouse()->y == 170);
    if (k.destroy) {
      screen->ui->remove(k.widget->get(), true);
      (*k.widget)->destroy();
    } else {
      cursor->removeWidget(k.widget->get());
    }
    step();
    key(false, SDL_SCANCODE_RETURN);
    step();
    step();
    pushMotion(5, 170);
    step();
    EXPECT_EQ(FlxG::get_mouse()->x, 5);
    EXPECT_EQ(FlxG::get_mouse()->y, 170);
    pushMotion(40, 100);
    step();
  }
}
