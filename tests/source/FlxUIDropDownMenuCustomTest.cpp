// The editors' drop-down list driven by real mouse, wheel and key events
// (see DropDownEnv.h: a 320 × 180 game whose screen records UI events; a
// default header is 120 × 20 and every entry row 20 high). A drop-down at
// (10, 10) opening down has its panel's top at 30, entry k's row at
// 30 + 20 k while nothing is scrolled.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/addons/ui/FlxUI.h"
#include "engine/addons/ui/FlxUI9SliceSprite.h"
#include "engine/addons/ui/FlxUIButton.h"
#include "engine/addons/ui/FlxUIText.h"
#include "runtime/Dynamic.h"
#include "source/editors/FlxUIDropDownMenuCustom.h"
#include "tests/engine/addons/ui/DropDownEnv.h"
#include "tests/fixtures/SdlEvents.h"

namespace dropdown_custom_test {

class DropDownCustomTest : public DropDownEnv {
 protected:
  Ref<FlxUIDropDownMenuCustom> addCustom(double x, double y, int entries) {
    auto d = make<FlxUIDropDownMenuCustom>(x, y, FlxUIDropDownMenuCustom::makeStrIdLabelArray(items(entries), true),
                                           [this](const std::string& id) { picked.push_back(id); });
    screen->add(d);
    return d;
  }
  void key(SDL_Scancode code) {
    push(bt_test::keyEvent(SDL_KEYDOWN, code));
    step();
    push(bt_test::keyEvent(SDL_KEYUP, code));
    step();
  }
  static bool isOpen(const FlxUIDropDownMenuCustom& d) { return d.dropPanel->get_visible(); }
  static double yOf(const FlxUIDropDownMenuCustom& d, int k) { return d.list[static_cast<size_t>(k)]->get_y(); }
};

TEST_F(DropDownCustomTest, EntriesAreMadeFromTextsWithTheirIndexOrTheTextAsId) {
  const FlxUIDropDownMenuCustom::Data byIndex = FlxUIDropDownMenuCustom::makeStrIdLabelArray({"a", "b", "c"}, true);
  const FlxUIDropDownMenuCustom::Data byText = FlxUIDropDownMenuCustom::makeStrIdLabelArray({"a", "b", "c"});
  ASSERT_EQ(byIndex.size(), 3u);
  ASSERT_EQ(byText.size(), 3u);
  const char* names[] = {"0", "1", "2"};
  const char* labels[] = {"a", "b", "c"};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(byIndex[i]->name, names[i]);
    EXPECT_EQ(byIndex[i]->label, labels[i]);
    EXPECT_EQ(byText[i]->name, labels[i]);
    EXPECT_EQ(byText[i]->label, labels[i]);
  }
}

TEST_F(DropDownCustomTest, ANewListShowsItsFirstEntryClosedAndAClickOnAnEntryPicksItAndReportsIt) {
  Ref<FlxUIDropDownMenuCustom> menu = addCustom(10, 10, 10);
  Ref<DynArray> params = make<DynArray>(std::vector<Dynamic>{Dynamic("tag")});
  menu->set_params(params);
  EXPECT_EQ(menu->get_selectedId(), "0");
  EXPECT_EQ(menu->get_selectedLabel(), "item 0");
  EXPECT_EQ(menu->header->text->get_text(), "item 0");
  EXPECT_FALSE(isOpen(*menu));
  for (const Ref<FlxUIButton>& b : menu->list) EXPECT_FALSE(b->get_visible());

  click(60, 20);  // the header
  ASSERT_TRUE(isOpen(*menu));
  EXPECT_EQ(focus(), menu.get()) << "the open list holds the screen's focus";
  EXPECT_DOUBLE_EQ(menu->dropPanel->get_y(), 30);
  EXPECT_DOUBLE_EQ(menu->dropPanel->get_height(), 140) << "seven rows: as many as fit above the screen's foot";
  for (int k = 0; k < 10; ++k) {
    EXPECT_DOUBLE_EQ(yOf(*menu, k), k < 7 ? 30 + 20 * k : -99999) << k;
    EXPECT_TRUE(menu->list[static_cast<size_t>(k)]->get_visible());
  }

  click(60, 80);  // entry 2's row (70 to 90)
  EXPECT_EQ(picked, std::vector<std::string>{"2"});
  EXPECT_EQ(menu->get_selectedId(), "2");
  EXPECT_EQ(menu->header->text->get_text(), "item 2");
  EXPECT_FALSE(isOpen(*menu));
  EXPECT_EQ(focus(), nullptr);
  const std::vector<uitest::Received> events = picks();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].data.asString(), "2");
  EXPECT_EQ(events[0].params, params);
}

// One entry per frame, by the wheel (any amount) or the arrow keys, even
// with the mouse beside the list; never past the first or the last entry.
TEST_F(DropDownCustomTest, TheWheelAndTheArrowKeysScrollTheOpenListOneEntryAtATime) {
  Ref<FlxUIDropDownMenuCustom> menu = addCustom(10, 10, 10);
  click(60, 20);
  ASSERT_TRUE(isOpen(*menu));
  turnWheel(60, 100, -1);
  turnWheel(60, 100, -5);  // one step whatever the amount
  turnWheel(250, 100, -1);  // beside the list too
  EXPECT_EQ(menu->currentScroll, 3);
  for (int k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(yOf(*menu, k), -99999) << k;
  EXPECT_DOUBLE_EQ(yOf(*menu, 3), 30) << "entry 3 at the panel's top";
  EXPECT_DOUBLE_EQ(yOf(*menu, 4), 50);
  EXPECT_DOUBLE_EQ(yOf(*menu, 9), 150) << "the last entry in the panel's last row";
  EXPECT_DOUBLE_EQ(menu->dropPanel->get_height(), 140) << "the panel keeps its height";

  for (int i = 0; i < 12; ++i) key(SDL_SCANCODE_DOWN);
  EXPECT_EQ(menu->currentScroll, 9) << "stops at the last entry";
  EXPECT_DOUBLE_EQ(yOf(*menu, 9), 30);
  EXPECT_DOUBLE_EQ(yOf(*menu, 8), -99999);
  EXPECT_DOUBLE_EQ(menu->dropPanel->get_height(), 140);
  key(SDL_SCANCODE_UP);
  turnWheel(60, 100, 1);
  EXPECT_EQ(menu->currentScroll, 7);
  EXPECT_DOUBLE_EQ(yOf(*menu, 7), 30);

  click(60, 40);  // the entry at the top now: entry 7
  EXPECT_EQ(picked, std::vector<std::string>{"7"});
  EXPECT_EQ(menu->currentScroll, 0) << "closing starts the list over";
  click(60, 20);
  ASSERT_TRUE(isOpen(*menu));
  EXPECT_DOUBLE_EQ(yOf(*menu, 0), 30);
  for (int i = 0; i < 12; ++i) key(SDL_SCANCODE_UP);
  EXPECT_EQ(menu->currentScroll, 0) << "never above the first";

  menu->canScroll = false;
  turnWheel(60, 100, -1);
  key(SDL_SCANCODE_DOWN);
  EXPECT_EQ(menu->currentScroll, 0);
}

TEST_F(DropDownCustomTest, ASingleEntryNeverScrollsButOpensAndCloses) {
  Ref<FlxUIDropDownMenuCustom> menu = addCustom(10, 10, 1);
  click(60, 20);
  ASSERT_TRUE(isOpen(*menu));
  turnWheel(60, 40, -1);
  key(SDL_SCANCODE_DOWN);
  EXPECT_EQ(menu->currentScroll, 0);
  EXPECT_DOUBLE_EQ(yOf(*menu, 0), 30);
  click(60, 20);
  EXPECT_FALSE(isOpen(*menu));
}

TEST_F(DropDownCustomTest, APressOutsideClosesTheListAndThePressOnTheHeaderTogglesIt) {
  Ref<FlxUIDropDownMenuCustom> menu = addCustom(10, 10, 4);
  click(60, 20);
  ASSERT_TRUE(isOpen(*menu));
  click(60, 60);  // entry 1: picked, and the list closes
  EXPECT_FALSE(isOpen(*menu));
  click(60, 20);
  ASSERT_TRUE(isOpen(*menu));
  turnWheel(60, 60, -1);
  click(250, 150);
  EXPECT_FALSE(isOpen(*menu));
  EXPECT_EQ(menu->currentScroll, 0);
  EXPECT_EQ(focus(), nullptr);
  EXPECT_EQ(picked, std::vector<std::string>{"1"}) << "the press outside picks nothing";
  click(60, 20);
  ASSERT_TRUE(isOpen(*menu));
  click(60, 20);  // the header again: closed, not closed and reopened
  EXPECT_FALSE(isOpen(*menu));
}

// Too little room below: the automatic direction opens upwards, the
// panel's bottom at the header's top.
TEST_F(DropDownCustomTest, TheAutomaticDirectionOpensUpWhenTheListWouldPassTheScreensBottom) {
  Ref<FlxUIDropDownMenuCustom> menu = addCustom(10, 100, 4);  // 100 + 5 × 20 > 180
  EXPECT_FALSE(menu->dropsUp()) << "down unless told otherwise";
  EXPECT_DOUBLE_EQ(menu->dropPanel->get_y(), 120);
  menu->set_dropDirection(FlxUIDropDownMenuDropDirection::Automatic);
  EXPECT_TRUE(menu->exceedsHeight());
  EXPECT_TRUE(menu->dropsUp());
  EXPECT_DOUBLE_EQ(menu->dropPanel->get_y() + menu->dropPanel->get_height(), 100);
  EXPECT_DOUBLE_EQ(yOf(*menu, 0), 20);
  click(60, 110);
  click(60, 50);  // entry 1's row (40 to 60)
  EXPECT_EQ(picked, std::vector<std::string>{"1"});
  Ref<FlxUIDropDownMenuCustom> low = addCustom(150, 10, 4);  // 10 + 5 × 20 fits
  low->set_dropDirection(FlxUIDropDownMenuDropDirection::Automatic);
  EXPECT_FALSE(low->dropsUp());
}

// A list longer than the room on its side stays inside the screen: upwards
// as many rows as fit above the header, and a drop-down moved after it was
// made opens with the room where it stands now; the rest scroll in.
TEST_F(DropDownCustomTest, AListLongerThanTheRoomStaysInsideTheScreenAndScrolls) {
  Ref<FlxUIDropDownMenuCustom> up = addCustom(10, 100, 10);
  up->set_dropDirection(FlxUIDropDownMenuDropDirection::Up);
  click(60, 110);
  ASSERT_TRUE(isOpen(*up));
  EXPECT_DOUBLE_EQ(up->dropPanel->get_y(), 0) << "five rows above the header at 100";
  EXPECT_DOUBLE_EQ(up->dropPanel->get_height(), 100);
  for (int k = 0; k < 10; ++k) EXPECT_DOUBLE_EQ(yOf(*up, k), k < 5 ? 20 * k : -99999) << k;
  turnWheel(60, 50, -1);
  EXPECT_DOUBLE_EQ(yOf(*up, 0), -99999);
  EXPECT_DOUBLE_EQ(yOf(*up, 5), 80);
  click(60, 90);  // the row at the header's top: entry 5
  EXPECT_EQ(picked, std::vector<std::string>{"5"});

  Ref<FlxUIDropDownMenuCustom> moved = addCustom(150, 10, 10);
  moved->set_y(120);
  click(200, 130);
  ASSERT_TRUE(isOpen(*moved));
  EXPECT_DOUBLE_EQ(moved->dropPanel->get_y(), 140);
  EXPECT_DOUBLE_EQ(moved->dropPanel->get_height(), 40) << "two rows between the header and the foot";
  for (int k = 0; k < 10; ++k) EXPECT_DOUBLE_EQ(yOf(*moved, k), k < 2 ? 140 + 20 * k : -99999) << k;
}

TEST_F(DropDownCustomTest, NewEntriesReuseTheButtonsInOrderAndSelectTheFirst) {
  Ref<FlxUIDropDownMenuCustom> menu = addCustom(10, 10, 3);
  FlxUIButton* second = menu->list[1].get();
  menu->setData(FlxUIDropDownMenuCustom::makeStrIdLabelArray({"p", "q", "r", "s", "t"}, true));
  ASSERT_EQ(menu->list.size(), 5u);
  EXPECT_EQ(menu->list[1].get(), second) << "reused";
  EXPECT_EQ(menu->get_selectedLabel(), "p");
  EXPECT_EQ(menu->header->text->get_text(), "p");
  EXPECT_DOUBLE_EQ(menu->dropPanel->get_height(), 100);
  EXPECT_FALSE(menu->list[4]->get_visible()) << "a new button waits for the list to open";
  click(60, 20);
  click(60, 100);  // entry 3's row (90 to 110): a new button
  EXPECT_EQ(picked, std::vector<std::string>{"3"});
  EXPECT_EQ(menu->header->text->get_text(), "s");

  menu->setData(FlxUIDropDownMenuCustom::makeStrIdLabelArray({"x", "y"}, true));
  ASSERT_EQ(menu->list.size(), 2u);
  EXPECT_EQ(menu->list[1].get(), second);
  EXPECT_EQ(menu->get_selectedLabel(), "x");
  EXPECT_EQ(menu->getBtnByIndex(2), nullptr);
  EXPECT_EQ(menu->getBtnByIndex(-1), nullptr);
  menu->changeLabelByIndex(5, "ignored");
  menu->changeLabelById("1", "why");
  EXPECT_EQ(menu->list[1]->getLabel()->get_text(), "why");
  EXPECT_EQ(menu->header->text->get_text(), "x") << "renaming an entry leaves the header";

  menu->setData(FlxUIDropDownMenuCustom::Data{});
  EXPECT_TRUE(menu->list.empty());
  EXPECT_EQ(menu->get_selectedLabel(), "x") << "an empty list keeps the selection";
}

TEST_F(DropDownCustomTest, SelectingByIdOrLabelPicksThatEntryAndAnUnknownOneChangesNothing) {
  Ref<FlxUIDropDownMenuCustom> menu = addCustom(10, 10, 4);
  menu->set_selectedLabel(std::string("item 3"));
  EXPECT_EQ(menu->get_selectedId(), "3");
  EXPECT_EQ(menu->header->text->get_text(), "item 3");
  menu->set_selectedId(std::string("1"));
  EXPECT_EQ(menu->get_selectedLabel(), "item 1");
  menu->set_selectedId(std::string("9"));
  menu->set_selectedLabel(std::string("nothing"));
  EXPECT_EQ(menu->get_selectedId(), "1");
  EXPECT_EQ(menu->header->text->get_text(), "item 1");
}

TEST_F(DropDownCustomTest, HidingAndShowingTheWidgetLeavesAnOpenListOpen) {
  Ref<FlxUIDropDownMenuCustom> menu = addCustom(10, 10, 3);
  click(60, 20);
  ASSERT_TRUE(isOpen(*menu));
  menu->set_visible(false);
  menu->set_visible(true);
  EXPECT_TRUE(isOpen(*menu));
  for (const Ref<FlxUIButton>& b : menu->list) EXPECT_TRUE(b->get_visible());
  EXPECT_TRUE(menu->header->get_visible());
}

// The pick's callback may destroy the drop-down (an editor rebuilding its
// tab): nothing of it is used afterwards, and the focus is back.
TEST_F(DropDownCustomTest, AListDestroyedByItsOwnPickLeavesNothingBehind) {
  Ref<FlxUIDropDownMenuCustom> menu = addCustom(10, 10, 3);
  menu->callback = [this, &menu](const std::string& id) {
    picked.push_back(id);
    screen->remove(menu.get(), true);
    menu->destroy();
    menu = nullptr;
  };
  click(60, 20);
  click(60, 60);
  EXPECT_EQ(picked, std::vector<std::string>{"1"});
  EXPECT_FALSE(menu);
  EXPECT_TRUE(picks().empty()) << "no event from a destroyed list";
  EXPECT_EQ(focus(), nullptr);
  click(60, 60);
  EXPECT_EQ(picked.size(), 1u);
}

}  // namespace dropdown_custom_test
