#pragma once
// The character and paragraph properties of a run of text. Every property
// may be unset: applying a format to a text field changes only the set ones.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/TextFormatAlign.h"
#include "runtime/Object.h"

namespace platform {

// The properties as a plain value (what text fields keep per run of text).
struct TextFormatProps {
  std::optional<std::string> font;
  std::optional<double> size;
  std::optional<uint32_t> color;  // 0xRRGGBB; higher bits are ignored
  std::optional<bool> bold;
  std::optional<bool> italic;
  std::optional<bool> underline;
  std::optional<std::string> url;
  std::optional<std::string> target;
  std::optional<TextFormatAlign> align;
  std::optional<double> leftMargin;
  std::optional<double> rightMargin;
  std::optional<double> indent;
  std::optional<double> leading;
  std::optional<double> letterSpacing;
  std::optional<double> blockIndent;
  std::optional<bool> bullet;
  std::optional<bool> kerning;
  std::optional<std::vector<double>> tabStops;

  // Copies every property that is set in `other` over this one's.
  void merge(const TextFormatProps& other);
  // Unsets every property of this one that differs from `other`'s (the
  // common part of two formats).
  void intersect(const TextFormatProps& other);
  // Sets every property that is unset here from `other`.
  void fillUnset(const TextFormatProps& other);

  bool operator==(const TextFormatProps&) const = default;

  // The properties of a new text field's default format: "_sans", 12,
  // black, left, no margins or spacing, kerning on, every other flag off.
  static TextFormatProps platformDefault();
};

class TextFormat : public Object, public TextFormatProps {
 public:
  // Every argument optional, in this order; unset when omitted.
  explicit TextFormat(std::optional<std::string> font = std::nullopt,
                      std::optional<double> size = std::nullopt,
                      std::optional<uint32_t> color = std::nullopt,
                      std::optional<bool> bold = std::nullopt,
                      std::optional<bool> italic = std::nullopt,
                      std::optional<bool> underline = std::nullopt,
                      std::optional<std::string> url = std::nullopt,
                      std::optional<std::string> target = std::nullopt,
                      std::optional<TextFormatAlign> align = std::nullopt,
                      std::optional<double> leftMargin = std::nullopt,
                      std::optional<double> rightMargin = std::nullopt,
                      std::optional<double> indent = std::nullopt,
                      std::optional<double> leading = std::nullopt);
  explicit TextFormat(const TextFormatProps& props) : TextFormatProps(props) {}

  const TextFormatProps& props() const { return *this; }
  TextFormatProps& props() { return *this; }
  // A new format with the same properties.
  Ref<TextFormat> clone() const { return make<TextFormat>(props()); }
};

}  // namespace platform
