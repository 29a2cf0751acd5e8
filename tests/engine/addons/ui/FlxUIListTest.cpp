// The scrolling widget list: which widgets show within its size, the more
// counts, the previous and next buttons (clicked with the mouse), and
// hiding.

#include "engine/addons/ui/FlxUIList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WidgetPointerEnv.h"
#include "engine/addons/ui/FlxUIButton.h"
#include "engine/addons/ui/FlxUISpriteButton.h"
#include "engine/addons/ui/FlxUIText.h"
#include "engine/graphics/FlxGraphic.h"
#include "engine/math/FlxPoint.h"
#include "engine/system/frontEnds/BitmapFrontEnd.h"
#include "engine/ui/FlxButtonEvent.h"
#include "runtime/Reflect.h"
#include "tests/fixtures/CameraCapture.h"
#include "platform/BitmapData.h"

namespace {

// Fixture of the list tests. The helpers hold sprites by Ref, so the vector a test keeps and the
// list built from its address work on the same objects, and what a layout did can be read straight
// back with shown(w).
class FlxUIListTest : public WidgetPointerEnv {
 protected:
  // Five widgets of w × h.
  static std::vector<Ref<FlxSprite>> widgets(int w, int h, int n = 5) {
    std::vector<Ref<FlxSprite>> v;
    for (int i = 0; i < n; ++i) {
      auto s = make<FlxSprite>();
      s->makeGraphic(w, h, 0xFF00FF00u);
      v.push_back(s);
    }
    return v;
  }
  static std::vector<bool> shown(const std::vector<Ref<FlxSprite>>& v) {
    std::vector<bool> r;
    for (const auto& s : v) r.push_back(s->get_visible());
    return r;
  }
  static std::string labelOf(FlxUITypedButton* b) {
    // A null button, a button of another class and one without a label all give "", so a wrong
    // button shows up as a failed comparison and not as a crash.
    auto* tb = dynamic_cast<FlxUIButton*>(b);
    return tb && tb->getLabel() ? tb->getLabel()->get_text() : "";
  }
};

}  // namespace

TEST_F(FlxUIListTest, AVerticalListShowsWhatFitsAndCountsTheRest) {
  auto w = widgets(40, 20);
  // The list starts at y 40 and is 60 high, so it ends at 100. Widgets 20 high end at 60, 80 and
  // 100, and a fourth would end at 120; one that ends exactly on the edge still counts as fitting.
  auto list = make<FlxUIList>(100, 40, &w, 0, 60);
  EXPECT_EQ(shown(w), (std::vector<bool>{true, true, true, false, false}));
  EXPECT_EQ(w[2]->get_y(), 80);  // 40 + 20 + 20: the third fits exactly
  EXPECT_EQ(list->amountPrevious, 0);
  EXPECT_EQ(list->amountNext, 2);
  // Both buttons exist whether shown or not; being shown means being a member of the list, which
  // is what hasThis asks. At index 0 nothing comes before, so the previous button is left out.
  EXPECT_FALSE(list->hasThis(list->prevButton.get()));
  EXPECT_TRUE(list->hasThis(list->nextButton.get()));
  EXPECT_EQ(labelOf(list->nextButton.get()), "2 more...");
  list->onClick(1);
  EXPECT_EQ(list->get_scrollIndex(), 1);
  EXPECT_EQ(shown(w), (std::vector<bool>{false, true, true, true, false}));
  // A widget that leaves the window is parked at (0, 0) itself, not at the list's (100, 40), and
  // the first widget still shown moves up to the list's top.
  EXPECT_EQ(w[0]->get_x(), 0);
  EXPECT_EQ(w[0]->get_y(), 0);
  EXPECT_EQ(w[1]->get_y(), 40);
  EXPECT_TRUE(list->hasThis(list->prevButton.get()));
  EXPECT_TRUE(list->hasThis(list->nextButton.get()));
  EXPECT_EQ(labelOf(list->prevButton.get()), "1 more...");
  EXPECT_EQ(labelOf(list->nextButton.get()), "1 more...");
}

TEST_F(FlxUIListTest, TheNextButtonScrollsWhenClicked) {
  auto w = widgets(40, 20);
  auto list = make<FlxUIList>(100, 40, &w, 0, 60);
  FlxG::get_state()->add(list);
  step();
  FlxUITypedButton* next = list->nextButton.get();
  ASSERT_TRUE(next);
  // Three pixels in from the corner keeps the point on the button after the casts cut off any
  // fraction.
  click(static_cast<int>(next->get_x()) + 3, static_cast<int>(next->get_y()) + 3);
  EXPECT_EQ(list->get_scrollIndex(), 1);
  EXPECT_EQ(shown(w), (std::vector<bool>{false, true, true, true, false}));
}

TEST_F(FlxUIListTest, SizesOfZeroBoundNothingAndTheScrollIndexStaysOnTheWidgets) {
  auto w = widgets(30, 30);
  auto list = make<FlxUIList>(0, 0, &w);
  EXPECT_EQ(shown(w), (std::vector<bool>(5, true)));
  EXPECT_EQ(list->amountNext, 0);
  struct Case {
    int asked, index;
    std::vector<bool> shown;
    int previous;
  };
  // With five widgets the index is held to 0..4: 5 and 1000 both end at 4, and -3 at 0. As a size
  // of zero sets no limit, only the widgets before the index are hidden, so the previous count
  // equals the index.
  const Case cases[] = {
      {5, 4, {false, false, false, false, true}, 4},
      {1000, 4, {false, false, false, false, true}, 4},
      {-3, 0, {true, true, true, true, true}, 0},
      {2, 2, {false, false, true, true, true}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    EXPECT_EQ(list->set_scrollIndex(c.asked), c.index);
    EXPECT_EQ(list->get_scrollIndex(), c.index);
    EXPECT_EQ(shown(w), c.shown);
    EXPECT_EQ(list->amountPrevious, c.previous);
    EXPECT_EQ(list->amountNext, 0);
    EXPECT_FALSE(list->hasThis(list->nextButton.get()));
    EXPECT_EQ(list->hasThis(list->prevButton.get()), c.previous > 0);
  }
  // An empty list stays at 0.
  auto empty = make<FlxUIList>(0, 0, nullptr, 0, 60);
  // There is no last widget to stop at: a bound of count minus one would give -1 here, yet the
  // index has to stay at 0.
  empty->set_scrollIndex(3);
  EXPECT_EQ(empty->get_scrollIndex(), 0);
  EXPECT_EQ(empty->amountNext, 0);
  EXPECT_FALSE(empty->hasThis(empty->nextButton.get()));
}

// Paging on and on stops at the last widget, the counts always adding up
// to the widgets not shown; the Next button goes once nothing lies beyond.
TEST_F(FlxUIListTest, NextStopsAtTheLastWidget) {
  auto w = widgets(40, 20);
  auto list = make<FlxUIList>(100, 40, &w, 0, 60);
  struct Expected {
    int index, previous, next;
  };
  // Three widgets fit, so 5 - 1 - 3 leaves one beyond at index 1 and none at index 2. Paging still
  // goes on to index 4, showing two widgets and then one, and the last two clicks change nothing.
  const Expected after[] = {{1, 1, 1}, {2, 2, 0}, {3, 3, 0}, {4, 4, 0}, {4, 4, 0}, {4, 4, 0}};
  for (const Expected& e : after) {
    list->onClick(1);
    EXPECT_EQ(list->get_scrollIndex(), e.index);
    EXPECT_EQ(list->amountPrevious, e.previous);
    EXPECT_EQ(list->amountNext, e.next);
    EXPECT_EQ(list->hasThis(list->nextButton.get()), e.next > 0);
  }
  EXPECT_EQ(shown(w), (std::vector<bool>{false, false, false, false, true}));
}

// When nothing fits, every widget from the scroll index on is counted as
// lying beyond.
TEST_F(FlxUIListTest, WhenNothingFitsEveryWidgetFromTheScrollIndexIsMore) {
  auto w = widgets(40, 20);
  auto list = make<FlxUIList>(0, 0, &w, 0, 10);  // 10 high: no 20-pixel widget fits
  EXPECT_EQ(shown(w), (std::vector<bool>(5, false)));
  EXPECT_EQ(list->amountPrevious, 0);
  EXPECT_EQ(list->amountNext, 5);
  EXPECT_EQ(labelOf(list->nextButton.get()), "5 more...");
  list->set_scrollIndex(3);
  EXPECT_EQ(list->amountPrevious, 3);
  EXPECT_EQ(list->amountNext, 2);
}

TEST_F(FlxUIListTest, MoreTextsCarryTheCountInEveryPlace) {
  auto list = make<FlxUIList>();
  list->set_moreString("<X> of <X>");
  EXPECT_EQ(list->getMoreString(12), "12 of 12");
  list->set_moreString("none");
  EXPECT_EQ(list->getMoreString(3), "none");
}

TEST_F(FlxUIListTest, AHorizontalListPutsItsButtonsTwoPixelsOutsideItsEnds) {
  auto w = widgets(30, 10);
  // The width of 70 bounds this list; the height of 0 does not. Widgets 30 wide end at 80 and 110,
  // inside the list's end at 120, and the third would end at 140.
  auto list = make<FlxUIList>(50, 20, &w, 70, 0, std::string("<X> more..."), FlxUIList::STACK_HORIZONTAL);
  EXPECT_EQ(shown(w), (std::vector<bool>{true, true, false, false, false}));
  list->set_scrollIndex(1);
  FlxUITypedButton* prev = list->prevButton.get();
  FlxUITypedButton* next = list->nextButton.get();
  ASSERT_TRUE(list->hasThis(prev));
  ASSERT_TRUE(list->hasThis(next));
  EXPECT_EQ(prev->get_x() + prev->get_width(), 50 - 2);
  // Measured from the list's full width, 50 + 70 + 2 = 122, not from the last shown widget, which
  // ends at 110.
  EXPECT_EQ(next->get_x(), 50 + 70 + 2);
  EXPECT_EQ(prev->get_y(), 20);
  EXPECT_EQ(next->get_y(), 20);
}

TEST_F(FlxUIListTest, ShowingTheListAgainKeepsTheWidgetsOutsideItHidden) {
  auto w = widgets(40, 20);
  auto list = make<FlxUIList>(0, 0, &w, 0, 40);
  list->set_visible(false);
  EXPECT_FALSE(list->get_visible());  // the list is not drawn; it lays itself out again all the same
  // Turning the list visible must not turn on the three widgets past its 40 pixels, so their
  // visible flags have to follow the layout and not the list's own flag.
  list->set_visible(true);
  EXPECT_EQ(shown(w), (std::vector<bool>{true, true, false, false, false}));
  list->destroy();
  EXPECT_EQ(list->prevButtonOffset, nullptr);
  EXPECT_EQ(list->nextButton, nullptr);
}

TEST_F(FlxUIListTest, AHiddenWidgetTouchedBetweenLayoutsIsHiddenAgain) {
  struct Case {
    const char* what;
    void (*touch)(FlxSprite&);
  };
  const Case cases[] = {
      {"moved", [](FlxSprite& s) { s.set_x(7); }},
      {"moved down", [](FlxSprite& s) { s.set_y(9); }},
      {"shown", [](FlxSprite& s) { s.set_visible(true); }},
      {"made active", [](FlxSprite& s) { s.set_active(true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto w = widgets(40, 20);
    auto list = make<FlxUIList>(100, 40, &w, 0, 40);
    c.touch(*w[4]);
    // The spacing is 0 already, yet setting it still runs a layout. That layout has to restore the
    // whole hidden state, visible, active and position, even on a widget the previous layout had
    // hidden.
    list->set_spacing(0);  // lays the list out again
    EXPECT_EQ(shown(w), (std::vector<bool>{true, true, false, false, false}));
    EXPECT_FALSE(w[4]->get_active());
    EXPECT_EQ(w[4]->get_x(), 0);
    EXPECT_EQ(w[4]->get_y(), 0);
  }
}

TEST_F(FlxUIListTest, AButtonScrolledOutAndBackShowsItsLabelOnItsNewPlace) {
  std::vector<Ref<FlxSprite>> items;
  for (int i = 0; i < 4; ++i) items.push_back(make<FlxUIButton>(0, 0, std::string("Item")));
  auto list = make<FlxUIList>(200, 100, &items, 0, 40);
  FlxG::get_state()->add(list);
  // The label is a sprite of its own, placed from its button. Stepping once with the first button
  // scrolled out and once after its return shows that the label follows it back from (0, 0) and is
  // not left behind.
  list->set_scrollIndex(2);
  step();
  list->set_scrollIndex(0);
  step();
  auto* first = static_cast<FlxUIButton*>(items[0].get());
  ASSERT_TRUE(first->get_visible());
  EXPECT_EQ(first->get_x(), 200);
  EXPECT_EQ(first->get_y(), 100);
  Ref<FlxUIText> label = first->getLabel();
  EXPECT_EQ(label->get_y(), first->get_y() + first->_centerLabelOffset->get_y() + first->labelOffsets[0]->get_y());
  EXPECT_TRUE(label->get_visible());
}

TEST_F(FlxUIListTest, GivenTextAndSpriteLabelButtonsPageTheListOthersAreLeftAlone) {
  auto w = widgets(40, 20);
  auto prev = make<FlxUISpriteButton>();
  auto next = make<FlxUIButton>(0, 0, std::string("next"));
  int ownClicks = 0;
  next->onUp->callback = [&] { ++ownClicks; };
  auto list = make<FlxUIList>(0, 0, &w, 0, 40, std::string("<X>"), FlxUIList::STACK_VERTICAL, 0, nullptr, nullptr,
                              prev, next);
  EXPECT_EQ(list->prevButton, prev);
  next->onUp->fire();  // the list's step replaced the button's own callback
  EXPECT_EQ(ownClicks, 0);
  EXPECT_EQ(list->get_scrollIndex(), 1);
  prev->onUp->fire();
  EXPECT_EQ(list->get_scrollIndex(), 0);
  // Back at index 0 the 40-pixel window holds two of the five widgets, and the pattern "<X>" makes
  // the count 3 the whole label, in place of "next".
  EXPECT_EQ(next->getLabel()->get_text(), "3");  // a text button shows the count
  // A plain skinned button keeps its own callback.
  auto plain = make<FlxUITypedButton>();
  bool plainClicked = false;
  plain->onUp->callback = [&] { plainClicked = true; };
  auto other = make<FlxUIList>(0, 0, &w, 0, 40, std::nullopt, FlxUIList::STACK_VERTICAL, 0, nullptr, nullptr,
                               nullptr, plain);
  // The list takes over the text and sprite-label buttons above, but not one of the base class:
  // firing this one runs the callback set here and leaves the scroll index at 0.
  plain->onUp->fire();
  EXPECT_TRUE(plainClicked);
  EXPECT_EQ(other->get_scrollIndex(), 0);
}

// The list makes its own previous and next buttons, each with a text graphic
// of its own in the bitmap cache; a button the list is not showing when it
// goes away must let go of that graphic too, or every list leaks it.
TEST_F(FlxUIListTest, ADestroyedListLetsGoOfItsButtonsGraphicsShownOrNot) {
  struct Case {
    int widgetCount;
    bool nextShown;
  };
  // With five widgets the next button is a member and the previous one is not; with none, neither
  // is. Cleaning up the members alone would miss the others, which is the leak looked for.
  for (const Case& k : {Case{5, true}, Case{0, false}}) {
    SCOPED_TRACE(k.widgetCount);
    auto w = widgets(40, 20, k.widgetCount);
    auto list = make<FlxUIList>(0, 0, &w, 0, 60);
    ASSERT_FALSE(list->hasThis(list->prevButton.get()));
    ASSERT_EQ(list->hasThis(list->nextButton.get()), k.nextShown);
    // The keys are copied out while the labels still have their graphics, as the cache is asked
    // about them after the list is gone.
    std::vector<std::string> keys;
    for (FlxUITypedButton* b : {list->prevButton.get(), list->nextButton.get()}) {
      auto* tb = dynamic_cast<FlxUIButton*>(b);
      ASSERT_TRUE(tb && tb->getLabel() && tb->getLabel()->get_graphic());
      keys.push_back(tb->getLabel()->get_graphic()->key);
      ASSERT_TRUE(FlxG::bitmap->checkCache(keys.back()));
    }
    list->destroy();
    list = nullptr;
    for (const std::string& key : keys) EXPECT_FALSE(FlxG::bitmap->checkCache(key)) << key;
  }
}

// The list gives its offset points back to the pool when it goes; a point a
// script writes into one by name stays the script's, and one point written
// into two lists survives both.
TEST_F(FlxUIListTest, AnOffsetWrittenByNameStaysTheWritersWhenTheListGoes) {
  auto w = widgets(40, 20);
  auto gone = make<FlxUIList>(0, 0, nullptr, 0, 60);
  auto kept = make<FlxUIList>(100, 40, &w, 0, 60);
  Ref<FlxPoint> mine = FlxPoint::get(5, 7);
  // One point goes into all four fields, both offsets of both lists, so it is shared within a list
  // as well as between them.
  for (FlxUIList* l : {gone.get(), kept.get()})
    for (const char* field : {"prevButtonOffset", "nextButtonOffset"})
      Reflect::setField(Dynamic(Ref<Object>(l)), field, Dynamic(Ref<Object>(mine.get())));
  gone->destroy();
  EXPECT_FALSE(mine->_inPool);
  Ref<FlxPoint> next = FlxPoint::get(9, 9);  // would reuse a point given back
  EXPECT_DOUBLE_EQ(mine->get_x(), 5);
  EXPECT_DOUBLE_EQ(mine->get_y(), 7);
  kept->refreshList();
  ASSERT_TRUE(kept->hasThis(kept->nextButton.get()));
  // The offset adds to the usual place: x is 105, and y is the list's end at 100 plus the gap of 2
  // plus 7, so 109.
  EXPECT_EQ(kept->nextButton->get_x(), 100 + 5);
  EXPECT_EQ(kept->nextButton->get_y(), 40 + 60 + 7 + 2);
  EXPECT_THROW(Reflect::setField(Dynamic(Ref<Object>(kept.get())), "prevButtonOffset", Dynamic(3)), std::exception);
  // No point at all places the button as a zero offset does.
  Reflect::setField(Dynamic(Ref<Object>(kept.get())), "prevButtonOffset", Dynamic());
  // Index 1 puts a widget before the window, without which the previous button would not be in the
  // list. The button's bottom edge then lies 2 pixels above the list's top, at 38.
  kept->set_scrollIndex(1);
  ASSERT_TRUE(kept->hasThis(kept->prevButton.get()));
  EXPECT_EQ(kept->prevButton->get_x(), 100);
  EXPECT_EQ(kept->prevButton->get_y() + kept->prevButton->get_height() + 2, 40);
  next->put();
  mine->put();
}

TEST_F(FlxUIListTest, TheCameraShowsTheWidgetsThatFitStackedAndNoneOfTheHiddenOnes) {
  // Each widget has its own colour and none is the black used as background, so one pixel tells
  // which widget is at a place, or that the place is empty.
  const uint32_t colours[5] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u, 0xFF00FFFFu};
  std::vector<Ref<FlxSprite>> w;
  for (uint32_t c : colours) {
    auto s = make<FlxSprite>();
    s->makeGraphic(40, 20, c);
    w.push_back(s);
  }
  auto list = make<FlxUIList>(100, 40, &w, 0, 60);
  FlxCamera& cam = *FlxG::camera;
  cam.bgColor = 0xFF000000u;
  auto picture = [&] {
    bt_test::beginCameraFrame(cam);
    list->draw();
    return bt_test::captureCamera(cam);
  };
  struct Case {
    int scrollIndex;
    std::vector<uint32_t> rows;  // the colours at y 50, 70, 90 inside the list
  };
  const Case cases[] = {
      {0, {colours[0], colours[1], colours[2]}},
      {1, {colours[1], colours[2], colours[3]}},
      {3, {colours[3], colours[4], 0xFF000000u}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scrollIndex);
    list->set_scrollIndex(c.scrollIndex);
    Ref<platform::BitmapData> px = picture();
    ASSERT_TRUE(px);
    // x 120 is the middle of the widgets' 100 to 140, and y 50, 70 and 90 are the middles of the
    // three slots, so no sample falls on an edge.
    for (int r = 0; r < 3; ++r) EXPECT_EQ(px->getPixel32(120, 50 + 20 * r), c.rows[size_t(r)]) << r;
    // The hidden widgets wait at (0, 0) without being drawn there.
    for (int y = 0; y < 20; y += 4)
      for (int x = 0; x < 40; x += 4) EXPECT_EQ(px->getPixel32(x, y), 0xFF000000u);
  }
}
