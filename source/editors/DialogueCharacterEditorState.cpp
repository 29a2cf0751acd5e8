/*
 * Lets a dialogue portrait be edited against a live preview. The portrait's jsonFile is the one
 * record behind it: small accessors read it with fallbacks for missing or mistyped values, and
 * reloadCharacter applies it to the portrait and its two ghosts. create builds the cameras, groups
 * and texts before the first reload, because the reload places the portrait relative to mainGroup.
 * Until the editor is left, update keeps the portrait talking or resting, returns early while a
 * field or the list has the keyboard, and otherwise runs the shortcuts, applies a tab change and
 * lines the ghosts and bubble up with the panned group.
 */
#include "source/editors/EditorTyping.h"
#include "source/editors/DialogueCharacterEditorState.h"

#include <algorithm>
#include <cmath>

#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/FlxSprite.h"
#include "engine/addons/ui/FlxUI9SliceSprite.h"
#include "engine/addons/ui/FlxUICheckBox.h"
#include "engine/addons/ui/FlxUIInputText.h"
#include "engine/addons/ui/FlxUINumericStepper.h"
#include "engine/addons/ui/FlxUITabMenu.h"
#include "engine/animation/FlxAnimation.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/graphics/frames/FlxAtlasFrames.h"
#include "engine/group/FlxSpriteGroup.h"
#include "engine/input/FlxInputState.h"
#include "engine/input/keyboard/FlxKey.h"
#include "engine/input/keyboard/FlxKeyboard.h"
#include "engine/input/mouse/FlxMouse.h"
#include "engine/math/FlxPoint.h"
#include "engine/system/FlxSound.h"
#include "engine/system/frontEnds/CameraFrontEnd.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "engine/text/FlxText.h"
#include "engine/text/FlxTextBorderStyle.h"
#include "engine/util/FlxColor.h"
#include "platform/FileReference.h"
#include "runtime/Convert.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"
#include "source/core/ClientPrefs.h"
#include "source/core/Paths.h"
#include "source/editors/ClipboardAdd.h"
#include "source/editors/FlxUIDropDownMenuCustom.h"
#include "source/editors/MasterEditorMenu.h"
#include "source/objects/Alphabet.h"
#include "source/play/overlays/DialogueBoxMorva.h"
#include "source/presence/DiscordClient.h"
#include "source/screens/CounterArea.h"

// changeTab swaps this text with the one below. Both describe keys that update reads, so a key
// changed there has to be changed here too.
const char* const DialogueCharacterEditorState::TIP_TEXT_MAIN =
    "JKLI - Move camera (Hold Shift to move 4x faster)\n\t\nQ/E - Zoom out/in\n\t\nR - Reset Camera\n\t\n"
    "H - Toggle Speech Bubble\n\t\nSpace - Reset text";
const char* const DialogueCharacterEditorState::TIP_TEXT_OFFSET =
    "JKLI - Move camera (Hold Shift to move 4x faster)\n\t\nQ/E - Zoom out/in\n\t\nR - Reset Camera\n\t\n"
    "H - Toggle Ghosts\n\t\nWASD - Move Looping animation offset (Red)\n\t\n"
    "Arrow Keys - Move Idle/Finished animation offset (Blue)\n\t\nHold Shift to move offsets 10x faster";

BT_REFLECT(DialogueCharacterEditorState, "editors.DialogueCharacterEditorState") {
  c.factory([](Args) { return make<DialogueCharacterEditorState>(); });
}

namespace {

// A number stored back into the record: whole numbers as integers, as the
// files write them.
Dynamic portraitNumberValue(double v) {
  // The range test comes before the cast because casting a double outside int32 is undefined. 12.0
  // is stored as 12, while 0.5 and 3000000000 stay doubles.
  if (std::floor(v) == v && v >= -2147483648.0 && v <= 2147483647.0) return Dynamic(static_cast<int32_t>(v));
  return Dynamic(v);
}

// The two-element list under `key` of `entry`, made (or its missing or
// non-number elements set to 0) so that both elements can be written.
Dynamic portraitPair(Dynamic& entry, const char* key) {
  Dynamic list = entry.get(key);
  if (!list.isArray()) {
    list = Dynamic::array();
    entry.set(key, list);
  }
  // Elements are repaired one by one, so a list holding only [5] becomes [5,0] and keeps its 5.
  for (int32_t i = 0; i < 2; ++i)
    if (!list.at(i).isNumber() || !std::isfinite(list.at(i).asNumber())) list.setAt(i, Dynamic(0));
  // Callers write into the returned list without setting it back on the entry, so it has to be the
  // list the entry itself holds.
  return list;
}

// "[x,y]" of an offsets list as the record holds it.
std::string portraitPrinted(const Dynamic& v) { return v.isNull() ? std::string("[0,0]") : v.toString(); }

// Without a keyboard both key tests answer false, so callers need no check of their own.
bool portraitHeld(int32_t key) { return FlxG::keys && FlxG::keys->checkStatus(key, FlxInputState::PRESSED); }
bool portraitPressed(int32_t key) { return FlxG::keys && FlxG::keys->checkStatus(key, FlxInputState::JUST_PRESSED); }

FlxCameraListRef portraitCameraList(const Ref<FlxCamera>& camera) {
  return std::make_shared<FlxCameraList>(FlxCameraList{camera});
}

// Whether an image name may become a path under images/dialogue/.
bool portraitImageConfined(const std::string& image) {
  // The name comes from the edited record, so the path built from it must pass confinement under
  // both the mods and the assets folder. An empty name is refused first.
  return !image.empty() && Paths::confine(Paths::mods("images/dialogue/" + image + ".png")).has_value() &&
         Paths::confine("assets/images/dialogue/" + image + ".png").has_value();
}

}  // namespace

DialogueCharacterEditorState::DialogueCharacterEditorState(Ref<TransitionData> transIn, Ref<TransitionData> transOut)
    : MusicBeatState(std::move(transIn), std::move(transOut)) {}

DialogueCharacterEditorState::~DialogueCharacterEditorState() = default;

// ---- the record

double DialogueCharacterEditorState::recordNumber(const Dynamic& v) {
  // Text, null, NaN and infinities all read as 0, so arithmetic on the result stays finite. A
  // missing scale therefore also reads as 0, which reloadCharacter has to allow for.
  return v.isNumber() && std::isfinite(v.asNumber()) ? v.asNumber() : 0;
}

Dynamic& DialogueCharacterEditorState::record() {
  // Anything that is not a record is replaced by an empty one, so callers can get and set keys at
  // once. The character must already exist.
  if (!character->jsonFile.isRecord()) character->jsonFile = Dynamic::record();
  return character->jsonFile;
}

// Gives a list that can be added to, storing a new one in the record when there is none. The
// read-only accessors below leave the record's keys as they are.
Dynamic DialogueCharacterEditorState::animations() {
  Dynamic list = record().get("animations");
  if (!list.isArray()) {
    list = Dynamic::array();
    record().set("animations", list);
  }
  return list;
}

int32_t DialogueCharacterEditorState::animationCount() {
  const Dynamic list = record().get("animations");
  return list.isArray() ? list.length() : 0;
}

Dynamic DialogueCharacterEditorState::animationAt(int32_t i) {
  const Dynamic list = record().get("animations");
  // An index out of range gives a null value, which animNameAt turns into an empty name.
  return list.isArray() && i >= 0 && i < list.length() ? list.at(i) : Dynamic();
}

std::string DialogueCharacterEditorState::animNameAt(int32_t i) {
  const Dynamic name = animationAt(i).get("anim");
  return name.isString() ? name.asString() : std::string();
}

std::string DialogueCharacterEditorState::dialoguePos() {
  const Dynamic pos = record().get("dialogue_pos");
  return pos.isString() ? pos.asString() : std::string();
}

// ---- set-up

void DialogueCharacterEditorState::create() {
  Alphabet::setDialogueSound();
  persistentUpdate = true;
  persistentDraw = true;

  camGame = make<FlxCamera>();
  camOther = make<FlxCamera>();
  camGame->bgColor = FlxColor::fromHSL(0, 0, 0.5);
  // Clearing the alpha byte makes this camera's background transparent. It is added after camGame
  // and would otherwise cover the preview.
  camOther->bgColor &= 0x00FFFFFFu;
  FlxG::cameras->reset(camGame);
  FlxG::cameras->add(camOther);
  // Objects that name no camera draw on the texts' camera alone.
  FlxG::cameras->setDefaultDrawTarget(camGame, false);

  mainGroup = make<FlxSpriteGroup>();
  mainGroup->set_cameras(portraitCameraList(camGame));
  hudGroup = make<FlxSpriteGroup>();
  hudGroup->set_cameras(portraitCameraList(camGame));
  add(mainGroup);
  add(hudGroup);

  character = make<DialogueCharacter>();
  character->scrollFactor->set(0, 0);
  mainGroup->add(character);

  auto makeGhost = [this](uint32_t colour) {
    Ref<DialogueCharacter> ghost = make<DialogueCharacter>();
    ghost->set_alpha(0);
    ghost->set_color(colour);
    ghost->isGhost = true;
    ghost->jsonFile = character->jsonFile;
    ghost->set_cameras(portraitCameraList(camGame));
    // The ghosts are added to the state and not to mainGroup, so that changeTab can fade the
    // portrait out while they stay visible. The price is that update must copy the portrait's
    // position to them each frame.
    add(ghost);
    return ghost;
  };
  ghostLoop = makeGhost(0xFFFF0000u);
  ghostIdle = makeGhost(0xFF0000FFu);

  box = make<FlxSprite>(70, 370);
  if (Ref<FlxAtlasFrames> frames = Paths::getSparrowAtlas("speech_bubble")) box->set_frames(frames);
  box->scrollFactor->set(0, 0);
  box->set_antialiasing(ClientPrefs::globalAntialiasing);
  box->animation->addByPrefix("normal", "speech bubble normal", 24);
  box->animation->addByPrefix("center", "speech bubble middle", 24);
  box->animation->play("normal", true);
  // The hitbox is updated after the resize so that it matches the bubble's size at nine tenths.
  box->setGraphicSize(toInt32(box->get_width() * 0.9));
  box->updateHitbox();
  hudGroup->add(box);

  const std::string font = Paths::font("vcr.ttf");
  auto makeText = [&](double x, double y, double width, const std::string& words, int32_t size,
                      const char* alignment) {
    Ref<FlxText> text = make<FlxText>(x, y, width, words);
    text->setFormat(font, size, 0xFFFFFFFFu, std::string(alignment), FlxTextBorderStyle::OUTLINE, 0xFF000000u);
    text->scrollFactor->set(0, 0);
    return text;
  };
  tipText = makeText(10, 10, FlxG::width - 20, TIP_TEXT_MAIN, 16, "right");
  tipText->set_cameras(portraitCameraList(camOther));
  add(tipText);
  // The texts at the left start below the frame-rate counter while it is
  // shown.
  const double down = counter_area::clearY(10, 11, 10) - 10;
  offsetLoopText = makeText(10, 10 + down, 0, "", 32, "left");
  offsetLoopText->set_cameras(portraitCameraList(camOther));
  add(offsetLoopText);
  offsetLoopText->set_visible(false);
  offsetIdleText = makeText(10, 46 + down, 0, "", 32, "left");
  offsetIdleText->set_cameras(portraitCameraList(camOther));
  add(offsetIdleText);
  offsetIdleText->set_visible(false);
  animText = makeText(10, 22 + down, FlxG::width - 20, "", 24, "left");
  add(animText);
  statusText = makeText(10, FlxG::height - 30, 880, "", 16, "left");
  add(statusText);

  reloadCharacter();
  updateTextBox();
  reloadText();
  addEditorBox();
  if (FlxG::get_mouse()) FlxG::get_mouse()->set_visible(true);
  // This ticks the checkbox for the record's side, so it follows addEditorBox. It also reloads the
  // portrait and the bubble once more.
  updateCharTypeBox();
  MusicBeatState::create();
}

void DialogueCharacterEditorState::destroy() {
  _file.close();
  MusicBeatState::destroy();
}

// ---- preview

void DialogueCharacterEditorState::reloadCharacter() {
  if (!character) return;
  const Dynamic imageValue = record().get("image");
  const std::string image = imageValue.isString() ? imageValue.asString() : std::string();
  Ref<FlxAtlasFrames> frames;
  if (portraitImageConfined(image)) frames = Paths::getSparrowAtlas("dialogue/" + image);
  // A missing atlas does not end the reload. The empty frames are still handed on below, so the
  // previous picture does not linger under the new name.
  if (!frames) {
    BT_TRACE("DialogueCharacterEditorState: no atlas for the image \"" + image + "\"; the portrait shows nothing");
    setStatus(image.empty() ? std::string("The portrait names no image.")
                            : "No picture for the image \"" + image + "\" in images/dialogue/.");
  }
  const double scale = recordNumber(record().get("scale"));
  // The ghosts get the same frames, record and size as the portrait. If one were left out, offsets
  // judged by eye against it would be wrong.
  for (DialogueCharacter* sprite : {character.get(), ghostLoop.get(), ghostIdle.get()}) {
    if (!sprite) continue;
    sprite->set_frames(frames);
    sprite->jsonFile = character->jsonFile;
    sprite->reloadAnimations();
    const double size = std::floor(sprite->get_width() * DialogueCharacter::DEFAULT_SCALE * scale);
    // The bounds keep the cast within int32 and skip useless sizes. A missing scale reads as 0,
    // gives size 0 and so leaves setGraphicSize uncalled.
    if (size >= 1 && size <= 1 << 20) sprite->setGraphicSize(static_cast<int32_t>(size));
    sprite->updateHitbox();
  }

  const std::string pos = dialoguePos();
  double x = DialogueBoxMorva::LEFT_CHAR_X;
  double y = DialogueBoxMorva::DEFAULT_CHAR_Y;
  const double width = character->get_width();
  // Uses the width after scaling, so this must follow the loop above. On a 1280 pixel wide game a
  // 400 pixel portrait starts at 640 - 200 = 440.
  if (pos == "center") x = FlxG::width / 2.0 - width / 2;
  else if (pos == "right") x = FlxG::width - width + DialogueBoxMorva::RIGHT_CHAR_X;
  const Dynamic position = record().get("position");
  // The group's position is added because a member's x and y are world coordinates. Without it, a
  // reload after panning would put the portrait back at the unpanned spot.
  character->set_x(x + recordNumber(position.at(0)) + mainGroup->get_x());
  character->set_y(y + recordNumber(position.at(1)) + mainGroup->get_y());

  // Each reload returns to the first animation, since the list may have changed and an old index
  // could point past its end.
  curAnim = 0;
  if (animationCount() > 0) {
    const std::string first = animNameAt(0);
    character->playAnim(first);
    curSelectedAnim = first;
    playGhosts(first);
    showOffsets(animationAt(0));
  }
  if (animText) animText->set_text(animationText());
  // The state says which editor is open, never what is typed into it.
  DiscordClient::changePresence("Dialogue Character Editor", std::string("Editing a dialogue portrait"));
}

void DialogueCharacterEditorState::playGhosts(const std::string& name) {
  if (ghostLoop) ghostLoop->playAnim(name);
  // The second argument picks the resting form of the animation, as in update once the line is
  // complete. One ghost thus shows the talking pose and the other the idle pose of the same entry.
  if (ghostIdle) ghostIdle->playAnim(name, true);
}

void DialogueCharacterEditorState::showOffsets(const Dynamic& entry) {
  if (offsetLoopText) offsetLoopText->set_text("Loop: " + portraitPrinted(entry.get("loop_offsets")));
  if (offsetIdleText) offsetIdleText->set_text("Idle: " + portraitPrinted(entry.get("idle_offsets")));
}

std::string DialogueCharacterEditorState::animationText() {
  const int32_t count = animationCount();
  if (count == 0) return "Animation: none (0 / 0) - Add one in the Animations tab";
  // Count is at least 1 here. With 0 the upper bound would be -1, below the lower one, which
  // std::clamp does not allow. Index 2 of 5 prints as "(3 / 5)".
  const int32_t shown = std::clamp(curAnim, 0, count - 1);
  return "Animation: " + animNameAt(shown) + " (" + std::to_string(shown + 1) + " / " + std::to_string(count) +
         ") - Press W or S to scroll";
}

void DialogueCharacterEditorState::updateTextBox() {
  if (!box) return;
  // The flip is cleared first because only the left side sets it. Otherwise the bubble would stay
  // mirrored after switching from left to another side.
  box->set_flipX(false);
  const std::string pos = dialoguePos();
  if (pos == "left") {
    box->animation->play("normal", true);
    box->set_flipX(true);
  } else if (pos == "center") {
    box->animation->play("center", true);
  } else {
    box->animation->play("normal", true);
  }
  DialogueBoxMorva::updateBoxOffsets(box.get());
}

void DialogueCharacterEditorState::reloadText() {
  if (daText) {
    // The member is emptied before the old text is taken apart, so nothing can reach a
    // half-destroyed object through daText. Its timer is stopped first so that it cannot fire
    // during the removal.
    Ref<Alphabet> old = std::exchange(daText, nullptr);
    old->killTheTimer();
    old->kill();
    hudGroup->remove(old.get(), true);
    old->destroy();
  }
  // A new line starts typing from the beginning, which also makes the portrait talk again, since
  // update follows finishedText.
  daText = make<Alphabet>(0, 0, DEFAULT_TEXT, false, true, 0.05, 0.7);
  daText->setPosition(DialogueBoxMorva::DEFAULT_TEXT_X, DialogueBoxMorva::DEFAULT_TEXT_Y);
  hudGroup->add(daText);
}

void DialogueCharacterEditorState::updateCharTypeBox() {
  // All three are cleared before one is ticked, so at most one side is checked. A side the record
  // does not name properly leaves them all empty.
  for (FlxUICheckBox* side : {leftCheckbox.get(), centerCheckbox.get(), rightCheckbox.get()})
    if (side) side->set_checked(false);
  const std::string pos = dialoguePos();
  if (pos == "center" && centerCheckbox) centerCheckbox->set_checked(true);
  else if (pos == "left" && leftCheckbox) leftCheckbox->set_checked(true);
  else if (pos == "right" && rightCheckbox) rightCheckbox->set_checked(true);
  reloadCharacter();
  updateTextBox();
}

void DialogueCharacterEditorState::setStatus(const std::string& message) {
  BT_TRACE("DialogueCharacterEditorState: " + message);
  // The text may not exist yet, in which case the message only goes to the trace.
  if (statusText) statusText->set_text(message);
}

// ---- keys

FlxUIInputText* DialogueCharacterEditorState::focusedField() const {
  for (const Ref<FlxUIInputText>& field : blockPressWhileTypingOn)
    if (field && field->get_hasFocus()) return field.get();
  return nullptr;
}

bool DialogueCharacterEditorState::stepperFieldFocused() const {
  // The steppers keep their text field inside them, so their focus is looked up separately. update
  // blocks the shortcuts for these fields too, but its Control+V paste only serves the fields
  // found by focusedField.
  for (const Ref<FlxUINumericStepper>& stepper : {scaleStepper, xStepper, yStepper})
    if (auto* field = stepper ? dynamic_cast<FlxInputText*>(stepper->text_field.get()) : nullptr)
      if (field->get_hasFocus()) return true;
  return false;
}

bool DialogueCharacterEditorState::listOpen() const {
  return animationDropDown && animationDropDown->dropPanel && animationDropDown->dropPanel->get_visible();
}

void DialogueCharacterEditorState::applyGhostMode() {
  if (!ghostLoop || !ghostIdle) return;
  // Mode 0 shows both ghosts at 0.6, mode 1 only the idle one and mode 2 only the looping one,
  // each alone at full alpha.
  ghostLoop->set_visible(currentGhosts != 1);
  ghostLoop->set_alpha(currentGhosts == 2 ? 1 : 0.6);
  ghostIdle->set_visible(currentGhosts != 2);
  ghostIdle->set_alpha(currentGhosts == 1 ? 1 : 0.6);
}

void DialogueCharacterEditorState::changeTab(const std::string& tab) {
  if (tab == "Animations") {
    // The groups are hidden through alpha and not through visible, because the H key owns
    // hudGroup's visible flag and its setting should survive a visit to this tab.
    hudGroup->set_alpha(0);
    mainGroup->set_alpha(0);
    ghostLoop->set_alpha(0.6);
    ghostIdle->set_alpha(0.6);
    tipText->set_text(TIP_TEXT_OFFSET);
    offsetLoopText->set_visible(true);
    offsetIdleText->set_visible(true);
    animText->set_visible(false);
    // Back to the first ghost mode, both ghosts shown, whatever mode the tab
    // was left in.
    currentGhosts = 0;
    applyGhostMode();
  } else {
    hudGroup->set_alpha(1);
    mainGroup->set_alpha(1);
    ghostLoop->set_alpha(0);
    ghostIdle->set_alpha(0);
    tipText->set_text(TIP_TEXT_MAIN);
    offsetLoopText->set_visible(false);
    offsetIdleText->set_visible(false);
    animText->set_visible(true);
    updateTextBox();
    reloadText();
    const int32_t count = animationCount();
    // The list may have changed while the other tab was open. With 3 animations left, an index of
    // 3 goes back to 0, and a negative one goes to the last.
    if (curAnim < 0) curAnim = count - 1;
    else if (curAnim >= count) curAnim = 0;
    if (count > 0) character->playAnim(animNameAt(curAnim));
    animText->set_text(animationText());
  }
  // update calls this when the tab differs from lastTab, so storing it here keeps the switch from
  // running again every frame.
  lastTab = tab;
  currentGhosts = 0;
}

void DialogueCharacterEditorState::update(double elapsed) {
  // The flag is set when Escape leaves the editor. From then on no shortcut runs, so Escape cannot
  // ask for the switch twice.
  if (transitioning) {
    MusicBeatState::update(elapsed);
    return;
  }

  // The portrait talks while the line types and rests once it is complete
  // (an expression removed meanwhile is left as it is).
  if (FlxAnimation* current = character ? character->animation->get_curAnim() : nullptr) {
    if (daText && daText->finishedText) {
      // Only a looping animation is swapped for its resting form, so the swap happens once and the
      // resting form is not started over each frame.
      if (character->animationIsLoop() && character->dialogueAnimations.count(current->name.value_or("")))
        character->playAnim(current->name, true);
    } else if (current->finished) {
      current->restart();
    }
  }

  // While text is typed the shortcuts below must not run, or letters such as J and R would pan or
  // reset the view. The volume keys are silenced for the same reason.
  if (FlxUIInputText* field = focusedField(); field || stepperFieldFocused()) {
    if (FlxG::sound) {
      editor_typing::silenceVolumeKeys();
    }
    // Control+V pastes at the caret and counts as typing.
    if (field && portraitHeld(FlxKey::CONTROL) && portraitPressed(FlxKey::V) && pasteIntoField(*field))
      getEvent(FlxUIInputText::CHANGE_EVENT, Dynamic(static_cast<Object*>(field)), Dynamic(field->get_text()), nullptr);
    if (field && portraitPressed(FlxKey::ENTER)) field->set_hasFocus(false);
    MusicBeatState::update(elapsed);
    return;
  }
  // An open animation list also holds back the shortcuts, while the base update still runs so that
  // the list can respond.
  if (listOpen()) {
    MusicBeatState::update(elapsed);
    return;
  }
  if (FlxG::sound) {
    editor_typing::restoreVolumeKeys();
  }

  const std::string tab = UI_mainbox ? UI_mainbox->get_selected_tab_id().value_or("") : std::string();
  if (portraitPressed(FlxKey::SPACE) && tab == "Character") {
    // curAnim is clamped because entries may have been removed since it was set.
    if (animationCount() > 0) character->playAnim(animNameAt(std::clamp(curAnim, 0, animationCount() - 1)));
    updateTextBox();
    reloadText();
  }

  const bool shift = portraitHeld(FlxKey::SHIFT);
  // Speed is in pixels per second times the frame time, so panning does not depend on the frame
  // rate. A frame of 1/60 second moves 5 pixels, or 20 with Shift.
  const double speed = (shift ? 1200 : 300) * elapsed;
  const double step = shift ? 10 : 1;
  // The group moves against the direction of the key: J pushes the portrait right, which looks
  // like the camera going left.
  if (portraitHeld(FlxKey::J)) mainGroup->set_x(mainGroup->get_x() + speed);
  if (portraitHeld(FlxKey::I)) mainGroup->set_y(mainGroup->get_y() + speed);
  if (portraitHeld(FlxKey::L)) mainGroup->set_x(mainGroup->get_x() - speed);
  if (portraitHeld(FlxKey::K)) mainGroup->set_y(mainGroup->get_y() - speed);

  // The count test comes first because indexing a map with an unknown name would add an empty
  // entry under it.
  if (tab == "Animations" && curSelectedAnim && character->dialogueAnimations.count(*curSelectedAnim)) {
    Dynamic entry = character->dialogueAnimations[*curSelectedAnim];
    struct OffsetKey {
      int32_t key;
      const char* list;
      int32_t index;
      double sign;
    };
    // A sprite's offset is subtracted from its position when drawn, so the left and up keys add
    // and the right and down keys subtract.
    static constexpr OffsetKey kKeys[] = {
        {FlxKey::A, "loop_offsets", 0, 1},    {FlxKey::W, "loop_offsets", 1, 1},  {FlxKey::D, "loop_offsets", 0, -1},
        {FlxKey::S, "loop_offsets", 1, -1},   {FlxKey::LEFT, "idle_offsets", 0, 1}, {FlxKey::UP, "idle_offsets", 1, 1},
        {FlxKey::RIGHT, "idle_offsets", 0, -1}, {FlxKey::DOWN, "idle_offsets", 1, -1}};
    bool moved = false;
    for (const OffsetKey& k : kKeys) {
      // Counts presses and not held keys, so each press is one exact step. From [0,0], Shift with
      // the right arrow gives idle offsets of [-10,0].
      if (!portraitPressed(k.key)) continue;
      Dynamic list = portraitPair(entry, k.list);
      list.setAt(k.index, portraitNumberValue(list.at(k.index).asNumber() + k.sign * step));
      moved = true;
    }
    if (moved) {
      // Both lists are completed even if only one was moved, since the ghosts below read two
      // numbers from each.
      const Dynamic loop = portraitPair(entry, "loop_offsets");
      const Dynamic idle = portraitPair(entry, "idle_offsets");
      showOffsets(entry);
      // The ghosts take the new offsets directly, so the move is visible at once without replaying
      // the animation.
      ghostLoop->offset->set(loop.at(0).asNumber(), loop.at(1).asNumber());
      ghostIdle->offset->set(idle.at(0).asNumber(), idle.at(1).asNumber());
    }
  }

  if (portraitHeld(FlxKey::Q) && camGame->get_zoom() > 0.1) {
    // The step is a share of the current zoom, so zooming looks even at any level. From 1, a frame
    // of 1/60 second gives about 0.983, and the range is held to 0.1 to 1.
    camGame->set_zoom(std::max(0.1, camGame->get_zoom() - camGame->get_zoom() * elapsed));
  }
  if (portraitHeld(FlxKey::E) && camGame->get_zoom() < 1) {
    camGame->set_zoom(std::min(1.0, camGame->get_zoom() + camGame->get_zoom() * elapsed));
  }

  if (portraitPressed(FlxKey::H)) {
    if (tab == "Animations") {
      currentGhosts = (currentGhosts + 1) % 3;
      applyGhostMode();
    } else {
      hudGroup->set_visible(!hudGroup->get_visible());
    }
  }
  if (portraitPressed(FlxKey::R)) {
    camGame->set_zoom(1);
    // Moving the group carries the portrait with it, and the lines at the end of update bring the
    // ghosts and the bubble along in the same frame.
    mainGroup->setPosition(0, 0);
    hudGroup->set_visible(true);
  }

  if (tab != lastTab) changeTab(tab);

  if (tab == "Character") {
    bool scrolled = false;
    for (const auto& [key, change] : {std::pair{FlxKey::W, -1}, std::pair{FlxKey::S, 1}}) {
      if (!portraitPressed(key)) continue;
      scrolled = true;
      const int32_t count = animationCount();
      if (count == 0) continue;
      // In C++ the remainder of a negative number is negative, hence the added count. With 5
      // animations, W at index 0 gives (-1 + 5) % 5 = 4, and S at index 4 gives 0.
      curAnim = ((curAnim + change) % count + count) % count;
      const std::string name = animNameAt(curAnim);
      // An entry that has not been loaded is still counted and named in the text, but the portrait
      // keeps its present animation. Once the line is complete the resting form is played.
      if (character->dialogueAnimations.count(name)) character->playAnim(name, daText && daText->finishedText);
    }
    if (scrolled) animText->set_text(animationText());
  }

  if (portraitPressed(FlxKey::ESCAPE)) {
    // Back to the editor menu with its music; from the next frame only the
    // base frame runs until the switch.
    MasterEditorMenu::backFromEditor();
    transitioning = true;
  }

  // Runs after panning, reset and tab changes and before the base update, so that the ghosts and
  // the bubble do not trail the portrait by a frame.
  for (DialogueCharacter* ghost : {ghostLoop.get(), ghostIdle.get()}) ghost->setPosition(character->get_x(), character->get_y());
  hudGroup->setPosition(mainGroup->get_x(), mainGroup->get_y());
  MusicBeatState::update(elapsed);
}
