// The song camera: which side it looks at for a chart section (a stage with
// a camera rule of its own aims it itself), the lean towards each sung
// note, the tutorial zoom-in, and the per-frame easing of the follow point
// and of the zoom back to rest after beat bumps.

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/FlxCamera.h"
#include "engine/FlxObject.h"
#include "engine/math/FlxBasePoint.h"
#include "engine/tweens/FlxEase.h"
#include "engine/tweens/FlxTween.h"
#include "engine/tweens/misc/VarTween.h"
#include "source/core/ClientPrefs.h"
#include "source/core/Conductor.h"
#include "source/core/Paths.h"
#include "source/objects/Boyfriend.h"
#include "source/objects/Character.h"
#include "source/play/PlayState.h"
#include "source/play/stages/Stage.h"

namespace {

// A ratio above 1 would carry an easing past its target, so a long frame is capped at 1 and lands
// exactly on it. NaN or infinity becomes 0, which keeps bad numbers out of the camera's position
// and zoom.
double unitClamp(double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0; }
double easeTowards(double from, double to, double ratio) { return from + (to - from) * ratio; }
// Offset lists may be short or empty: a missing or non-finite entry counts as no offset.
double at(const std::vector<double>& pair, size_t i) {
  return i < pair.size() && std::isfinite(pair[i]) ? pair[i] : 0.0;
}
// Both midpoint helpers dereference the character unchecked, so callers test for null first.
double midX(const Character* c) { return c->get_x() + c->get_width() * 0.5; }
double midY(const Character* c) { return c->get_y() + c->get_height() * 0.5; }

}  // namespace

// The pointer leads into SONG's own list, so use it at once rather than keeping it across a change
// of song or sections. Null means no song or an index outside the chart.
const ChartSection* PlayState::chartSection(int32_t index) const {
  if (!SONG || index < 0 || index >= static_cast<int32_t>(SONG->notes.size())) return nullptr;
  return &SONG->notes[static_cast<size_t>(index)];
}

// Dividing by 16.0 and flooring keeps steps before the song negative: step -1 gives section -1,
// which chartSection rejects, where integer division would give 0. Step 35 gives section 2.
int32_t PlayState::currentSectionIndex() const { return static_cast<int32_t>(std::floor(curStep / 16.0)); }

// Each name is built on first request and reused afterwards. The enum value indexes both the cache
// and kNames, so the two orders must stay in step.
const Dynamic& PlayState::cameraTargetName(CameraTarget target) {
  Dynamic& name = cameraTargetNames_[static_cast<size_t>(target)];
  if (name.isNull()) {
    static constexpr const char* kNames[] = {"gf", "boyfriend", "dad"};
    name = Dynamic(kNames[static_cast<size_t>(target)]);
  }
  return name;
}

void PlayState::moveCameraSection(int32_t id) {
  const ChartSection* section = chartSection(id);
  if (!section) return;
  // A girlfriend section wins over mustHitSection and does not go through moveCamera, so
  // sectionCamZoom keeps its last value and the stage's own rule is not consulted.
  if (gf && section->gfSection) {
    if (camFollow) {
      camFollow->set_x(midX(gf.get()) + gf->cameraPosition[0] + at(girlfriendCameraOffset, 0));
      camFollow->set_y(midY(gf.get()) + gf->cameraPosition[1] + at(girlfriendCameraOffset, 1));
    }
    tweenCamIn();
    Dynamic args[1] = {cameraTargetName(CameraTarget::Girlfriend)};
    callOnLuas("onMoveCamera", args);
    return;
  }
  const bool player = section->mustHitSection;
  moveCamera(!player);
  if (!isRunning()) return;
  Dynamic args[1] = {cameraTargetName(player ? CameraTarget::Boyfriend : CameraTarget::Dad)};
  callOnLuas("onMoveCamera", args);
}

void PlayState::moveCamera(bool isDad) {
  // Chosen before the stage is asked, so the side's zoom applies even when the stage does the
  // aiming. updateCameraZoom then eases towards it.
  if (customSectionZoom) sectionCamZoom = isDad ? dadZoom : bfZoom;
  // A stage with a camera rule of its own aims it itself.
  if (stage_->aimCamera(*this, isDad)) return;
  if (!camFollow || camLocked) return;
  if (isDad) {
    if (!dad) return;
    camFollow->set_x(midX(dad.get()) + 150 + dad->cameraPosition[0] + at(opponentCameraOffset, 0));
    camFollow->set_y(midY(dad.get()) - 100 + dad->cameraPosition[1] + at(opponentCameraOffset, 1));
    tweenCamIn();
  } else {
    if (!boyfriend) return;
    // The character's own x offset is mirrored here, while the stage's is not: with 30 and 10, the
    // point lies 100 + (30 - 10) = 120 left of the midpoint.
    camFollow->set_x(midX(boyfriend.get()) - 100 - (boyfriend->cameraPosition[0] - at(boyfriendCameraOffset, 0)));
    camFollow->set_y(midY(boyfriend.get()) - 100 + boyfriend->cameraPosition[1] + at(boyfriendCameraOffset, 1));
  }
}

// Stores the lean for one side, then aims at the current section again, which also runs the
// scripts' onMoveCamera. A direction outside 0 to 3 keeps the previous lean but still re-aims. The
// lean shows only while isCamTweened is set, in updateCameraFollow.
void PlayState::setDirection(bool isDad, int32_t direction) {
  double& x = isDad ? dadCamX : bfCamX;
  double& y = isDad ? dadCamY : bfCamY;
  switch (direction) {
    case 0: x = -camAmount, y = 0; break;
    case 1: x = 0, y = camAmount; break;
    case 2: x = 0, y = -camAmount; break;
    case 3: x = camAmount, y = 0; break;
    default: break;
  }
  const int32_t section = currentSectionIndex();
  if (chartSection(section)) moveCameraSection(section);
}

void PlayState::setDirection(int32_t direction) { setDirection(false, direction); }

void PlayState::tweenCamIn() {
  if (!SONG || !SONG->song || Paths::formatToSongPath(*SONG->song) != "tutorial") return;
  // Section aiming repeats on every beat, so a tween already running, or a zoom already at its
  // goal, must not start another.
  if (cameraTwn || !camGame || camGame->get_zoom() == 1.3) return;
  Weak<PlayState> weakSelf(this);
  // Four steps, converted from milliseconds to seconds: a stepCrochet of 150 gives 0.6.
  cameraTwn = FlxTween::tween(Dynamic(camGame), Dynamic::record({{"zoom", Dynamic(1.3)}}),
                              Conductor::stepCrochet * 4 / 1000,
                              {.onComplete =
                                   [weakSelf](FlxTween*) {
                                     // Clearing the handle lets a later call zoom in again. The
                                     // weak reference keeps the callback from prolonging the
                                     // state's life or touching one that is gone.
                                     if (Ref<PlayState> s = weakSelf.lock()) s->cameraTwn = nullptr;
                                   },
                               .ease = &FlxEase::elasticInOut});
}

// Moves the target and the eased point together, leaving no distance for updateCameraFollow to
// glide over.
void PlayState::snapCamFollowToPos(double x, double y) {
  if (camFollow) {
    camFollow->set_x(x);
    camFollow->set_y(y);
  }
  if (camFollowPos) camFollowPos->setPosition(x, y);
}

// Closes a share of the remaining distance each frame. At 60 frames a second and cameraSpeed 1
// that share is 0.04, or 0.06 with the lean on, whose own easing runs at 0.25. The lean is added
// to a local target, so camFollow itself stays unchanged.
void PlayState::updateCameraFollow(double elapsed) {
  if (!camFollow || !camFollowPos) return;
  double targetX = camFollow->get_x();
  double targetY = camFollow->get_y();
  double r = 0;
  if (!isCamTweened) {
    r = unitClamp(elapsed * 2.4 * cameraSpeed);
  } else {
    r = unitClamp(elapsed * 3.6 * cameraSpeed);
    // Without a current section the lean stops easing, but its last value is still added below.
    if (const ChartSection* section = chartSection(currentSectionIndex())) {
      const double lean = unitClamp(elapsed * 15 * cameraSpeed);
      const bool player = section->mustHitSection;
      camLerpX = easeTowards(camLerpX, player ? bfCamX : dadCamX, lean);
      camLerpY = easeTowards(camLerpY, player ? bfCamY : dadCamY, lean);
    }
    targetX += camLerpX;
    targetY += camLerpY;
  }
  camFollowPos->setPosition(easeTowards(camFollowPos->get_x(), targetX, r), easeTowards(camFollowPos->get_y(), targetY, r));
}

void PlayState::updateCameraZoom(double elapsed) {
  // While a script's tween of that name exists it owns the zoom, and easing here would pull
  // against it. The HUD's zoom waits as well.
  if (!camZooming || modchartTweens.contains("cameraZoomTween")) return;
  // This is the share of the bump that is kept, not removed: a settle rate of 3 at 60 frames a
  // second gives 0.95, so a bump of 0.015 shrinks to 0.01425. A very long frame gives 0 and lands
  // at rest.
  const double f = unitClamp(1 - elapsed * stage_->zoomSettleRate());
  const double rest = customSectionZoom ? sectionCamZoom : defaultCamZoom;
  if (camGame) camGame->set_zoom(rest + (camGame->get_zoom() - rest) * f);
  if (camHUD) camHUD->set_zoom(defaultHudZoom + (camHUD->get_zoom() - defaultHudZoom) * f);
}
