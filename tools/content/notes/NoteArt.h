#pragma once
// The pictures of notes and receptors: one chunky arrow silhouette, turned
// for the four lanes, drawn in a "look" (outline rim, body, highlight). The
// song screen recolours notes, pressed and lit receptors and splashes by
// shifting their hue, saturation and brightness, so every coloured picture
// here is drawn in strongly saturated lane colours over a neutral ink rim:
// a hue shift then turns the whole note, and the ink and the white
// highlights stay as they are.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/BitmapData.h"
#include "runtime/Object.h"
#include "tools/content/kit/Brush.h"

namespace notes {

// Lanes in the game's order: left (purple), down (blue), up (green), right (red).
enum class Lane { Left, Down, Up, Right };
inline constexpr std::array kLanes{Lane::Left, Lane::Down, Lane::Up, Lane::Right};

// The lane's colour name as frame names use it ("purple", "blue", ...),
// its direction word ("left", ...) and its receptor suffix ("LEFT", ...).
std::string_view colourName(Lane lane);
std::string_view directionName(Lane lane);
std::string_view directionUpper(Lane lane);

using kit::mix;

// How a picture is coloured.
struct Look {
  uint32_t rim;    // the outer band inside the ink outline (one shade step down)
  uint32_t body;   // the face
  uint32_t light;  // the highlight on the face
  bool hazard = false;  // spikes around the arrow and a cross on its face
};
// A lane's note look; `hazard` gives the hurt-note look instead (the same
// for every lane: a hurt note is not recoloured).
Look noteLook(Lane lane, bool hazard);
// The grey look of a receptor at rest.
Look restLook(bool hazard);
// A receptor held down: the lane's colour, dimmed.
Look pressedLook(Lane lane, bool hazard);
// A receptor lit by a hit: the lane's colour, brightened.
Look litLook(Lane lane, bool hazard);

// The size of a note head's (and a receptor's) picture; the game shows it at
// 0.7 of this, about one lane (112 px) wide.
inline constexpr int kHeadSize = 160;
// The size of a lit receptor's picture (room for its glow).
inline constexpr int kLitSize = 230;
// A hold piece and a hold end: one lane's bar, 52 px wide; a piece is 64 px
// high so that, stretched by the game to one step of scrolling, consecutive
// pieces overlap slightly.
inline constexpr int kHoldWidth = 52, kHoldHeight = 64;
// A note splash: centred over the receptor's centre the way the game places
// it (106.4 px left of and 112 px above the receptor, less its offset of 10).
inline constexpr int kSplashWidth = 345, kSplashHeight = 356;

// A note head or receptor arrow of `lane` in `look`, scaled by `scale`
// (1: the full head), centred on a `size` × `size` picture, with an optional
// glow of `glow` (0: none) behind it.
Ref<platform::BitmapData> arrow(Lane lane, const Look& look, int size, double scale = 1, double glow = 0,
                                int supersample = 4);
// A hold piece (a bar that tiles vertically) or a hold end (the bar with a
// rounded end at the bottom).
Ref<platform::BitmapData> holdPiece(const Look& look);
Ref<platform::BitmapData> holdEnd(const Look& look);
// Frame `frame` of `frames` of splash variant `variant` (1 or 2).
Ref<platform::BitmapData> splash(const Look& look, int variant, int frame, int frames);

// Pixel-art versions: a 17 × 17 arrow cell and 7 × 6 hold tiles, in the
// look's colours and the ink, with hard edges.
inline constexpr int kPixelCell = 17;
inline constexpr int kPixelHoldWidth = 7, kPixelHoldHeight = 6;
Ref<platform::BitmapData> pixelArrow(Lane lane, const Look& look, double scale = 1);
Ref<platform::BitmapData> pixelHold(const Look& look, bool end);

}  // namespace notes
