/*
 * Exercises a 32-bit ARGB colour type from text parsing through channel setters, colour models,
 * arithmetic and harmonies to text output and calls by name. Expected colours come from named
 * constants or from argb, which itself goes through fromRGB, so a fault there would show up in
 * many tests at once. Several expectations fix how a half is rounded, and that differs between
 * operations.
 */
#include "engine/util/FlxColor.h"

#include <gtest/gtest.h>

#include <cmath>

#include "runtime/Reflect.h"

namespace {
// Takes alpha first, as in 0xAARRGGBB, and reorders for fromRGB, which takes it last.
FlxColor argb(int a, int r, int g, int b) { return FlxColor::fromRGB(r, g, b, a); }
}  // namespace

TEST(FlxColor, FromStringAcceptsHexAndNames) {
  EXPECT_EQ(FlxColor::fromString("#ff8000"), argb(255, 255, 128, 0));
  // Eight digits carry alpha in front: 0x80 is 128. The prefix may be in upper case.
  EXPECT_EQ(FlxColor::fromString("0X80FF8000"), argb(128, 255, 128, 0));
  EXPECT_EQ(FlxColor::fromString("  Lime \t"), FlxColor(FlxColor::LIME));
  EXPECT_EQ(FlxColor::fromString("gray"), FlxColor(FlxColor::GRAY));
  // Rejected: the other spelling of gray, three or seven digits, digits without a prefix, and
  // empty text.
  for (const char* bad : {"grey", "#FFF", "#FFFFFFF", "FF0000", ""})
    EXPECT_FALSE(FlxColor::fromString(bad).has_value()) << bad;
}

TEST(FlxColor, ChannelsAndColourModels) {
  // Out-of-range channels are clamped, not wrapped: 300 becomes 255 and -5 becomes 0.
  EXPECT_EQ(FlxColor::fromRGB(300, -5, 128), argb(255, 255, 0, 128));
  EXPECT_EQ(FlxColor::fromHSB(0, 1, 1), FlxColor(FlxColor::RED));
  EXPECT_EQ(FlxColor::fromHSB(120, 1, 1), FlxColor(FlxColor::LIME));
  EXPECT_EQ(FlxColor::fromHSB(240, 1, 1), FlxColor(FlxColor::BLUE));
  EXPECT_EQ(FlxColor::fromHSB(360, 1, 1), FlxColor(FlxColor::RED));
  // With saturation 0 the hue has no effect; 0.5 * 255 = 127.5 rounds up to gray's 128.
  for (double h : {0.0, 90.0, 359.0}) EXPECT_EQ(FlxColor::fromHSB(h, 0, 0.5), FlxColor(FlxColor::GRAY));
  FlxColor gray = FlxColor::GRAY;
  EXPECT_EQ(gray.get_hue(), 0);
  EXPECT_EQ(gray.get_saturation(), 0);
  EXPECT_DOUBLE_EQ(FlxColor(FlxColor::CYAN).get_hue(), 180);
  FlxColor black = FlxColor::BLACK;
  EXPECT_EQ(black.get_brightness(), 0);
  EXPECT_EQ(black.get_black(), 1);
  // NaN compares unequal to everything, itself included, so code reading the saturation of black
  // has to test with isnan.
  EXPECT_TRUE(std::isnan(black.get_saturation()));
  FlxColor c = FlxColor::RED;
  c.set_green(300);
  EXPECT_EQ(c, FlxColor(FlxColor::YELLOW));
  // 0.5 * 255 = 127.5 is rounded up to 128 here, unlike in interpolate below.
  c.set_alphaFloat(0.5);
  EXPECT_EQ(c.get_alpha(), 128);
  EXPECT_EQ(FlxColor::fromCMYK(0, 1, 1, 0), FlxColor(FlxColor::RED));
}

TEST(FlxColor, DerivedColoursAndArithmetic) {
  // Black stays black, so lightening does not blend towards white.
  EXPECT_EQ(FlxColor(FlxColor::BLACK).getLightened(), FlxColor(FlxColor::BLACK));
  // The default amount takes off a fifth: 255 * 0.8 = 204.
  EXPECT_EQ(FlxColor(FlxColor::WHITE).getDarkened(), argb(255, 204, 204, 204));
  EXPECT_EQ(argb(128, 255, 0, 0).getInverted(), argb(128, 0, 255, 255));
  EXPECT_EQ(FlxColor::add(FlxColor::GRAY, FlxColor::GRAY), FlxColor(FlxColor::WHITE));
  EXPECT_EQ(FlxColor::subtract(FlxColor::GRAY, FlxColor::WHITE), FlxColor(FlxColor::BLACK));
  FlxColor some = argb(10, 20, 30, 40);
  // Multiplying by white keeps the other colour's channels, but the result has alpha 255, not the
  // 10 of the second operand.
  EXPECT_EQ(FlxColor::multiply(FlxColor::WHITE, some), argb(255, 20, 30, 40));
  // The midpoint 127.5 is cut down to 127 by both interpolate and gradient.
  FlxColor mid = argb(255, 127, 127, 127);
  EXPECT_EQ(FlxColor::interpolate(FlxColor::BLACK, FlxColor::WHITE), mid);
  auto steps = FlxColor::gradient(FlxColor::BLACK, FlxColor::WHITE, 3);
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps[0], FlxColor(FlxColor::BLACK));
  EXPECT_EQ(steps[1], mid);
  EXPECT_EQ(steps[2], FlxColor(FlxColor::WHITE));
  EXPECT_TRUE(FlxColor::gradient(FlxColor::BLACK, FlxColor::WHITE, 0).empty());
  EXPECT_EQ(FlxColor::getHSBColorWheel().at(120), FlxColor(FlxColor::LIME));
}

TEST(FlxColor, Harmonies) {
  FlxColor red = FlxColor::RED;
  EXPECT_EQ(red.getComplementHarmony(), FlxColor(FlxColor::CYAN));
  ColorHarmony analogous = red.getAnalogousHarmony();
  EXPECT_EQ(analogous.original, red);
  // Warmer turns the hue back by 30 degrees, to 330, and colder forward to 30; the half-way
  // channel 127.5 becomes 128.
  EXPECT_EQ(analogous.warmer, argb(255, 255, 0, 128));
  EXPECT_EQ(analogous.colder, argb(255, 255, 128, 0));
  EXPECT_EQ(red.getTriadicHarmony().color2, FlxColor(FlxColor::LIME));
  EXPECT_EQ(red.getTriadicHarmony().color3, FlxColor(FlxColor::BLUE));
  ColorHarmony split = red.getSplitComplementHarmony();
  // Whole-number channels shift the hue slightly: (0, 255, 128) reads back as about 150.1, hence
  // the tolerance.
  EXPECT_NEAR(split.warmer.get_hue(), 150, 0.5);
  EXPECT_NEAR(split.colder.get_hue(), 210, 0.5);
}

TEST(FlxColor, TextForms) {
  FlxColor orange = FlxColor::ORANGE;
  EXPECT_EQ(orange.toHexString(), "0xFFFFA500");
  EXPECT_EQ(orange.toHexString(false, false), "FFA500");
  FlxColor c = argb(10, 11, 12, 13);
  EXPECT_EQ(c.toHexString(false, true), "0x0B0C0D");
  EXPECT_EQ(c.toWebString(), "#0B0C0D");
  EXPECT_EQ(FlxColor(FlxColor::RED).getColorInfo(),
            "0xFFFF0000\nAlpha: 255 Red: 255 Green: 0 Blue: 0\nHue: 0 Saturation: 1 Brightness: 1 Lightness: 0.5");
}

TEST(FlxColor, ReachableByName) {
  Dynamic color(Reflect::resolveClass("engine.util.FlxColor"));
  ASSERT_TRUE(color.isClass());
  // Script integers are signed 32-bit, so an opaque colour arrives negative and is cast back
  // before comparing.
  EXPECT_EQ(static_cast<uint32_t>(Reflect::field(color, "RED").asInt()), FlxColor::RED);
  Dynamic parsed = Reflect::callMethod(color, "fromString", std::vector<Dynamic>{"#ff8000"});
  EXPECT_EQ(static_cast<uint32_t>(parsed.asInt()), 0xFFFF8000u);
  EXPECT_TRUE(Reflect::callMethod(color, "fromString", std::vector<Dynamic>{"grey"}).isNull());
  // By name, an instance method is called on the class with the colour as its first argument.
  Dynamic harmony = Reflect::callMethod(color, "getAnalogousHarmony", std::vector<Dynamic>{Dynamic(static_cast<int32_t>(FlxColor::RED))});
  EXPECT_EQ(static_cast<uint32_t>(harmony.get("colder").asInt()), 0xFFFF8000u);
  EXPECT_EQ(Reflect::callMethod(color, "toWebString", std::vector<Dynamic>{Dynamic(static_cast<int32_t>(FlxColor::CYAN))}).asString(),
            "#00FFFF");
}
