// Chart events that steer the song's cameras, the note scroll speed and the
// screen shaders: zoom bumps, a fixed camera target, shakes, scroll-speed
// changes, the tweens of the zoom and of the shader amounts, the camera's
// per-side zoom, lean and switches. Each is a free function of the song
// screen and the event's two values; the event table (PlayStateEvents.cpp)
// names the one each event runs.
//
// Values are read by the event value readers; a number that cannot be read,
// and one that is not finite (a chart may write "inf"), takes the event's
// default, so no camera, zoom or speed ever becomes infinite or NaN.

#include <cmath>
#include <string>
#include <vector>

#include "engine/FlxCamera.h"
#include "engine/math/FlxBasePoint.h"
#include "engine/tweens/FlxTween.h"
#include "engine/tweens/misc/VarTween.h"
#include "platform/ShaderParameter.h"
#include "source/core/ClientPrefs.h"
#include "source/play/PlayState.h"
#include "source/play/events/EventValues.h"
#include "source/shaders/ChromAbberationShader.h"

namespace {

// The number a value reads as, or `fallback` when it reads as none or as an
// infinite one.
double cameraEventsNumber(std::string_view text, double fallback) {
  const double v = EventValue::number(text);
  return std::isfinite(v) ? v : fallback;
}

void cameraEventsAddToUniform(ChromAbberationShader* shader, const char* name, double amount) {
  platform::ShaderParameter* p = shader ? shader->parameter(name) : nullptr;
  if (!p) return;
  const double now = p->value.empty() ? 0.0 : p->value[0];
  if (p->value.size() == 1) p->value[0] = static_cast<float>(now + amount);
  else p->setFloat(now + amount);
}

// A tween event's value 1: the target and, after a comma, the duration in
// steps. A target that is no finite number reads as none (each operation
// then tweens towards its own default); a duration that is absent or no
// number likewise (the operation then applies the target at once).
struct CameraEventsTarget {
  double target;
  double steps;
};
CameraEventsTarget cameraEventsTarget(const std::string& value1) {
  const std::vector<std::string> parts = EventValue::list(value1);
  const double target = EventValue::number(EventValue::part(parts, 0));
  return {std::isfinite(target) ? target : std::nan(""), EventValue::number(EventValue::part(parts, 1))};
}

// The zoom bump of the four zoom events; `chrom` and `curve` also pulse the
// warp shader's colour split and curve.
void cameraEventsBump(PlayState& song, bool chrom, bool curve, const std::string& value1, const std::string& value2) {
  if (chrom) cameraEventsAddToUniform(song.invCurveShader.get(), "chromAmount", 0.15);
  if (curve) cameraEventsAddToUniform(song.invCurveShader.get(), "scary", 0.1);
  if (!ClientPrefs::camZooms) return;
  const double gameStep = cameraEventsNumber(value1, 0.015);
  const double hudStep = cameraEventsNumber(value2, 0.03);
  if (song.camGame && song.camGame->get_zoom() < 2) song.camGame->set_zoom(song.camGame->get_zoom() + gameStep);
  if (song.camHUD && song.camHUD->get_zoom() < 1.35) song.camHUD->set_zoom(song.camHUD->get_zoom() + hudStep);
}

}  // namespace

namespace CameraEvents {

void addCameraZoom(PlayState& song, const std::string& value1, const std::string& value2) {
  cameraEventsBump(song, false, false, value1, value2);
}
void chromAddCameraZoom(PlayState& song, const std::string& value1, const std::string& value2) {
  cameraEventsBump(song, true, false, value1, value2);
}
void curveAddCameraZoom(PlayState& song, const std::string& value1, const std::string& value2) {
  cameraEventsBump(song, false, true, value1, value2);
}
void chromCurveAddCameraZoom(PlayState& song, const std::string& value1, const std::string& value2) {
  cameraEventsBump(song, true, true, value1, value2);
}

void cameraFollowPos(PlayState& song, const std::string& value1, const std::string& value2) {
  const double x = EventValue::number(value1);
  const double y = EventValue::number(value2);
  song.isCameraOnForcedPos = false;
  // Two values that are not numbers hand the camera back to the sections.
  if (!std::isfinite(x) && !std::isfinite(y)) return;
  if (song.camFollow) {
    song.camFollow->set_x(std::isfinite(x) ? x : 0);
    song.camFollow->set_y(std::isfinite(y) ? y : 0);
  }
  song.isCameraOnForcedPos = true;
}

void screenShake(PlayState& song, const std::string& value1, const std::string& value2) {
  const std::pair<FlxCamera*, const std::string*> shakes[] = {{song.camGame.get(), &value1},
                                                              {song.camHUD.get(), &value2}};
  for (const auto& [camera, value] : shakes) {
    const std::vector<std::string> parts = EventValue::list(*value);
    const double duration = cameraEventsNumber(EventValue::part(parts, 0), 0);
    const double intensity = cameraEventsNumber(EventValue::part(parts, 1), 0);
    if (camera && duration > 0 && intensity != 0) camera->shake(intensity, duration);
  }
}

void changeScrollSpeed(PlayState& song, const std::string& value1, const std::string& value2) {
  const double factor = cameraEventsNumber(value1, 1);
  const double seconds = EventValue::duration(value2, 0);
  const Dynamic setting = ClientPrefs::getGameplaySetting("scrollspeed", Dynamic(1.0));
  const std::optional<ChartData>& chart = PlayState::SONG;
  const double chartSpeed = chart && chart->speed ? *chart->speed : 1.0;
  const double target = chartSpeed * (setting.isNumber() ? setting.asNumber() : 1.0) * factor;
  // A newer change takes over from one still running: two tweens writing
  // the speed at once would pull it back and forth.
  if (song.songSpeedTween) {
    song.songSpeedTween->cancel();
    song.songSpeedTween = nullptr;
  }
  // The setter refuses a speed that could not move notes, once, with its
  // diagnostic; a tween towards one would be refused on every frame.
  if (seconds <= 0 || !std::isfinite(target) || target < 0.005) {
    song.set_songSpeed(target);
    return;
  }
  song.songSpeedTween = FlxTween::tween(Dynamic(&song), Dynamic::record({{"songSpeed", Dynamic(target)}}), seconds,
                                        {.onComplete = song.songSpeedTweenDone()});
}

void cameraZoomTween(PlayState& song, const std::string& value1, const std::string& value2) {
  const CameraEventsTarget t = cameraEventsTarget(value1);
  song.tween_camerazoom(t.target, t.steps, value2);
}

void blurTween(PlayState& song, const std::string& value1, const std::string& value2) {
  const CameraEventsTarget t = cameraEventsTarget(value1);
  song.blur_shaderTween(t.target, t.steps, value2);
}

void chromaticShaderTween(PlayState& song, const std::string& value1, const std::string& value2) {
  const CameraEventsTarget t = cameraEventsTarget(value1);
  song.chrom_shaderTween(t.target, t.steps, value2);
}

void curveShaderTween(PlayState& song, const std::string& value1, const std::string& value2) {
  const CameraEventsTarget t = cameraEventsTarget(value1);
  song.curve_shaderTween(t.target, t.steps, value2);
}

void setCamDirectionOffset(PlayState& song, const std::string& value1, const std::string&) {
  song.camAmount = cameraEventsNumber(value1, 25);
}

void setCharacterZoom(PlayState& song, const std::string& value1, const std::string& value2) {
  const double zoom = cameraEventsNumber(value1, song.defaultCamZoom);
  const std::string who = EventValue::lowerTrimmed(value2);
  if (who == "bf" || who == "boyfriend") song.bfZoom = zoom;
  else song.dadZoom = zoom;
}

void setIsCamZoom(PlayState& song, const std::string& value1, const std::string&) {
  song.isCamZoom = EventValue::flag(value1);
}

void setIsCamTweened(PlayState& song, const std::string& value1, const std::string&) {
  song.isCamTweened = EventValue::flag(value1);
}

void setSectionZoomValue(PlayState& song, const std::string& value1, const std::string&) {
  song.customSectionZoom = EventValue::flag(value1);
}

void toggleCamLock(PlayState& song, const std::string&, const std::string&) {
  song.camLocked = !song.camLocked;
  if (!song.generatedMusic) return;
  // Truncated, not floored: during the countdown the step is negative and
  // the camera goes to the first section.
  const int32_t section = song.curStep / 16;
  if (song.chartSection(section) && !song.endingSong) song.moveCameraSection(section);
}

}  // namespace CameraEvents
