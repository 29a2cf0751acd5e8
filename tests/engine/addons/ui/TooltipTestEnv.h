#pragma once
// A running game whose current state owns a tooltip manager, as a UI screen
// does: made in `create`, updated after the state's own update, destroyed
// with the state. The pointer moves by real SDL mouse events; each step is
// one 20 ms update; pictures are read back from the window.

#include <cstdint>

#include "../../input/PointerTestEnv.h"
#include "engine/FlxG.h"
#include "engine/FlxState.h"
#include "engine/addons/ui/FlxUITooltipManager.h"
#include "engine/system/frontEnds/BitmapFrontEnd.h"
#include "platform/BitmapData.h"

namespace tiptest {

// The default tooltip background, opaque.
inline constexpr uint32_t PALE = 0xFFFFFFCAu;

class TipScreen : public FlxState {
 public:
  void create() override {
    FlxState::create();
    tips = make<FlxUITooltipManager>(this, nullptr);
  }
  void update(double elapsed) override {
    FlxState::update(elapsed);
    if (tips) tips->update(elapsed);
  }
  void destroy() override {
    if (tips) tips->destroy();
    tips = nullptr;
    FlxState::destroy();
  }
  Ref<FlxUITooltipManager> tips;
};

}  // namespace tiptest

class TooltipTestEnv : public PointerTestEnv {
 protected:
  void SetUp() override {
    startGame();
    step();
    FlxG::switchState(make<tiptest::TipScreen>());
    step();
    screen = dynamic_cast<tiptest::TipScreen*>(FlxG::get_state());
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->tips);
  }
  void TearDown() override {
    screen = nullptr;
    PointerTestEnv::TearDown();
  }

  // The pointer moved to (x, y), then `n` updates.
  void hover(int x, int y, int n = 1) {
    pushMotion(x, y);
    for (int i = 0; i < n; ++i) step();
  }
  void steps(int n) {
    for (int i = 0; i < n; ++i) step();
  }

  // The window's picture after one more frame (straight ARGB).
  Ref<platform::BitmapData> picture() {
    step();
    return bt_test::frame(*app);
  }

  // Pixels in [x0, x1) × [y0, y1) of `px` whose red, green and blue all lie
  // below 100 (dark text on a pale background).
  static int darkPixels(platform::BitmapData& px, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const uint32_t c = px.getPixel32(x, y);
        n += ((c >> 16) & 0xFF) < 100 && ((c >> 8) & 0xFF) < 100 && (c & 0xFF) < 100;
      }
    return n;
  }

  tiptest::TipScreen* screen = nullptr;
};
