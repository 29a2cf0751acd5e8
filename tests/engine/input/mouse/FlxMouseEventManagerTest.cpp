// Mouse callbacks of game objects, in a running game fed with real SDL
// events through the application's event pump.

#include "engine/input/mouse/FlxMouseEventManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../PointerTestEnv.h"
#include "engine/FlxSprite.h"
#include "engine/FlxState.h"
#include "engine/group/FlxTypedGroup.h"
#include "engine/math/FlxPoint.h"
#include "engine/tweens/FlxTween.h"
#include "engine/input/mouse/FlxMouseEvent.h"
#include "engine/system/frontEnds/PluginFrontEnd.h"
#include "engine/util/FlxTimer.h"
#include "platform/BitmapData.h"
#include "platform/geom/Rectangle.h"
#include "runtime/Reflect.h"

namespace {

using EventLog = std::vector<std::string>;

// Public: the table of reentrant actions below reaches into it.
class FlxMouseEventManagerTest : public PointerTestEnv {
 public:
  void SetUp() override {
    savedMaker = PluginFrontEnd::makeMouseEventManager;
    savedTweenMaker = PluginFrontEnd::makeTweenManager;
    FlxTween::initClass();
    FlxMouseEvent::initClass();
    startGame();
    step();  // the first state is created and a first pass has run
    manager = FlxMouseEvent::globalManager;
    ASSERT_TRUE(manager);
  }
  void TearDown() override {
    manager = nullptr;
    PointerTestEnv::TearDown();
    if (FlxMouseEvent::globalManager) FlxMouseEvent::globalManager->destroy();
    FlxMouseEvent::globalManager = nullptr;
    PluginFrontEnd::makeMouseEventManager = savedMaker;
    PluginFrontEnd::makeTweenManager = savedTweenMaker;
  }

  // A sprite of `w` × `h` opaque pixels at (x, y), added to the state.
  Ref<FlxSprite> sprite(double x, double y, int w = 40, int h = 40) {
    auto s = make<FlxSprite>(x, y);
    s->makeGraphic(w, h, 0xFF336699, true);
    FlxG::get_state()->add(s);
    return s;
  }

  FlxMouseEvent::Callback note(std::string what) {
    return [this, what](FlxObject*) { log.push_back(what); };
  }

  // Registers the object with every callback noting "<kind> <name>".
  void watch(FlxObject* o, const std::string& name, bool mouseChildren = false, bool pixelPerfect = false,
             FlxMouseEvent::Buttons buttons = {}) {
    manager->add(o, note("down " + name), note("up " + name), note("over " + name), note("out " + name),
                 mouseChildren, true, pixelPerfect, std::move(buttons));
    manager->setMouseClickCallback(o, note("click " + name));
    manager->setMouseDoubleClickCallback(o, note("double " + name));
  }

  // What the callbacks noted during one step (events pumped first).
  EventLog stepLog() {
    log.clear();
    step();
    return log;
  }
  EventLog clickAt(int x, int y) {
    pushButton(true, SDL_BUTTON_LEFT, x, y);
    EventLog a = stepLog();
    pushButton(false, SDL_BUTTON_LEFT, x, y);
    EventLog b = stepLog();
    a.insert(a.end(), b.begin(), b.end());
    return a;
  }

  PluginFrontEnd::PluginMaker savedMaker = nullptr;
  PluginFrontEnd::PluginMaker savedTweenMaker = nullptr;
  Ref<FlxMouseEventManager> manager;
  EventLog log;
};

}  // namespace

TEST_F(FlxMouseEventManagerTest, IsTheThirdPluginAndEmptiesBeforeEveryStateSwitch) {
  ASSERT_EQ(FlxG::plugins->list.size(), 3u);
  EXPECT_EQ(FlxG::plugins->list[0].get(), static_cast<FlxBasic*>(FlxTimer::globalManager.get()));
  EXPECT_EQ(FlxG::plugins->list[1].get(), static_cast<FlxBasic*>(FlxTween::globalManager.get()));
  EXPECT_EQ(FlxG::plugins->list[2].get(), static_cast<FlxBasic*>(manager.get()));
  auto a = sprite(10, 10);
  watch(a.get(), "A");
  pushMotion(20, 20);
  EXPECT_EQ(stepLog(), EventLog{"over A"});

  FlxG::switchState(make<FlxState>());
  step();
  EXPECT_TRUE(manager->_list.empty());
  EXPECT_TRUE(manager->_overList.empty());
  // The old registration is gone: nothing for it, not even its out.
  EXPECT_EQ(clickAt(20, 20), EventLog{});
  EXPECT_FALSE(manager->isObjectMouseEnabled(a.get()));
}

TEST_F(FlxMouseEventManagerTest, OverAndOutFollowThePointerAndTheObjectsVisibility) {
  auto a = sprite(10, 10);
  watch(a.get(), "A");
  EXPECT_EQ(stepLog(), EventLog{});
  pushMotion(20, 20);
  EXPECT_EQ(stepLog(), EventLog{"over A"});
  EXPECT_EQ(stepLog(), EventLog{});
  a->set_visible(false);
  EXPECT_EQ(stepLog(), EventLog{"out A"});
  EXPECT_EQ(stepLog(), EventLog{});  // no over while hidden
  a->set_visible(true);
  EXPECT_EQ(stepLog(), EventLog{"over A"});
  a->set_exists(false);
  EXPECT_EQ(stepLog(), EventLog{"out A"});
  a->set_exists(true);
  EXPECT_EQ(stepLog(), EventLog{"over A"});
  pushMotion(100, 100);
  EXPECT_EQ(stepLog(), EventLog{"out A"});
  // The left and top edges belong to the object, the right and bottom do not.
  pushMotion(10, 10);
  EXPECT_EQ(stepLog(), EventLog{"over A"});
  pushMotion(50, 30);
  EXPECT_EQ(stepLog(), EventLog{"out A"});
}

TEST_F(FlxMouseEventManagerTest, TheFirstHitStopsTheSearchUnlessItLetsEventsThrough) {
  struct Case {
    bool topLetsThrough;
    EventLog expected;
  };
  const Case cases[] = {
      {false, {"over Top", "down Top"}},
      {true, {"over Top", "over Below", "down Top", "down Below"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.topLetsThrough);
    manager->removeAll();
    auto below = sprite(10, 10), top = sprite(20, 20);
    watch(top.get(), "Top");
    watch(below.get(), "Below");
    manager->setObjectMouseChildren(top.get(), c.topLetsThrough);
    if (c.topLetsThrough) manager->setObjectMouseChildren(below.get(), true);
    manager->reorder();  // the topmost (drawn last) first
    pushMotion(30, 30);
    pushButton(true, SDL_BUTTON_LEFT, 30, 30);
    EXPECT_EQ(stepLog(), c.expected);
    pushButton(false, SDL_BUTTON_LEFT, 30, 30);
    pushMotion(200, 150);
    step();
  }
}

TEST_F(FlxMouseEventManagerTest, PixelPerfectTestsAskTheFramesAlpha) {
  // Left half transparent, right half opaque.
  auto s = make<FlxSprite>(10, 10);
  s->makeGraphic(40, 40, 0x00000000, true);
  s->get_pixels()->fillRect(platform::Rectangle(20, 0, 20, 40), 0xFFFF0000);
  FlxG::get_state()->add(s);
  struct Case {
    bool pixelPerfect;
    int x;
    bool hit;
  };
  const Case cases[] = {{true, 15, false}, {true, 45, true}, {false, 15, true}, {false, 45, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "pixelPerfect " << c.pixelPerfect << " x " << c.x);
    manager->removeAll();
    watch(s.get(), "S", false, c.pixelPerfect);
    pushMotion(c.x, 30);
    EXPECT_EQ(stepLog(), c.hit ? EventLog{"over S"} : EventLog{});
    pushMotion(200, 150);
    step();
  }
}

TEST_F(FlxMouseEventManagerTest, ClicksNeedTheReleaseOverTheObjectAndDoubleClicksASecondReleaseInTime) {
  auto a = sprite(10, 10);
  watch(a.get(), "A");
  pushMotion(20, 20);
  step();

  // Pressed over it, released elsewhere: down only.
  pushButton(true, SDL_BUTTON_LEFT, 20, 20);
  EXPECT_EQ(stepLog(), EventLog{"down A"});
  pushMotion(100, 100);
  pushButton(false, SDL_BUTTON_LEFT, 100, 100);
  EXPECT_EQ(stepLog(), (EventLog{"out A"}));
  pushMotion(20, 20);
  step();

  struct Case {
    int gapSteps;  // 20 ms each, between the two releases
    EventLog second;
  };
  const Case cases[] = {
      {20, {"down A", "up A", "click A", "double A"}},  // 400 ms
      {25, {"down A", "up A", "click A", "double A"}},  // 500 ms: still in time
      {30, {"down A", "up A", "click A"}},              // 600 ms
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gapSteps);
    for (int i = 0; i < 40; ++i) step();  // any earlier click has expired
    EXPECT_EQ(clickAt(20, 20), (EventLog{"down A", "up A", "click A"}));
    for (int i = 0; i < c.gapSteps - 2; ++i) step();
    EXPECT_EQ(clickAt(20, 20), c.second);
  }
  // A third click in a row starts a new pair.
  for (int i = 0; i < 40; ++i) step();
  clickAt(20, 20);
  EXPECT_EQ(clickAt(20, 20), (EventLog{"down A", "up A", "click A", "double A"}));
  EXPECT_EQ(clickAt(20, 20), (EventLog{"down A", "up A", "click A"}));
  EXPECT_EQ(clickAt(20, 20), (EventLog{"down A", "up A", "click A", "double A"}));
}

TEST_F(FlxMouseEventManagerTest, ListedButtonsTriggerDownAndUpWhileClicksStayOnTheLeftButton) {
  auto a = sprite(10, 10);
  watch(a.get(), "A", false, false, {-3});
  pushMotion(20, 20);
  step();
  pushButton(true, SDL_BUTTON_RIGHT, 20, 20);
  EXPECT_EQ(stepLog(), EventLog{"down A"});
  pushButton(false, SDL_BUTTON_RIGHT, 20, 20);
  EXPECT_EQ(stepLog(), EventLog{"up A"});
  EXPECT_EQ(clickAt(20, 20), EventLog{"click A"});

  // Two listed buttons pressed in one step: the callback twice.
  manager->setObjectMouseButtons(a.get(), {-1, -2, 7});
  pushButton(true, SDL_BUTTON_LEFT, 20, 20);
  pushButton(true, SDL_BUTTON_MIDDLE, 20, 20);
  EXPECT_EQ(stepLog(), (EventLog{"down A", "down A"}));
}

TEST_F(FlxMouseEventManagerTest, MoveAndWheelReachTheObjectsUnderThePointer) {
  auto a = sprite(10, 10);
  watch(a.get(), "A");
  manager->setMouseMoveCallback(a.get(), note("move A"));
  manager->setMouseWheelCallback(a.get(), note("wheel A"));
  pushMotion(20, 20);
  EXPECT_EQ(stepLog(), (EventLog{"over A", "move A"}));
  EXPECT_EQ(stepLog(), EventLog{});
  pushMotion(25, 20);
  pushWheel(2);
  EXPECT_EQ(stepLog(), (EventLog{"move A", "wheel A"}));
  // The camera scrolls under a still mouse: the world position moves.
  FlxG::camera->scroll->set(5, 0);
  EXPECT_EQ(stepLog(), EventLog{"move A"});
  pushWheel(-1);
  pushMotion(150, 150);
  EXPECT_EQ(stepLog(), EventLog{"out A"});
}

TEST_F(FlxMouseEventManagerTest, ADisabledMouseReportsOnlyOverAndOutEachOnce) {
  auto a = sprite(10, 10);
  watch(a.get(), "A");
  manager->setMouseMoveCallback(a.get(), note("move A"));
  manager->setMouseWheelCallback(a.get(), note("wheel A"));
  FlxG::get_mouse()->enabled = false;
  pushMotion(20, 20);
  pushButton(true, SDL_BUTTON_LEFT, 20, 20);
  pushWheel(1);
  EXPECT_EQ(stepLog(), EventLog{"over A"});
  pushButton(false, SDL_BUTTON_LEFT, 20, 20);
  EXPECT_EQ(stepLog(), EventLog{});  // still over: no second over, no up, no click
  EXPECT_EQ(stepLog(), EventLog{});
  pushMotion(150, 150);
  EXPECT_EQ(stepLog(), EventLog{"out A"});
  EXPECT_EQ(stepLog(), EventLog{});
  pushMotion(20, 20);
  EXPECT_EQ(stepLog(), EventLog{"over A"});
  // Enabled again over the object: it is already over, nothing repeats.
  FlxG::get_mouse()->enabled = true;
  EXPECT_EQ(stepLog(), EventLog{});
  pushMotion(150, 150);
  EXPECT_EQ(stepLog(), EventLog{"out A"});
}

TEST_F(FlxMouseEventManagerTest, ATouchPointHitsAsTheMouseDoes) {
  auto a = sprite(100, 60);
  watch(a.get(), "A");
  pushMotion(5, 5);
  step();
  // The window is 320 × 180: (0.375, 0.5) is (120, 90).
  pushFinger(SDL_FINGERDOWN, 7, 0.375f, 0.5f);
  EXPECT_EQ(stepLog(), EventLog{"over A"});
  pushFinger(SDL_FINGERUP, 7, 0.375f, 0.5f);
  EventLog after;
  for (int i = 0; i < 3; ++i) {
    EventLog part = stepLog();
    after.insert(after.end(), part.begin(), part.end());
  }
  EXPECT_EQ(after, EventLog{"out A"});
}

TEST_F(FlxMouseEventManagerTest, RegistryOperationsActOnTheFirstRegistration) {
  auto a = sprite(10, 10), b = sprite(10, 10), c = sprite(10, 10), stranger = make<FlxSprite>();
  manager->add(a.get());
  manager->add(b.get(), nullptr, nullptr, nullptr, nullptr, true);
  manager->add(c.get(), nullptr, nullptr, nullptr, nullptr, true);
  manager->add(a.get(), nullptr, nullptr, nullptr, nullptr, false, false);
  // Registrations letting events through go before the first such one.
  std::vector<FlxObject*> order;
  for (const auto& e : manager->_list) order.push_back(e->object.get());
  EXPECT_EQ(order, (std::vector<FlxObject*>{a.get(), c.get(), b.get(), a.get()}));
  EXPECT_EQ(manager->_list[0]->mouseButtons, FlxMouseEvent::Buttons{-1});
  EXPECT_EQ(manager->_list[0]->sprite.get(), a.get());

  EXPECT_TRUE(manager->isObjectMouseEnabled(a.get()));
  EXPECT_FALSE(manager->isObjectMouseEnabled(stranger.get()));
  EXPECT_TRUE(manager->isObjectMouseChildren(c.get()));
  EXPECT_FALSE(manager->isObjectMouseChildren(a.get()));
  // An object never registered has no children to let events through to;
  // asked by name, from a script, it answers false instead of failing.
  EXPECT_FALSE(manager->isObjectMouseChildren(stranger.get()));
  EXPECT_FALSE(FlxMouseEvent::isObjectMouseChildren(stranger.get()));
  const std::vector<Dynamic> strangerArg{Dynamic(Ref<Object>(stranger))};
  Dynamic byName;
  EXPECT_NO_THROW(byName = Reflect::callMethod(Dynamic(Ref<Object>(manager)), "isObjectMouseChildren", strangerArg));
  EXPECT_EQ(byName, Dynamic(false));
  // Taken out and put back by the same rule: before c, the first one that
  // lets events through.
  manager->setObjectMouseChildren(a.get(), true);
  order.clear();
  for (const auto& e : manager->_list) order.push_back(e->object.get());
  EXPECT_EQ(order, (std::vector<FlxObject*>{a.get(), c.get(), b.get(), a.get()}));
  EXPECT_TRUE(manager->_list[0]->mouseChildren);

  // Both registrations go, destroyed.
  Ref<FlxMouseEvent> first = manager->get(a.get());
  EXPECT_EQ(manager->remove(a.get()), a.get());
  EXPECT_EQ(manager->_list.size(), 2u);
  EXPECT_FALSE(first->object);
  EXPECT_EQ(manager->get(a.get()), nullptr);
  manager->setMouseDownCallback(stranger.get(), note("never"));  // ignored
  EXPECT_EQ(manager->_list.size(), 2u);
}

TEST_F(FlxMouseEventManagerTest, ReorderFollowsTheDrawingOrderTopmostFirst) {
  auto state = FlxG::get_state();
  auto a = sprite(10, 10), b = make<FlxSprite>(), c = make<FlxSprite>(), d = make<FlxSprite>();
  auto group = make<FlxGroup>();
  group->add(b);
  group->add(c);
  group->add(a);      // a second time, in a group
  group->add(group);  // inside itself
  state->add(group);
  manager->add(d.get(), nullptr, nullptr, note("over D"));  // not in the state
  manager->add(a.get(), nullptr, nullptr, nullptr, nullptr, true);
  manager->add(b.get());
  manager->add(c.get());
  manager->add(c.get());  // its second registration is dropped
  Ref<FlxMouseEvent> dEvent = manager->get(d.get());
  manager->reorder();
  std::vector<FlxObject*> order;
  for (const auto& e : manager->_list) order.push_back(e->object.get());
  // Walk: a, b, c (a already listed); reversed: c, b, a; then a (letting
  // events through) last.
  EXPECT_EQ(order, (std::vector<FlxObject*>{c.get(), b.get(), a.get()}));
  EXPECT_TRUE(dEvent->onMouseOver);  // left out, not destroyed
  EXPECT_EQ(FlxMouseEventManager::sortByMouseChildren(manager->_list[2].get(), manager->_list[0].get()), 1);
  EXPECT_EQ(FlxMouseEventManager::sortByMouseChildren(manager->_list[0].get(), manager->_list[2].get()), -1);
  EXPECT_EQ(FlxMouseEventManager::sortByMouseChildren(manager->_list[0].get(), manager->_list[1].get()), 0);
  // The group holds itself: let go of that hold so the group can be freed.
  group->clear();
}

// What a callback may do while the pass is calling back. Two registered
// sprites on one spot, both letting events through (A first in the
// registry), get over, then a left press, then its release, then an idle
// step; one action runs once, inside the named callback of A. Steps are
// separated by "|" in the expected notes.
namespace {
using T = FlxMouseEventManagerTest;
struct ReentryCase {
  const char* name;
  const char* when;  // "over", "down" or "click" of A
  std::function<void(T&, FlxSprite& a, FlxSprite& b)> act;
  EventLog expected;
};
const EventLog kBaseline{"over A", "over B", "|", "down A", "down B", "|", "up A", "up B", "click A", "click B", "|", "|"};

std::vector<ReentryCase> reentryCases() {
  return {
      {"Nothing", "down", [](T&, FlxSprite&, FlxSprite&) {}, kBaseline},
      {"RemoveItself", "down", [](T& t, FlxSprite& a, FlxSprite&) { t.manager->remove(&a); },
       {"over A", "over B", "|", "down A", "down B", "|", "up B", "click B", "|", "|"}},
      {"RemoveTheOther", "down", [](T& t, FlxSprite&, FlxSprite& b) { t.manager->remove(&b); },
       {"over A", "over B", "|", "down A", "|", "up A", "click A", "|", "|"}},
      {"DestroyItsObject", "down", [](T&, FlxSprite& a, FlxSprite&) { a.destroy(); },
       {"over A", "over B", "|", "down A", "down B", "|", "out A", "up B", "click B", "|", "|"}},
      {"DestroyTheOtherObject", "down", [](T&, FlxSprite&, FlxSprite& b) { b.destroy(); },
       {"over A", "over B", "|", "down A", "|", "out B", "up A", "click A", "|", "|"}},
      {"ClickRemovesTheOther", "click", [](T& t, FlxSprite&, FlxSprite& b) { t.manager->remove(&b); },
       {"over A", "over B", "|", "down A", "down B", "|", "up A", "up B", "click A", "|", "|"}},
      {"RegisterAThirdObjectOnTheSpot", "down",
       [](T& t, FlxSprite&, FlxSprite&) { t.watch(t.sprite(10, 10).get(), "C"); },
       {"over A", "over B", "|", "down A", "down B", "|", "over C", "up A", "up B", "up C", "click A", "click B", "|",
        "|"}},
      {"EmptyTheRegistry", "over", [](T& t, FlxSprite&, FlxSprite&) { t.manager->removeAll(); },
       {"over A", "|", "|", "|", "|"}},
      {"ClearTheRegistry", "down", [](T& t, FlxSprite&, FlxSprite&) { t.manager->clearRegistry(); },
       {"over A", "over B", "|", "down A", "|", "|", "|"}},
      {"DestroyTheManager", "down", [](T& t, FlxSprite&, FlxSprite&) { t.manager->destroy(); },
       {"over A", "over B", "|", "down A", "|", "|", "|"}},
      // A game whose state is gone stops updating.
      {"DestroyTheWholeState", "over", [](T&, FlxSprite&, FlxSprite&) { FlxG::get_state()->destroy(); },
       {"over A", "|", "|", "|", "|"}},
      {"Reorder", "over", [](T& t, FlxSprite&, FlxSprite&) { t.manager->reorder(); }, kBaseline},
      {"RunAPassFromInsideThePass", "down", [](T& t, FlxSprite&, FlxSprite&) { t.manager->update(0); }, kBaseline},
  };
}

class MouseEventReentry : public FlxMouseEventManagerTest, public ::testing::WithParamInterface<ReentryCase> {};
}  // namespace

TEST_P(MouseEventReentry, NothingDanglesAndNothingIsCalledTwice) {
  const ReentryCase& c = GetParam();
  Ref<FlxSprite> b = sprite(10, 10), a = sprite(10, 10);
  watch(b.get(), "B", true);
  watch(a.get(), "A", true);
  ASSERT_EQ(manager->_list.front()->object.get(), a.get());
  bool done = false;
  auto act = [&, a = a.get(), b = b.get()](FlxObject*) {
    if (done) return;
    done = true;
    c.act(*this, *a, *b);
  };
  auto chain = [&](FlxMouseEvent::Callback first) {
    return [first, act](FlxObject* o) {
      first(o);
      act(o);
    };
  };
  const std::string when = c.when;
  if (when == "over") manager->setMouseOverCallback(a.get(), chain(note("over A")));
  if (when == "down") manager->setMouseDownCallback(a.get(), chain(note("down A")));
  if (when == "click") manager->setMouseClickCallback(a.get(), chain(note("click A")));

  EventLog all;
  auto run = [&](EventLog part) {
    all.insert(all.end(), part.begin(), part.end());
    all.push_back("|");
  };
  pushMotion(20, 20);
  run(stepLog());
  pushButton(true, SDL_BUTTON_LEFT, 20, 20);
  run(stepLog());
  pushButton(false, SDL_BUTTON_LEFT, 20, 20);
  run(stepLog());
  run(stepLog());
  EXPECT_TRUE(done);
  EXPECT_EQ(all, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Actions, MouseEventReentry, ::testing::ValuesIn(reentryCases()),
                         [](const ::testing::TestParamInfo<ReentryCase>& info) { return std::string(info.param.name); });
