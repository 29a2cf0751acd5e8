#pragma once
// Small pieces the stage painters share: layer records as the stage builder
// places them.

#include <string>

#include "tools/content/stages/Scenery.h"

namespace stages {

// A background sprite at (x, y) with its scroll factors and a size factor
// that keeps its top-left corner in place.
inline Layer placed(std::string key, double x, double y, double scrollX = 1, double scrollY = 1, double scale = 1) {
  Layer l;
  l.key = std::move(key);
  l.x = x;
  l.y = y;
  l.scrollX = scrollX;
  l.scrollY = scrollY;
  l.scale = scale;
  return l;
}

// A screen-fixed picture centred on the screen.
inline Layer centred(std::string key, double scale = 1) {
  Layer l = placed(std::move(key), 0, 0, 0, 0, scale);
  l.screenCentred = true;
  return l;
}

}  // namespace stages
