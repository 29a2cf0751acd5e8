/*
 * Converts blend modes to text and back by searching one shared table, so the two directions
 * cannot disagree.
 */
#include "platform/geom/BlendMode.h"

#include <array>
#include <utility>

namespace platform {

namespace {
// A new mode needs an entry here and a larger array size; without the entry its name comes out as
// "normal" and its text is not recognised.
constexpr std::array<std::pair<BlendMode, std::string_view>, 15> kNames{{
    {BlendMode::NORMAL, "normal"},
    {BlendMode::ADD, "add"},
    {BlendMode::ALPHA, "alpha"},
    {BlendMode::DARKEN, "darken"},
    {BlendMode::DIFFERENCE, "difference"},
    {BlendMode::ERASE, "erase"},
    {BlendMode::HARDLIGHT, "hardlight"},
    {BlendMode::INVERT, "invert"},
    {BlendMode::LAYER, "layer"},
    {BlendMode::LIGHTEN, "lighten"},
    {BlendMode::MULTIPLY, "multiply"},
    {BlendMode::OVERLAY, "overlay"},
    {BlendMode::SCREEN, "screen"},
    {BlendMode::SHADER, "shader"},
    {BlendMode::SUBTRACT, "subtract"},
}};
}  // namespace

std::string_view blendModeName(BlendMode mode) {
  for (const auto& [m, n] : kNames)
    if (m == mode) return n;
  return "normal";
}

std::optional<BlendMode> blendModeFromName(std::string_view name) {
  for (const auto& [m, n] : kNames)
    if (n == name) return m;
  return std::nullopt;
}

}  // namespace platform
