// Mouse buttons, the wheel, the mouse's motion, dragging and position as
// action inputs, driven by SDL mouse events pushed through the platform's
// queue onto the stage the game is on.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "ActionsTestEnv.h"
#include "engine/input/actions/FlxActionAnalog.h"
#include "engine/input/actions/FlxActionDigital.h"
#include "engine/input/actions/FlxActionInputAnalogClickAndDragMouseMotion.h"
#include "engine/input/actions/FlxActionInputAnalogMousePosition.h"
#include "engine/input/actions/FlxActionInputDigitalMouseWheel.h"
#include "engine/input/mouse/FlxMouse.h"

using namespace actiontest;

namespace {
// Feeds button, wheel and motion events to mouse-driven actions and compares what they report in
// each update step with values worked out by hand. Analog values are read inside the step by
// `values`, while `answers` gives one row per action with one entry per step. Inputs remember
// their last state and pointer position, so every expectation depends on the events and steps
// before it in the same test.
class MouseActionTest : public AppActionGameTest {
 protected:
  // x and y of the analog actions after their update in one step.
  std::vector<std::pair<double, double>> values(const std::vector<Ref<FlxActionAnalog>>& actions) {
    std::vector<std::pair<double, double>> out;
    step([&] {
      for (const Ref<FlxActionAnalog>& a : actions) {
        a->update();
        out.emplace_back(a->get_x(), a->get_y());
      }
    });
    return out;
  }
};
using Values = std::vector<std::pair<double, double>>;
}  // namespace

TEST_F(MouseActionTest, ButtonsByIdWithTheirJustSteps) {
  // Negative ids name the buttons: -1 left, -2 middle, -3 right. Ids 0 and 1 name none, so even
  // the "released" trigger on 0 answers false, while the untouched middle button answers true.
  std::vector<Ref<FlxActionDigital>> actions{
      make<FlxActionDigital>("l")->addMouse(-1, JP), make<FlxActionDigital>("l")->addMouse(-1, P),
      make<FlxActionDigital>("r")->addMouse(-3, P),  make<FlxActionDigital>("0")->addMouse(0, R),
      make<FlxActionDigital>("1")->addMouse(1, P),   make<FlxActionDigital>("m")->addMouse(-2, R)};
  mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10);
  EXPECT_EQ(answers(2, actions),
            (Answers{{true, false}, {true, true}, {false, false}, {false, false}, {false, false}, {true, true}}));
  mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 10);
  mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 10, 10);
  // Both events are pumped before this one step, so it already sees left up and right down
  // together.
  EXPECT_EQ(answers(1, actions), (Answers{{false}, {false}, {true}, {false}, {false}, {true}}));
}

// The wheel's value lasts one update step; a wheel input made for the
// backward direction is down in each step with a negative value.
TEST_F(MouseActionTest, TheWheelPressesItsInputOneWay) {
  // Built by hand and kept, because the test reads the input's own state and not just the action's
  // answer.
  auto backInput = make<FlxActionInputDigitalMouseWheel>(false, P);
  auto back = make<FlxActionDigital>("back");
  back->add(backInput);
  auto forward = make<FlxActionDigital>("fwd")->addMouseWheel(true, P);
  std::vector<Ref<FlxActionDigital>> actions{back, forward};
  std::vector<int32_t> states;
  wheel(-2);
  steps(1, [&] {
    back->check();
    states.push_back(backInput->input->current);
  });
  wheel(-1);
  steps(2, [&] {
    back->check();
    states.push_back(backInput->input->current);
  });
  // The turn of -2 presses the input, the turn of -1 keeps it pressed whatever its size, and the
  // second step of that frame reads no turn and releases it.
  EXPECT_EQ(states, (std::vector<int32_t>{JP, P, JR}));
  wheel(1);
  EXPECT_EQ(answers(1, actions), (Answers{{false}, {true}}));
}

TEST_F(MouseActionTest, MotionInUnitsOfPixelsPerUnitWithADeadZone) {
  auto motion = make<FlxActionAnalog>("look")->addMouseMotion(P);
  auto inverted = make<FlxActionAnalog>("inv")->addMouseMotion(P, FlxInputAxis::AXIS_EITHER, 10, 0.1, true);
  // Zero pixels per unit acts as one: a move of 100 pixels reads 100, where the default of ten
  // gives 10. Inverting, in the action above, flips y only.
  auto fine = make<FlxActionAnalog>("fine")->addMouseMotion(P, FlxInputAxis::AXIS_EITHER, 0);
  std::vector<Ref<FlxActionAnalog>> actions{motion, inverted, fine};
  mouseMove(100, 50);  // the first update measures from (0, 0)
  EXPECT_EQ(values(actions), (Values{{10, 5}, {10, -5}, {100, 50}}));
  mouseMove(101, 50);  // one pixel: 0.1, exactly the dead zone, still counts
  EXPECT_EQ(values(actions), (Values{{0.1, 0}, {0.1, 0}, {1, 0}}));
  EXPECT_EQ(values(actions), (Values{{0, 0}, {0, 0}, {0, 0}}));  // still: not triggered
  auto stopped = make<FlxActionAnalog>("stop")->addMouseMotion(JR);
  mouseMove(120, 50);
  std::vector<Ref<FlxActionAnalog>> stopping{stopped};
  // The new input has to see motion first; its end is reported in the next step, when the pointer
  // rests.
  EXPECT_EQ(answers(1, stopping), (Answers{{false}}));
  EXPECT_EQ(answers(1, stopping), (Answers{{true}}));
}

TEST_F(MouseActionTest, DraggingCountsOnlyWhileTheButtonIsHeld) {
  auto drag = make<FlxActionAnalog>("drag")->addMouseClickAndDragMotion(-1, P);
  auto badButton = make<FlxActionAnalog>("bad")->addMouseClickAndDragMotion(4, P);
  std::vector<Ref<FlxActionAnalog>> actions{drag, badButton};
  mouseMove(100, 100);
  EXPECT_EQ(values(actions), (Values{{0, 0}, {0, 0}}));
  mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 100);
  mouseMove(120, 100);
  // 20 pixels at ten per unit make 2. The step without a button still moved the reference point to
  // (100, 100); measured from (0, 0) this would read (12, 10).
  EXPECT_EQ(values(actions), (Values{{2, 0}, {0, 0}}));
}

TEST_F(MouseActionTest, PositionMovesOnlyTheAxisThatChanged) {
  auto input = make<FlxActionInputAnalogMousePosition>(JP);
  auto action = make<FlxActionAnalog>("pos");
  action->add(input);
  std::vector<std::pair<int32_t, int32_t>> states;
  auto record = [&] {
    step([&] { action->check(); });
    states.emplace_back(input->xMoved->current, input->yMoved->current);
  };
  mouseMove(100, 50);
  record();
  record();
  record();
  mouseMove(101, 50);
  record();
  // Each axis has its own state: a change presses it and the next still step releases it. The last
  // move changes x alone, so y stays released.
  EXPECT_EQ(states, (std::vector<std::pair<int32_t, int32_t>>{{JP, JP}, {JR, JR}, {R, R}, {JP, R}}));
  // These hold the absolute position, not the distance moved.
  EXPECT_EQ(input->x, 101);
  EXPECT_EQ(input->y, 50);
}
