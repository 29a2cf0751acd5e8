#pragma once
// Where the characters stand on each built-in stage and how the camera looks
// at it: the stage files (stages/<id>.json) are written from these records,
// and the stage previews place the cast by them. The cast's
// character files put a singer's feet about 460 px below its position and
// the spectator's about 420 px, so a character's y is its floor line minus
// that.

#include <string>
#include <string_view>
#include <vector>

namespace stages {

struct Point {
  double x = 0, y = 0;
};

struct Layout {
  std::string_view id;
  double defaultZoom = 0.9;
  Point boyfriend, girlfriend, opponent;
  bool hideGirlfriend = false;
  Point cameraBoyfriend, cameraOpponent, cameraGirlfriend;
  double cameraSpeed = 1;
  double directionOffset = 25;
  bool isCamTweened = true;
};

// One record per stage of the catalogue, in its order.
const std::vector<Layout>& layouts();
const Layout& layout(std::string_view id);

// The stage file's text: every key a stage file may hold, "directory" empty
// (the shared library), "isPixelStage" false and "targetHUD" from the
// catalogue.
std::string stageFile(const Layout& layout, std::string_view targetHUD);

// A character box for previews: roughly the size the cast is drawn at, from
// kCharacterTop below its position down to its feet.
inline constexpr double kCharacterWidth = 350, kCharacterTop = 100, kSingerFeet = 460, kSpectatorFeet = 420;

}  // namespace stages
