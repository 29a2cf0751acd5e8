// The stage's screen shaders as the player sees them: a picture drawn on a
// hidden 1280 x 720 window through the game camera with the shader as its
// filter, read back from the screen. The warp shader with its starting
// values leaves the picture as it is, its exposure doubles or halves,
// pulling red and blue apart shifts them by a hundredth of the width, and
// made for a filter pass it (and the curved monitor) gives the same
// pictures; the video-signal
// shader keeps a flat area flat while smearing an edge to the right only,
// gives what its definition gives tap by tap, and is run only over what its
// taps can reach.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <numbers>
#include <vector>

#include "GameScreenEnv.h"
#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/FlxGame.h"
#include "engine/FlxSprite.h"
#include "engine/FlxState.h"
#include "engine/graphics/tile/FlxGraphicsShader.h"
#include "engine/input/mouse/FlxMouse.h"
#include "engine/system/ui/FlxSoundTray.h"
#include "platform/BitmapData.h"
#include "platform/ShaderFilter.h"
#include "platform/ShaderInput.h"
#include "platform/ShaderParameter.h"
#include "platform/geom/Rectangle.h"
#include "platform/render/GLRenderer.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"
#include "source/shaders/ChromAbberationShader.h"
#include "source/shaders/CurveShader.h"
#include "source/shaders/VCRShader.h"
#include "tests/fixtures/TraceCapture.h"
#include "tests/source/GamePictureEnv.h"

namespace screenshaderstest {

class ScreenShadersPictureTest : public GamePictureEnv {
 protected:
  void SetUp() override {
    if (!openGameWindow(0xFF000000u)) GTEST_SKIP() << "no window available";
  }
  void rect(double x, double y, int w, int h, uint32_t argb) {
    Ref<FlxSprite> s = make<FlxSprite>(x, y);
    s->makeGraphic(w, h, argb, true);
    FlxG::get_state()->add(s);
  }
  void filterWith(const Ref<platform::Shader>& shader) {
    FlxG::camera->setFilters(std::vector<Ref<platform::BitmapFilter>>{make<platform::ShaderFilter>(shader)});
  }
  Ref<platform::BitmapData> shot() {
    frame();
    frame();
    app->drawFrame();
    return app->captureFrame();
  }
};

::testing::AssertionResult near(uint32_t argb, int r, int g, int b, int tolerance = 3) {
  const int pr = (argb >> 16) & 0xFF, pg = (argb >> 8) & 0xFF, pb = argb & 0xFF;
  if (std::abs(pr - r) <= tolerance && std::abs(pg - g) <= tolerance && std::abs(pb - b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << pr << ", " << pg << ", " << pb << "), want (" << r << ", " << g
                                       << ", " << b << ")";
}

TEST_F(ScreenShadersPictureTest, TheWarpWithItsStartingValuesLeavesThePictureAsItIs) {
  rect(0, 0, 640, 720, 0xFF806040u);
  rect(640, 0, 640, 720, 0xFF2080C0u);
  auto shader = make<ChromAbberationShader>();
  filterWith(shader);
  TraceCapture traces;
  Ref<platform::BitmapData> pic = shot();
  EXPECT_TRUE(traces.empty()) << ::testing::PrintToString(traces.lines());
  for (int x : {10, 320, 630, 650, 1270}) {
    const bool left = x < 640;
    EXPECT_TRUE(near(pic->getPixel32(x, 360), left ? 0x80 : 0x20, left ? 0x60 : 0x80, left ? 0x40 : 0xC0)) << x;
  }
  // Uniforms read by name as lists; a write that is not a list of numbers is refused.
  const Dynamic o(static_cast<Object*>(shader.get()));
  EXPECT_EQ(Reflect::field(o, "xAmount").at(0).asNumber(), 1);
  EXPECT_EQ(Reflect::field(o, "isInvertedCurve").at(0).asBool(), false);
  EXPECT_THROW(Reflect::setField(o, "scary", Dynamic("a lot")), Error);
}

// While the warp gives back its picture (its starting values), the camera
// is drawn without a layer for it, and the picture is the one it has with
// no filter; any curve, colour split or exposure brings the layer back, and
// so does a source of the shader's own.
TEST_F(ScreenShadersPictureTest, AFlatWarpDrawsTheCameraWithoutALayer) {
  rect(0, 0, 640, 720, 0xFF806040u);
  rect(640, 0, 640, 720, 0xFF2080C0u);
  Ref<platform::BitmapData> plain = shot();
  auto shader = make<ChromAbberationShader>();
  filterWith(shader);
  platform::GLRenderer& gl = app->renderer();
  Ref<platform::BitmapData> flat = shot();
  EXPECT_EQ(gl.lastStats().layers, 0);
  for (int x : {10, 320, 630, 650, 1270}) EXPECT_EQ(flat->getPixel32(x, 360), plain->getPixel32(x, 360)) << x;
  const Dynamic o(static_cast<Object*>(shader.get()));
  for (const char* name : {"scary", "chromAmount", "exposureMult", "xAmount"}) {
    SCOPED_TRACE(name);
    const double was = Reflect::field(o, name).at(0).asNumber();
    Reflect::setField(o, name, Dynamic::array({Dynamic(was + 0.25)}));
    shot();
    EXPECT_GT(gl.lastStats().layers, 0);
    Reflect::setField(o, name, Dynamic::array({Dynamic(was)}));
  }
  shader->setGlFragmentSource(ChromAbberationShader::fragmentSource() + "\n// a script's own\n");
  shader->init();
  shot();
  EXPECT_GT(gl.lastStats().layers, 0);
}

TEST_F(ScreenShadersPictureTest, ExposureDoublesOrHalvesAndChromaPullsRedAndBlueApart) {
  rect(0, 0, 1280, 720, 0xFF404040u);
  auto shader = make<ChromAbberationShader>();
  filterWith(shader);
  const Dynamic o(static_cast<Object*>(shader.get()));
  Reflect::setField(o, "exposureMult", Dynamic::array({Dynamic(1)}));
  EXPECT_TRUE(near(shot()->getPixel32(640, 360), 0x80, 0x80, 0x80));
  Reflect::setField(o, "exposureMult", Dynamic::array({Dynamic(-1)}));
  EXPECT_TRUE(near(shot()->getPixel32(640, 360), 0x20, 0x20, 0x20));

  // A white bar 100 px wide at x 600: with chromAmount 1 red is read 12.8 px
  // to the right and blue 12.8 px to the left (a hundredth of 1280).
  Reflect::setField(o, "exposureMult", Dynamic::array({Dynamic(0)}));
  FlxG::get_state()->clear();
  rect(0, 0, 1280, 720, 0xFF000000u);
  rect(600, 0, 100, 720, 0xFFFFFFFFu);
  Reflect::setField(o, "chromAmount", Dynamic::array({Dynamic(1)}));
  Ref<platform::BitmapData> pic = shot();
  // Just left of the bar: red comes from inside it, blue from outside.
  EXPECT_TRUE(near(pic->getPixel32(592, 360), 255, 0, 0));
  // Just inside its right edge: blue from inside, red from beyond it.
  EXPECT_TRUE(near(pic->getPixel32(693, 360), 0, 255, 255));
  EXPECT_TRUE(near(pic->getPixel32(650, 360), 255, 255, 255));
}

// The warp and the curved monitor made for a filter pass give the pictures
// of the ones made for any use (the warp warped, pulled apart and exposed),
// on a camera drawn with an opacity and a tint of its own (which its
// composite, not the pass, applies).
TEST_F(ScreenShadersPictureTest, ScreenLooksMadeForAFilterPassGiveThePicturesOfTheOnesForAnyUse) {
  rect(0, 0, 1280, 720, 0xFF203040u);
  rect(300, 100, 400, 300, 0xFFE0C080u);
  rect(800, 350, 200, 250, 0x8040A0F0u);
  FlxG::camera->set_alpha(0.8);
  FlxG::camera->set_color(0xFFC0FFFFu);
  for (const bool warp : {true, false}) {
    SCOPED_TRACE(warp ? "warp" : "curved monitor");
    Ref<platform::BitmapData> pictures[2];
    for (const bool screenFilter : {false, true}) {
      Ref<FlxGraphicsShader> shader;
      if (warp) {
        shader = make<ChromAbberationShader>(screenFilter);
        const Dynamic o(static_cast<Object*>(shader.get()));
        Reflect::setField(o, "scary", Dynamic::array({Dynamic(0.4)}));
        Reflect::setField(o, "chromAmount", Dynamic::array({Dynamic(1.5)}));
        Reflect::setField(o, "exposureMult", Dynamic::array({Dynamic(0.5)}));
      } else {
        shader = make<CurveShader>(screenFilter);
      }
      EXPECT_EQ(shader->glFragmentSource().find("engine_texture2D(bitmap") == std::string::npos, screenFilter);
      filterWith(shader);
      pictures[screenFilter] = shot();
      ASSERT_TRUE(shader->compiled()) << shader->compileLog();
    }
    // The look changed the picture: the bright area's corner is elsewhere.
    EXPECT_FALSE(near(pictures[0]->getPixel32(305, 105), 0xE0, 0xC0, 0x80, 8));
    int differing = 0;
    for (int y = 0; y < 720; ++y)
      for (int x = 0; x < 1280; ++x)
        if (pictures[0]->getPixel32(x, y) != pictures[1]->getPixel32(x, y) && differing++ < 5)
          ADD_FAILURE() << "at (" << x << ", " << y << ")";
    EXPECT_EQ(differing, 0);
  }
}

TEST_F(ScreenShadersPictureTest, TheVideoSignalKeepsFlatAreasFlatAndSmearsEdgesRightwards) {
  rect(0, 0, 640, 720, 0xFF000000u);
  rect(640, 0, 640, 720, 0xFFC0C0C0u);
  filterWith(make<VCRShader>());
  TraceCapture traces;
  Ref<platform::BitmapData> pic = shot();
  EXPECT_TRUE(traces.empty()) << ::testing::PrintToString(traces.lines());
  // Deep inside the grey half: the normalised kernels keep the grey, then
  // the gamma 1.25 darkens it: 0.753^1.25 = 0.701 → 179.
  EXPECT_TRUE(near(pic->getPixel32(1000, 360), 179, 179, 179, 4));
  // Inside the black half, left of the edge: nothing from the right arrives.
  EXPECT_TRUE(near(pic->getPixel32(600, 360), 0, 0, 0));
  EXPECT_TRUE(near(pic->getPixel32(636, 360), 0, 0, 0));
  // After the edge the grey builds up over the next pixels as more taps
  // reach it (the last three taps weigh 0.179, 0.336 and 0.278 of it).
  int before = 0;
  for (int x = 641; x <= 642; ++x) {
    const int g = (pic->getPixel32(x, 360) >> 8) & 0xFF;
    EXPECT_GT(g, before) << x;
    EXPECT_LT(g, 170) << x;
    before = g;
  }
}

struct Rgb {
  double r = 0, g = 0, b = 0;
};

// The video-signal filter as VCRShader.h defines it, tap by tap, at pixel
// (x, y) of a picture that is the same down every column (`column(x)`, 0..1,
// columns left of the picture repeat its first): each tap, read smoothly
// between two columns, goes to YIQ, its chroma modulated when `interlace`,
// weighted and summed; the sum goes back to RGB and through the gamma 1.25.
Rgb videoSignal(const std::function<Rgb(int)>& column, int x, int y, bool interlace, int frame) {
  const double pi = std::numbers::pi;
  const double phase = 2 * pi / 3 * (std::fmod(y + 0.5, 3.0) + frame) + (x + 0.5) * pi / 3;
  double Y = 0, I = 0, Q = 0;
  for (int k = 0; k < 33; ++k) {
    const double offset = k - 32.5;
    // The tap lies on the border of two columns: it reads half of each.
    const Rgb a = column(std::max(0, x + k - 33)), b = column(std::max(0, x + k - 32));
    const Rgb t{(a.r + b.r) / 2, (a.g + b.g) / 2, (a.b + b.b) / 2};
    const double ty = 0.2989 * t.r + 0.5870 * t.g + 0.1140 * t.b;
    double ti = 0.5959 * t.r - 0.2744 * t.g - 0.3216 * t.b;
    double tq = 0.2115 * t.r - 0.5229 * t.g + 0.3114 * t.b;
    if (interlace) {
      const double carrier = phase + offset * pi / 3;
      ti *= 2 * std::cos(carrier) * std::cos(carrier);
      tq *= 2 * std::sin(carrier) * std::sin(carrier);
    }
    const double weight = k < 32 ? 2 : 1;
    Y += weight * VCRShader::lumaTaps()[k] * ty;
    I += weight * VCRShader::chromaTaps()[k] * ti;
    Q += weight * VCRShader::chromaTaps()[k] * tq;
  }
  auto out = [](double c) { return std::pow(std::max(c, 0.0), 1.25); };
  return {out(Y + 0.956 * I + 0.6210 * Q), out(Y - 0.2720 * I - 0.6474 * Q), out(Y - 1.1060 * I + 1.7046 * Q)};
}

// Columns of strong colours in a pattern of three with breaks, so that the
// chroma carrier (a period of three pixels once modulated) meets them at
// every phase: a wrong weight, sign or carrier in the kernel shows.
TEST_F(ScreenShadersPictureTest, TheVideoSignalGivesWhatItsDefinitionGivesTapByTap) {
  const uint32_t palette[4] = {0xFFE63228u, 0xFF28C83Cu, 0xFF323CDCu, 0xFFF0D2A0u};
  auto colourAt = [&](int x) { return x % 13 < 9 ? palette[x % 3] : palette[3]; };
  Ref<FlxSprite> stripes = make<FlxSprite>(0, 0);
  stripes->makeGraphic(1280, 720, 0xFF000000u, true);
  Ref<platform::BitmapData> pixels = stripes->get_pixels();
  for (int x = 0; x < 1280; ++x) pixels->fillRect(platform::Rectangle(x, 0, 1, 720), colourAt(x));
  stripes->set_pixels(pixels);
  FlxG::get_state()->add(stripes);
  auto column = [&](int x) {
    const uint32_t c = colourAt(x);
    return Rgb{((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0};
  };
  struct Mode {
    bool interlace;
    int frame;
    bool screenFilter;
  };
  // Both sources: the one for any use, and the screen filter's.
  for (const Mode m : {Mode{false, 0, false}, Mode{true, 0, false}, Mode{true, 2, false}, Mode{false, 0, true},
                       Mode{true, 1, true}}) {
    SCOPED_TRACE(testing::Message() << "interlace " << m.interlace << ", frame " << m.frame << ", screen filter "
                                    << m.screenFilter);
    auto shader = make<VCRShader>(m.screenFilter);
    // Smooth reads: a tap between two columns takes half of each, whatever
    // the rounding of its coordinate.
    shader->bitmap()->filter = platform::ShaderFilterMode::LINEAR;
    shader->parameter("uInterlace")->setFloat(m.interlace ? 1 : 0);
    shader->parameter("uFrame")->setFloat(m.frame);
    filterWith(shader);
    Ref<platform::BitmapData> pic = shot();
    ASSERT_TRUE(shader->compiled()) << shader->compileLog();
    int differing = 0;
    for (int y = 360; y < 363; ++y)
      for (int x = 40; x < 440; ++x) {
        const Rgb want = videoSignal(column, x, y, m.interlace, m.frame);
        auto level = [](double c) { return int(std::clamp(c, 0.0, 1.0) * 255 + 0.5); };
        const ::testing::AssertionResult r = near(pic->getPixel32(x, y), level(want.r), level(want.g), level(want.b), 2);
        if (!r && differing++ < 5) ADD_FAILURE() << "at (" << x << ", " << y << "): " << r.message();
      }
    EXPECT_EQ(differing, 0);
  }
}

// While `uInterlace` is not 1 the filter pass runs the program without the
// chroma modulation (whose share is multiplied by 0 there), and its picture
// is the full program's to the bit; at 1 it runs the full program.
TEST_F(ScreenShadersPictureTest, WithoutItsModulationTheVideoSignalRunsALighterProgramWithTheSamePicture) {
  Ref<FlxSprite> stripes = make<FlxSprite>(0, 0);
  stripes->makeGraphic(1280, 720, 0xFF000000u, true);
  Ref<platform::BitmapData> pixels = stripes->get_pixels();
  const uint32_t palette[5] = {0xFFE63228u, 0xFF28C83Cu, 0xFF323CDCu, 0xFFF0D2A0u, 0xFF101010u};
  for (int x = 0; x < 1280; ++x) pixels->fillRect(platform::Rectangle(x, 0, 1, 720), palette[(x * 7 / 5) % 5]);
  for (int y = 0; y < 720; y += 9) pixels->fillRect(platform::Rectangle(0, y, 1280, 2), 0xFFFFFFFFu);
  stripes->set_pixels(pixels);
  FlxG::get_state()->add(stripes);
  for (const bool screenFilter : {true, false}) {
    SCOPED_TRACE(screenFilter ? "made for a filter pass" : "made for any use");
    auto lighter = make<VCRShader>(screenFilter);
    ASSERT_NE(lighter->drawnAs(), lighter.get()) << "no modulation: the lighter program";
    filterWith(lighter);
    Ref<platform::BitmapData> light = shot();
    auto full = make<VCRShader>(screenFilter);
    full->setGlFragmentSource(VCRShader::fragmentSource(screenFilter));  // forgets what it says of itself
    ASSERT_EQ(full->drawnAs(), full.get());
    filterWith(full);
    Ref<platform::BitmapData> whole = shot();
    int differing = 0;
    for (int y = 0; y < 720; ++y)
      for (int x = 0; x < 1280; ++x)
        if (light->getPixel32(x, y) != whole->getPixel32(x, y) && differing++ < 5)
          ADD_FAILURE() << "at (" << x << ", " << y << ")";
    EXPECT_EQ(differing, 0);
    lighter->parameter("uInterlace")->setFloat(1);
    EXPECT_EQ(lighter->drawnAs(), lighter.get()) << "with the modulation: the full program";
  }
}

// Over a transparent camera with two small shapes, the filter shades only
// what its taps can reach, and the picture is the one it gives over the
// whole camera (the same shader told nothing of its reach).
TEST_F(ScreenShadersPictureTest, TheVideoSignalShadesOnlyWhatItsTapsReachWithTheSamePicture) {
  FlxG::camera->bgColor = 0;
  rect(300, 200, 120, 80, 0xFFFFFFFFu);
  rect(500, 260, 40, 40, 0xFF20C040u);
  filterWith(make<VCRShader>(true));
  Ref<platform::BitmapData> cut = shot();
  EXPECT_EQ(app->renderer().lastStats().cutLayers, 1);
  auto plain = make<VCRShader>();
  plain->setGlFragmentSource(VCRShader::fragmentSource());  // forgets what it says of itself
  filterWith(plain);
  Ref<platform::BitmapData> whole = shot();
  EXPECT_EQ(app->renderer().lastStats().cutLayers, 0);
  EXPECT_TRUE(near(whole->getPixel32(400, 240), 255, 255, 255, 8));
  EXPECT_GT((whole->getPixel32(530, 280) >> 8) & 0xFF, 100u);
  int differing = 0;
  for (int y = 0; y < 720; ++y)
    for (int x = 0; x < 1280; ++x)
      if (cut->getPixel32(x, y) != whole->getPixel32(x, y) && differing++ < 5)
        ADD_FAILURE() << "at (" << x << ", " << y << ")";
  EXPECT_EQ(differing, 0);
}

TEST_F(ScreenShadersPictureTest, TheCurvedMonitorBlacksTheSidesAndDarkensOddColumns) {
  rect(0, 0, 1280, 720, 0xFF808080u);
  filterWith(make<CurveShader>());
  TraceCapture traces;
  Ref<platform::BitmapData> pic = shot();
  EXPECT_TRUE(traces.empty()) << ::testing::PrintToString(traces.lines());
  // The outer eighth of each side (after the curve) is black.
  for (int x : {10, 60, 1220, 1270}) EXPECT_TRUE(near(pic->getPixel32(x, 360), 0, 0, 0)) << x;
  // The centre: grey 0.502 plus its ghosts (r, b + 2 %, g + 1.25 %), the tone
  // curve 0.6 c + 0.4 c², the full vignette 1, then the gain 2.09 / 2.31 / 2.09.
  const double grey = 128.0 / 255;
  auto toned = [&](double ghost) {
    const double c = grey * (1 + ghost);
    return 0.6 * c + 0.4 * c * c;
  };
  const int r = int(toned(0.02) * 2.09 * 255 + 0.5), g = int(toned(0.0125) * 2.31 * 255 + 0.5);
  EXPECT_TRUE(near(pic->getPixel32(640, 360), r, g, r));
  // The next column is odd: 35 % of it.
  EXPECT_TRUE(near(pic->getPixel32(641, 360), int(r * 0.35 + 0.5), int(g * 0.35 + 0.5), int(r * 0.35 + 0.5)));
}

// A driver that refuses a program (here a deliberately broken source) must
// not cost the player the picture: the filter is reported once and the
// frame goes through unchanged, however many frames and shaders use it.
TEST_F(ScreenShadersPictureTest, AScreenShaderThatDoesNotCompileIsReportedOnceAndThePictureStaysPlain) {
  rect(0, 0, 640, 720, 0xFF806040u);
  rect(640, 0, 640, 720, 0xFF2080C0u);
  const std::string broken = ChromAbberationShader::fragmentSource() + "\nvec4 this is not GLSL;\n";
  std::vector<Ref<platform::Shader>> shaders;
  std::vector<Ref<platform::BitmapFilter>> filters;
  for (int i = 0; i < 3; ++i) {
    auto shader = make<ChromAbberationShader>();
    shader->setGlFragmentSource(broken);
    // What the working program would do: double every colour.
    Reflect::setField(Dynamic(Ref<Object>(shader.get())), "exposureMult", Dynamic::array({Dynamic(1)}));
    shaders.push_back(shader);
    filters.push_back(make<platform::ShaderFilter>(shader));
  }
  FlxG::camera->setFilters(filters);
  TraceCapture traces;
  Ref<platform::BitmapData> pic;
  for (int i = 0; i < 3; ++i) pic = shot();
  ASSERT_TRUE(pic);
  EXPECT_EQ(traces.count("shader failed to compile"), 1) << ::testing::PrintToString(traces.lines());
  for (const Ref<platform::Shader>& shader : shaders) EXPECT_FALSE(shader->compiled());
  for (int x : {10, 630, 650, 1270}) {
    const bool left = x < 640;
    EXPECT_TRUE(near(pic->getPixel32(x, 360), left ? 0x80 : 0x20, left ? 0x60 : 0x80, left ? 0x40 : 0xC0)) << x;
  }

  // A working shader beside the broken ones still runs.
  auto working = make<ChromAbberationShader>();
  Reflect::setField(Dynamic(Ref<Object>(working.get())), "exposureMult", Dynamic::array({Dynamic(1)}));
  filters.push_back(make<platform::ShaderFilter>(working));
  FlxG::camera->setFilters(filters);
  pic = shot();
  EXPECT_TRUE(working->compiled()) << working->compileLog();
  EXPECT_TRUE(near(pic->getPixel32(10, 360), 0xFF, 0xC0, 0x80));
}

}  // namespace screenshaderstest
