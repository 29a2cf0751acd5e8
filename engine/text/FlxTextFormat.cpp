/*
 * Builds the formats that parts of a text carry and opens them to scripts. Colour, bold, italic
 * and leading go into a platform format, while the border colour stays beside it for
 * FlxText::applyFormats to pick in border passes. Script arguments are checked and converted here
 * before they reach the constructor.
 */
#include "engine/text/FlxTextFormat.h"

#include "runtime/Reflect.h"

FlxTextFormat::FlxTextFormat(std::optional<uint32_t> fontColor, std::optional<bool> bold,
                             std::optional<bool> italic, std::optional<uint32_t> border)
    : borderColor(border.value_or(0)),
      format(make<platform::TextFormat>(std::nullopt, std::nullopt, fontColor, bold, italic)) {}

int32_t FlxTextFormat::set_leading(int32_t value) {
  format->leading = value;
  return leading_ = value;
}

// Each range gets its own bounds object, so removeFormat can trim one range without moving another
// that shares the format.
FlxTextFormatRange::FlxTextFormatRange(Ref<FlxTextFormat> f, int32_t start, int32_t end)
    : range(make<FlxRange<int32_t>>(start, end)), format(std::move(f)) {}

namespace {

// A colour given by name: a number, or nothing for null.
std::optional<uint32_t> colorArg(Args a, size_t i) {
  if (i >= a.size() || a[i].isNull()) return std::nullopt;
  if (!a[i].isNumber()) throw ArgumentError("not a colour: " + a[i].toString());
  // Going through int64 keeps the low 32 bits of signed and unsigned spellings alike: -1 and
  // 4294967295 both give 0xFFFFFFFF, where casting a negative double straight to uint32_t is
  // undefined.
  return static_cast<uint32_t>(static_cast<int64_t>(a[i].asNumber()));
}

std::optional<bool> flagArg(Args a, size_t i) {
  // Null stays unset, which is distinct from an explicit false.
  if (i >= a.size() || a[i].isNull()) return std::nullopt;
  return argOr(a, i, false);
}

}  // namespace

BT_REFLECT(FlxTextFormat, "engine.text.FlxTextFormat") {
  c.scriptable();
  c.factory([](Args a) -> Ref<Object> {
    return make<FlxTextFormat>(colorArg(a, 0), flagArg(a, 1), flagArg(a, 2), colorArg(a, 3));
  });
  c.property("leading", &FlxTextFormat::get_leading, &FlxTextFormat::set_leading, &FlxTextFormat::leading_);
  // Reads back as a signed number: 0xFF000000 comes out as -16777216, which the setter turns into
  // the same colour again.
  c.property(
      "borderColor", [](FlxTextFormat& f) { return static_cast<int32_t>(f.borderColor); },
      [](FlxTextFormat& f, const Dynamic& v) {
        if (!v.isNumber()) throw ArgumentError("not a colour: " + v.toString());
        f.borderColor = static_cast<uint32_t>(static_cast<int64_t>(v.asNumber()));
      });
  c.field("format", &FlxTextFormat::format);
}

BT_REFLECT(FlxTextFormatRange, "engine.text._FlxText.FlxTextFormatRange") {
  c.scriptable();
  c.ctor<Ref<FlxTextFormat>, int32_t, int32_t>();
  c.field("range", &FlxTextFormatRange::range);
  c.field("format", &FlxTextFormatRange::format);
}

BT_REFLECT(FlxTextFormatMarkerPair, "engine.text.FlxTextFormatMarkerPair") {
  c.scriptable();
  c.ctor<Ref<FlxTextFormat>, std::optional<std::string>>();
  c.field("format", &FlxTextFormatMarkerPair::format);
  c.field("marker", &FlxTextFormatMarkerPair::marker);
}
