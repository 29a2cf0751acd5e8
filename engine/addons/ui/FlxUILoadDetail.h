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
#include "platform/BitmapData.h"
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

// Where a colour attribute sits, for the diagnostic of a text that is no colour.
inline std::string colorPlace(const Xml& node, const std::string& attribute) {
  return "FlxUI: <" + (node.valid() ? node.name() : std::string()) + "> " + U::xml_name(node) + " " + attribute;
}

}  // namespace flxui_load
