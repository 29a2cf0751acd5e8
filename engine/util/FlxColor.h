/*
 * Holds a colour in a single private word and derives every property from it on reading, so no
 * cached component can go stale. Channel setters replace one byte, while model setters read the
 * remaining components and rebuild the word. The whole-colour setters return the object itself,
 * which lets the factories and shading methods build on them.
 */
#pragma once
// A 32-bit ARGB colour value (0xAARRGGBB) with named colours, constructors
// from channels, CMYK, HSB, HSL and text, channel and colour-model
// properties, arithmetic, harmonies and text forms. A plain value: copying it
// copies the colour; only lists, records and texts that some operations
// return allocate.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/ReflectDecl.h"

class Regex;
// The two result structs hold colours by value and can only be defined after the class. Declaring
// functions that return them needs no more than these names.
struct ColorHarmony;
struct ColorTriad;

class FlxColor {
  BT_INTERFACE(FlxColor)

 public:
  // By name the value reads and writes as its Int code.
  using IntCode = int32_t;

  // The names are raw words because a constexpr member of the class's own type cannot be
  // initialised while the class is still incomplete.
  static constexpr uint32_t TRANSPARENT = 0x00000000;
  static constexpr uint32_t WHITE = 0xFFFFFFFF;
  static constexpr uint32_t GRAY = 0xFF808080;
  static constexpr uint32_t BLACK = 0xFF000000;
  // GREEN has its channel at 128 and LIME at 255, so the two are different colours.
  static constexpr uint32_t GREEN = 0xFF008000;
  static constexpr uint32_t LIME = 0xFF00FF00;
  static constexpr uint32_t YELLOW = 0xFFFFFF00;
  static constexpr uint32_t ORANGE = 0xFFFFA500;
  static constexpr uint32_t RED = 0xFFFF0000;
  static constexpr uint32_t PURPLE = 0xFF800080;
  static constexpr uint32_t BLUE = 0xFF0000FF;
  static constexpr uint32_t BROWN = 0xFF8B4513;
  static constexpr uint32_t PINK = 0xFFFFC0CB;
  static constexpr uint32_t MAGENTA = 0xFFFF00FF;
  static constexpr uint32_t CYAN = 0xFF00FFFF;

  // Name -> colour, the fifteen names above in declaration order.
  static const std::vector<std::pair<std::string, FlxColor>>& colorLookup();
  // Returned as a mutable reference because matching records its groups in the object.
  static Regex& COLOR_REGEX();
  // Builds the lookup and the pattern (class initialisation).
  static void initClass();

  constexpr FlxColor() noexcept = default;
  // The unsigned and signed constructors let both the constants above and Int codes convert
  // implicitly.
  constexpr FlxColor(uint32_t value) noexcept : value_(value) {}
  constexpr FlxColor(int32_t value) noexcept : value_(static_cast<uint32_t>(value)) {}
  // Comparison of two colours works through this conversion. So does a plain +, which adds the raw
  // words and lets carries run between channels; use add for a clamped sum.
  constexpr operator uint32_t() const noexcept { return value_; }
  constexpr uint32_t value() const noexcept { return value_; }
  constexpr int32_t toInt() const noexcept { return static_cast<int32_t>(value_); }

  // Construction.
  static FlxColor fromInt(int32_t value) { return FlxColor(value); }
  // Channels outside 0..255 are clamped rather than rejected.
  static FlxColor fromRGB(int32_t red, int32_t green, int32_t blue, int32_t alpha = 255);
  static FlxColor fromRGBFloat(double red, double green, double blue, double alpha = 1);
  static FlxColor fromCMYK(double cyan, double magenta, double yellow, double black, double alpha = 1);
  // Hue is in degrees; saturation, brightness and alpha are fractions 0..1.
  static FlxColor fromHSB(double hue, double saturation, double brightness, double alpha = 1);
  static FlxColor fromHSL(double hue, double saturation, double lightness, double alpha = 1);
  // None when the text is neither a hexadecimal colour nor a known name.
  static std::optional<FlxColor> fromString(std::string_view text);

  // Whole-colour setters.
  FlxColor& setRGB(int32_t red, int32_t green, int32_t blue, int32_t alpha = 255);
  FlxColor& setRGBFloat(double red, double green, double blue, double alpha = 1);
  FlxColor& setCMYK(double cyan, double magenta, double yellow, double black, double alpha = 1);
  // Alpha has no default here or in setHSL, so a caller changing an existing colour must pass its
  // alpha on.
  FlxColor& setHSB(double hue, double saturation, double brightness, double alpha);
  FlxColor& setHSL(double hue, double saturation, double lightness, double alpha);
  // Chroma is the spread between the largest and smallest channel, and match is the smallest.
  FlxColor& setHSChromaMatch(double hue, double saturation, double chroma, double match, double alpha);

  // Channels.
  int32_t get_alpha() const { return (value_ >> 24) & 0xFF; }
  int32_t get_red() const { return (value_ >> 16) & 0xFF; }
  int32_t get_green() const { return (value_ >> 8) & 0xFF; }
  int32_t get_blue() const { return value_ & 0xFF; }
  int32_t set_alpha(int32_t value);
  int32_t set_red(int32_t value);
  int32_t set_green(int32_t value);
  int32_t set_blue(int32_t value);
  double get_alphaFloat() const { return get_alpha() / 255.0; }
  double get_redFloat() const { return get_red() / 255.0; }
  double get_greenFloat() const { return get_green() / 255.0; }
  double get_blueFloat() const { return get_blue() / 255.0; }
  double set_alphaFloat(double value);
  double set_redFloat(double value);
  double set_greenFloat(double value);
  double set_blueFloat(double value);
  // The top byte is cleared, so the result is not negative, unlike toInt for colours with alpha of
  // 128 or more.
  int32_t get_rgb() const { return static_cast<int32_t>(value_ & 0x00FFFFFF); }
  int32_t set_rgb(int32_t value);

  // Colour models.
  double get_brightness() const { return maxColor(); }
  double set_brightness(double value);
  double get_saturation() const;
  double set_saturation(double value);
  double get_hue() const;
  double set_hue(double value);
  // The midpoint of the largest and smallest channel: orange, with 1 and 0, gives 0.5.
  double get_lightness() const { return (maxColor() + minColor()) * 0.5; }
  double set_lightness(double value);
  double get_black() const { return 1 - maxColor(); }
  double set_black(double value);
  // Reduces to (brightness - red) / brightness, the share of red missing relative to the largest
  // channel. Magenta and yellow do the same with green and blue: orange 0xFFFFA500 has magenta of
  // about 0.35.
  double get_cyan() const { return (1 - get_redFloat() - get_black()) / get_brightness(); }
  double set_cyan(double value);
  double get_magenta() const { return (1 - get_greenFloat() - get_black()) / get_brightness(); }
  double set_magenta(double value);
  double get_yellow() const { return (1 - get_blueFloat() - get_black()) / get_brightness(); }
  double set_yellow(double value);

  double maxColor() const;
  double minColor() const;
  // Clearing the alpha byte makes the result fully transparent if it is drawn as a colour.
  FlxColor to24Bit() const { return FlxColor(value_ & 0x00FFFFFF); }
  FlxColor getThis() const { return *this; }
  FlxColor getInverted() const;
  FlxColor getDarkened(double factor = 0.2) const;
  FlxColor getLightened(double factor = 0.2) const;
  FlxColor getComplementHarmony() const;
  ColorHarmony getAnalogousHarmony(int32_t threshold = 30) const;
  ColorHarmony getSplitComplementHarmony(int32_t threshold = 30) const;
  ColorTriad getTriadicHarmony() const;
  std::string toHexString(bool alpha = true, bool prefix = true) const;
  std::string toWebString() const;
  std::string getColorInfo() const;

  // Class-level arithmetic.
  static int32_t boundChannel(int32_t value) { return value > 0xFF ? 0xFF : value < 0 ? 0 : value; }
  static FlxColor add(FlxColor lhs, FlxColor rhs);
  static FlxColor subtract(FlxColor lhs, FlxColor rhs);
  static FlxColor multiply(FlxColor lhs, FlxColor rhs);
  // Factor 0 gives color1 and factor 1 gives color2, alpha included.
  static FlxColor interpolate(FlxColor color1, FlxColor color2, double factor = 0.5);
  static std::vector<FlxColor> gradient(FlxColor color1, FlxColor color2, int32_t steps,
                                        const std::function<double(double)>& ease = nullptr);
  static std::vector<FlxColor> getHSBColorWheel(int32_t alpha = 255);
  // The body is empty; the parameter type alone makes the argument convert to a colour.
  static void validate(FlxColor) {}

 private:
  // The default of 0 equals TRANSPARENT.
  uint32_t value_ = 0;
};

// The harmony methods fill this by position, so the field order must not change.
struct ColorHarmony {
  FlxColor original;
  FlxColor warmer;
  FlxColor colder;
};

// Filled by position too, with the starting colour first.
struct ColorTriad {
  FlxColor color1;
  FlxColor color2;
  FlxColor color3;
};
