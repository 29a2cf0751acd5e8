// Widgets destroyed from inside their own event handling (a callback of
// theirs, or the screen as it receives one of their events), driven by real
// SDL mouse events: the handling ends quietly, nothing more is sent for the
// destroyed widget, and later frames and clicks find nothing of it.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "WidgetPointerEnv.h"
#include "engine/FlxState.h"
#include "engine/addons/ui/FlxUIButton.h"
#include "engine/addons/ui/FlxUIList.h"
#include "engine/ui/FlxButtonEvent.h"

namespace {

class WidgetSelfDestroyTest : public WidgetPointerEnv {
 protected:
  // The names of the events sent by `sender`.
  std::vector<std::string> eventsFrom(const Object* sender) const {
    std::vector<std::string> out;
    for (const uitest::Received& r : screen->events)
      if (r.sender.object() == sender) out.push_back(r.name);
    return out;
  }
  // The mouse in over a point, pressed, released, moved away; one frame each.
  void overPressReleaseLeave(int x, int y) {
    pushMotion(x, y);
    step();
    pushButton(true, SDL_BUTTON_LEFT, x, y);
    step();
    pushButton(false, SDL_BUTTON_LEFT, x, y);
    step();
    pushMotion(x + 400, y + 300);
    step();
  }
};

}  // namespace

TEST_F(WidgetSelfDestroyTest, AButtonDestroyedAtAnyStageOfAClickSendsNothingMore) {
  using E = FlxButtonEvent;
  struct Case {
    const char* stage;
    // The button's own event whose callback destroys it, or null.
    Ref<E> FlxUIButton::*callbackEvent;
    // The event on whose arrival the screen destroys it, or null.
    const char* screenEvent;
    std::vector<std::string> sent;  // by the button, in order
  };
  const Case cases[] = {
      {"its over callback", &FlxUIButton::onOver, nullptr, {}},
      {"its down callback", &FlxUIButton::onDown, nullptr, {"over_button"}},
      {"its click callback", &FlxUIButton::onUp, nullptr, {"over_button", "down_button"}},
      {"its out callback", &FlxUIButton::onOut, nullptr, {"over_button", "down_button", "click_button"}},
      {"the screen on over", nullptr, "over_button", {"over_button"}},
      {"the screen on down", nullptr, "down_button", {"over_button", "down_button"}},
      {"the screen on click", nullptr, "click_button", {"over_button", "down_button", "click_button"}},
      {"the screen on out", nullptr, "out_button",
       {"over_button", "down_button", "click_button", "out_button"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    screen->events.clear();
    screen->onEvent = nullptr;
    Ref<FlxUIButton> b = make<FlxUIButton>(100, 50, std::string("Go"));
    b->has_toggle = true;
    b->over_color = 0xFF0000u;  // every handler restyles the label
    b->down_color = 0x00FF00u;
    b->up_color = 0x0000FFu;
    FlxG::get_state()->add(b);
    const Object* sender = b.get();
    const Weak<FlxUIButton> watch(b);
    auto drop = [&] {
      if (!b) return;
      FlxG::get_state()->remove(b.get(), true);
      b->destroy();
      b = nullptr;
    };
    if (c.callbackEvent) ((*b).*(c.callbackEvent))->callback = drop;
    if (c.screenEvent) {
      const std::string on = c.screenEvent;
      screen->onEvent = [&, on](const uitest::Received& r) {
        if (r.name == on) drop();
      };
    }
    step();
    overPressReleaseLeave(120, 60);
    EXPECT_EQ(b, nullptr);
    EXPECT_EQ(eventsFrom(sender), c.sent);
    screen->events.clear();  // the screen's record is the last holder
    EXPECT_TRUE(watch.expired());
    overPressReleaseLeave(120, 60);  // nothing there any more
    EXPECT_TRUE(screen->events.empty());
  }
}

TEST_F(WidgetSelfDestroyTest, AListDestroyedWhenItsNextButtonIsClickedLeavesNothingBehind) {
  std::vector<Ref<FlxSprite>> items;
  for (int i = 0; i < 6; ++i) items.push_back(make<FlxUIButton>(0, 0, "Item " + std::to_string(i)));
  Ref<FlxUIList> list = make<FlxUIList>(100, 40, &items, 0, 60);
  FlxG::get_state()->add(list);
  const Weak<FlxUIList> watch(list);
  Ref<FlxUITypedButton> next = list->nextButton;
  ASSERT_TRUE(list->hasThis(next.get()));
  const int nx = static_cast<int>(next->get_x()) + 3, ny = static_cast<int>(next->get_y()) + 3;
  const Object* nextSender = next.get();
  next = nullptr;
  screen->onEvent = [&](const uitest::Received& r) {
    if (r.name == "click_button" && r.sender.object() == nextSender && list) {
      FlxG::get_state()->remove(list.get(), true);
      list->destroy();
      list = nullptr;
    }
  };
  step();
  click(nx, ny);
  EXPECT_EQ(list, nullptr);
  screen->events.clear();
  EXPECT_TRUE(watch.expired());
  for (const Ref<FlxSprite>& item : items) EXPECT_FALSE(item->get_exists() && item->get_visible() && item->get_active());
  click(nx, ny);
  click(110, 45);
  EXPECT_TRUE(screen->events.empty());
}
