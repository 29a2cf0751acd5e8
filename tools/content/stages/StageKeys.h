#pragma once
// Names of the built-in stages' pictures that the game's stage builder leaves
// to the content: the void stage's five overlays and the TV stage's joke
// picture. The stages program draws the four plain void overlays and the TV
// pictures; the stage-props program makes the animated void overlay's atlas
// under the name given here, with the prefix `name + " idle"`.

#include <array>
#include <string_view>

namespace stage_keys {

// The folder of the void stage's pictures; an overlay's key is the folder
// followed by its name.
inline constexpr std::string_view kVoidFolder = "stages/void/";
// The five overlays in the builder's order (their IDs are 1 to 5). The fifth
// is the animated one: a Sparrow atlas played from "<name> idle".
inline constexpr std::array<std::string_view, 5> kVoidOverlays{"strings", "eyes", "hands", "frame", "flicker"};
inline constexpr size_t kVoidAnimatedOverlay = 4;

// The TV stage's folder and its joke picture (shown, like "thanksforplaying",
// centred on the screen at twice its size).
inline constexpr std::string_view kTvFolder = "stages/tv/";
inline constexpr std::string_view kTvJoke = "rerun";

}  // namespace stage_keys
