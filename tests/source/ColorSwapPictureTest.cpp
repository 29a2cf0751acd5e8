// The colour swap as a player sees it: squares of one colour drawn with
// their own colour swaps on a hidden 1280 x 720 window, read back from the
// screen. A half turn of hue makes red cyan, a whole turn changes nothing, a
// saturation of -1 greys, brightness -1 blackens and +1 doubles; every swap
// draws with one program, and a swap whose program does not compile is
// reported and draws its picture unshifted.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

#include "GameScreenEnv.h"
#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/FlxGame.h"
#include "engine/FlxSprite.h"
#include "engine/FlxState.h"
#include "engine/input/mouse/FlxMouse.h"
#include "engine/system/ui/FlxSoundTray.h"
#include "platform/BitmapData.h"
#include "platform/ShaderParameter.h"
#include "platform/render/GLRenderer.h"
#include "runtime/Reflect.h"
#include "source/shaders/ColorSwap.h"
#include "tests/fixtures/TraceCapture.h"
#include "tests/source/GamePictureEnv.h"

namespace colorswaptest {

class ColorSwapPictureTest : public GamePictureEnv {
 protected:
  void SetUp() override {
    if (!openGameWindow(0xFF000000u)) GTEST_SKIP() << "no window available";
  }
  // A 40 x 40 square of `argb` at (x, 100) drawn through `swap`.
  Ref<FlxSprite> square(double x, uint32_t argb, const Ref<ColorSwap>& swap) {
    Ref<FlxSprite> s = make<FlxSprite>(x, 100);
    s->makeGraphic(40, 40, argb, true);
    if (swap) s->shader = swap->shader;
    FlxG::get_state()->add(s);
    return s;
  }
  Ref<platform::BitmapData> shot() {
    frame();
    app->drawFrame();
    return app->captureFrame();
  }
};

// Whether the pixel's colour is within 2 of (r, g, b) in every channel.
::testing::AssertionResult near(uint32_t argb, int r, int g, int b) {
  const int pr = (argb >> 16) & 0xFF, pg = (argb >> 8) & 0xFF, pb = argb & 0xFF;
  if (std::abs(pr - r) <= 2 && std::abs(pg - g) <= 2 && std::abs(pb - b) <= 2) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << pr << ", " << pg << ", " << pb << "), want (" << r << ", " << g
                                       << ", " << b << ")";
}

Ref<ColorSwap> swapOf(double hue, double saturation, double brightness) {
  Ref<ColorSwap> swap = make<ColorSwap>();
  swap->set_hue(hue);
  swap->set_saturation(saturation);
  swap->set_brightness(brightness);
  return swap;
}

TEST_F(ColorSwapPictureTest, ShiftsHueSaturationAndBrightness) {
  struct Case {
    uint32_t argb;
    double hue, saturation, brightness;
    int r, g, b;
  };
  const Case cases[] = {
      {0xFFFF0000, 0, 0, 0, 255, 0, 0},         // no shift
      {0xFFFF0000, 0.5, 0, 0, 0, 255, 255},     // red to cyan
      {0xFFFF0000, 1.0, 0, 0, 255, 0, 0},       // a whole turn
      {0xFFFF0000, -1.0, 0, 0, 255, 0, 0},      // the other way round
      {0xFFC86432, 0, -1, 0, 200, 200, 200},    // grey at the same value
      {0xFFC86432, 0, 2, 0, 200, 67, 0},        // clamped like +1: full saturation at 20 degrees
      {0xFFC86432, 0, 0, -1, 0, 0, 0},          // black
      {0xFF643219, 0, 0, 1, 200, 100, 50},      // value doubled
  };
  std::vector<Ref<ColorSwap>> swaps;
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    swaps.push_back(swapOf(c.hue, c.saturation, c.brightness));
    square(20 + 60.0 * i, c.argb, swaps.back());
  }
  Ref<platform::BitmapData> picture = shot();
  ASSERT_TRUE(picture);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    EXPECT_TRUE(near(picture->getPixel32(40 + 60 * static_cast<int>(i), 120), c.r, c.g, c.b)) << "case " << i;
  }
  // One program serves every swap.
  for (const Ref<ColorSwap>& swap : swaps) {
    EXPECT_TRUE(swap->shader->compiled()) << swap->shader->compileLog();
    EXPECT_EQ(swap->shader->programSlot, swaps[0]->shader->programSlot);
  }
}

TEST_F(ColorSwapPictureTest, ChangeShowsAtTheNextDraw) {
  Ref<ColorSwap> swap = swapOf(0, 0, 0);
  square(100, 0xFFFF0000, swap);
  EXPECT_TRUE(near(shot()->getPixel32(120, 120), 255, 0, 0));
  swap->set_hue(0.5);
  EXPECT_TRUE(near(shot()->getPixel32(120, 120), 0, 255, 255));
  // By name as a property: the setter runs.
  Reflect::setField(Dynamic(swap), "hue", Dynamic(1.0 / 3));
  EXPECT_TRUE(near(shot()->getPixel32(120, 120), 0, 255, 0));
}

TEST_F(ColorSwapPictureTest, ProgramThatDoesNotCompileIsReportedAndDrawsPlain) {
  Ref<ColorSwap> swap = swapOf(0.5, 0, 0);
  swap->shader->setGlFragmentSource(ColorSwapShader::fragmentSource() + "\nthis is not GLSL;\n");
  square(100, 0xFFFF0000, swap);
  TraceCapture traces;
  Ref<platform::BitmapData> picture = shot();
  ASSERT_TRUE(picture);
  EXPECT_TRUE(traces.mentions("shader failed to compile"));
  EXPECT_FALSE(swap->shader->compiled());
  EXPECT_TRUE(near(picture->getPixel32(120, 120), 255, 0, 0)) << "the plain picture";
}

// Each note, receptor and splash owns its colour swap (its own uniform
// values), but the program is built once for all of them: 64 swaps add one
// program to the renderer. Each swap's sprite is its own draw item (the
// uniforms differ), while sprites that share a swap batch together.
TEST_F(ColorSwapPictureTest, ManySwapsBuildOneProgramAndASharedSwapBatches) {
  square(0, 0xFF00FF00, nullptr);
  ASSERT_TRUE(shot());
  const platform::GLRenderer& renderer = app->renderer();
  const int programsBefore = renderer.liveObjects().programs;
  const int callsBefore = renderer.lastStats().drawCalls;

  // 64 small sprites of one graphic, as notes of one sheet are.
  auto row = [](const std::function<Ref<ColorSwap>(int)>& swapFor) {
    Ref<FlxSprite> first;
    for (int i = 0; i < 64; ++i) {
      Ref<FlxSprite> s = make<FlxSprite>(20.0 * (i % 60), 200 + 50.0 * (i / 60));
      if (first) s->loadGraphic(first->get_graphic());
      else s->makeGraphic(16, 16, 0xFFFF0000, true);
      if (!first) first = s;
      s->shader = swapFor(i)->shader;
      FlxG::get_state()->add(s);
    }
  };
  std::vector<Ref<ColorSwap>> swaps;
  row([&](int i) {
    swaps.push_back(swapOf(i / 64.0, 0, 0));
    return swaps.back();
  });
  ASSERT_TRUE(shot());
  EXPECT_EQ(renderer.liveObjects().programs, programsBefore + 1);
  const int ownSwapCalls = renderer.lastStats().drawCalls - callsBefore;
  EXPECT_GE(ownSwapCalls, 64) << "one item per swap";
  RecordProperty("drawCallsFor64OwnSwaps", ownSwapCalls);

  FlxG::get_state()->clear();
  square(0, 0xFF00FF00, nullptr);
  Ref<ColorSwap> shared = swapOf(0.25, 0, 0);
  row([&](int) { return shared; });
  ASSERT_TRUE(shot());
  const int sharedCalls = renderer.lastStats().drawCalls - callsBefore;
  EXPECT_LE(sharedCalls, 1) << "one swap, one batch";
  RecordProperty("drawCallsFor64SpritesOfOneSwap", sharedCalls);
  EXPECT_EQ(renderer.liveObjects().programs, programsBefore + 1);
}

TEST(ColorSwap, SettersWriteTheirElementOfTheUniform) {
  Ref<ColorSwap> swap = make<ColorSwap>();
  platform::ShaderParameter* time = swap->shader->uTime();
  ASSERT_TRUE(time);
  EXPECT_EQ(time->value, (std::vector<float>{0, 0, 0}));
  ASSERT_TRUE(swap->shader->awesomeOutline());
  EXPECT_EQ(swap->shader->awesomeOutline()->value, (std::vector<float>{0}));
  time->value.clear();  // a shorter array is lengthened first
  swap->set_brightness(0.5);
  EXPECT_EQ(time->value, (std::vector<float>{0, 0, 0.5f}));
  swap->set_hue(0.25);
  swap->set_saturation(-0.5);
  EXPECT_EQ(time->value, (std::vector<float>{0.25f, -0.5f, 0.5f}));
  // By name: a property write runs the setter; the uniform reads as a list.
  const Dynamic value(swap);
  Reflect::setField(value, "saturation", Dynamic(0.75));
  EXPECT_FLOAT_EQ(time->value[1], 0.75f);
  Dynamic uniform = Reflect::field(Reflect::field(value, "shader"), "uTime");
  ASSERT_TRUE(uniform.isArray());
  EXPECT_DOUBLE_EQ(uniform.at(1).asNumber(), 0.75);
}

}  // namespace colorswaptest
