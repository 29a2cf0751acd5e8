#pragma once
// A stage composed as the game's camera shows it: the layers at their
// positions, scales and scroll factors, seen from a camera centred on a
// point at the stage's default zoom, with boxes where the singers stand.

#include "platform/BitmapData.h"
#include "runtime/Object.h"
#include "tools/content/stages/Layouts.h"
#include "tools/content/stages/Scenery.h"

namespace stages {

Ref<platform::BitmapData> composeStage(const StageArt& art, const Layout& layout, Point camera);

// Where the camera starts: the spectator's middle (the player's camera
// offset, taken as a point, where the HUD locks the camera there).
Point startCamera(const Layout& layout);

}  // namespace stages
