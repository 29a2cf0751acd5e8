/*
 * Plays the dialogue of the pixel songs row by row, from the opening of the box to its fade-out.
 * `update` drives it: once the opening animation has finished it starts the first row, and each
 * accept press then either completes the row being typed or moves on to the next. `startDialogue`
 * takes the front row of `dialogueList`, so a finished row is erased before the next begins. After
 * the last row `beginEnding` fades everything out and a timer calls `finishThing`. `song_` selects
 * art, music and colours, and the timers hold only weak references to the box.
 */
#include "source/play/overlays/DialogueBox.h"

#include <algorithm>
#include <cctype>

#include "engine/FlxG.h"
#include "engine/addons/text/FlxTypeText.h"
#include "engine/animation/FlxAnimation.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/graphics/frames/FlxAtlasFrames.h"
#include "engine/math/FlxPoint.h"
#include "engine/system/FlxSound.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "engine/text/FlxText.h"
#include "engine/util/FlxTimer.h"
#include "platform/Sound.h"
#include "runtime/Convert.h"
#include "runtime/Reflect.h"
#include "source/core/Paths.h"
#include "source/input/Controls.h"
#include "source/input/PlayerSettings.h"
#include "source/play/PlayState.h"
#include "source/play/overlays/DialogueBoxMorva.h"

namespace {

constexpr const char* kFont = "Pixel Arial 11 Bold";

// Text that is all white space comes back empty, since the two ends meet. The casts are needed
// because `isspace` is undefined for negative `char` values.
std::string pixelTrim(const std::string& s) {
  size_t begin = 0, end = s.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(s[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(s[end - 1]))) --end;
  return s.substr(begin, end - begin);
}

// Sizes a pixel-art sprite by a factor of its width, keeping its aspect.
void pixelSize(FlxSprite& sprite, double factor) { sprite.setGraphicSize(toInt32(sprite.get_width() * factor)); }

void pixelSound(const char* key, double volume) {
  if (FlxG::sound)
    if (Ref<platform::Sound> s = Paths::sound(key)) FlxG::sound->play(s, volume);
}

// The hit box is renewed after the scaling, so that the constructor can centre the portrait by its
// scaled width.
Ref<FlxSprite> pixelPortrait(double x, const char* atlas, const char* prefix) {
  auto portrait = make<FlxSprite>(x, 40);
  if (Ref<FlxAtlasFrames> frames = Paths::getSparrowAtlas(atlas)) portrait->set_frames(frames);
  portrait->animation->addByPrefix("enter", prefix, 24, false);
  pixelSize(*portrait, PlayState::daPixelZoom * 0.9);
  portrait->updateHitbox();
  portrait->scrollFactor->set(0, 0);
  return portrait;
}

}  // namespace

DialogueBox::DialogueBox(bool /*talkingRight*/, const std::vector<std::string>& lines) : FlxSpriteGroup(0, 0) {
  const std::string song = Paths::formatToSongPath(PlayState::SONG ? PlayState::SONG->song.value_or("") : "");
  // `song_` becomes the song's index in the list. For other songs it keeps its initial value.
  for (size_t i = 0; i < PIXEL_WEEK_SONGS.size(); ++i)
    if (song == PIXEL_WEEK_SONGS[i]) song_ = static_cast<int32_t>(i);

  if ((song_ == 0 || song_ == 2) && FlxG::sound) {
    if (Ref<platform::Sound> music = Paths::music(song_ == 0 ? CALM_MUSIC : SCARY_MUSIC)) {
      // Started silent, then raised to 0.8 within one second.
      FlxG::sound->playMusic(music, 0);
      if (FlxG::sound->music) FlxG::sound->music->fadeIn(1, 0, 0.8);
    }
  }

  bgFade = make<FlxSprite>(-200, -200);
  // Larger than the screen and shifted by -200: on 1280 by 720 it is 1664 by 936 and reaches to
  // 1464 by 736, so no edge shows.
  bgFade->makeGraphic(toInt32(FlxG::width * 1.3), toInt32(FlxG::height * 1.3), 0xFFB3DFD8);
  bgFade->scrollFactor->set(0, 0);
  bgFade->set_alpha(0);
  add(bgFade);

  // A weak reference, so a pending timer does not keep a discarded box alive and its callback does
  // nothing once the box is gone.
  Weak<DialogueBox> self(this);
  fadeInTimer_ = make<FlxTimer>();
  fadeInTimer_->start(0.83, [self](FlxTimer*) {
    Ref<DialogueBox> box = self.lock();
    if (!box || !box->bgFade) return;
    // Five steps of 0.14, one every 0.83 seconds, bring the backdrop to 0.7 after about 4.2
    // seconds. The cap absorbs rounding.
    box->bgFade->set_alpha(std::min(box->bgFade->get_alpha() + 1.0 / 5 * 0.7, 0.7));
  }, 5);

  box = make<FlxSprite>(-20, 45);
  // For other songs the portraits, hand and texts below are not created, so the other methods
  // check those members before use.
  if (song_ < 0) {
    dialogueList = lines;
    return;
  }
  if (song_ == 1) pixelSound("ANGRY_TEXT_BOX", 1);
  const BoxArt& art = BOX_ART[static_cast<size_t>(song_)];
  if (Ref<FlxAtlasFrames> frames = Paths::getSparrowAtlas(art.atlas)) box->set_frames(frames);
  // The box opens with the whole animation, then rests on a single frame of the same atlas, to
  // which `update` switches it.
  box->animation->addByPrefix("normalOpen", art.prefix, 24, false);
  box->animation->addByIndices("normal", std::string(art.prefix) + " instance 1", {art.restingFrame}, "", 24);
  if (song_ == 2) {
    auto face = make<FlxSprite>(320, 170);
    face->loadGraphic(Paths::image(FACE));
    pixelSize(*face, 6);  // grows about its own centre: no new hit box
    add(face);
  }

  dialogueList = lines;

  // Order of adding is order of drawing: portraits lie behind the box, while the hand and the text
  // added later lie over it.
  portraitLeft = pixelPortrait(-20, RIVAL_PORTRAIT, RIVAL_PORTRAIT_ENTER);
  add(portraitLeft);
  portraitLeft->set_visible(false);
  portraitRight = pixelPortrait(0, PLAYER_PORTRAIT, PLAYER_PORTRAIT_ENTER);
  add(portraitRight);
  portraitRight->set_visible(false);

  box->animation->play("normalOpen");
  pixelSize(*box, PlayState::daPixelZoom * 0.9);
  box->updateHitbox();
  add(box);
  // Centring needs the scaled width, so it follows `updateHitbox`. It replaces the x given at
  // creation.
  box->set_x((FlxG::width - box->get_width()) / 2);
  portraitLeft->set_x((FlxG::width - portraitLeft->get_width()) / 2);

  handSelect = make<FlxSprite>(1042, 590);
  handSelect->loadGraphic(Paths::image(HAND));
  pixelSize(*handSelect, PlayState::daPixelZoom * 0.9);
  handSelect->updateHitbox();
  handSelect->set_visible(false);
  add(handSelect);

  const double fieldWidth = toInt32(FlxG::width * 0.6);
  // The shadow of the dialogue text: the same font and size, 2 px further right and down, and
  // added first so that it lies underneath.
  dropText = make<FlxText>(242, 502, fieldWidth, std::string(), 32);
  dropText->set_font(std::string(kFont));
  dropText->set_color(0xFFD89494);
  add(dropText);

  swagDialogue = make<FlxTypeText>(240, 500, toInt32(fieldWidth), std::string(), 32);
  swagDialogue->set_font(std::string(kFont));
  swagDialogue->set_color(0xFF3F2021);
  if (FlxG::sound)
    if (Ref<platform::Sound> click = Paths::sound("pixelText"))
      swagDialogue->sounds = std::vector<Ref<FlxSound>>{FlxG::sound->load(click, 0.6)};
  add(swagDialogue);
}

DialogueBox::~DialogueBox() = default;

// Splits the front row in place: ":bf:Hi: you" sets `curCharacter` to "bf" and leaves "Hi: you".
// Run it once per row, since a second pass would take the text's own colon for markup and leave
// the row empty. The speaker is not trimmed, so ": bf:" does not match "bf".
void DialogueBox::cleanDialog() {
  if (dialogueList.empty()) return;
  std::string& row = dialogueList.front();
  // ":speaker:text": the speaker is what lies between the first two
  // colons, the text what follows the second (whatever comes before the
  // first), and further colons belong to the text. A row without a colon
  // is all text; one with a single colon has no text.
  const size_t first = row.find(':');
  if (first == std::string::npos) {
    curCharacter.clear();
    row = pixelTrim(row);
    return;
  }
  const size_t second = row.find(':', first + 1);
  curCharacter = row.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
  row = pixelTrim(second == std::string::npos ? std::string() : row.substr(second + 1));
}

void DialogueBox::startDialogue() {
  if (dialogueList.empty()) {
    // Nothing to say: the box goes away at once instead of waiting forever.
    beginEnding();
    return;
  }
  cleanDialog();
  DialogueBoxMorva::cutLine(dialogueList.front(), "Pixel dialogue row");
  if (swagDialogue) {
    Weak<DialogueBox> self(this);
    // Runs when the row is fully typed. It shows the hand and lets the next accept press move on.
    swagDialogue->completeCallback = [self] {
      Ref<DialogueBox> box = self.lock();
      if (!box) return;
      if (box->handSelect) box->handSelect->set_visible(true);
      box->dialogueEnded = true;
    };
    swagDialogue->resetText(dialogueList.front());
    // One character every 0.04 seconds, so a row of 50 takes about 2 seconds unless skipped.
    swagDialogue->start(0.04, true);
  }
  if (handSelect) handSelect->set_visible(false);
  dialogueEnded = false;
  // "enter" plays when the speaker's portrait was hidden, so in the first song consecutive rows of
  // one speaker do not replay it. Any speaker other than "dad" or "bf" leaves the portraits as
  // they are.
  if (portraitLeft && portraitRight) {
    if (curCharacter == "dad") {
      portraitRight->set_visible(false);
      if (!portraitLeft->get_visible()) {
        if (song_ == 0) portraitLeft->set_visible(true);
        portraitLeft->animation->play("enter");
      }
    } else if (curCharacter == "bf") {
      portraitLeft->set_visible(false);
      if (!portraitRight->get_visible()) {
        portraitRight->set_visible(true);
        portraitRight->animation->play("enter");
      }
    }
  }
  // Called for each row that starts, the first included, but not when the list was empty.
  if (nextDialogueThing) nextDialogueThing();
}

void DialogueBox::beginEnding() {
  // Both the last row and an empty list lead here, and a second call must not start the timers
  // again.
  if (isEnding) return;
  isEnding = true;
  if ((song_ == 0 || song_ == 2) && FlxG::sound && FlxG::sound->music) FlxG::sound->music->fadeOut(1.5, 0);
  Weak<DialogueBox> self(this);
  fadeOutTimer_ = make<FlxTimer>();
  // Five steps of 0.2 seconds finish the fade after one second, half a second before
  // `finishTimer_` fires. The backdrop loses 0.14 a step because it started from 0.7 and not from
  // 1.
  fadeOutTimer_->start(0.2, [self](FlxTimer*) {
    Ref<DialogueBox> box = self.lock();
    if (!box) return;
    if (box->box) box->box->set_alpha(box->box->get_alpha() - 1.0 / 5);
    if (box->bgFade) box->bgFade->set_alpha(box->bgFade->get_alpha() - 1.0 / 5 * 0.7);
    if (box->portraitLeft) box->portraitLeft->set_visible(false);
    if (box->portraitRight) box->portraitRight->set_visible(false);
    if (box->swagDialogue) box->swagDialogue->set_alpha(box->swagDialogue->get_alpha() - 1.0 / 5);
    if (box->handSelect) box->handSelect->set_alpha(box->handSelect->get_alpha() - 1.0 / 5);
    if (box->dropText && box->swagDialogue) box->dropText->set_alpha(box->swagDialogue->get_alpha());
  }, 5);
  finishTimer_ = make<FlxTimer>();
  finishTimer_->start(1.5, [self](FlxTimer*) {
    Ref<DialogueBox> box = self.lock();
    if (!box) return;
    // Moved out before the call, so it runs at most once and stays intact even if it destroys the
    // box, which clears `finishThing`. The local reference keeps the box valid for the `kill` that
    // follows.
    std::function<void()> done = std::move(box->finishThing);
    box->finishThing = nullptr;
    if (done) done();
    box->kill();
  });
}

// The portrait and colour settings are repeated every frame because `startDialogue` and the
// constructor set other values.
void DialogueBox::update(double elapsed) {
  if (song_ == 1 && portraitLeft) portraitLeft->set_visible(false);
  if (song_ == 2) {
    if (portraitLeft) portraitLeft->set_visible(false);
    if (swagDialogue) swagDialogue->set_color(0xFFFFFFFF);
    if (dropText) dropText->set_color(0xFF000000);
  }
  // Copied before the base update types further characters, so the shadow trails the text by one
  // frame.
  if (dropText && swagDialogue) dropText->set_text(swagDialogue->get_text());

  if (box && box->animation->get_curAnim() && box->animation->get_curAnim()->name == "normalOpen" &&
      box->animation->get_curAnim()->finished) {
    box->animation->play("normal");
    dialogueOpened = true;
  }
  // Kept apart from the animation check, so a script that sets `dialogueOpened` can start the
  // dialogue as well.
  if (dialogueOpened && !dialogueStarted) {
    startDialogue();
    dialogueStarted = true;
  }

  const bool accept = PlayerSettings::player1 && PlayerSettings::player1Controls().get_ACCEPT();
  // `isEnding` is tested after the start above, because an empty list may have begun the ending in
  // this very frame.
  if (accept && !isEnding) {
    if (dialogueEnded) {
      // The row on show is still in the list, so a size of 1 means that it was the last.
      if (dialogueList.size() <= 1) {
        pixelSound("clickText", 0.8);
        beginEnding();
      } else {
        dialogueList.erase(dialogueList.begin());
        startDialogue();
        pixelSound("clickText", 0.8);
      }
    } else if (dialogueStarted) {
      pixelSound("clickText", 0.8);
      // Completing the row leads to `completeCallback`, so it takes a second press to go on to the
      // next row.
      if (swagDialogue) swagDialogue->skip();
      if (skipDialogueThing) skipDialogueThing();
    }
  }
  FlxSpriteGroup::update(elapsed);
}

void DialogueBox::destroy() {
  // The timers are stopped before the sprites they fade are destroyed.
  for (Ref<FlxTimer>* timer : {&fadeInTimer_, &fadeOutTimer_, &finishTimer_}) {
    if (*timer) (*timer)->cancel();
    *timer = nullptr;
  }
  // The callbacks may hold references to their owner or to this box, and clearing them breaks such
  // cycles.
  finishThing = nullptr;
  nextDialogueThing = nullptr;
  skipDialogueThing = nullptr;
  if (swagDialogue) swagDialogue->completeCallback = nullptr;
  FlxSpriteGroup::destroy();
  box = nullptr;
  bgFade = nullptr;
  portraitLeft = nullptr;
  portraitRight = nullptr;
  handSelect = nullptr;
  dropText = nullptr;
  swagDialogue = nullptr;
}

// The three callback fields let the owner and scripts follow the dialogue. `song_` and the timers
// are not exposed.
BT_REFLECT(DialogueBox, "DialogueBox") {
  c.scriptable();
  c.ctor<bool, std::vector<std::string>>();
  c.field("box", &DialogueBox::box);
  c.field("curCharacter", &DialogueBox::curCharacter);
  c.field("dialogueList", &DialogueBox::dialogueList);
  c.field("swagDialogue", &DialogueBox::swagDialogue);
  c.field("dropText", &DialogueBox::dropText);
  c.field("finishThing", &DialogueBox::finishThing);
  c.field("nextDialogueThing", &DialogueBox::nextDialogueThing);
  c.field("skipDialogueThing", &DialogueBox::skipDialogueThing);
  c.field("portraitLeft", &DialogueBox::portraitLeft);
  c.field("portraitRight", &DialogueBox::portraitRight);
  c.field("handSelect", &DialogueBox::handSelect);
  c.field("bgFade", &DialogueBox::bgFade);
  c.field("dialogueOpened", &DialogueBox::dialogueOpened);
  c.field("dialogueStarted", &DialogueBox::dialogueStarted);
  c.field("dialogueEnded", &DialogueBox::dialogueEnded);
  c.field("isEnding", &DialogueBox::isEnding);
  c.method("startDialogue", &DialogueBox::startDialogue);
  c.method("cleanDialog", &DialogueBox::cleanDialog);
}
