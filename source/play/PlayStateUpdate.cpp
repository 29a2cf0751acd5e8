// The song screen's frame: the order of one update step, the song clock, the
// pause, reset and debug keys, the stage's own frame (its effects live with
// the stage, stages/) and the spawning of notes ahead of their time.
// Nothing here allocates once the screen runs: script arguments are arrays
// on the stack, animation names are compared in place.

#include <algorithm>
#include <cmath>
#include <span>
#include <string_view>

#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/FlxGame.h"
#include "engine/animation/FlxAnimation.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/group/FlxSpriteGroup.h"
#include "engine/input/FlxInputState.h"
#include "engine/input/keyboard/FlxKeyboard.h"
#include "engine/math/FlxBasePoint.h"
#include "engine/system/FlxSound.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "platform/BlurFilter.h"
#include "platform/Graphics.h"
#include "platform/Sprite.h"
#include "runtime/Trace.h"
#include "source/core/ClientPrefs.h"
#include "source/core/Conductor.h"
#include "source/hud/NewTimer.h"
#include "source/input/Controls.h"
#include "source/objects/Boyfriend.h"
#include "source/objects/Character.h"
#include "source/play/PlayState.h"
#include "source/play/notes/Note.h"
#include "source/play/notes/StrumNote.h"
#include "source/play/stages/Stage.h"

namespace {

double clamp01(double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0; }
double lerpTo(double from, double to, double ratio) { return from + (to - from) * ratio; }

bool startsWith(const std::optional<std::string>& name, std::string_view prefix) {
  return name && std::string_view(*name).starts_with(prefix);
}
bool endsWith(const std::optional<std::string>& name, std::string_view suffix) {
  return name && std::string_view(*name).ends_with(suffix);
}
const std::optional<std::string>* currentAnimName(FlxSprite* sprite) {
  if (!sprite || !sprite->animation) return nullptr;
  FlxAnimation* anim = sprite->animation->get_curAnim();
  return anim ? &anim->name : nullptr;
}

}  // namespace

bool PlayState::singPoseOver(Character* character) const {
  if (!character) return false;
  const auto* name = currentAnimName(character);
  if (!name || !startsWith(*name, "sing") || endsWith(*name, "miss")) return false;
  return character->holdTimer > Conductor::stepCrochet * 0.001 * character->singDuration;
}

void PlayState::spawnDueNotes() {
  if (unspawnNotes.empty() || !notes) return;
  const double speed = get_songSpeed();
  const double window = speed < 1 ? 3000 / speed : 3000;
  // The list is in time order: take the due notes from its front in one cut.
  size_t due = 0;
  while (due < unspawnNotes.size() && unspawnNotes[due] &&
         unspawnNotes[due]->strumTime - Conductor::songPosition < window) {
    notes->insert(0, unspawnNotes[due]);
    ++due;
  }
  while (due < unspawnNotes.size() && !unspawnNotes[due]) ++due;  // a hole left by a script
  if (due > 0) unspawnNotes.erase(unspawnNotes.begin(), unspawnNotes.begin() + static_cast<ptrdiff_t>(due));
}

void PlayState::followInstrumental() {
  // The song clock moves by frame time, and the frames' clock and the sound
  // device's drift apart (two crystals, a timer counted in whole
  // milliseconds): left alone it strays until the 20 ms re-synchronisation
  // of a step pulls it back. Each step, once it is more than a millisecond
  // off (the timer's own grain), it is drawn a little towards the
  // instrumental's position, and it is never left further from it than
  // kMaxStrayMs.
  if (paused || !instrumentalPlaying()) return;
  const double target = FlxG::sound->music->get_time() + Conductor::offset;
  if (!std::isfinite(target) || !std::isfinite(Conductor::songPosition)) return;
  const double stray = Conductor::songPosition - target;
  if (std::fabs(stray) > kMaxStrayMs) Conductor::songPosition = target + std::copysign(kMaxStrayMs, stray);
  else if (std::fabs(stray) > kStrayGrainMs)
    Conductor::songPosition -= (stray - std::copysign(kStrayGrainMs, stray)) * kStrayPull;
}

void PlayState::advanceSongClock(double elapsed) {
  if (!startingSong) {
    // A re-synchronisation earlier in this step has put the clock where the
    // instrumental stands now, this frame's time included: advancing it
    // again would leave it one frame ahead of the music, under the 20 ms
    // that would ever pull it back.
    if (clockFromInstrumental_) clockFromInstrumental_ = false;
    else Conductor::songPosition += FlxG::elapsed * 1000;
    followInstrumental();
    if (!paused) {
      const int32_t ticks = FlxG::game ? FlxG::game->getTicks() : 0;
      songTime += ticks - previousFrameTime;
      previousFrameTime = ticks;
      if (Conductor::lastSongPos != Conductor::songPosition) {
        songTime = (songTime + Conductor::songPosition) / 2;
        Conductor::lastSongPos = Conductor::songPosition;
      }
      if (updateTime) {
        songPercent = songLength > 0 && std::isfinite(songLength)
                          ? std::max(0.0, Conductor::songPosition - ClientPrefs::noteOffset) / songLength
                          : 0;
      }
    }
  } else if (startedCountdown) {
    Conductor::songPosition += elapsed * 1000;
    if (Conductor::songPosition >= 0) startSong();
  }
}

void PlayState::draw() {
  MusicBeatState::draw();
  if (!quadBatchesMade_) {
    quadBatchesMade_ = true;
    FlxCamera::makeQuadBatchesAhead(quadBatchesAhead_);
    return;
  }
  if (canvasRoomMade_) return;
  canvasRoomMade_ = true;
  // Each camera's draw list keeps its room from frame to frame: a frame with
  // all the notes, pop-ups and splashes the chart can show at once fits in.
  for (FlxCamera* camera : {camGame.get(), camHUD.get(), camOther.get()})
    if (camera && camera->canvas) camera->canvas->graphics().reserveAhead(quadBatchesAhead_, quadBatchesAhead_);
}

void PlayState::update(double elapsed) {
  if (!std::isfinite(elapsed) || elapsed < 0) elapsed = 0;
  // The screen may be replaced by a call below; keep it alive to the end.
  Ref<PlayState> self(this);
  Dynamic elapsedArg[1] = {Dynamic(elapsed)};
  clockFromInstrumental_ = false;
  callOnLuas("onUpdate", elapsedArg);

  if (blurFilter) {
    const double amount = std::isfinite(get_blurAmt()) ? std::clamp(get_blurAmt(), 0.0, 255.0) : 0.0;
    blurFilter->setBlurX(amount);
    blurFilter->setBlurY(amount);
  }
  stage_->update(*this, elapsed);
  if (newTimer) newTimer->percent = 1 - songPercent;

  if (isPlazmoHUD && strumLineNotes && strumLine) {
    const double r = clamp01(elapsed * 9);
    const double restY = strumLine->get_y();
    for (int32_t i = 0; i < strumLineNotes->length; ++i) {
      if (StrumNote* strum = strumLineNotes->member(i)) strum->set_y(lerpTo(strum->get_y(), restY, r));
    }
  }

  if (!inCutscene) {
    updateCameraFollow(elapsed);
    const auto* name = boyfriend ? currentAnimName(boyfriend.get()) : nullptr;
    if (!startingSong && !endingSong && name && startsWith(*name, "idle")) {
      boyfriendIdleTime += elapsed;
      if (boyfriendIdleTime >= 0.15) boyfriendIdled = true;
    } else {
      boyfriendIdleTime = 0;
    }
  }

  MusicBeatState::update(elapsed);
  if (!isRunning()) return;

  if (health > 2) health = 2;

  Controls& controls = get_controls();
  if (controls.get_PAUSE() && startedCountdown && canPause) {
    pauseFromControl();
    if (!isRunning()) return;
  }
  // The chart key opens the chart editor on this chart; the character key
  // the character editor on the chart's opponent, which comes back here.
  if (FlxG::keys && FlxG::keys->anyJustPressed(std::span<const int32_t>(debugKeysChart)) && !endingSong &&
      !inCutscene) {
    openChartEditor();
    return;
  }
  if (FlxG::keys && FlxG::keys->anyJustPressed(std::span<const int32_t>(debugKeysCharacter)) && !endingSong &&
      !inCutscene) {
    openCharacterEditor();
    return;
  }

  advanceSongClock(elapsed);
  if (!isRunning()) return;

  updateCameraZoom(elapsed);

  if (!ClientPrefs::noReset && controls.get_RESET() && !inCutscene && !endingSong) {
    health = 0;
    BT_TRACE("RESET = True");
  }
  doDeathCheck();
  if (!isRunning()) return;

  spawnDueNotes();

  if (generatedMusic) {
    if (!inCutscene) {
      if (!cpuControlled) keyShit();
      else if (singPoseOver(boyfriend.get())) boyfriend->dance();
    }
    moveNotes();
  }
  if (!isRunning()) return;
  checkEventNote();

  if (camFollow) {
    setOnLuas("cameraX", Dynamic(camFollow->get_x()));
    setOnLuas("cameraY", Dynamic(camFollow->get_y()));
  }
  setOnLuas("botPlay", Dynamic(cpuControlled));
  callOnLuas("onUpdatePost", elapsedArg);
}
