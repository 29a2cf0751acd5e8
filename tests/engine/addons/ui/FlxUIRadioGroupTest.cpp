// The radio group: radios built and reused from id and label lists,
// selection by real mouse clicks and by the setters, the one event per click,
// active styles, fixed sizes through the widget list, and destruction.

#include "engine/addons/ui/FlxUIRadioGroup.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "WidgetPointerEnv.h"
#include "engine/addons/ui/CheckStyle.h"
#include "engine/addons/ui/FlxUIButton.h"
#include "engine/addons/ui/FlxUIList.h"
#include "engine/addons/ui/FlxUIText.h"
#include "runtime/Reflect.h"

namespace {

using Ids = FlxUIRadioGroup::Ids;
using Opt = std::optional<std::string>;

// Builds id lists and label lists alike, as both have the same type. Entries are optional, and a
// test that wants no labels at all passes nullptr instead of a list.
std::shared_ptr<Ids> ids(std::initializer_list<Opt> v) { return std::make_shared<Ids>(v); }

// A group at (20, 20): radio i has its 11 × 11 box at (20, 20 + 25 i).
constexpr int kX = 20, kY = 20;

class FlxUIRadioGroupTest : public WidgetPointerEnv {
 protected:
  // Makes a group at the fixed corner and adds it to the running state, so that steps update it
  // and mouse clicks reach it. The lists are moved in, but a test that passes a named shared_ptr
  // keeps its own hold on the same list.
  Ref<FlxUIRadioGroup> addGroup(std::shared_ptr<Ids> idList, std::shared_ptr<Ids> labels,
                                FlxUIRadioGroup::Callback cb = nullptr) {
    auto g = make<FlxUIRadioGroup>(kX, kY, std::move(idList), std::move(labels), std::move(cb));
    FlxG::get_state()->add(g);
    return g;
  }
  // Reads the checked flag of every radio, hidden ones included, so the result is as long as
  // getRadios() and can also catch a check left on a radio nobody sees.
  static std::vector<bool> checks(FlxUIRadioGroup& g) {
    std::vector<bool> v;
    for (const auto& r : g.getRadios()) v.push_back(r->get_checked());
    return v;
  }
  // Filters the screen's whole event list, which grows throughout a test, so counts taken here are
  // totals since the start and not per click.
  std::vector<uitest::Received> groupEvents() const {
    std::vector<uitest::Received> v;
    for (const auto& r : screen->events)
      if (r.name == FlxUIRadioGroup::CLICK_EVENT) v.push_back(r);
    return v;
  }
  // Aims 5 pixels into the 11 × 11 box: index 2 gives (25, 75). This holds only while the group
  // stands at its starting place with the 25 pixel spacing, so tests that move radios do not use
  // it.
  void clickRadio(int index) { click(kX + 5, kY + 25 * index + 5); }
};

}  // namespace

TEST_F(FlxUIRadioGroupTest, ANewGroupMakesOneQuietRadioPerIdInAColumn) {
  // There is one label fewer than there are ids, so the third radio has to show its id in angle
  // brackets.
  auto g = addGroup(ids({"a", "b", "c"}), ids({"Alpha", "Beta"}));
  ASSERT_EQ(g->get_numRadios(), 3);
  const char* shown[] = {"Alpha", "Beta", "<c>"};
  const char* idOf[] = {"a", "b", "c"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    FlxUICheckBox& r = *g->getRadios()[static_cast<size_t>(i)];
    EXPECT_EQ(r.get_text(), shown[i]);
    EXPECT_EQ(r.box->get_x(), kX);
    EXPECT_EQ(r.box->get_y(), kY + 25 * i);
    EXPECT_EQ(r.box->get_width(), 11);  // the radio image
    // The radios stay silent because the group reports for them; otherwise one click would reach
    // the screen twice.
    EXPECT_FALSE(r.broadcastToFlxUI);
    EXPECT_TRUE(r.get_visible());
    EXPECT_EQ(r.get_params()->items[0].asString(), idOf[i]);
  }
  // Nothing is selected yet, and nothing is checked.
  EXPECT_EQ(g->get_selectedIndex(), -1);
  EXPECT_EQ(g->get_selectedId(), std::nullopt);
  EXPECT_EQ(g->get_selectedLabel(), std::nullopt);
  EXPECT_EQ(checks(*g), (std::vector<bool>{false, false, false}));
  EXPECT_TRUE(g->get_activeStyle());  // made when the second radio was
  EXPECT_EQ(FlxUIRadioGroup::CLICK_EVENT, std::string("click_radio_group"));
}

TEST_F(FlxUIRadioGroupTest, AClickSelectsItsRadioCallsBackThenSendsOneEvent) {
  std::vector<std::string> order;
  // The callback and the screen's handler write to the same list, so the list shows not just that
  // both ran but which came first.
  auto g = addGroup(ids({"a", "b", "c"}), ids({"Alpha", "Beta", "Gamma"}),
                    [&](const Opt& id) { order.push_back("callback " + id.value_or("null")); });
  auto params = make<DynArray>(std::vector<Dynamic>{Dynamic("p")});
  g->set_params(params);
  screen->onEvent = [&](const uitest::Received& r) {
    if (r.name == FlxUIRadioGroup::CLICK_EVENT) order.push_back("event " + r.data.asString());
  };
  step();
  clickRadio(1);
  EXPECT_EQ(checks(*g), (std::vector<bool>{false, true, false}));
  EXPECT_EQ(g->get_selectedIndex(), 1);
  EXPECT_EQ(g->get_selectedId(), "b");
  EXPECT_EQ(g->get_selectedLabel(), "Beta");
  clickRadio(2);
  EXPECT_EQ(checks(*g), (std::vector<bool>{false, false, true}));
  clickRadio(2);  // clicking the selected radio keeps it selected
  EXPECT_EQ(checks(*g), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(order, (std::vector<std::string>{"callback b", "event b", "callback c", "event c", "callback c",
                                             "event c"}));
  const auto events = groupEvents();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].sender.object(), g.get());
  EXPECT_EQ(events[0].params, params);
  // No radio may send its own check box event next to the group's.
  for (const auto& r : screen->events) EXPECT_NE(r.name, FlxUICheckBox::CLICK_EVENT);
}

TEST_F(FlxUIRadioGroupTest, BroadcastAndClickableGateTheEventAndTheClick) {
  int calls = 0;
  auto g = addGroup(ids({"a", "b"}), nullptr, [&](const Opt&) { ++calls; });
  g->broadcastToFlxUI = false;
  step();
  clickRadio(1);
  // Switching the broadcast off silences the event only; the selection and the callback still
  // happen.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(g->get_selectedIndex(), 1);
  EXPECT_TRUE(groupEvents().empty());
  g->broadcastToFlxUI = true;
  g->set_clickable(false);
  EXPECT_FALSE(g->getRadios()[0]->get_active());
  clickRadio(0);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(g->get_selectedIndex(), 1);
  // Called directly, past the mouse handling, the group itself still refuses the click and says so
  // by returning false.
  EXPECT_FALSE(g->_onClick(g->getRadios()[0].get(), true));
  g->set_clickable(true);
  // Making the group clickable is followed by updateActives, which applies each radio's own flag
  // again, so a radio that was switched off singly would not be woken by mistake.
  g->updateActives();  // the per-radio flags come back
  EXPECT_TRUE(g->getRadios()[0]->get_active());
  clickRadio(0);
  EXPECT_EQ(calls, 2);
  // Of the clicks so far, only the last was made with both the broadcast and clicking switched on,
  // hence one event against two callbacks.
  EXPECT_EQ(groupEvents().size(), 1u);
}

// Restyling the radios of a group that takes no clicks lets them receive the
// mouse again; a click the group then refuses must not leave the clicked
// radio checked beside the selected one.
TEST_F(FlxUIRadioGroupTest, AClickTheGroupRefusesLeavesEveryRadioAsItWas) {
  int calls = 0;
  auto g = addGroup(ids({"a", "b", "c"}), nullptr, [&](const Opt&) { ++calls; });
  g->set_selectedIndex(0);
  g->set_clickable(false);
  g->setRadioActive(2, false);  // restyles every radio, making the others active again
  step();
  // Checks that the radio really takes the mouse. If it were inactive, the click would never get
  // to the group and the checks below would pass without testing the refusal.
  ASSERT_TRUE(g->getRadios()[1]->get_active());
  clickRadio(1);
  EXPECT_EQ(checks(*g), (std::vector<bool>{true, false, false}));
  // The mark is looked at as well as the flag, since a radio could be unchecked and still be drawn
  // as checked.
  EXPECT_FALSE(g->getRadios()[1]->mark->get_visible());
  EXPECT_EQ(g->get_selectedIndex(), 0);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(groupEvents().empty());
}

// The cases run in order on one group, so each starts from the selection the last one left: "index
// -1" has to clear the radio that "index 1" checked. Ids "a" at both ends make the shared id case
// possible.
TEST_F(FlxUIRadioGroupTest, SelectionSettersCheckRadiosWithoutCallbackOrEvent) {
  int calls = 0;
  auto g = addGroup(ids({"a", "b", "a"}), ids({"x", "y", "z"}), [&](const Opt&) { ++calls; });
  struct Case {
    const char* what;
    std::function<Opt(FlxUIRadioGroup&)> set;
    std::vector<bool> checked;
    int index;
    // What the setter returned. Index setters have their number turned into text so that they fit
    // the same column as the id and label setters.
    Opt result;
  };
  const Case cases[] = {
      {"index 1", [](FlxUIRadioGroup& r) { return Opt(std::to_string(r.set_selectedIndex(1))); },
       {false, true, false}, 1, "1"},
      {"index -1", [](FlxUIRadioGroup& r) { return Opt(std::to_string(r.set_selectedIndex(-1))); },
       {false, false, false}, -1, "-1"},
      {"index = numRadios", [](FlxUIRadioGroup& r) { return Opt(std::to_string(r.set_selectedIndex(3))); },
       {false, false, false}, -1, "-1"},
      {"a shared id checks both, the later one wins",
       [](FlxUIRadioGroup& r) { return r.set_selectedId(std::string("a")); }, {true, false, true}, 2, "a"},
      {"an unknown id", [](FlxUIRadioGroup& r) { return r.set_selectedId(std::string("q")); },
       {false, false, false}, -1, std::nullopt},
      {"by label", [](FlxUIRadioGroup& r) { return r.set_selectedLabel(std::string("y")); },
       {false, true, false}, 1, "y"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.set(*g), c.result);
    EXPECT_EQ(checks(*g), c.checked);
    EXPECT_EQ(g->get_selectedIndex(), c.index);
  }
  // A step before the final counts gives an event or callback that comes late the chance to show
  // up.
  step();
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(groupEvents().empty());
}

TEST_F(FlxUIRadioGroupTest, RebuildsReuseRadiosHideTheSurplusAndKeepTheFirstInPlace) {
  auto g = addGroup(ids({"a", "b", "c"}), ids({"A", "B", "C"}));
  // A copy of the Refs, kept to tell reused radios from newly made ones after the rebuilds.
  const std::vector<Ref<FlxUICheckBox>> before = g->getRadios();
  // Fractional places show how positions are carried over: the first radio must keep its fraction,
  // while those placed after it must lose theirs.
  before[0]->set_x(40.7);
  before[0]->set_y(31.2);
  g->updateRadios(ids({"x", "y"}), nullptr);
  EXPECT_EQ(g->get_numRadios(), 3);  // the hidden one still counts
  EXPECT_TRUE(g->getIsVisible(0));
  EXPECT_TRUE(g->getIsVisible(1));
  EXPECT_FALSE(g->getIsVisible(2));
  EXPECT_FALSE(g->getIsVisible(3));
  EXPECT_FALSE(g->getIsVisible(-1));
  EXPECT_EQ(g->getRadios()[0]->get_text(), "<x>");
  EXPECT_EQ(g->getRadios()[1]->get_text(), "<y>");
  // The first keeps its place; the next follows 25 below at whole numbers.
  EXPECT_EQ(g->getRadios()[0]->get_x(), 40.7);
  // 40.7 becomes 40 and not 41, so the fraction is cut off. Likewise y is 31.2 + 25 = 56.2, which
  // becomes 56.
  EXPECT_EQ(g->getRadios()[1]->get_x(), 40);
  EXPECT_EQ(g->getRadios()[1]->get_y(), 56);
  // A hidden radio is never selected: not by a missing id, not by index.
  EXPECT_EQ(g->set_selectedId(std::nullopt), std::nullopt);
  EXPECT_EQ(g->get_selectedIndex(), -1);
  EXPECT_EQ(g->set_selectedIndex(2), -1);
  EXPECT_EQ(checks(*g), (std::vector<bool>{false, false, false}));
  EXPECT_EQ(g->set_selectedIndex(1), 1);
  EXPECT_EQ(g->get_selectedId(), "y");
  // More ids make only the missing radios.
  g->updateRadios(ids({"1", "2", "3", "4"}), ids({"one"}));
  ASSERT_EQ(g->get_numRadios(), 4);
  // The radio hidden before is taken back into use, so only the fourth is new.
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(g->getRadios()[i], before[i]);
  EXPECT_EQ(g->getRadios()[0]->get_text(), "one");
  EXPECT_EQ(g->getRadios()[3]->get_text(), "<4>");
  // Places are counted on from the moved first radio: 56, then 81, then 106. The third radio's old
  // place from the first build does not matter.
  EXPECT_EQ(g->getRadios()[3]->get_y(), 106);
}

// A selected radio that a rebuild hides takes the selection with it; one
// that stays shown keeps it.
TEST_F(FlxUIRadioGroupTest, ARebuildThatHidesTheSelectedRadioClearsTheSelection) {
  struct Case {
    const char* what;
    int selectBefore;
    int indexAfter;
    std::vector<bool> checkedAfter;
  };
  const Case cases[] = {
      {"the selected radio is hidden", 2, -1, {false, false, false}},
      {"the selected radio stays", 1, 1, {false, true, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a fresh group, as the rebuild has already hidden a radio in the one before.
    auto g = addGroup(ids({"a", "b", "c"}), nullptr);
    ASSERT_EQ(g->set_selectedIndex(c.selectBefore), c.selectBefore);
    g->updateRadios(ids({"x", "y"}), nullptr);
    EXPECT_EQ(g->get_selectedIndex(), c.indexAfter);
    EXPECT_EQ(checks(*g), c.checkedAfter);
  }
}

TEST_F(FlxUIRadioGroupTest, EntriesAreReadAndWrittenByIndexWithinRange) {
  // Kept in a variable so the test can look into the list after the group has changed an entry.
  auto idList = ids({"a", "b"});
  auto g = addGroup(idList, nullptr);
  EXPECT_EQ(g->getId(1), "b");
  EXPECT_EQ(g->getId(2), std::nullopt);
  EXPECT_EQ(g->getId(-1), std::nullopt);
  EXPECT_EQ(g->getLabel(0), std::nullopt);  // no labels
  // Changing an id writes to the list but does not relabel the radio, even where the shown text
  // was made from the old id. updateLabel, in contrast, changes the text too.
  EXPECT_TRUE(g->updateId(1, std::string("bee")));
  EXPECT_EQ((*idList)[1], "bee");  // the caller's own list
  EXPECT_EQ(g->getRadios()[1]->get_text(), "<b>");  // the shown text stays
  EXPECT_FALSE(g->updateId(2, std::string("c")));
  // The group was made without a label list, and setting one label must work all the same.
  EXPECT_TRUE(g->updateLabel(1, std::string("Bee")));
  EXPECT_EQ(g->getLabel(1), "Bee");
  EXPECT_EQ(g->getRadios()[1]->get_text(), "Bee");
  EXPECT_FALSE(g->updateLabel(5, std::string("x")));
}

TEST_F(FlxUIRadioGroupTest, ActiveStylesFollowThePerRadioFlags) {
  auto single = addGroup(ids({"only"}), nullptr);
  EXPECT_FALSE(single->get_activeStyle());  // one radio never gets an automatic style
  auto g = addGroup(ids({"a", "b", "c"}), nullptr);
  g->set_activeStyle(make<CheckStyle>(0xFF00FF00u));
  g->set_inactiveStyle(make<CheckStyle>(0xFFFF0000u));
  // Switching off one radio restyles them all: radio 1 takes the inactive red and radio 0 the
  // active green. The colours are compared without their alpha byte.
  g->setRadioActive(1, false);
  EXPECT_FALSE(g->getRadios()[1]->get_active());
  EXPECT_EQ(g->getRadios()[1]->box->get_color() & 0xFFFFFFu, 0xFF0000u);
  EXPECT_EQ(g->getRadios()[0]->box->get_color() & 0xFFFFFFu, 0x00FF00u);
  g->setRadioActive(9, false);  // out of range: only restyles
  EXPECT_TRUE(g->getRadios()[2]->get_active());
  // With no radio to take a look from, makeActiveStyle has nothing to build and reports false.
  auto empty = make<FlxUIRadioGroup>(0, 0, ids({}), nullptr);
  EXPECT_FALSE(empty->makeActiveStyle());
}

TEST_F(FlxUIRadioGroupTest, AFixedSizeGroupShowsTheRadiosThatFitAndScrolls) {
  auto g = addGroup(ids({"a", "b", "c", "d", "e"}), nullptr);
  const double listHeight = g->_list->get_height();
  // A height given while fixedSize is false must leave the list alone, so the flag has to be set
  // before the height that should count.
  g->set_height(30);  // not fixed: nothing changes
  EXPECT_EQ(g->_list->get_height(), listHeight);
  g->fixedSize = true;
  g->set_height(60);  // room for the radios of the first 60 pixels
  EXPECT_EQ(g->_list->get_height(), 60);
  int shown = 0;
  // Each visible radio adds 1. The exact number is left open: some must fit and some must not.
  for (int i = 0; i < 5; ++i) shown += g->getIsVisible(i);
  EXPECT_GT(shown, 0);
  EXPECT_LT(shown, 5);
  Ref<FlxPoint> p = g->setLineScroll(1);
  EXPECT_EQ(p->get_x(), 1);
  // x is the number of radios scrolled off before the visible ones and y the number still to come,
  // so with those shown they make up all 5. If 2 fit, that is 1 + 2 + 2. shown was counted before
  // the scroll, so the same number must fit after it.
  EXPECT_EQ(p->get_x() + p->get_y() + shown, 5);
  EXPECT_FALSE(g->getIsVisible(0));
  p->put();
}

TEST_F(FlxUIRadioGroupTest, AGroupDestroyedByItsOwnCallbackLeavesNothingBehind) {
  // Declared before the group is made because the callback captures it by reference; it is filled
  // by the time a click can run the callback.
  Ref<FlxUIRadioGroup> g;
  g = addGroup(ids({"a", "b"}), nullptr, [&](const Opt&) {
    // The group is taken out of the state, destroyed and released while its own click is still
    // being handled. The code that called back must therefore not rely on the group's members
    // afterwards.
    FlxG::get_state()->remove(g.get(), true);
    g->destroy();
    g = nullptr;
  });
  const Weak<FlxUIRadioGroup> watch(g);
  step();
  clickRadio(1);
  // The weak reference expires only when no Ref is left, so a hold forgotten in the state, a radio
  // or the click handling would show here.
  EXPECT_TRUE(watch.expired());
  // The event normally follows the callback, but a group destroyed in between must not send it.
  EXPECT_TRUE(groupEvents().empty());
  // A second click on the same spot must find nothing left to run; a stale entry for the old radio
  // would be reached here.
  clickRadio(1);
}

TEST_F(FlxUIRadioGroupTest, GroupsAreMadeAndSelectedByName) {
  // Position, ids and labels come in the constructor's order, here as dynamic values with plain
  // arrays for the two lists. The label list is one short on purpose.
  const Dynamic args[] = {Dynamic(5.0), Dynamic(6.0), Dynamic::array({Dynamic("x"), Dynamic("y")}),
                          Dynamic::array({Dynamic("Ex")})};
  const Dynamic g(Reflect::createInstance("engine.addons.ui.FlxUIRadioGroup", args));
  EXPECT_EQ(Reflect::field(g, "numRadios").asInt(), 2);
  Reflect::setField(g, "selectedId", Dynamic("y"));
  EXPECT_EQ(Reflect::field(g, "selectedIndex").asInt(), 1);
  // The selected "y" has no entry in the label list, so its label reads as null.
  EXPECT_EQ(Reflect::field(g, "selectedLabel").isNull(), true);
  const Dynamic one[] = {Dynamic(0)};
  EXPECT_EQ(Reflect::callMethod(g, "getLabel", one).asString(), "Ex");
}
