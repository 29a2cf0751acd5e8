// Control operations of the song screen: keeping the voice track and the
// clock with the instrumental on a step, jumps in time, the voice volume, the step
// hook, the pause control and pausing what runs when an overlay opens, the
// character scripts and places, and the opponent icon's character.

#include <algorithm>
#include <cmath>

#include "engine/FlxG.h"
#include "engine/FlxSubState.h"
#include "engine/animation/FlxAnimation.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/math/FlxBasePoint.h"
#include "engine/math/FlxPoint.h"
#include "engine/system/FlxSound.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "engine/tweens/FlxTween.h"
#include "engine/util/FlxTimer.h"
#include "runtime/Trace.h"
#include "source/core/ClientPrefs.h"
#include "source/core/Conductor.h"
#include "source/core/Paths.h"
#include "source/hud/BaseGameHud.h"
#include "source/hud/HudBase.h"
#include "source/objects/Boyfriend.h"
#include "source/objects/Character.h"
#include "source/objects/HealthIcon.h"
#include "source/play/PlayState.h"
#include "source/play/notes/Note.h"
#include "source/play/overlays/CustomPauseMenu.h"
#include "source/play/overlays/PauseSubState.h"
#include "source/presence/DiscordClient.h"
#include "source/script/TavrelLua.h"

namespace {

FlxSound* instrumental() { return FlxG::sound ? FlxG::sound->music.get() : nullptr; }

// A drift the tracks may have from the clock before they are realigned.
constexpr double kResyncMs = 20;

}  // namespace

void PlayState::setSongTime(double time) {
  if (!std::isfinite(time)) {
    BT_TRACE("setSongTime: " + std::to_string(time) + " is not a time; the song stays where it is");
    return;
  }
  time = std::max(0.0, time);
  FlxSound* music = instrumental();
  if (music) music->pause();
  if (vocals) vocals->pause();
  if (music) {
    music->set_time(time);
    music->play();
  }
  if (vocals) {
    vocals->set_time(time);
    vocals->play();
  }
  Conductor::songPosition = time;
}

void PlayState::setVocalVolume(double volume) {
  if (!vocals || !std::isfinite(volume)) return;
  const bool keepsVoices = SONG && SONG->song && Paths::formatToSongPath(*SONG->song) == "fleeting";
  if (keepsVoices && volume <= 0) return;
  vocals->set_volume(volume);
}

void PlayState::stepHit() {
  MusicBeatState::stepHit();
  if (!isRunning()) return;
  const double clock = Conductor::songPosition - Conductor::offset;
  FlxSound* music = instrumental();
  const bool musicDrift = music && std::fabs(music->get_time() - clock) > kResyncMs;
  const bool voiceDrift = SONG && SONG->needsVoices && vocals && std::fabs(vocals->get_time() - clock) > kResyncMs;
  if (musicDrift || voiceDrift) {
    resyncVocals();
    clockFromInstrumental_ = true;
  }

  if (curStep == lastStepHit) return;
  lastStepHit = curStep;
  setOnLuas("curStep", Dynamic(curStep));
  callOnLuas("onStepHit");
}

void PlayState::openSubState(Ref<FlxSubState> subState) {
  if (paused) {
    if (FlxSound* music = instrumental()) music->pause();
    if (vocals) vocals->pause();
    for (const Ref<HudBase>& hud : cur_huds) {
      if (hud) hud->onPause();
    }
    if (startTimer && !startTimer->finished) startTimer->active = false;
    if (finishTimer && !finishTimer->finished) finishTimer->active = false;
    if (songSpeedTween) songSpeedTween->set_active(false);
    Character* chars[] = {boyfriend.get(), gf.get(), dad.get()};
    for (Character* c : chars) {
      if (c && c->colorTween) c->colorTween->set_active(false);
    }
    for (auto& [tag, tween] : modchartTweens) {
      if (tween) tween->set_active(false);
    }
    for (auto& [tag, timer] : modchartTimers) {
      if (timer) timer->active = false;
    }
  }
  MusicBeatState::openSubState(std::move(subState));
}

void PlayState::pauseFromControl() {
  if (callOnLuas("onPause") == Dynamic(TavrelLua::Function_Stop) || !isRunning()) return;
  persistentUpdate = false;
  persistentDraw = true;
  paused = true;
  if (FlxSound* music = instrumental()) {
    music->pause();
    if (vocals) vocals->pause();
  }
  // The scripts' sounds wait with the song (the game-over screen leaves
  // them be); one a script paused itself stays paused afterwards.
  for (auto& [tag, sound] : modchartSounds) {
    if (sound && sound->get_playing()) {
      sound->pause();
      scriptSoundsPaused_.push_back(sound);
    }
  }
  // One overlay at a time: the menu replaces whatever overlay was open (the
  // opening fade), and the song's update, which could open another, stops.
  if (isPlazmoHUD)
    openSubState(make<CustomPauseMenu>(targetHUD == "oldPlazmo"));
  else if (boyfriend) {
    Ref<FlxPoint> at = boyfriend->getScreenPosition();
    openSubState(make<PauseSubState>(at->get_x(), at->get_y()));
    at->put();
  } else {
    openSubState(make<PauseSubState>());
  }
  DiscordClient::changePresence(detailsPausedText,
                                (SONG ? SONG->song.value_or(curSong) : curSong) + " (" + storyDifficultyText + ")",
                                getIconP2Character());
}

void PlayState::onFocus() {
  if (health > 0 && !paused) {
    const std::string state = curSong + " (" + storyDifficultyText + ")";
    if (Conductor::songPosition > 0) {
      const double left = songLength - Conductor::songPosition - ClientPrefs::noteOffset;
      DiscordClient::changePresence(detailsText, state, getIconP2Character(), true,
                                    std::isfinite(left) ? std::optional<double>(left) : std::nullopt);
    } else {
      DiscordClient::changePresence(detailsText, state, getIconP2Character());
    }
  }
  MusicBeatState::onFocus();
}

void PlayState::onFocusLost() {
  if (health > 0 && !paused) {
    DiscordClient::changePresence(detailsPausedText, curSong + " (" + storyDifficultyText + ")",
                                  getIconP2Character());
  }
  MusicBeatState::onFocusLost();
}

void PlayState::startCharacterLua(const std::string& name) {
  // Both places go through the path confinement of `existsOnDisk`: a name
  // that would leave the mods or assets folder is refused there.
  const std::string key = "characters/" + name + ".lua";
  std::string path = Paths::modFolders(key);
  if (!Paths::existsOnDisk(path)) {
    path = Paths::getPreloadPath(key);
    if (!Paths::existsOnDisk(path)) return;
  }
  for (const Ref<TavrelLua>& lua : luaArray) {
    if (lua && lua->get_scriptName() == path) return;
  }
  if (Ref<TavrelLua> script = TavrelLua::create(path, scriptOwner())) luaArray.push_back(script);
}

void PlayState::startCharacterPos(Character* character, bool gfCheck) {
  if (!character) return;
  if (gfCheck && character->curCharacter.starts_with("gf")) {
    character->setPosition(GF_X, GF_Y);
    character->scrollFactor->set(0.95, 0.95);
    character->danceEveryNumBeats = 2;
  }
  const double dx = std::isfinite(character->positionArray[0]) ? character->positionArray[0] : 0;
  const double dy = std::isfinite(character->positionArray[1]) ? character->positionArray[1] : 0;
  character->set_x(character->get_x() + dx);
  character->set_y(character->get_y() + dy);
}

std::string PlayState::getIconP2Character() {
  if (normalHud && normalHud->iconP2) return normalHud->iconP2->getCharacter();
  return "bf";
}
