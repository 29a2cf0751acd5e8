#pragma once
// What notes, hold pieces, receptors and splashes read of the running song
// to choose and size their pictures, in one place: the receptor rows' x, the
// pixel-stage flag and zoom, the chart's note, arrow and splash skins, the
// live scroll speed, and the user's colour shift of a lane.
//
// Skins come from charts and scripts: a skin is only ever a key handed to
// `Paths`, which confines it. The colour table is a dynamic value scripts
// and option pages edit in place, so each element is read as a finite
// number or 0, and a lane outside 0 to 3 reads no row at all.

#include <cstdint>
#include <optional>
#include <string>

namespace note_skin {

double strumX();
double strumXMiddleScroll();
bool isPixelStage();
double pixelZoom();
// The note skin of the running song, "NOTE_assets" when it names none.
std::string noteSkin();
// The chart's "splashSkin" (none when the chart or the key is absent).
std::optional<std::string> chartSplashSkin();
// The chart's "arrowSkin" (none when the chart or the key is absent).
std::optional<std::string> chartArrowSkin();
// The scroll speed of the song screen that exists, none without one.
std::optional<double> liveSongSpeed();

struct LaneShift {
  double hue = 0;         // turns
  double saturation = 0;  // added, 1 = the whole range
  double brightness = 0;  // factor 1 + value
};
// The user's note colour of `lane` (hue / 360, saturation / 100,
// brightness / 100); 0, 0, 0 for a lane outside 0 to 3, a missing row or
// missing elements.
LaneShift laneShift(int32_t lane);

}  // namespace note_skin
