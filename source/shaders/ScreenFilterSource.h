#pragma once
// Sources of shaders made for a filter pass only (a camera's or a display
// object's filter). A pass draws with no alpha or colour transform, so the
// engine's texel function (`engine_texture2D`) gives the texel as it is,
// after a branch on the transform at every read that a software renderer
// pays in full; such a source reads the texels straight.

#include <string>

namespace screen_filter {

// `source` with its engine texel reads turned into plain ones.
std::string readingTexelsStraight(std::string source);

}  // namespace screen_filter
