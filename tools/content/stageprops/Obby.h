#pragma once
// The obby stage's blocks, shared by its props and its story panels (its
// cast members are drawn by the cast's rig).

#include "tools/content/stageprops/Figure.h"

namespace props {

// A row of grass-topped blocks `w` wide and `depth` deep from (x, y).
void blockRow(Graphics& g, double x, double y, double w, double cell, double depth, uint32_t top, uint32_t topShade,
              uint32_t side, uint32_t sideShade, double ol);

}  // namespace props
