/*
 * Checks how a signal keeps its listener list: what counts as the same listener, one-shot
 * listeners, and what a listener may do to the list while a dispatch is walking it. Each test
 * builds its own signal, and its listeners append letters to a string or change a number, so the
 * final value shows which ones ran and, for strings, in what order. Several tests also read the
 * signal's handlers, pendingRemove and processingListeners members directly, so they depend on
 * that internal state as well as on the calls.
 */
#include "engine/util/FlxSignal.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/Error.h"

namespace {

struct Recorder : Object {
  std::string log;
  void a() { log += "A"; }
  void b() { log += "B"; }
  void c() { log += "C"; }
};

// Global because a plain function cannot capture state. It outlives each test, so a test that
// checks its value has to clear it first.
std::string gFree;
void freeListener() { gFree += "F"; }

TEST(FlxSignal, ListenersRunInOrderOnEveryDispatch) {
  FlxSignal s;
  Ref<Recorder> r = make<Recorder>();
  s.add({r.get(), &Recorder::a});
  s.add({r.get(), &Recorder::b});
  s.add({r.get(), &Recorder::c});
  s.dispatch();
  s.dispatch();
  EXPECT_EQ(r->log, "ABCABC");
  EXPECT_FALSE(s.processingListeners);
}

TEST(FlxSignal, IdentityOfMethodsFunctionsAndClosures) {
  FlxSignal s;
  Ref<Recorder> r = make<Recorder>();
  Ref<Recorder> other = make<Recorder>();
  // Same method on the same object: one listener.
  s.add({r.get(), &Recorder::a});
  s.add({r.get(), &Recorder::a});
  EXPECT_EQ(s.handlers.size(), 1u);
  EXPECT_TRUE(s.has({r.get(), &Recorder::a}));
  // Same method on another object, or another method: different listeners.
  EXPECT_FALSE(s.has({other.get(), &Recorder::a}));
  EXPECT_FALSE(s.has({r.get(), &Recorder::b}));
  // A function pointer is itself.
  s.add(&freeListener);
  s.add(&freeListener);
  EXPECT_EQ(s.handlers.size(), 2u);
  // Two closures with the same code are different; copies of one are the same.
  int n = 0;
  FlxSignal::Listener c1([&n] { ++n; });
  FlxSignal::Listener c2([&n] { ++n; });
  FlxSignal::Listener c1copy = c1;
  s.add(c1);
  s.add(c1copy);
  EXPECT_FALSE(s.has(c2));
  // One method, one function and c1; adding c1copy created no third kind of entry, so the dispatch
  // below raises n only once.
  EXPECT_EQ(s.handlers.size(), 3u);
  s.dispatch();
  EXPECT_EQ(n, 1);
  // One remove unregisters.
  s.remove({r.get(), &Recorder::a});
  EXPECT_FALSE(s.has({r.get(), &Recorder::a}));
  s.remove(c1copy);
  EXPECT_FALSE(s.has(c1));
  EXPECT_EQ(s.handlers.size(), 1u);
}

TEST(FlxSignal, NullListenersAreIgnored) {
  FlxSignal s;
  s.add(nullptr);
  s.addOnce(nullptr);
  s.remove(nullptr);
  EXPECT_FALSE(s.has(nullptr));
  EXPECT_TRUE(s.handlers.empty());
  // A null with a function pointer type, which is not the same type as the nullptr literal used
  // above.
  void (*none)() = nullptr;
  s.add(none);
  EXPECT_TRUE(s.handlers.empty());
}

TEST(FlxSignal, AddOnceRunsOnceAndMixingKindsIsAnError) {
  FlxSignal s;
  int n = 0;
  FlxSignal::Listener l([&n] { ++n; });
  s.addOnce(l);
  s.addOnce(l);  // same kind again: no change
  EXPECT_EQ(s.handlers.size(), 1u);
  EXPECT_THROW(
      {
        try {
          s.add(l);
        } catch (const Error& e) {
          EXPECT_STREQ(e.what(),
                       "You cannot addOnce() then add() the same listener without removing the "
                       "relationship first.");
          // Rethrown so that EXPECT_THROW still sees the Error after its text has been checked.
          throw;
        }
      },
      Error);
  EXPECT_TRUE(s.handlers[0]->dispatchOnce);  // existing handler unchanged
  s.dispatch();
  EXPECT_FALSE(s.has(l));
  s.dispatch();
  EXPECT_EQ(n, 1);

  // The one-shot handler is gone after its dispatch, so the same listener can now be registered as
  // the other kind.
  s.add(l);
  EXPECT_THROW(s.addOnce(l), Error);
  EXPECT_FALSE(s.handlers[0]->dispatchOnce);
}

TEST(FlxSignal, RemovalDuringDispatchIsDeferred) {
  FlxSignal s;
  std::string log;
  FlxSignal::Listener b([&] { log += "B"; });
  FlxSignal::Listener a([&] {
    log += "A";
    // Limits the removal to the first dispatch: there the log is "A", size 1, while in the second
    // it is already "ABA", size 3.
    if (log.size() > 1) return;
    s.remove(b);
    EXPECT_TRUE(s.has(b));  // still registered until the dispatch ends
  });
  s.add(a);
  s.add(b);
  s.dispatch();
  EXPECT_EQ(log, "AB");
  EXPECT_FALSE(s.has(b));
  EXPECT_TRUE(s.pendingRemove.empty());
  s.dispatch();
  EXPECT_EQ(log, "ABA");
}

TEST(FlxSignal, AdditionDuringDispatchIsCalledInTheSameDispatch) {
  FlxSignal s;
  std::string log;
  FlxSignal::Listener d([&] { log += "D"; });
  FlxSignal::Listener a([&] {
    log += "A";
    // Appended behind b while the walk is still at a, so the walk reaches it last: A, B, D.
    s.add(d);
  });
  FlxSignal::Listener b([&] { log += "B"; });
  s.add(a);
  s.add(b);
  s.dispatch();
  EXPECT_EQ(log, "ABD");
}

TEST(FlxSignal, SelfRemoveThenReAddLeavesItRemoved) {
  FlxSignal s;
  int n = 0;
  // Declared before it is assigned because the closure captures this variable by reference and
  // reads it only when it runs.
  FlxSignal::Listener self;
  self = FlxSignal::Listener([&] {
    ++n;
    s.remove(self);
    // The removal is still pending, so the listener counts as registered and this add changes
    // nothing; the end of the dispatch then removes it.
    s.add(self);
  });
  s.add(self);
  s.dispatch();
  EXPECT_EQ(n, 1);
  EXPECT_FALSE(s.has(self));
}

TEST(FlxSignal, RemoveAllDuringDispatchStopsIt) {
  FlxSignal s;
  std::string log;
  s.add(FlxSignal::Listener([&] {
    log += "A";
    s.removeAll();
  }));
  s.add(FlxSignal::Listener([&] { log += "B"; }));
  s.dispatch();
  EXPECT_EQ(log, "A");
  EXPECT_TRUE(s.handlers.empty());
}

TEST(FlxSignal, NestedDispatchCarriesOutAllDeferredRemovals) {
  FlxSignal s;
  std::string log;
  int depth = 0;
  FlxSignal::Listener c([&] { log += "C"; });
  FlxSignal::Listener b([&] { log += "B"; });
  FlxSignal::Listener a([&] {
    log += "A";
    // The outer call sees 0 and the nested one sees 1, so the recursion stops after one level.
    if (depth++ == 0) {
      s.remove(c);  // deferred by the outer dispatch
      s.dispatch();  // nested: runs A (depth 1), B, C; then removes C
      EXPECT_FALSE(s.processingListeners);
      EXPECT_FALSE(s.has(c));
      // The outer dispatch now removes at once.
      s.remove(b);
      EXPECT_FALSE(s.has(b));
    }
  });
  s.add(a);
  s.add(b);
  s.add(c);
  s.dispatch();
  // Outer A, nested A B C; the outer walk continues at index 1, which is past
  // the end of the shortened list [A].
  EXPECT_EQ(log, "AABC");
  EXPECT_EQ(s.handlers.size(), 1u);
}

TEST(FlxSignal, ListenerErrorEndsDispatch) {
  FlxSignal s;
  std::string log;
  FlxSignal::Listener b([&] { log += "B"; });
  s.add(FlxSignal::Listener([&] {
    s.remove(b);
    throw Error("boom");
  }));
  s.add(b);
  EXPECT_THROW(s.dispatch(), Error);
  EXPECT_EQ(log, "");
  // The exception skips the work at the end of the dispatch: the flag stays set and the deferred
  // removal of b is not carried out.
  EXPECT_TRUE(s.processingListeners);
  EXPECT_TRUE(s.has(b));
}

TEST(FlxSignal, TypedSignalsPassTheirArgumentsInOrder) {
  FlxTypedSignal<void(int, std::string)> s2;
  std::string got;
  s2.add([&](int n, std::string t) { got += std::to_string(n) + t + ";"; });
  s2.add([&](int n, std::string t) { got += t + std::to_string(n) + ";"; });
  s2.dispatch(7, "x");
  EXPECT_EQ(got, "7x;x7;");

  FlxTypedSignal<void(int, int, int, int)> s4;
  int sum = 0;
  // Each argument gets its own decimal place, so any swap would change the result from 1234.
  s4.add([&](int a, int b, int c, int d) { sum = a * 1000 + b * 100 + c * 10 + d; });
  s4.dispatch(1, 2, 3, 4);
  EXPECT_EQ(sum, 1234);
  static_assert(std::is_same_v<FlxSignal1<int>, FlxTypedSignal<void(int)>>);
}

TEST(FlxSignal, ListenerOnAGoneObjectIsSkipped) {
  FlxSignal s;
  Ref<Recorder> r = make<Recorder>();
  Recorder* raw = r.get();
  s.add({raw, &Recorder::a});
  r = nullptr;  // the object is deleted; the handler remains
  EXPECT_NO_THROW(s.dispatch());
  // Skipping a dead object does not unregister its handler.
  EXPECT_EQ(s.handlers.size(), 1u);
}

TEST(FlxSignal, DestroyedSignalIgnoresEverything) {
  FlxSignal s;
  int n = 0;
  FlxSignal::Listener l([&] {
    ++n;
    s.destroy();
  });
  FlxSignal::Listener m([&] { ++n; });
  s.add(l);
  s.add(m);
  s.dispatch();  // the first listener destroys the signal: the walk ends
  EXPECT_EQ(n, 1);
  EXPECT_TRUE(s.isDestroyed());
  s.add(m);
  EXPECT_FALSE(s.has(m));
  s.dispatch();
  EXPECT_EQ(n, 1);
}

TEST(FlxSignal, RemovedHandlerIsDestroyed) {
  FlxSignal s;
  gFree.clear();
  s.add(&freeListener);
  // This extra reference keeps the handler alive after the signal lets go of it, so its listener
  // can still be inspected.
  Ref<FlxSignalHandler> h = s.handlers[0];
  s.remove(&freeListener);
  EXPECT_FALSE(h->listener);
  s.dispatch();
  EXPECT_EQ(gFree, "");
}

}  // namespace
