// A form as a user meets it: a game in a real (hidden) window whose UI
// state hosts, in its root container, a tab menu with a drop-down list on
// one tab and a text field on the other, driven only by SDL events through
// the application's event pump (mouse clicks, the wheel, text input and
// keys). What the state's `getEvent` received and what the window shows are
// checked at each step.

#include <string>
#include <vector>

#include "DropDownEnv.h"
#include "UIStateEnv.h"
#include "WidgetPicture.h"
#include "engine/addons/transition/TransitionData.h"
#include "engine/addons/ui/FlxUIInputText.h"
#include "engine/addons/ui/FlxUITabMenu.h"
#include "engine/tweens/FlxTween.h"
#include "tests/fixtures/SdlEvents.h"

namespace {

class TabbedFormTest : public DropDownEnv {
 protected:
  void SetUp() override {
    DropDownEnv::SetUp();
    if (HasFatalFailure()) return;
    // The recording screen of the base makes way for a real UI state.
    FlxTween::initClass();
    auto hosting = make<uitest::RecordingUIState>();
    FlxG::switchState(hosting);
    step();
    ASSERT_EQ(FlxG::get_state(), hosting.get());
    state = hosting.get();
    screen = nullptr;
    // Tabs "choose" and "write" stretched over a 310 × 170 menu at (5, 5).
    menu = make<FlxUITabMenu>(nullptr, std::nullopt,
                              std::vector<Dynamic>{tab("write", "Write"), tab("choose", "Choose")}, nullptr, true);
    menu->set_x(5);
    menu->set_y(5);
    menu->resize(310, 170);
    auto chooseGroup = make<FlxUIGroup>();
    chooseGroup->name = "choose";
    dropDown = make<FlxUIDropDownMenu>(10, 10, FlxUIDropDownMenu::makeStrIdLabelArray(items(20), true));
    chooseGroup->add(dropDown);
    auto writeGroup = make<FlxUIGroup>();
    writeGroup->name = "write";
    field = make<FlxUIInputText>(10, 60, 150);  // below where the header stands
    writeGroup->add(field);
    state->_ui->add(menu);
    menu->addGroup(chooseGroup);
    menu->addGroup(writeGroup);
    step();
  }

  static Dynamic tab(const char* name, const char* label) {
    return Dynamic::record({{"name", Dynamic(name)}, {"label", Dynamic(label)}});
  }
  void clickTab(const char* id) {
    const FlxUITypedButton* t = menu->getTab(std::string(id));
    ASSERT_NE(t, nullptr);
    click(static_cast<int>(t->get_x()) + 20, static_cast<int>(t->get_y()) + 10);
    moveTo(300, 170);  // away, over the back
  }
  // Text as the system's text input delivers it, behind a key of its own
  // when `sc` is given.
  void type(const char* text, SDL_Scancode sc = SDL_SCANCODE_UNKNOWN) {
    if (sc != SDL_SCANCODE_UNKNOWN) push(bt_test::keyEvent(SDL_KEYDOWN, sc));
    push(bt_test::textEvent(text));
    if (sc != SDL_SCANCODE_UNKNOWN) push(bt_test::keyEvent(SDL_KEYUP, sc));
    step();
  }
  void pressKey(SDL_Scancode sc) {
    push(bt_test::keyEvent(SDL_KEYDOWN, sc));
    step();
    push(bt_test::keyEvent(SDL_KEYUP, sc));
    step();
  }
  // The events a form's user cares about, as "name data".
  std::vector<std::string> formEvents() const {
    std::vector<std::string> out;
    for (const uitest::HeardEvent& r : state->heard)
      if (r.name == "tab_menu_click" || r.name == "click_dropdown" || r.name == "input_input_text" ||
          r.name == "enter_input_text")
        out.push_back(r.name + " " + r.data.toString());
    return out;
  }
  // Pixels of the field's box that are not its white background.
  int inkInField(const platform::BitmapData& shot) const {
    return uitest::countOther(shot, int(field->get_x()) + 2, int(field->get_y()) + 2, 146, int(field->get_height()) - 4,
                              0xFFFFFFFFu);
  }

  uitest::RecordingUIState* state = nullptr;
  Ref<FlxUITabMenu> menu;
  Ref<FlxUIDropDownMenu> dropDown;
  Ref<FlxUIInputText> field;
};

}  // namespace

TEST_F(TabbedFormTest, TheUserSwitchesTabsPicksFromTheListAndTypesIntoTheField) {
  // At first the "choose" tab (first by id) shows the drop-down's header.
  const int hx = int(dropDown->get_x()) + 40, hy = int(dropDown->get_y()) + 10;
  const int fx = int(field->get_x()) + 5, fy = int(field->get_y()) + 5;
  Ref<platform::BitmapData> shot = picture();
  ASSERT_TRUE(shot);
  const uint32_t backColour = shot->getPixel32(300, 150);
  EXPECT_FALSE(bt_test::near(shot->getPixel32(hx, hy), backColour)) << "the header shows";
  EXPECT_EQ(menu->get_selected_tab_id(), std::optional<std::string>("choose"));

  clickTab("write");
  shot = picture();
  EXPECT_TRUE(bt_test::near(shot->getPixel32(hx, hy), backColour)) << "the header went with its tab";
  EXPECT_TRUE(bt_test::near(shot->getPixel32(fx, fy), 0xFFFFFFFFu)) << "the empty field shows";
  EXPECT_EQ(inkInField(*shot), 0);

  clickTab("choose");
  click(hx, hy);  // opens the list below the header
  ASSERT_TRUE(dropDown->isOpen());
  EXPECT_EQ(state->_ui->get_focus(), dropDown.get());
  // While the list is open it holds the focus: a click on a tab closes the
  // list and switches nothing.
  clickTab("write");
  EXPECT_FALSE(dropDown->isOpen());
  EXPECT_EQ(menu->get_selected_tab_id(), std::optional<std::string>("choose"));
  click(hx, hy);
  ASSERT_TRUE(dropDown->isOpen());
  const int shown = dropDown->shownCount();
  ASSERT_GT(shown, 2);
  ASSERT_LT(shown, 20) << "the list is cut to the screen";
  turnWheel(hx, hy + 40, -2);  // two items further
  EXPECT_EQ(dropDown->get_scrollIndex(), 2);
  click(hx, hy + 20 * 3);  // the third row shown: item 2 + 2
  EXPECT_FALSE(dropDown->isOpen());
  EXPECT_EQ(dropDown->header->text->get_text(), "item 4");

  clickTab("write");
  click(fx, fy);  // into the field
  EXPECT_TRUE(field->get_hasFocus());
  type("h", SDL_SCANCODE_H);
  type("i", SDL_SCANCODE_I);
  type("Жук");  // committed by an input method, no key of its own
  pressKey(SDL_SCANCODE_RETURN);
  EXPECT_EQ(field->get_text(), "hiЖук");
  moveTo(300, 170);
  shot = picture();
  EXPECT_GT(inkInField(*shot), 20) << "the typed text shows in the field";

  EXPECT_EQ(formEvents(), (std::vector<std::string>{
                              "tab_menu_click write",
                              "tab_menu_click choose",
                              "click_dropdown 4",
                              "tab_menu_click write",
                              "input_input_text h",
                              "input_input_text hi",
                              // Committed text arrives one character at a time.
                              "input_input_text hiЖ",
                              "input_input_text hiЖу",
                              "input_input_text hiЖук",
                              "enter_input_text hiЖук",
                          }));
  for (const uitest::HeardEvent& r : state->heard) {
    if (r.name == "tab_menu_click") {
      EXPECT_EQ(r.sender.object(), menu.get());
    }
  }
}

TEST_F(TabbedFormTest, WidgetsOfAHiddenTabTakeNoInput) {
  // On "choose", a click where the field lies and text typed reach nothing.
  const int fx = int(field->get_x()) + 5, fy = int(field->get_y()) + 5;
  moveTo(300, 170);
  click(fx, fy);
  type("x", SDL_SCANCODE_X);
  EXPECT_EQ(field->get_text(), "");
  EXPECT_FALSE(field->get_hasFocus());
  // On "write", the header's place opens nothing.
  clickTab("write");
  click(int(dropDown->get_x()) + 40, int(dropDown->get_y()) + 10);
  EXPECT_FALSE(dropDown->isOpen());
  for (const uitest::HeardEvent& r : state->heard) EXPECT_NE(r.name, "input_input_text");
}
