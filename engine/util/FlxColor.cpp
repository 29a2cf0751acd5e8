/*
 * Packs channels, colour models and text into one ARGB word and reads them back. The factories
 * start from a zero colour and run the matching setter; HSB and HSL meet in setHSChromaMatch, and
 * float setters go through channel and setRGB, where values are rounded and clamped. Model
 * properties are recomputed from the 8-bit channels, so a change of hue or brightness reads the
 * other components, then rebuilds the whole word. Harmonies, shading and gradients are built from
 * these steps. The lookup list and the pattern are shared statics used by fromString. The last
 * part registers the operations by name, with colours passed as Int codes.
 */
#include "engine/util/FlxColor.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "engine/math/FlxMath.h"
#include "runtime/Convert.h"
#include "runtime/Dynamic.h"
#include "runtime/Reflect.h"
#include "runtime/Regex.h"

namespace {
// A fraction to a channel: half rounds up, NaN gives 0, clamped to 0..255.
int32_t channel(double fraction) { return FlxColor::boundChannel(toInt32(std::floor(fraction * 255 + 0.5))); }

// The value must already lie in 0..255, because higher bits would spill into the neighbouring
// channels. With 0xFF112233, shift 8 and value 0x80 the result is 0xFF118033.
uint32_t withChannel(uint32_t color, int shift, int32_t value) {
  return (color & ~(0xFFu << shift)) | (static_cast<uint32_t>(value) << shift);
}

// The cast to unsigned char is needed because toupper is undefined for negative char values, which
// bytes above 127 can be.
std::string upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Brings a hue sum back into whole degrees 0..359, so 240 + 180 = 420 becomes 60 and 0 - 30
// becomes 330.
int32_t wrapHue(int32_t hue) { return FlxMath::wrap(hue, 0, 359); }
}  // namespace

// The list is built on the first call and then shared. fromString walks it from the front, so if
// two names were equal the earlier one would win.
const std::vector<std::pair<std::string, FlxColor>>& FlxColor::colorLookup() {
  static const std::vector<std::pair<std::string, FlxColor>> lookup = {
      {"TRANSPARENT", TRANSPARENT}, {"WHITE", WHITE},   {"GRAY", GRAY},     {"BLACK", BLACK},
      {"GREEN", GREEN},             {"LIME", LIME},     {"YELLOW", YELLOW}, {"ORANGE", ORANGE},
      {"RED", RED},                 {"PURPLE", PURPLE}, {"BLUE", BLUE},     {"BROWN", BROWN},
      {"PINK", PINK},               {"MAGENTA", MAGENTA}, {"CYAN", CYAN}};
  return lookup;
}

// Group 2 holds the digits without their prefix, as three or four pairs, so a three-digit form
// such as #FFF does not match. The one object is shared and keeps its last match; read the groups
// before matching again.
Regex& FlxColor::COLOR_REGEX() {
  static Regex pattern("^(0x|#)(([A-F0-9]{2}){3,4})$", "i");
  return pattern;
}

// Both statics also build themselves on first use, so this call only moves that cost to start-up.
void FlxColor::initClass() {
  colorLookup();
  COLOR_REGEX();
}

// setRGB writes all four channels, so nothing of the zero start value remains.
FlxColor FlxColor::fromRGB(int32_t red, int32_t green, int32_t blue, int32_t alpha) {
  return FlxColor().setRGB(red, green, blue, alpha);
}

FlxColor FlxColor::fromRGBFloat(double red, double green, double blue, double alpha) {
  return FlxColor().setRGBFloat(red, green, blue, alpha);
}

FlxColor FlxColor::fromCMYK(double cyan, double magenta, double yellow, double black, double alpha) {
  return FlxColor().setCMYK(cyan, magenta, yellow, black, alpha);
}

// Hue is in degrees and the other arguments are fractions. If setHSChromaMatch finds no sector for
// the hue, the zero start value is what comes back.
FlxColor FlxColor::fromHSB(double hue, double saturation, double brightness, double alpha) {
  return FlxColor().setHSB(hue, saturation, brightness, alpha);
}

FlxColor FlxColor::fromHSL(double hue, double saturation, double lightness, double alpha) {
  return FlxColor().setHSL(hue, saturation, lightness, alpha);
}

// Surrounding blanks are cut from the local view, then the hexadecimal form is tried before the
// names. Empty text matches neither and gives none.
std::optional<FlxColor> FlxColor::fromString(std::string_view text) {
  auto isSpace = [](char c) { return c == ' ' || (c >= 9 && c <= 13); };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  Regex& pattern = COLOR_REGEX();
  if (pattern.match(text)) {
    std::string digits = pattern.matched(2);
    // Eight digits fill exactly 32 bits, so the conversion cannot overflow.
    FlxColor color(static_cast<uint32_t>(std::strtoul(digits.c_str(), nullptr, 16)));
    // Six digits leave the alpha byte 0, which would be fully transparent, so it is made opaque:
    // "#FF8000" becomes 0xFFFF8000. With eight digits the first pair is the alpha and stays as
    // written.
    if (digits.size() == 6) color.set_alphaFloat(1);
    return color;
  }
  // Both sides are compared in upper case, so "red" and "Red" find RED.
  std::string key = upper(text);
  for (const auto& [name, color] : colorLookup())
    if (upper(name) == key) return color;
  return std::nullopt;
}

// Clamping comes before the shifts so that no channel can disturb another: red 300, green -5, blue
// 0 and alpha 255 give 0xFFFF0000.
FlxColor& FlxColor::setRGB(int32_t red, int32_t green, int32_t blue, int32_t alpha) {
  value_ = (static_cast<uint32_t>(boundChannel(alpha)) << 24) | (static_cast<uint32_t>(boundChannel(red)) << 16) |
           (static_cast<uint32_t>(boundChannel(green)) << 8) | static_cast<uint32_t>(boundChannel(blue));
  return *this;
}

FlxColor& FlxColor::setRGBFloat(double red, double green, double blue, double alpha) {
  return setRGB(channel(red), channel(green), channel(blue), channel(alpha));
}

// Each ink takes its share from what black leaves over, so black 1 gives 0 in the three colour
// channels. Cyan 0, magenta 0.5, yellow 1 and black 0 give 255, 128, 0.
FlxColor& FlxColor::setCMYK(double cyan, double magenta, double yellow, double black, double alpha) {
  return setRGB(channel((1 - cyan) * (1 - black)), channel((1 - magenta) * (1 - black)),
                channel((1 - yellow) * (1 - black)), channel(alpha));
}

// Chroma is the distance between the largest and smallest channel, and match is the smallest one.
// Saturation 0.5 at brightness 1 gives chroma 0.5 and match 0.5, so the channels run from 0.5 to
// 1.
FlxColor& FlxColor::setHSB(double hue, double saturation, double brightness, double alpha) {
  double chroma = saturation * brightness;
  double match = brightness - chroma;
  return setHSChromaMatch(hue, saturation, chroma, match, alpha);
}

// Chroma peaks at lightness 0.5 and falls to 0 at both ends. Lightness 0.75 with saturation 1
// gives chroma 0.5 and match 0.5, so the largest channel reaches 1.
FlxColor& FlxColor::setHSL(double hue, double saturation, double lightness, double alpha) {
  double chroma = (1 - std::fabs(lightness + lightness - 1)) * saturation;
  double match = lightness - chroma * 0.5;
  return setHSChromaMatch(hue, saturation, chroma, match, alpha);
}

// Shared last step of setHSB and setHSL. The saturation argument is unnamed because chroma already
// contains it.
FlxColor& FlxColor::setHSChromaMatch(double hue, double, double chroma, double match, double alpha) {
  // A full turn is removed first, so hue 360 gives the same colour as 0.
  double h = std::fmod(hue, 360.0);
  double hD = h / 60;
  // The middle channel rises and falls along each pair of sectors. Hue 90 with chroma 1 and match
  // 0 gives hD 1.5 and mid 0.5, and sector 1 then yields red 0.5, green 1, blue 0.
  double mid = chroma * (1 - std::fabs(std::fmod(hD, 2.0) - 1)) + match;
  double top = chroma + match;
  // Each 60-degree sector fixes which channel is largest, middle and smallest. A sector outside
  // 0..5 leaves the colour as it was.
  switch (toInt32(hD)) {
    case 0: return setRGBFloat(top, mid, match, alpha);
    case 1: return setRGBFloat(mid, top, match, alpha);
    case 2: return setRGBFloat(match, top, mid, alpha);
    case 3: return setRGBFloat(match, mid, top, alpha);
    case 4: return setRGBFloat(mid, match, top, alpha);
    case 5: return setRGBFloat(top, match, mid, alpha);
    default: return *this;
  }
}

// The stored channel is clamped but the argument is returned as given: 300 stores 255 and returns
// 300. The other property setters return their argument in the same way.
int32_t FlxColor::set_alpha(int32_t value) {
  value_ = withChannel(value_, 24, boundChannel(value));
  return value;
}
int32_t FlxColor::set_red(int32_t value) {
  value_ = withChannel(value_, 16, boundChannel(value));
  return value;
}
int32_t FlxColor::set_green(int32_t value) {
  value_ = withChannel(value_, 8, boundChannel(value));
  return value;
}
int32_t FlxColor::set_blue(int32_t value) {
  value_ = withChannel(value_, 0, boundChannel(value));
  return value;
}
// Rounding to 8 bits means a later read can differ slightly: 0.5 is stored as 128 and reads back
// as about 0.502.
double FlxColor::set_alphaFloat(double value) {
  value_ = withChannel(value_, 24, channel(value));
  return value;
}
double FlxColor::set_redFloat(double value) {
  value_ = withChannel(value_, 16, channel(value));
  return value;
}
double FlxColor::set_greenFloat(double value) {
  value_ = withChannel(value_, 8, channel(value));
  return value;
}
double FlxColor::set_blueFloat(double value) {
  value_ = withChannel(value_, 0, channel(value));
  return value;
}
// The alpha byte of this colour stays, and the top byte of the argument is dropped.
int32_t FlxColor::set_rgb(int32_t value) {
  value_ = (value_ & 0xFF000000u) | (static_cast<uint32_t>(value) & 0x00FFFFFFu);
  return value;
}

// The spread of the channels relative to the largest one: white gives 0, and a colour with one
// channel at 0 and another above it gives 1.
double FlxColor::get_saturation() const { return (maxColor() - minColor()) / get_brightness(); }

// Places the three channels 120 degrees apart on a circle and takes the angle of their sum. Pure
// blue gives atan2(-1.73, -1), about -120, which is moved to 240. Between multiples of 60 this
// angle differs a little from the sector scale of setHSChromaMatch: orange 0xFFFFA500 reads about
// 39.6, where the sectors would place it at 38.8.
double FlxColor::get_hue() const {
  double r = get_redFloat(), g = get_greenFloat(), b = get_blueFloat();
  double theta = std::atan2(std::sqrt(3.0) * (g - b), 2 * r - g - b);
  // Greys end here, since both atan2 arguments are 0, and so does pure red.
  if (theta == 0) return 0;
  double hue = theta * (180 / M_PI);
  return hue < 0 ? hue + 360 : hue;
}

// The getters run before setHSB overwrites the word. Hue and saturation are not stored apart, so
// setting brightness 0 loses them for later calls.
double FlxColor::set_brightness(double value) {
  setHSB(get_hue(), get_saturation(), value, get_alphaFloat());
  return value;
}
double FlxColor::set_saturation(double value) {
  setHSB(get_hue(), value, get_brightness(), get_alphaFloat());
  return value;
}
// On a grey this changes nothing visible, because saturation 0 makes the three channels equal for
// whatever hue is given.
double FlxColor::set_hue(double value) {
  setHSB(value, get_saturation(), get_brightness(), get_alphaFloat());
  return value;
}
double FlxColor::set_lightness(double value) {
  setHSL(get_hue(), get_saturation(), value, get_alphaFloat());
  return value;
}
// The three inks are read relative to the old black and then applied under the new one.
double FlxColor::set_black(double value) {
  setCMYK(get_cyan(), get_magenta(), get_yellow(), value, get_alphaFloat());
  return value;
}
double FlxColor::set_cyan(double value) {
  setCMYK(value, get_magenta(), get_yellow(), get_black(), get_alphaFloat());
  return value;
}
double FlxColor::set_magenta(double value) {
  setCMYK(get_cyan(), value, get_yellow(), get_black(), get_alphaFloat());
  return value;
}
double FlxColor::set_yellow(double value) {
  setCMYK(get_cyan(), get_magenta(), value, get_black(), get_alphaFloat());
  return value;
}

// Works on fractions 0..1, as brightness, lightness and black expect.
double FlxColor::maxColor() const { return std::max({get_redFloat(), get_greenFloat(), get_blueFloat()}); }
double FlxColor::minColor() const { return std::min({get_redFloat(), get_greenFloat(), get_blueFloat()}); }

// The XOR turns each colour channel c into 255 - c and leaves alpha alone: 0xFFFFA500 becomes
// 0xFF005AFF.
FlxColor FlxColor::getInverted() const {
  FlxColor c(value_ ^ 0x00FFFFFFu);
  return c;
}

// Lightness is scaled towards 0, so 0.5 with factor 0.2 becomes 0.4. The setter changes its
// object, hence the copy.
FlxColor FlxColor::getDarkened(double factor) const {
  double f = FlxMath::bound(factor, 0.0, 1.0);
  FlxColor copy = *this;
  return copy.setHSL(get_hue(), get_saturation(), get_lightness() * (1 - f), get_alphaFloat());
}

// Covers the given share of the distance to 1, so lightness 0.5 with factor 0.2 becomes 0.6.
FlxColor FlxColor::getLightened(double factor) const {
  double f = FlxMath::bound(factor, 0.0, 1.0);
  FlxColor copy = *this;
  double lightness = get_lightness();
  return copy.setHSL(get_hue(), get_saturation(), lightness + (1 - lightness) * f, get_alphaFloat());
}

// The hue is reduced to whole degrees before the half turn, so a fraction of a degree is lost.
FlxColor FlxColor::getComplementHarmony() const {
  return fromHSB(wrapHue(toInt32(get_hue()) + 180), get_saturation(), get_brightness(), get_alphaFloat());
}

// The threshold is in degrees. The lower hue goes into warmer and the higher into colder, whatever
// the starting hue: red, at 0, gives 330 and 30.
ColorHarmony FlxColor::getAnalogousHarmony(int32_t threshold) const {
  int32_t hue = toInt32(get_hue());
  double s = get_saturation(), b = get_brightness(), a = get_alphaFloat();
  return {*this, fromHSB(wrapHue(hue - threshold), s, b, a), fromHSB(wrapHue(hue + threshold), s, b, a)};
}

// The threshold is applied around the opposite hue, so red gives 150 and 210 rather than 180
// itself.
ColorHarmony FlxColor::getSplitComplementHarmony(int32_t threshold) const {
  int32_t opposite = wrapHue(toInt32(get_hue()) + 180);
  double s = get_saturation(), b = get_brightness(), a = get_alphaFloat();
  return {*this, fromHSB(wrapHue(opposite - threshold), s, b, a), fromHSB(wrapHue(opposite + threshold), s, b, a)};
}

// The third hue starts from the second colour as read back from its 8-bit channels, so rounding
// there carries over into it.
ColorTriad FlxColor::getTriadicHarmony() const {
  int32_t hue = toInt32(get_hue());
  double s = get_saturation(), b = get_brightness(), a = get_alphaFloat();
  FlxColor second = fromHSB(wrapHue(hue + 120), s, b, a);
  FlxColor third = fromHSB(wrapHue(toInt32(second.get_hue()) + 120), s, b, a);
  return {*this, second, third};
}

std::string FlxColor::toHexString(bool alpha, bool prefix) const {
  static const char* digits = "0123456789ABCDEF";
  std::string out = prefix ? "0x" : "";
  // Writes exactly two digits, so small channels keep their leading zero and the text keeps a
  // fixed width.
  auto two = [&](int32_t v) {
    out += digits[(v >> 4) & 0xF];
    out += digits[v & 0xF];
  };
  if (alpha) two(get_alpha());
  two(get_red());
  two(get_green());
  two(get_blue());
  return out;
}

// Alpha is left out, so reading the text back with fromString gives an opaque colour.
std::string FlxColor::toWebString() const { return "#" + toHexString(false, false); }

// Gives three lines: the hexadecimal code, the channels and the colour models. Model values go
// through Dynamic because std::to_string would print six decimals.
std::string FlxColor::getColorInfo() const {
  auto number = [](double v) { return Dynamic(FlxMath::roundDecimal(v, 2)).toString(); };
  std::string out = toHexString(true, true);
  out += "\nAlpha: " + std::to_string(get_alpha()) + " Red: " + std::to_string(get_red()) +
         " Green: " + std::to_string(get_green()) + " Blue: " + std::to_string(get_blue());
  out += "\nHue: " + number(get_hue()) + " Saturation: " + number(get_saturation()) +
         " Brightness: " + number(get_brightness()) + " Lightness: " + number(get_lightness());
  return out;
}

// Sums stop at 255, so 200 + 100 gives 255. The alphas of both operands are ignored and the result
// is opaque through the default of fromRGB; subtract and multiply do the same.
FlxColor FlxColor::add(FlxColor lhs, FlxColor rhs) {
  return fromRGB(std::min(lhs.get_red() + rhs.get_red(), 255), std::min(lhs.get_green() + rhs.get_green(), 255),
                 std::min(lhs.get_blue() + rhs.get_blue(), 255));
}

FlxColor FlxColor::subtract(FlxColor lhs, FlxColor rhs) {
  return fromRGB(std::max(lhs.get_red() - rhs.get_red(), 0), std::max(lhs.get_green() - rhs.get_green(), 0),
                 std::max(lhs.get_blue() - rhs.get_blue(), 0));
}

// Channels multiply as fractions, so white leaves the other colour's channels unchanged and 128 by
// 128 gives 64.
FlxColor FlxColor::multiply(FlxColor lhs, FlxColor rhs) {
  return fromRGBFloat(lhs.get_redFloat() * rhs.get_redFloat(), lhs.get_greenFloat() * rhs.get_greenFloat(),
                      lhs.get_blueFloat() * rhs.get_blueFloat());
}

// Alpha is mixed as well. Channel values 100 and 200 at factor 0.25 give 125. The factor is not
// limited: outside 0..1 it extrapolates, and setRGB clamps the outcome.
FlxColor FlxColor::interpolate(FlxColor color1, FlxColor color2, double factor) {
  auto mix = [factor](int32_t c1, int32_t c2) { return toInt32((c2 - c1) * factor + c1); };
  return fromRGB(mix(color1.get_red(), color2.get_red()), mix(color1.get_green(), color2.get_green()),
                 mix(color1.get_blue(), color2.get_blue()), mix(color1.get_alpha(), color2.get_alpha()));
}

// Both end colours are part of the list when the easing keeps 0 and 1 in place; without an easing,
// t is used directly.
std::vector<FlxColor> FlxColor::gradient(FlxColor color1, FlxColor color2, int32_t steps,
                                         const std::function<double(double)>& ease) {
  std::vector<FlxColor> output;
  // Returning here also keeps a negative count from becoming a huge size in reserve.
  if (steps <= 0) return output;
  // A single step has no span to divide: it is the first colour.
  if (steps == 1) {
    output.push_back(color1);
    return output;
  }
  output.reserve(static_cast<size_t>(steps));
  for (int32_t i = 0; i < steps; ++i) {
    // Dividing by steps - 1 makes the last t exactly 1: five steps give 0, 0.25, 0.5, 0.75 and 1.
    double t = static_cast<double>(i) / (steps - 1);
    output.push_back(interpolate(color1, color2, ease ? ease(t) : t));
  }
  return output;
}

// The index in the list equals the hue in degrees. Alpha is given as 0..255 and divided as a
// double, since an integer division would lose the values between 0 and 255.
std::vector<FlxColor> FlxColor::getHSBColorWheel(int32_t alpha) {
  std::vector<FlxColor> wheel;
  wheel.reserve(360);
  for (int32_t i = 0; i < 360; ++i) wheel.push_back(fromHSB(i, 1, 1, alpha / 255.0));
  return wheel;
}

namespace {
// Uses the signed code explicitly, so WHITE arrives as -1.
Dynamic colorValue(FlxColor c) { return c.toInt(); }
// The keys are what callers by name read, so they must stay as they are even if the struct fields
// are renamed.
Dynamic harmony(const ColorHarmony& h) {
  return Dynamic::record({{"original", colorValue(h.original)}, {"warmer", colorValue(h.warmer)},
                          {"colder", colorValue(h.colder)}});
}
}  // namespace

// Called by name, member operations take the colour as their first argument
// and property setters only return the value (the caller's colour is a copy).
BT_REFLECT(FlxColor, "engine.util.FlxColor") {
  c.scriptable();
// The constants are raw unsigned words, so each is wrapped in a colour to obtain its signed code.
// The unary plus turns the lambda into a plain function pointer.
#define BT_NAMED_COLOR(N) c.staticProperty(#N, +[]() -> Dynamic { return FlxColor(FlxColor::N).toInt(); })
  BT_NAMED_COLOR(TRANSPARENT);
  BT_NAMED_COLOR(WHITE);
  BT_NAMED_COLOR(GRAY);
  BT_NAMED_COLOR(BLACK);
  BT_NAMED_COLOR(GREEN);
  BT_NAMED_COLOR(LIME);
  BT_NAMED_COLOR(YELLOW);
  BT_NAMED_COLOR(ORANGE);
  BT_NAMED_COLOR(RED);
  BT_NAMED_COLOR(PURPLE);
  BT_NAMED_COLOR(BLUE);
  BT_NAMED_COLOR(BROWN);
  BT_NAMED_COLOR(PINK);
  BT_NAMED_COLOR(MAGENTA);
  BT_NAMED_COLOR(CYAN);
#undef BT_NAMED_COLOR
  // By name a colour is its Int code; the member operations take it first.
  c.staticMethod("new", &FlxColor::fromInt);
  c.staticMethod("fromInt", &FlxColor::fromInt);
  // A function pointer carries no default arguments, so they are repeated here and must be kept in
  // step with the header.
  c.staticMethod("fromRGB", &FlxColor::fromRGB, defaults(255));
  c.staticMethod("fromRGBFloat", &FlxColor::fromRGBFloat, defaults(1.0));
  c.staticMethod("fromCMYK", &FlxColor::fromCMYK, defaults(1.0));
  c.staticMethod("fromHSB", &FlxColor::fromHSB, defaults(1.0));
  c.staticMethod("fromHSL", &FlxColor::fromHSL, defaults(1.0));
  c.staticMethod("fromString", +[](const std::string& text) { return FlxColor::fromString(text); });
  c.staticMethod("boundChannel", &FlxColor::boundChannel);
  c.staticMethod("add", &FlxColor::add);
  c.staticMethod("subtract", &FlxColor::subtract);
  c.staticMethod("multiply", &FlxColor::multiply);
  c.staticMethod("interpolate", &FlxColor::interpolate, defaults(0.5));
  c.staticMethod("gradient", &FlxColor::gradient, defaults(nullptr));
  c.staticMethod("getHSBColorWheel", &FlxColor::getHSBColorWheel, defaults(255));
  // Accepts whatever arguments come and gives null.
  c.staticMethod("validate", [](Args) -> Dynamic { return Dynamic(); });
  c.staticMethod("getColorInfo", &FlxColor::getColorInfo);
  c.staticMethod("toHexString", &FlxColor::toHexString, defaults(true, true));
  c.staticMethod("toWebString", &FlxColor::toWebString);
  c.staticMethod("getInverted", &FlxColor::getInverted);
  c.staticMethod("getDarkened", &FlxColor::getDarkened, defaults(0.2));
  c.staticMethod("getLightened", &FlxColor::getLightened, defaults(0.2));
  c.staticMethod("getComplementHarmony", &FlxColor::getComplementHarmony);
  // The struct is turned into a record so that its parts can be reached by name.
  c.staticMethod("getAnalogousHarmony",
                 +[](FlxColor color, int32_t threshold) { return harmony(color.getAnalogousHarmony(threshold)); },
                 defaults(30));
  c.staticMethod("getSplitComplementHarmony",
                 +[](FlxColor color, int32_t threshold) { return harmony(color.getSplitComplementHarmony(threshold)); },
                 defaults(30));
  c.staticMethod("getTriadicHarmony", +[](FlxColor color) {
    ColorTriad t = color.getTriadicHarmony();
    return Dynamic::record(
        {{"color1", colorValue(t.color1)}, {"color2", colorValue(t.color2)}, {"color3", colorValue(t.color3)}});
  });
  c.staticMethod("to24Bit", &FlxColor::to24Bit);
  c.staticMethod("getThis", &FlxColor::getThis);
  c.staticMethod("maxColor", &FlxColor::maxColor);
  c.staticMethod("minColor", &FlxColor::minColor);
  c.staticMethod("setRGB", &FlxColor::setRGB, defaults(255));
  // Alpha may be omitted here, while the C++ declarations of setHSB and setHSL require it.
  c.staticMethod("setHSB", &FlxColor::setHSB, defaults(1.0));
  c.staticMethod("setHSL", &FlxColor::setHSL, defaults(1.0));
  // Property getters by name.
  c.staticMethod("get_alpha", &FlxColor::get_alpha);
  c.staticMethod("get_red", &FlxColor::get_red);
  c.staticMethod("get_green", &FlxColor::get_green);
  c.staticMethod("get_blue", &FlxColor::get_blue);
  c.staticMethod("get_hue", &FlxColor::get_hue);
  c.staticMethod("get_saturation", &FlxColor::get_saturation);
  c.staticMethod("get_brightness", &FlxColor::get_brightness);
  c.staticMethod("get_lightness", &FlxColor::get_lightness);
}
