// What the song screen does on each new beat (notes sorted by height, the
// section's values handed to the scripts, the camera pointed at the singer,
// the zoom bump, the HUDs' and the characters' beat) and when an overlay
// opened over it closes (the music, timers and tweens the pause stopped run
// again and the rich presence shows the song).

#include <cmath>

#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/FlxObject.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/system/FlxSound.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "engine/tweens/FlxTween.h"
#include "engine/util/FlxSort.h"
#include "engine/util/FlxTimer.h"
#include "source/core/ClientPrefs.h"
#include "source/core/Conductor.h"
#include "source/hud/BaseGameHud.h"
#include "source/hud/HudBase.h"
#include "source/objects/Boyfriend.h"
#include "source/objects/Character.h"
#include "source/objects/HealthIcon.h"
#include "source/play/PlayState.h"
#include "source/play/notes/Note.h"
#include "source/play/stages/Stage.h"
#include "source/presence/DiscordClient.h"

namespace {

constexpr double kMaxBumpedZoom = 1.35;
constexpr double kGameZoomBump = 0.015;
constexpr double kHudZoomBump = 0.03;

// Whether a character dances on this beat: on every `period`-th beat, not
// stunned and not in the middle of a sing pose. A period below 1 (a
// character file or script giving 0) counts as 1, so the dance is never a
// division by zero and never stops for good.
bool dancesOn(Character* who, int32_t beat, int64_t period) {
  if (!who || who->stunned || !who->animation) return false;
  const std::optional<std::string> anim = who->animation->get_name();
  if (!anim || anim->starts_with("sing")) return false;
  return beat % std::max<int64_t>(period, 1) == 0;
}

}  // namespace

void PlayState::beatHit() {
  Ref<PlayState> hold(this);
  MusicBeatState::beatHit();
  if (lastBeatHit >= curBeat) return;

  if (generatedMusic && notes) {
    const int32_t order = ClientPrefs::downScroll ? FlxSort::ASCENDING : FlxSort::DESCENDING;
    // Empty slots go last, whatever the order.
    notes->sortBasic(
        [](int32_t o, FlxBasic* a, FlxBasic* b) {
          auto* na = static_cast<FlxObject*>(a);
          auto* nb = static_cast<FlxObject*>(b);
          if (!na || !nb) return na ? -1 : nb ? 1 : 0;
          return FlxSort::byValues(o, na->get_y(), nb->get_y());
        },
        order);
  }

  const int32_t sectionIndex = curStep >= 0 ? curStep / 16 : -1;
  const ChartSection* section =
      SONG && sectionIndex >= 0 && sectionIndex < static_cast<int32_t>(SONG->notes.size())
          ? &SONG->notes[static_cast<size_t>(sectionIndex)]
          : nullptr;
  if (section) {
    if (section->changeBPM && section->bpm) {
      Conductor::changeBPM(*section->bpm);
      setOnLuas("curBpm", Dynamic(Conductor::bpm));
      setOnLuas("crochet", Dynamic(Conductor::crochet));
      setOnLuas("stepCrochet", Dynamic(Conductor::stepCrochet));
    }
    setOnLuas("mustHitSection", Dynamic(section->mustHitSection));
    setOnLuas("altAnim", Dynamic(section->altAnim));
    setOnLuas("gfSection", Dynamic(section->gfSection));
  }

  if (generatedMusic && section && !endingSong && !isCameraOnForcedPos) moveCameraSection(sectionIndex);

  if (camZooming && isCamZoom && camGame && camGame->get_zoom() < kMaxBumpedZoom && ClientPrefs::camZooms &&
      curBeat % 4 == 0 && !modchartTweens.contains("cameraZoomTween")) {
    camGame->set_zoom(camGame->get_zoom() + kGameZoomBump);
    if (camHUD) camHUD->set_zoom(camHUD->get_zoom() + kHudZoomBump);
  }

  // Copied: a HUD's beat may change the list. The copy goes into a list
  // kept for it, so a beat allocates nothing; a beat within a HUD's beat
  // makes its own.
  std::vector<Ref<HudBase>> nested;
  std::vector<Ref<HudBase>>& huds = beatHudsInUse_ ? nested : beatHuds_;
  huds.assign(cur_huds.begin(), cur_huds.end());
  struct InUse {
    bool& flag;
    bool was;
    std::vector<Ref<HudBase>>& list;
    ~InUse() {
      list.clear();
      flag = was;
    }
  } inUse{beatHudsInUse_, beatHudsInUse_, huds};
  beatHudsInUse_ = true;
  for (const Ref<HudBase>& hud : huds)
    if (hud) hud->beatHit();

  if (gf && dancesOn(gf.get(), curBeat, int64_t(gfSpeed) * gf->danceEveryNumBeats)) gf->dance();
  if (boyfriend && dancesOn(boyfriend.get(), curBeat, boyfriend->danceEveryNumBeats)) boyfriend->dance();
  if (dad && dancesOn(dad.get(), curBeat, dad->danceEveryNumBeats)) dad->dance();

  stage_->beatHit(*this);

  lastBeatHit = curBeat;
  setOnLuas("curBeat", Dynamic(curBeat));
  callOnLuas("onBeatHit");
}

void PlayState::resyncVocals() {
  if (finishTimer) return;
  FlxSound* music = FlxG::sound ? FlxG::sound->music.get() : nullptr;
  if (vocals) vocals->pause();
  if (!music) return;
  music->play();
  Conductor::songPosition = music->get_time();
  if (vocals) {
    vocals->set_time(Conductor::songPosition);
    vocals->play();
  }
}

void PlayState::closeSubState() {
  Ref<PlayState> hold(this);
  if (paused) {
    if (FlxG::sound && FlxG::sound->music && !startingSong) resyncVocals();
    const std::vector<Ref<HudBase>> huds = cur_huds;
    for (const Ref<HudBase>& hud : huds)
      if (hud) hud->onUnPause();
    if (startTimer && !startTimer->finished) startTimer->active = true;
    if (finishTimer && !finishTimer->finished) finishTimer->active = true;
    if (songSpeedTween) songSpeedTween->set_active(true);
    for (Character* who : {static_cast<Character*>(boyfriend.get()), gf.get(), dad.get()})
      if (who && who->colorTween) who->colorTween->set_active(true);
    for (auto& [tag, tween] : modchartTweens)
      if (tween) tween->set_active(true);
    for (auto& [tag, timer] : modchartTimers)
      if (timer) timer->active = true;
    // Only the sounds the pause stopped, and only while their tag still
    // holds them: one stopped or replaced meanwhile stays silent.
    std::vector<Ref<FlxSound>> waiting;
    waiting.swap(scriptSoundsPaused_);
    for (const Ref<FlxSound>& sound : waiting)
      for (auto& [tag, held] : modchartSounds)
        if (held == sound) sound->resume();
    paused = false;
    callOnLuas("onResume");

    const std::string state =
        (SONG ? SONG->song.value_or("") : std::string()) + " (" + storyDifficultyText + ")";
    const std::string icon =
        normalHud && normalHud->iconP2 ? normalHud->iconP2->getCharacter() : std::string("bf");
    if (startTimer && startTimer->finished) {
      DiscordClient::changePresence(detailsText, state, icon, true,
                                    songLength - Conductor::songPosition - ClientPrefs::noteOffset);
    } else {
      DiscordClient::changePresence(detailsText, state, icon);
    }
  }
  MusicBeatState::closeSubState();
}
