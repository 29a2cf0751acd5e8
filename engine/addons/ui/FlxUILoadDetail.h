#pragma once
// Helpers shared by the layout reader's files (not part of the library's
// interface).

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/FlxG.h"
#include "engine/system/frontEnds/BitmapFrontEnd.h"
#include "engine/addons/ui/U.h"
#include "engine/util/FlxColor.h"
#include "platform/BitmapData.h"
#include "runtime/Trace.h"
#include "runtime/Xml.h"

namespace flxui_load {

inline double maxSide() {
  return FlxG::bitmap ? FlxG::bitmap->get_maxTextureSize() : platform::BitmapData::MAX_SIDE;
}

// A side from a document as an integer cut toward zero; none when it is not
// a finite number, below one pixel or beyond the texture limit. -1 (the
// image's own size) passes when `ownAllowed`.
inline std::optional<int32_t> side(double v, bool ownAllowed = false) {
  if (ownAllowed && v == -1) return -1;
  if (!std::isfinite(v) || v < 1 || v > maxSide()) return std::nullopt;
  return int32_t(v);
}

// "FlxUI: <element> name", the start of a diagnostic about an element.
inline std::string elementName(const Xml& node) {
  return "FlxUI: <" + (node.valid() ? node.name() : std::string()) + "> " + U::xml_name(node);
}

// A size read from the element's `attribute`: `value` when it is a finite
// number from `least` up to the texture limit; else a diagnostic and `def`.
inline double sizeOr(const Xml& node, const char* attribute, double value, double def, double least = 1) {
  if (std::isfinite(value) && value >= least && value <= maxSide()) return value;
  BT_TRACE(elementName(node) + ": " + attribute + " \"" + U::xml_str(node, attribute) + "\" gives no usable size; " +
           std::to_string(int64_t(def)) + " is used");
  return def;
}

// An optional colour: none when the attribute is absent or empty, and none
// with a diagnostic when its text is no colour.
inline std::optional<uint32_t> optColor(const Xml& node, const char* attribute) {
  const std::string text = U::xml_str(node, attribute, true);
  if (text.empty()) return std::nullopt;
  if (std::optional<FlxColor> c = FlxColor::fromString(text)) return c->value();
  BT_TRACE(elementName(node) + " " + attribute + ": \"" + text + "\" is no colour; it is left unset");
  return std::nullopt;
}

// Where a colour attribute sits, for the diagnostic of a text that is no colour.
inline std::string colorPlace(const Xml& node, const std::string& attribute) {
  return "FlxUI: <" + (node.valid() ? node.name() : std::string()) + "> " + U::xml_name(node) + " " + attribute;
}

}  // namespace flxui_load
