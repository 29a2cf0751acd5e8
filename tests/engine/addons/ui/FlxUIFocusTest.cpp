// The root container's focus under the real mouse: while the widget
// library's drop-down list is open it holds the focus, keeps working, and
// every other clickable widget of the tree (nested groups and a second
// drop-down too) ignores the mouse until the list closes or goes away.
// Focus given to any other widget holds nothing back.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../input/PointerTestEnv.h"
#include "UIStateEnv.h"
#include "engine/addons/ui/FlxUI9SliceSprite.h"
#include "engine/addons/ui/FlxUIButton.h"
#include "engine/addons/ui/FlxUIDropDownMenu.h"
#include "engine/addons/ui/FlxUIGroup.h"
#include "engine/addons/ui/FlxUISpriteButton.h"

using namespace uitest;

namespace {

class FlxUIFocusTest : public PointerTestEnv {
 protected:
  void SetUp() override {
    startGame();
    step();
    state = make<RecordingUIState>();
    FlxG::switchState(state);
    step();
    ui = state->_ui;
    list = make<FlxUIDropDownMenu>(10, 10, FlxUIDropDownMenu::makeStrIdLabelArray({"a", "b", "c"}));
    button = make<FlxUIButton>(200, 10, std::string("Go"));
    auto nest = make<FlxUIGroup>();
    nestedButton = make<FlxUIButton>(200, 100, std::string("Deep"));
    nest->add(nestedButton);
    otherList = make<FlxUIDropDownMenu>(10, 150, FlxUIDropDownMenu::makeStrIdLabelArray({"x"}));
    for (const Ref<FlxSprite>& w : std::vector<Ref<FlxSprite>>{list, button, nest, otherList}) ui->add(w);
    step();
    state->heard.clear();
  }
  void TearDown() override {
    state = nullptr;
    ui = nullptr;
    PointerTestEnv::TearDown();
  }

  void moveTo(double x, double y) {
    pushMotion(static_cast<int>(x), static_cast<int>(y));
    step();
  }
  void press(bool down, double x, double y) {
    pushButton(down, SDL_BUTTON_LEFT, static_cast<int>(x), static_cast<int>(y));
    step();
  }
  void clickAt(double x, double y) {
    moveTo(x, y);
    press(true, x, y);
    press(false, x, y);
  }
  static void clickCentre(FlxSprite& s, FlxUIFocusTest& t) {
    t.clickAt(s.get_x() + s.get_width() / 2, s.get_y() + s.get_height() / 2);
  }
  // Which clickable widgets are held back: button, nested button, the
  // other list, the open list.
  std::vector<bool> held() const {
    return {button->get_skipButtonUpdate(), nestedButton->get_skipButtonUpdate(), otherList->get_skipButtonUpdate(),
            list->get_skipButtonUpdate()};
  }

  Ref<RecordingUIState> state;
  Ref<FlxUI> ui;
  Ref<FlxUIDropDownMenu> list, otherList;
  Ref<FlxUIButton> button, nestedButton;
};

}  // namespace

TEST_F(FlxUIFocusTest, AnOpenDropDownKeepsWorkingWhileEveryOtherClickableIgnoresTheMouseUntilItCloses) {
  clickCentre(*list->header, *this);
  ASSERT_TRUE(list->isOpen());
  EXPECT_EQ(ui->get_focus(), list.get());
  EXPECT_EQ(held(), (std::vector<bool>{true, true, true, false}));

  // The pointer passes over the other buttons: they do not notice (the
  // list's own header button sees the pointer leave).
  state->heard.clear();
  moveTo(240, 20);
  moveTo(240, 110);
  for (const HeardEvent& e : state->heard)
    EXPECT_EQ(e.sender.object(), static_cast<Object*>(list->header->button.get())) << e.name;

  // The list itself still takes a click: its item is chosen and it closes.
  FlxUIButton* b = list->getBtnById("b");
  ASSERT_NE(b, nullptr);
  state->heard.clear();
  clickCentre(*b, *this);
  EXPECT_EQ(state->names(), std::vector<std::string>{"click_dropdown"});
  EXPECT_EQ(state->heard.back().data.asString(), "b");
  EXPECT_FALSE(list->isOpen());
  EXPECT_EQ(ui->get_focus(), nullptr);
  EXPECT_EQ(held(), (std::vector<bool>{false, false, false, false}));

  // Everything answers the mouse again.
  state->heard.clear();
  clickCentre(*button, *this);
  clickCentre(*nestedButton, *this);
  EXPECT_EQ(state->names(), (std::vector<std::string>{"over_button", "down_button", "click_button", "out_button",
                                                      "over_button", "down_button", "click_button"}));
}

TEST_F(FlxUIFocusTest, ADropDownThatGoesAwayWhileOpenHoldsNothingBack) {
  struct Case {
    const char* what;
    bool destroyed;  // destroyed in place, else taken out of the tree and dropped
  };
  for (const Case& c : {Case{"destroyed", true}, Case{"removed and released", false}}) {
    SCOPED_TRACE(c.what);
    SetUp();
    clickCentre(*list->header, *this);
    ASSERT_EQ(held(), (std::vector<bool>{true, true, true, false}));
    if (c.destroyed) {
      list->destroy();
    } else {
      ui->remove(list.get(), true);
      Weak<FlxUIDropDownMenu> gone(list.get());
      list = nullptr;
      ASSERT_FALSE(gone.get()) << "the test still holds the list";
    }
    step();
    EXPECT_EQ(ui->get_focus(), nullptr);
    EXPECT_FALSE(button->get_skipButtonUpdate());
    EXPECT_FALSE(nestedButton->get_skipButtonUpdate());
    EXPECT_FALSE(otherList->get_skipButtonUpdate());
    state->heard.clear();
    clickCentre(*button, *this);
    EXPECT_EQ(state->names().back(), "click_button");
    TearDown();
  }
}

TEST_F(FlxUIFocusTest, FocusOnAnyOtherWidgetHoldsNothingBackAndForceFocusFalseClearsWhateverIsGiven) {
  FlxUI::forceFocus(true, button.get());
  EXPECT_EQ(ui->get_focus(), button.get());
  EXPECT_EQ(held(), (std::vector<bool>{false, false, false, false}));
  FlxUI::forceFocus(false, nestedButton.get());
  EXPECT_EQ(ui->get_focus(), nullptr);

  FlxUI::forceFocus(true, list.get());
  EXPECT_EQ(held(), (std::vector<bool>{true, true, true, false}));
  FlxUI::forceFocus(false, button.get());
  EXPECT_EQ(held(), (std::vector<bool>{false, false, false, false}));
}
