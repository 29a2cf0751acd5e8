// The chart play test's input and judging: the stage's key listeners, the
// held-key pass over hold pieces, hits and misses, the rating pop-up with
// its combo digits, the splashes and the receptors' animations.
//
// A hit's judgement is the song screen's table (Scoring::judge) over
// windows of a quarter, a half and three quarters of the safe zone; a hit
// counts in `songHits`, a miss in `songMisses`, and the combo stops at
// Scoring::kMaxCombo.

#include <algorithm>
#include <cmath>

#include "engine/FlxG.h"
#include "engine/FlxSprite.h"
#include "engine/animation/FlxAnimation.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/input/FlxInputState.h"
#include "engine/input/keyboard/FlxKeyboard.h"
#include "engine/math/FlxPoint.h"
#include "engine/math/FlxRandom.h"
#include "engine/system/FlxSound.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "engine/tweens/FlxTween.h"
#include "engine/tweens/misc/VarTween.h"
#include "platform/KeyboardEvent.h"
#include "platform/Sound.h"
#include "source/core/ClientPrefs.h"
#include "source/core/Conductor.h"
#include "source/core/Paths.h"
#include "source/editors/EditorPlayState.h"
#include "source/input/Controls.h"
#include "source/play/PlayState.h"
#include "source/play/Scoring.h"
#include "source/play/notes/Note.h"
#include "source/play/notes/NoteSplash.h"
#include "source/play/notes/StrumNote.h"

namespace {

bool playing(FlxSprite* sprite, std::string_view name) {
  // A null sprite, a sprite without a controller, and an animation without a name all give false,
  // so callers can ask without checks of their own.
  const FlxAnimation* anim = sprite && sprite->animation ? sprite->animation->get_curAnim() : nullptr;
  return anim && anim->name && *anim->name == name;
}

bool isHurtNote(const Note& note) { return note.get_noteType() && *note.get_noteType() == "Hurt Note"; }

// A pop-up sprite fades out after `delay` seconds and is destroyed by its
// own fade; the screen's groups let go of it then.
void fadeAndDestroy(const Ref<FlxSprite>& sprite, double delay) {
  // The callback holds the sprite weakly, so the callback itself does not keep it alive; if the
  // sprite is gone when the fade ends, nothing is left to do.
  Weak<FlxSprite> weak(sprite.get());
  FlxTween::tween(Dynamic(sprite), Dynamic::record({{"alpha", Dynamic(0.0)}}), 0.2,
                  {.onComplete =
                       [weak](FlxTween*) {
                         if (Ref<FlxSprite> shown = weak.lock()) {
                           if (EditorPlayState* screen = EditorPlayState::get_instance()) {
                             // The rating sprite sits in `comboGroup` and the digits directly in
                             // the screen. This helper is not told which one it has, so it asks
                             // both to let go before the sprite is destroyed.
                             screen->comboGroup->remove(shown.get(), true);
                             screen->remove(shown.get(), true);
                           }
                           shown->destroy();
                         }
                       },
                   .startDelay = delay});
}

// An entry of the combo offset setting (0 when missing or not a number).
double comboOffset(int32_t i) {
  // popUpScore reads entries 0 and 1 as the rating's x and y, and 2 and 3 as the digits' x and y.
  // The y values are subtracted there, so a positive one moves the sprite up.
  const Dynamic value = ClientPrefs::comboOffset.at(i);
  return value.isNumber() && std::isfinite(value.asNumber()) ? value.asNumber() : 0;
}

}  // namespace

// Turns a key code into a lane from 0 to 3, or -1 when no lane has it. A key bound to two lanes
// gives the lower one.
int32_t EditorPlayState::getKeyFromEvent(int32_t key) const {
  // Refused before the search, so a -1 among the bindings cannot match.
  if (key == -1) return -1;
  for (size_t lane = 0; lane < keysArray.size() && lane < 4; ++lane)
    for (int32_t bound : keysArray[lane])
      if (bound == key) return static_cast<int32_t>(lane);
  return -1;
}

void EditorPlayState::onKeyPress(platform::KeyboardEvent* event) {
  if (!event) return;
  const int32_t key = event->keyCode;
  const int32_t lane = getKeyFromEvent(key);
  if (lane < 0) return;
  // The system's key repeat reaches here as further key-downs of a held key.
  if (!ClientPrefs::controllerMode && !(FlxG::keys && FlxG::keys->checkStatus(key, FlxInputState::JUST_PRESSED)))
    return;
  Ref<EditorPlayState> keep(this);
  if (generatedMusic) judgePress(lane);
  // This comes after the judging on purpose: a hit has already started "confirm" on the receptor,
  // and "pressed" must not replace it.
  if (StrumNote* strum = playerStrums ? playerStrums->member(lane) : nullptr; strum && !playing(strum, "confirm")) {
    strum->playAnim("pressed");
    strum->resetAnim = 0;
  }
}

// Judges one press: it gathers the notes of the lane that can be hit now, then hits the earliest,
// or counts a miss. Conductor::songPosition is changed for the duration because popUpScore
// measures the distance from it, so each way out has to pass the line that puts it back.
void EditorPlayState::judgePress(int32_t lane) {
  // Judged on the instrumental's position once it plays from the start
  // time; during the lead-in it still stands where it was loaded, and the
  // lead-in clock is the song's time.
  const double remembered = Conductor::songPosition;
  FlxSound* music = FlxG::sound ? FlxG::sound->music.get() : nullptr;
  if (!startingSong && music && std::isfinite(music->get_time())) Conductor::songPosition = music->get_time();

  bool canMiss = !ClientPrefs::ghostTapping;
  // The candidates are gathered before any is hit, since goodNoteHit retires notes and the walk
  // over `notes` should not see that happen. The references keep them valid until the list is
  // cleared.
  pressCandidates_.clear();
  for (int32_t i = 0; notes && i < notes->length; ++i) {
    Note* note = notes->member(i);
    if (!note || !note->get_exists() || !note->get_alive()) continue;
    if (!note->canBeHit || !note->mustPress || note->tooLate || note->wasGoodHit) continue;
    canMiss = true;
    // Hold pieces are left out here; keyShit hits them while the lane's key is held.
    if (note->noteData == lane && !note->isSustainNote) pressCandidates_.push_back(Ref<Note>(note));
  }
  std::stable_sort(pressCandidates_.begin(), pressCandidates_.end(), [](const Ref<Note>& a, const Ref<Note>& b) {
    return static_cast<int64_t>(a->strumTime - b->strumTime) < 0;
  });

  if (!pressCandidates_.empty()) {
    // The earliest note, then each one within 1 ms of every note hit so far.
    double earliest = pressCandidates_.front()->strumTime, latest = earliest;
    for (const Ref<Note>& note : pressCandidates_) {
      const double t = note->strumTime;
      // With candidates at 1000, 1000.4, 1000.9 and 1001.2 ms, the first three are hit by one
      // press. The fourth is 1.2 ms from the earliest, so it ends the loop and waits for another
      // press.
      if (std::fabs(t - earliest) >= 1 || std::fabs(t - latest) >= 1) break;
      earliest = std::min(earliest, t);
      latest = std::max(latest, t);
      if (note->get_alive()) goodNoteHit(note.get());
    }
  } else if (canMiss && !ClientPrefs::ghostTapping) {
    // Reached only with ghost tapping off; with it on, a press that finds no note costs nothing.
    noteMiss(lane);
  }
  pressCandidates_.clear();
  Conductor::songPosition = remembered;
}

// A release judges nothing and only puts the receptor back to rest. Hold pieces stop being hit
// because keyShit reads the held keys itself.
void EditorPlayState::onKeyRelease(platform::KeyboardEvent* event) {
  if (!event) return;
  const int32_t lane = getKeyFromEvent(event->keyCode);
  if (lane < 0) return;
  if (StrumNote* strum = playerStrums ? playerStrums->member(lane) : nullptr) {
    strum->playAnim("static");
    strum->resetAnim = 0;
  }
}

// Runs the polled half of the input. Keyboard presses and releases arrive through the two
// listeners, so without controller mode only the hold pieces are handled here. In controller mode
// presses go first, then holds, then releases.
void EditorPlayState::keyShit() {
  Controls& controls = get_controls();
  // The order left, down, up, right makes each index the lane number that `noteData` uses.
  const bool held[4] = {controls.get_NOTE_LEFT(), controls.get_NOTE_DOWN(), controls.get_NOTE_UP(),
                        controls.get_NOTE_RIGHT()};
  auto send = [this](bool down, int32_t lane) {
    // The listeners find the lane from a key code, so the lane is sent as its first bound key. A
    // lane without a binding sends nothing.
    if (static_cast<size_t>(lane) >= keysArray.size() || keysArray[static_cast<size_t>(lane)].empty()) return;
    platform::KeyboardEvent event(down ? platform::KeyboardEvent::KEY_DOWN : platform::KeyboardEvent::KEY_UP, true,
                                  true, -1, keysArray[static_cast<size_t>(lane)].front());
    if (down) onKeyPress(&event);
    else onKeyRelease(&event);
  };
  if (ClientPrefs::controllerMode) {
    const bool pressed[4] = {controls.get_NOTE_LEFT_P(), controls.get_NOTE_DOWN_P(), controls.get_NOTE_UP_P(),
                             controls.get_NOTE_RIGHT_P()};
    for (int32_t lane = 0; lane < 4; ++lane)
      if (pressed[lane]) send(true, lane);
  }
  if (generatedMusic && notes) {
    // goodNoteHit retires no hold pieces, so hitting them does not take notes out of the group
    // during this walk.
    for (int32_t i = 0; i < notes->length; ++i) {
      Note* note = notes->member(i);
      if (!note || !note->get_exists() || !note->get_alive() || !note->isSustainNote) continue;
      // The range test must come before `held` is indexed, as the array has just four places.
      if (note->noteData < 0 || note->noteData > 3 || !held[note->noteData]) continue;
      if (note->canBeHit && note->mustPress && !note->tooLate && !note->wasGoodHit) goodNoteHit(note);
    }
  }
  if (ClientPrefs::controllerMode) {
    const bool released[4] = {controls.get_NOTE_LEFT_R(), controls.get_NOTE_DOWN_R(), controls.get_NOTE_UP_R(),
                              controls.get_NOTE_RIGHT_R()};
    for (int32_t lane = 0; lane < 4; ++lane)
      if (released[lane]) send(false, lane);
  }
}

// Applies a hit once: `wasGoodHit` turns a second call for the same note into nothing. Tap notes
// are scored and retired, while hold pieces light the receptor, bring the voices back and stay in
// place.
void EditorPlayState::goodNoteHit(Note* note) {
  if (!note || note->wasGoodHit) return;
  // Holds the note through the whole method, because retiring it may drop the last other
  // reference.
  Ref<Note> keep(note);
  if (isHurtNote(*note)) {
    // Costs the combo and silences the voices, without counting as a miss.
    noteMiss(note->noteData);
    --songMisses;
    if (!note->isSustainNote && !note->noteSplashDisabled) spawnNoteSplashOnNote(note);
    // Marked for hold pieces too, otherwise keyShit would take the same piece again in the next
    // frame while the key is down.
    note->wasGoodHit = true;
    if (vocals) vocals->set_volume(0);
    if (!note->isSustainNote) retire(note);
    return;
  }
  if (!note->isSustainNote) {
    // The pop-up is drawn before the combo grows, so its digits show the combo before this hit:
    // the eleventh hit in a row shows 10.
    popUpScore(note);
    combo = std::min(combo + 1, Scoring::kMaxCombo);
    songHits = Scoring::saturatingAdd(songHits, 1);
  }
  for (int32_t i = 0; playerStrums && i < playerStrums->length; ++i)
    if (StrumNote* strum = playerStrums->member(i); strum && strum->ID == std::abs(note->noteData))
      strum->playAnim("confirm", true);
  note->wasGoodHit = true;
  if (vocals) vocals->set_volume(1);
  if (!note->isSustainNote) retire(note);
}

// The lane has no effect: a miss costs the same in all of them. The voices stay silent until a
// later hit sets their volume back to 1.
void EditorPlayState::noteMiss(int32_t) {
  songMisses = Scoring::saturatingAdd(songMisses, 1);
  combo = 0;
  if (FlxG::sound && FlxG::random) {
    const int32_t which = FlxG::random->int_(1, 3);
    FlxG::sound->play(FlxSoundAsset(Paths::sound("missnote" + std::to_string(which))), FlxG::random->float_(0.1, 0.2));
  }
  if (vocals) vocals->set_volume(0);
}

void EditorPlayState::popUpScore(Note* note) {
  // A note at 1000 ms, a song position of 970 and a rating offset of 5 give a distance of 35 ms.
  // With a safe zone of 160 the windows below are 40, 80 and 120, so this hit lies inside the
  // first.
  const double distance = std::fabs(note->strumTime - Conductor::songPosition + ClientPrefs::ratingOffset);
  if (vocals) vocals->set_volume(1);
  const double zone = Conductor::safeZoneOffset;
  const Judgement judgement = Scoring::judge(distance, {zone * 0.25, zone * 0.5, zone * 0.75});
  const std::string& rating = Scoring::row(judgement).name;
  if (judgement == Judgement::Sick && !note->noteSplashDisabled) spawnNoteSplashOnNote(note);

  const bool pixel = PlayState::isPixelStage;
  const std::string prefix = pixel ? "pixelUI/" : "";
  const std::string suffix = pixel ? "-pixel" : "";
  FlxRandom* random = FlxG::random.get();
  // Without a random source the lower bound is used, so the pop-up still moves.
  auto randInt = [random](int32_t lo, int32_t hi) { return random ? random->int_(lo, hi) : lo; };

  Ref<FlxSprite> ratingSprite = make<FlxSprite>();
  ratingSprite->loadGraphic(FlxGraphicSource(Paths::image(prefix + rating + suffix)));
  ratingSprite->screenCenter();
  // This replaces the x that screenCenter has just set; only the vertical centring is kept.
  ratingSprite->set_x(COMBO_X - 40);
  ratingSprite->set_y(ratingSprite->get_y() - 60);
  ratingSprite->acceleration->set_y(550);
  // The sprite is thrown upwards and pulled back by the acceleration of 550. At a speed of 140 it
  // rises for about a quarter of a second and roughly 18 pixels.
  ratingSprite->velocity->set_y(ratingSprite->velocity->get_y() - randInt(140, 175));
  ratingSprite->velocity->set_x(ratingSprite->velocity->get_x() - randInt(0, 10));
  ratingSprite->set_visible(!ClientPrefs::hideHud);
  ratingSprite->set_x(ratingSprite->get_x() + comboOffset(0));
  ratingSprite->set_y(ratingSprite->get_y() - comboOffset(1));
  comboGroup->add(ratingSprite);
  if (pixel) {
    ratingSprite->setGraphicSize(static_cast<int32_t>(ratingSprite->get_width() * PlayState::daPixelZoom * 0.85));
  } else {
    ratingSprite->setGraphicSize(static_cast<int32_t>(ratingSprite->get_width() * 0.7));
    ratingSprite->set_antialiasing(ClientPrefs::globalAntialiasing);
  }
  // Scaling does not change the hitbox by itself, so it is updated after the new size is set.
  ratingSprite->updateHitbox();

  int32_t digits[4];
  const int32_t count = Scoring::comboDigits(combo, digits);
  // For a combo from 1 to 9 the digit sprites are still made but not put on the screen; their fade
  // destroys them all the same.
  const bool showDigits = combo == 0 || combo >= 10;
  for (int32_t i = 0; i < count; ++i) {
    Ref<FlxSprite> digit = make<FlxSprite>();
    digit->loadGraphic(FlxGraphicSource(Paths::image(prefix + "num" + std::to_string(digits[i]) + suffix)));
    digit->screenCenter();
    // Digits stand 43 pixels apart: before the offset, the first three are at COMBO_X - 90, - 47
    // and - 4.
    digit->set_x(COMBO_X + 43 * i - 90 + comboOffset(2));
    digit->set_y(digit->get_y() + 80 - comboOffset(3));
    if (pixel) {
      digit->setGraphicSize(static_cast<int32_t>(digit->get_width() * PlayState::daPixelZoom));
    } else {
      digit->setGraphicSize(static_cast<int32_t>(digit->get_width() * 0.5));
      digit->set_antialiasing(ClientPrefs::globalAntialiasing);
    }
    digit->updateHitbox();
    digit->acceleration->set_y(randInt(200, 300));
    digit->velocity->set_y(digit->velocity->get_y() - randInt(140, 160));
    digit->velocity->set_x(random ? random->float_(-5, 5) : 0);
    digit->set_visible(!ClientPrefs::hideHud);
    // Inserted in front of `strumLineNotes` in the drawing order, so the receptors are drawn over
    // the digits. When the group is not found, the negative index becomes 0.
    if (showDigits) insert(std::max(0, indexOf(strumLineNotes.get())), digit);
    // `crochet` is in milliseconds and the delay in seconds: a beat of 500 ms holds the digits for
    // two beats, 1 second, and the rating below for one, 0.5 seconds.
    fadeAndDestroy(digit, Conductor::crochet * 0.002);
  }
  fadeAndDestroy(ratingSprite, Conductor::crochet * 0.001);
}

void EditorPlayState::spawnNoteSplashOnNote(Note* note) {
  if (!ClientPrefs::noteSplashes || !note || !playerStrums) return;
  // The splash takes its place from the receptor of the note's lane, not from the note, which may
  // be hit early or late.
  if (StrumNote* strum = playerStrums->member(note->noteData))
    spawnNoteSplash(strum->get_x(), strum->get_y(), note->noteData, note);
}

void EditorPlayState::spawnNoteSplash(double x, double y, int32_t lane, Note* note) {
  if (grpNoteSplashes) NoteSplash::spawnInto(*grpNoteSplashes, x, y, lane, note);
}

void EditorPlayState::StrumPlayAnim(bool isDad, int32_t lane, double time) {
  // The opponent's receptor is looked up in the combined group with the bare lane number, which
  // reaches the receptors standing first there.
  FlxTypedGroup<StrumNote>* group = isDad ? strumLineNotes.get() : playerStrums.get();
  if (StrumNote* strum = group ? group->member(lane) : nullptr) {
    strum->playAnim("confirm", true);
    strum->resetAnim = time;
  }
}
