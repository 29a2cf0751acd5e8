#pragma once
// Shapes the HUD pictures share, in the house style.

#include <cstdint>

namespace platform {
class Graphics;
}

namespace hud {

// A rounded panel: an ink rim `outline` wide (none when 0), the body in
// `shade`, and `fill` over all but a band of `band` pixels along the bottom,
// which shows the shade (one shade step, light from above).
void panel(platform::Graphics& g, double x, double y, double w, double h, double radius, uint32_t fill,
           uint32_t shade, double outline, double band, double alpha = 1);

}  // namespace hud
