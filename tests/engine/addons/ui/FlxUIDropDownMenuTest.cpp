// The library's drop-down list driven by real mouse and wheel events: opening
// down and up, scrolling a list taller than the screen, picking, the event
// and callback a pick sends, the focus an open list holds, and what the
// window shows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DropDownEnv.h"
#include "engine/addons/ui/StrNameLabel.h"
#include "platform/TextField.h"
#include "runtime/Reflect.h"

namespace {

using Dir = FlxUIDropDownMenuDropDirection;

// Follows one pick from end to end. The header covers y 10 to 30, so the rows of 20 start at 30,
// 50 and 70, and each probe and click below is chosen from those bounds.
TEST_F(DropDownEnv, AClickOpensTheListBelowAndAClickOnAnItemPicksIt) {
  Ref<FlxUIDropDownMenu> menu = addMenu(10, 10, {"apple", "pear", "plum"});
  // Gives the menu params of its own, so that the event sent by the pick can be checked for
  // carrying them.
  menu->set_params(make<DynArray>(std::vector<Dynamic>{Dynamic(7)}));
  Ref<platform::BitmapData> shot = picture();
  ASSERT_TRUE(shot);
  EXPECT_EQ(menu->header->text->get_text(), "apple");
  EXPECT_TRUE(bt_test::near(shot->getPixel32(60, 50), kBack)) << "closed: nothing below the header";

  click(60, 20);  // the header
  EXPECT_TRUE(menu->isOpen());
  EXPECT_EQ(focus(), menu.get());
  moveTo(200, 100);  // away from the items
  shot = picture();
  // Three rows below the header (y 30 to 90), painted with the box's inside.
  EXPECT_TRUE(bt_test::near(shot->getPixel32(60, 45), boxInside(), 3));
  EXPECT_TRUE(bt_test::near(shot->getPixel32(60, 85), boxInside(), 3));
  EXPECT_TRUE(bt_test::near(shot->getPixel32(60, 95), kBack)) << "the panel ends after three rows";

  // y 65 falls in the second row (50 to 70). y 45, checked after it, falls in the first, so the
  // highlight must cover one row only.
  moveTo(100, 65);  // over "pear", away from its label's text
  shot = picture();
  EXPECT_TRUE(bt_test::near(shot->getPixel32(100, 65), highlightOverBox(), 4));
  EXPECT_TRUE(bt_test::near(shot->getPixel32(100, 45), boxInside(), 3)) << "the row not under the mouse";

  click(100, 65);
  EXPECT_EQ(picked, std::vector<std::string>{"pear"});
  EXPECT_EQ(menu->get_selectedId(), std::optional<std::string>("pear"));
  EXPECT_EQ(menu->get_selectedLabel(), std::optional<std::string>("pear"));
  EXPECT_EQ(menu->header->text->get_text(), "pear");
  ASSERT_EQ(picks().size(), 1u);
  // A copy, so the event stays readable whatever later happens to the log it came from.
  const uitest::Received e = picks()[0];
  EXPECT_EQ(screen->events.back().name, "click_dropdown") << "after the item's own release";
  EXPECT_EQ(e.sender.object(), menu.get());
  EXPECT_EQ(e.data.toString(), "pear");
  EXPECT_EQ(e.params, menu->get_params());
  EXPECT_FALSE(menu->isOpen());
  EXPECT_EQ(focus(), nullptr) << "closing gives the focus back";
  shot = picture();
  EXPECT_TRUE(bt_test::near(shot->getPixel32(60, 45), kBack)) << "closed again";
}


// Where the list opens, with the header's top at y (screen 180 high, rows of
// 20): the first shown row's top and the number of rows shown.
TEST_F(DropDownEnv, TheListOpensTowardsTheRoomItHas) {
  struct Case {
    const char* what;
    double y;
    Dir direction;
    int items;
    double firstRowY;
    int rows;
  };
  // The header is 20 high, so a list going down starts at y + 20. At y 100 three rows end at 120 +
  // 60 = 180 and just fit; at 101 they would end at 181, so the list starts at 101 - 60 = 41
  // instead. With 12 items at y 40 there is room for (180 - 60) / 20 = 6 rows below and only 2
  // above. A forced direction with less than a row of room still shows one row, even partly off
  // the screen.
  const Case cases[] = {
      {"the list ends exactly at the bottom: down", 100, Dir::Automatic, 3, 120, 3},
      {"one pixel lower: up", 101, Dir::Automatic, 3, 41, 3},
      {"forced down at the bottom: down, one row", 150, Dir::Down, 3, 170, 1},
      {"forced up at the top: up, one row", 0, Dir::Up, 3, -20, 1},
      {"forced up with room: up, every row", 120, Dir::Up, 3, 60, 3},
      {"too tall for either side: the larger side", 40, Dir::Automatic, 12, 60, 6},
      {"too tall, more room above", 120, Dir::Automatic, 12, 0, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Ref<FlxUIDropDownMenu> menu = addMenu(10, c.y, items(c.items));
    menu->set_dropDirection(c.direction);
    menu->showList(true);
    EXPECT_EQ(menu->shownCount(), c.rows);
    EXPECT_DOUBLE_EQ(menu->dropPanel->get_y(), c.firstRowY);
    EXPECT_DOUBLE_EQ(menu->getPanelHeight(), kRow * c.rows);
    // The rows shown are the first ones of the list and stack downwards in item order, also when
    // the list opens up.
    for (int k = 0; k < c.rows; ++k) {
      EXPECT_TRUE(menu->list[k]->get_visible());
      EXPECT_DOUBLE_EQ(menu->list[k]->get_y(), c.firstRowY + kRow * k) << "row " << k;
    }
    // Closed, taken off the screen and destroyed before the next case, so no open list or held
    // focus carries over into it.
    menu->showList(false);
    screen->remove(menu.get());
    menu->destroy();
  }
}

TEST_F(DropDownEnv, AListOpeningUpIsDrawnAboveTheHeader) {
  // One pixel too low for three rows below, so the list takes y 41 to 101 and the header 101 to
  // 121. The probes at 45 and 95 fall in the first and last rows, those at 35 and 130 just
  // outside.
  Ref<FlxUIDropDownMenu> menu = addMenu(10, 101, {"one", "two", "three"});
  click(60, 111);
  ASSERT_TRUE(menu->isOpen());
  moveTo(300, 170);
  Ref<platform::BitmapData> shot = picture();
  EXPECT_TRUE(bt_test::near(shot->getPixel32(60, 45), boxInside(), 3)) << "the top row";
  EXPECT_TRUE(bt_test::near(shot->getPixel32(60, 95), boxInside(), 3)) << "the bottom row";
  EXPECT_TRUE(bt_test::near(shot->getPixel32(60, 35), kBack)) << "above the list";
  EXPECT_TRUE(bt_test::near(shot->getPixel32(60, 130), kBack)) << "below the header";
  click(100, 55);  // the top row is the first item
  EXPECT_EQ(picked, std::vector<std::string>{"one"});
}

TEST_F(DropDownEnv, ChangingTheDirectionReplacesAnOpenListAtOnce) {
  Ref<FlxUIDropDownMenu> menu = addMenu(10, 80, {"a", "b"});
  menu->showList(true);
  ASSERT_DOUBLE_EQ(menu->dropPanel->get_y(), 100);
  // Set by field name through reflection, with the enum value made from its constructor's name, so
  // this also covers the path that does not call the setter directly.
  Reflect::setField(Dynamic(Ref<Object>(menu)), "dropDirection",
                    Reflect::resolveEnum("engine.addons.ui.FlxUIDropDownMenuDropDirection")->create("Up"));
  EXPECT_EQ(menu->get_dropDirection(), Dir::Up);
  // The open list moves without being closed first: two rows above a header at 80 start at 80 - 40
  // = 40, and the second row is at 60.
  EXPECT_DOUBLE_EQ(menu->dropPanel->get_y(), 40);
  EXPECT_DOUBLE_EQ(menu->list[1]->get_y(), 60);
}

TEST_F(DropDownEnv, AMenuMovedAfterItWasMadeOpensTowardsTheRoomWhereItIs) {
  Ref<FlxUIDropDownMenu> menu = addMenu(0, 0, {"a", "b", "c"});
  // At y 0 three rows would fit below, at 150 they would not (170 + 60 is past 180). The direction
  // therefore has to come from the position at opening time, not from the one given to the
  // constructor.
  menu->set_y(150);  // as a layout places it
  click(60, 160);
  ASSERT_TRUE(menu->isOpen());
  EXPECT_DOUBLE_EQ(menu->dropPanel->get_y(), 90) << "three rows above the header";
  // Rows start at 90, 110 and 130, so y 135 is the third item.
  click(60, 135);
  EXPECT_EQ(picked, std::vector<std::string>{"c"});
}

// 30 items under a header at y 10: rows from 30 to 170 show 7 at once.
TEST_F(DropDownEnv, TheWheelScrollsAListTallerThanTheScreen) {
  // The last argument makes the ids the item indices, which is why a pick below reports "26" while
  // the header shows "item 26". From y 30 to the bottom at 180 there are 150 pixels, enough for 7
  // whole rows, or 140.
  Ref<FlxUIDropDownMenu> menu = addMenu(10, 10, items(30), true);
  click(60, 20);
  ASSERT_TRUE(menu->isOpen());
  EXPECT_EQ(menu->shownCount(), 7);
  EXPECT_DOUBLE_EQ(menu->getPanelHeight(), 140);
  Ref<platform::BitmapData> shot = picture();
  EXPECT_TRUE(bt_test::near(shot->getPixel32(60, 165), boxInside(), 3)) << "the last row shown";
  EXPECT_TRUE(bt_test::near(shot->getPixel32(60, 175), kBack)) << "nothing past the screen's room";

  turnWheel(100, 100, -1);  // towards the user: later items
  EXPECT_EQ(menu->get_scrollIndex(), 1);
  EXPECT_FALSE(menu->list[0]->get_visible());
  EXPECT_DOUBLE_EQ(menu->list[1]->get_y(), 30);
  // The largest scroll index is 30 - 7 = 23, where the last item sits in the last row. Turning
  // back by 2 then gives 21.
  turnWheel(100, 100, -100);  // far past the end stops at the last window
  EXPECT_EQ(menu->get_scrollIndex(), 23);
  turnWheel(100, 100, 2);
  EXPECT_EQ(menu->get_scrollIndex(), 21);
  // The items are 120 wide from about x 10, so x 250 is well to the right of them.
  turnWheel(250, 100, -3);  // beside the list: nothing scrolls
  EXPECT_EQ(menu->get_scrollIndex(), 21);

  click(100, 145);  // the sixth row shown (130 to 150): item 21 + 5
  EXPECT_EQ(picked, std::vector<std::string>{"26"});
  EXPECT_EQ(menu->header->text->get_text(), "item 26");
  // Opening again brings the selection into view wherever the list was.
  menu->scrollTo(0);
  click(60, 20);
  // Together the two bounds say that item 26 lies in the shown window, without fixing which row it
  // gets.
  EXPECT_LE(menu->get_scrollIndex(), 26);
  EXPECT_GT(menu->get_scrollIndex() + menu->shownCount(), 26);
  EXPECT_TRUE(menu->list[26]->get_visible());
}

TEST_F(DropDownEnv, AHugeListKeepsItsPanelWithinTheScreen) {
  // Rows for 1000 items would make a panel of 20 000 pixels, past any
  // texture limit; the shown window keeps it to what fits.
  Ref<FlxUIDropDownMenu> menu = addMenu(10, 10, items(1000), true);
  click(60, 20);
  ASSERT_TRUE(menu->isOpen());
  EXPECT_DOUBLE_EQ(menu->dropPanel->get_height(), 140);
  // Ten turns ask for 1000 rows in all, more than the list can scroll, so the index has to stop at
  // 1000 - 7 = 993. The row at y 150 to 170 is then item 993 + 6 = 999.
  for (int i = 0; i < 10; ++i) turnWheel(100, 100, -100);
  EXPECT_EQ(menu->get_scrollIndex(), 993);
  click(100, 165);
  EXPECT_EQ(picked, std::vector<std::string>{"999"});
}

TEST_F(DropDownEnv, APressOutsideClosesTheListAndAPressOnTheHeaderDoesNot) {
  Ref<FlxUIDropDownMenu> menu = addMenu(10, 10, {"a", "b"});
  click(60, 20);
  ASSERT_TRUE(menu->isOpen());
  // Pressed on the header: the list stays open through the press...
  pushMotion(60, 20);
  // Press and release go into separate updates so that the state between them can be checked. If
  // the press already closed the list, the release would open it again and the header could never
  // close it.
  pushButton(true, SDL_BUTTON_LEFT, 60, 20);
  step();
  EXPECT_TRUE(menu->isOpen());
  // ...and the release toggles it closed.
  pushButton(false, SDL_BUTTON_LEFT, 60, 20);
  step();
  EXPECT_FALSE(menu->isOpen());
  EXPECT_EQ(focus(), nullptr);

  click(60, 20);
  ASSERT_TRUE(menu->isOpen());
  click(250, 150);
  EXPECT_FALSE(menu->isOpen());
  EXPECT_FALSE(menu->dropPanel->get_visible());
  EXPECT_EQ(focus(), nullptr);
  // Neither way of closing counts as a pick.
  EXPECT_TRUE(picked.empty());
}

TEST_F(DropDownEnv, WhileOpenTheMenuHoldsTheFocusAndASkippedMenuIgnoresTheMouse) {
  Ref<FlxUIDropDownMenu> menu = addMenu(10, 10, {"a", "b"});
  menu->set_skipButtonUpdate(true);
  click(60, 20);
  EXPECT_FALSE(menu->isOpen()) << "the header button skips the mouse";
  EXPECT_EQ(focus(), nullptr);
  // Clearing the flag on the menu has to reach the header's button too, since that button is what
  // takes the click.
  Reflect::setField(Dynamic(Ref<Object>(menu)), "skipButtonUpdate", Dynamic(false));
  EXPECT_FALSE(menu->header->button->get_skipButtonUpdate());
  click(60, 20);
  EXPECT_TRUE(menu->isOpen());
  EXPECT_EQ(focus(), menu.get());
  menu->showList(false);
  EXPECT_EQ(focus(), nullptr);
}

// A pick's callback, or the screen receiving its event, destroys the menu.
TEST_F(DropDownEnv, AMenuDestroyedByItsOwnPickLeavesNothingBehind) {
  for (bool fromScreen : {false, true}) {
    SCOPED_TRACE(fromScreen ? "destroyed by the screen's event handler" : "destroyed by the callback");
    screen->events.clear();
    Ref<FlxUIDropDownMenu> menu = addMenu(10, 10, {"a", "b"});
    // The handlers capture a weak reference. A strong one stored in the menu's own callback would
    // keep the menu alive, and the checks for null below could not hold.
    Weak<FlxUIDropDownMenu> weak(menu);
    auto drop = [this, weak] {
      if (FlxUIDropDownMenu* m = weak.get()) {
        // Taken out of the screen before it is destroyed, all while the menu is still in the
        // middle of handling the pick.
        screen->remove(m, true);
        m->destroy();
      }
    };
    if (fromScreen) screen->onEvent = [drop](const uitest::Received& r) {
      if (r.name == FlxUIDropDownMenu::CLICK_EVENT) drop();
    };
    else menu->callback = [drop](const std::string&) { drop(); };
    // The second item, whose row spans y 50 to 70, is the one clicked at 55. It is watched
    // separately because it has to go away together with its menu.
    Weak<FlxUIButton> item(menu->list[1]);
    menu = nullptr;  // the screen holds the only reference
    click(60, 20);
    click(60, 55);
    // The callback runs before the event is sent, so a menu destroyed in the callback sends none.
    // When the screen's handler destroys it, the one event has already been logged.
    EXPECT_EQ(picks().size(), fromScreen ? 1u : 0u) << "no event from a menu already gone";
    screen->events.clear();  // the log held the sender
    EXPECT_EQ(weak.get(), nullptr) << "nothing holds the menu any more";
    EXPECT_EQ(item.get(), nullptr);
    EXPECT_EQ(focus(), nullptr);
    // Nothing is expected of this update and click except that they run through with the menu and
    // its items gone.
    step();
    click(60, 55);  // where the list was
    screen->onEvent = nullptr;
  }
}

TEST_F(DropDownEnv, DestroyingAnOpenMenuGivesTheFocusBack) {
  Ref<FlxUIDropDownMenu> menu = addMenu(10, 10, {"a"});
  click(60, 20);
  ASSERT_EQ(focus(), menu.get());
  // The list is deliberately left open here, so giving back the focus is up to the destruction.
  // The local reference keeps the object itself alive, which lets its emptied fields be read
  // afterwards.
  screen->remove(menu.get(), true);
  menu->destroy();
  EXPECT_EQ(focus(), nullptr);
  EXPECT_EQ(menu->dropPanel, nullptr);
  EXPECT_TRUE(menu->list.empty());
  EXPECT_FALSE(menu->callback);
}

TEST_F(DropDownEnv, AnEmptyListSelectsNothingShowsNoPanelAndStillClosesOnAPressOutside) {
  Ref<FlxUIDropDownMenu> menu = addMenu(10, 10, {});
  EXPECT_EQ(menu->get_selectedId(), std::nullopt);
  EXPECT_EQ(menu->get_selectedLabel(), std::nullopt);
  EXPECT_EQ(menu->header->text->get_text(), "");
  click(60, 20);
  // Open is a state of its own, independent of whether there is a panel: with no items the menu
  // still takes the focus and still waits for a press outside.
  EXPECT_TRUE(menu->isOpen());
  EXPECT_EQ(focus(), menu.get());
  Ref<platform::BitmapData> shot = picture();
  EXPECT_TRUE(bt_test::near(shot->getPixel32(60, 30), kBack)) << "no panel under the header";
  click(250, 150);
  EXPECT_FALSE(menu->isOpen());
  EXPECT_EQ(focus(), nullptr);

  // Emptied later: the selection goes with the items.
  Ref<FlxUIDropDownMenu> full = addMenu(150, 10, {"x", "y"});
  // Data with no items must clear the selection and the header text, or both would go on naming an
  // item that no longer exists.
  full->setData(FlxUIDropDownMenu::Data{});
  EXPECT_TRUE(full->list.empty());
  EXPECT_EQ(full->get_selectedId(), std::nullopt);
  EXPECT_EQ(full->header->text->get_text(), "");
}

TEST_F(DropDownEnv, TheHeaderShowsThePickedLabelInAnyScript) {
  Ref<FlxUIDropDownMenu> menu = addMenu(10, 10, {"a", "Ωμέγα", "Привет мир"});
  // Gives the width in columns from the first to the last one holding a dark pixel, that is, one
  // with red, green and blue all below 128. Dark columns at 20 and 25 give 6, gaps between letters
  // included; an area with no dark pixel gives 0.
  auto inkIn = [](const platform::BitmapData& shot, int x0, int x1, int y0, int y1) {
    int left = -1, right = -1;
    for (int x = x0; x < x1; ++x)
      for (int y = y0; y < y1; ++y) {
        const uint32_t p = shot.getPixel32(x, y);
        if (((p >> 16) & 0xFF) < 128 && ((p >> 8) & 0xFF) < 128 && (p & 0xFF) < 128) {
          if (left < 0) left = x;
          right = x;
        }
      }
    return left < 0 ? 0 : right - left + 1;
  };
  for (int k : {1, 2}) {
    click(60, 20);
    // Aims 5 pixels into row k: y 55 for the second item, 75 for the third.
    click(100, 35 + kRow * k);
    const std::string label = menu->list[k]->getLabel()->get_text();
    EXPECT_EQ(menu->header->text->get_text(), label);
    Ref<platform::BitmapData> shot = picture();
    // The header's ink spans as wide as the label's laid-out text.
    const double textWidth = menu->header->text->textField->textWidth();
    // Guards the comparison below, which would also pass if nothing were laid out and nothing
    // drawn.
    EXPECT_GT(textWidth, 20);
    // The area stays inside the header's edges, so its outline is not measured as ink. The
    // tolerance allows for glyphs whose ink is slightly narrower or wider than their advance.
    EXPECT_NEAR(inkIn(*shot, 11, 110, 12, 28), textWidth, 2.5) << label;
  }
}

TEST_F(DropDownEnv, HidingAMenuNeverOpensOrClosesItsList) {
  Ref<FlxUIDropDownMenu> open = addMenu(10, 10, {"a", "b"});
  open->showList(true);
  open->set_visible(false);
  EXPECT_FALSE(open->header->get_visible());
  // The panel and the items keep their own visible flags while the menu is hidden; the picture
  // check below shows that the menu's flag alone stops the drawing.
  EXPECT_TRUE(open->dropPanel->get_visible());
  EXPECT_TRUE(open->list[0]->get_visible());
  Ref<platform::BitmapData> shot = picture();
  EXPECT_TRUE(bt_test::near(shot->getPixel32(60, 45), kBack)) << "a hidden menu draws nothing";

  Ref<FlxUIDropDownMenu> closed = addMenu(150, 10, {"a", "b"});
  closed->set_visible(false);
  // Showing a closed menu again must bring back the header only. Passing the flag on to every
  // child would open the list here.
  closed->set_visible(true);
  EXPECT_TRUE(closed->header->get_visible());
  EXPECT_FALSE(closed->dropPanel->get_visible());
  EXPECT_FALSE(closed->list[1]->get_visible());
}

TEST_F(DropDownEnv, NewDataReusesTheFirstButtonsAndDestroysTheRestFromTheEnd) {
  Ref<FlxUIDropDownMenu> menu = addMenu(10, 10, {"a", "b", "c"});
  // These references keep both buttons alive after the menu lets go of them, so the reused one can
  // be compared and the dropped one inspected.
  Ref<FlxUIButton> first = menu->list[0], last = menu->list[2];
  menu->setData(FlxUIDropDownMenu::makeStrIdLabelArray({"x", "y"}));
  ASSERT_EQ(menu->list.size(), 2u);
  // The same button object, given the new id and label, rather than a new one in its place.
  EXPECT_EQ(menu->list[0], first);
  EXPECT_EQ(menu->list[0]->name, std::optional<std::string>("x"));
  EXPECT_EQ(menu->list[0]->getLabel()->get_text(), "x");
  EXPECT_EQ(last->get_label(), nullptr) << "destroyed";
  EXPECT_FALSE(menu->hasThis(last.get()));
  // The selected item "a" is gone with the old data, and the selection falls to the first new
  // item.
  EXPECT_EQ(menu->get_selectedId(), std::optional<std::string>("x"));
  EXPECT_DOUBLE_EQ(menu->dropPanel->get_height(), 2 * kRow);

  menu->showList(true);
  // Growing from two to three items adds one button at the end. It is placed in its row at once,
  // at 30 + 2 * 20 = 70, though it is not yet visible.
  menu->setData(FlxUIDropDownMenu::makeStrIdLabelArray({"x", "y", "z"}));
  ASSERT_EQ(menu->list.size(), 3u);
  EXPECT_TRUE(menu->list[1]->get_visible());
  EXPECT_FALSE(menu->list[2]->get_visible()) << "a new button arrives hidden even while open";
  EXPECT_DOUBLE_EQ(menu->list[2]->get_y(), 70);
}

TEST_F(DropDownEnv, SelectionFollowsIdsAndLabelsThatAnItemHas) {
  Ref<FlxUIDropDownMenu> menu = addMenu(10, 10, {"a", "b"}, true);  // ids "0", "1"
  // A marker text: item "0" is selected from the start, so if selecting it again refreshed the
  // header, the text would turn back into "a".
  menu->header->text->set_text("changed");
  menu->set_selectedId(std::string("0"));
  EXPECT_EQ(menu->header->text->get_text(), "changed") << "the id already selected changes nothing";
  menu->set_selectedId(std::string("1"));
  EXPECT_EQ(menu->get_selectedLabel(), std::optional<std::string>("b"));
  EXPECT_EQ(menu->header->text->get_text(), "b");
  Reflect::setField(Dynamic(Ref<Object>(menu)), "selectedLabel", Dynamic("a"));
  EXPECT_EQ(menu->get_selectedId(), std::optional<std::string>("0"));
  // A label that no item has leaves the selection as it was.
  menu->set_selectedLabel(std::string("nothing"));
  EXPECT_EQ(menu->get_selectedId(), std::optional<std::string>("0"));
  // Here the id matches nothing but the text is still put in the header, so header and selection
  // can differ after this call.
  menu->selectSomething(std::string("nothing"), std::string("shown anyway"));
  EXPECT_EQ(menu->header->text->get_text(), "shown anyway");
  EXPECT_EQ(menu->get_selectedId(), std::optional<std::string>("0"));

  menu->changeLabelByIndex(1, "bee");
  menu->changeLabelById("0", "ay");
  // Index 5 is past the two items and is ignored, while the lookups below answer null for an index
  // or id that is not there.
  menu->changeLabelByIndex(5, "ignored");
  EXPECT_EQ(menu->getBtnByIndex(1)->getLabel()->get_text(), "bee");
  EXPECT_EQ(menu->getBtnById("0")->getLabel()->get_text(), "ay");
  EXPECT_EQ(menu->getBtnByIndex(-1), nullptr);
  EXPECT_EQ(menu->getBtnById("9"), nullptr);
}

TEST_F(DropDownEnv, AMenuOfGivenButtonsSelectsNothingAndKeepsTheirCallbacks) {
  int clicks = 0;
  auto b = make<FlxUIButton>(0, 0, std::string("given"), [&clicks] { ++clicks; });
  // Built from ready-made buttons with no data, so there is no id or label to select and the
  // header stays empty.
  auto menu = make<FlxUIDropDownMenu>(10, 10, std::nullopt, nullptr, nullptr, nullptr,
                                      FlxUIDropDownMenu::Buttons{b});
  screen->add(menu);
  EXPECT_EQ(menu->get_selectedId(), std::nullopt);
  EXPECT_EQ(menu->header->text->get_text(), "");
  // The menu places and sizes the given button itself: one pixel in from its own x of 10, and 120
  // wide.
  EXPECT_DOUBLE_EQ(b->get_x(), 11);
  EXPECT_DOUBLE_EQ(b->get_width(), 120);
  click(60, 20);
  // The first row, y 30 to 50. The button's own callback has to run even though the menu has taken
  // the button over.
  click(60, 40);
  EXPECT_EQ(clicks, 1);
}

TEST(StrNameLabelTest, PairsPrintCopyAndSortByCodeUnits) {
  // Absent values become empty strings, so neither field needs a check for absence.
  StrNameLabel empty(std::nullopt, std::nullopt);
  EXPECT_EQ(empty.name, "");
  EXPECT_EQ(empty.label, "");
  StrNameLabel pair("id", "Shown");
  EXPECT_EQ(pair.toString(), "(name: id | label: Shown)");
  Ref<StrNameLabel> copy = pair.copy();
  EXPECT_NE(copy.get(), &pair);
  EXPECT_EQ(copy->name, "id");

  struct Case {
    const char *a, *b;
    int expected;
  };
  // U+FF5E (one unit) sorts after U+1F600 (a surrogate pair starting 0xD83D).
  const Case cases[] = {{"a", "b", -1}, {"b", "a", 1}, {"a", "a", 0}, {"B", "a", -1},
                        {"ab", "a", 1}, {"\xEF\xBD\x9E", "\xF0\x9F\x98\x80", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " / " + c.b);
    // The field not being sorted by is the same on both sides, so each function must compare its
    // own. The last pair tells code units from UTF-8 bytes: as bytes 0xEF comes before 0xF0 and
    // would give -1, while as units 0xFF5E comes after 0xD83D and gives 1. "B" before "a" shows
    // that case is not folded.
    EXPECT_EQ(StrNameLabel::sortByName(StrNameLabel(c.a, "x"), StrNameLabel(c.b, "x")), c.expected);
    EXPECT_EQ(StrNameLabel::sortByLabel(StrNameLabel("x", c.a), StrNameLabel("x", c.b)), c.expected);
  }

  // With true the ids are the positions as text; without it each text serves as both id and label.
  const FlxUIDropDownMenu::Data byIndex = FlxUIDropDownMenu::makeStrIdLabelArray({"one", "two"}, true);
  const FlxUIDropDownMenu::Data byText = FlxUIDropDownMenu::makeStrIdLabelArray({"one", "two"});
  ASSERT_EQ(byIndex.size(), 2u);
  EXPECT_EQ(byIndex[1]->name, "1");
  EXPECT_EQ(byIndex[1]->label, "two");
  EXPECT_EQ(byText[1]->name, "two");
  EXPECT_EQ(byText[1]->label, "two");
}

}  // namespace

namespace {

// A screen's root container holding a drop-down and a button, the button
// before or after the drop-down in the tree.
class DropDownInContainer : public DropDownEnv {
 protected:
  void build(bool buttonFirst) {
    // build() runs more than once in a test, and the container must be added to the screen only
    // the first time.
    if (screen->indexOf(screen->ui.get()) < 0) screen->add(screen->ui);
    button = make<FlxUIButton>(200, 100, std::string("Go"));
    menu = make<FlxUIDropDownMenu>(10, 10, FlxUIDropDownMenu::makeStrIdLabelArray({"a", "b"}));
    // The place in the container decides which of the two is updated first, so the button is added
    // on one side of the menu or the other.
    if (buttonFirst) screen->ui->add(button);
    screen->ui->add(menu);
    if (!buttonFirst) screen->ui->add(button);
    step();
  }
  // Moved there in one update, pressed in the next, released in the next.
  void slowClick(int x, int y) {
    // Because press and release fall in different updates, the press has already closed the list
    // when the release arrives. That is the moment at which a widget underneath could wrongly take
    // the release for a click.
    moveTo(x, y);
    pushButton(true, SDL_BUTTON_LEFT, x, y);
    step();
    pushButton(false, SDL_BUTTON_LEFT, x, y);
    step();
  }
  // Counts by sender as well as by name, so events from other buttons in the log do not add to the
  // number.
  int buttonClicks() const {
    int n = 0;
    for (const uitest::Received& e : screen->events)
      if (e.name == "click_button" && e.sender.object() == button.get()) ++n;
    return n;
  }
  // Both fields are replaced by each build(), so a test has to remove and destroy the previous
  // pair first.
  Ref<FlxUIButton> button;
  Ref<FlxUIDropDownMenu> menu;
};

// While the list is open the other widgets of the tree ignore the mouse: the
// press that closes the list is nobody's click, wherever the widget stands in
// the tree; once closed, the button works again.
TEST_F(DropDownInContainer, OtherWidgetsIgnoreTheMouseWhileTheListIsOpen) {
  for (bool buttonFirst : {true, false}) {
    SCOPED_TRACE(buttonFirst ? "button before the drop-down" : "button after the drop-down");
    build(buttonFirst);
    slowClick(60, 20);
    ASSERT_TRUE(menu->isOpen());
    // Opening sets the skip flag on the other widget but not on the menu, which still needs the
    // mouse for its own items and for the closing press.
    EXPECT_TRUE(button->get_skipButtonUpdate());
    EXPECT_FALSE(menu->get_skipButtonUpdate());
    slowClick(220, 110);  // on the button: closes the list only
    EXPECT_FALSE(menu->isOpen());
    EXPECT_EQ(buttonClicks(), 0);
    // The flag is lifted again once the list has closed, yet the click that closed it was not
    // counted.
    EXPECT_FALSE(button->get_skipButtonUpdate());
    slowClick(220, 110);
    EXPECT_EQ(buttonClicks(), 1);
    screen->ui->remove(button.get(), true);
    screen->ui->remove(menu.get(), true);
    button->destroy();
    menu->destroy();
    // buttonClicks() reads the whole log, so it is emptied before the next order is tried.
    screen->events.clear();
  }
}

}  // namespace
