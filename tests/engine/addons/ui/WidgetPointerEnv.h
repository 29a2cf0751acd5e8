#pragma once
// Widgets clicked as the program clicks them: a game in a hidden window whose
// current state is a recording UI screen; SDL mouse events go through the
// application's event pump, and each step runs one update.

#include <string>
#include <vector>

#include "../../input/PointerTestEnv.h"
#include "UITestEnv.h"

class WidgetPointerEnv : public PointerTestEnv {
 protected:
  void SetUp() override {
    startGame(windowWidth, windowHeight, windowWidth, windowHeight);
    if (HasFatalFailure()) return;
    step();
    FlxG::switchState(make<uitest::UIScreen>("screen"));
    step();
    screen = dynamic_cast<uitest::UIScreen*>(FlxG::get_state());
    ASSERT_NE(screen, nullptr);
  }
  void TearDown() override {
    screen = nullptr;
    PointerTestEnv::TearDown();
  }

  // The mouse moved to (x, y) and the left button pressed there in one
  // update, released in the next.
  void click(int x, int y) {
    pushMotion(x, y);
    pushButton(true, SDL_BUTTON_LEFT, x, y);
    step();
    pushMotion(x, y);
    pushButton(false, SDL_BUTTON_LEFT, x, y);
    step();
  }

  // The names of the events the screen received, in order.
  std::vector<std::string> eventNames() const {
    std::vector<std::string> names;
    for (const uitest::Received& r : screen->events) names.push_back(r.name);
    return names;
  }

  uitest::UIScreen* screen = nullptr;
  int windowWidth = 320, windowHeight = 180;  // the window's and the game's size, set before SetUp
};
