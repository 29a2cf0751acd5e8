/*
 * Implements the optional-property arithmetic of text formats and the conversions between the text
 * enums and their names. The three combining methods share one property walk and differ only in
 * the small rule each passes to it, so a property takes part in all of them or in none. Unset is a
 * state of its own: zero, false and an empty string count as set values. The name tables are
 * indexed by enum value, so one table serves both directions.
 */
#include "platform/TextFormat.h"

#include <array>

#include "platform/TextFieldAutoSize.h"
#include "platform/TextFieldType.h"

namespace platform {

namespace {

// Applies `fn(mine, theirs)` to every property pair.
template <class Fn>
void eachProp(TextFormatProps& a, const TextFormatProps& b, Fn&& fn) {
  // A new property needs a line here, or merge, intersect and fillUnset will silently pass over it
  // while the defaulted comparison still sees it.
  fn(a.font, b.font);
  fn(a.size, b.size);
  fn(a.color, b.color);
  fn(a.bold, b.bold);
  fn(a.italic, b.italic);
  fn(a.underline, b.underline);
  fn(a.url, b.url);
  fn(a.target, b.target);
  fn(a.align, b.align);
  fn(a.leftMargin, b.leftMargin);
  fn(a.rightMargin, b.rightMargin);
  fn(a.indent, b.indent);
  fn(a.leading, b.leading);
  fn(a.letterSpacing, b.letterSpacing);
  fn(a.blockIndent, b.blockIndent);
  fn(a.bullet, b.bullet);
  fn(a.kerning, b.kerning);
  fn(a.tabStops, b.tabStops);
}

// The order must match the enumerators: JUSTIFY is 2, and entry 2 is "justify".
constexpr std::array<std::string_view, 6> kAlignNames{"center", "end", "justify", "left", "right", "start"};
constexpr std::array<std::string_view, 4> kAutoSizeNames{"center", "left", "none", "right"};
constexpr std::array<std::string_view, 2> kTypeNames{"dynamic", "input"};

template <class E, size_t N>
std::optional<E> byName(const std::array<std::string_view, N>& names, std::string_view name) {
  // The position found becomes the enum value, so "none" among the auto-size names gives 2, NONE.
  // Matching is exact and case-sensitive.
  for (size_t i = 0; i < N; ++i)
    if (names[i] == name) return static_cast<E>(i);
  return std::nullopt;
}

}  // namespace

void TextFormatProps::merge(const TextFormatProps& other) {
  eachProp(*this, other, [](auto& mine, const auto& theirs) {
    if (theirs) mine = theirs;
  });
}

void TextFormatProps::intersect(const TextFormatProps& other) {
  eachProp(*this, other, [](auto& mine, const auto& theirs) {
    // Comparing the optionals themselves also resets a property set on one side only. Sizes 12 and
    // 14 leave it unset, and a later 12 cannot bring it back, so folding over many formats works
    // in any order.
    if (mine != theirs) mine.reset();
  });
}

void TextFormatProps::fillUnset(const TextFormatProps& other) {
  eachProp(*this, other, [](auto& mine, const auto& theirs) {
    if (!mine) mine = theirs;
  });
}

TextFormatProps TextFormatProps::platformDefault() {
  TextFormatProps p;
  p.font = "_sans";
  p.size = 12;
  p.color = 0x000000;
  p.bold = false;
  p.italic = false;
  p.underline = false;
  p.url = "";
  p.target = "";
  p.align = TextFormatAlign::LEFT;
  p.leftMargin = 0;
  p.rightMargin = 0;
  p.indent = 0;
  p.leading = 0;
  p.letterSpacing = 0;
  p.blockIndent = 0;
  p.bullet = false;
  p.kerning = true;
  // An empty list is still a set value, so merging these defaults replaces existing tab stops.
  p.tabStops = std::vector<double>();
  return p;
}

TextFormat::TextFormat(std::optional<std::string> font_, std::optional<double> size_,
                       std::optional<uint32_t> color_, std::optional<bool> bold_,
                       std::optional<bool> italic_, std::optional<bool> underline_,
                       std::optional<std::string> url_, std::optional<std::string> target_,
                       std::optional<TextFormatAlign> align_, std::optional<double> leftMargin_,
                       std::optional<double> rightMargin_, std::optional<double> indent_,
                       std::optional<double> leading_) {
  // Inherited members cannot go in the initialiser list, so they are assigned here; letterSpacing,
  // blockIndent, bullet, kerning and tabStops have no argument and stay unset.
  font = std::move(font_);
  size = size_;
  color = color_;
  bold = bold_;
  italic = italic_;
  underline = underline_;
  url = std::move(url_);
  target = std::move(target_);
  align = align_;
  leftMargin = leftMargin_;
  rightMargin = rightMargin_;
  indent = indent_;
  leading = leading_;
}

std::string_view textFormatAlignName(TextFormatAlign a) {
  // A negative value turns into a huge index, so the one comparison below catches both ends.
  const auto i = static_cast<size_t>(a);
  return i < kAlignNames.size() ? kAlignNames[i] : std::string_view("left");
}
std::optional<TextFormatAlign> textFormatAlignFromName(std::string_view name) {
  return byName<TextFormatAlign>(kAlignNames, name);
}
std::optional<TextFormatAlign> textFormatAlignFromInt(int value) {
  if (value < 0 || value > 5) return std::nullopt;
  return static_cast<TextFormatAlign>(value);
}

std::string_view textFieldAutoSizeName(TextFieldAutoSize a) { return kAutoSizeNames[static_cast<size_t>(a)]; }
std::optional<TextFieldAutoSize> textFieldAutoSizeFromName(std::string_view name) {
  return byName<TextFieldAutoSize>(kAutoSizeNames, name);
}

std::string_view textFieldTypeName(TextFieldType t) { return kTypeNames[static_cast<size_t>(t)]; }
std::optional<TextFieldType> textFieldTypeFromName(std::string_view name) {
  return byName<TextFieldType>(kTypeNames, name);
}

}  // namespace platform
