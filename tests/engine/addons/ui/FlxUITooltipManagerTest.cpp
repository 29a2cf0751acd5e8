// The tooltip manager of a UI screen: hover delays under real mouse events
// on the game's stepped clock, hiding, sticky and moving tooltips, proxy
// buttons for plain objects, flipping at the four screen edges (read back
// as pixels), and widgets destroyed while their tooltip is displayed.

#include "engine/addons/ui/FlxUITooltipManager.h"

#include <optional>
#include <string>

#include "tests/fixtures/Colours.h"

#include "TooltipTestEnv.h"
#include "engine/FlxSubState.h"
#include "engine/addons/ui/FlxUIButton.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/ui/FlxButtonEvent.h"

namespace {

using namespace test_colours;
using tiptest::PALE;

class FlxUITooltipManagerTest : public TooltipTestEnv {
 protected:
  // An 80 × 20 button at (x, y) in the screen.
  Ref<FlxUIButton> button(double x, double y) {
    auto b = make<FlxUIButton>(x, y, std::string("Hover"));
    screen->add(b);
    return b;
  }
  static Ref<TooltipData> tip(const std::string& title, std::optional<double> delay = std::nullopt) {
    auto d = make<TooltipData>(title, std::string("body"));
    d->delay = delay;
    return d;
  }
  FlxUITooltipManager& tips() { return *screen->tips; }
  bool screenHolds(const FlxBasic* b) const {
    for (const Ref<FlxBasic>& m : screen->members)
      if (m.get() == b) return true;
    return false;
  }
  // The update, counted from 1, at which the tooltip first shows while the
  // pointer rests at (x, y); 0 when it does not within `limit` updates.
  int stepsUntilShown(int x, int y, int limit = 40) {
    pushMotion(x, y);
    for (int k = 1; k <= limit; ++k) {
      step();
      if (tips().isVisible()) return k;
    }
    return 0;
  }
};

// Each update is 20 ms. The pointer moves onto the button with the first
// update, so after k updates it has rested there k × 20 ms; a tooltip shows
// once that time is strictly longer than its delay. A per-tooltip delay
// replaces the manager's 0.1 s, shorter or longer; a negative one leaves it.
TEST_F(FlxUITooltipManagerTest, HoverDelays) {
  struct Case {
    std::optional<double> delay;
    int shownAt;
  };
  const Case cases[] = {
      {std::nullopt, 6},  // 0.1 s: 100 ms is not more than it
      {-1.0, 6},
      {0.05, 3},
      {0.51, 26},
      {0.15, 8},
      {0.0, 1},
  };
  auto b = button(100, 60);
  for (const Case& c : cases) {
    tips().add(b.get(), tip("Delay", c.delay));
    hover(5, 5, 2);  // away from the button: hidden, count reset
    EXPECT_FALSE(tips().isVisible());
    EXPECT_EQ(stepsUntilShown(120, 70), c.shownAt) << (c.delay ? *c.delay : -99);
    EXPECT_EQ(tips().current, 0);
    EXPECT_TRUE(tips().doesCurrentTooltipBelongTo(b.get()));
  }
  tips().hideCurrent();
  EXPECT_FALSE(tips().isVisible());
  EXPECT_FALSE(tips().tooltip->get_visible());
}

// One tooltip flipped near an edge leaves the manager's default anchor as it
// was: the next tooltip, away from the edges, shows on the default side
// (left of its widget) with its arrow pointing at the widget from there.
TEST_F(FlxUITooltipManagerTest, AFlipNearAnEdgeLeavesLaterTooltipsUnflipped) {
  tips().set_showTooltipArrow(true);
  auto nearEdge = button(10, 80);
  tips().add(nearEdge.get(), tip("Flip"));
  tips().stickyTooltipFor(nearEdge.get());
  tips().showTooltipFor(nearEdge.get());
  FlxUITooltip& box = *tips().tooltip;
  ASSERT_TRUE(box.get_visible());
  EXPECT_EQ(box.get_x(), 90);  // flipped to the widget's right
  EXPECT_EQ(box._arrow->animation->get_name().value_or("none"), "left");
  const double w = box.get_width();
  tips().remove(nearEdge.get());
  EXPECT_EQ(tips().defaultAnchor->x->flush, Anchor::RIGHT);

  // Room on both sides of this one: no flip is needed.
  const double bx = w + 5;
  ASSERT_LE(bx + 80 + w, 320);
  for (int showing = 0; showing < 2; ++showing) {
    SCOPED_TRACE(showing);
    auto middle = button(bx, 80);
    tips().add(middle.get(), tip("Flip"));
    tips().stickyTooltipFor(middle.get());
    tips().showTooltipFor(middle.get());
    ASSERT_TRUE(box.get_visible());
    EXPECT_EQ(box.get_x() + box.get_width(), bx);
    EXPECT_EQ(box._arrow->animation->get_name().value_or("none"), "right");
    tips().remove(middle.get());
    middle->destroy();
  }
}

// Leaving a widget hides its tooltip at the next update and starts its
// count again; a sticky one stays until it is disabled.
TEST_F(FlxUITooltipManagerTest, LeavingHidesUnlessSticky) {
  auto b = button(100, 60);
  tips().add(b.get(), tip("Leave"));
  ASSERT_EQ(stepsUntilShown(120, 70), 6);
  EXPECT_TRUE(screenHolds(tips().tooltip.get()));
  hover(5, 5);
  EXPECT_FALSE(tips().isVisible());
  EXPECT_EQ(tips().list[0]->count, 0);
  EXPECT_FALSE(screenHolds(tips().tooltip.get()));  // taken out of the screen

  tips().stickyTooltipFor(b.get());
  ASSERT_EQ(stepsUntilShown(120, 70), 6);
  hover(5, 5, 3);
  EXPECT_TRUE(tips().isVisible());
  EXPECT_TRUE(tips().enableTooltipFor(b.get(), false));
  step();
  EXPECT_FALSE(tips().isVisible());
  EXPECT_EQ(stepsUntilShown(120, 70), 0);  // disabled: never shows
  EXPECT_FALSE(tips().enableTooltipFor(nullptr, true));
}

// Near each edge of the 320 × 180 game the box would stick out; it is
// flipped to the widget's other side, shown again, and its arrow points at
// the widget from there. A box exactly touching the edge stays.
TEST_F(FlxUITooltipManagerTest, BoxesFlipAtTheScreenEdges) {
  struct Case {
    const char* edge;
    double bx, by;                      // the 80 × 20 button
    Anchor::Word xSide, ySide, xFlush, yFlush;  // where the box asks to be
    const char* arrow;                  // the arrow's direction after the flip
    double against;                     // the button's edge the box now touches
  };
  const Case cases[] = {
      {"left", 10, 80, Anchor::LEFT, Anchor::TOP, Anchor::RIGHT, Anchor::TOP, "left", 90},
      {"right", 230, 80, Anchor::RIGHT, Anchor::TOP, Anchor::LEFT, Anchor::TOP, "right", 230},
      {"top", 100, 10, Anchor::LEFT, Anchor::TOP, Anchor::LEFT, Anchor::BOTTOM, "up", 30},
      {"bottom", 100, 150, Anchor::LEFT, Anchor::BOTTOM, Anchor::LEFT, Anchor::TOP, "down", 150},
  };
  tips().set_showTooltipArrow(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edge);
    auto b = button(c.bx, c.by);
    auto data = tip("Flip");
    data->anchor = make<Anchor>(0, 0, c.xSide, c.ySide, c.xFlush, c.yFlush);
    tips().add(b.get(), data);
    tips().stickyTooltipFor(b.get());  // shown by call, kept while the pointer is elsewhere
    tips().showTooltipFor(b.get());
    FlxUITooltip& box = *tips().tooltip;
    ASSERT_TRUE(box.get_visible());
    // Inside the game area now, on the widget's other side.
    EXPECT_GE(box.get_x(), 0);
    EXPECT_GE(box.get_y(), 0);
    EXPECT_LE(box.get_x() + box.get_width(), 320);
    EXPECT_LE(box.get_y() + box.get_height(), 180);
    const std::string edge = c.edge;
    const double touching = edge == "left"    ? box.get_x()
                            : edge == "right" ? box.get_x() + box.get_width()
                            : edge == "top"   ? box.get_y()
                                              : box.get_y() + box.get_height();
    EXPECT_EQ(touching, c.against);
    // The flip is this showing's: the tooltip's own record is unchanged.
    EXPECT_EQ(data->anchor->x->side, c.xSide);
    EXPECT_EQ(data->anchor->y->side, c.ySide);
    EXPECT_EQ(data->anchor->x->flush, c.xFlush);
    EXPECT_EQ(data->anchor->y->flush, c.yFlush);
    EXPECT_EQ(box._arrow->animation->get_name().value_or("none"), c.arrow);
    EXPECT_TRUE(box._arrow->get_visible());
    // The arrow's base, painted in the background colour, faces the box.
    auto px = picture();
    const int ax = static_cast<int>(box._arrow->get_x()), ay = static_cast<int>(box._arrow->get_y());
    const std::string arrow = c.arrow;
    const int baseX = arrow == "left" ? ax + 12 : arrow == "right" ? ax + 2 : ax + 7;
    const int baseY = arrow == "up" ? ay + 12 : arrow == "down" ? ay + 2 : ay + 7;
    EXPECT_TRUE(bt_test::near(px->getPixel32(baseX, baseY), PALE));
    tips().remove(b.get());
    EXPECT_FALSE(tips().isVisible());
    b->destroy();
  }

  // Exactly touching the left edge: no flip.
  auto far = button(200, 80);
  tips().add(far.get(), tip("Edge"));
  tips().showTooltipFor(far.get());
  const double w = tips().tooltip->get_width();
  tips().remove(far.get());
  auto edge = button(w, 80);
  auto data = tip("Edge");
  tips().add(edge.get(), data);
  tips().showTooltipFor(edge.get());
  EXPECT_EQ(tips().tooltip->get_x(), 0);
  EXPECT_EQ(tips().defaultAnchor->x->flush, Anchor::RIGHT);
}

// With `moving` set, the displayed box moves by exactly the widget's
// displacement; without it, it stays where it was placed.
TEST_F(FlxUITooltipManagerTest, MovingTooltipsFollowTheirWidget) {
  for (bool moving : {true, false}) {
    SCOPED_TRACE(moving);
    auto b = button(150, 60);
    auto data = tip("Move");
    data->moving = moving;
    tips().add(b.get(), data);
    ASSERT_EQ(stepsUntilShown(170, 70), 6);
    const double x0 = tips().tooltip->get_x(), y0 = tips().tooltip->get_y();
    b->set_x(157);
    b->set_y(63);
    step();
    EXPECT_EQ(tips().tooltip->get_x(), moving ? x0 + 7 : x0);
    EXPECT_EQ(tips().tooltip->get_y(), moving ? y0 + 3 : y0);
    tips().remove(b.get());
    b->destroy();
    hover(5, 5);
  }
}

// A plain object gets a blank proxy button in the screen that tracks the
// pointer for it; registering it again re-aligns the proxy without a second
// entry.
TEST_F(FlxUITooltipManagerTest, PlainObjectsGetAProxyButton) {
  auto sprite = make<FlxSprite>(150, 100);
  sprite->makeGraphic(40, 20, RED);
  screen->add(sprite);
  tips().add(sprite.get(), tip("Plain"));
  ASSERT_EQ(tips().list.size(), 1u);
  Ref<FlxSprite> proxy = tips().list[0]->btn;
  ASSERT_TRUE(proxy);
  EXPECT_TRUE(screenHolds(proxy.get()));
  EXPECT_EQ(proxy->get_x(), 150);
  EXPECT_EQ(proxy->get_width(), 40);
  auto px = picture();
  EXPECT_TRUE(bt_test::near(px->getPixel32(170, 110), RED));  // the proxy draws nothing
  EXPECT_EQ(stepsUntilShown(170, 110), 6);
  EXPECT_TRUE(tips().doesCurrentTooltipBelongTo(sprite.get()));

  sprite->set_x(20);
  tips().add(sprite.get(), tip("Again"));
  EXPECT_EQ(tips().list.size(), 1u);
  EXPECT_EQ(tips().list[0]->count, 0);
  EXPECT_EQ(proxy->get_x(), 20);

  auto b = button(100, 20);
  tips().add(b.get(), tip("One"));
  tips().add(b.get(), tip("Two"));
  EXPECT_EQ(tips().list.size(), 2u);
  EXPECT_EQ(*tips().list[1]->data->title, "Two");

  tips().remove(sprite.get());
  EXPECT_EQ(tips().list.size(), 1u);
  EXPECT_FALSE(screenHolds(proxy.get()));  // the proxy goes with its entry
}

// A widget destroyed while its tooltip is displayed (also from inside its
// own click callback) takes the box down at the next update; nothing the
// manager holds dangles, and the manager goes on with the others.
TEST_F(FlxUITooltipManagerTest, DestroyedWidgetsTakeTheirTooltipDown) {
  auto sprite = make<FlxSprite>(150, 100);
  sprite->makeGraphic(40, 20, RED);
  screen->add(sprite);
  tips().add(sprite.get(), tip("Plain"));
  tips().stickyTooltipFor(sprite.get());
  ASSERT_EQ(stepsUntilShown(170, 110), 6);
  screen->remove(sprite.get(), true);
  sprite->destroy();
  sprite = nullptr;
  step();
  EXPECT_FALSE(tips().isVisible());
  EXPECT_FALSE(screenHolds(tips().tooltip.get()));

  Ref<FlxUIButton> b = button(100, 40);
  FlxUIButton* raw = b.get();
  raw->onUp->callback = [this, raw] {
    screen->remove(raw, true);
    raw->destroy();
  };
  tips().add(b.get(), tip("Click"));
  b = nullptr;  // the screen and the manager hold it now
  ASSERT_EQ(stepsUntilShown(120, 50), 6);
  pushButton(true, SDL_BUTTON_LEFT, 120, 50);
  step();
  pushButton(false, SDL_BUTTON_LEFT, 120, 50);
  step();
  step();
  EXPECT_FALSE(tips().isVisible());
  picture();
  auto other = button(100, 120);
  tips().add(other.get(), tip("Other"));
  EXPECT_EQ(stepsUntilShown(120, 130), 6);
  EXPECT_EQ(tips().current, 2);
}

// Taking out an entry before the displayed one keeps the display with its
// widget: leaving that widget still hides the box.
TEST_F(FlxUITooltipManagerTest, RemovingAnEarlierEntryKeepsTheDisplayedOne) {
  auto first = button(10, 10), second = button(100, 60);
  tips().add(first.get(), tip("First"));
  tips().add(second.get(), tip("Second"));
  ASSERT_EQ(stepsUntilShown(120, 70), 6);
  EXPECT_EQ(tips().current, 1);
  tips().remove(first.get());
  EXPECT_EQ(tips().current, 0);
  EXPECT_TRUE(tips().doesCurrentTooltipBelongTo(second.get()));
  hover(200, 150);
  EXPECT_FALSE(tips().isVisible());
}

// Clearing every entry takes the displayed tooltip down with them; a widget
// registered afterwards shows its own tooltip, not the old one.
TEST_F(FlxUITooltipManagerTest, ClearingTakesTheDisplayedTooltipDown) {
  auto first = button(100, 60);
  tips().add(first.get(), tip("First"));
  ASSERT_EQ(stepsUntilShown(120, 70), 6);
  tips().clear();
  EXPECT_FALSE(tips().isVisible());
  EXPECT_FALSE(screenHolds(tips().tooltip.get()));
  auto second = button(100, 100);
  tips().add(second.get(), tip("Second"));
  EXPECT_EQ(stepsUntilShown(120, 110), 6);
  EXPECT_EQ(tips().tooltip->_titleText->get_text(), "Second");
  hover(5, 5);
  EXPECT_FALSE(tips().isVisible());
}

// A fixed position places the box against its object instead of the
// widget; destroying the manager while a tooltip shows leaves the screen
// running, and the box goes with the screen.
TEST_F(FlxUITooltipManagerTest, FixedPositionAndDestroyWhileShown) {
  auto anchorObj = make<FlxSprite>(200, 100);
  anchorObj->makeGraphic(10, 10, RED);
  screen->add(anchorObj);
  tips().set_fixedPosition(Dynamic::record(
      {{"anchor", toDynamic(make<Anchor>(0, 0, Anchor::LEFT, Anchor::TOP, Anchor::LEFT, Anchor::BOTTOM))},
       {"object", toDynamic(anchorObj)}}));
  auto b = button(20, 60);
  tips().add(b.get(), tip("Fixed"));
  ASSERT_EQ(stepsUntilShown(40, 70), 6);
  EXPECT_EQ(tips().tooltip->get_x(), 200);
  EXPECT_EQ(tips().tooltip->get_y() + tips().tooltip->get_height(), 100);

  Ref<FlxUITooltip> box = tips().tooltip;
  tips().destroy();
  EXPECT_TRUE(tips().list.empty());
  EXPECT_FALSE(tips().tooltip);
  steps(3);
  picture();
  FlxG::switchState(make<FlxState>());
  step();
  EXPECT_FALSE(box->get_exists());
}

// The first display always shows the arrow; setting `showTooltipArrow`
// while the box shows hides or shows it at once.
TEST_F(FlxUITooltipManagerTest, ArrowFlagChangesTheShownBoxAtOnce) {
  auto b = button(150, 60);
  tips().add(b.get(), tip("Arrow"));
  ASSERT_EQ(stepsUntilShown(170, 70), 6);
  FlxUITooltip& box = *tips().tooltip;
  EXPECT_FALSE(tips().get_showTooltipArrow());
  EXPECT_TRUE(box._arrow->get_visible());
  const int ax = static_cast<int>(box._arrow->get_x()), ay = static_cast<int>(box._arrow->get_y());
  auto px = picture();
  EXPECT_TRUE(bt_test::near(px->getPixel32(ax + 2, ay + 7), PALE));
  tips().set_showTooltipArrow(false);
  EXPECT_FALSE(box._arrow->get_visible());
  EXPECT_FALSE(box._arrowBkg->get_visible());
  px = picture();
  EXPECT_FALSE(bt_test::near(px->getPixel32(ax + 2, ay + 7), PALE));
}

// A sub-state owns its manager the same way: the box goes into the
// sub-state's members while shown, with a title in another script.
TEST_F(FlxUITooltipManagerTest, SubStateOwnsItsManager) {
  auto sub = make<FlxSubState>();
  screen->openSubState(sub);
  step();
  auto manager = make<FlxUITooltipManager>(nullptr, sub.get());
  EXPECT_EQ(manager->subState, sub.get());
  EXPECT_EQ(manager->state, nullptr);
  auto b = make<FlxUIButton>(100, 60, std::string("Sub"));
  sub->add(b);
  manager->add(b.get(), tip("Подсказка"));
  manager->stickyTooltipFor(b.get());
  manager->showTooltipFor(b.get());
  EXPECT_TRUE(manager->isVisible());
  bool held = false;
  for (const Ref<FlxBasic>& m : sub->members) held = held || m.get() == manager->tooltip.get();
  EXPECT_TRUE(held);
  EXPECT_FALSE(screenHolds(manager->tooltip.get()));
  auto px = picture();
  FlxUITooltip& box = *manager->tooltip;
  EXPECT_GT(darkPixels(*px, static_cast<int>(box._bkg->get_x()) + 1, static_cast<int>(box._bkg->get_y()) + 1,
                       static_cast<int>(box._bkg->get_x() + box._bkg->get_width()) - 1,
                       static_cast<int>(box._bkg->get_y() + box._bkg->get_height()) - 1),
            20);
  manager->hideCurrent();
  held = false;
  for (const Ref<FlxBasic>& m : sub->members) held = held || m.get() == manager->tooltip.get();
  EXPECT_FALSE(held);
  manager->destroy();
}

// The box destroyed with the screen's members while the manager lives on:
// nothing shows it again, and the manager's other work goes on.
TEST_F(FlxUITooltipManagerTest, DestroyedBoxIsNeverShownAgain) {
  auto b = button(100, 60);
  tips().add(b.get(), tip("Gone"));
  ASSERT_EQ(stepsUntilShown(120, 70), 6);
  Ref<FlxUITooltip> box = tips().tooltip;
  screen->remove(box.get(), true);
  box->destroy();
  hover(5, 5);
  EXPECT_FALSE(tips().isVisible());
  EXPECT_EQ(stepsUntilShown(120, 70), 0);
  EXPECT_FALSE(screenHolds(box.get()));
  box->show(b.get(), std::string("still"), std::string("gone"));
  box->refresh(10, 10, std::string("a"), std::string("b"), nullptr, nullptr);
  picture();
}

}  // namespace
