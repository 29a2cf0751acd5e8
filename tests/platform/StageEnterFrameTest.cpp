// "enterFrame" broadcast of the stage: who gets it, in which order, and what
// happens when listeners or the display list change while it runs.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Shape.h"
#include "platform/Sprite.h"
#include "platform/Stage.h"

using namespace platform;

namespace {

// Records the names of the objects that received "enterFrame"; a listener
// may also run an action (once) when it is called.
class FrameLog {
 public:
  void listen(DisplayObject& o, std::string name, std::function<void()> action = nullptr) {
    o.addEventListener(Event::ENTER_FRAME, Listener::fromCallable(&o, [this, name, action](Event&) mutable {
      calls.push_back(name);
      if (action) std::exchange(action, nullptr)();
    }));
  }
  static void stopListening(DisplayObject& o) {
    o.removeEventListener(Event::ENTER_FRAME, Listener::fromCallable(&o, [](Event&) {}));
  }
  // The names called by one broadcast.
  std::vector<std::string> frame(Stage& stage) {
    calls.clear();
    stage.broadcastEnterFrame();
    return calls;
  }

  std::vector<std::string> calls;
};

using Names = std::vector<std::string>;

}  // namespace

TEST(StageEnterFrameTest, StageFirstThenListenersInDisplayListOrder) {
  // stage
  // ├─ a
  // │  ├─ a1
  // │  └─ a2
  // │     └─ a2x
  // └─ b
  //    └─ b1
  auto stage = make<Stage>(100, 100);
  auto a = make<Sprite>(), a1 = make<Sprite>(), a2 = make<Sprite>(), b = make<Sprite>(), b1 = make<Sprite>();
  auto a2x = make<Shape>();
  FrameLog log;
  // Listeners are added in an order unrelated to the tree, some before and
  // some after the objects come onto the stage.
  log.listen(*b1, "b1");
  log.listen(*a2, "a2");
  stage->addChild(a);
  stage->addChild(b);
  a->addChild(a1);
  a->addChild(a2);
  a2->addChild(a2x);
  b->addChild(b1);
  log.listen(*a2x, "a2x");
  log.listen(*stage, "stage");
  log.listen(*a, "a");
  log.listen(*a1, "a1");
  EXPECT_EQ(log.frame(*stage), (Names{"stage", "a", "a1", "a2", "a2x", "b1"}));

  // Reordering children anywhere reorders the broadcast.
  stage->setChildIndex(b.get(), 0);
  a->setChildIndex(a2.get(), 0);
  EXPECT_EQ(log.frame(*stage), (Names{"stage", "b1", "a", "a2", "a2x", "a1"}));
  // A listener added to an object in the middle takes its place in the tree.
  log.listen(*b, "b");
  EXPECT_EQ(log.frame(*stage), (Names{"stage", "b", "b1", "a", "a2", "a2x", "a1"}));
  // Moving a subtree under another parent moves its listeners with it.
  b1->addChild(a2);
  EXPECT_EQ(log.frame(*stage), (Names{"stage", "b", "b1", "a2", "a2x", "a", "a1"}));
  // Each object once per frame, whatever happened to it before.
  stage->removeChild(a.get());
  stage->addChild(a);
  stage->addChild(a);
  EXPECT_EQ(log.frame(*stage), (Names{"stage", "b", "b1", "a2", "a2x", "a", "a1"}));
}

TEST(StageEnterFrameTest, OnlyObjectsOnTheStageThatListen) {
  auto stage = make<Stage>(100, 100);
  auto holder = make<Sprite>(), quiet = make<Sprite>();
  auto loud = make<Shape>(), offStage = make<Shape>();
  FrameLog log;
  log.listen(*loud, "loud");
  log.listen(*offStage, "offStage");
  holder->addChild(quiet);
  quiet->addChild(loud);
  EXPECT_EQ(log.frame(*stage), Names{});  // the subtree is not on the stage yet
  stage->addChild(holder);
  EXPECT_EQ(log.frame(*stage), Names{"loud"});
  // Leaving the stage with an ancestor stops it; coming back resumes it.
  stage->removeChild(holder.get());
  EXPECT_EQ(log.frame(*stage), Names{});
  stage->addChild(holder);
  EXPECT_EQ(log.frame(*stage), Names{"loud"});
  // The last listener gone: nothing more.
  FrameLog::stopListening(*loud);
  EXPECT_EQ(log.frame(*stage), Names{});
  EXPECT_EQ(offStage->stage(), nullptr);
}

TEST(StageEnterFrameTest, ChangesDuringTheBroadcast) {
  struct Case {
    const char* what;
    // Builds the scene on `stage` (objects a, b, c already on it, listening
    // as "a", "b", "c") and returns the action "a" runs on its first call.
    std::function<std::function<void()>(Stage&, Sprite& a, Sprite& b, Sprite& c, FrameLog&)> act;
    Names first, second;
  };
  const std::vector<Case> cases = {
      {"a later object leaves the stage before its turn",
       [](Stage& s, Sprite&, Sprite& b, Sprite&, FrameLog&) { return [&s, &b] { s.removeChild(&b); }; },
       {"a", "c"}, {"a", "c"}},
      {"a later object stops listening before its turn",
       [](Stage&, Sprite&, Sprite& b, Sprite&, FrameLog&) { return [&b] { FrameLog::stopListening(b); }; },
       {"a", "c"}, {"a", "c"}},
      {"an object stops listening during its own call",
       [](Stage&, Sprite& a, Sprite&, Sprite&, FrameLog&) { return [&a] { FrameLog::stopListening(a); }; },
       {"a", "b", "c"}, {"b", "c"}},
      {"an earlier object leaves the stage after its turn",
       [](Stage& s, Sprite& a, Sprite&, Sprite&, FrameLog&) { return [&s, &a] { s.removeChild(&a); }; },
       {"a", "b", "c"}, {"b", "c"}},
      {"a listening object joins: it waits for the next frame",
       [](Stage& s, Sprite&, Sprite&, Sprite&, FrameLog& log) {
         return [&s, &log] {
           auto late = make<Sprite>();
           log.listen(*late, "late");
           s.addChildAt(late, 0);
         };
       },
       {"a", "b", "c"}, {"late", "a", "b", "c"}},
      {"a quiet object starts listening: it waits for the next frame",
       [](Stage&, Sprite&, Sprite& b, Sprite&, FrameLog& log) {
         return [&b, &log] {
           auto inner = make<Sprite>();
           b.addChild(inner);
           log.listen(*inner, "inner");
         };
       },
       {"a", "b", "c"}, {"a", "b", "inner", "c"}},
      {"a later object leaves and comes back: it waits for the next frame",
       [](Stage& s, Sprite&, Sprite& b, Sprite&, FrameLog&) {
         return [&s, &b] {
           Ref<DisplayObject> keep(&b);
           s.removeChild(&b);
           s.addChild(keep);
         };
       },
       {"a", "c"}, {"a", "c", "b"}},
      {"children are reordered: the order changes from the next frame",
       [](Stage& s, Sprite&, Sprite&, Sprite& c, FrameLog&) { return [&s, &c] { s.setChildIndex(&c, 0); }; },
       {"a", "b", "c"}, {"c", "a", "b"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    auto stage = make<Stage>(100, 100);
    auto a = make<Sprite>(), b = make<Sprite>(), c = make<Sprite>();
    stage->addChild(a);
    stage->addChild(b);
    stage->addChild(c);
    FrameLog log;
    log.listen(*a, "a", k.act(*stage, *a, *b, *c, log));
    log.listen(*b, "b");
    log.listen(*c, "c");
    EXPECT_EQ(log.frame(*stage), k.first);
    EXPECT_EQ(log.frame(*stage), k.second);
  }
}

TEST(StageEnterFrameTest, StageListenersRunFirstAndWhatTheyAddRunsInTheSameFrame) {
  auto stage = make<Stage>(100, 100);
  auto early = make<Sprite>();
  FrameLog log;
  log.listen(*early, "early");
  log.listen(*stage, "stage", [&] { stage->addChild(early); });
  EXPECT_EQ(log.frame(*stage), (Names{"stage", "early"}));
  EXPECT_EQ(log.frame(*stage), (Names{"stage", "early"}));
}

TEST(StageEnterFrameTest, WeakListenerWhoseOwnerIsGoneIsNotCalled) {
  auto stage = make<Stage>(100, 100);
  auto o = make<Sprite>();
  stage->addChild(o);
  int calls = 0;
  {
    auto owner = make<Sprite>();
    o->addEventListener(Event::ENTER_FRAME,
                        Listener::fromCallable(owner.get(), owner.get(), [&](Event&) { ++calls; }), false, 0,
                        true);
    stage->broadcastEnterFrame();
    EXPECT_EQ(calls, 1);
  }
  stage->broadcastEnterFrame();
  stage->broadcastEnterFrame();
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(o->hasEventListener(Event::ENTER_FRAME));
  // A new listener on the same object is heard again.
  FrameLog log;
  log.listen(*o, "o");
  EXPECT_EQ(log.frame(*stage), Names{"o"});
}

TEST(StageEnterFrameTest, ObjectsOutliveTheirStage) {
  auto o = make<Sprite>();
  auto child = make<Shape>();
  o->addChild(child);
  FrameLog log;
  log.listen(*o, "o");
  log.listen(*child, "child");
  {
    auto first = make<Stage>(100, 100);
    first->addChild(o);
    EXPECT_EQ(log.frame(*first), (Names{"o", "child"}));
  }
  EXPECT_EQ(o->stage(), nullptr);
  auto second = make<Stage>(100, 100);
  second->addChild(o);
  EXPECT_EQ(log.frame(*second), (Names{"o", "child"}));
  // Removing listeners after the stage is gone is harmless too.
  second->removeChild(o.get());
  FrameLog::stopListening(*child);
  EXPECT_EQ(log.frame(*second), Names{});
}
