// The dialogue editor's screen: the preview of the current line (bubble,
// portrait, typed text), the line and expression counters, and the keys that
// browse, add and remove lines and change the expression. The line tab and
// the files are in DialogueEditorStateFiles.cpp.

#include "source/editors/DialogueEditorState.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/animation/FlxAnimation.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/addons/ui/FlxUICheckBox.h"
#include "engine/addons/ui/FlxUIInputText.h"
#include "engine/addons/ui/FlxUINumericStepper.h"
#include "engine/addons/ui/FlxUITabMenu.h"
#include "engine/ui/FlxButton.h"
#include "platform/Sound.h"
#include "engine/addons/ui/FlxUITypedButton.h"
#include "engine/graphics/frames/FlxAtlasFrames.h"
#include "engine/input/keyboard/FlxKey.h"
#include "engine/input/keyboard/FlxKeyboard.h"
#include "engine/input/mouse/FlxMouse.h"
#include "engine/math/FlxPoint.h"
#include "engine/system/FlxSound.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "engine/text/FlxText.h"
#include "runtime/Convert.h"
#include "runtime/Reflect.h"
#include "runtime/Utf16.h"
#include "source/core/ClientPrefs.h"
#include "source/core/Paths.h"
#include "source/editors/EditorTyping.h"
#include "source/editors/MasterEditorMenu.h"
#include "source/objects/Alphabet.h"
#include "source/play/overlays/DialogueBoxMorva.h"
#include "source/presence/DiscordClient.h"
#include "source/screens/CounterArea.h"

// Makes the screen creatable by its registered name. The factory ignores its arguments.
BT_REFLECT(DialogueEditorState, "editors.DialogueEditorState") {
  c.factory([](Args) { return make<DialogueEditorState>(); });
}

namespace {

// A value of another type reads as empty text and is not converted: the number 5 gives "", not
// "5".
std::string dialogueEdTextOf(const Dynamic& v) { return v.isString() ? v.asString() : std::string(); }

// The fallback also replaces NaN and infinity, which would otherwise spread into sizes and
// positions. Negative numbers and 0 pass through unchanged.
double dialogueEdNumberOf(const Dynamic& v, double fallback) {
  return v.isNumber() && std::isfinite(v.asNumber()) ? v.asNumber() : fallback;
}

// True only in the frame the key goes down, while dialogueEdKeyHeld stays true as long as it is
// down. Both answer false when there is no keyboard.
bool dialogueEdKeyJustPressed(int32_t key) { return FlxG::keys && FlxG::keys->checkStatus(key, FlxInputState::JUST_PRESSED); }
bool dialogueEdKeyHeld(int32_t key) { return FlxG::keys && FlxG::keys->checkStatus(key, FlxInputState::PRESSED); }

// The text starts 10 pixels from the left and is 20 narrower than the screen, leaving the same
// margin on the right. The scroll factor of 0 keeps it in place when the camera moves.
Ref<FlxText> dialogueEdHudText(double y, int32_t size, const std::string& words = "") {
  Ref<FlxText> text = make<FlxText>(10, y, FlxG::width - 20, words, size);
  text->setFormat(Paths::font("vcr.ttf"), size, 0xFFFFFFFFu, std::string("left"), FlxTextBorderStyle::OUTLINE,
                  0xFF000000u);
  text->scrollFactor->set(0, 0);
  return text;
}

}  // namespace

DialogueEditorState::DialogueEditorState() = default;
DialogueEditorState::~DialogueEditorState() = default;

// The order matters. The records come first because the widgets and changeText work on them, the
// portrait is added before the bubble so that it is drawn behind it, and changeText comes last
// because it writes to nearly everything made here.
void DialogueEditorState::create() {
  persistentUpdate = true;
  persistentDraw = true;
  if (FlxG::camera) FlxG::camera->bgColor = 0xFF808080u;

  // Kept as the pattern for new lines. The list takes copies made by copyDefaultLine, since
  // putting this record in directly would let an edit to one line change the pattern.
  defaultLine = Dynamic::record({{"portrait", Dynamic(DialogueCharacter::DEFAULT_CHARACTER)},
                                 {"expression", Dynamic("talk")},
                                 {"text", Dynamic(DEFAULT_TEXT)},
                                 {"boxState", Dynamic(DEFAULT_BUBBLETYPE)},
                                 {"speed", Dynamic(DEFAULT_SPEED)},
                                 {"sound", Dynamic("")}});
  dialogueFile = Dynamic::record({{"dialogue", Dynamic::array({copyDefaultLine()})}});

  character = make<DialogueCharacter>();
  character->scrollFactor->set(0, 0);
  add(character);

  box = make<FlxSprite>(70, 370);
  if (Ref<FlxAtlasFrames> frames = Paths::getSparrowAtlas("speech_bubble")) box->set_frames(frames);
  box->scrollFactor->set(0, 0);
  box->set_antialiasing(ClientPrefs::globalAntialiasing);
  // updateTextBox picks one of these four names, so a name changed here must be changed there too.
  box->animation->addByPrefix("normal", "speech bubble normal", 24);
  box->animation->addByPrefix("angry", "AHH speech bubble", 24);
  box->animation->addByPrefix("center", "speech bubble middle", 24);
  box->animation->addByPrefix("center-angry", "AHH Speech Bubble middle", 24);
  box->animation->play("normal", true);
  // The bubble is shown at 90% of its size. The hitbox is updated afterwards so that the width and
  // height read later match what is drawn.
  box->setGraphicSize(toInt32(box->get_width() * 0.9));
  box->updateHitbox();
  add(box);

  addEditorBox();
  if (FlxG::get_mouse()) FlxG::get_mouse()->set_visible(true);

  // The three lines start below the frame-rate counter while it is shown.
  const double down = counter_area::clearY(10, 11, 10) - 10;
  // The three lines shift by the same amount and so keep their spacing: with `down` at 0 they
  // start at y 10, 32 and 62, with 40 at y 50, 72 and 102.
  add(dialogueEdHudText(10 + down, 16,
              "Press O to remove the current dialogue line, Press P to add another line after the current one."));
  selectedText = dialogueEdHudText(32 + down, 24);
  add(selectedText);
  animText = dialogueEdHudText(62 + down, 24);
  add(animText);
  // Placed from the tab box's position and size, so it has to come after addEditorBox. It sits 6
  // pixels below the box and is just as wide.
  fileStatusText = make<FlxText>(UI_box->get_x(), UI_box->get_y() + UI_box->get_height() + 6, UI_box->get_width(), "", 12);
  fileStatusText->setFormat(Paths::font("vcr.ttf"), 12, 0xFFFFFFFFu, std::string("left"), FlxTextBorderStyle::OUTLINE,
                            0xFF000000u);
  fileStatusText->scrollFactor->set(0, 0);
  add(fileStatusText);

  // A step of 0 selects no other line but loads the current one into the fields, the portrait and
  // the preview.
  changeText(0);
  MusicBeatState::create();
}

// The dialog is closed and the volume keys are given back while the editor's members still exist,
// before the base class takes the screen down.
void DialogueEditorState::destroy() {
  _file.close();
  editor_typing::restoreVolumeKeys();
  MusicBeatState::destroy();
}

// Sized before it is placed, as x depends on the width: on a screen 1280 wide, the 250 wide box
// starts at x 1020.
void DialogueEditorState::addEditorBox() {
  UI_box = make<FlxUITabMenu>(
      nullptr, std::nullopt,
      std::vector<Dynamic>{Dynamic::record({{"name", Dynamic("Dialogue Line")}, {"label", Dynamic("Dialogue Line")}})},
      nullptr, true);
  UI_box->resize(250, 210);
  UI_box->set_x(FlxG::width - UI_box->get_width() - 10);
  UI_box->set_y(10);
  UI_box->scrollFactor->set(0, 0);
  UI_box->set_alpha(0.8);
  addDialogueLineUI();
  add(UI_box);
}

// ---- lines

int32_t DialogueEditorState::lineCount() const { return dialogueFile.get("dialogue").length(); }

// Returns the selected line after bringing `curSelected` into range, so callers may use the index
// and the list right after it. An index outside the list goes to the first line, not the nearest
// one. What is set on the result changes the line in the file record, which is how update() stores
// an expression.
Dynamic DialogueEditorState::currentLine() {
  const int32_t n = lineCount();
  if (n <= 0) {
    // The list is never left empty; a record changed from outside gets its
    // starting line back rather than an index past its end.
    dialogueFile.set("dialogue", Dynamic::array({copyDefaultLine()}));
    curSelected = 0;
  } else if (curSelected < 0 || curSelected >= n) {
    curSelected = 0;
  }
  return dialogueFile.get("dialogue").at(curSelected);
}

// Counts the expressions in the portrait's file, not the animations the sprite could build from
// them. The two can differ, so playCurrentAnim checks before it plays.
int32_t DialogueEditorState::animationCount() const {
  return character ? character->jsonFile.get("animations").length() : 0;
}

std::string DialogueEditorState::animationName(int32_t index) const {
  if (!character || index < 0 || index >= animationCount()) return {};
  return dialogueEdTextOf(character->jsonFile.get("animations").at(index).get("anim"));
}

// Returns false, and leaves the current animation running, when the index has no name or the
// portrait has no such expression. The empty name also covers a missing portrait, so the lines
// after the test can use `character`.
bool DialogueEditorState::playCurrentAnim(bool idle) {
  const std::string name = animationName(curAnim);
  if (name.empty() || !character->dialogueAnimations.count(name)) return false;
  character->playAnim(name, idle);
  return true;
}

void DialogueEditorState::showAnimText() {
  const int32_t count = animationCount();
  // A portrait can list expressions and still have nothing playing, for instance when its picture
  // was not found, so both are checked.
  if (count <= 0 || !character->animation->get_curAnim()) {
    animText->set_text("ERROR! NO ANIMATIONS FOUND");
    return;
  }
  // The index counts from 0 and the text from 1: `curAnim` 0 of 5 reads "(1 / 5)".
  animText->set_text("Animation: " + animationName(curAnim) + " (" + std::to_string(curAnim + 1) + " / " +
                     std::to_string(count) + ") - Press W or S to scroll");
}

// Moves the selection by `add`, wrapping at both ends, and rebuilds the whole preview. With three
// lines, -1 from the first goes to the last, and +1 from the last goes to the first. The wrap also
// serves after a removal: deleting the third of three leaves index 2 in a list of two, which
// becomes 0.
void DialogueEditorState::changeText(int32_t add) {
  // At least 1, so that wrapping backwards in an empty list gives index 0 and not -1. currentLine
  // then puts a starting line in.
  const int32_t n = std::max(lineCount(), 1);
  curSelected += add;
  if (curSelected < 0) curSelected = n - 1;
  else if (curSelected >= n) curSelected = 0;

  const Dynamic line = currentLine();
  const std::string where = "Dialogue line " + std::to_string(curSelected + 1);
  // The fields are filled before anything is rebuilt, because the steps below read the fields and
  // not the line: the portrait's name, the angry box, the text, the sound and the speed.
  characterInputText->set_text(editor_typing::fieldText(line.get("portrait"), where + " portrait"));
  lineInputText->set_text(editor_typing::fieldText(line.get("text"), where));
  angryCheckbox->set_checked(dialogueEdTextOf(line.get("boxState")) == "angry");
  speedStepper->set_value(dialogueEdNumberOf(line.get("speed"), 0));
  // The sound field shows the selected line's sound, like the other fields:
  // a field left with the previous line's sound would write it into this
  // line on its next change.
  soundInputText->set_text(editor_typing::fieldText(line.get("sound"), where + " sound"));

  // The old index belongs to the previous portrait's list, so it is reset before reloadCharacter
  // shows it. The bubble then follows the new portrait's side, and the text comes after the bubble
  // because it is fitted to it.
  curAnim = 0;
  character->reloadCharacterJson(characterInputText->get_text());
  reloadCharacter();
  updateTextBox();
  reloadText(dialogueEdNumberOf(line.get("speed"), DEFAULT_SPEED));

  const int32_t count = animationCount();
  if (count > 0) {
    // The first expression of that name wins. If the portrait has none, `curAnim` stays 0 and the
    // first expression is shown, while the line keeps the name it had.
    const std::string expression = dialogueEdTextOf(line.get("expression"));
    for (int32_t i = 0; i < count; ++i)
      if (animationName(i) == expression) {
        curAnim = i;
        break;
      }
    playCurrentAnim(daText && daText->finishedText);
  }
  showAnimText();
  characterAnimSpeed();
  selectedText->set_text("Line: (" + std::to_string(curSelected + 1) + " / " + std::to_string(lineCount()) +
                         ") - Press A or D to scroll");
}

// ---- the preview

void DialogueEditorState::reloadCharacter() {
  const Dynamic& record = character->jsonFile;
  const std::string image = dialogueEdTextOf(record.get("image"));
  Ref<FlxAtlasFrames> frames = image.empty() ? nullptr : Paths::getSparrowAtlas("dialogue/" + image);
  // The size below is worked out from the current width, so the scale has to return to 1 first.
  // Otherwise each reload would multiply the new scale onto the last one.
  character->scale->set(1, 1);
  character->set_frames(frames);
  // A portrait whose atlas cannot be found shows nothing rather than the
  // previous portrait's picture.
  character->set_visible(static_cast<bool>(frames));
  character->reloadAnimations();
  character->updateHitbox();
  character->setGraphicSize(
      toInt32(character->get_width() * DialogueCharacter::DEFAULT_SCALE * dialogueEdNumberOf(record.get("scale"), 0)));
  // Needed a second time: the first call gave the unscaled width to multiply, this one gives the
  // scaled width that the centre and right positions use.
  character->updateHitbox();

  double x = DialogueBoxMorva::LEFT_CHAR_X;
  double y = DialogueBoxMorva::DEFAULT_CHAR_Y;
  const std::string pos = character->dialoguePos();
  // On a screen 1280 wide, a portrait 400 wide is centred at x 440, and on the right it starts at
  // 880 plus RIGHT_CHAR_X. Any other side text keeps the left position.
  if (pos == "center") x = FlxG::width / 2.0 - character->get_width() / 2;
  else if (pos == "right") x = FlxG::width - character->get_width() + DialogueBoxMorva::RIGHT_CHAR_X;
  const Dynamic position = record.get("position");
  // The portrait's own offset is added on top of the place for its side, and a missing entry
  // counts as 0.
  character->set_x(x + dialogueEdNumberOf(position.at(0), 0));
  character->set_y(y + dialogueEdNumberOf(position.at(1), 0));

  if (!character->dialogueAnimations.empty()) character->playAnim();
  characterAnimSpeed();
  showAnimText();
}

// Replaces the typed text with a new one that starts from the beginning. The text and sound come
// from the fields, while the speed comes from the caller: the stepper on a replay, the line itself
// on a line change.
void DialogueEditorState::reloadText(double speed) {
  if (daText) {
    // The member is cleared before the old text is taken apart, and the local reference keeps the
    // object alive until that is done. Its timer is stopped first so that it can't go on typing
    // into a destroyed text.
    Ref<Alphabet> old = std::move(daText);
    daText = nullptr;
    old->killTheTimer();
    old->kill();
    remove(old.get(), true);
    old->destroy();
  }
  // Speeds that are negative, tiny or not finite become 0, which also skips the talking animation
  // below: 0.0005 turns into 0, while 0.05 is kept.
  if (!std::isfinite(speed) || speed < 0.001) speed = 0;
  std::string typed = lineInputText->get_text();
  if (typed.empty()) typed = " ";
  // The preview shows what a dialogue box would: a text past its bound is
  // cut there (the line keeps it whole).
  DialogueBoxMorva::cutLine(typed, "Dialogue editor preview");
  // This is a setting of the class, not of one text, so it has to be made before the new text is
  // created and starts typing.
  Alphabet::setDialogueSound(soundInputText->get_text());
  daText = make<Alphabet>(DialogueBoxMorva::DEFAULT_TEXT_X, DialogueBoxMorva::DEFAULT_TEXT_Y, typed, false, true, speed,
                          0.7);
  if (box) DialogueBoxMorva::fitTextToBubble(*daText, *box);
  add(daText);
  if (speed > 0) {
    playCurrentAnim(false);
    characterAnimSpeed();
  }
  DiscordClient::changePresence(kPresenceDetails, std::string(kPresenceState));
}

// Picks the bubble from the angry box and the portrait's side. Angry on the left gives "angry"
// mirrored, angry in the centre gives "center-angry", and a calm portrait on the right gives
// "normal". The mirroring is cleared first because the previous portrait may have stood on the
// left.
void DialogueEditorState::updateTextBox() {
  box->set_flipX(false);
  const bool angry = angryCheckbox->get_checked();
  std::string anim = angry ? "angry" : "normal";
  const std::string pos = character->dialoguePos();
  if (pos == "center") anim = angry ? "center-angry" : "center";
  else if (pos == "left") box->set_flipX(true);
  box->animation->play(anim, true);
  // Follows the play call because the offsets belong to the bubble now shown. The text is fitted
  // last, against the bubble in its final place.
  DialogueBoxMorva::updateBoxOffsets(box.get());
  if (daText) DialogueBoxMorva::fitTextToBubble(*daText, *box);
}

void DialogueEditorState::characterAnimSpeed() {
  FlxAnimation* current = character ? character->animation->get_curAnim() : nullptr;
  if (!current || !speedStepper) return;
  // A slower typing speed, meaning a larger number, gives a slower mouth: 0.05 gives 24 frames a
  // second, 0.1 gives 19.2, and from 0.175 on the lower limit of 12 holds. A speed of 0 gives
  // 28.8.
  const double rate = 24 - ((speedStepper->get_value() - 0.05) / 5) * 480;
  current->set_frameRate(std::clamp(rate, 12.0, 48.0));
}

// ---- the frame

void DialogueEditorState::fieldChanged(FlxUIInputText* field) {
  // Sends the event a typed edit would send, so text set from code reaches the line through
  // getEvent as well and needs no second way of storing it.
  getEvent(FlxUIInputText::CHANGE_EVENT, Dynamic(static_cast<Object*>(field)), Dynamic(field->get_text()), nullptr);
}

void DialogueEditorState::update(double elapsed) {
  // Once the editor is being left, only the base class runs, so no key can change a line or leave
  // a second time.
  if (transitioning) {
    MusicBeatState::update(elapsed);
    return;
  }

  // While the text is still being typed, an animation that ends is started again, so the portrait
  // keeps talking. Once the text is complete, the loop is allowed to reach its end before the idle
  // pose takes over, which avoids a jump in the middle of a movement.
  if (FlxAnimation* current = character->animation->get_curAnim()) {
    if (daText && !daText->finishedText) {
      if (current->finished) current->restart();
    } else if (current->finished && character->animationIsLoop()) {
      character->playAnim(current->name.value_or(""), true);
    }
  }

  // While a field has the keys, the method returns before the shortcuts; otherwise an "o" typed
  // into the text would remove the line. The base update still runs, as the field gets its input
  // there.
  FlxUIInputText* focused = editor_typing::typingField(blockPressWhileTypingOn);
  if (focused) {
    if (dialogueEdKeyHeld(FlxKey::CONTROL) && dialogueEdKeyJustPressed(FlxKey::V)) pasteInto(focused);
    if (dialogueEdKeyJustPressed(FlxKey::ENTER)) {
      if (focused == lineInputText.get()) {
        // A line break typed into the text is taken at once, as every other
        // edit of the field is.
        const int32_t caret = focused->get_caretIndex();
        // The break is stored as two characters, a backslash and an "n", so the caret moves by 2.
        // With the caret at the end of "Hi" it goes from 2 to 4. It is read beforehand because
        // setting the text may move it.
        focused->set_text(focused->get_text() + "\\n");
        focused->set_caretIndex(caret + 2);
        fieldChanged(focused);
      } else {
        // In the other fields Enter ends the typing, so the shortcuts work again from the next
        // frame.
        focused->set_hasFocus(false);
      }
    }
    MusicBeatState::update(elapsed);
    return;
  }

  // Replays the line at the speed the stepper shows now.
  if (dialogueEdKeyJustPressed(FlxKey::SPACE)) reloadText(speedStepper->get_value());
  if (dialogueEdKeyJustPressed(FlxKey::ESCAPE)) {
    MasterEditorMenu::backFromEditor();
    transitioning = true;
    MusicBeatState::update(elapsed);
    return;
  }

  struct Pair {
    int32_t animKey;
    int32_t lineKey;
    int32_t step;
  };
  // `step` is the direction for lines, and the expression index moves the opposite way: D goes to
  // the next line, but W goes to the previous expression. The count is read anew in each pass
  // because changeText may have loaded another portrait in the first one.
  for (const Pair& pair : {Pair{FlxKey::W, FlxKey::D, 1}, Pair{FlxKey::S, FlxKey::A, -1}}) {
    const int32_t count = animationCount();
    if (dialogueEdKeyJustPressed(pair.animKey) && count > 0) {
      curAnim -= pair.step;
      // With four expressions, W on the first goes to the fourth and S on the fourth goes back to
      // the first.
      if (curAnim < 0) curAnim = count - 1;
      else if (curAnim >= count) curAnim = 0;
      // The line takes the new expression only if the portrait can play it. The index moves either
      // way, so an expression that can't be played does not block the browsing.
      if (playCurrentAnim(daText && daText->finishedText)) {
        Dynamic line = currentLine();
        line.set("expression", Dynamic(animationName(curAnim)));
      }
      showAnimText();
    }
    if (dialogueEdKeyJustPressed(pair.lineKey)) changeText(pair.step);
  }

  if (dialogueEdKeyJustPressed(FlxKey::O)) {
    currentLine();  // brings curSelected into the list
    std::vector<Dynamic>& lines = dialogueFile.get("dialogue").arrayBox()->items;
    // The following line moves into the freed index and is shown next; after removing the last
    // line, changeText wraps to the first. Removing the only line leaves a fresh default one, so
    // the list stays filled.
    lines.erase(lines.begin() + curSelected);
    if (lines.empty()) lines.push_back(copyDefaultLine());
    changeText(0);
  } else if (dialogueEdKeyJustPressed(FlxKey::P)) {
    currentLine();
    std::vector<Dynamic>& lines = dialogueFile.get("dialogue").arrayBox()->items;
    // The new line goes directly after the current one, and the step of 1 selects it. From the
    // last of three lines it lands at index 3 of four, so the step does not wrap.
    lines.insert(lines.begin() + curSelected + 1, copyDefaultLine());
    changeText(1);
  }
  MusicBeatState::update(elapsed);
}
