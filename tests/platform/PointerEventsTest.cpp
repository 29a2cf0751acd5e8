// Mouse wheel and finger events from SDL as the stage receives them.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "RenderHarness.h"
#include "platform/Event.h"
#include "platform/MouseEvent.h"
#include "platform/TouchEvent.h"

using namespace platform;

namespace {
SDL_Event wheel(int x, int y, uint32_t direction = SDL_MOUSEWHEEL_NORMAL) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.x = x;
  e.wheel.y = y;
  e.wheel.direction = direction;
  return e;
}

// SDL gives touch positions as fractions of the window: 0.1 and 0.2 in a 100 × 50 window become
// the stage position 10,10.
SDL_Event finger(uint32_t type, int64_t id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  e.tfinger.pressure = 1;
  return e;
}
}  // namespace

TEST(PointerEventsTest, OnlyVerticalWheelTurnsBecomeWheelEvents) {
  auto app = bt_test::makeApp(32, 32);
  ASSERT_TRUE(app);
  std::vector<int> deltas;
  // Left without a value because only its address is used, as the key handed to fromCallable.
  int id;
  app->stage().addEventListener(MouseEvent::MOUSE_WHEEL, Listener::fromCallable(&id, [&](Event& e) {
    deltas.push_back(static_cast<MouseEvent&>(e).delta);
  }));
  app->handleEvent(wheel(0, 2));
  app->handleEvent(wheel(3, 0));  // sideways only
  app->handleEvent(wheel(0, 1, SDL_MOUSEWHEEL_FLIPPED));
  // The sideways turn leaves no entry, and the flipped direction reverses the sign, so 1 arrives
  // as -1.
  EXPECT_EQ(deltas, (std::vector<int>{2, -1}));
}

TEST(PointerEventsTest, FingersAreNumberedFromZeroAndFreedByLiftingOrFocusLoss) {
  auto app = bt_test::makeApp(100, 50);
  ASSERT_TRUE(app);
  std::vector<std::string> log;
  int id;
  // All three event types write to one log, so their order relative to each other is checked too.
  for (const char* t : {TouchEvent::TOUCH_BEGIN, TouchEvent::TOUCH_MOVE, TouchEvent::TOUCH_END})
    app->stage().addEventListener(t, Listener::fromCallable(&id, [&log](Event& e) {
      auto& te = static_cast<TouchEvent&>(e);
      log.push_back(e.type() + " " + std::to_string(te.touchPointID) + " " + std::to_string(int(te.stageX)) + "," +
                    std::to_string(int(te.stageY)));
    }));
  app->handleEvent(finger(SDL_FINGERDOWN, 1000, 0.1f, 0.2f));
  app->handleEvent(finger(SDL_FINGERDOWN, 2000, 0.5f, 0.5f));
  // Lifting finger 1000 frees number 0 while finger 2000 keeps number 1. The next finger down
  // therefore gets 0, not 2.
  app->handleEvent(finger(SDL_FINGERUP, 1000, 0.1f, 0.2f));
  // Positions that aren't finite numbers must reach the stage as 0,0.
  app->handleEvent(finger(SDL_FINGERDOWN, 3000, std::nanf(""), INFINITY));
  // Losing focus forgets both remaining fingers without sending touchEnd. The later motion of
  // finger 2000 then arrives as touchMove with number 0, with no touchBegin before it.
  SDL_Event lost{};
  lost.type = SDL_WINDOWEVENT;
  lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  app->handleEvent(lost);
  // After focus loss the numbering starts again: the finger still down is
  // a new point.
  app->handleEvent(finger(SDL_FINGERMOTION, 2000, 0.6f, 0.5f));
  EXPECT_EQ(log, (std::vector<std::string>{"touchBegin 0 10,10", "touchBegin 1 50,25", "touchEnd 0 10,10",
                                           "touchBegin 0 0,0", "touchMove 0 60,25"}));
}
