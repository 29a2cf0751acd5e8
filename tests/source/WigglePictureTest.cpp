// The wave distortion as a player sees it: a 256 x 256 picture whose red
// channel is its column and green its row, drawn 1:1 through a wiggle effect
// on a hidden 1280 x 720 window and read back. Each drawn pixel's red and
// green then say which texel it shows, so the displacement of every wave
// type is read straight off the screen and compared with the sine wave the
// type describes. A picture of all five types side by side is kept as a
// reference.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/FlxG.h"
#include "engine/FlxSprite.h"
#include "engine/FlxState.h"
#include "platform/BitmapData.h"
#include "platform/ShaderParameter.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"
#include "source/shaders/WiggleEffect.h"
#include "tests/fixtures/ReferencePicture.h"
#include "tests/fixtures/TraceCapture.h"
#include "tests/source/GamePictureEnv.h"

namespace wigglepicturetest {

constexpr int kSide = 256;
constexpr double kPi = 3.14159265358979323846;

class WigglePictureTest : public GamePictureEnv {
 protected:
  void SetUp() override {
    if (!openGameWindow(0xFF000000u)) GTEST_SKIP() << "no window available";
  }
  // The coordinate picture at (x, y), drawn through `effect` when given.
  Ref<FlxSprite> coordinates(double x, double y, const Ref<WiggleEffect>& effect) {
    Ref<platform::BitmapData> pixels = platform::BitmapData::create(kSide, kSide, true, 0);
    for (int row = 0; row < kSide; ++row)
      for (int col = 0; col < kSide; ++col)
        pixels->setPixel32(col, row, 0xFF000080u | uint32_t(col) << 16 | uint32_t(row) << 8);
    Ref<FlxSprite> s = make<FlxSprite>(x, y);
    s->loadGraphic(pixels);
    s->set_antialiasing(false);
    if (effect) s->shader = effect->shader;
    FlxG::get_state()->add(s);
    return s;
  }
  Ref<platform::BitmapData> shot() {
    frame();
    app->drawFrame();
    return app->captureFrame();
  }
};

Ref<WiggleEffect> effectOf(std::optional<WiggleEffectType> type, double speed, double frequency, double amplitude) {
  Ref<WiggleEffect> effect = make<WiggleEffect>();
  effect->set_effectType(type);
  effect->set_waveSpeed(speed);
  effect->set_waveFrequency(frequency);
  effect->set_waveAmplitude(amplitude);
  return effect;
}

// The texel (column, row) a pixel of the picture shows, from its colour.
struct Texel {
  int col, row;
};
Texel texelOf(uint32_t argb) { return {int(argb >> 16 & 0xFF), int(argb >> 8 & 0xFF)}; }

// Where the wave sends the texture coordinate (x, y), with phase t, frequency
// f and amplitude a, by the description of each type.
using Wave = std::function<void(double x, double y, double t, double f, double a, double& outX, double& outY)>;

struct WaveCase {
  const char* name;
  std::optional<WiggleEffectType> type;
  Wave wave;
};

const WaveCase kWaves[] = {
    {"dreamy", WiggleEffectType::DREAMY,
     [](double x, double y, double t, double f, double a, double& ox, double& oy) {
       ox = x + std::sin(y * f + t) * a;
       oy = y;
     }},
    {"wavy", WiggleEffectType::WAVY,
     [](double x, double y, double t, double f, double a, double& ox, double& oy) {
       ox = x;
       oy = y + std::sin(x * f + t) * a;
     }},
    {"heat wave horizontal", WiggleEffectType::HEAT_WAVE_HORIZONTAL,
     [](double x, double y, double t, double f, double a, double& ox, double& oy) {
       ox = x + std::sin(x * f + t) * a;
       oy = y;
     }},
    {"heat wave vertical", WiggleEffectType::HEAT_WAVE_VERTICAL,
     [](double x, double y, double t, double f, double a, double& ox, double& oy) {
       ox = x;
       oy = y + std::sin(y * f + t) * a;
     }},
    {"flag", WiggleEffectType::FLAG,
     [](double x, double y, double t, double f, double a, double& ox, double& oy) {
       ox = x + std::sin(x * f + 5 * y + t) * a;
       oy = y + std::sin(y * f + 10 * x + t) * a;
     }},
    {"no type", std::nullopt,
     [](double x, double y, double, double, double, double& ox, double& oy) {
       ox = x;
       oy = y;
     }},
};

TEST_F(WigglePictureTest, EachTypeMovesTheTextureAlongItsSineWave) {
  // One wave across the texture, a twentieth of it high, half a radian on.
  const double speed = 2, frequency = 2 * kPi, amplitude = 0.05, time = 0.25;
  const double phase = time * speed;
  for (const WaveCase& w : kWaves) {
    SCOPED_TRACE(w.name);
    FlxG::get_state()->clear();
    Ref<WiggleEffect> effect = effectOf(w.type, speed, frequency, amplitude);
    effect->setValue(time);
    coordinates(100, 100, effect);
    Ref<platform::BitmapData> picture = shot();
    ASSERT_TRUE(picture);
    int checked = 0;
    // The inner part of the picture, where no wave leaves the texture.
    for (int row = 40; row < kSide - 40; row += 9) {
      for (int col = 40; col < kSide - 40; col += 11) {
        const double x = (col + 0.5) / kSide, y = (row + 0.5) / kSide;
        double wx = 0, wy = 0;
        w.wave(x, y, phase, frequency, amplitude, wx, wy);
        const Texel got = texelOf(picture->getPixel32(100 + col, 100 + row));
        // Within a texel and a half: the nearest texel of a coordinate that
        // may sit on a texel's edge, plus the GPU's single precision.
        ASSERT_LE(std::abs(got.col + 0.5 - wx * kSide), 1.5) << "pixel (" << col << ", " << row << ")";
        ASSERT_LE(std::abs(got.row + 0.5 - wy * kSide), 1.5) << "pixel (" << col << ", " << row << ")";
        ++checked;
      }
    }
    EXPECT_GT(checked, 200);
  }
}

TEST_F(WigglePictureTest, AFreshEffectDrawsTheRawTexelsUndistorted) {
  Ref<WiggleEffect> fresh = make<WiggleEffect>();
  Ref<FlxSprite> sprite = coordinates(100, 100, fresh);
  // Neither the sprite's alpha nor its colour transform reach the texel.
  sprite->set_alpha(0.25);
  sprite->set_color(0xFF0000FFu);
  Ref<platform::BitmapData> picture = shot();
  ASSERT_TRUE(picture);
  for (int row = 0; row < kSide; row += 17)
    for (int col = 0; col < kSide; col += 13) {
      const uint32_t argb = picture->getPixel32(100 + col, 100 + row);
      ASSERT_EQ(argb & 0xFFFFFFu, 0x000080u | uint32_t(col) << 16 | uint32_t(row) << 8)
          << "pixel (" << col << ", " << row << ")";
    }
  EXPECT_TRUE(fresh->shader->compiled()) << fresh->shader->compileLog();
}

TEST_F(WigglePictureTest, TheWaveTimeMovesWithUpdateAndSetValue) {
  // Dreamy: the column a row shows shifts by sin(y f + t) a; at the row
  // where y f = 0 that is sin(t) a, so the wave time is read off one row.
  Ref<WiggleEffect> effect = effectOf(WiggleEffectType::DREAMY, 1, 2 * kPi, 0.1);
  coordinates(100, 100, effect);
  auto shiftAtTop = [&] {
    Ref<platform::BitmapData> picture = shot();
    return (texelOf(picture->getPixel32(100 + 128, 100)).col - 128) / double(kSide);
  };
  EXPECT_NEAR(shiftAtTop(), 0, 2.0 / kSide);
  // Half a turn of the wave in four updates.
  for (int i = 0; i < 4; ++i) effect->update(kPi / 8);
  EXPECT_NEAR(shiftAtTop(), 0.1 * std::sin(kPi / 2 + 2 * kPi * 0.5 / kSide), 2.0 / kSide);
  effect->setValue(-kPi / 2);
  EXPECT_NEAR(shiftAtTop(), -0.1, 2.0 / kSide);
  // A wave time that is not a finite number is not taken.
  effect->update(std::nan(""));
  effect->setValue(INFINITY);
  EXPECT_NEAR(shiftAtTop(), -0.1, 2.0 / kSide);
}

TEST_F(WigglePictureTest, TheFiveTypesSideBySide) {
  // A picture a player would recognise: stripes and a ring, so the waves show.
  const double speed = 1, frequency = 12, amplitude = 0.03;
  int slot = 0;
  std::vector<Ref<WiggleEffect>> effects;
  for (const WaveCase& w : kWaves) {
    if (!w.type) continue;
    effects.push_back(effectOf(w.type, speed, frequency, amplitude));
    effects.back()->setValue(1);
    Ref<platform::BitmapData> pixels = platform::BitmapData::create(200, 200, true, 0xFF203040u);
    for (int row = 0; row < 200; ++row)
      for (int col = 0; col < 200; ++col) {
        const double r = std::hypot(col - 100.0, row - 100.0);
        uint32_t c = (col / 20 + row / 20) % 2 ? 0xFFE0C060u : 0xFF305080u;
        if (r > 60 && r < 75) c = 0xFFF0F0F0u;
        pixels->setPixel32(col, row, c);
      }
    Ref<FlxSprite> s = make<FlxSprite>(40 + 245.0 * slot++, 260);
    s->loadGraphic(pixels);
    s->set_antialiasing(false);
    s->shader = effects.back()->shader;
    FlxG::get_state()->add(s);
  }
  Ref<platform::BitmapData> picture = shot();
  ASSERT_TRUE(picture);
  EXPECT_TRUE(bt_test::matchesReference(*picture, "wiggle_types", 2, 200));
}

TEST(WiggleEffect, SettersGiveTheShaderItsUniformsAndScriptsReachThemByName) {
  Ref<WiggleEffect> effect = make<WiggleEffect>();
  WiggleShader& shader = *effect->shader;
  EXPECT_EQ(shader.parameter("uTime")->value, std::vector<float>{0});
  // No values until the setters run: a fresh effect draws undistorted.
  for (const char* name : {"effectType", "uSpeed", "uFrequency", "uWaveAmplitude"})
    EXPECT_TRUE(shader.parameter(name)->value.empty()) << name;
  EXPECT_EQ(effect->get_effectType(), WiggleEffectType::DREAMY);

  struct Case {
    std::optional<WiggleEffectType> type;
    float position;
  };
  for (const Case& c : {Case{WiggleEffectType::DREAMY, 0}, Case{WiggleEffectType::WAVY, 1},
                        Case{WiggleEffectType::HEAT_WAVE_HORIZONTAL, 2}, Case{WiggleEffectType::HEAT_WAVE_VERTICAL, 3},
                        Case{WiggleEffectType::FLAG, 4}, Case{std::nullopt, -1}}) {
    effect->set_effectType(c.type);
    EXPECT_EQ(shader.parameter("effectType")->value, std::vector<float>{c.position});
  }
  effect->set_waveSpeed(3);
  effect->set_waveFrequency(5);
  effect->set_waveAmplitude(0.1);
  EXPECT_EQ(shader.parameter("uSpeed")->value, std::vector<float>{3});
  EXPECT_EQ(shader.parameter("uFrequency")->value, std::vector<float>{5});
  EXPECT_EQ(shader.parameter("uWaveAmplitude")->value, std::vector<float>{0.1f});
  effect->update(0.5);
  effect->update(0.25);
  EXPECT_EQ(shader.parameter("uTime")->value, std::vector<float>{0.75f});

  // By name: a property write runs the setter, the type by its name.
  const Dynamic o(static_cast<Object*>(effect.get()));
  ASSERT_TRUE(Reflect::resolveEnum("WiggleEffectType"));
  const Dynamic flag = toDynamic(WiggleEffectType::FLAG);
  EXPECT_EQ(flag.toString(), "WiggleEffectType.FLAG");
  Reflect::setField(o, "effectType", flag);
  EXPECT_EQ(shader.parameter("effectType")->value, std::vector<float>{4});
  Reflect::setField(o, "effectType", Dynamic());
  EXPECT_EQ(shader.parameter("effectType")->value, std::vector<float>{-1});
  Reflect::setField(o, "waveAmplitude", Dynamic(0.5));
  EXPECT_EQ(shader.parameter("uWaveAmplitude")->value, std::vector<float>{0.5f});
  EXPECT_THROW(Reflect::setField(o, "effectType", Dynamic(std::string("SPIRAL"))), Error);
  Reflect::callMethod(o, "setValue", std::vector<Dynamic>{Dynamic(2.0)});
  EXPECT_EQ(Reflect::field(Reflect::field(o, "shader"), "uTime").at(0).asNumber(), 2.0);
  Reflect::callMethod(o, "update", std::vector<Dynamic>{Dynamic(1.0)});
  EXPECT_EQ(shader.parameter("uTime")->value, std::vector<float>{3});
}

}  // namespace wigglepicturetest
