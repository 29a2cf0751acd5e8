// The song screen's openings and closings that hold the song back: a dialogue
// box or a cut-scene video before the countdown or after the last note, and
// the pixel week's intro with its fading black screen. Whatever holds the
// song back continues it by one rule (`startAndEnd`): the song's end when it
// has reached it, else the countdown.
//
// Every callback handed to a box, a video, a timer, a sound or a camera
// fade holds the screen weakly and does nothing once the screen is torn
// down, so an intro cut short by leaving the song never reaches it.

#include <optional>
#include <string>
#include <utility>

#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/FlxSprite.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/graphics/frames/FlxAtlasFrames.h"
#include "engine/math/FlxPoint.h"
#include "engine/system/FlxSound.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "engine/util/FlxTimer.h"
#include "runtime/Trace.h"
#include "source/core/CoolUtil.h"
#include "source/core/Paths.h"
#include "source/play/PlayState.h"
#include "source/play/overlays/DialogueBox.h"
#include "source/play/overlays/DialogueBoxMorva.h"
#include "source/vlc/FlxVideo.h"

namespace {

FlxCameraListRef introOnly(const Ref<FlxCamera>& camera) {
  return std::make_shared<FlxCameraList>(FlxCameraList{camera});
}

// The screen behind a weak handle while it still runs.
PlayState* introRunning(const Weak<PlayState>& weak) {
  PlayState* s = weak.get();
  return s && s->isRunning() ? s : nullptr;
}

}  // namespace

// ---- dialogue box

void PlayState::startDialogue(const Dynamic& dialogueFile, const std::string& song) {
  if (morvaDialogue) return;
  const Dynamic lines = dialogueFile.get("dialogue");
  // A record without a list of lines has nothing to show: the song goes on.
  if (!lines.isArray()) BT_TRACE("the dialogue has no list of lines; the song goes on without it");
  if (lines.length() == 0) {
    startAndEnd();
    return;
  }
  inCutscene = true;
  CoolUtil::precacheSound("dialogue");
  CoolUtil::precacheSound("dialogueClose");
  morvaDialogue = make<DialogueBoxMorva>(dialogueFile, song.empty() ? std::nullopt : std::optional<std::string>(song));
  morvaDialogue->scrollFactor->set(0, 0);
  morvaDialogue->finishThing = dialogueFinished();
  morvaDialogue->nextDialogueThing = dialogueLineStarted();
  morvaDialogue->skipDialogueThing = dialogueLineSkipped();
  if (camHUD) morvaDialogue->set_cameras(introOnly(camHUD));
  add(morvaDialogue);
}

// ---- cut-scene video

void PlayState::startVideo(const std::string& name) {
  // One video at a time: a start while one plays is refused, and the one
  // playing continues the song when it ends.
  if (FlxVideo::anyPlaying()) {
    BT_TRACE("startVideo: a video is playing already; \"" + name + "\" is not started");
    return;
  }
  // The look-up goes through the confinement: a name that may not become a
  // path finds no file, and the song goes on.
  std::optional<std::string> path = Paths::findVideo(name);
  if (!path) {
    const std::string line = "Video file not found: " + name + " (looked for " + Paths::videoLookedFor(name) + ")";
    BT_TRACE(line);
    addTextToDebug(line);
    startAndEnd();
    return;
  }
  inCutscene = true;
  // Three screens wide and high around the view, so a zoomed-out HUD camera
  // still shows no stage around it.
  auto backdrop = make<FlxSprite>(-FlxG::width, -FlxG::height);
  backdrop->makeGraphic(FlxG::width * 3, FlxG::height * 3, 0xFF000000u);
  backdrop->scrollFactor->set(0, 0);
  if (camHUD) backdrop->set_cameras(introOnly(camHUD));
  add(backdrop);
  auto video = make<FlxVideo>(*path);
  // A film that cannot play says why on the song's list as well as in the
  // log, then the song goes on as after any film.
  video->finishCallback = [done = videoFinished(backdrop), played = Weak<FlxVideo>(video.get()),
                           screen = Weak<PlayState>(this)] {
    const FlxVideo* film = played.get();
    if (PlayState* s = introRunning(screen); s && film && !film->problem().empty())
      s->addTextToDebug("Video not played: " + film->problem());
    done();
  };
}

// ---- pixel week

void PlayState::schoolIntro(const Ref<DialogueBox>& dialogueBox) {
  inCutscene = true;
  auto black = make<FlxSprite>(-100, -100);
  black->makeGraphic(FlxG::width * 2, FlxG::height * 2, 0xFF000000u);
  black->scrollFactor->set(0, 0);
  add(black);

  auto red = make<FlxSprite>(-100, -100);
  red->makeGraphic(FlxG::width * 2, FlxG::height * 2, 0xFFFF1B31u);
  red->scrollFactor->set(0, 0);

  auto crazy = make<FlxSprite>();
  if (Ref<FlxAtlasFrames> frames = Paths::getSparrowAtlas(DialogueBox::CRAZY_FORM_ATLAS)) crazy->set_frames(frames);
  crazy->animation->addByPrefix("idle", DialogueBox::CRAZY_FORM_PREFIX, 24, false);
  crazy->setGraphicSize(static_cast<int32_t>(crazy->get_width() * 6));
  crazy->scrollFactor->set(0, 0);
  crazy->updateHitbox();
  crazy->screenCenter();
  crazy->set_x(crazy->get_x() + 300);

  const std::string song = Paths::formatToSongPath(SONG ? SONG->song.value_or("") : "");
  const bool blackless = song == DialogueBox::PIXEL_WEEK_SONGS[1] || song == DialogueBox::PIXEL_WEEK_SONGS[2];
  const bool deathFirst = song == DialogueBox::PIXEL_WEEK_SONGS[2];
  if (blackless) remove(black.get());
  if (deathFirst) {
    add(red);
    if (camHUD) camHUD->set_visible(false);
  }

  const Weak<PlayState> weak(this);
  // The sound's end (or at once, when the sound is missing) brings the
  // dialogue and the HUD back behind a flash of white.
  auto afterDeath = [weak, crazy, red, dialogueBox] {
    PlayState* s = introRunning(weak);
    if (!s) return;
    s->remove(crazy.get());
    s->remove(red.get());
    if (!s->camGame) return;
    s->camGame->fade(0xFFFFFFFFu, 0.01, true, [weak, dialogueBox] {
      PlayState* again = introRunning(weak);
      if (!again) return;
      if (dialogueBox) again->add(dialogueBox);
      if (again->camHUD) again->camHUD->set_visible(true);
    }, true);
  };
  auto deathStep = [weak, crazy, afterDeath](FlxTimer* timer) {
    PlayState* s = introRunning(weak);
    if (!s) return;
    crazy->set_alpha(crazy->get_alpha() + 0.15);
    if (crazy->get_alpha() < 1) {
      timer->reset();
      return;
    }
    crazy->animation->play("idle");
    Ref<platform::Sound> sound = Paths::sound(DialogueBox::CRAZY_FORM_DEATH_SOUND);
    Ref<FlxSound> playing =
        sound && FlxG::sound ? FlxG::sound->play(sound, 1, false, nullptr, true, afterDeath) : nullptr;
    // A sound that is missing or cannot play (no audio device) would never
    // end: the dialogue comes back at once, without the white-out.
    if (!playing || !playing->get_playing()) {
      if (playing) playing->onComplete = nullptr;
      afterDeath();
      return;
    }
    make<FlxTimer>()->start(3.2, [weak](FlxTimer*) {
      if (PlayState* later = introRunning(weak); later && later->camGame)
        later->camGame->fade(0xFFFFFFFFu, 1.6, false);
    });
  };
  make<FlxTimer>()->start(0.3, [weak, black, crazy, dialogueBox, deathFirst, deathStep](FlxTimer* timer) {
    PlayState* s = introRunning(weak);
    if (!s) return;
    black->set_alpha(black->get_alpha() - 0.15);
    if (black->get_alpha() > 0) {
      timer->reset(0.3);
      return;
    }
    if (!dialogueBox) {
      s->startCountdown();
    } else if (deathFirst) {
      crazy->set_alpha(0);
      s->add(crazy);
      make<FlxTimer>()->start(0.3, deathStep);
    } else {
      s->add(dialogueBox);
    }
    s->remove(black.get());
  });
}
