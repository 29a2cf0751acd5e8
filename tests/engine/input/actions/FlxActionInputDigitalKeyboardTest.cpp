// Keys as action inputs, driven the way the program is: SDL key events
// pushed into the platform's queue, pumped onto the stage the game is on,
// and frames that run one or two update steps.

#include "engine/input/actions/FlxActionInputDigitalKeyboard.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "ActionsTestEnv.h"
#include "engine/input/FlxInput.h"
#include "engine/input/actions/FlxActionDigital.h"
#include "engine/input/keyboard/FlxKey.h"
#include "engine/input/keyboard/FlxKeyboard.h"

using namespace actiontest;

namespace {
class KeyActionTest : public AppActionGameTest {};
}  // namespace

// A press seen in a frame of two update steps is "just pressed" in the
// first step only, and "pressed" in both; the same for the release.
TEST_F(KeyActionTest, JustStatesOfARealKeyLastOneUpdateStepWhenAFrameRunsTwo) {
  std::vector<Ref<FlxActionDigital>> actions;
  for (int32_t trigger : {JP, P, JR, R}) actions.push_back(make<FlxActionDigital>("k")->addKey(FlxKey::A, trigger));
  key(SDL_KEYDOWN, SDL_SCANCODE_A);
  EXPECT_EQ(answers(2, actions), (Answers{{true, false}, {true, true}, {false, false}, {false, false}}));
  EXPECT_EQ(answers(1, actions), (Answers{{false}, {true}, {false}, {false}}));
  key(SDL_KEYUP, SDL_SCANCODE_A);
  EXPECT_EQ(answers(2, actions), (Answers{{false, false}, {false, false}, {true, false}, {true, true}}));
}

TEST_F(KeyActionTest, AnyAndNoneKeysAndCodesWithoutAKey) {
  auto anyReleased = make<FlxActionDigital>("a")->addKey(FlxKey::ANY, R);
  auto nonePressed = make<FlxActionDigital>("n")->addKey(FlxKey::NONE, P);
  auto anyJustPressed = make<FlxActionDigital>("j")->addKey(FlxKey::ANY, JP);
  auto unknown = make<FlxActionDigital>("u")->addKey(300, R);
  auto badTrigger = make<FlxActionDigital>("t")->addKey(FlxKey::A, 3);
  std::vector<Ref<FlxActionDigital>> actions{anyReleased, nonePressed, anyJustPressed, unknown, badTrigger};
  EXPECT_EQ(answers(1, actions), (Answers{{true}, {true}, {false}, {false}, {false}}));
  key(SDL_KEYDOWN, SDL_SCANCODE_B);
  // `NONE` with `PRESSED` asks "no key pressed, or no key just pressed".
  EXPECT_EQ(answers(2, actions), (Answers{{true, true}, {false, true}, {true, false}, {false, false}, {false, false}}));
}

// An `IFlxInput` wrapper around a key's own input reads it directly.
TEST_F(KeyActionTest, AWrappedKeyInputAnswersLikeTheKey) {
  Ref<FlxInput> a(FlxG::keys->getKey(FlxKey::A));
  ASSERT_TRUE(a);
  auto released = make<FlxActionDigital>("r")->addInput(a, R);
  auto pressed = make<FlxActionDigital>("p")->addInput(a, P);
  auto justReleased = make<FlxActionDigital>("jr")->addInput(a, JR);
  std::vector<Ref<FlxActionDigital>> actions{released, pressed, justReleased};
  key(SDL_KEYDOWN, SDL_SCANCODE_A);
  EXPECT_EQ(answers(1, actions), (Answers{{false}, {true}, {false}}));
  key(SDL_KEYUP, SDL_SCANCODE_A);
  EXPECT_EQ(answers(2, actions), (Answers{{true, true}, {false, false}, {true, false}}));
  // Destroyed, or made without an object, the wrapper never triggers.
  auto wrapper = make<FlxActionInputDigitalIFlxInput>(a, R);
  EXPECT_TRUE(wrapper->check(nullptr));
  wrapper->destroy();
  EXPECT_FALSE(wrapper->check(nullptr));
  EXPECT_FALSE(make<FlxActionInputDigitalIFlxInput>(Ref<FlxInput>(), R)->check(nullptr));
}
