// Layout documents loaded into the root container of a real UI screen:
// tab menus with their tabs and pages, and tooltips registered with the
// screen's tooltip manager (for a check box, with its button).
#include <gtest/gtest.h>

#include <string>

#include "LayoutTestEnv.h"
#include "UIStateEnv.h"
#include "engine/addons/ui/Anchor.h"
#include "engine/addons/ui/FlxUIButton.h"
#include "engine/addons/ui/FlxUICheckBox.h"
#include "engine/addons/ui/FlxUIRadioGroup.h"
#include "engine/addons/ui/FlxUITabMenu.h"
#include "engine/addons/ui/FlxUIText.h"
#include "engine/addons/ui/FlxUITooltipManager.h"
#include "engine/addons/ui/TooltipData.h"
#include "engine/addons/ui/TooltipStyle.h"

namespace {

class LoadMenus : public ButtonTestEnv {
 protected:
  void SetUp() override {
    ButtonTestEnv::SetUp();
    screen = make<uitest::RecordingUIState>();
    FlxG::switchState(screen);
    step();
    ASSERT_EQ(FlxG::get_state(), screen.get());
    ASSERT_TRUE(screen->tooltips);
  }
  void TearDown() override {
    screen = nullptr;
    ButtonTestEnv::TearDown();
  }
  void load(const std::string& text) { screen->_ui->load(Xml::parse(text).firstElement()); }
  template <class W>
  W* get(const std::string& id) {
    return dynamic_cast<W*>(screen->_ui->getAsset(id));
  }
  // The tooltip data registered for the widget (or button), null when none.
  TooltipData* tipOf(FlxObject* thing) {
    for (const Ref<FlxUITooltipEntry>& e : screen->tooltips->list)
      if (e->btn.get() == thing || e->obj.get() == thing) return e->data.get();
    return nullptr;
  }
  Ref<uitest::RecordingUIState> screen;
};

TEST_F(LoadMenus, TabMenusStretchTheirTabsAndPlaceTheirPages) {
  load(R"(<data>
    <tab_menu id="menu" width="300" height="160">
      <tab id="one" label="One"/><tab id="two" label="Two"/><tab label="nameless"/>
      <group id="one"><text id="inside" text="Page one"/></group>
      <group id="stray"><text id="lost" text="No tab"/></group>
    </tab_menu>
    <definition id="tabdef" width="70" height="24"><text color="0xff00ff00"/></definition>
    <tab_menu id="styled" width="300" height="100" stretch_tabs="false">
      <tab id="a" label="A" use_def="tabdef"/><tab id="b" label="B"/>
    </tab_menu>
    <tab_menu id="bare" width="100" height="50"><group id="p"/></tab_menu>
  </data>)");
  auto* menu = get<FlxUITabMenu>("menu");
  ASSERT_TRUE(menu);
  ASSERT_EQ(menu->get_numTabs(), 2);  // the tab without a name is skipped
  EXPECT_TRUE(menu->_stretch_tabs);   // the first tab, as definition, has no width
  FlxUITypedButton* one = menu->getTab(std::string("one"));
  ASSERT_TRUE(one);
  EXPECT_DOUBLE_EQ(one->get_width() + menu->getTab(std::string("two"))->get_width(), 300);
  auto* label = dynamic_cast<FlxUIButton*>(one)->getLabel().get();
  EXPECT_EQ(label->get_color() & 0xFFFFFFu, 0xFFFFFFu);
  EXPECT_EQ(label->get_borderStyle(), FlxTextBorderStyle::OUTLINE);
  ASSERT_EQ(menu->_tab_groups.size(), 2u);  // a page whose name matches no tab is still added
  auto* page = dynamic_cast<FlxUI*>(menu->getTabGroup(std::string("one")));
  ASSERT_TRUE(page);
  // Pages start below the tabs as first made: the 18-pixel tab image.
  EXPECT_DOUBLE_EQ(page->get_y() - menu->get_y(), 18);
  EXPECT_TRUE(page->getAsset("inside"));
  EXPECT_EQ(page->get_superIndexUI(), screen->_ui.get());

  auto* styled = get<FlxUITabMenu>("styled");
  ASSERT_TRUE(styled);
  EXPECT_FALSE(styled->_stretch_tabs);  // the definition gives a width
  auto* a = dynamic_cast<FlxUIButton*>(styled->getTab(std::string("a")));
  ASSERT_TRUE(a);
  EXPECT_DOUBLE_EQ(a->get_width(), 70);
  EXPECT_EQ(a->getLabel()->get_color(), 0xFF00FF00u);  // the definition's text child formats the labels
  EXPECT_EQ(a->getLabel()->get_borderStyle(), FlxTextBorderStyle::NONE);

  auto* bare = get<FlxUITabMenu>("bare");
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->get_numTabs(), 0);
  EXPECT_FALSE(bare->_stretch_tabs);
  ASSERT_EQ(bare->_tab_groups.size(), 1u);
  EXPECT_DOUBLE_EQ(bare->_tab_groups[0]->get_y(), bare->get_y());  // not moved down
}

TEST_F(LoadMenus, TooltipsAreRegisteredWithTheScreensManager) {
  load(R"(<data>
    <button id="plain" label="P"><tooltip text="Just a title"/></button>
    <button id="padded" label="Q"><tooltip text="T" pad_all="4" pad_left="9" background="0xff101010" arrow="">
      <body text="Body text" width="120"/><anchor x="right" y="top"/></tooltip></button>
    <button id="titled" label="R"><tooltip text="Kept" x="3"><title text="" x="7" width="50"/></tooltip></button>
    <checkbox id="check" label="C"><tooltip text="For the box"/></checkbox>
    <radio_group id="radios"><radio id="a" label="A"><tooltip text="Tip of a"/></radio><radio id="b" label="B"/></radio_group>
  </data>)");
  TooltipData* plain = tipOf(get<FlxObject>("plain"));
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->title, std::optional<std::string>("Just a title"));
  EXPECT_EQ(plain->body, std::optional<std::string>(""));
  EXPECT_FALSE(plain->anchor);
  // The manager completes the style; the paddings the document left at 0 stay 0.
  EXPECT_EQ(plain->style->leftPadding, std::optional<int32_t>(0));
  EXPECT_EQ(plain->style->bottomPadding, std::optional<int32_t>(0));

  TooltipData* padded = tipOf(get<FlxObject>("padded"));
  ASSERT_TRUE(padded);
  for (const auto& p : {padded->style->leftPadding, padded->style->rightPadding, padded->style->topPadding,
                        padded->style->bottomPadding})
    EXPECT_EQ(p, std::optional<int32_t>(4));
  EXPECT_EQ(padded->body, std::optional<std::string>("Body text"));
  EXPECT_EQ(padded->style->bodyWidth, std::optional<int32_t>(120));
  EXPECT_EQ(padded->style->background, std::optional<uint32_t>(0xFF101010u));
  EXPECT_TRUE(padded->anchor);

  TooltipData* titled = tipOf(get<FlxObject>("titled"));
  ASSERT_TRUE(titled);
  EXPECT_EQ(titled->title, std::optional<std::string>("Kept"));  // an empty title text keeps the tooltip's own
  EXPECT_DOUBLE_EQ(titled->style->titleOffset->get_x(), 7);            // but the title child sets the look
  EXPECT_EQ(titled->style->titleWidth, std::optional<int32_t>(50));

  auto* check = get<FlxUICheckBox>("check");
  ASSERT_TRUE(check);
  EXPECT_TRUE(tipOf(check->button.get()));
  EXPECT_FALSE(tipOf(check));

  auto* radios = get<FlxUIRadioGroup>("radios");
  ASSERT_TRUE(radios);
  // Radios run b, a: the tooltip of the child a lands on the radio a.
  ASSERT_EQ(radios->getId(1), std::optional<std::string>("a"));
  TooltipData* tipA = tipOf(radios->getRadios()[1]->button.get());
  ASSERT_TRUE(tipA);
  EXPECT_EQ(tipA->title, std::optional<std::string>("Tip of a"));
  EXPECT_FALSE(tipOf(radios->getRadios()[0]->button.get()));
}

TEST_F(LoadMenus, TheDefaultTooltipDefinitionAppliesToEveryTooltip) {
  load(R"(<data>
    <default id="tooltip" background="0xff202020" pad_all="6"/>
    <definition id="loud" border="3"/>
    <button id="b" label="B"><tooltip text="One" use_def="LOUD"/></button>
  </data>)");
  TooltipData* tip = tipOf(get<FlxObject>("b"));
  ASSERT_TRUE(tip);
  EXPECT_EQ(tip->style->background, std::optional<uint32_t>(0xFF202020u));
  EXPECT_EQ(tip->style->leftPadding, std::optional<int32_t>(6));
  EXPECT_EQ(tip->style->borderSize, std::optional<int32_t>(3));
  // The manager takes the definition as its default style, read by name
  // through the container.
  screen->tooltips->init();
  ASSERT_TRUE(screen->tooltips->defaultStyle);
  EXPECT_EQ(screen->tooltips->defaultStyle->background, std::optional<uint32_t>(0xFF202020u));
  EXPECT_EQ(screen->tooltips->defaultStyle->topPadding, std::optional<int32_t>(6));
}

}  // namespace

TEST_F(LoadMenus, TabMenusNestedPageInPageLoadInOnePass) {
  // Each page is a group inside its menu: a menu in a page of a menu in a
  // page ... down to the containers' nesting bound loads without repeating
  // the work of every level below it.
  std::string doc = "<data>";
  for (int i = 0; i < 14; ++i)
    doc += "<tab_menu id=\"m" + std::to_string(i) + "\" width=\"100\" height=\"60\"><tab id=\"p\" label=\"P\"/><group id=\"p\">";
  for (int i = 0; i < 14; ++i) doc += "</group></tab_menu>";
  doc += "</data>";
  load(doc);
  EXPECT_TRUE(screen->_ui->getAsset("m0"));
}
