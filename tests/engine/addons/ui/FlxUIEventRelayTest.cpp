// The widget event relay: an event reaches exactly one screen, the UI state
// nearest the top of the open chain (the deepest open state when it is one;
// plain overlays over it pass the event through); requests and focus go the
// same way. The states are opened by a running game, frame by frame.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../GameOnStage.h"
#include "../../state/StateTestEnv.h"
#include "UITestEnv.h"
#include "engine/FlxSprite.h"
#include "engine/addons/ui/FlxUI.h"
#include "engine/addons/ui/FlxUIGroup.h"
#include "runtime/Reflect.h"

using namespace uitest;

namespace {

// The kinds of screen a chain is made of.
enum class Kind { UI, Plain };

class FlxUIEventRelayTest : public ::testing::Test, public GameOnStage {
 protected:
  void SetUp() override {
    initEngineObjects();
    statetest::useScratchHome();
  }
  void TearDown() override {
    dropGame();
    FlxG::shutdown();
  }

  // A running game whose current state is of the first kind, with sub-states
  // of the following kinds opened one over the other. Returns the event log
  // of each UI screen in the chain (null for plain ones).
  std::vector<EventLog*> openChain(const std::vector<Kind>& kinds) {
    std::vector<EventLog*> logs;
    Kind first = kinds.front();
    makeGame([first]() -> Ref<FlxState> {
      if (first == Kind::UI) return make<UIScreen>("state");
      return make<FlxState>();
    });
    start();
    frame(17);
    FlxState* top = FlxG::get_state();
    logs.push_back(dynamic_cast<EventLog*>(top));
    for (size_t i = 1; i < kinds.size(); ++i) {
      Ref<FlxSubState> sub;
      if (kinds[i] == Kind::UI) {
        sub = make<UISubScreen>("sub" + std::to_string(i));
      } else {
        sub = make<FlxSubState>();
      }
      top->openSubState(sub);
      frame(17);
      EXPECT_EQ(top->subState, sub);
      logs.push_back(dynamic_cast<EventLog*>(sub.get()));
      top = sub.get();
    }
    return logs;
  }
};

}  // namespace

TEST_F(FlxUIEventRelayTest, AnEventReachesOnlyTheUIStateNearestTheTopOfTheChain) {
  struct Case {
    const char* what;
    std::vector<Kind> chain;
    int receiver;  // index in the chain, -1 for none
  };
  const Case cases[] = {
      {"a UI state alone", {Kind::UI}, 0},
      {"a UI sub-state over a UI state", {Kind::UI, Kind::UI}, 1},
      {"a plain sub-state (a fade) over a UI state: passed through", {Kind::UI, Kind::Plain}, 0},
      {"a plain state", {Kind::Plain}, -1},
      {"a plain state under a plain sub-state", {Kind::Plain, Kind::Plain}, -1},
      {"a UI sub-state over a plain state", {Kind::Plain, Kind::UI}, 1},
      {"three deep, the deepest a UI state", {Kind::UI, Kind::Plain, Kind::UI}, 2},
      {"three deep, the deepest plain: the UI sub-state under it", {Kind::UI, Kind::UI, Kind::Plain}, 1},
      {"two plain over a UI state", {Kind::UI, Kind::Plain, Kind::Plain}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<EventLog*> logs = openChain(c.chain);
    auto sender = make<FlxUIGroup>();
    auto params = make<DynArray>(std::vector<Dynamic>{Dynamic(5)});
    FlxUI::event("click_button", Dynamic(sender), Dynamic(true), params);
    for (size_t i = 0; i < logs.size(); ++i) {
      if (!logs[i]) continue;
      if (static_cast<int>(i) != c.receiver) {
        EXPECT_TRUE(logs[i]->events.empty()) << "screen " << i;
        continue;
      }
      ASSERT_EQ(logs[i]->events.size(), 1u);
      const Received& r = logs[i]->events[0];
      EXPECT_EQ(r.name, "click_button");
      EXPECT_EQ(r.sender.object(), sender.get());
      EXPECT_TRUE(r.data.asBool());
      EXPECT_EQ(r.params, params);
    }
    // Requests and the tongue choose the same receiver; none answers null.
    const Dynamic answer = FlxUI::request("size", Dynamic(), Dynamic());
    if (c.receiver < 0) {
      EXPECT_TRUE(answer.isNull());
      EXPECT_EQ(FlxUI::getLeafUIState(), nullptr);
    } else {
      EXPECT_EQ(answer.asString(), logs[static_cast<size_t>(c.receiver)]->label + ":size");
      EXPECT_EQ(FlxUI::getLeafUIState(), logs[static_cast<size_t>(c.receiver)]);
    }
    dropGame();
    FlxG::shutdown();
    initEngineObjects();
  }
}

TEST_F(FlxUIEventRelayTest, WithoutAGameNothingIsRelayed) {
  FlxUI::event("click_button", Dynamic(), Dynamic());
  EXPECT_TRUE(FlxUI::request("x", Dynamic(), Dynamic()).isNull());
  FlxUI::forceFocus(true, nullptr);
  EXPECT_EQ(FlxUI::__getTongue(), nullptr);
}

TEST_F(FlxUIEventRelayTest, ScriptsSendEventsThroughTheRelayByName) {
  std::vector<EventLog*> logs = openChain({Kind::UI});
  const Dynamic args[] = {Dynamic("change_numeric_stepper"), Dynamic(), Dynamic(2.5)};
  Reflect::callMethod(Reflect::resolvePath("engine.addons.ui.FlxUI"), "event", args);
  ASSERT_EQ(logs[0]->events.size(), 1u);
  EXPECT_EQ(logs[0]->events[0].data.asNumber(), 2.5);
  EXPECT_FALSE(logs[0]->events[0].params);
}

TEST_F(FlxUIEventRelayTest, ForceFocusSetsTheDeepestUIStatesFocusAndAGoneWidgetLeavesNoFocus) {
  std::vector<EventLog*> logs = openChain({Kind::UI, Kind::UI});
  auto widget = make<FlxUIGroup>();
  FlxUI::forceFocus(true, widget.get());
  EXPECT_EQ(logs[1]->ui->get_focus(), widget.get());
  EXPECT_EQ(logs[0]->ui->get_focus(), nullptr);
  FlxUI::forceFocus(false, widget.get());
  EXPECT_EQ(logs[1]->ui->get_focus(), nullptr);
  {
    auto shortLived = make<FlxUIGroup>();
    logs[1]->ui->set_focus(shortLived.get());
  }
  EXPECT_EQ(logs[1]->ui->get_focus(), nullptr);
}

TEST_F(FlxUIEventRelayTest, AContainerPassesItsOwnEventsToItsOwner) {
  std::vector<EventLog*> logs = openChain({Kind::UI, Kind::UI});
  auto nested = make<FlxUI>(logs[0]->ui.get(), logs[0]->ui.get());
  nested->callEvent("finish_load", Dynamic(nested), Dynamic(), nullptr);
  // Through the nested container's owner (the state's root container) to
  // the state, not to the deepest sub-state.
  ASSERT_EQ(logs[0]->events.size(), 1u);
  EXPECT_EQ(logs[0]->events[0].name, "finish_load");
  EXPECT_TRUE(logs[1]->events.empty());
  EXPECT_EQ(nested->getRequest("font", Dynamic(), Dynamic(), nullptr).asString(), "state:font");
  EXPECT_TRUE(make<FlxUI>()->getRequest("font", Dynamic(), Dynamic(), nullptr).isNull());
  // Only the deepest UI state's own container is a root.
  EXPECT_FALSE(logs[0]->ui->get_isRoot());
  EXPECT_TRUE(logs[1]->ui->get_isRoot());
  EXPECT_FALSE(nested->get_isRoot());
}
