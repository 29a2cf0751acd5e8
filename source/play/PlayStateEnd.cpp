// How a song leaves the song screen: `finishSong` when the instrumental is
// over (or the pause menu ends the song), `endSong` (score, next story song
// or the first screen), `doDeathCheck` (the game-over screen), `destroy`
// (scripts, key listeners and everything the screen scheduled), and the two
// note-clearing operations.
//
// Decisions the song end makes beyond the letter of its rules:
//  - Only notes the player was meant to hit and did not cost health at the
//    end: the player's own head notes (not the opponent's, not hold pieces,
//    not notes to avoid or to ignore), one penalty each.
//  - Scores are saved only from a real run: never in practice mode, bot
//    play or a chart test, whatever the chart's "validScore" says.
//  - The next story song is handed a copy of the camera's target and follow
//    object: the ones of this screen are destroyed with it.

#include <algorithm>
#include <cmath>

#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/FlxObject.h"
#include "engine/FlxSprite.h"
#include "engine/addons/transition/FlxTransitionableState.h"
#include "engine/math/FlxPoint.h"
#include "engine/system/FlxSound.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "engine/text/FlxText.h"
#include "engine/graphics/FlxGraphic.h"
#include "engine/tweens/FlxTween.h"
#include "engine/tweens/misc/VarTween.h"
#include "engine/ui/FlxBar.h"
#include "engine/util/FlxSave.h"
#include "engine/util/FlxTimer.h"
#include "platform/KeyboardEvent.h"
#include "platform/Sound.h"
#include "platform/Stage.h"
#include "runtime/Convert.h"
#include "runtime/Trace.h"
#include "source/core/ClientPrefs.h"
#include "source/core/Conductor.h"
#include "source/core/CoolUtil.h"
#include "source/core/Paths.h"
#include "source/data/Highscore.h"
#include "source/data/WeekData.h"
#include "source/hud/BaseGameHud.h"
#include "source/objects/AttachedSprite.h"
#include "source/objects/Boyfriend.h"
#include "source/objects/HealthIcon.h"
#include "source/play/LoadingScreen.h"
#include "source/play/LoadingState.h"
#include "source/play/ModchartSprite.h"
#include "source/play/ModchartText.h"
#include "source/play/PlayState.h"
#include "source/play/notes/Note.h"
#include "source/play/overlays/DialogueBox.h"
#include "source/play/overlays/GameOverSubstate.h"
#include "source/presence/DiscordClient.h"
#include "source/screens/CustomFadeTransition.h"
#include "source/screens/ScreenDirectory.h"
#include "source/script/TavrelLua.h"
#include "source/vlc/FlxVideo.h"

namespace {

// The story song after which the lights go out before the next one.
constexpr const char* end_kLightsOutSong = "brass-lantern";
constexpr const char* end_kMenuMusic = "ombrivo";

bool end_settingOn(std::string_view name) {
  const Dynamic v = ClientPrefs::getGameplaySetting(name, Dynamic(false));
  return v.isBool() && v.boolValue();
}

// A note the player was meant to hit and never played.
bool end_unplayed(const Note& note) {
  return note.mustPress && !note.isSustainNote && !note.wasGoodHit && !note.ignoreNote && !note.hitCausesMiss;
}

void end_playMenuMusic() {
  if (Ref<platform::Sound> music = Paths::music(end_kMenuMusic)) FlxG::sound->playMusic(music, 1, true);
}

}  // namespace

void PlayState::finishSong(bool ignoreNoteOffset) {
  updateTime = false;
  if (FlxG::sound->music) FlxG::sound->music->set_volume(0);
  if (vocals) {
    vocals->set_volume(0);
    vocals->pause();
  }
  if (ClientPrefs::noteOffset <= 0 || ignoreNoteOffset) {
    endSong();
    return;
  }
  Weak<PlayState> self(this);
  if (finishTimer) finishTimer->cancel();
  finishTimer = make<FlxTimer>();
  finishTimer->start(ClientPrefs::noteOffset / 1000.0, [self](FlxTimer*) {
    Ref<PlayState> screen = self.lock();
    if (screen && screen->isRunning()) screen->endSong();
  });
}

void PlayState::endSong() {
  Ref<PlayState> hold(this);
  if (!startingSong) {
    const double cutoff = songLength - Conductor::safeZoneOffset;
    auto charge = [&](const Note* note) {
      if (note && end_unplayed(*note) && note->strumTime < cutoff) health -= 0.05 * healthLoss;
    };
    if (notes)
      for (int32_t i = 0; i < notes->slotCount(); ++i)
        if (Note* note = notes->member(i); note && note->get_exists() && note->get_alive()) charge(note);
    for (const Ref<Note>& note : unspawnNotes) charge(note.get());
    if (doDeathCheck()) return;
  }

  if (normalHud) {
    for (FlxBasic* part : {static_cast<FlxBasic*>(normalHud->timeBarBG.get()),
                           static_cast<FlxBasic*>(normalHud->timeBar.get()),
                           static_cast<FlxBasic*>(normalHud->timeTxt.get())})
      if (part) part->set_visible(false);
  }
  canPause = false;
  endingSong = true;
  camZooming = false;
  isCamZoom = false;
  inCutscene = false;
  updateTime = false;
  deathCounter = 0;
  seenCutscene = false;

  if (callOnLuas("onEndSong") == Dynamic(TavrelLua::Function_Stop) || transitioning) return;

  const std::string songName = SONG ? SONG->song.value_or("") : std::string();
  // Practice, bot play and chart tests are not real runs: nothing is saved.
  const bool realRun = !practiceMode && !cpuControlled && !chartingMode && !end_settingOn("practice") && !end_settingOn("botplay");
  if (SONG && SONG->validScore && realRun) {
    const double percent = std::isnan(runScore.ratingPercent) ? 0 : runScore.ratingPercent;
    Highscore::saveScore(songName, runScore.songScore, storyDifficulty, percent);
  }

  if (chartingMode) {
    openChartEditor();
    return;
  }

  if (isStoryMode) {
    campaignScore += runScore.songScore;
    campaignMisses += runScore.songMisses;
    if (!storyPlaylist.empty()) storyPlaylist.erase(storyPlaylist.begin());

    if (storyPlaylist.empty()) {
      end_playMenuMusic();
      cancelMusicFadeTween();
      if (FlxTransitionableState::skipNextTransIn) CustomFadeTransition::nextCamera = nullptr;
      ScreenDirectory::switchTo(ScreenId::MainMenu);
      if (realRun) {
        if (storyWeek >= 0 && storyWeek < static_cast<int32_t>(WeekData::weeksList.size()))
          WeekData::weekCompleted[WeekData::weeksList[static_cast<size_t>(storyWeek)]] = true;
        if (SONG && SONG->validScore)
          if (std::optional<std::string> week = WeekData::getWeekFileName(storyWeek))
            Highscore::saveWeekScore(*week, campaignScore, storyDifficulty);
        if (FlxG::save) {
          Dynamic completed = Dynamic::record();
          for (const auto& [week, done] : WeekData::weekCompleted) completed.set(week, Dynamic(done));
          if (FlxG::save->data.isNull()) FlxG::save->data = Dynamic::record();
          FlxG::save->data.set("weekCompleted", completed);
          FlxG::save->flush();
        }
      }
      changedDifficulty = false;
    } else {
      const std::string difficulty = CoolUtil::getDifficultyFilePath();
      const std::string next = Paths::formatToSongPath(storyPlaylist.front());
      BT_TRACE(std::string("LOADING NEXT SONG"));
      BT_TRACE(next + difficulty);

      const bool lightsOut = Paths::formatToSongPath(songName) == end_kLightsOutSong;
      if (lightsOut) {
        Ref<FlxSprite> black = make<FlxSprite>(-FlxG::width * FlxG::camera->get_zoom(),
                                               -FlxG::height * FlxG::camera->get_zoom());
        black->makeGraphic(FlxG::width * 3, FlxG::height * 3, 0xFF000000);
        black->scrollFactor->set(0, 0);
        add(black);
        if (camHUD) camHUD->set_visible(false);
        if (Ref<platform::Sound> off = Paths::sound("Lights_Shut_off")) FlxG::sound->play(off);
      }
      FlxTransitionableState::skipNextTransIn = true;
      FlxTransitionableState::skipNextTransOut = true;
      // Copies: this screen's own target and follow object go with it.
      if (camFollow) prevCamFollow = FlxPoint::get(camFollow->get_x(), camFollow->get_y());
      if (camFollowPos) {
        prevCamFollowPos = make<FlxObject>(camFollowPos->get_x(), camFollowPos->get_y(), 1, 1);
      }
      Loaded<ChartData> chart = Song::loadFromJson(next + difficulty, next);
      if (chart) SONG = std::move(*chart);
      else BT_TRACE("the next story song \"" + next + "\" could not be read; the song screen falls back to its default");
      if (!chart) SONG.reset();
      // The next song's loading card names the next song, not this one.
      songCredits.reset();
      if (Loaded<SongCredits> credits = Song::loadSongCreditJSON(Song::kCreditFile, next)) songCredits = *credits;
      if (FlxG::sound->music) FlxG::sound->music->stop();

      auto goOn = [] {
        cancelMusicFadeTween();
        MusicBeatState::switchState(LoadingState::getNextState(make<PlayState>(), false));
      };
      if (lightsOut) {
        Weak<PlayState> self(this);
        if (finishTimer) finishTimer->cancel();
        finishTimer = make<FlxTimer>();
        finishTimer->start(1.5, [self, goOn](FlxTimer*) {
          Ref<PlayState> screen = self.lock();
          if (screen && screen->isRunning()) goOn();
        });
      } else {
        goOn();
      }
    }
  } else {
    BT_TRACE(std::string("WENT BACK TO FREEPLAY??"));
    cancelMusicFadeTween();
    if (FlxTransitionableState::skipNextTransIn) CustomFadeTransition::nextCamera = nullptr;
    ScreenDirectory::switchTo(ScreenId::MainMenu);
    end_playMenuMusic();
    changedDifficulty = false;
  }
  transitioning = true;
}

bool PlayState::doDeathCheck(bool skipHealthCheck) {
  const bool dies = ((skipHealthCheck && instakillOnMiss) || health <= 0) && !practiceMode && !isDead;
  if (!dies || !boyfriend) return false;
  if (callOnLuas("onGameOver") == Dynamic(TavrelLua::Function_Stop)) return false;

  boyfriend->stunned = true;
  ++deathCounter;
  paused = true;
  if (vocals) vocals->stop();
  if (FlxG::sound->music) FlxG::sound->music->stop();
  persistentUpdate = false;
  persistentDraw = isPlazmoHUD;
  for (const auto& [tag, tween] : modchartTweens)
    if (tween) tween->set_active(true);
  for (const auto& [tag, timer] : modchartTimers)
    if (timer) timer->active = true;

  Ref<FlxPoint> at = boyfriend->getScreenPosition();
  const double x = at->get_x() - boyfriend->positionArray[0];
  const double y = at->get_y() - boyfriend->positionArray[1];
  at->put();
  const double camX = camFollowPos ? camFollowPos->get_x() : 0;
  const double camY = camFollowPos ? camFollowPos->get_y() : 0;
  openSubState(make<GameOverSubstate>(x, y, camX, camY));

  const std::string songName = SONG ? SONG->song.value_or("") : std::string();
  std::string icon = "bf";
  if (normalHud && normalHud->iconP2) icon = normalHud->iconP2->getCharacter();
  DiscordClient::changePresence("Game Over - " + detailsText, songName + " (" + storyDifficultyText + ")", icon);
  isDead = true;
  return true;
}

void PlayState::destroy() {
  Ref<PlayState> hold(this);
  preventLuaRemove = true;
  const size_t count = luaArray.size();
  for (size_t i = 0; i < count && i < luaArray.size(); ++i) {
    Ref<TavrelLua> lua = luaArray[i];
    if (!lua) continue;
    lua->call("onDestroy");
    lua->stop();
  }
  luaArray.clear();

  // The listeners come off the stage they were put on, whatever the
  // controller setting says by now.
  if (platform::Stage* stage = keyListenersOn_.get()) {
    stage->removeEventListener("keyDown", platform::Listener(this, &PlayState::keyDownListener));
    stage->removeEventListener("keyUp", platform::Listener(this, &PlayState::keyUpListener));
  }
  keyListenersOn_ = nullptr;

  // Nothing this screen scheduled completes once it is gone: its tagged
  // tweens, timers and sounds (the model's tear-down), the countdown and
  // song-end timers, the countdown's fades, the dialogue box's fade-in.
  tearDownModel();
  for (Ref<FlxTimer>* timer : {&startTimer, &finishTimer})
    if (*timer) (*timer)->cancel();
  for (const Ref<FlxTween>& tween : countdownTweens_)
    if (tween) tween->cancel();
  countdownTweens_.clear();
  if (dialogueBox_) dialogueBox_->destroy();
  dialogueBox_ = nullptr;
  // A film still playing stops with its song (only the song screen starts
  // films); its end is not reported to a screen that is gone.
  FlxVideo::reset();
  detachHuds();
  MusicBeatState::destroy();
  // Script sprites and texts that are not members (never shown, or taken
  // off and kept) would otherwise hold their graphics in the caches for
  // good; the members were destroyed with the screen, and again is harmless.
  for (auto& [tag, sprite] : modchartSprites)
    if (sprite) sprite->destroy();
  for (auto& [tag, text] : modchartTexts)
    if (text) text->destroy();
  // The rating pop-ups kept for later hits.
  for (const PopUp& popUp : popUpPool_) {
    if (popUp.sprite) popUp.sprite->destroy();
    if (popUp.fade) popUp.fade->cancel();
  }
  popUpPool_.clear();
  popUpCameras_.reset();
  releasePopUpGraphics();
}

void PlayState::KillNotes() {
  if (notes) {
    while (notes->length > 0) {
      Ref<Note> note(notes->member(0));
      if (note) {
        note->set_active(false);
        note->set_visible(false);
        note->kill();
        notes->remove(note.get(), true);
        note->destroy();
      } else {
        notes->members.erase(notes->members.begin());
        notes->length = static_cast<int32_t>(notes->members.size());
      }
    }
  }
  unspawnNotes.clear();
  eventNotes.clear();
}

void PlayState::clearNotesBefore(double time) {
  for (size_t i = unspawnNotes.size(); i-- > 0;) {
    Ref<Note> note = unspawnNotes[i];
    if (!note || note->strumTime - 500 >= time) continue;
    note->set_active(false);
    note->set_visible(false);
    note->ignoreNote = true;
    note->kill();
    unspawnNotes.erase(unspawnNotes.begin() + static_cast<std::ptrdiff_t>(i));
    note->destroy();
  }
  if (!notes) return;
  for (int32_t i = notes->slotCount(); i-- > 0;) {
    Ref<Note> note(notes->member(i));
    if (!note || note->strumTime - 500 >= time) continue;
    note->set_active(false);
    note->set_visible(false);
    note->ignoreNote = true;
    note->kill();
    notes->remove(note.get(), true);
    note->destroy();
  }
}
