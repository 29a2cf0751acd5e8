#pragma once
// The pixel-art type of the pixel stages: capitals, digits and a few marks
// on a 5 × 7 grid, set with a one-pixel ink rim and a shade on the lower
// edge of each stroke. The engine enlarges these pictures without smoothing.

#include <cstdint>
#include <string_view>

#include "platform/BitmapData.h"
#include "runtime/Object.h"

namespace hud {

// `text` (capitals, digits, "!", "?", " ") at one pixel per cell; `fill`
// and `shade` are RGB. Characters the type lacks are skipped.
Ref<platform::BitmapData> pixelWord(std::string_view text, uint32_t fill, uint32_t shade);

}  // namespace hud
