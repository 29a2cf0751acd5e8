#pragma once
// A stage composed as the game's camera shows it: the layers at their
// positions, scales and scroll factors, seen from a camera centred on a
// point at the stage's default zoom, with the singers' pictures between the
// layers behind them and those in front.

#include <vector>

#include "platform/BitmapData.h"
#include "runtime/Object.h"
#include "tools/content/stages/Layouts.h"
#include "tools/content/stages/Scenery.h"

namespace stages {

// A singer's picture with its top-left corner at `at` (the stage's slot plus
// the character file's position), seen through `scroll`.
struct Singer {
  Ref<platform::BitmapData> picture;
  Point at;
  double scroll = 1;
};

Ref<platform::BitmapData> composeStage(const StageArt& art, const Layout& layout, Point camera,
                                       const std::vector<Singer>& singers);

// Where the camera starts: the spectator's middle (the player's camera
// offset, taken as a point, where the HUD locks the camera there).
Point startCamera(const Layout& layout);

}  // namespace stages
