/*
 * Tests the order in which listeners run, what cuts a dispatch short, and how long listeners live.
 * Listeners append to a shared log, and a test compares the whole log, so a missing, extra or
 * misplaced call fails. Plain EventDispatchers cover the rules of a single object, and Sprite
 * trees cover the way down to the target and back up. A listener is recognised by the function and
 * object it was built from, or by the address given to fromCallable, and both adding and removing
 * depend on that.
 */
#include "platform/EventDispatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/KeyboardEvent.h"
#include "platform/Sprite.h"

using namespace platform;

namespace {

// Gives tests real member functions to bind, one taking any Event and one only a KeyboardEvent.
// The log is a borrowed pointer and must outlive the Recorder.
struct Recorder : Object {
  std::vector<std::string>* log;
  std::string name;
  Recorder(std::vector<std::string>* l, std::string n) : log(l), name(std::move(n)) {}
  void onEvent(Event&) { log->push_back(name); }
  void onKey(KeyboardEvent& e) { log->push_back(name + ":" + std::to_string(e.keyCode)); }
};

// Builds a listener that logs its name and then runs extra, so the entry is there even when extra
// stops the event. The id address is the listener's identity: two listeners on one dispatcher need
// different ids. The log is captured by reference and must outlive the listener.
Listener record(std::vector<std::string>& log, const void* id, std::string name,
                std::function<void(Event&)> extra = nullptr) {
  return Listener::fromCallable(id, [&log, name, extra](Event& e) {
    log.push_back(name);
    if (extra) extra(e);
  });
}

}  // namespace

TEST(EventDispatcherTest, PriorityThenRegistrationOrder) {
  auto d = make<EventDispatcher>();
  std::vector<std::string> log;
  int ids[4];
  d->addEventListener("x", record(log, &ids[0], "a0"));
  // The third argument chooses the capture phase and the fourth is the priority. Higher runs
  // first, 0 is the default, and equal priorities keep the order of registration, as a0 and c0
  // show.
  d->addEventListener("x", record(log, &ids[1], "b5"), false, 5);
  d->addEventListener("x", record(log, &ids[2], "c0"));
  d->addEventListener("x", record(log, &ids[3], "d-1"), false, -1);
  auto e = make<Event>("x");
  d->dispatchEvent(*e);
  EXPECT_EQ(log, (std::vector<std::string>{"b5", "a0", "c0", "d-1"}));
}

TEST(EventDispatcherTest, StopImmediatePropagationWithholdsLaterListeners) {
  auto parent = make<Sprite>();
  auto child = make<Sprite>();
  parent->addChild(child);
  std::vector<std::string> log;
  int ids[4];
  child->addEventListener("keyDown", record(log, &ids[0], "first", [](Event& e) { e.stopImmediatePropagation(); }));
  child->addEventListener("keyDown", record(log, &ids[1], "second"));
  parent->addEventListener("keyDown", record(log, &ids[2], "parent"));
  auto e = make<KeyboardEvent>("keyDown", true, true, 0, 9);
  child->dispatchEvent(*e);
  // The event bubbles, so the empty place of "parent" in the log shows that the stop also ends the
  // climb, not just the calls on this object.
  EXPECT_EQ(log, (std::vector<std::string>{"first"}));

  // stopPropagation lets the same object's listeners finish, stops bubbling.
  log.clear();
  auto d = make<Sprite>();
  parent->addChild(d);
  d->addEventListener("keyDown", record(log, &ids[0], "one", [](Event& ev) { ev.stopPropagation(); }));
  d->addEventListener("keyDown", record(log, &ids[1], "two"));
  auto e2 = make<KeyboardEvent>("keyDown", true, true, 0, 9);
  d->dispatchEvent(*e2);
  EXPECT_EQ(log, (std::vector<std::string>{"one", "two"}));
}

TEST(EventDispatcherTest, CaptureTargetBubblePhases) {
  auto root = make<Sprite>();
  auto mid = make<Sprite>();
  auto leaf = make<Sprite>();
  root->addChild(mid);
  mid->addChild(leaf);
  std::vector<std::string> log;
  std::vector<EventPhase> phases;
  int ids[5];
  auto phaseRec = [&](const char* n) {
    // n is copied because it is a parameter of the outer lambda and is gone once that returns; the
    // log and phases belong to the test and can be referenced.
    return [&, n](Event& e) {
      log.push_back(n);
      phases.push_back(e.eventPhase());
    };
  };
  // The last argument, true, registers for the way down. Root and mid are registered once for each
  // direction, under separate ids.
  root->addEventListener("ping", Listener::fromCallable(&ids[0], phaseRec("root-capture")), true);
  mid->addEventListener("ping", Listener::fromCallable(&ids[1], phaseRec("mid-capture")), true);
  leaf->addEventListener("ping", Listener::fromCallable(&ids[2], phaseRec("leaf")));
  mid->addEventListener("ping", Listener::fromCallable(&ids[3], phaseRec("mid-bubble")));
  root->addEventListener("ping", Listener::fromCallable(&ids[4], phaseRec("root-bubble")));

  auto bubbling = make<Event>("ping", true);
  leaf->dispatchEvent(*bubbling);
  EXPECT_EQ(log, (std::vector<std::string>{"root-capture", "mid-capture", "leaf", "mid-bubble", "root-bubble"}));
  EXPECT_EQ(phases, (std::vector<EventPhase>{EventPhase::Capturing, EventPhase::Capturing, EventPhase::AtTarget,
                                             EventPhase::Bubbling, EventPhase::Bubbling}));
  EXPECT_EQ(bubbling->target(), leaf.get());

  log.clear();
  auto flat = make<Event>("ping", false);
  leaf->dispatchEvent(*flat);
  // A non-bubbling event still passes through the ancestors' capture listeners; only the way back
  // up is left out.
  EXPECT_EQ(log, (std::vector<std::string>{"root-capture", "mid-capture", "leaf"}));
}

TEST(EventDispatcherTest, ListenerIdentityIsFunctionAndBoundObject) {
  std::vector<std::string> log;
  auto a = make<Recorder>(&log, "a");
  auto b = make<Recorder>(&log, "b");
  auto d = make<EventDispatcher>();
  d->addEventListener("x", Listener(a.get(), &Recorder::onEvent));
  d->addEventListener("x", Listener(a.get(), &Recorder::onEvent));  // same pair: kept once
  d->addEventListener("x", Listener(b.get(), &Recorder::onEvent));  // other object: a second listener
  auto e = make<Event>("x");
  d->dispatchEvent(*e);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));

  log.clear();
  // No listener value has to be stored for removal: one newly built from the same object and
  // function compares equal.
  d->removeEventListener("x", Listener(a.get(), &Recorder::onEvent));  // a freshly built value
  d->dispatchEvent(*e);
  EXPECT_EQ(log, (std::vector<std::string>{"b"}));
  // Removing with the wrong phase does nothing.
  d->removeEventListener("x", Listener(b.get(), &Recorder::onEvent), true);
  // The listener for b was added for the target and bubble phases, so the removal for capture
  // found no match and it is still registered.
  EXPECT_TRUE(d->hasEventListener("x"));
}

TEST(EventDispatcherTest, StrongListenersKeepTheirObjectWeakOnesDoNot) {
  std::vector<std::string> log;
  auto d = make<EventDispatcher>();
  // Weak handles watch the lifetimes without extending them, so what keeps an object alive after
  // the block is the dispatcher alone.
  Weak<Recorder> strongWatch, weakWatch;
  {
    auto strong = make<Recorder>(&log, "strong");
    auto weak = make<Recorder>(&log, "weak");
    strongWatch = strong;
    weakWatch = weak;
    d->addEventListener("complete", Listener(strong.get(), &Recorder::onEvent));
    // The last argument, true, makes the dispatcher hold its object weakly.
    d->addEventListener("complete", Listener(weak.get(), &Recorder::onEvent), false, 0, true);
  }
  EXPECT_FALSE(strongWatch.expired());
  // The object is gone as soon as the block ends; the entry left in the dispatcher must then be
  // passed over instead of called.
  EXPECT_TRUE(weakWatch.expired());
  auto e = make<Event>("complete");
  d->dispatchEvent(*e);
  EXPECT_EQ(log, (std::vector<std::string>{"strong"}));
}

TEST(EventDispatcherTest, ChangesDuringDispatchAreSafe) {
  auto d = make<EventDispatcher>();
  std::vector<std::string> log;
  int ids[4];
  // Kept in a variable because the first listener needs the same identity to remove it during the
  // dispatch.
  Listener second = record(log, &ids[1], "second");
  d->addEventListener("x", record(log, &ids[0], "first", [&](Event&) {
    d->removeEventListener("x", second);
    d->addEventListener("x", record(log, &ids[2], "added"));
  }));
  d->addEventListener("x", second);
  auto e = make<Event>("x");
  d->dispatchEvent(*e);
  // A listener removed before its turn is not called, and one added during a dispatch waits for
  // the next.
  EXPECT_EQ(log, (std::vector<std::string>{"first"}));
  log.clear();
  d->dispatchEvent(*e);
  // The first listener adds "added" again in this round, but with the same id, so it is kept once
  // and logged once.
  EXPECT_EQ(log, (std::vector<std::string>{"first", "added"}));
}

TEST(EventDispatcherTest, TypedListenerSkipsOtherEventClasses) {
  std::vector<std::string> log;
  auto r = make<Recorder>(&log, "k");
  auto d = make<EventDispatcher>();
  // onKey takes a KeyboardEvent, so the listener has to check the class of the event before the
  // call; the type string alone proves nothing about it.
  d->addEventListener("keyDown", Listener(r.get(), &Recorder::onKey));
  auto plain = make<Event>("keyDown");
  d->dispatchEvent(*plain);  // not a keyboard event: skipped, no crash
  auto key = make<KeyboardEvent>("keyDown", true, false, 97, 65);
  d->dispatchEvent(*key);
  EXPECT_EQ(log, (std::vector<std::string>{"k:65"}));
}
