// The console's completion list on a window: filtered and sorted items in
// its rows, the selection moved by real Up and Down key events (SDL events
// read by the application's pump), Enter and Escape, the scroll bar's
// handle, and the rows as drawn.

#include "engine/system/debug/completion/CompletionList.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "../DebuggerOnWindow.h"
#include "engine/system/debug/completion/CompletionListEntry.h"
#include "engine/system/debug/completion/CompletionListScrollBar.h"
#include "platform/Bitmap.h"
#include "platform/Stage.h"
#include "platform/TextField.h"
#include "tests/fixtures/ReferencePicture.h"

namespace {

using Items = std::vector<std::string>;

class CompletionListTest : public DebuggerOnWindow {
 protected:
  Ref<CompletionList> list(int32_t rows) {
    Ref<CompletionList> l = CompletionList::create(rows);
    debugger->addChild(l);
    l->selectionChanged = [this](const std::optional<std::string>& item) { changes.push_back(item); };
    l->completed = [this](const std::string& item) { events.push_back("completed " + item); };
    l->closed = [this] { events.push_back("closed"); };
    return l;
  }
  static Items numbered(int n) {
    Items items;
    for (int i = 0; i < n; ++i) items.push_back("item" + std::to_string(i));
    return items;
  }
  static Items labels(const CompletionList& l) {
    Items shown;
    for (const Ref<CompletionListEntry>& row : l.entries) shown.push_back(row->label->text());
    return shown;
  }
  static int selectedRow(const CompletionList& l) {
    int found = -1;
    for (size_t i = 0; i < l.entries.size(); ++i)
      if (l.entries[i]->get_selected()) found = found == -1 ? int(i) : -2;
    return found;
  }
  void key(SDL_Scancode code) {
    keyDown(code);
    keyUp(code);
  }

  std::vector<std::optional<std::string>> changes;
  std::vector<std::string> events;
};

struct FilterCase {
  const char* filter;
  Items order;
};

// What a filter keeps of abc, _ab, xab and ab_long, and in what order.
const FilterCase kFilters[] = {
    {"ab", {"abc", "ab_long", "_ab", "xab"}},
    {"AB", {"abc", "_ab", "xab", "ab_long"}},
    {"", {"abc", "_ab", "xab", "ab_long"}},
    {"_", {"_ab", "ab_long"}},
    {"lo", {"ab_long"}},
};

}  // namespace

TEST_F(CompletionListTest, TheFilterKeepsWhatContainsItBestMatchesFirst) {
  Ref<CompletionList> l = list(10);
  l->show(20, {"abc", "_ab", "xab", "ab_long"});
  for (const FilterCase& c : kFilters) {
    SCOPED_TRACE(c.filter);
    l->set_filter(std::string(c.filter));
    EXPECT_EQ(l->items, c.order);
    EXPECT_EQ(labels(*l)[0], c.order[0]);
    EXPECT_TRUE(l->visible());
  }
  EXPECT_EQ(CompletionList::startsWithExt("__ab", "ab"), 1);
  EXPECT_EQ(CompletionList::startsWithExt("Ab", "ab"), 0) << "letter case counts in the ranking";
}

TEST_F(CompletionListTest, AFilterThatKeepsNothingClosesTheList) {
  Ref<CompletionList> l = list(4);
  l->show(0, {"alpha", "beta"});
  l->set_filter(std::string("zz"));
  EXPECT_FALSE(l->visible());
  EXPECT_EQ(events, Items{"closed"});
  // It ends with no items and the new filter, which the next show replaces.
  EXPECT_TRUE(l->items.empty());
  EXPECT_EQ(l->get_filter(), std::optional<std::string>("zz"));
  l->show(0, {"alpha", "beta"});
  EXPECT_TRUE(l->visible());
  EXPECT_EQ(l->items, (Items{"alpha", "beta"}));
}

TEST_F(CompletionListTest, WithNoItemsAtAllFilteringEndsHiddenWithTheNewFilter) {
  Ref<CompletionList> l = list(4);
  l->show(0, {});
  EXPECT_FALSE(l->visible());
  events.clear();
  l->set_filter(std::string("a"));
  EXPECT_FALSE(l->visible());
  EXPECT_TRUE(l->items.empty());
  EXPECT_EQ(l->get_filter(), std::optional<std::string>("a"));
  EXPECT_EQ(events, Items{"closed"}) << "closed once";
}

TEST_F(CompletionListTest, ASelectionOutsideTheRowsSelectsNoRow) {
  Ref<CompletionList> l = list(4);
  l->show(0, {"one", "two", "three", "four", "five", "six"});
  // The selection above the first row shown: no row stands for it.
  l->lowerVisibleIndex = 1;
  l->selectedIndex = 0;
  changes.clear();
  l->updateEntries();
  EXPECT_EQ(selectedRow(*l), -1);
  EXPECT_EQ(changes, (std::vector<std::optional<std::string>>{"one"}));
  // And below the last.
  l->lowerVisibleIndex = 0;
  l->selectedIndex = 5;
  l->updateEntries();
  EXPECT_EQ(selectedRow(*l), -1);

  // The owner empties the items under a shown list: the selection is -1.
  l->items.clear();
  changes.clear();
  key(SDL_SCANCODE_DOWN);
  EXPECT_EQ(l->selectedIndex, -1);
  EXPECT_EQ(changes, (std::vector<std::optional<std::string>>{std::nullopt}));
  events.clear();
  key(SDL_SCANCODE_RETURN);
  EXPECT_EQ(events, Items{"closed"}) << "nothing to complete";
}

TEST_F(CompletionListTest, ShowReportsTheSelectionOnceOrTwice) {
  Ref<CompletionList> l = list(4);
  changes.clear();
  l->show(0, {"one", "two"});
  // The filtering from null to "" and the update after it.
  EXPECT_EQ(changes, (std::vector<std::optional<std::string>>{"one", "one"}));
  changes.clear();
  l->show(0, {"three"});
  EXPECT_EQ(changes, (std::vector<std::optional<std::string>>{"one"})) << "the filter was \"\" already";
  changes.clear();
  key(SDL_SCANCODE_A);
  EXPECT_EQ(changes, (std::vector<std::optional<std::string>>{"one"}));
}

TEST_F(CompletionListTest, DownStopsAtTheLastItem) {
  Ref<CompletionList> l = list(10);
  l->show(0, {"a", "b", "c"});
  for (int i = 0; i < 5; ++i) key(SDL_SCANCODE_DOWN);
  EXPECT_EQ(l->selectedIndex, 2);
  EXPECT_EQ(l->lowerVisibleIndex, 0);
  EXPECT_EQ(selectedRow(*l), 2);
  const Items shown = labels(*l);
  EXPECT_EQ(shown[2], "c");
  for (size_t i = 3; i < shown.size(); ++i) EXPECT_EQ(shown[i], "") << i;
  key(SDL_SCANCODE_UP);
  key(SDL_SCANCODE_UP);
  key(SDL_SCANCODE_UP);
  EXPECT_EQ(l->selectedIndex, 0);
  EXPECT_EQ(selectedRow(*l), 0);
}

TEST_F(CompletionListTest, TheRowsScrollToKeepTheSelectionInView) {
  Ref<CompletionList> l = list(10);
  l->show(0, numbered(20));
  const platform::Bitmap& handle = *l->scrollBar->handle;
  EXPECT_DOUBLE_EQ(handle.height(), 100) << "ten of twenty items: half of the 200-pixel bar";
  EXPECT_DOUBLE_EQ(handle.y(), 0);
  for (int i = 0; i < 10; ++i) key(SDL_SCANCODE_DOWN);
  EXPECT_EQ(l->selectedIndex, 10);
  EXPECT_EQ(l->lowerVisibleIndex, 1);
  EXPECT_EQ(l->upperVisibleIndex, 10);
  EXPECT_EQ(selectedRow(*l), 9);
  EXPECT_EQ(labels(*l).front(), "item1");
  EXPECT_EQ(labels(*l).back(), "item10");
  EXPECT_DOUBLE_EQ(handle.y(), 10) << "a twentieth of the bar per item scrolled";
  key(SDL_SCANCODE_DOWN);
  EXPECT_DOUBLE_EQ(handle.y(), 20);
  for (int i = 0; i < 30; ++i) key(SDL_SCANCODE_DOWN);
  EXPECT_EQ(l->selectedIndex, 19);
  EXPECT_EQ(l->lowerVisibleIndex, 10);
  EXPECT_DOUBLE_EQ(handle.y() + handle.height(), 200);
  for (int i = 0; i < 30; ++i) key(SDL_SCANCODE_UP);
  EXPECT_EQ(l->selectedIndex, 0);
  EXPECT_EQ(l->lowerVisibleIndex, 0);
  EXPECT_EQ(l->upperVisibleIndex, 9);
}

TEST_F(CompletionListTest, EnterCompletesThenClosesAndPutsTheItemsBack) {
  Ref<CompletionList> l = list(4);
  l->show(0, {"cameras", "camera", "zoom"});
  l->set_filter(std::string("cam"));
  key(SDL_SCANCODE_DOWN);
  events.clear();
  key(SDL_SCANCODE_RETURN);
  EXPECT_EQ(events, (Items{"completed cameras", "closed"}));
  EXPECT_FALSE(l->visible());
  EXPECT_FALSE(l->get_filter());
  EXPECT_EQ(l->items, (Items{"cameras", "camera", "zoom"}));
  // A hidden list takes no keys.
  events.clear();
  key(SDL_SCANCODE_RETURN);
  key(SDL_SCANCODE_ESCAPE);
  EXPECT_TRUE(events.empty());
}

TEST_F(CompletionListTest, EscapeClosesWithoutCompleting) {
  Ref<CompletionList> l = list(4);
  l->show(0, {"x", "y"});
  events.clear();
  key(SDL_SCANCODE_ESCAPE);
  EXPECT_EQ(events, Items{"closed"});
  EXPECT_FALSE(l->visible());
}

TEST_F(CompletionListTest, ALongItemIsCutOffAtTheRowsWidth) {
  Ref<CompletionList> l = list(2);
  l->show(0, {std::string(80, 'w'), "short"});
  const CompletionListEntry& row = *l->entries[0];
  EXPECT_DOUBLE_EQ(row.label->x(), 4);
  EXPECT_DOUBLE_EQ(row.label->width(), 150);
  EXPECT_DOUBLE_EQ(row.width(), 154) << "the row's background and its cut label";
  EXPECT_LT(l->entries[1]->label->width(), 150);
}

TEST_F(CompletionListTest, TheListOpensUpwardsFromItsBottomEdge) {
  Ref<CompletionList> l = list(10);
  EXPECT_EQ(l->actualHeight, 200);
  l->setY(300);
  EXPECT_DOUBLE_EQ(l->y(), 100);
  EXPECT_DOUBLE_EQ(l->scrollBar->x(), 150);
  EXPECT_DOUBLE_EQ(l->entries[3]->y(), 60);
}

TEST_F(CompletionListTest, RowsShareTheirTwoBackgrounds) {
  Ref<CompletionList> a = list(3), b = list(2);
  a->show(0, {"one", "two"});
  for (const Ref<CompletionListEntry>& row : a->entries) {
    const platform::BitmapData* shown = row->background->bitmapData();
    EXPECT_TRUE(shown == CompletionListEntry::normalBitmapData.get() ||
                shown == CompletionListEntry::highlightBitmapData.get());
  }
  EXPECT_EQ(a->entries[0]->background->bitmapData(), CompletionListEntry::highlightBitmapData.get());
  EXPECT_EQ(b->entries[1]->background->bitmapData(), CompletionListEntry::normalBitmapData.get());
  shutdownClasses(addonClasses());
  shutdownClasses(engineClasses());
  EXPECT_FALSE(CompletionListEntry::normalBitmapData);
  EXPECT_FALSE(CompletionListEntry::highlightBitmapData);
  initEngineObjects();
}

TEST_F(CompletionListTest, TheKeyListenerEndsWithTheList) {
  platform::Stage& stage = app->stage();
  const int before = stage.listenerCount("keyDown");
  Ref<CompletionList> l = list(3);
  EXPECT_EQ(stage.listenerCount("keyDown"), before + 1);
  l->destroy();
  EXPECT_EQ(stage.listenerCount("keyDown"), before);
  Weak<CompletionList> dropped;
  {
    Ref<CompletionList> other = CompletionList::create(3);
    dropped = other;
  }
  EXPECT_FALSE(dropped.get()) << "the stage does not keep a list alive";
  key(SDL_SCANCODE_DOWN);
  EXPECT_EQ(stage.listenerCount("keyDown"), before);
}

TEST_F(CompletionListTest, TheRowsAsDrawn) {
  lightBackdrop();
  Ref<CompletionList> l = list(5);
  l->show(30, {"camera", "cameras", "_cameraLock", "scroll", "zoom", "x", "y", "alpha"});
  l->setY(150);
  l->set_filter(std::string("c"));
  key(SDL_SCANCODE_DOWN);
  frame();
  EXPECT_TRUE(bt_test::matchesReference(*picture(), "debugger_completion_list", 2, 60));
}
