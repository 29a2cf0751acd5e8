/*
 * Answers fixed values for receptor placement, skins and song speed, and turns the stored arrow
 * colour settings into one colour shift per lane.
 */
#include "source/NoteSkin.h"

#include <cmath>

#include "runtime/Dynamic.h"
#include "source/ClientPrefs.h"

namespace note_skin {

namespace {

double hsvElement(const Dynamic& v) {
  if (!v.isNumber()) return 0;
  const double d = v.asNumber();
  return std::isfinite(d) ? d : 0;
}

}  // namespace

double strumX() { return 42; }
double strumXMiddleScroll() { return -278; }
bool isPixelStage() { return false; }
double pixelZoom() { return 6; }
std::string noteSkin() { return "NOTE_assets"; }
std::optional<std::string> chartSplashSkin() { return std::nullopt; }
std::optional<std::string> chartArrowSkin() { return std::nullopt; }
std::optional<double> liveSongSpeed() { return std::nullopt; }

// A row of 180, -50, 20 becomes 0.5, -0.5, 0.2. A lane outside 0 to 3 or a row that is no list
// gives the default shift.
LaneShift laneShift(int32_t lane) {
  if (lane < 0 || lane > 3) return {};
  const Dynamic row = ClientPrefs::arrowHSV.at(lane);
  if (!row.isArray()) return {};
  return {hsvElement(row.at(0)) / 360, hsvElement(row.at(1)) / 100, hsvElement(row.at(2)) / 100};
}

}  // namespace note_skin
