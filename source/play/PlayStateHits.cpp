// What a hit or a miss does to the song: health, combo, score and the
// counters behind the rating, the characters' poses, the receptors, the
// voice track, the HUDs and the scripts; the rating pop-up with its combo
// digits, and the pooled note splashes. What a judgement or a miss is worth
// is Scoring's; this file says when each counts.
//
// A hit or a miss may end the song screen (a script's answer, the death
// check): every step that follows such a call checks the screen still runs.

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/animation/FlxAnimation.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/graphics/FlxGraphic.h"
#include "engine/graphics/frames/FlxImageFrame.h"
#include "engine/graphics/tile/FlxGraphicsShader.h"
#include "engine/math/FlxBasePoint.h"
#include "engine/math/FlxRandom.h"
#include "engine/system/FlxSound.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "engine/tweens/FlxTween.h"
#include "engine/tweens/misc/VarTween.h"
#include "platform/Sound.h"
#include "source/core/ClientPrefs.h"
#include "source/core/Conductor.h"
#include "source/core/Paths.h"
#include "source/hud/HudBase.h"
#include "source/objects/Boyfriend.h"
#include "source/objects/Character.h"
#include "source/play/PlayState.h"
#include "source/play/Scoring.h"
#include "source/play/notes/Note.h"
#include "source/play/notes/NoteSplash.h"
#include "source/play/notes/StrumNote.h"
#include "source/play/stages/Stage.h"

namespace {

// Callers pass "end" to tell the last piece of a hold from its middle pieces: a hold piece whose
// animation name lacks that ending gets the longer receptor time, 0.3 instead of 0.15. A sprite
// without a controller, a current animation or a name answers false, so it counts as a middle
// piece.
bool animEndsWith(FlxSprite* sprite, std::string_view suffix) {
  if (!sprite || !sprite->animation) return false;
  FlxAnimation* anim = sprite->animation->get_curAnim();
  return anim && anim->name && std::string_view(*anim->name).ends_with(suffix);
}

// Looks the pose up among the offsets, not among the loaded animations as `hasAnim` does. Both
// answer false for a null character, which lets callers use the character straight after the test.
bool hasOffset(Character* c, std::string_view name) { return c && c->animOffsets.find(name) != c->animOffsets.end(); }

bool hasAnim(Character* c, const std::string& name) {
  return c && c->animation && c->animation->exists(name);
}

// Returns a reference, so the empty answer needs a static string to refer to. A lane outside the
// table gives that empty string, which callers read as "no pose to play".
const std::string& singAnim(const std::vector<std::string>& table, int32_t lane) {
  static const std::string none;
  return lane >= 0 && lane < static_cast<int32_t>(table.size()) ? table[static_cast<size_t>(lane)] : none;
}

bool isType(const Note* note, std::string_view type) {
  const auto& t = note->get_noteType();
  return t && *t == type;
}

// Empty when there is no chart or the chart has no song name, so comparing it with a song's id
// then simply fails.
std::string songId() {
  return PlayState::SONG && PlayState::SONG->song ? Paths::formatToSongPath(*PlayState::SONG->song) : std::string();
}

}  // namespace

// The group may hold the last reference to the note, so `held` keeps it alive from the removal to
// `destroy`. The removal also closes the gap in the group: a loop that goes by index must stay on
// the same slot after this call.
void PlayState::retireNote(Note* note) {
  if (!note) return;
  Ref<Note> held(note);
  note->kill();
  if (notes) notes->remove(note, true);
  note->destroy();
}

// Builds a new value only when the text differs from the one kept, so a run of notes of one type
// shares a single string value. The reference shows the new text after the next change of `kept`.
const Dynamic& PlayState::keptText(Dynamic& kept, const std::string& text) {
  if (!kept.isString() || kept.asString() != text) kept = Dynamic(text);
  return kept;
}

// A note without a type gives a null value and leaves the kept text as it was.
Dynamic PlayState::noteTypeValue(const Note* note) {
  const std::optional<std::string>& type = note->get_noteType();
  // Notes of a chart share a few types.
  return type ? keptText(lastNoteType_, *type) : Dynamic();
}

// The last step of both hit methods. The index is read before the scripts run and is -1 without a
// note group. The scripts may end the screen, so the caller must hold references to the note and
// the screen, and the note is retired here only if the screen still runs.
void PlayState::tellScriptsThenRetire(std::string_view event, Note* note, int32_t lane) {
  Dynamic args[4] = {Dynamic(notes ? notes->indexOf(note) : -1), Dynamic(lane), noteTypeValue(note),
                     Dynamic(note->isSustainNote)};
  callOnLuas(event, args);
  // A hit note leaves the group at once; hold pieces stay until they pass.
  if (isRunning() && !note->isSustainNote) retireNote(note);
}

// The `wasGoodHit` test makes a second hit on the same note do nothing. The mark is set late,
// after the judgement, health and poses, and before the scripts are told.
void PlayState::goodNoteHit(Note* note) {
  if (!note || note->wasGoodHit) return;
  // Scripts and `retireNote` may drop the other references to the note, and a script may end the
  // screen. These two keep both objects valid for the `isRunning` tests and the reads of the note
  // that follow.
  Ref<Note> held(note);
  Ref<PlayState> self(this);

  if (ClientPrefs::hitsoundVolume > 0 && !note->hitsoundDisabled && FlxG::sound) {
    FlxG::sound->play(Paths::sound("hitsound"), ClientPrefs::hitsoundVolume);
  }
  // Bot play leaves notes to ignore or to avoid untouched: no health, combo or rating changes, and
  // `wasGoodHit` stays false.
  if (cpuControlled && (note->ignoreNote || note->hitCausesMiss)) return;

  const int32_t lane = note->noteData;
  // The height is worked out from the strum line, not from the receptor's present place, so quick
  // hits do not add up. With the line at y 50 a hit puts the receptor at 35, or at 65 with
  // downscroll.
  if (isPlazmoHUD && playerStrums && strumLine) {
    if (StrumNote* strum = playerStrums->member(lane)) {
      strum->set_y(strumLine->get_y() + (ClientPrefs::downScroll ? 15 : -15));
    }
  }

  // A note to avoid takes the whole cost of a miss through `noteMiss` and gets none of the gains
  // below. `noteMiss` does not remove the note it is given, so that is done here.
  if (note->hitCausesMiss) {
    noteMiss(note);
    if (!isRunning()) return;
    if (!note->noteSplashDisabled && !note->isSustainNote) spawnNoteSplashOnNote(note);
    if (isType(note, "Hurt Note") && hasAnim(boyfriend.get(), "hurt")) {
      boyfriend->playAnim("hurt", true);
      boyfriend->specialAnim = true;
    }
    // A hold piece stays in the group after this branch; the mark is what keeps a further hit on
    // it from costing health again.
    note->wasGoodHit = true;
    if (!note->isSustainNote) retireNote(note);
    return;
  }

  // Hold pieces skip combo and rating but still reach the health gain below, so a long note pays
  // out piece by piece.
  if (!note->isSustainNote) {
    // Raised before the pop-up because `popUpScore` draws its digits from `combo`: the first hit
    // after a miss shows 1, not 0.
    combo += 1;
    popUpScore(note);
    if (!isRunning()) return;
    combo = std::min(combo, Scoring::kMaxCombo);
  }
  health += note->hitHealth * healthGain;

  if (!note->noAnimation) {
    const int32_t dir = static_cast<int32_t>(std::trunc(std::fabs(static_cast<double>(lane))));
    std::string anim = singAnim(singAnimations, dir);
    if (isType(note, "Alt Animation")) anim += "-alt";
    Character* singer = note->gfNote ? gf.get() : boyfriend.get();
    if (singer && !anim.empty()) {
      singer->playAnim(anim, true);
      singer->holdTimer = 0;
    }
    // Comes after the singing pose and is forced, so it replaces that pose. The two characters are
    // tested separately: one may have its pose while the other lacks it. Inside this block
    // `noAnimation` suppresses the greeting as well.
    if (isType(note, "Hey!")) {
      if (hasOffset(boyfriend.get(), "hey")) {
        boyfriend->playAnim("hey", true);
        boyfriend->specialAnim = true;
        boyfriend->heyTimer = 0.6;
      }
      if (hasOffset(gf.get(), "cheer")) {
        gf->playAnim("cheer", true);
        gf->specialAnim = true;
        gf->heyTimer = 0.6;
      }
    }
    setDirection(false, lane);
  }

  // Bot play lights the receptor for a set time. For a player's own press the receptor is found by
  // its `ID` and gets "confirm" with no time given here.
  if (cpuControlled) {
    const double time = note->isSustainNote && !animEndsWith(note, "end") ? 0.3 : 0.15;
    StrumPlayAnim(false, lane % 4, time);
  } else if (playerStrums) {
    for (int32_t i = 0; i < playerStrums->length; ++i) {
      StrumNote* strum = playerStrums->member(i);
      if (strum && strum->ID == lane) strum->playAnim("confirm", true);
    }
  }
  note->wasGoodHit = true;
  // A miss mutes the voice track, and the next hit brings it back. `popUpScore` does the same for
  // head notes; hold pieces rely on this line.
  if (vocals) vocals->set_volume(1);

  tellScriptsThenRetire("goodNoteHit", note, static_cast<int32_t>(std::round(std::fabs(static_cast<double>(lane)))));
}

// The opponent's hits change neither health nor combo. They feed `opponentScore` or `gfScore`, the
// poses, the receptors and the scripts.
void PlayState::opponentNoteHit(Note* note) {
  if (!note) return;
  Ref<Note> held(note);
  Ref<PlayState> self(this);
  if (songId() != "tutorial") camZooming = true;

  const int32_t lane = note->noteData;
  // Tested ahead of `noAnimation`, unlike in `goodNoteHit`, so the greeting plays even on a note
  // that asks for no animation. This branch also passes over the score and `setDirection` below.
  if (isType(note, "Hey!") && hasOffset(dad.get(), "hey")) {
    dad->playAnim("hey", true);
    dad->specialAnim = true;
    dad->heyTimer = 0.6;
  } else if (!note->noAnimation) {
    std::string anim = singAnim(singAnimations, lane);
    // Sections are taken as 16 steps long: step 37 gives 2.31 and so section 2. The floor matters
    // before the song starts: step -3 gives -1, which the range test rejects, where integer
    // division would give section 0.
    const int32_t section = static_cast<int32_t>(std::floor(curStep / 16.0));
    if (SONG && section >= 0 && section < static_cast<int32_t>(SONG->notes.size()) &&
        (SONG->notes[static_cast<size_t>(section)].altAnim || isType(note, "Alt Animation"))) {
      anim += "-alt";
    }
    // Hold pieces and hurt notes score nothing, so a long note counts 350 once, for its head.
    if (!note->isSustainNote && !isType(note, "Hurt Note")) {
      if (dad && dad->curCharacter == "kvBF1" && curSong == "within-reach") gfScore += 350;
      else opponentScore += 350;
    }
    Character* singer = note->gfNote ? gf.get() : dad.get();
    if (singer && !anim.empty()) {
      singer->playAnim(anim, true);
      singer->holdTimer = 0;
    }
    setDirection(true, lane);
  }
  if (SONG && SONG->needsVoices && vocals) vocals->set_volume(1);

  const double time = note->isSustainNote && !animEndsWith(note, "end") ? 0.3 : 0.15;
  StrumPlayAnim(true, lane % 4, time);
  note->hitByOpponent = true;

  tellScriptsThenRetire("opponentNoteHit", note, static_cast<int32_t>(std::fabs(static_cast<double>(lane))));
}

// The part both kinds of miss share, called once the health has been taken. With instakill on,
// `doDeathCheck(true)` ignores the health left, yet practice mode or a script's answer can still
// prevent the death. On false the caller must return at once.
bool PlayState::missCostsAndSurvives() {
  for (const Ref<HudBase>& hud : cur_huds) {
    if (hud) hud->noteMiss();
  }
  if (instakillOnMiss) {
    setVocalVolume(0);
    doDeathCheck(true);
  }
  return isRunning();
}

// Leaves the missed note in the group; removing it is up to the caller. Health goes first, and the
// miss is counted only if the screen survives that, so a miss that ends it adds nothing to
// `runScore`.
void PlayState::noteMiss(Note* daNote) {
  if (!daNote) return;
  Ref<Note> held(daNote);
  Ref<PlayState> self(this);

  if (daNote->mustPress && notes) {
    // Stacked duplicates go with the note they double.
    for (int32_t i = 0; i < notes->length;) {
      Note* other = notes->member(i);
      // Doubles share lane and kind and lie less than 1 ms apart: 1000 and 1000.5 are doubles,
      // 1000 and 1001 are not. They go without a cost of their own, so the stack is one miss. A
      // head note and a hold piece at the same time are kept apart.
      if (other && other != daNote && other->get_alive() && other->noteData == daNote->noteData &&
          other->isSustainNote == daNote->isSustainNote && std::fabs(other->strumTime - daNote->strumTime) < 1) {
        retireNote(other);
        continue;  // the next note moved into this slot
      }
      ++i;
    }
  }

  combo = 0;
  health -= daNote->missHealth * healthLoss;
  if (!missCostsAndSurvives()) return;
  runScore.addMiss(/*counted=*/true, /*penalised=*/!practiceMode);
  setVocalVolume(0);
  RecalculateRating();
  if (!isRunning()) return;

  Character* who = daNote->gfNote ? gf.get() : boyfriend.get();
  if (who && who->hasMissAnimations) {
    const int32_t dir = static_cast<int32_t>(std::trunc(std::fabs(static_cast<double>(daNote->noteData))));
    const std::string& base = singAnim(singAnimations, dir);
    // "miss" comes before "-alt" here, so the alternate pose is the base name followed by
    // "miss-alt".
    if (!base.empty()) who->playAnim(base + "miss" + (isType(daNote, "Alt Animation") ? "-alt" : ""), true);
  }

  // The index is read this late because removing the doubles may have moved the note to another
  // slot.
  Dynamic args[4] = {Dynamic(notes ? notes->indexOf(daNote) : -1), Dynamic(daNote->noteData),
                     daNote->get_noteType() ? Dynamic(*daNote->get_noteType()) : Dynamic(),
                     Dynamic(daNote->isSustainNote)};
  callOnLuas("noteMiss", args);
}

// A miss by key press, with a direction but no note. A stunned boyfriend is not charged.
void PlayState::noteMissPress(int32_t direction) {
  if (boyfriend && boyfriend->stunned) return;
  Ref<PlayState> self(this);
  health -= 0.05 * healthLoss;
  if (!missCostsAndSurvives()) return;
  // With ghost tapping on, the press has cost health and told the HUDs by now; what it spares is
  // the combo, the counted miss, the sound, the pose and the muted voices.
  if (ClientPrefs::ghostTapping) return;

  // Must look at the combo before the reset on the next line: gf is sad only over a lost streak of
  // 6 or more.
  if (combo > 5 && hasOffset(gf.get(), "sad")) gf->playAnim("sad");
  combo = 0;
  runScore.addMiss(/*counted=*/!endingSong, /*penalised=*/!practiceMode);
  RecalculateRating();
  if (!isRunning()) return;

  if (FlxG::sound && FlxG::random) {
    const int32_t which = FlxG::random->int_(1, 3);
    FlxG::sound->play(Paths::sound("missnote" + std::to_string(which)), FlxG::random->float_(0.1, 0.2));
  }
  setDirection(false, direction);
  if (boyfriend && boyfriend->hasMissAnimations) {
    const int32_t dir = static_cast<int32_t>(std::trunc(std::fabs(static_cast<double>(direction))));
    const std::string& base = singAnim(singAnimations, dir);
    if (!base.empty()) boyfriend->playAnim(base + "miss", true);
  }
  setVocalVolume(0);
}

// Keeps the paths and pictures between hits and builds them anew only when the skin or the pixel
// setting changes. On a pixel stage with skin "a", digit 7 is "numbers/a/num7-pixel" and the combo
// label "pixelUI/combo-pixel". The reference is to the member itself, so a rebuild changes what
// earlier callers hold.
PlayState::PopUpKeys& PlayState::popUpKeys() {
  PopUpKeys& keys = popUpKeys_;
  const char* skin = stage().ratingSkin();
  if (keys.made && keys.pixel == isPixelStage && keys.skin == skin) return keys;
  keys = PopUpKeys();
  keys.made = true;
  keys.skin = skin;
  keys.pixel = isPixelStage;
  const std::string pixelPrefix = isPixelStage ? "pixelUI/" : "";
  const std::string pixelSuffix = isPixelStage ? "-pixel" : "";
  for (Judgement j : {Judgement::Sick, Judgement::Good, Judgement::Bad, Judgement::Shit})
    keys.ratings[static_cast<size_t>(j)] = "ratings/" + keys.skin + "/" + Scoring::row(j).name + pixelSuffix;
  keys.combo = pixelPrefix + "combo" + pixelSuffix;
  for (int32_t d = 0; d < 10; ++d) keys.digits[d] = "numbers/" + keys.skin + "/num" + std::to_string(d) + pixelSuffix;
  return keys;
}

// `picture` is the caller's slot in the kept keys. It is filled on first use and again if its
// graphic was destroyed meanwhile. A picture that cannot be read stays null and is tried again at
// the next call.
FlxGraphic* PlayState::popUpPicture(const std::string& key, Ref<FlxGraphic>& picture) {
  if (!picture || picture->isDestroyed) {
    picture = Paths::image(key, std::string("shared"));
    holdPopUpGraphic(picture.get());
  }
  return picture.get();
}

// Gives back a sprite that is centred, scaled and already waiting to fade, but not yet on the
// screen: the caller places it, sets it moving and inserts it. When the fade completes, the sprite
// returns to the pool through `retirePopUp`.
Ref<FlxSprite> PlayState::makePopUpSprite(const std::string& key, Ref<FlxGraphic>& picture, double scale,
                                          double pixelScale, double fadeDelay) {
  Ref<FlxGraphic> graphic(popUpPicture(key, picture));
  PopUp popUp;
  // A pop-up taken again starts as a new one would: opaque, at rest, at its
  // picture's own size (a missing picture gets a new, empty one).
  while (graphic && !popUp.sprite && !popUpPool_.empty()) {
    popUp = std::move(popUpPool_.back());
    popUpPool_.pop_back();
    if (popUp.sprite && !popUp.sprite->scale) {  // destroyed meanwhile
      if (popUp.fade) popUp.fade->cancel();
      popUp = PopUp();
    }
  }
  Ref<FlxSprite>& sprite = popUp.sprite;
  if (sprite) {
    // The last showing left the sprite transparent and moving. `popUpScore` adds to the velocity
    // it finds, so without this reset the speeds would pile up from one showing to the next.
    sprite->set_alpha(1);
    sprite->velocity->set(0, 0);
    sprite->acceleration->set(0, 0);
    sprite->scale->set(1, 1);
    sprite->set_antialiasing(FlxSprite::defaultAntialiasing);
    // With the scale back at 1, either way brings the width back to the picture's own, which the
    // sizes below are multiplied from.
    if (sprite->get_graphic() != graphic) sprite->loadGraphic(graphic);
    else sprite->updateHitbox();
  } else {
    sprite = make<FlxSprite>();
    if (graphic) sprite->loadGraphic(graphic);
  }
  showPopUpOnHud(*sprite);
  // Centred before the resize on purpose: the offsets `popUpScore` adds count from the corner of
  // the unscaled picture, and centring afterwards would shift them.
  sprite->screenCenter();
  if (isPixelStage) {
    // A picture 50 wide with zoom 6 and `pixelScale` 0.85 becomes 255 wide. Off the pixel stage,
    // 400 at `scale` 0.7 becomes 280.
    sprite->setGraphicSize(static_cast<int32_t>(std::trunc(sprite->get_width() * daPixelZoom * pixelScale)));
  } else {
    sprite->set_antialiasing(ClientPrefs::globalAntialiasing);
    sprite->setGraphicSize(static_cast<int32_t>(std::trunc(sprite->get_width() * scale)));
  }
  sprite->updateHitbox();

  // The fade kept with the sprite runs again; one that cannot (the tweens
  // were cleared, or a script cancelled it) is made anew, persistent so that
  // it stays on the manager's list for the next showing.
  if (!popUp.fade || !popUp.fade->again(fadeDelay)) popUp.fade = makePopUpFade(sprite, fadeDelay);
  return sprite;
}

// All pop-ups share one camera list, rebuilt only if the HUD camera changed or the list no longer
// holds just that camera. Comparing the pointers then suffices to tell whether a sprite has it.
void PlayState::showPopUpOnHud(FlxSprite& sprite) {
  if (!camHUD) return;
  if (!popUpCameras_ || popUpCameras_->size() != 1 || popUpCameras_->front() != camHUD)
    popUpCameras_ = std::make_shared<FlxCameraList>(FlxCameraList{camHUD});
  if (sprite.get_cameras() != popUpCameras_) sprite.set_cameras(popUpCameras_);
}

// The pool belongs to the screen and holds the fades, so a strong reference back to the screen or
// the sprite from the callback would form a cycle that keeps them alive. If the screen is gone
// when the fade completes, the sprite is destroyed instead of pooled.
Ref<VarTween> PlayState::makePopUpFade(const Ref<FlxSprite>& sprite, double fadeDelay) {
  Weak<PlayState> weakSelf(this);
  Weak<FlxSprite> weakSprite(sprite.get());
  return FlxTween::tween(Dynamic(sprite), Dynamic::record({{"alpha", Dynamic(0.0)}}), 0.2,
                         {.type = FlxTween::PERSIST,
                          .onComplete =
                              [weakSelf, weakSprite](FlxTween* fade) {
                                Ref<FlxSprite> shown = weakSprite.lock();
                                if (!shown) return;
                                if (Ref<PlayState> s = weakSelf.lock())
                                  s->retirePopUp({shown, Ref<VarTween>(static_cast<VarTween*>(fade))});
                                else
                                  shown->destroy();
                              },
                          .startDelay = fadeDelay});
}

namespace {
// The most of `times` (in order) within any `windowMs`, by a window that
// slides along them.
size_t mostWithin(const std::vector<double>& times, double windowMs) {
  // The window is open at its far end: times 0, 100, 250 and 300 with a window of 200 give 2,
  // since 100 and 300 lie exactly 200 apart and do not count together. `first` only moves forward,
  // so the whole list is walked once.
  size_t most = 0, first = 0, inWindow = 0;
  for (size_t last = 0; last < times.size(); ++last) {
    ++inWindow;
    while (times[last] - times[first] >= windowMs) {
      ++first;
      --inWindow;
    }
    most = std::max(most, inWindow);
  }
  return most;
}
}  // namespace

size_t PlayState::mostPlayerHitsWithin(double windowMs) const {
  // The chart's notes are in time order.
  std::vector<double> times;
  // Takes the player's head notes, the ones that can bring pop-ups and splashes. Notes to avoid or
  // ignore are counted too, so the result leans high.
  times.reserve(unspawnNotes.size());
  for (const Ref<Note>& note : unspawnNotes)
    if (note && note->mustPress && !note->isSustainNote) times.push_back(note->strumTime);
  return mostWithin(times, windowMs);
}

// Unlike the count of hits, this takes in the opponent's notes and the hold pieces, since they are
// drawn as well.
size_t PlayState::mostNotesWithin(double windowMs) const {
  std::vector<double> times;
  times.reserve(unspawnNotes.size());
  for (const Ref<Note>& note : unspawnNotes)
    if (note) times.push_back(note->strumTime);
  return mostWithin(times, windowMs);
}

// Does the loading and allocating ahead of the hits. The pictures come first because the
// ready-made pop-ups need one to wear; `makePopUpSprite` swaps in the right one later.
void PlayState::makeRoomForHitsShown() {
  // Every picture a pop-up may show, read and held now.
  PopUpKeys& keys = popUpKeys();
  Ref<FlxGraphic> first;
  auto hold = [&](const std::string& key, Ref<FlxGraphic>& picture) {
    FlxGraphic* graphic = popUpPicture(key, picture);
    if (!graphic) return;
    // The frame a sprite shows it by, and its shader's values, made now.
    graphic->get_imageFrame();
    // This is the room for one showing; `roomFor` below therefore starts counting at 1.
    if (graphic->shader) graphic->shader->addQuadRoom();
    if (!first) first = Ref<FlxGraphic>(graphic);
  };
  for (size_t j = 0; j < 4; ++j) hold(keys.ratings[j], keys.ratingPictures[j]);
  hold(keys.combo, keys.comboPicture);
  for (size_t d = 0; d < 10; ++d) hold(keys.digits[d], keys.digitPictures[d]);

  // A hit's pop-ups show for their fade's delay (two beats at most, at the
  // chart's slowest tempo) and the fade; a splash for its animation. As many
  // as the chart's busiest stretch of that length can show at once are made
  // now, the pop-ups with their fades (ended), the splashes dead, so that
  // the hits take them from the pools.
  double slowest = Conductor::bpm;
  for (const BpmChangeEvent& change : Conductor::bpmChangeMap) slowest = std::min(slowest, change.bpm);
  // A chart at 100 BPM has a beat of 600 ms, so its pop-ups count as shown for 1200 + 200 ms and
  // the margin. The two beats are the digits' fade delay and the 200 is the fade itself. The lower
  // limit on the tempo keeps a nearly still chart from asking for a huge stretch.
  const double beat = slowest > 0 && std::isfinite(slowest) ? 60000 / std::max(slowest, kSlowestTempoAhead) : 0;
  const double popUpMs = 2 * beat + 200 + kShownMarginMs;
  popUpPool_.reserve(kMaxPooledPopUps);
  const size_t popUps = std::min(kMaxPooledPopUps, mostPlayerHitsWithin(popUpMs) * kPopUpsPerHit);
  // Each picture may show on as many of them at once (a combo of 100 draws
  // the 0 twice, overlapping hits their ratings), all in one batch: its
  // shader's values get the room for them.
  auto roomFor = [&](Ref<FlxGraphic>& picture) {
    if (!picture || !picture->shader) return;
    for (size_t k = 1; k < popUps; ++k) picture->shader->addQuadRoom();
  };
  for (Ref<FlxGraphic>& picture : keys.ratingPictures) roomFor(picture);
  roomFor(keys.comboPicture);
  for (Ref<FlxGraphic>& picture : keys.digitPictures) roomFor(picture);
  // Fills the pool up to the number wanted, so pop-ups already there count. With no picture loaded
  // none are made.
  while (first && popUpPool_.size() < popUps) {
    PopUp popUp;
    popUp.sprite = make<FlxSprite>();
    popUp.sprite->loadGraphic(first);
    showPopUpOnHud(*popUp.sprite);
    // The delay of 0 is not what a hit will see: the fade is ended at once, and `makePopUpSprite`
    // passes the real delay to `again`.
    popUp.fade = makePopUpFade(popUp.sprite, 0);
    popUp.fade->onEnd();
    popUpPool_.push_back(std::move(popUp));
  }

  // The notes on the screen at once: those from a screen's height (and a
  // note's) below the receptors, at the scroll speed the song starts with,
  // to those the song drops past them.
  const double speed = get_songSpeed();
  // Notes travel 0.45 pixels per millisecond times the speed: at speed 2 that is 0.9, so a 720
  // pixel screen takes 800 ms.
  const double onScreenMs = speed > 0 && std::isfinite(speed)
                                ? (FlxG::height + 2 * Note::swagWidth) / (0.45 * speed) + noteKillOffset
                                : 0;
  // Notes and pop-ups are counted before the return below, so they are included even when splashes
  // are off.
  quadBatchesAhead_ = mostNotesWithin(onScreenMs) + popUpPool_.size();

  if (!grpNoteSplashes || !ClientPrefs::noteSplashes) return;
  // The default splash's animation at its slowest frame rate.
  Ref<NoteSplash> probe = make<NoteSplash>(0, 0, 0);
  const FlxAnimation* played = probe->animation ? probe->animation->get_curAnim() : nullptr;
  const double splashMs = (played ? played->get_numFrames() * 1000.0 / 22 : 0) + kShownMarginMs;
  const size_t splashes = std::min(kMostSplashesAhead, mostPlayerHitsWithin(splashMs));
  for (size_t have = static_cast<size_t>(std::max(grpNoteSplashes->length, 0)); have < splashes; ++have) {
    // The probe that was measured becomes the first splash. If the group already had enough, it is
    // left over and destroyed after the loop.
    Ref<NoteSplash> splash = probe ? std::move(probe) : make<NoteSplash>(0, 0, 0);
    splash->kill();
    grpNoteSplashes->add(splash);
  }
  if (probe) probe->destroy();
  quadBatchesAhead_ += static_cast<size_t>(std::max(grpNoteSplashes->length, 0));
}

// Raises the use count once per graphic, however many keys lead to it, and records it in
// `popUpGraphics_` so that the release lowers it by the same amount. The count keeps the picture
// loaded while no pop-up shows it.
void PlayState::holdPopUpGraphic(FlxGraphic* graphic) {
  if (!graphic || graphic->isDestroyed) return;
  for (const Ref<FlxGraphic>& held : popUpGraphics_)
    if (held.get() == graphic) return;
  graphic->set_useCount(graphic->get_useCount() + 1);
  popUpGraphics_.emplace_back(graphic);
}

// Also forgets the kept keys, so a later `popUpKeys` starts over instead of handing out pictures
// no longer held. `destroy` calls it after the pooled sprites are gone.
void PlayState::releasePopUpGraphics() {
  for (const Ref<FlxGraphic>& held : popUpGraphics_)
    if (held && !held->isDestroyed) held->set_useCount(held->get_useCount() - 1);
  popUpGraphics_.clear();
  popUpKeys_ = PopUpKeys();
}

void PlayState::retirePopUp(PopUp popUp) {
  if (!popUp.sprite) return;
  // Off the screen first: a pooled sprite must not still be a member when a later hit inserts it
  // again.
  remove(popUp.sprite.get(), true);
  if (popUpPool_.size() < kMaxPooledPopUps && popUp.sprite->scale) {
    popUpPool_.push_back(std::move(popUp));
  } else {
    // With the pool full, or the sprite already destroyed, nothing will reuse the pair. The fade
    // is persistent and would stay on the tween manager's list unless cancelled.
    popUp.sprite->destroy();
    if (popUp.fade) popUp.fade->cancel();
  }
}

// Inserting at the receptors' index pushes them up by one, so the sprite is drawn just beneath
// them and above earlier pop-ups. With receptors at 5 the rating takes 5, they move to 6, and the
// first digit takes 6.
void PlayState::insertBelowReceptors(const Ref<FlxSprite>& sprite) {
  const int32_t at = strumLineNotes ? indexOf(strumLineNotes.get()) : -1;
  if (at >= 0) insert(at, sprite);
  else add(sprite);
}

// Judges the hit, counts it, tells the HUDs, then builds the pop-ups. `combo` must already include
// this hit. Recalculating the rating may end the screen, so no sprite is made before that has been
// checked.
void PlayState::popUpScore(Note* note) {
  if (!note) return;
  Ref<Note> held(note);
  Ref<PlayState> self(this);
  // For a note at 1000, a clock of 1030 and an offset of 10 the distance is 20. Early and late
  // hits are judged alike.
  const double distance = std::fabs(note->strumTime - Conductor::songPosition + ClientPrefs::ratingOffset);
  if (vocals) vocals->set_volume(1);

  const Judgement judgement = Scoring::judge(distance);
  const JudgementRow& row = Scoring::row(judgement);
  const bool rated = !note->ratingDisabled;
  runScore.addJudgement(judgement, rated);
  note->ratingMod = row.weight;
  note->rating = row.name;

  if (judgement == Judgement::Sick && !note->noteSplashDisabled) spawnNoteSplashOnNote(note);
  for (const Ref<HudBase>& hud : cur_huds) {
    if (hud) hud->noteHitRating(row.name, row.points);
  }

  // Judgements are counted and shown in practice and bot play too, but there they add no score and
  // do not recalculate the rating.
  if (!practiceMode && !cpuControlled) {
    runScore.addHitScore(judgement, rated);
    if (rated) {
      RecalculateRating();
      if (!isRunning()) return;
    }
    if (ClientPrefs::scoreZoom) {
      for (const Ref<HudBase>& hud : cur_huds) {
        if (hud) hud->scoreTween();
      }
    }
  }

  PopUpKeys& keys = popUpKeys();
  const double anchor = FlxG::width * 0.35;
  const bool hud = !ClientPrefs::hideHud;
  FlxRandom* random = FlxG::random.get();
  // Without a random generator the lower bound is used, so pop-ups still move.
  auto randInt = [random](int32_t lo, int32_t hi) { return random ? random->int_(lo, hi) : lo; };

  Ref<FlxSprite> ratingSprite =
      makePopUpSprite(keys.ratings[static_cast<size_t>(judgement)], keys.ratingPictures[static_cast<size_t>(judgement)],
                      0.7, 0.85, Conductor::crochet * 0.001);
  // On a screen 1280 wide the anchor is 448 and the rating lands at x 27.
  ratingSprite->set_x(anchor - 40 - 381);
  ratingSprite->set_y(ratingSprite->get_y() - 60 + 261);
  // The upward start speed against this downward pull makes the rating hop and fall back while it
  // waits one beat to fade.
  ratingSprite->acceleration->set_y(550);
  ratingSprite->velocity->set_y(ratingSprite->velocity->get_y() - randInt(140, 175));
  ratingSprite->velocity->set_x(ratingSprite->velocity->get_x() - randInt(0, 10));
  ratingSprite->set_visible(hud && showRating);
  insertBelowReceptors(ratingSprite);

  // The combo label is never shown.
  Ref<FlxSprite> comboLabel = makePopUpSprite(keys.combo, keys.comboPicture, 0.7, 0.85, Conductor::crochet * 0.001);
  comboLabel->set_x(anchor - 381);
  comboLabel->set_y(comboLabel->get_y() + 261);
  comboLabel->acceleration->set_y(600);
  comboLabel->velocity->set_y(comboLabel->velocity->get_y() - 150);
  comboLabel->velocity->set_x(comboLabel->velocity->get_x() + randInt(1, 10));
  // No insert follows, yet the label takes a sprite and a fade from the pool like the others, and
  // returns them when the fade ends.
  comboLabel->set_visible(hud && showCombo);

  int32_t digits[4];
  const int32_t count = Scoring::comboDigits(combo, digits);

  for (int32_t i = 0; i < count; ++i) {
    Ref<FlxSprite> digit = makePopUpSprite(keys.digits[digits[i]], keys.digitPictures[digits[i]], 0.5, 1, Conductor::crochet * 0.002);
    // Digits stand 43 pixels apart: on a screen 1280 wide they start at x 22, 65 and 108.
    digit->set_x(anchor + 43 * i - 90 - 336);
    digit->set_y(digit->get_y() + 80 + 223);
    digit->acceleration->set_y(randInt(200, 300));
    digit->velocity->set_y(digit->velocity->get_y() - randInt(140, 160));
    digit->velocity->set_x(random ? random->float_(-5, 5) : 0);
    digit->set_visible(hud && showComboNumbers);
    insertBelowReceptors(digit);
  }
}

void PlayState::spawnNoteSplashOnNote(Note* note) {
  if (!ClientPrefs::noteSplashes || !note || !playerStrums) return;
  // The lane is used as the index of the receptor, whose present place the splash takes; a lane
  // without a receptor gives no splash.
  if (StrumNote* strum = playerStrums->member(note->noteData)) {
    spawnNoteSplash(strum->get_x(), strum->get_y(), note->noteData, note);
  }
}

// Does not look at the splash setting; `spawnNoteSplashOnNote` has done that for the hits.
void PlayState::spawnNoteSplash(double x, double y, int32_t data, Note* note) {
  if (grpNoteSplashes) NoteSplash::spawnInto(*grpNoteSplashes, x, y, data, note);
}
