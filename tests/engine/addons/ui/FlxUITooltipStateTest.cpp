// Tooltips on the real UI screens: the state's own manager shows a
// tooltip for a widget of its root container under real mouse events and
// tells the screen through its hook; a screen that drops its manager or
// the widget from inside that hook, and a screen switched away while a
// tooltip shows, leave nothing dangling.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../../input/PointerTestEnv.h"
#include "UIStateEnv.h"
#include "engine/addons/transition/TransitionData.h"
#include "engine/addons/ui/FlxUIButton.h"
#include "engine/addons/ui/FlxUITooltipManager.h"
#include "engine/graphics/FlxGraphic.h"
#include "engine/system/frontEnds/BitmapFrontEnd.h"
#include "engine/tweens/FlxTween.h"

namespace {

class TipsScreen : public uitest::RecordingUIState {
 public:
  void onShowTooltip(FlxUITooltip* box) override {
    ++shown;
    if (onShow) onShow(box);
  }
  int shown = 0;
  std::function<void(FlxUITooltip*)> onShow;
};

class FlxUITooltipStateTest : public PointerTestEnv {
 protected:
  void SetUp() override {
    FlxTween::initClass();
    startGame();
    step();
    screen = make<TipsScreen>();
    FlxG::switchState(screen);
    step();
    ASSERT_EQ(FlxG::get_state(), screen.get());
    ASSERT_TRUE(screen->tooltips);
    button = make<FlxUIButton>(100, 60, std::string("Tip"));
    screen->_ui->add(button);
    screen->tooltips->add(button.get(), make<TooltipData>(std::string("Title"), std::string("Body")));
  }
  void TearDown() override {
    button = nullptr;
    screen = nullptr;
    PointerTestEnv::TearDown();
  }
  // Updates, the pointer resting on the button from the first, until the
  // screen's hook hears of a tooltip; 0 when it does not within 20.
  int restOnButton() {
    pushMotion(120, 70);
    for (int k = 1; k <= 20; ++k) {
      step();
      if (screen->shown) return k;
    }
    return 0;
  }
  bool screenHolds(const FlxBasic* b) const {
    for (const Ref<FlxBasic>& m : screen->members)
      if (m.get() == b) return true;
    return false;
  }
  Ref<TipsScreen> screen;
  Ref<FlxUIButton> button;
};

TEST_F(FlxUITooltipStateTest, TheScreensManagerShowsAndTellsTheScreen) {
  EXPECT_EQ(restOnButton(), 6);
  EXPECT_EQ(screen->shown, 1);
  EXPECT_TRUE(screen->tooltips->isVisible());
  EXPECT_TRUE(screenHolds(screen->tooltips->tooltip.get()));
  for (int i = 0; i < 5; ++i) step();
  EXPECT_EQ(screen->shown, 1);  // shown once, not again every frame
  pushMotion(5, 5);
  step();
  EXPECT_FALSE(screen->tooltips->isVisible());
  EXPECT_FALSE(screenHolds(screen->tooltips->tooltip.get()));
}

TEST_F(FlxUITooltipStateTest, DroppingTheManagerFromTheHook) {
  Ref<FlxUITooltip> box;
  screen->onShow = [&](FlxUITooltip* b) {
    box = b;
    Ref<FlxUITooltipManager> tips = std::exchange(screen->tooltips, nullptr);
    tips->destroy();
  };
  EXPECT_EQ(restOnButton(), 6);
  EXPECT_FALSE(screen->tooltips);
  for (int i = 0; i < 3; ++i) step();
  FlxG::switchState(make<FlxState>());
  step();
  ASSERT_TRUE(box);
  EXPECT_FALSE(box->get_exists());  // went with the screen's members
}

TEST_F(FlxUITooltipStateTest, DestroyingTheWidgetFromTheHook) {
  screen->onShow = [&](FlxUITooltip*) {
    screen->_ui->remove(button.get(), true);
    button->destroy();
  };
  EXPECT_EQ(restOnButton(), 6);
  step();
  EXPECT_FALSE(screen->tooltips->isVisible());
  for (int i = 0; i < 10; ++i) step();
  EXPECT_EQ(screen->shown, 1);
}

TEST_F(FlxUITooltipStateTest, SwitchingAwayWhileATooltipShows) {
  EXPECT_EQ(restOnButton(), 6);
  Ref<FlxUITooltip> box = screen->tooltips->tooltip;
  FlxG::switchState(make<FlxState>());
  step();
  step();
  EXPECT_TRUE(screen->destroyed);
  EXPECT_FALSE(screen->tooltips);
  EXPECT_FALSE(box->get_exists());
}

// A plain object's proxy button only tells the manager where the pointer
// is: hovering and clicking it sends the screen no event. Removing the
// object's tooltip, or clearing them all, takes the proxy out of the screen
// and destroys it.
TEST_F(FlxUITooltipStateTest, ProxyButtonsAreQuietAndLeaveWithTheirTooltips) {
  for (bool byClear : {false, true}) {
    SCOPED_TRACE(byClear ? "clear" : "remove");
    auto sprite = make<FlxSprite>(150, 100);
    sprite->makeGraphic(40, 20, 0xFFFF0000u);
    screen->add(sprite);
    screen->tooltips->add(sprite.get(), make<TooltipData>(std::string("Plain"), std::string("Body")));
    const size_t entries = screen->tooltips->list.size();
    Ref<FlxSprite> proxy = screen->tooltips->list.back()->btn;
    ASSERT_TRUE(proxy);
    ASSERT_TRUE(screenHolds(proxy.get()));
    screen->heard.clear();
    pushMotion(170, 110);
    for (int i = 0; i < 8; ++i) step();
    EXPECT_TRUE(screen->tooltips->isVisible());
    pushButton(true, SDL_BUTTON_LEFT, 170, 110);
    step();
    pushButton(false, SDL_BUTTON_LEFT, 170, 110);
    step();
    for (const auto& e : screen->heard) EXPECT_NE(e.sender.object(), proxy.get()) << e.name;

    if (byClear) {
      screen->tooltips->clear();
      EXPECT_TRUE(screen->tooltips->list.empty());
    } else {
      screen->tooltips->remove(sprite.get());
      EXPECT_EQ(screen->tooltips->list.size(), entries - 1);
    }
    EXPECT_FALSE(screenHolds(proxy.get()));
    EXPECT_FALSE(proxy->get_exists());
    EXPECT_FALSE(screen->tooltips->isVisible());
    // The object itself stays, and nothing answers for it any more.
    EXPECT_TRUE(screenHolds(sprite.get()));
    for (int i = 0; i < 8; ++i) step();
    EXPECT_FALSE(screen->tooltips->isVisible());
    pushMotion(5, 5);
    step();
  }
}

// Leaving a screen releases every bitmap its box keeps in the graphic
// cache (background, arrow outline, the texts' own), whether a tooltip
// shows at that moment or was hidden before.
TEST_F(FlxUITooltipStateTest, LeavingTheScreenReleasesTheBoxsBitmaps) {
  for (bool shownAtExit : {true, false}) {
    SCOPED_TRACE(shownAtExit);
    if (!screen) {
      screen = make<TipsScreen>();
      FlxG::switchState(screen);
      step();
      button = make<FlxUIButton>(100, 60, std::string("Tip"));
      screen->_ui->add(button);
      screen->tooltips->add(button.get(), make<TooltipData>(std::string("Title"), std::string("Body")));
    }
    ASSERT_EQ(restOnButton(), 6);
    if (!shownAtExit) {
      pushMotion(5, 5);
      step();
      ASSERT_FALSE(screen->tooltips->isVisible());
    }
    const FlxUITooltip& box = *screen->tooltips->tooltip;
    std::vector<std::string> keys;
    const FlxSprite* parts[] = {box._bkg.get(), box._arrowBkg.get(), box._titleText.get(), box._bodyText.get()};
    for (const FlxSprite* part : parts) {
      ASSERT_TRUE(part->get_graphic());
      keys.push_back(part->get_graphic()->key);
      ASSERT_TRUE(FlxG::bitmap->checkCache(keys.back()));
    }
    FlxG::switchState(make<FlxState>());
    step();
    EXPECT_TRUE(screen->destroyed);
    for (const std::string& key : keys) EXPECT_FALSE(FlxG::bitmap->checkCache(key)) << key;
    screen = nullptr;
    button = nullptr;
  }
}

}  // namespace
