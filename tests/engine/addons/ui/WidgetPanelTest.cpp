// The widget library's reference picture: a game in a hidden 640 × 480
// window whose screen holds one of each widget in the default skin (chrome,
// texts in Latin, Cyrillic and Greek script, buttons plain, toggled, with a
// sprite and with a label wrapped to the button's width, check boxes, a radio
// group, a text field, a stepper, a closed drop-down list, a tab menu, a
// scrolling list, lines, a bar, an invisible region, a checkerboard, a shown
// tooltip and the widget cursor), rendered for one frame and read back.
// The picture must match tests/fixtures/pictures/widget_panel.png within 2
// per channel, with a small budget of differing pixels for font
// rasterisation; on a mismatch the actual picture and a diff picture go to
// <build>/test-output/widget_panel/.
//
// Regenerate the reference after an intended change of the widgets' looks:
//   BT_UPDATE_REFERENCE=1 BT_HEADLESS=1 build/debug/tests/engine_tests
//       --gtest_filter='WidgetPanelTest.*'   (one command line)
// then look at the picture before committing it.

#include <string>
#include <vector>

#include "WidgetPointerEnv.h"
#include "engine/addons/ui/FlxUI9SliceSprite.h"
#include "engine/addons/ui/FlxUIAssets.h"
#include "engine/addons/ui/FlxUIBar.h"
#include "engine/addons/ui/FlxUIButton.h"
#include "engine/addons/ui/FlxUICheckBox.h"
#include "engine/addons/ui/FlxUICursor.h"
#include "engine/addons/ui/FlxUIDropDownMenu.h"
#include "engine/addons/ui/FlxUIGroup.h"
#include "engine/addons/ui/FlxUIInputText.h"
#include "engine/addons/ui/FlxUILine.h"
#include "engine/addons/ui/FlxUIList.h"
#include "engine/addons/ui/FlxUINumericStepper.h"
#include "engine/addons/ui/FlxUIRadioGroup.h"
#include "engine/addons/ui/FlxUIRegion.h"
#include "engine/addons/ui/FlxUISpriteButton.h"
#include "engine/addons/ui/FlxUITabMenu.h"
#include "engine/addons/ui/FlxUIText.h"
#include "engine/addons/ui/FlxUITileTest.h"
#include "engine/addons/ui/FlxUITooltip.h"
#include "engine/input/gamepad/FlxGamepad.h"
#include "engine/input/mouse/FlxMouse.h"
#include "engine/system/frontEnds/CameraFrontEnd.h"
#include "tests/fixtures/ReferencePicture.h"

namespace {

constexpr uint32_t kPanelBackground = 0xFF6C7A88;
constexpr uint32_t kPanelInk = 0xFF202830;  // texts on the pale chrome

class WidgetPanelTest : public WidgetPointerEnv {
 protected:
  WidgetPanelTest() {
    windowWidth = 640;
    windowHeight = 480;
  }
  void SetUp() override {
    WidgetPointerEnv::SetUp();
    if (HasFatalFailure()) return;
    FlxG::cameras->set_bgColor(kPanelBackground);
    FlxG::get_mouse()->set_visible(false);  // the system arrow is not part of the panel
    screen->add(screen->ui);
  }

  template <class W>
  W* put(Ref<W> widget) {
    screen->ui->add(widget);
    return widget.get();
  }
  static Dynamic tab(const char* name, const char* label) {
    return Dynamic::record({{"name", Dynamic(name)}, {"label", Dynamic(label)}});
  }

  // One of each widget, laid out in three columns that do not overlap.
  void buildPanel() {
    // Left column: chrome with texts, buttons, check boxes, radios, a
    // field, a stepper and a drop-down list.
    put(make<FlxUI9SliceSprite>(10, 10, FlxGraphicSource(FlxUIAssets::IMG_CHROME), platform::Rectangle(0, 0, 200, 60)));
    put(make<FlxUIText>(20, 18, 180, std::string("Widget panel"), 16))->set_color(kPanelInk);
    put(make<FlxUIText>(20, 40, 180, std::string("Grüße, naïve façade")))->set_color(kPanelInk);
    put(make<FlxUIText>(20, 52, 180, std::string("Привет, Κόσμε")))->set_color(kPanelInk);

    put(make<FlxUIButton>(10, 85, std::string("Button")));
    auto toggled = make<FlxUIButton>(100, 85, std::string("Toggled"));
    toggled->has_toggle = true;
    toggled->loadGraphicSlice9(std::nullopt, 80, 20, std::nullopt, 0, -1, true);
    toggled->set_toggled(true);
    put(toggled);
    auto icon = make<FlxSprite>();
    icon->makeGraphic(14, 14, 0xFFE0A020);
    put(make<FlxUISpriteButton>(10, 115, icon))->resize(40, 24);
    put(make<FlxUIButton>(60, 117, std::string("A label far longer than its button")));

    auto checked = make<FlxUICheckBox>(10, 150, FlxUICheckBox::Art(), FlxUICheckBox::Art(), std::string("Checked"));
    checked->set_checked(true);
    put(checked);
    put(make<FlxUICheckBox>(110, 150, FlxUICheckBox::Art(), FlxUICheckBox::Art(), std::string("Unchecked")));

    auto radios = make<FlxUIRadioGroup>(
        10, 180, std::make_shared<FlxUIRadioGroup::Ids>(FlxUIRadioGroup::Ids{"one", "two", "three"}),
        std::make_shared<FlxUIRadioGroup::Ids>(FlxUIRadioGroup::Ids{"First", "Second", "Third"}));
    radios->set_selectedId(std::string("two"));
    put(radios);

    put(make<FlxUIInputText>(10, 265, 150, std::string("Typed text")));
    put(make<FlxUINumericStepper>(10, 295, 1, 42));
    put(make<FlxUIDropDownMenu>(10, 330, FlxUIDropDownMenu::makeStrIdLabelArray({"Apples", "Pears", "Plums"})));

    // Middle column: a tab menu with content, a list with more rows than
    // fit, lines, a bar, an invisible region and a checkerboard.
    auto menu = make<FlxUITabMenu>(nullptr, std::nullopt,
                                   std::vector<Dynamic>{tab("first", "First"), tab("second", "Second")}, nullptr, true);
    menu->set_x(250);
    menu->set_y(10);
    menu->resize(200, 120);
    auto content = make<FlxUIGroup>();
    content->name = "first";
    auto inside = make<FlxUIText>(10, 40, 150, std::string("Tab content"));
    inside->set_color(kPanelInk);
    content->add(inside);
    put(menu);
    menu->addGroup(content);

    std::vector<Ref<FlxSprite>> rows;
    for (const char* label : {"Row 1", "Row 2", "Row 3", "Row 4", "Row 5"})
      rows.push_back(make<FlxUIButton>(0, 0, std::string(label)));
    put(make<FlxUIList>(250, 145, &rows, 0, 70));

    put(make<FlxUILine>(250, 250, LineAxis::HORIZONTAL, 200, 2, 0xFFFFD040));
    put(make<FlxUILine>(450, 145, LineAxis::VERTICAL, 100, 1, 0xFF40D0FF));
    auto bar = make<FlxUIBar>(250, 265, FlxBarFillDirection::LEFT_TO_RIGHT, 200, 12);
    bar->set_value(60);
    put(bar);
    put(make<FlxUIRegion>(250, 290, 60, 30));
    put(make<FlxUITileTest>(250, 330, 10, 10, 20, 6, 0xFF808080, 0xFFC4C4C4));

    // Right column: a button with its tooltip shown on its left, and the
    // widget cursor on the first widget it reaches.
    auto help = make<FlxUIButton>(570, 40, std::string("Help"));
    help->resize(60, 20);
    put(help);
    tip = make<FlxUITooltip>(100, 50);
    screen->add(tip);
    tip->show(help.get(), std::string("Tooltip"), std::string("Explains the help button"));

    cursor = make<FlxUICursor>(nullptr);
    screen->add(cursor);
    cursor->addWidgetsFromUI(screen->ui.get());
    cursor->findVisibleLocation(0);
  }

  Ref<FlxUITooltip> tip;
  Ref<FlxUICursor> cursor;
};

}  // namespace

TEST_F(WidgetPanelTest, OneOfEachWidgetMatchesTheReferencePicture) {
  buildPanel();
  step();
  Ref<platform::BitmapData> shot = bt_test::frame(*app);
  ASSERT_TRUE(shot);
  EXPECT_TRUE(bt_test::matchesReference(*shot, "widget_panel", 2, 64));
}
