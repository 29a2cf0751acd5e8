// The song screen's tagged tweens: sprites' alpha, colour, position and
// scale, the camera zoom, the shader amounts and the stage's shaking eyes,
// each kept under a text tag in `modchartTweens` (shared with the scripts),
// so that a new tween under a tag stops the one that held it. Durations are
// in song steps and become seconds at the current tempo. Also the ease
// names events give and the two operations that take the stage's screen
// filters off the cameras and put them back.
//
// Invariants: a completion removes its tag only while the tag still names
// the tween that completed (a newer tween keeps it); a duration that is not
// a finite number applies the end value at once, so no tween ever runs for
// a length that is not a number; a target that is not a number falls back
// as each operation says.

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/FlxSprite.h"
#include "engine/math/FlxPoint.h"
#include "engine/tweens/FlxEase.h"
#include "engine/tweens/FlxTween.h"
#include "engine/tweens/misc/ColorTween.h"
#include "engine/tweens/misc/VarTween.h"
#include "platform/BitmapFilter.h"
#include "platform/BlurFilter.h"
#include "runtime/Dynamic.h"
#include "source/core/Conductor.h"
#include "source/objects/ShakySprite.h"
#include "source/play/PlayState.h"
#include "source/play/events/EventValues.h"
#include "source/play/stages/Stage.h"

namespace {

// Seconds of a duration in song steps at the current tempo.
double tweensSeconds(double steps) { return steps * Conductor::stepCrochet / 1000; }

// Whether a tween of `steps` steps is to be skipped and its end value
// applied at once: no length, or one that is not a finite number.
bool tweensInstant(double steps) {
  const double seconds = tweensSeconds(steps);
  return !std::isfinite(seconds) || seconds <= 0;
}

// Stops the tween a tag holds; its entry stays until a new tween takes it.
void tweensCancelTag(PlayState& s, const std::string& tag) {
  auto it = s.modchartTweens.find(tag);
  if (it != s.modchartTweens.end() && it->second) it->second->cancel();
}

}  // namespace

// ---- ease names

// One table for the events' names and the scripts' names: the events know
// the fifteen marked, scripts every curve of the engine.
PlayState::EaseFunctionPtr PlayState::easeNamed(std::string_view lowerName, bool everyCurve) {
  struct Named {
    const char* name;
    EaseFunctionPtr function;
    bool events;
  };
  static const Named kTweensEases[] = {
      {"backin", &FlxEase::backIn, true},
      {"backinout", &FlxEase::backInOut, true},
      {"backout", &FlxEase::backOut, true},
      {"bouncein", &FlxEase::bounceIn, false},
      {"bounceinout", &FlxEase::bounceInOut, false},
      {"bounceout", &FlxEase::bounceOut, false},
      {"circin", &FlxEase::circIn, false},
      {"circinout", &FlxEase::circInOut, false},
      {"circout", &FlxEase::circOut, false},
      {"cubein", &FlxEase::cubeIn, true},
      {"cubeinout", &FlxEase::cubeInOut, true},
      {"cubeout", &FlxEase::cubeOut, true},
      {"elasticin", &FlxEase::elasticIn, true},
      {"elasticinout", &FlxEase::elasticInOut, true},
      {"elasticout", &FlxEase::elasticOut, true},
      {"expoin", &FlxEase::expoIn, false},
      {"expoinout", &FlxEase::expoInOut, false},
      {"expoout", &FlxEase::expoOut, false},
      {"quadin", &FlxEase::quadIn, true},
      {"quadinout", &FlxEase::quadInOut, true},
      {"quadout", &FlxEase::quadOut, true},
      {"quartin", &FlxEase::quartIn, false},
      {"quartinout", &FlxEase::quartInOut, false},
      {"quartout", &FlxEase::quartOut, false},
      {"quintin", &FlxEase::quintIn, true},
      {"quintinout", &FlxEase::quintInOut, true},
      {"quintout", &FlxEase::quintOut, true},
      {"sinein", &FlxEase::sineIn, false},
      {"sineinout", &FlxEase::sineInOut, false},
      {"sineout", &FlxEase::sineOut, false},
      {"smootherstepin", &FlxEase::smootherStepIn, false},
      {"smootherstepinout", &FlxEase::smootherStepInOut, false},
      {"smootherstepout", &FlxEase::smootherStepOut, false},
      {"smoothstepin", &FlxEase::smoothStepIn, false},
      {"smoothstepinout", &FlxEase::smoothStepInOut, false},
      {"smoothstepout", &FlxEase::smoothStepOut, false},
  };
  for (const Named& named : kTweensEases)
    if ((everyCurve || named.events) && lowerName == named.name) return named.function;
  return &FlxEase::linear;
}

std::function<double(double)> PlayState::getEasingStyle(const std::string& ease) {
  return easeNamed(EventValue::lower(ease), false);
}

// ---- sprites

void PlayState::tweenAlpha(const std::string& tag, FlxSprite* sprite, double alpha, double duration,
                           const std::string& ease) {
  if (!sprite || tag.empty()) return;
  tweensCancelTag(*this, tag);
  if (tweensInstant(duration)) {
    sprite->set_alpha(alpha);
    return;
  }
  modchartTweens[tag] = FlxTween::tween(Dynamic(sprite), Dynamic::record({{"alpha", Dynamic(alpha)}}),
                                        tweensSeconds(duration),
                                        {.onComplete = tweenTagRemover(tag), .ease = getEasingStyle(ease)});
}

void PlayState::tweenColour(const std::string& tag, FlxSprite* sprite, uint32_t colour, double duration,
                            const std::string& ease) {
  if (!sprite || tag.empty()) return;
  tweensCancelTag(*this, tag);
  if (tweensInstant(duration)) {
    sprite->set_color(colour);
    return;
  }
  modchartTweens[tag] = FlxTween::color(sprite, tweensSeconds(duration), sprite->get_color(), colour,
                                        {.onComplete = tweenTagRemover(tag), .ease = getEasingStyle(ease)});
}

void PlayState::tweenPosition(const std::string& tag, FlxSprite* sprite, double x, double y, double duration,
                              const std::string& ease) {
  if (!sprite || tag.empty()) return;
  tweensCancelTag(*this, tag);
  if (tweensInstant(duration)) {
    sprite->set_x(x);
    sprite->set_y(y);
    return;
  }
  modchartTweens[tag] = FlxTween::tween(Dynamic(sprite), Dynamic::record({{"x", Dynamic(x)}, {"y", Dynamic(y)}}),
                                        tweensSeconds(duration),
                                        {.onComplete = tweenTagRemover(tag), .ease = getEasingStyle(ease)});
}

void PlayState::tweenScale(const std::string& tag, FlxSprite* sprite, double x, double y, double duration,
                           const std::string& ease) {
  if (!sprite || tag.empty()) return;
  tweensCancelTag(*this, tag);
  if (tweensInstant(duration)) {
    sprite->scale->set(x, y);
    return;
  }
  modchartTweens[tag] = FlxTween::tween(Dynamic(sprite),
                                        Dynamic::record({{"scale.x", Dynamic(x)}, {"scale.y", Dynamic(y)}}),
                                        tweensSeconds(duration),
                                        {.onComplete = tweenTagRemover(tag), .ease = getEasingStyle(ease)});
}

// ---- camera zoom and shader amounts

void PlayState::tween_camerazoom(double zoom, double duration, const std::string& ease) {
  FlxCamera* camera = FlxG::camera.get();
  if (std::isnan(zoom)) zoom = defaultCamZoom;
  auto it = modchartTweens.find("cameraZoomTween");
  if (it != modchartTweens.end()) {
    Ref<FlxTween> old = it->second;
    modchartTweens.erase(it);
    if (old) old->cancel();
  }
  if (!std::isfinite(duration) || duration <= 0 || !camera) {
    if (camera) camera->set_zoom(zoom);
    defaultCamZoom = zoom;
    return;
  }
  modchartTweens["cameraZoomTween"] =
      FlxTween::tween(Dynamic(camera), Dynamic::record({{"zoom", Dynamic(zoom)}}), tweensSeconds(duration),
                      {.onComplete = cameraZoomTweenDone(), .ease = getEasingStyle(ease)});
}

namespace {

// A shader amount of the song screen (a property by name) tweened under
// its tag; a target that is not a number is 0.
void tweensShaderAmount(PlayState& s, const char* tag, const char* property, double (PlayState::*set)(double),
                        double value, double duration, const std::string& ease) {
  if (std::isnan(value)) value = 0;
  tweensCancelTag(s, tag);
  if (!std::isfinite(duration) || duration <= 0) {
    (s.*set)(value);
    return;
  }
  s.modchartTweens[tag] =
      FlxTween::tween(Dynamic(&s), Dynamic::record({{property, Dynamic(value)}}), tweensSeconds(duration),
                      {.onComplete = s.tweenTagRemover(tag), .ease = PlayState::getEasingStyle(ease)});
}

}  // namespace

void PlayState::blur_shaderTween(double value, double duration, const std::string& ease) {
  tweensShaderAmount(*this, "blurTween", "blurAmt", &PlayState::set_blurAmt, value, duration, ease);
}
void PlayState::chrom_shaderTween(double value, double duration, const std::string& ease) {
  tweensShaderAmount(*this, "chromTween", "chromAmt", &PlayState::set_chromAmt, value, duration, ease);
}
void PlayState::curve_shaderTween(double value, double duration, const std::string& ease) {
  tweensShaderAmount(*this, "curveTween", "curveAmt", &PlayState::set_curveAmt, value, duration, ease);
}

// ---- the stage's eyes

void PlayState::eyeShakeTween(double amount, double duration) {
  ShakySprite* leftEye = stage_->layer<ShakySprite>("leftEye");
  ShakySprite* rightEye = stage_->layer<ShakySprite>("rightEye");
  if (!leftEye || !rightEye) return;
  if (std::isnan(amount)) amount = 0;
  tweensCancelTag(*this, "leftShakeTween");
  tweensCancelTag(*this, "rightShakeTween");
  if (tweensInstant(duration)) {
    leftEye->setShake(amount, amount);
    rightEye->setShake(amount, amount);
    return;
  }
  const Dynamic target = Dynamic::record({{"shakeXAmt", Dynamic(amount)}, {"shakeYAmt", Dynamic(amount)}});
  modchartTweens["leftShakeTween"] =
      FlxTween::tween(Dynamic(leftEye), target, tweensSeconds(duration),
                      {.onComplete = tweenTagRemover("leftShakeTween")});
  modchartTweens["rightShakeTween"] =
      FlxTween::tween(Dynamic(rightEye), target, tweensSeconds(duration),
                      {.onComplete = tweenTagRemover("rightShakeTween")});
}

// ---- screen filters

void PlayState::reApplyFilters() {
  if (leftBar) leftBar->set_alpha(1);
  if (rightBar) rightBar->set_alpha(1);
  if (targetFilters.empty()) return;
  std::vector<Ref<platform::BitmapFilter>> withoutBlur;
  for (const Ref<platform::BitmapFilter>& filter : targetFilters)
    if (filter.get() != static_cast<platform::BitmapFilter*>(blurFilter.get())) withoutBlur.push_back(filter);
  if (FlxG::camera) FlxG::camera->setFilters(targetFilters);
  if (camHUD) camHUD->setFilters(targetFilters);
  if (camOther) camOther->setFilters(withoutBlur);
}

void PlayState::resetFilters() {
  std::vector<Ref<platform::BitmapFilter>> blurOnly;
  if (blurFilter) blurOnly.push_back(blurFilter);
  if (leftBar) leftBar->set_alpha(0.000001);
  if (rightBar) rightBar->set_alpha(0.000001);
  if (FlxG::camera) FlxG::camera->setFilters(blurOnly);
  if (camHUD) camHUD->setFilters(blurOnly);
  if (camOther) camOther->setFilters(std::vector<Ref<platform::BitmapFilter>>{});
}
