// The transitionable state inside a running game: when its in- and
// out-transitions open, how a switch is held back while leaving (refused
// while leaving, first target wins, accepted once finished), the skip flags,
// and what `destroy` leaves.

#include "engine/addons/transition/FlxTransitionableState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "TransitionTestEnv.h"
#include "tests/fixtures/TraceCapture.h"
#include "engine/FlxGame.h"
#include "engine/addons/transition/Transition.h"
#include "engine/addons/transition/TransitionData.h"
#include "engine/addons/transition/TransitionFade.h"
#include "runtime/Reflect.h"

using namespace transitiontest;

namespace {

// A screen that notes its creation under its name.
class Screen : public FlxTransitionableState {
 public:
  Screen(std::string n, Ref<TransitionData> in = nullptr, Ref<TransitionData> out = nullptr,
         std::vector<std::string>* log = nullptr)
      : FlxTransitionableState(std::move(in), std::move(out)), name(std::move(n)), log(log) {}
  void create() override {
    if (log) log->push_back("create " + name);
    FlxTransitionableState::create();
  }
  std::string name;
  std::vector<std::string>* log;
};

class FlxTransitionableStateTest : public TransitionTestEnv {
 protected:
  // Starts the game on a screen "A" with the records given.
  Screen& startOn(Ref<TransitionData> in, Ref<TransitionData> out = nullptr) {
    firstState = [this, in, out] { return Ref<FlxState>(make<Screen>("A", in, out, &log)); };
    startGame();
    return current();
  }
  Screen& current() { return *static_cast<Screen*>(FlxG::get_state()); }
  Ref<FlxState> requested() const { return game->_requestedState; }
  static Ref<TransitionData> fade(double duration, uint32_t color = 0xFFFF0000u) {
    return make<TransitionData>(std::string("fade"), color, duration);
  }
  Ref<Screen> screen(const std::string& name) { return make<Screen>(name, nullptr, nullptr, &log); }

  std::vector<std::string> log;
};

// Whether a state has asked for a sub-state change not yet made.
bool resetAsked(FlxState& s) { return s._requestSubStateReset; }

}  // namespace

TEST_F(FlxTransitionableStateTest, WithoutATransitionSwitchesAreAcceptedAtOnce) {
  // No records (the defaults are null), and a record of type "none".
  const Ref<TransitionData> records[] = {nullptr, make<TransitionData>(std::string("none"))};
  for (const Ref<TransitionData>& record : records) {
    SCOPED_TRACE(record ? "type none" : "no record");
    FlxTransitionableState::skipNextTransIn = true;
    Screen& a = startOn(record, record);
    EXPECT_FALSE(a.get_hasTransIn());
    EXPECT_FALSE(a.get_hasTransOut());
    EXPECT_FALSE(a.subState);
    EXPECT_FALSE(resetAsked(a));
    // The skip flag is neither read nor cleared.
    EXPECT_TRUE(FlxTransitionableState::skipNextTransIn);
    auto b = screen("B");
    FlxG::switchState(b);
    EXPECT_EQ(requested(), b);
    EXPECT_FALSE(a._exiting);
    frames(1);
    EXPECT_EQ(FlxG::get_state(), b.get());
    dropGame();
    resetStatics();
    makeGame([this]() -> Ref<FlxState> { return firstState(); });
  }
}

TEST_F(FlxTransitionableStateTest, DefaultsAreSharedUnlessARecordIsGiven) {
  startGame();
  auto in = fade(1), out = fade(2), own = fade(3);
  FlxTransitionableState::defaultTransIn = in;
  FlxTransitionableState::defaultTransOut = out;
  auto withNone = make<FlxTransitionableState>();
  EXPECT_EQ(withNone->transIn, in);
  EXPECT_EQ(withNone->transOut, out);
  auto withOwn = make<FlxTransitionableState>(own);
  EXPECT_EQ(withOwn->transIn, own);
  EXPECT_EQ(withOwn->transOut, out);

  // A record with no type text at all counts as a transition.
  auto untyped = make<TransitionData>();
  untyped->type.reset();
  EXPECT_TRUE(make<FlxTransitionableState>(untyped)->get_hasTransIn());

  // The statics are reachable by name.
  Dynamic cls(&FlxTransitionableState::staticClass());
  EXPECT_TRUE(Reflect::field(cls, "defaultTransIn") == Dynamic(Ref<Object>(in)));
  Reflect::setField(cls, "skipNextTransOut", true);
  EXPECT_TRUE(FlxTransitionableState::skipNextTransOut);
}

TEST_F(FlxTransitionableStateTest, InTransitionUncoversTheNewScreenThenCloses) {
  Screen& a = startOn(fade(0.5));
  // Opened at the first update; the screen starts fully covered.
  auto* trans = dynamic_cast<Transition*>(a.subState.get());
  ASSERT_NE(trans, nullptr);
  // Held: the effect goes with its sub-state when that closes.
  Ref<TransitionFade> effect(dynamic_cast<TransitionFade*>(trans->_effect.get()));
  ASSERT_TRUE(effect);
  // One update step of 1/60 s into 0.5 s: alpha 1 − 1/30 of red over the
  // black background, everywhere.
  Ref<platform::BitmapData> covered = picture();
  ASSERT_TRUE(covered);
  for (auto [x, y] : {std::pair{0, 0}, std::pair{640, 360}, std::pair{1279, 719}}) {
    const uint32_t p = covered->getPixel32(x, y);
    EXPECT_NEAR(double((p >> 16) & 0xFF), 255 * (1 - 1.0 / 30), 1.5) << x << "," << y;
    EXPECT_EQ(p & 0xFFFF, 0u);
  }

  frames(40);  // 0.5 s of tween, the report, then the close
  EXPECT_FALSE(a.subState);
  EXPECT_TRUE(effect->finished);
  Ref<platform::BitmapData> shown = picture();
  EXPECT_NE(shown->getPixel32(640, 360), 0xFFFF0000u);
}

TEST_F(FlxTransitionableStateTest, SkipNextTransInOpensNothingAndClosesOnce) {
  FlxTransitionableState::skipNextTransIn = true;
  auto a = make<Screen>("A", fade(0.5));
  startGame();
  a->create();
  EXPECT_FALSE(FlxTransitionableState::skipNextTransIn);
  EXPECT_TRUE(resetAsked(*a));  // a close is asked for the next update
  a->tryUpdate(0.01);
  EXPECT_FALSE(a->subState);
  EXPECT_FALSE(resetAsked(*a));
}

TEST_F(FlxTransitionableStateTest, LeavingRefusesEverySwitchAndTheFirstTargetWins) {
  Screen& a = startOn(nullptr, fade(0.25, 0xFF0000FFu));
  auto b = screen("B"), c = screen("C");
  EXPECT_FALSE(a.switchTo(b.get()));
  EXPECT_TRUE(a._exiting);
  EXPECT_FALSE(a.transOutFinished);
  // Later requests, to the same or another screen, are refused too.
  FlxG::switchState(c);
  FlxG::switchState(b);
  EXPECT_EQ(requested().get(), &a);
  frames(1);
  auto* trans = dynamic_cast<Transition*>(a.subState.get());
  ASSERT_NE(trans, nullptr);
  // The covering starts clear and ends fully in the colour.
  EXPECT_NE(picture()->getPixel32(640, 360), 0xFF0000FFu);
  frames(15);  // the 0.25 s tween has ended
  EXPECT_EQ(picture()->getPixel32(640, 360), 0xFF0000FFu);
  frames(3);
  EXPECT_EQ(FlxG::get_state(), b.get());
  EXPECT_EQ(log, (std::vector<std::string>{"create A", "create B"}));
}

TEST_F(FlxTransitionableStateTest, FinishedOutTransitionAcceptsAnyTarget) {
  Screen& a = startOn(nullptr, fade(0.1));
  Ref<Screen> held(&a);
  a.switchTo(screen("B").get());
  a.finishTransOut();  // as the effect does when it ends
  EXPECT_TRUE(a.transOutFinished);
  a.tryUpdate(0.01);  // leaving keeps the cover open
  EXPECT_TRUE(dynamic_cast<Transition*>(a.subState.get()));
  auto c = screen("C");
  EXPECT_TRUE(a.switchTo(c.get()));
}

TEST_F(FlxTransitionableStateTest, SkipNextTransOutSwitchesInTheSameCall) {
  Screen& a = startOn(nullptr, fade(5));
  FlxTransitionableState::skipNextTransOut = true;
  auto b = screen("B");
  FlxG::switchState(b);
  EXPECT_FALSE(FlxTransitionableState::skipNextTransOut);
  EXPECT_TRUE(a.transOutFinished);
  EXPECT_EQ(requested(), b);
  frames(1);
  EXPECT_EQ(FlxG::get_state(), b.get());
}

TEST_F(FlxTransitionableStateTest, ATypeWithNoEffectHoldsNothingBack) {
  TraceCapture traces;
  auto odd = make<TransitionData>(std::string("wipe"));
  Screen& a = startOn(odd, odd);
  EXPECT_TRUE(traces.mentions("\"wipe\" has no effect"));
  EXPECT_TRUE(a.get_hasTransIn());
  EXPECT_FALSE(a.subState);
  auto b = screen("B");
  FlxG::switchState(b);
  EXPECT_EQ(requested(), b);
  frames(1);
  EXPECT_EQ(FlxG::get_state(), b.get());
}

TEST_F(FlxTransitionableStateTest, DestroyDropsReferencesButNotTheRecords) {
  startGame();
  auto in = fade(0.2), out = fade(0.2);
  auto a = make<Screen>("A", in, out);
  a->transitionOut([] {});
  a->destroy();
  EXPECT_FALSE(a->transIn);
  EXPECT_FALSE(a->transOut);
  EXPECT_FALSE(a->_onExit);
  // The records still serve another state.
  ASSERT_TRUE(in->direction);
  ASSERT_TRUE(in->region);
  auto next = make<Screen>("B", in, out);
  next->create();
  next->tryUpdate(0.01);
  EXPECT_TRUE(dynamic_cast<Transition*>(next->subState.get()));
}

TEST_F(FlxTransitionableStateTest, ASwitchBeforeTheInTransitionOpensStopsItsFade) {
  startGame();
  auto a = make<Screen>("A", fade(0.5), fade(0.5));
  const size_t before = FlxTween::globalManager->_tweens.size();
  a->create();  // the in-transition's fade starts; its sub-state is only requested
  EXPECT_EQ(FlxTween::globalManager->_tweens.size(), before + 1);
  EXPECT_FALSE(a->switchTo(screen("B").get()));  // the out-transition replaces the request
  a->tryUpdate(0.01);
  ASSERT_TRUE(dynamic_cast<Transition*>(a->subState.get()));
  // Only the out-transition's fade runs on.
  EXPECT_EQ(FlxTween::globalManager->_tweens.size(), before + 1);
}

TEST_F(FlxTransitionableStateTest, AFadeWithNoLengthCoversAtOnceAndTheScreenIsLeft) {
  // A fade shorter than one frame, and durations a record may be given by
  // content: none of them may hold the screen for ever.
  for (const double duration : {0.01, 0.0, std::nan(""), -1.0, double(INFINITY)}) {
    SCOPED_TRACE(duration);
    log.clear();
    const Ref<TransitionData> record = fade(duration, 0xFF00FF00u);
    Screen& a = startOn(record, record);
    // Entering uncovers at once and closes.
    frames(2);
    EXPECT_FALSE(a.subState);
    EXPECT_NE(picture()->getPixel32(640, 360), 0xFF00FF00u);
    auto b = screen("B");
    FlxG::switchState(b);
    EXPECT_TRUE(a._exiting);
    frames(1);
    ASSERT_TRUE(dynamic_cast<Transition*>(a.subState.get()));
    EXPECT_EQ(picture()->getPixel32(640, 360), 0xFF00FF00u);
    frames(3);
    EXPECT_EQ(FlxG::get_state(), b.get());
    EXPECT_EQ(log, (std::vector<std::string>{"create A", "create B"}));
    dropGame();
    resetStatics();
    makeGame([this]() -> Ref<FlxState> { return firstState(); });
  }
}

TEST_F(FlxTransitionableStateTest, ALoopingFadeStopsWhenItsTransitionCloses) {
  // Tween options that never end a run of their own: the in-transition
  // still closes after its first run, and its fade stops with it.
  for (const int32_t type : {FlxTween::LOOPING, FlxTween::PINGPONG, FlxTween::PERSIST}) {
    SCOPED_TRACE(type);
    const Ref<TransitionData> record = fade(0.1);
    record->tweenOptions->type = type;
    Screen& a = startOn(record);
    ASSERT_TRUE(a.subState);
    frames(12);  // 0.1 s of tween, the report, then the close
    EXPECT_FALSE(a.subState);
    EXPECT_TRUE(FlxTween::globalManager->_tweens.empty());
    dropGame();
    resetStatics();
    makeGame([this]() -> Ref<FlxState> { return firstState(); });
  }
}
