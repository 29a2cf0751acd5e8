// The block fade between screens, on a running game stepped 1/60 s at a
// time: where the 200 blocks stand and in which order they move, when the
// old screen is covered (1.0975 s) and the new one uncovered (1.1975 s), and
// that the switch it performs is requested exactly once, never before the
// fade-out has covered the screen, whatever else happens meanwhile.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <optional>
#include <vector>

#include "GameScreenEnv.h"
#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/FlxSprite.h"
#include "engine/FlxSubState.h"
#include "engine/addons/transition/FlxTransitionableState.h"
#include "engine/addons/ui/FlxUI.h"
#include "engine/input/keyboard/FlxKeyList.h"
#include "engine/input/keyboard/FlxKeyboard.h"
#include "engine/math/FlxPoint.h"
#include "platform/KeyboardEvent.h"
#include "runtime/Reflect.h"
#include "source/screens/CustomFadeTransition.h"
#include "source/screens/MusicBeatState.h"

namespace fadetest {

// A screen class reachable by name, so that a restart can make a new one;
// it counts the screens made and the ones whose `create` ran.
class FadeScreen : public MusicBeatState {
  BT_CLASS(FadeScreen, MusicBeatState)

 public:
  FadeScreen() { ++made; }
  void create() override {
    ++created;
    MusicBeatState::create();
  }
  // Counts its update steps and notes those that saw Enter just pressed.
  void update(double elapsed) override {
    ++updates;
    if (FlxG::keys && FlxG::keys->justPressed->get_ENTER()) enterAt.push_back(updates);
    MusicBeatState::update(elapsed);
  }
  int updates = 0;
  std::vector<int> enterAt;
  // The widget events this screen received, by name (its own container's
  // "finish_load" left out).
  void getEvent(const std::string& name, const Dynamic&, const Dynamic&, const Ref<DynArray>&) override {
    if (name != "finish_load") events.push_back(name);
  }
  static inline int made = 0;
  static inline int created = 0;
  std::vector<std::string> events;
};

BT_REFLECT(FadeScreen, "test.FadeScreen") { c.ctor<>(); }

}  // namespace fadetest

namespace {

using fadetest::FadeScreen;

// Update steps until the fade's last block ends: 0.0025 s × 199 of delay
// and the block's own tween, at 60 steps a second.
constexpr int kOutSteps = 66;  // 1.0975 s → the 66th step (1.1 s)
constexpr int kInSteps = 72;   // 1.1975 s → the 72nd step (1.2 s)

class CustomFadeTransitionTest : public GameScreenEnv {
 protected:
  void SetUp() override {
    GameScreenEnv::SetUp();
    FadeScreen::made = FadeScreen::created = 0;
    FlxTransitionableState::skipNextTransOut = true;  // the first screen shows at once
    first = make<FadeScreen>();
    startWith(first);
    ASSERT_EQ(first->subState, nullptr);
  }
  void TearDown() override {
    first = nullptr;
    GameScreenEnv::TearDown();
  }
  // The fade open (or about to open) over the current screen.
  CustomFadeTransition* fade() const {
    FlxState* s = FlxG::get_state();
    return s ? dynamic_cast<CustomFadeTransition*>(s->subState.get()) : nullptr;
  }
  // A switch to `next` whose callback is counted.
  int switchCounted(const Ref<FlxState>& next) {
    MusicBeatState::switchState(next);
    std::function<void()> inner = CustomFadeTransition::finishCallback;
    CustomFadeTransition::finishCallback = [this, inner] {
      ++calls;
      inner();
    };
    return 0;
  }
  Ref<FadeScreen> first;
  int calls = 0;
};

TEST_F(CustomFadeTransitionTest, BlocksLieOnASerpentinePathOverTheWholeScreen) {
  auto out = make<CustomFadeTransition>(0.6, false);
  ASSERT_EQ(out->blocks.size(), 200u);
  struct Corner {
    size_t index;
    double x, y;
  };
  // 64 × 72 blocks; rows alternate right-to-left and left-to-right.
  for (const Corner& c : {Corner{0, 1216, 0}, Corner{19, 0, 0}, Corner{20, 0, 72}, Corner{39, 1216, 72},
                          Corner{40, 1216, 144}, Corner{180, 0, 648}, Corner{199, 1216, 648}}) {
    const FlxSprite& b = *out->blocks[c.index];
    EXPECT_EQ(b.get_x(), c.x) << "block " << c.index;
    EXPECT_EQ(b.get_y(), c.y) << "block " << c.index;
    EXPECT_EQ(b.frameWidth, 64);
    EXPECT_EQ(b.frameHeight, 72);
    EXPECT_EQ(b.scrollFactor->get_x(), 0);
    EXPECT_EQ(b.scrollFactor->get_y(), 0);
  }
  // A fade-out starts from lines: vertical for even blocks, horizontal for odd.
  EXPECT_EQ(out->blocks[0]->scale->get_x(), 0);
  EXPECT_EQ(out->blocks[0]->scale->get_y(), 1);
  EXPECT_EQ(out->blocks[1]->scale->get_x(), 1);
  EXPECT_EQ(out->blocks[1]->scale->get_y(), 0);
  out->destroy();

  // Zoomed out to 0.5 the grid covers the camera's view, twice the game's
  // size about its centre: from (-640, -360) to (1920, 1080); zoomed in it
  // never shrinks below the screen.
  FlxG::camera->set_zoom(0.5);
  auto wide = make<CustomFadeTransition>(0.7, true);
  EXPECT_EQ(wide->blocks[0]->frameWidth, 128);
  EXPECT_EQ(wide->blocks[0]->frameHeight, 144);
  EXPECT_EQ(wide->blocks[19]->get_x(), -640);
  EXPECT_EQ(wide->blocks[19]->get_y(), -360);
  EXPECT_EQ(wide->blocks[199]->get_x() + 128, 1920);
  EXPECT_EQ(wide->blocks[199]->get_y() + 144, 1080);
  wide->destroy();
  // At 0.9 the view is 1422.2 wide: blocks of 72 reach past both edges.
  FlxG::camera->set_zoom(0.9);
  auto near = make<CustomFadeTransition>(0.7, true);
  EXPECT_EQ(near->blocks[0]->frameWidth, 72);
  EXPECT_EQ(near->blocks[0]->frameHeight, 80);
  EXPECT_LE(near->blocks[19]->get_x(), (1280 - 1280 / 0.9) / 2);
  EXPECT_GE(near->blocks[199]->get_x() + 72, 1280 - (1280 - 1280 / 0.9) / 2);
  near->destroy();
  FlxG::camera->set_zoom(2);
  auto close = make<CustomFadeTransition>(0.7, true);
  EXPECT_EQ(close->blocks[0]->frameWidth, 64);
  close->destroy();
  FlxG::camera->set_zoom(1);
}

TEST_F(CustomFadeTransitionTest, FadeOutCoversBlockAfterBlockThenSwitchesOnce) {
  auto next = make<FadeScreen>();
  switchCounted(next);
  step();
  CustomFadeTransition* out = fade();
  ASSERT_NE(out, nullptr);
  ASSERT_FALSE(out->isTransIn);

  // 0.3 s in: the first blocks are well on their way, the last has not
  // started (its delay is 0.4975 s); earlier blocks are further on.
  steps(17);
  const double firstScale = out->blocks[0]->scale->get_x();
  EXPECT_GT(firstScale, 0.9);
  EXPECT_GT(firstScale, out->blocks[100]->scale->get_x());
  EXPECT_GT(out->blocks[99]->scale->get_y(), out->blocks[199]->scale->get_y());
  EXPECT_EQ(out->blocks[199]->scale->get_y(), 0);
  EXPECT_EQ(out->blocks[198]->scale->get_x(), 0);

  // Not yet covered one step before 1.0975 s; covered on the step that
  // passes it, and only then is the switch requested.
  steps(kOutSteps - 18 - 1);
  EXPECT_EQ(calls, 0);
  EXPECT_LT(out->blocks[199]->scale->get_y(), 1);
  step();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(FlxG::get_state(), first.get());
  for (const auto& b : out->blocks) {
    EXPECT_EQ(b->scale->get_x(), 1);
    EXPECT_EQ(b->scale->get_y(), 1);
  }
  // The switch: the old screen and its fade are destroyed, which does not
  // run the callback again.
  step();
  EXPECT_EQ(FlxG::get_state(), next.get());
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(CustomFadeTransition::finishCallback);
  steps(100);
  EXPECT_EQ(calls, 1);
}

TEST_F(CustomFadeTransitionTest, FadeInUncoversTheNewScreenAndClosesItself) {
  MusicBeatState::switchState(make<FadeScreen>());
  steps(kOutSteps + 1);  // the switch; the new screen opens its fade-in
  ASSERT_EQ(FadeScreen::created, 2);
  FlxState* screen = FlxG::get_state();
  CustomFadeTransition* in = fade();
  ASSERT_NE(in, nullptr);
  EXPECT_TRUE(in->isTransIn);
  EXPECT_FALSE(FlxTransitionableState::skipNextTransOut);
  // The fade-in's tweens run from the step that made it: its last block
  // becomes a line on its 72nd step, and the screen drops the fade in that
  // same step (the tweens advance before the screen updates).
  Ref<CustomFadeTransition> held(in);
  steps(kInSteps - 2);
  EXPECT_FALSE(held->finished());
  EXPECT_EQ(screen->subState.get(), in);
  EXPECT_GT(held->blocks[199]->scale->get_y(), 0);
  EXPECT_EQ(held->blocks[0]->scale->get_x(), 0);
  EXPECT_EQ(held->blocks[1]->scale->get_y(), 0);
  step();
  EXPECT_TRUE(held->finished());
  EXPECT_EQ(screen->subState, nullptr);
}

// A screen that does not update under its fade-in gets the keys pressed
// during the fade as just pressed at its first step after it, once, be the
// key let go already, held on, or pressed and let go within one frame; the
// key is let go a step later when it is up. A screen that updates under its
// fade-in takes the press at once, and only then.
// Every press made during the fade-in is the screen's, in order, each seen
// by a step of its own once the fade is gone: presses of one key are as many
// presses, made in one frame or spread over the fade, and so is a press made
// just before the step that ends the fade.
TEST_F(CustomFadeTransitionTest, KeysPressedDuringAFadeInReachTheScreenWhenItEnds) {
  auto key = [this](bool down) {
    auto e = make<platform::KeyboardEvent>(down ? platform::KeyboardEvent::KEY_DOWN : platform::KeyboardEvent::KEY_UP,
                                           true, false, 13, FlxKey::ENTER);
    stage->dispatchEvent(*e);
  };
  struct Case {
    const char* what;
    bool updatesUnder;  // the screen's persistentUpdate
    int presses;        // of Enter
    bool inOneFrame;    // every press and release before one step
    bool atTheEnd;      // made just before the step that ends the fade
    bool heldOn;        // the last press still down when the fade ends
  };
  const Case cases[] = {
      {"a press let go during the fade", false, 1, false, false, false},
      {"a press and its release within one frame", false, 1, true, false, false},
      {"a key held through the end of the fade", false, 1, false, false, true},
      {"three presses a few steps apart", false, 3, false, false, false},
      {"three presses within one frame", false, 3, true, false, false},
      {"three presses, the last held through the end", false, 3, false, false, true},
      {"a press just before the fade's last step", false, 1, true, true, false},
      {"a press held from just before the fade's last step", false, 1, false, true, true},
      {"a screen that updates under its fade", true, 1, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FlxTransitionableState::skipNextTransIn = true;  // no fade-out: the new screen opens with its fade-in
    auto screen = make<FadeScreen>();
    screen->persistentUpdate = c.updatesUnder;
    MusicBeatState::switchState(screen);
    step();
    ASSERT_EQ(FlxG::get_state(), screen.get());
    ASSERT_NE(fade(), nullptr);
    // The fade's last step is its kInSteps-th.
    steps(c.atTheEnd ? kInSteps - 2 : 10);
    ASSERT_NE(fade(), nullptr);
    const int pressedAt = screen->updates;
    // The screen's update count when the fade is gone.
    std::optional<int> closedAt;
    auto watchedStep = [&] {
      step();
      if (!fade() && !closedAt) closedAt = screen->updates;
    };
    for (int p = 0; p < c.presses; ++p) {
      const bool last = p + 1 == c.presses;
      key(true);
      if (c.inOneFrame && !(last && c.heldOn)) key(false);
      if (c.inOneFrame) continue;
      watchedStep();
      if (c.atTheEnd) {
        EXPECT_EQ(fade(), nullptr) << "the press came just before the fade's last step";
      }
      if (!(last && c.heldOn)) key(false);
      watchedStep();
    }
    if (c.inOneFrame) watchedStep();
    if (c.atTheEnd) {
      EXPECT_EQ(fade(), nullptr) << "the press came just before the fade's last step";
    }
    for (int i = 0; i < kInSteps && fade(); ++i) watchedStep();
    ASSERT_TRUE(closedAt) << "the fade ended";
    steps(c.presses + 3);
    std::vector<int> want;
    for (int p = 1; p <= c.presses; ++p) want.push_back((c.updatesUnder ? pressedAt : *closedAt) + p);
    EXPECT_EQ(screen->enterAt, want) << (c.updatesUnder ? "taken at once" : "one press a step after the fade");
    EXPECT_EQ(FlxG::keys->pressed->get_ENTER(), c.heldOn);
    if (c.heldOn) key(false);
    step();
  }
}

TEST_F(CustomFadeTransitionTest, AScreensWidgetEventsPassThroughItsFade) {
  // Covered by the fade-out: the old screen's widgets still reach it.
  MusicBeatState::switchState(make<FadeScreen>());
  step();
  ASSERT_NE(fade(), nullptr);
  FlxUI::event("click_button", Dynamic(), Dynamic(true));
  EXPECT_EQ(first->events, std::vector<std::string>{"click_button"});
  // Being uncovered by the fade-in: the new screen receives its own.
  steps(kOutSteps);
  auto* screen = dynamic_cast<FadeScreen*>(FlxG::get_state());
  ASSERT_NE(screen, nullptr);
  ASSERT_NE(screen, first.get());
  ASSERT_NE(fade(), nullptr);
  ASSERT_TRUE(fade()->isTransIn);
  FlxUI::event("change_numeric_stepper", Dynamic(), Dynamic(2));
  EXPECT_EQ(screen->events, std::vector<std::string>{"change_numeric_stepper"});
  EXPECT_EQ(first->events.size(), 1u);
}

TEST_F(CustomFadeTransitionTest, ARestartMakesOneNewScreen) {
  MusicBeatState::resetState();
  steps(kOutSteps + 1);
  FlxState* now = FlxG::get_state();
  EXPECT_NE(now, first.get());
  ASSERT_NE(dynamic_cast<FadeScreen*>(now), nullptr);
  EXPECT_EQ(FadeScreen::made, 2);
  steps(10);
  EXPECT_EQ(FadeScreen::made, 2);
  EXPECT_EQ(FlxG::get_state(), now);
}

TEST_F(CustomFadeTransitionTest, ASecondSwitchDuringTheFadeOutPlaysItsOwnFadeToTheEnd) {
  auto a = make<FadeScreen>();
  auto b = make<FadeScreen>();
  switchCounted(a);
  steps(30);
  // A new switch while the first fade-out shows: the new fade replaces it
  // at the screen's next update, and the switch waits for the new fade.
  switchCounted(b);
  step();
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(FlxG::get_state(), first.get());
  steps(kOutSteps - 2);
  EXPECT_EQ(calls, 0);
  step();
  EXPECT_EQ(calls, 1);
  step();
  EXPECT_EQ(FlxG::get_state(), b.get());
  steps(80);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(FlxG::get_state(), b.get());
}

TEST_F(CustomFadeTransitionTest, AFadeOutCutShortByAnotherSwitchNeverRunsItsCallback) {
  auto a = make<FadeScreen>();
  auto b = make<FadeScreen>();
  switchCounted(a);
  steps(20);
  // The screen is left by a plain switch before its fade-out ends.
  FlxG::switchState(b);
  step();
  EXPECT_EQ(FlxG::get_state(), b.get());
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(CustomFadeTransition::finishCallback);
  // Nor does a later fade-out, made by hand without a callback of its own.
  b->openSubState(make<CustomFadeTransition>(0.6, false));
  steps(kOutSteps + 5);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(FlxG::get_state(), b.get());
}

TEST_F(CustomFadeTransitionTest, AnotherOverlayOverTheFadeInRemovesItsBlocksAtOnce) {
  MusicBeatState::switchState(make<FadeScreen>());
  steps(kOutSteps + 1);
  FlxState* screen = FlxG::get_state();
  Ref<CustomFadeTransition> in(fade());
  ASSERT_TRUE(in);
  steps(10);
  screen->openSubState(make<FlxSubState>());
  step();
  EXPECT_NE(screen->subState.get(), in.get());
  EXPECT_TRUE(in->blocks.empty());
  EXPECT_TRUE(in->leTweens.empty());
}

TEST_F(CustomFadeTransitionTest, SkipFlagsSkipTheFadeOutAndTheFadeIn) {
  // skipNextTransIn: no fade-out, the flag is cleared, the next screen
  // still fades in.
  FlxTransitionableState::skipNextTransIn = true;
  auto next = make<FadeScreen>();
  MusicBeatState::switchState(next);
  EXPECT_FALSE(FlxTransitionableState::skipNextTransIn);
  step();
  EXPECT_EQ(FlxG::get_state(), next.get());
  ASSERT_NE(fade(), nullptr);
  EXPECT_TRUE(fade()->isTransIn);

  // Both flags: neither fade.
  steps(kInSteps + 2);
  FlxTransitionableState::skipNextTransIn = true;
  FlxTransitionableState::skipNextTransOut = true;
  auto last = make<FadeScreen>();
  MusicBeatState::switchState(last);
  step();
  EXPECT_EQ(FlxG::get_state(), last.get());
  EXPECT_EQ(fade(), nullptr);
  EXPECT_FALSE(FlxTransitionableState::skipNextTransOut);
}

TEST_F(CustomFadeTransitionTest, NextCameraTakesTheBlocksOnceAndIsCleared) {
  auto other = make<FlxCamera>(0, 0, 1280, 720);
  CustomFadeTransition::nextCamera = other;
  auto on = make<CustomFadeTransition>(0.6, false);
  ASSERT_TRUE(on->blocks[7]->get_cameras());
  EXPECT_EQ(on->blocks[7]->get_cameras()->size(), 1u);
  EXPECT_EQ(on->blocks[7]->get_cameras()->front(), other);
  EXPECT_EQ(CustomFadeTransition::nextCamera, nullptr);
  auto plain = make<CustomFadeTransition>(0.6, false);
  const FlxCameraListRef drawnOn = plain->blocks[7]->get_cameras();
  EXPECT_TRUE(!drawnOn || drawnOn->empty() || drawnOn->front() != other);
  on->destroy();
  plain->destroy();
}

}  // namespace
