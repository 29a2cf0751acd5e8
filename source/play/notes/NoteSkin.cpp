/*
 * Reads PlayState and ClientPrefs afresh on each call and stores nothing, so a value changed
 * during a song counts from the next call, while notes already made keep what they read.
 */
#include "source/play/notes/NoteSkin.h"

#include <cmath>

#include "runtime/Dynamic.h"
#include "source/core/ClientPrefs.h"
#include "source/play/PlayState.h"

namespace note_skin {

namespace {

double hsvElement(const Dynamic& v) {
  if (!v.isNumber()) return 0;
  const double d = v.asNumber();
  return std::isfinite(d) ? d : 0;
}

}  // namespace

double strumX() { return PlayState::STRUM_X; }
double strumXMiddleScroll() { return PlayState::STRUM_X_MIDDLESCROLL; }
bool isPixelStage() { return PlayState::isPixelStage; }
double pixelZoom() {
  // A zoom a script wrote that could not size anything counts as none.
  const double zoom = PlayState::daPixelZoom;
  // A value out of range is replaced, not clamped: 0, -2 and 65 all give 1.
  return std::isfinite(zoom) && zoom > 0 && zoom <= 64 ? zoom : 1;
}
std::string noteSkin() { return PlayState::songSkin.empty() ? std::string("NOTE_assets") : PlayState::songSkin; }
std::optional<std::string> chartSplashSkin() {
  return PlayState::SONG ? PlayState::SONG->splashSkin : std::nullopt;
}
std::optional<std::string> chartArrowSkin() { return PlayState::SONG ? PlayState::SONG->arrowSkin : std::nullopt; }
std::optional<double> liveSongSpeed() {
  // Charts can be read with no song screen open, so callers must handle an empty answer.
  if (!PlayState::current()) return std::nullopt;
  return PlayState::current()->get_songSpeed();
}

LaneShift laneShift(int32_t lane) {
  if (lane < 0 || lane > 3) return {};
  const Dynamic row = ClientPrefs::arrowHSV.at(lane);
  if (!row.isArray()) return {};
  // A row of 90, -50, 20 gives 0.25, -0.5 and 0.2.
  return {hsvElement(row.at(0)) / 360, hsvElement(row.at(1)) / 100, hsvElement(row.at(2)) / 100};
}

}  // namespace note_skin
