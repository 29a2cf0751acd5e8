/*
 * Checks the set of engine signals: two names are aliases of existing signals, the fourteen fields
 * hold separate objects, and writes by name must supply a signal of the matching kind. The last
 * test gets past that check by writing a handler list instead of a signal, and shows that dispatch
 * copes with handlers of another signature.
 */
#include "engine/system/frontEnds/SignalFrontEnd.h"

#include <gtest/gtest.h>

#include "runtime/Error.h"
#include "runtime/Reflect.h"

namespace {

TEST(SignalFrontEnd, AliasesAreTheSameSignals) {
  auto s = make<SignalFrontEnd>();
  EXPECT_EQ(s->get_stateSwitched(), s->preStateSwitch);
  EXPECT_EQ(s->get_gameStarted(), s->postGameStart);
  int n = 0;
  s->get_stateSwitched()->add([&] { ++n; });
  s->preStateSwitch->dispatch();
  EXPECT_EQ(n, 1);
  Dynamic self(s);
  EXPECT_EQ(Reflect::field(self, "stateSwitched").object(), s->preStateSwitch.get());
  EXPECT_EQ(Reflect::field(self, "gameStarted").object(), s->postGameStart.get());
  // An alias can be read by name but not assigned, even with a valid signal, so it cannot drift
  // away from the signal it stands for.
  EXPECT_THROW(Reflect::setField(self, "stateSwitched", Dynamic(s->postDraw)), Error);
}

TEST(SignalFrontEnd, FourteenDistinctSignalsWithTheirArguments) {
  auto s = make<SignalFrontEnd>();
  const FlxBaseSignal* all[] = {s->preStateSwitch.get(), s->postStateSwitch.get(), s->preStateCreate.get(),
                                s->gameResized.get(),    s->preGameReset.get(),    s->postGameReset.get(),
                                s->preGameStart.get(),   s->postGameStart.get(),   s->preUpdate.get(),
                                s->postUpdate.get(),     s->preDraw.get(),         s->postDraw.get(),
                                s->focusGained.get(),    s->focusLost.get()};
  for (size_t i = 0; i < 14; ++i) {
    ASSERT_NE(all[i], nullptr);
    // Comparing each entry with the earlier ones covers every pair once: 14 * 13 / 2 = 91
    // comparisons.
    for (size_t j = 0; j < i; ++j) EXPECT_NE(all[i], all[j]);
  }
  int w = 0, h = 0;
  s->gameResized->add([&](int32_t a, int32_t b) {
    w = a;
    h = b;
  });
  s->gameResized->dispatch(1280, 720);
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 720);
}

TEST(SignalFrontEnd, WritesByNameKeepASignalOfTheRightKind) {
  auto s = make<SignalFrontEnd>();
  Dynamic self(s);
  auto fresh = make<FlxSignal>();
  Reflect::setField(self, "preDraw", Dynamic(fresh));
  EXPECT_EQ(s->preDraw, fresh);
  // Null and a signal with other arguments are both rejected with an Error, and the fields keep
  // the signals they held.
  EXPECT_THROW(Reflect::setField(self, "preDraw", Dynamic()), Error);
  EXPECT_THROW(Reflect::setField(self, "gameResized", Dynamic(fresh)), Error);
  EXPECT_EQ(s->preDraw, fresh);
  ASSERT_TRUE(s->gameResized);
  // The signal's own fields are reachable too.
  s->preDraw->add([] {});
  Dynamic handlers = Reflect::getPath(self, "preDraw.handlers");
  EXPECT_EQ(handlers.length(), 1);
  EXPECT_FALSE(Reflect::getPath(self, "preDraw.processingListeners").boolValue());
}

TEST(SignalFrontEnd, HandlerMovedToASignalOfAnotherKindIsSkipped) {
  auto s = make<SignalFrontEnd>();
  int calls = 0;
  s->gameResized->add([&](int32_t, int32_t) { ++calls; });
  Dynamic self(s);
  // Copy the two-argument handler list into an argument-less signal by name.
  Reflect::setPath(self, "preDraw.handlers", Reflect::getPath(self, "gameResized.handlers"));
  // The copied handler expects two integers and this dispatch has none to give, so it is passed
  // over without an error. The source list still works: the dispatch on gameResized brings the
  // count to 1.
  s->preDraw->dispatch();
  EXPECT_EQ(calls, 0);
  s->gameResized->dispatch(1, 2);
  EXPECT_EQ(calls, 1);
}

}  // namespace
