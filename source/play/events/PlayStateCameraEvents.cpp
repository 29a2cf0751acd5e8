// Chart events that steer the song's cameras, the note scroll speed and the
// screen shaders: zoom bumps, a fixed camera target, shakes, scroll-speed
// changes, the tweens of the zoom and of the shader amounts, the camera's
// per-side zoom, lean and switches.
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

}  // namespace

void PlayState::addCameraZoomEvent(const std::string& value1, const std::string& value2) {
  bumpCameraZoom(false, false, value1, value2);
}
void PlayState::chromAddCameraZoomEvent(const std::string& value1, const std::string& value2) {
  bumpCameraZoom(true, false, value1, value2);
}
void PlayState::curveAddCameraZoomEvent(const std::string& value1, const std::string& value2) {
  bumpCameraZoom(false, true, value1, value2);
}
void PlayState::chromCurveAddCameraZoomEvent(const std::string& value1, const std::string& value2) {
  bumpCameraZoom(true, true, value1, value2);
}

void PlayState::bumpCameraZoom(bool chrom, bool curve, const std::string& value1, const std::string& value2) {
  if (chrom) cameraEventsAddToUniform(invCurveShader.get(), "chromAmount", 0.15);
  if (curve) cameraEventsAddToUniform(invCurveShader.get(), "scary", 0.1);
  if (!ClientPrefs::camZooms) return;
  const double gameStep = cameraEventsNumber(value1, 0.015);
  const double hudStep = cameraEventsNumber(value2, 0.03);
  if (camGame && camGame->get_zoom() < 2) camGame->set_zoom(camGame->get_zoom() + gameStep);
  if (camHUD && camHUD->get_zoom() < 1.35) camHUD->set_zoom(camHUD->get_zoom() + hudStep);
}

void PlayState::cameraFollowPosEvent(const std::string& value1, const std::string& value2) {
  const double x = EventValue::number(value1);
  const double y = EventValue::number(value2);
  isCameraOnForcedPos = false;
  // Two values that are not numbers hand the camera back to the sections.
  if (!std::isfinite(x) && !std::isfinite(y)) return;
  if (camFollow) {
    camFollow->set_x(std::isfinite(x) ? x : 0);
    camFollow->set_y(std::isfinite(y) ? y : 0);
  }
  isCameraOnForcedPos = true;
}

void PlayState::screenShakeEvent(const std::string& value1, const std::string& value2) {
  const std::pair<FlxCamera*, const std::string*> shakes[] = {{camGame.get(), &value1}, {camHUD.get(), &value2}};
  for (const auto& [camera, value] : shakes) {
    const std::vector<std::string> parts = EventValue::list(*value);
    const double duration = cameraEventsNumber(EventValue::part(parts, 0), 0);
    const double intensity = cameraEventsNumber(EventValue::part(parts, 1), 0);
    if (camera && duration > 0 && intensity != 0) camera->shake(intensity, duration);
  }
}

void PlayState::changeScrollSpeedEvent(const std::string& value1, const std::string& value2) {
  const double factor = cameraEventsNumber(value1, 1);
  const double seconds = EventValue::duration(value2, 0);
  const Dynamic setting = ClientPrefs::getGameplaySetting("scrollspeed", Dynamic(1.0));
  const double chartSpeed = SONG && SONG->speed ? *SONG->speed : 1.0;
  const double target = chartSpeed * (setting.isNumber() ? setting.asNumber() : 1.0) * factor;
  // A newer change takes over from one still running: two tweens writing
  // the speed at once would pull it back and forth.
  if (songSpeedTween) {
    songSpeedTween->cancel();
    songSpeedTween = nullptr;
  }
  // The setter refuses a speed that could not move notes, once, with its
  // diagnostic; a tween towards one would be refused on every frame.
  if (seconds <= 0 || !std::isfinite(target) || target < 0.005) {
    set_songSpeed(target);
    return;
  }
  songSpeedTween = FlxTween::tween(Dynamic(this),
                                   Dynamic::record({{"songSpeed", Dynamic(target)}}), seconds,
                                   {.onComplete = songSpeedTweenDone()});
}

void PlayState::cameraZoomTweenEvent(const std::string& value1, const std::string& value2) {
  const CameraEventsTarget t = cameraEventsTarget(value1);
  tween_camerazoom(t.target, t.steps, value2);
}

void PlayState::blurTweenEvent(const std::string& value1, const std::string& value2) {
  const CameraEventsTarget t = cameraEventsTarget(value1);
  blur_shaderTween(t.target, t.steps, value2);
}

void PlayState::chromaticShaderTweenEvent(const std::string& value1, const std::string& value2) {
  const CameraEventsTarget t = cameraEventsTarget(value1);
  chrom_shaderTween(t.target, t.steps, value2);
}

void PlayState::curveShaderTweenEvent(const std::string& value1, const std::string& value2) {
  const CameraEventsTarget t = cameraEventsTarget(value1);
  curve_shaderTween(t.target, t.steps, value2);
}

void PlayState::setCamDirectionOffsetEvent(const std::string& value1, const std::string&) {
  camAmount = cameraEventsNumber(value1, 25);
}

void PlayState::setCharacterZoomEvent(const std::string& value1, const std::string& value2) {
  const double zoom = cameraEventsNumber(value1, defaultCamZoom);
  const std::string who = EventValue::lowerTrimmed(value2);
  if (who == "bf" || who == "boyfriend") bfZoom = zoom;
  else dadZoom = zoom;
}

void PlayState::setIsCamZoomEvent(const std::string& value1, const std::string&) {
  isCamZoom = EventValue::flag(value1);
}

void PlayState::setIsCamTweenedEvent(const std::string& value1, const std::string&) {
  isCamTweened = EventValue::flag(value1);
}

void PlayState::setSectionZoomValueEvent(const std::string& value1, const std::string&) {
  customSectionZoom = EventValue::flag(value1);
}

void PlayState::toggleCamLockEvent(const std::string&, const std::string&) {
  camLocked = !camLocked;
  if (!generatedMusic) return;
  // Truncated, not floored: during the countdown the step is negative and
  // the camera goes to the first section.
  const int32_t section = curStep / 16;
  if (chartSection(section) && !endingSong) moveCameraSection(section);
}
