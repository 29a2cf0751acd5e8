// Tab menus in a running game, clicked with real mouse events: which tab is
// selected and which content group shows (read back as pixels, with the
// selected tab drawn over the back), the events a click sends, the layout
// of the tab row (stretching, spacing, offsets, id order), resizing, and
// menus that are odd: no tabs, shared ids, sizes that are no numbers, a
// back that cannot be resized, a menu destroyed by whoever hears its click.

#include "engine/addons/ui/FlxUITabMenu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "tests/fixtures/Colours.h"
#include <vector>

#include "WidgetPicture.h"
#include "WidgetPointerEnv.h"
#include "engine/addons/ui/FlxUI9SliceSprite.h"
#include "engine/addons/ui/FlxUIButton.h"
#include "engine/addons/ui/FlxUICheckBox.h"
#include "engine/addons/ui/FlxUIText.h"
#include "engine/addons/ui/U.h"
#include "engine/math/FlxPoint.h"
#include "runtime/Reflect.h"
#include "tests/fixtures/TraceCapture.h"

namespace {

using namespace test_colours;

// Builds tab menus from small descriptor records and checks their geometry, selection, events and
// rendered pixels. The fixture's `addMenu` puts a menu into the running state so that steps and
// mouse clicks reach it, while tests of pure layout construct one and measure it directly. A
// content group belongs to the tab whose id equals the group's name, and the first group added to
// a menu with tabs selects its tab. What the widgets send is collected in `screen->events`, which
// tests clear when earlier events or the senders held there would disturb a check.
Dynamic tab(const char* name, const char* label) {
  return Dynamic::record({{"name", Dynamic(name)}, {"label", Dynamic(label)}});
}

// Each id doubles as the label, which is enough where a test only looks tabs up by id.
std::vector<Dynamic> tabs(std::initializer_list<const char*> ids) {
  std::vector<Dynamic> out;
  for (const char* id : ids) out.push_back(tab(id, id));
  return out;
}

class FlxUITabMenuTest : public WidgetPointerEnv {
 protected:
  // A menu of the given tabs at (mx, my), put into the running state.
  Ref<FlxUITabMenu> addMenu(std::initializer_list<const char*> ids, double mx = 10, double my = 10,
                            bool stretch = false) {
    // With no back, no ready-made tabs and no offset given, the menu makes its own 200 × 200 back
    // and builds its tabs from the descriptors.
    auto m = make<FlxUITabMenu>(nullptr, std::nullopt, tabs(ids), nullptr, stretch);
    m->set_x(mx);
    m->set_y(my);
    FlxG::get_state()->add(m);
    return m;
  }
  // A content group named `name` holding one 10 × 10 square of `color`.
  static Ref<FlxUIGroup> content(const std::optional<std::string>& name, uint32_t color = RED) {
    // The name decides which tab shows the group. An empty string is a valid name too: it matches
    // the empty id a menu reports when no tab is selected.
    auto g = make<FlxUIGroup>();
    g->name = name;
    auto square = make<FlxSprite>(20, 20);
    square->makeGraphic(10, 10, color);
    g->add(square);
    return g;
  }
  // Reads the toggle state of the buttons rather than the menu's stored index, so a test can
  // notice when the two disagree or when several tabs are on at once.
  static std::vector<std::string> toggledIds(const FlxUITabMenu& m) {
    std::vector<std::string> out;
    for (const auto& t : m._tabs)
      if (t->get_toggled()) out.push_back(t->name.value_or("<none>"));
    return out;
  }
  // Clicks the middle of a tab.
  void clickTab(FlxUITabMenu& m, const char* id) {
    // A failed ASSERT leaves only this helper, not the calling test, which then goes on without
    // having clicked.
    FlxUITypedButton* t = m.getTab(std::string(id));
    ASSERT_NE(t, nullptr) << id;
    click(static_cast<int>(t->get_x() + t->get_width() / 2), static_cast<int>(t->get_y() + t->get_height() / 2));
  }
  std::vector<std::string> eventsNamed(const std::string& name) const {
    std::vector<std::string> out;
    for (const auto& r : screen->events)
      if (r.name == name) out.push_back(r.data.isString() ? r.data.asString() : r.data.toString());
    // Event data that is not a string is turned into text, so such an event still counts instead
    // of being dropped.
    return out;
  }
};

}  // namespace

TEST_F(FlxUITabMenuTest, TabsLieInARowOverTheBackInIdOrder) {
  struct Case {
    const char* name;
    std::vector<Dynamic> descriptors;
    bool stretch;
    std::optional<double> spacing;
    double resizeW;  // 0: no resize
    std::vector<double> xs, widths;
  };
  // Unstretched tabs are 80 wide, so a spacing of 5 puts the second at 85 and the third at 170.
  // Stretching over 302 gives 302 / 4 = 75 with 2 left over, and the first two tabs take one pixel
  // each: widths 76, 76, 75, 75 starting at 0, 76, 152, 227. In the last row "10" sorts before "9"
  // because the character 1 comes before 9, so the first descriptor ends up at x = 80.
  const Case cases[] = {
      {"default width, no stretch", tabs({"a", "b", "c"}), false, std::nullopt, 0, {0, 80, 160}, {80, 80, 80}},
      {"spacing", tabs({"a", "b", "c"}), false, 5.0, 0, {0, 85, 170}, {80, 80, 80}},
      {"stretched over 300", tabs({"a", "b", "c", "d"}), true, std::nullopt, 300, {0, 75, 150, 225},
       {75, 75, 75, 75}},
      {"stretched over 302: the first two take the remainder", tabs({"a", "b", "c", "d"}), true, std::nullopt, 302,
       {0, 76, 152, 227}, {76, 76, 75, 75}},
      {"ids compare as text: 10 before 9", {tab("9", "nine"), tab("10", "ten")}, false, std::nullopt, 0, {80, 0},
       {80, 80}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto m = make<FlxUITabMenu>(nullptr, std::nullopt, c.descriptors, nullptr, c.stretch, c.spacing);
    // The height passed to `resize` covers the tab row and the back: of 400, the 20 of the tabs
    // are taken off and the back gets 380.
    if (c.resizeW > 0) m->resize(c.resizeW, 400);
    ASSERT_EQ(m->get_numTabs(), static_cast<int32_t>(c.xs.size()));
    for (size_t i = 0; i < c.xs.size(); ++i) {
      // Looked up by descriptor order, laid out in id order.
      FlxUITypedButton* t = m->getTab(U::field(c.descriptors[i], "name").asString());
      ASSERT_NE(t, nullptr);
      EXPECT_DOUBLE_EQ(t->get_x(), c.xs[i]) << i;
      EXPECT_DOUBLE_EQ(t->get_y(), 0);
      // Only whole pixels are compared, so a fraction in a stretched tab's width does not matter
      // here.
      EXPECT_DOUBLE_EQ(std::trunc(t->get_width()), c.widths[i]) << i;
      EXPECT_DOUBLE_EQ(t->get_height(), 20);
    }
    // The back overlaps the tab row by 2 pixels.
    EXPECT_DOUBLE_EQ(m->getBack()->get_y(), 18);
    if (c.resizeW > 0) {
      EXPECT_DOUBLE_EQ(m->getBack()->get_width(), c.resizeW);
      EXPECT_DOUBLE_EQ(m->getBack()->get_height(), 380);
      EXPECT_DOUBLE_EQ(m->get_width(), c.resizeW);
      // The back starts at 18 and is 380 high, so the menu ends at 398, short of the requested 400
      // by the 2 pixels of overlap.
      EXPECT_DOUBLE_EQ(m->get_height(), 398);
    } else {
      // The menu's width is that of its back, even where the tabs reach further: three tabs of 80
      // end at 240, yet 200 is reported.
      EXPECT_DOUBLE_EQ(m->get_width(), 200);
      EXPECT_DOUBLE_EQ(m->get_height(), 218);
    }
    m->destroy();
  }
}

TEST_F(FlxUITabMenuTest, ATabOffsetMovesTheTabsButNotTheBack) {
  auto m = make<FlxUITabMenu>(nullptr, std::nullopt, tabs({"a", "b"}), FlxPoint::get(3, 4));
  // The offset (3, 4) is added to the positions from the row layout: 0 + 3 for the first tab and
  // 80 + 3 for the second.
  EXPECT_DOUBLE_EQ(m->getTab(std::string("a"))->get_x(), 3);
  EXPECT_DOUBLE_EQ(m->getTab(std::string("b"))->get_x(), 83);
  EXPECT_DOUBLE_EQ(m->getTab(std::string("a"))->get_y(), 4);
  EXPECT_DOUBLE_EQ(m->getBack()->get_y(), 18);  // 4 + 20 - 2, less the offset's 4
}

TEST_F(FlxUITabMenuTest, AClickShowsOnlyTheClickedTabsGroupDrawnOverTheBack) {
  auto m = addMenu({"a", "b"});
  auto ga = content(std::string("a"), RED), gb = content(std::string("b"), BLUE);
  m->addGroup(ga);
  m->addGroup(gb);
  EXPECT_DOUBLE_EQ(ga->get_y(), m->getBack()->get_y());  // content starts at the back's top
  EXPECT_EQ(m->get_selected_tab_id(), std::optional<std::string>("a"));  // the first group selected its tab
  step();

  FlxUITypedButton* a = m->getTab(std::string("a"));
  FlxUITypedButton* b = m->getTab(std::string("b"));
  FlxSprite* back = m->getBack();
  // The row where the back overlaps the tabs, left of each tab's label.
  const int row = static_cast<int>(back->get_y());
  const int ax = static_cast<int>(a->get_x() + 8), bx = static_cast<int>(b->get_x() + 8);
  auto shown = [&] { return uitest::picture({m.get()}); };
  Ref<platform::BitmapData> px = shown();
  ASSERT_TRUE(px);
  // The back drawn by itself is the reference: where tab and back overlap, a pixel equal to this
  // one means the back lies on top, and a different one means the tab does.
  Ref<platform::BitmapData> backOnly = uitest::picture({back});
  // Makes sure something was drawn at all before single pixels are compared.
  EXPECT_EQ(uitest::countOther(*px, 0, 0, 320, 180, BLACK) > 0, true);
  // "a" selected: its square shows, "b"'s does not; tab a covers the back.
  auto squareOf = [](const FlxUIGroup& g) { return g.group->slot(0); };
  // Slot 0 is the square because `content` adds nothing else to the group, which also makes the
  // cast to a sprite valid.
  auto* sa = static_cast<FlxSprite*>(squareOf(*ga));
  auto* sb = static_cast<FlxSprite*>(squareOf(*gb));
  EXPECT_TRUE(uitest::regionIs(px.get(), int(sa->get_x()), int(sa->get_y()), 10, 10, RED));
  EXPECT_FALSE(bt_test::near(px->getPixel32(ax, row), backOnly->getPixel32(ax, row)));
  EXPECT_TRUE(bt_test::near(px->getPixel32(bx, row), backOnly->getPixel32(bx, row)));
  // Ten pixels above the overlap row lies the part of the tab that the back does not reach, so
  // this samples the tab's own skin whichever of the two is drawn on top.
  const uint32_t selectedEdge = px->getPixel32(ax, row), selectedFace = px->getPixel32(ax, row - 10);
  const uint32_t plainFace = px->getPixel32(bx, row - 10);
  EXPECT_FALSE(bt_test::near(selectedFace, plainFace));  // the selected skin differs

  clickTab(*m, "b");
  pushMotion(300, 170);  // away, so that no tab shows its hover frame
  step();
  EXPECT_EQ(m->get_selected_tab(), 1);
  EXPECT_EQ(m->get_selected_tab_id(), std::optional<std::string>("b"));
  EXPECT_EQ(toggledIds(*m), std::vector<std::string>{"b"});
  EXPECT_TRUE(gb->get_visible() && gb->get_active());
  EXPECT_FALSE(ga->get_visible() || ga->get_active());
  px = shown();
  // Both groups have their square at the same place, so blue here also shows that the red square
  // of the first group is gone.
  EXPECT_TRUE(uitest::regionIs(px.get(), int(sb->get_x()), int(sb->get_y()), 10, 10, BLUE));
  // The tabs swapped skins and places in the drawing order.
  EXPECT_TRUE(bt_test::near(px->getPixel32(bx, row), selectedEdge));
  EXPECT_TRUE(bt_test::near(px->getPixel32(bx, row - 10), selectedFace));
  EXPECT_TRUE(bt_test::near(px->getPixel32(ax, row), backOnly->getPixel32(ax, row)));
  EXPECT_TRUE(bt_test::near(px->getPixel32(ax, row - 10), plainFace));
  // Drawing order: tab a, the back, tab b, the groups.
  ASSERT_TRUE(m->group);
  // The selected tab moves behind the back in the member list and the other stays before it.
  // Members are drawn in list order, which is what the pixel checks above saw.
  EXPECT_EQ(m->group->slot(0), a);
  EXPECT_EQ(m->group->slot(1), back);
  EXPECT_EQ(m->group->slot(2), b);
  EXPECT_EQ(m->group->slot(3), ga.get());
  EXPECT_EQ(m->group->slot(4), gb.get());
}

TEST_F(FlxUITabMenuTest, AClickSendsOutFromEveryTabThenTheMenuClickThenTheTabsClick) {
  auto m = addMenu({"a", "b", "c"});
  auto params = make<DynArray>();
  params->items.push_back(Dynamic("extra"));
  // Parameters set on a tab travel with the menu's own click event, as the last check on
  // `menuClick` confirms.
  m->getTab(std::string("c"))->set_params(params);
  step();
  clickTab(*m, "c");
  std::vector<std::string> names = eventNames();
  // What the release sent, from the first "out_button" of selecting (the
  // hover that follows is the pointer still over the tab).
  auto first = std::find(names.begin(), names.end(), "out_button");
  // At least five names must follow before the range is copied, since `first + 5` would otherwise
  // run past the end. If no "out_button" was found, the distance is 0 and the test stops here.
  ASSERT_GE(names.end() - first, 5);
  EXPECT_EQ(std::vector<std::string>(first, first + 5),
            (std::vector<std::string>{"out_button", "out_button", "out_button", "tab_menu_click", "click_button"}));
  const uitest::Received* menuClick = nullptr;
  for (const auto& r : screen->events)
    if (r.name == FlxUITabMenu::CLICK_EVENT) menuClick = &r;
  ASSERT_NE(menuClick, nullptr);
  EXPECT_EQ(menuClick->sender.object(), m.get());
  EXPECT_EQ(menuClick->data.asString(), "c");
  // Compares references: the event carries the very array given to the tab, not an equal copy.
  EXPECT_EQ(menuClick->params, params);

  // With the broadcast off, a click still switches tabs but sends no menu event.
  m->broadcastToFlxUI = false;
  screen->events.clear();
  clickTab(*m, "a");
  EXPECT_EQ(m->get_selected_tab_id(), std::optional<std::string>("a"));
  EXPECT_TRUE(eventsNamed(FlxUITabMenu::CLICK_EVENT).empty());
}

TEST_F(FlxUITabMenuTest, SelectingByIndexOrIdShowsOnlyThatTabsGroup) {
  auto m = addMenu({"a", "b", "c"});
  auto ga = content(std::string("a")), gb = content(std::string("b")), gNone = content(std::string(""));
  m->addGroup(ga);
  m->addGroup(gb);
  m->addGroup(gNone);
  EXPECT_EQ(m->get_selected_tab_id(), std::optional<std::string>("a"));  // later groups keep the selection
  struct Case {
    const char* name;
    std::function<void()> select;
    int32_t index;
    std::optional<std::string> id;
    bool aShown, bShown, noneShown;
  };
  // The rows run in order on one menu, each starting from the selection the row before left; the
  // last one relies on "c" being selected. With three tabs, index 3 is out of range and ends as
  // -1, the same as asking for no tab. An unknown id also ends with index -1 and an empty id, but
  // groups are matched against the id asked for, so "zz" does not bring up the unnamed group.
  const Case cases[] = {
      {"index 1", [&] { m->set_selected_tab(1); }, 1, "b", false, true, false},
      {"id by name", [&] { Reflect::setField(Dynamic(m), "selected_tab_id", Dynamic("a")); }, 0, "a", true, false,
       false},
      {"index -1: nothing, the unnamed group shows", [&] { m->set_selected_tab(-1); }, -1, "", false, false, true},
      {"index past the end", [&] { m->showTabInt(3); }, -1, "", false, false, true},
      {"an id no tab has", [&] { m->showTabId(std::string("zz")); }, -1, "", false, false, false},
      {"a tab without group", [&] { m->showTabId(std::string("c")); }, 2, "c", false, false, false},
      {"the selected id again", [&] { m->showTabId(m->get_selected_tab_id()); }, 2, "c", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.select();
    EXPECT_EQ(m->get_selected_tab(), c.index);
    EXPECT_EQ(m->get_selected_tab_id(), c.id);
    EXPECT_EQ(Reflect::field(Dynamic(m), "selected_tab").asInt(), c.index);
    EXPECT_EQ(ga->get_visible(), c.aShown);
    EXPECT_EQ(gb->get_visible(), c.bShown);
    EXPECT_EQ(gNone->get_visible(), c.noneShown);
    EXPECT_EQ(toggledIds(*m).size(), c.index >= 0 ? 1u : 0u);
  }
  EXPECT_EQ(m->getTabGroup(std::string("b")), gb.get());
  EXPECT_EQ(m->getTabGroup(std::nullopt, 0), ga.get());
  // A name that no tab has falls back to the index given with it. Without a usable name or index
  // the answer is null, as the next line shows with index 7 of three tabs.
  EXPECT_EQ(m->getTab(std::string("nope"), 1), m->_tabs[1].get());
  EXPECT_EQ(m->getTab(std::nullopt, 7), nullptr);
}

TEST_F(FlxUITabMenuTest, TabsSharingAnIdAreSelectedTogetherAndTheLaterIndexIsKept) {
  auto m = make<FlxUITabMenu>(nullptr, std::nullopt, std::vector<Dynamic>{tab("x", "one"), tab("x", "two"), tab("y", "y")});
  m->showTabId(std::string("x"));
  // Every tab whose id matches is switched on, at indexes 0 and 1 here, and the menu remembers the
  // last match.
  EXPECT_EQ(toggledIds(*m), (std::vector<std::string>{"x", "x"}));
  EXPECT_EQ(m->get_selected_tab(), 1);
}

TEST_F(FlxUITabMenuTest, SkippingButtonUpdatesReachesTheTabsAndTheWidgetsOfEveryGroup) {
  auto m = addMenu({"a", "b"});
  auto g = content(std::string("a"));
  auto box = make<FlxUICheckBox>(0, 0);
  g->add(box);
  m->addGroup(g);
  // The flag is set once on the menu and has to travel down from the menu to the group, from there
  // to the check box, and on to the button inside it.
  Reflect::setField(Dynamic(m), "skipButtonUpdate", Dynamic(true));
  EXPECT_TRUE(box->get_skipButtonUpdate());
  EXPECT_TRUE(box->button->get_skipButtonUpdate());
  step();
  clickTab(*m, "b");
  // "a" was selected when its group was added, so an unchanged selection means that the click on
  // "b" had no effect.
  EXPECT_EQ(m->get_selected_tab_id(), std::optional<std::string>("a"));  // the click was ignored
  m->set_skipButtonUpdate(false);
  clickTab(*m, "b");
  EXPECT_EQ(m->get_selected_tab_id(), std::optional<std::string>("b"));
}

TEST_F(FlxUITabMenuTest, AMenuDestroyedByWhoeverHearsItsEventsLeavesNothingBehind) {
  // One click sends these three events at different stages: while the tabs are being switched,
  // when the menu reports the click, and when the tab itself does. Destroying the menu at each
  // stage checks that the code still running after the event copes with it.
  for (const char* heard : {"out_button", "tab_menu_click", "click_button"}) {
    SCOPED_TRACE(heard);
    screen->events.clear();
    Ref<FlxUITabMenu> m = addMenu({"a", "b"});
    m->addGroup(content(std::string("a")));
    // Weak references observe the menu and its tab without keeping them alive, so their expiry
    // proves that nobody else still holds the objects.
    const Weak<FlxUITabMenu> watch(m);
    const Weak<FlxUITypedButton> tabB(m->getTab(std::string("b")));
    // Stays false through the first step, so that only events caused by the click can set off the
    // destruction.
    bool armed = false;
    screen->onEvent = [&](const uitest::Received& r) {
      // Once `m` is cleared, later events of the same name are ignored. Without that check the
      // second "out_button" would use a null menu.
      if (!armed || r.name != heard || !m) return;
      // The state gives up the menu before it is destroyed, so the state is not left with a
      // destroyed member to update or draw.
      FlxG::get_state()->remove(m.get(), true);
      m->destroy();
      m = nullptr;
    };
    step();
    armed = true;
    // Used only to work out where to click; the object is gone once the click has been handled.
    const FlxUITypedButton* b = tabB.get();
    click(static_cast<int>(b->get_x() + 5), static_cast<int>(b->get_y() + 5));
    // The handler captures locals of this loop pass by reference, so it must not outlive the pass.
    screen->onEvent = nullptr;
    // Recorded events hold strong references to their senders, so both expiry checks would fail if
    // the events were kept.
    screen->events.clear();  // the recorded senders
    EXPECT_EQ(m, nullptr);
    EXPECT_TRUE(watch.expired());
    EXPECT_TRUE(tabB.expired());
    // Tab "b" started at x = 10 + 80 = 90, so this second click lands where it used to be and must
    // find no leftover widget.
    click(static_cast<int>(10 + 85), 15);  // nothing there any more
  }
}

TEST_F(FlxUITabMenuTest, AMenuWithoutTabsIsAPanelThatStillHoldsGroups) {
  auto m = addMenu({});
  auto none = make<FlxUITabMenu>();  // neither tabs nor descriptors
  for (FlxUITabMenu* menu : {m.get(), none.get()}) {
    EXPECT_EQ(menu->get_numTabs(), 0);
    EXPECT_EQ(menu->getFirstTab(), nullptr);
    // Without a tab row there is nothing above the back and no overlap, so the menu is exactly as
    // high as its back; with tabs it would be 218.
    EXPECT_DOUBLE_EQ(menu->get_height(), 200);
    menu->resize(120, 90);
    EXPECT_DOUBLE_EQ(menu->get_width(), 120);
    EXPECT_DOUBLE_EQ(menu->get_height(), 90);
    auto unnamed = content(std::string("")), named = content(std::string("x"));
    menu->addGroup(unnamed);
    menu->addGroup(named);
    // With nothing selected the current id is empty, which matches the unnamed group and hides the
    // named one.
    EXPECT_TRUE(unnamed->get_visible());
    EXPECT_FALSE(named->get_visible());
    menu->set_selected_tab(0);
    EXPECT_EQ(menu->get_selected_tab(), -1);
    // Both layout calls must get through an empty tab list, where there is no first tab to start
    // from and no count to divide the width by.
    menu->stackTabs();
    menu->distributeTabs();
  }
  m->getBack();
}

TEST_F(FlxUITabMenuTest, SizesThatAreNoNumbersAreRefusedAndTheLayoutKept) {
  auto m = make<FlxUITabMenu>(nullptr, std::nullopt, tabs({"a", "b"}), nullptr, true);
  // A valid resize comes first, so there is a known layout to keep: 160 / 2 = 80 per tab, which
  // puts the second tab at 80.
  m->resize(160, 100);
  TraceCapture traces;
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  m->resize(nan, 100);
  m->resize(160, inf);
  m->distributeTabs(nan);
  // One trace per refused call: a bad width, a bad height and a bad width for the tab row alone.
  EXPECT_EQ(traces.count("FlxUITabMenu: refused"), 3);
  EXPECT_DOUBLE_EQ(m->getTab(std::string("b"))->get_x(), 80);
  EXPECT_DOUBLE_EQ(m->get_width(), 160);
  EXPECT_DOUBLE_EQ(m->get_height(), 98);  // the back's 80 from 2 above the tabs' bottom
}

TEST_F(FlxUITabMenuTest, ABackThatCannotResizeOnlyHasTheTabsLaidOutAgainAndCanBeReplaced) {
  auto plain = make<FlxSprite>();
  // A plain sprite has no widget resize, so it keeps its 100 × 50 whatever size the menu is given.
  plain->makeGraphic(100, 50, BLUE);
  auto m = make<FlxUITabMenu>(plain, std::nullopt, tabs({"a", "b", "c", "d"}), nullptr, true);
  EXPECT_DOUBLE_EQ(m->getTab(std::string("b"))->get_x(), 25);  // stretched over the back's 100
  m->resize(300, 300);
  EXPECT_DOUBLE_EQ(m->getBack()->get_width(), 100);
  // The tabs are spread over the back's real width, 100 / 4 = 25 each, not over the requested 300.
  EXPECT_DOUBLE_EQ(m->getTab(std::string("b"))->get_x(), 25);

  auto chrome = make<FlxUI9SliceSprite>(0, 0, FlxGraphicSource(), platform::Rectangle(0, 0, 10, 10));
  const Weak<FlxSprite> old(plain);
  const int32_t slot = m->group->indexOf(plain.get());
  // Drops the test's own reference. From here the old back lives only as long as the menu holds
  // it, so the later expiry check shows that `replaceBack` let it go.
  plain = nullptr;
  m->replaceBack(chrome);
  EXPECT_EQ(m->getBack(), chrome.get());
  EXPECT_EQ(m->group->indexOf(chrome.get()), slot);  // its drawing place
  EXPECT_DOUBLE_EQ(chrome->get_width(), 100);  // the old back's size
  EXPECT_DOUBLE_EQ(chrome->get_height(), 50);
  EXPECT_DOUBLE_EQ(chrome->get_y(), 18);
  EXPECT_TRUE(old.expired());
  m->resize(200, 120);  // now the back follows
  EXPECT_DOUBLE_EQ(chrome->get_width(), 200);
  // The back gets 120 less the tab height of 20, and the four tabs now share 200, so the second
  // one starts at 50.
  EXPECT_DOUBLE_EQ(chrome->get_height(), 100);
  EXPECT_DOUBLE_EQ(m->getTab(std::string("b"))->get_x(), 50);
}

TEST_F(FlxUITabMenuTest, LabelsInAnyScriptAreDrawnOnTheirTabs) {
  auto m = make<FlxUITabMenu>(nullptr, std::nullopt,
                              std::vector<Dynamic>{tab("g", "Ωμέγα"), tab("r", "Жук"), tab("blank", "")});
  FlxG::get_state()->add(m);
  step();
  Ref<platform::BitmapData> px = uitest::picture({m.get()});
  ASSERT_TRUE(px);
  // A tab's face with its label against the blank tab's face.
  auto face = [&](const char* id) {
    const FlxUITypedButton* t = m->getTab(std::string(id));
    std::vector<uint32_t> v;
    for (int y = 4; y < 16; ++y)
      for (int x = 4; x < 76; ++x) v.push_back(px->getPixel32(int(t->get_x()) + x, int(t->get_y()) + y));
    return v;
  };
  const std::vector<uint32_t> blank = face("blank");
  for (const char* id : {"g", "r"}) {
    const std::vector<uint32_t> labelled = face(id);
    int differing = 0;
    // Each pixel outside the tolerance adds one, because the negated result counts as 0 or 1.
    // Small shading differences therefore do not pass for letters.
    for (size_t i = 0; i < blank.size(); ++i) differing += !bt_test::near(labelled[i], blank[i], 8);
    EXPECT_GT(differing, 20) << id;
  }
  auto* button = dynamic_cast<FlxUIButton*>(m->getTab(std::string("g")));
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->getLabel()->get_text(), "Ωμέγα");
}

namespace {
// Contrast ratio of two colours from their relative luminances (sRGB).
double contrast(uint32_t a, uint32_t b) {
  auto luminance = [](uint32_t c) {
    auto channel = [](uint32_t v) {
      const double s = v / 255.0;
      return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel((c >> 16) & 0xFF) + 0.7152 * channel((c >> 8) & 0xFF) + 0.0722 * channel(c & 0xFF);
  };
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
}  // namespace

TEST_F(FlxUITabMenuTest, LabelsStandOutFromTheFacesOfSelectedAndOtherTabs) {
  auto m = addMenu({"a", "b"});
  m->showTabId(std::string("a"));
  step();
  Ref<platform::BitmapData> px = uitest::picture({m.get()});
  ASSERT_TRUE(px);
  for (const char* id : {"a", "b"}) {
    SCOPED_TRACE(id);
    const FlxUITypedButton* t = m->getTab(std::string(id));
    const int tx = int(t->get_x()), ty = int(t->get_y());
    // The label's brightest ink against the face beside the label on its row.
    uint32_t ink = 0;
    int inkRow = 0;
    for (int y = 3; y < 17; ++y)
      for (int x = 30; x < 50; ++x) {
        const uint32_t c = px->getPixel32(tx + x, ty + y);
        // Contrast against black grows with luminance, so the pixel kept is the brightest one
        // found. Its row is stored with it, because the face is then sampled on that same row.
        if (contrast(c, 0xFF000000u) > contrast(ink, 0xFF000000u)) ink = c, inkRow = y;
      }
    const uint32_t face = px->getPixel32(tx + 8, ty + inkRow);
    EXPECT_GE(contrast(ink, face), 4.5) << std::hex << ink << " on " << face;
  }
}

TEST_F(FlxUITabMenuTest, TheMenuIsMadeAndDrivenByName) {
  // The arguments follow the constructor: no back, no ready-made tabs, then the descriptors.
  // Leaving out the rest relies on their defaults.
  const std::vector<Dynamic> args{Dynamic(), Dynamic(), Dynamic::array({tab("p", "P"), tab("q", "Q")})};
  // `made` owns the menu; the raw pointer taken from it below is valid only while that reference
  // lives.
  Ref<Object> made = Reflect::createInstance("engine.addons.ui.FlxUITabMenu", args);
  auto* m = dynamic_cast<FlxUITabMenu*>(made.get());
  ASSERT_NE(m, nullptr);
  const Dynamic self(made);
  EXPECT_EQ(Reflect::field(self, "numTabs").asInt(), 2);
  Reflect::callMethod(self, "showTabId", std::vector<Dynamic>{Dynamic("q")});
  EXPECT_EQ(Reflect::field(self, "selected_tab_id").asString(), "q");
  EXPECT_EQ(Reflect::callMethod(self, "getRequest", std::vector<Dynamic>{Dynamic("x"), Dynamic(), Dynamic(), Dynamic()})
                .isNull(),
            true);
  EXPECT_EQ(Reflect::field(Reflect::resolvePath("engine.addons.ui.FlxUITabMenu"), "CLICK_EVENT").asString(),
            "tab_menu_click");
  EXPECT_EQ(FlxUITabMenu::sortTabs(m->_tabs[0].get(), m->_tabs[1].get()), -1);
  EXPECT_EQ(FlxUITabMenu::sortTabs(m->_tabs[1].get(), m->_tabs[0].get()), 1);
  // Comparing a tab with itself gives -1 as well, so 0 is not the answer for equal ids; 1 means
  // that the first tab belongs after the second.
  EXPECT_EQ(FlxUITabMenu::sortTabs(m->_tabs[0].get(), m->_tabs[0].get()), -1);
}
