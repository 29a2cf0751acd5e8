// The UI state and sub-state in a running game: the empty tree and its
// "finish_load" at create, layout variables set early, the text lookup,
// the rebuild after a resize, widget events clicked with the real mouse
// reaching the deepest UI screen only, and destroy (also from inside the
// screen's own event handling).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../input/PointerTestEnv.h"
#include "UIStateEnv.h"
#include "engine/addons/transition/TransitionData.h"
#include "engine/addons/ui/FlxUIButton.h"
#include "engine/addons/ui/FlxUICursor.h"
#include "engine/addons/ui/FlxUIText.h"
#include "engine/addons/ui/interfaces/IFireTongue.h"
#include "engine/input/mouse/FlxMouse.h"
#include "engine/tweens/FlxTween.h"
#include "tests/fixtures/TraceCapture.h"

using namespace uitest;

namespace {

class FlxUIStateTest : public PointerTestEnv {
 protected:
  void SetUp() override {
    FlxTween::initClass();
    startGame();
    step();
  }

  // Switches to the screen and runs the update step that creates it.
  template <class S>
  S* enter(Ref<S> screen) {
    FlxG::switchState(screen);
    step();
    EXPECT_EQ(FlxG::get_state(), screen.get());
    return screen.get();
  }
  // Opens the sub-state over the current state, applied by one step.
  template <class S>
  S* open(Ref<S> sub) {
    FlxG::get_state()->openSubState(sub);
    step();
    EXPECT_EQ(FlxG::get_state()->subState, sub);
    return sub.get();
  }
  // A text button of the root container at (10, 10) to (90, 30).
  static Ref<FlxUIButton> addButton(FlxUIStateHost& screen) {
    auto b = make<FlxUIButton>(10, 10, std::string("Go"));
    screen._ui->add(b);
    return b;
  }
  // The mouse moved off to the corner, onto (x, y), pressed there and
  // released, each in an update of its own.
  void click(int x, int y) {
    pushMotion(0, 0);
    step();
    pushMotion(x, y);
    step();
    pushButton(true, SDL_BUTTON_LEFT, x, y);
    step();
    pushMotion(x, y);
    pushButton(false, SDL_BUTTON_LEFT, x, y);
    step();
  }
};

class StateTongue : public IFireTongue {
 public:
  std::string get(const std::string& flag, const std::string& context, bool safe) override {
    return "tongue:" + flag + "/" + context + "/" + (safe ? "safe" : "unsafe");
  }
  std::string getFont(const std::string& name) override { return name; }
  int32_t getFontSize(const std::string&, int32_t size) override { return size; }
  std::string get_locale() const override { return "xx"; }
};

}  // namespace

TEST_F(FlxUIStateTest, AScreenWithoutALayoutHearsFinishLoadOnceFromItsRootContainerBeforeItsInTransition) {
  auto state = make<RecordingUIState>(make<TransitionData>(std::string("fade")), nullptr);
  FlxTransitionableState::skipNextTransIn = false;
  enter(state);
  ASSERT_EQ(state->names(), std::vector<std::string>{"finish_load"});
  const HeardEvent& e = state->heard[0];
  EXPECT_EQ(e.sender.object(), state->_ui.get());
  EXPECT_TRUE(e.data.isNull());
  EXPECT_FALSE(e.params);
  EXPECT_FALSE(e.subStatePending) << "the in-transition had started already";
  EXPECT_TRUE(state->subState || state->_requestSubStateReset) << "no in-transition after create";
  // The empty tree: registries made, the container a member of the screen.
  EXPECT_TRUE(state->_ui->_asset_index && state->_ui->_asset_index->empty());
  EXPECT_GE(state->indexOf(state->_ui.get()), 0);

  auto sub = make<RecordingUISubState>();
  FlxG::get_mouse()->set_visible(false);
  open(sub);
  EXPECT_EQ(sub->names(), std::vector<std::string>{"finish_load"});
  EXPECT_EQ(sub->heard[0].sender.object(), sub->_ui.get());
  EXPECT_TRUE(FlxG::get_mouse()->get_visible()) << "a UI sub-state shows the mouse pointer";
  EXPECT_EQ(state->heard.size(), 1u) << "the state below hears nothing of it";
}

TEST_F(FlxUIStateTest, LayoutVariablesSetBeforeCreateReachTheRootContainerAndAreNotKeptTwice) {
  auto state = make<RecordingUIState>();
  state->setUIVariable("mode", "wide");
  state->setUIVariable("mode", "narrow");  // the later value wins
  ASSERT_TRUE(state->_ui_vars);
  enter(state);
  EXPECT_EQ(state->_ui->getVariable("mode"), std::optional<std::string>("narrow"));
  EXPECT_FALSE(state->_ui_vars);
  state->setUIVariable("size", "3");  // with a container: straight into it
  EXPECT_EQ(state->_ui->getVariable("size"), std::optional<std::string>("3"));
  EXPECT_FALSE(state->_ui_vars);
}

TEST_F(FlxUIStateTest, TextsComeFromTheProviderElseTheFallbackElseTheFlagItself) {
  StateTongue tongue;
  struct Seen {
    std::string flag, context;
    bool safe = false;
  } seen;
  auto state = make<RecordingUIState>();
  EXPECT_EQ(state->getText("$HELLO"), "$HELLO");
  state->getTextFallback = [&](const std::string& f, const std::string& c, bool s) {
    seen = {f, c, s};
    return "fallback:" + f;
  };
  EXPECT_EQ(state->getText("$HELLO"), "fallback:$HELLO");
  EXPECT_EQ(seen.flag, "$HELLO");
  EXPECT_EQ(seen.context, "ui");
  EXPECT_TRUE(seen.safe);
  state->_tongue = &tongue;
  EXPECT_EQ(state->getText("$HELLO", "data", false), "tongue:$HELLO/data/unsafe");

  // The state's fallback is handed to its root container at create; the
  // class-wide provider becomes every screen's own.
  state->_tongue = nullptr;
  FlxUIStateHost::static_tongue = &tongue;
  enter(state);
  FlxUIStateHost::static_tongue = nullptr;
  EXPECT_EQ(state->_tongue, &tongue);
  EXPECT_EQ(state->_ui->get_tongue(), &tongue);
  ASSERT_TRUE(state->_ui->getTextFallback);
  state->_ui->_ptr_tongue = nullptr;
  EXPECT_EQ(state->_ui->getText("yes", "ui", true, "u"), "FALLBACK:YES");
}

TEST_F(FlxUIStateTest, AResizeRebuildsTheRootContainerInTheFirstUpdateOfAStateAndTheFifthOfASubState) {
  struct Case {
    const char* what;
    bool subState, rebuild;
    int updates;  // until the new container, 0 for never
  };
  const Case cases[] = {
      {"state", false, true, 1},
      {"sub-state", true, true, 5},
      {"state, rebuilding off", false, false, 0},
      {"sub-state, rebuilding off", true, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto state = enter(make<RecordingUIState>());
    FlxUIStateHost* screen = state;
    if (c.subState) screen = open(make<RecordingUISubState>());
    screen->reload_ui_on_resize = c.rebuild;
    Ref<FlxUI> before = screen->_ui;
    dynamic_cast<FlxState*>(screen)->onResize(640, 360);
    int updates = 0;
    while (screen->_ui == before && updates < 8) {
      step();
      ++updates;
    }
    EXPECT_EQ(screen->_ui == before ? 0 : updates, c.updates);
    EXPECT_FALSE(screen->_reload);
    if (screen->_ui == before) continue;
    EXPECT_EQ(before->_ptr, nullptr) << "the old container is destroyed";
    auto* host = dynamic_cast<FlxState*>(screen);
    EXPECT_LT(host->indexOf(before.get()), 0);
    EXPECT_GE(host->indexOf(screen->_ui.get()), 0);
    // Without a layout document the sub-state loads an empty tree again,
    // the state leaves its new container unloaded.
    auto* sub = dynamic_cast<RecordingUISubState*>(screen);
    if (sub) {
      EXPECT_EQ(sub->names(), (std::vector<std::string>{"finish_load", "finish_load"}));
    } else {
      EXPECT_FALSE(screen->_ui->_asset_index);
    }
  }
}

TEST_F(FlxUIStateTest, ASubStateTakesItsParentStatesRebuildSetting) {
  auto state = enter(make<RecordingUIState>());
  state->reload_ui_on_resize = true;
  EXPECT_TRUE(open(make<RecordingUISubState>())->reload_ui_on_resize);
}

TEST_F(FlxUIStateTest, AButtonClickReachesTheNearestUIScreenThroughAPlainOverlay) {
  enum class Over { Nothing, PlainSubState, UISubState };
  struct Case {
    const char* what;
    Over over;
  };
  const Case cases[] = {
      {"no sub-state", Over::Nothing},
      {"a plain sub-state open", Over::PlainSubState},
      {"a UI sub-state open", Over::UISubState},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto state = enter(make<RecordingUIState>());
    state->persistentUpdate = true;  // its button still sees the mouse
    auto button = addButton(*state);
    RecordingUISubState* sub = nullptr;
    if (c.over == Over::PlainSubState) open(make<FlxSubState>());
    if (c.over == Over::UISubState) sub = open(make<RecordingUISubState>());
    state->heard.clear();
    click(50, 20);
    std::vector<std::string> stateHeard = state->names();
    // A plain overlay (a fade) passes the state's events through (the
    // pointer's leaving when it opened among them); a UI sub-state takes
    // them itself.
    if (c.over == Over::Nothing) {
      EXPECT_EQ(stateHeard, (std::vector<std::string>{"over_button", "down_button", "click_button"}));
    }
    if (c.over == Over::PlainSubState) {
      EXPECT_EQ(stateHeard, (std::vector<std::string>{"out_button", "over_button", "down_button", "click_button"}));
    }
    if (c.over != Over::UISubState) {
      ASSERT_FALSE(state->heard.empty());
      EXPECT_EQ(state->heard.back().sender.object(), button.get());
    } else {
      EXPECT_TRUE(stateHeard.empty());
    }
    if (sub) {
      std::vector<std::string> heard = sub->names();
      ASSERT_GE(heard.size(), 3u);
      EXPECT_EQ(std::vector<std::string>(heard.end() - 3, heard.end()),
                (std::vector<std::string>{"over_button", "down_button", "click_button"}));
    }
  }
}

TEST_F(FlxUIStateTest, DestroyReleasesTheRootContainerAndTheTooltipManagerOnce) {
  auto state = make<RecordingUIState>();
  enter(state);
  Ref<FlxUI> ui = state->_ui;
  auto sub = make<RecordingUISubState>();
  open(sub);
  Ref<FlxUI> subUI = sub->_ui;
  enter(make<RecordingUIState>());  // the old state and its sub-state go
  for (FlxUIStateHost* s : {static_cast<FlxUIStateHost*>(state.get()), static_cast<FlxUIStateHost*>(sub.get())}) {
    EXPECT_TRUE(s->destroyed);
    EXPECT_FALSE(s->_ui);
    EXPECT_EQ(s->get_tooltips(), nullptr);
  }
  EXPECT_EQ(ui->_ptr, nullptr);
  EXPECT_FALSE(ui->group) << "the container's members are gone";
  EXPECT_FALSE(subUI->group);
  EXPECT_EQ(state->slotCount(), 0);
  state->destroy();  // a second destroy finds nothing left to release
  EXPECT_TRUE(state->destroyed);
}

TEST_F(FlxUIStateTest, AScreenDestroyedOrLeftFromInsideItsOwnEventHandlingStopsCleanly) {
  auto held = make<RecordingUIState>();
  RecordingUIState* state = enter(held);
  addButton(*state);

  // During create: the "finish_load" handler destroys the sub-state.
  auto early = make<RecordingUISubState>();
  early->onEvent = [raw = early.get()](const HeardEvent&) { raw->destroy(); };
  open(early);
  EXPECT_TRUE(early->destroyed);
  EXPECT_FALSE(early->_ui);
  EXPECT_EQ(early->get_tooltips(), nullptr);
  state->closeSubState();
  step();

  // During an update: a click destroys the sub-state its button is in.
  auto sub = open(make<RecordingUISubState>());
  addButton(*sub);
  sub->onEvent = [sub](const HeardEvent& e) {
    if (e.name == "click_button") sub->destroy();
  };
  click(50, 20);
  EXPECT_TRUE(sub->destroyed);
  EXPECT_EQ(sub->names().back(), "click_button");
  state->closeSubState();
  step();

  // The state goes on hearing its own button, and a click that leaves the
  // screen switches at the next update.
  auto next = make<RecordingUIState>();
  state->heard.clear();
  state->onEvent = [&next](const HeardEvent& e) {
    if (e.name == "click_button") FlxG::switchState(next);
  };
  click(50, 20);
  EXPECT_EQ(state->names().back(), "click_button");
  step();
  EXPECT_EQ(FlxG::get_state(), next.get());
  EXPECT_TRUE(state->destroyed);
}

TEST_F(FlxUIStateTest, AScreenShowsItsOwnCursorAndTooltipManagerThroughTheScreenInterface) {
  for (bool withCursor : {true, false}) {
    SCOPED_TRACE(withCursor ? "with cursor" : "without cursor");
    auto made = make<RecordingUIState>();
    made->_makeCursor = withCursor;
    auto* state = enter(made);
    const IFlxUIState& screen = *state;
    EXPECT_EQ(withCursor, state->cursor != nullptr);
    EXPECT_EQ(screen.get_cursor(), dynamic_cast<FlxUICursor*>(state->cursor.get()));
    EXPECT_EQ(screen.get_tooltips(), state->tooltips.get());
  }
}

TEST_F(FlxUIStateTest, TheCursorHidesWhileASubStateIsOpenOnlyWhenItWasShown) {
  for (bool shownBefore : {true, false}) {
    SCOPED_TRACE(shownBefore ? "shown" : "hidden before");
    auto made = make<RecordingUIState>();
    made->_makeCursor = true;
    made->hideCursorOnSubstate = true;
    auto* state = enter(made);
    ASSERT_TRUE(state->cursor);
    state->cursor->set_visible(shownBefore);
    open(make<FlxSubState>());
    EXPECT_FALSE(state->cursor->get_visible());
    EXPECT_EQ(state->_cursorHidden, shownBefore);
    state->closeSubState();
    step();
    EXPECT_EQ(state->cursor->get_visible(), shownBefore);
  }
}

TEST_F(FlxUIStateTest, TypedLookupsGoThroughTheRootContainerAndTraceOnceWithoutOne) {
  auto state = make<RecordingUIState>();
  TraceCapture traces;
  EXPECT_EQ(state->get<FlxUIButton>("go"), nullptr) << "not created yet: no root container";
  ASSERT_EQ(traces.size(), 1u);
  EXPECT_TRUE(traces.mentions("FlxUIState.get: no widget named \"go\": the state has no widget container"));
  enter(state);
  auto button = make<FlxUIButton>(10, 10, std::string("Go"));
  ASSERT_TRUE(state->_ui->addAsset(button.get(), "go"));
  traces.clear();
  EXPECT_EQ(state->get<FlxUIButton>("go").get(), button.get());
  EXPECT_TRUE(traces.empty());
  EXPECT_EQ(state->get<FlxUIText>("go"), nullptr);
  EXPECT_EQ(traces.size(), 1u);
}
