/*
 * Runs the screen on which a character's animations, offsets and camera point are adjusted by eye.
 * `create` sets up three cameras and the layers, has `loadChar` build the character with a ghost
 * copy, and then adds the on-screen texts and the tabbed panels. `update` sends the keyboard
 * either to a focused text field or to the editor's shortcuts, which change the current entry of
 * `animationsArray`. An offset is kept in that entry and also in both characters, so an edit
 * writes all three and then calls `genBoyOffsets` to redraw the list.
 */
#include "source/editors/EditorTyping.h"
#include "source/editors/CharacterEditorState.h"

#include <algorithm>
#include <cmath>

#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/FlxObject.h"
#include "engine/FlxSprite.h"
#include "engine/addons/ui/FlxUI9SliceSprite.h"
#include "engine/addons/ui/FlxUIButton.h"
#include "engine/addons/ui/FlxUICheckBox.h"
#include "engine/addons/ui/FlxUIInputText.h"
#include "engine/addons/ui/FlxUINumericStepper.h"
#include "engine/addons/ui/FlxUITabMenu.h"
#include "engine/addons/ui/FlxUIText.h"
#include "engine/animation/FlxAnimation.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/graphics/FlxGraphic.h"
#include "engine/graphics/frames/FlxAtlasFrames.h"
#include "engine/input/FlxInputState.h"
#include "engine/input/keyboard/FlxKey.h"
#include "engine/input/keyboard/FlxKeyboard.h"
#include "engine/input/mouse/FlxMouse.h"
#include "engine/math/FlxPoint.h"
#include "engine/system/FlxSound.h"
#include "engine/system/debug/DebugGraphics.h"
#include "engine/system/frontEnds/CameraFrontEnd.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "engine/text/FlxText.h"
#include "platform/Sound.h"
#include "platform/fs/FileSystem.h"
#include "runtime/Convert.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"
#include "source/core/ClientPrefs.h"
#include "source/core/Paths.h"
#include "source/editors/ClipboardAdd.h"
#include "source/editors/FlxUIDropDownMenuCustom.h"
#include "source/editors/MasterEditorMenu.h"
#include "source/objects/BGSprite.h"
#include "source/objects/Character.h"
#include "source/objects/HealthIcon.h"
#include "source/play/PlayState.h"
#include "source/presence/DiscordClient.h"
#include "source/screens/CharacterEditorOpening.h"
#include "source/screens/CounterArea.h"
#include "source/screens/ScreenDirectory.h"

BT_REFLECT(CharacterEditorState, "editors.CharacterEditorState") {
  // (character id, back to the song screen on Escape), as the editor menu
  // and the song screen open it.
  c.factory([](Args a) {
    // Without arguments this opens the fallback character and returns to the song screen.
    return make<CharacterEditorState>(argOr(a, 0, std::string(kFallbackCharacter)), argOr(a, 1, true));
  });
}

namespace {

// Each call makes a separate list, so objects on the same camera do not share one.
FlxCameraListRef onCamera(const Ref<FlxCamera>& camera) { return std::make_shared<FlxCameraList>(FlxCameraList{camera}); }

// Kills, removes and destroys every member of a group, last first.
template <class T>
void emptyCharEditorGroup(FlxTypedGroup<T>& group) {
  // Testing before the decrement lets the unsigned index stop at zero and handles an empty group.
  // The local reference keeps a member alive through its own `destroy`, and the slots are emptied
  // only after the loop.
  for (size_t i = group.members.size(); i-- > 0;) {
    Ref<FlxBasic> member = group.members[i];
    if (!member) continue;
    member->kill();
    member->destroy();
  }
  group.clear();
}

// With no keyboard present each key reads as not pressed, so callers need no check.
bool charEditorKey(int32_t key, int32_t state) { return FlxG::keys && FlxG::keys->checkStatus(key, state); }

// Adds one entry of the animation list to a character's controller.
void addCharEntryAnimation(Character& character, const CharacterAnimationEntry& entry) {
  if (!character.animation) return;
  // An entry with indices plays just those frames of its prefix, in that order; an empty list
  // means all the frames found under the prefix.
  if (!entry.indices.empty()) {
    character.animation->addByIndices(entry.anim, entry.name, entry.indices, "", entry.fps, entry.loop);
  } else {
    character.animation->addByPrefix(entry.anim, entry.name, entry.fps, entry.loop);
  }
}

}  // namespace

// Built once and shared. `create` works out the text positions from the number of lines, so a line
// can be added here alone.
const std::vector<std::string>& CharacterEditorState::helpLines() {
  static const std::vector<std::string> lines{"E/Q - Camera Zoom In/Out",
                                              "R - Reset Camera Zoom",
                                              "JKLI - Move Camera",
                                              "W/S - Previous/Next Animation",
                                              "Space - Play Animation",
                                              "Arrow Keys - Move Character Offset",
                                              "T - Reset Current Offset",
                                              "Hold Shift to Move 10x faster"};
  return lines;
}

CharacterEditorState::CharacterEditorState(const std::string& daAnim_, bool goToPlayState_)
    : MusicBeatState(nullptr, nullptr), daAnim(daAnim_), goToPlayState(goToPlayState_) {
  TemplateCharacter = templateText();
}

CharacterEditorState::~CharacterEditorState() = default;

// A prefix test: `rfind` from position 0 can match only at the start, so "bf-pixel" opens as a
// player while "my-bf" does not.
bool CharacterEditorState::opensAsPlayer(const std::string& id) { return id.rfind("bf", 0) == 0; }

void CharacterEditorState::initClass() {
  CharacterEditorOpening::reset();
  ScreenDirectory::set(ScreenId::CharacterEditor, [] {
    Ref<FlxState> editor =
        make<CharacterEditorState>(CharacterEditorOpening::character, CharacterEditorOpening::returnToSong);
    // The request is consumed once the editor has copied it, so a later opening does not inherit
    // this character or its way back.
    CharacterEditorOpening::reset();
    return editor;
  });
}

void CharacterEditorState::shutdownClass() {
  // Takes the opener out of the directory and drops any request that was still waiting.
  ScreenDirectory::set(ScreenId::CharacterEditor, nullptr);
  CharacterEditorOpening::reset();
}

// ---- set-up

void CharacterEditorState::create() {
  // The cameras draw in the order they are added: the scene, then the offset list and help, then
  // the panels. The latter two have a clear background so that the scene shows through, and the
  // false keeps them from being default cameras, so objects meant for them must be given their
  // camera explicitly.
  camEditor = make<FlxCamera>();
  camHUD = make<FlxCamera>();
  camMenu = make<FlxCamera>();
  camHUD->bgColor = 0;
  camMenu->bgColor = 0;
  FlxG::cameras->reset(camEditor);
  FlxG::cameras->add(camHUD, false);
  FlxG::cameras->add(camMenu, false);

  // Backdrops are added before the characters and so lie behind them. Both groups must exist
  // before `loadChar`, which empties and refills them.
  bgLayer = make<FlxTypedGroup<FlxSprite>>();
  add(bgLayer);
  charLayer = make<FlxTypedGroup<Character>>();
  add(charLayer);

  // Marks where the song's camera would look for this character. It is made before `loadChar`
  // because that call ends by positioning it.
  cameraFollowPointer = make<FlxSprite>();
  cameraFollowPointer->loadGraphic(FlxGraphic::fromClass(&GraphicCursorCross::staticClass()));
  cameraFollowPointer->setGraphicSize(40, 40);
  cameraFollowPointer->updateHitbox();
  cameraFollowPointer->set_color(0xFFFFFFFF);
  add(cameraFollowPointer);

  // The button's callback holds the editor weakly, so the button does not keep its own screen
  // alive, and a click after the screen is gone does nothing.
  Weak<CharacterEditorState> self(this);
  changeBGbutton = make<FlxUIButton>(FlxG::width - 360, 25, std::string(), [self] {
    if (CharacterEditorState* e = self.get()) {
      e->onPixelBG = !e->onPixelBG;
      e->reloadBGs();
    }
  });
  changeBGbutton->set_cameras(onCamera(camMenu));

  // `loadChar` asks whether this is an opponent, hence the negation. The false skips the offset
  // list, whose text group is not made yet; `genBoyOffsets` is called further down instead.
  loadChar(!opensAsPlayer(daAnim), false);

  healthBarBG = make<FlxSprite>(30, FlxG::height - 75);
  healthBarBG->loadGraphic(Paths::image("healthBar"));
  healthBarBG->scrollFactor->set(0, 0);
  // The bar's picture is a frame with a clear middle: a white fill inside
  // it, 4 pixels in as the song's bar sits, carries the character's colour.
  healthBarFill = make<FlxSprite>(healthBarBG->get_x() + 4, healthBarBG->get_y() + 4);
  // Taking 8 from each dimension leaves the 4-pixel margin on both sides. The lower bound of 1
  // keeps the fill a valid size when the bar's picture is tiny or could not be loaded.
  healthBarFill->makeGraphic(std::max(1, static_cast<int32_t>(healthBarBG->get_width()) - 8),
                             std::max(1, static_cast<int32_t>(healthBarBG->get_height()) - 8), 0xFFFFFFFF);
  healthBarFill->scrollFactor->set(0, 0);
  // Added before the frame picture, so the frame is drawn over the fill's edges.
  add(healthBarFill);
  healthBarFill->set_cameras(onCamera(camHUD));
  add(healthBarBG);
  healthBarBG->set_cameras(onCamera(camHUD));

  // Needs `char_`, so it has to come after `loadChar`.
  leHealthIcon = make<HealthIcon>(char_->healthIcon, false);
  leHealthIcon->set_y(FlxG::height - 150);
  add(leHealthIcon);
  leHealthIcon->set_cameras(onCamera(camHUD));

  dumbTexts = make<FlxTypedGroup<FlxText>>();
  add(dumbTexts);
  dumbTexts->set_cameras(onCamera(camHUD));

  textAnim = make<FlxText>(300, 16);
  textAnim->setFormat(Paths::font("vcr.ttf"), 16, 0xFFFFFFFF, std::string("right"), FlxTextBorderStyle::OUTLINE,
                      0xFF000000);
  textAnim->set_borderSize(1);
  // Overrides the 16 given to `setFormat`; the animation name is shown at size 32.
  textAnim->set_size(32);
  textAnim->scrollFactor->set(0, 0);
  textAnim->set_cameras(onCamera(camHUD));
  add(textAnim);

  // Comes after both `dumbTexts` and `textAnim`, since it fills the first and shows or hides the
  // second.
  genBoyOffsets();

  // An almost pointlike object that the scene camera follows; the I, J, K and L keys move this,
  // not the camera.
  camFollow = make<FlxObject>(0, 0, 2, 2);
  camFollow->screenCenter();
  add(camFollow);

  // The help text: its lines with a blank line between two of them, as
  // many texts as lines, the last at the bottom of the screen.
  std::vector<std::string> pieces;
  const std::vector<std::string>& lines = helpLines();
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) pieces.push_back("\t\t");
    pieces.push_back(lines[i]);
  }
  // Eight help lines with seven spacers make 15 pieces, so count is 16. The first piece is placed
  // 15 + 16 * 16 = 271 pixels above the bottom edge and the last, at i = 14, 15 + 16 * 2 = 47
  // pixels above it.
  const double count = static_cast<double>(pieces.size() + 1);
  for (size_t i = 0; i < pieces.size(); ++i) {
    Ref<FlxText> help = make<FlxText>(FlxG::width - 320, FlxG::height - 15 - 16 * (count - static_cast<double>(i)), 300,
                                      pieces[i], 12);
    help->set_cameras(onCamera(camHUD));
    help->setFormat(std::nullopt, 12, 0xFFFFFFFF, std::string("right"), FlxTextBorderStyle::OUTLINE_FAST, 0xFF000000);
    help->scrollFactor->set(0, 0);
    help->set_borderSize(1);
    add(help);
  }

  statusText = make<FlxText>(10, FlxG::height - 200, 600, "", 16);
  statusText->setFormat(std::nullopt, 16, 0xFFFFFFFF, std::string("left"), FlxTextBorderStyle::OUTLINE, 0xFF000000);
  statusText->scrollFactor->set(0, 0);
  statusText->set_cameras(onCamera(camHUD));
  add(statusText);

  camEditor->follow(camFollow);

  // The name doubles as the label, so `showTabId` below has to use the text shown on the tab.
  auto tab = [](const char* name) { return Dynamic::record({{"name", Dynamic(name)}, {"label", Dynamic(name)}}); };
  UI_box = make<FlxUITabMenu>(nullptr, std::nullopt, std::vector<Dynamic>{tab("Settings")}, nullptr, true);
  UI_box->set_cameras(onCamera(camMenu));
  UI_box->resize(250, 120);
  UI_box->set_x(FlxG::width - 275);
  UI_box->set_y(25);
  UI_box->scrollFactor->set(0, 0);

  UI_characterbox = make<FlxUITabMenu>(nullptr, std::nullopt, std::vector<Dynamic>{tab("Character"), tab("Animations")}, nullptr,
                                           true);
  UI_characterbox->set_cameras(onCamera(camMenu));
  UI_characterbox->resize(350, 250);
  // The larger panel is 100 pixels wider than the settings box, so starting 100 further left lines
  // up their right edges, 25 pixels from the side of the screen.
  UI_characterbox->set_x(UI_box->get_x() - 100);
  UI_characterbox->set_y(UI_box->get_y() + UI_box->get_height());
  UI_characterbox->scrollFactor->set(0, 0);
  add(UI_characterbox);
  add(UI_box);
  // Added after the settings box so that the button is drawn on top of it.
  add(changeBGbutton);

  addSettingsUI();
  addCharacterUI();
  addAnimationsUI();
  UI_characterbox->showTabId(std::string("Character"));

  if (FlxG::get_mouse()) FlxG::get_mouse()->set_visible(true);
  // `loadChar` already made this call, but before the panels existed; it is repeated now that
  // there are widgets to fill.
  reloadCharacterOptions();
  MusicBeatState::create();
}

void CharacterEditorState::destroy() {
  // Closes the file dialog's state before the base class takes the screen apart.
  _file.close();
  MusicBeatState::destroy();
}

void CharacterEditorState::setStatus(const std::string& message) {
  // Traced as well as shown, so a message that arrives before `statusText` is made still leaves a
  // record.
  BT_TRACE("CharacterEditorState: " + message);
  if (statusText) statusText->set_text(message);
}

// ---- the frame

FlxUIInputText* CharacterEditorState::focusedField() const {
  // The fields `update` treats as typing targets. A new text field must be listed here, or letters
  // typed into it will also act as editor shortcuts.
  for (FlxUIInputText* field : {animationInputText.get(), imageInputText.get(), healthIconInputText.get(),
                                animationNameInputText.get(), animationIndicesInputText.get()})
    if (field && field->get_hasFocus()) return field;
  return nullptr;
}

void CharacterEditorState::update(double elapsed) {
  const int32_t count = char_ ? static_cast<int32_t>(char_->animationsArray.size()) : 0;
  if (textAnim && char_) {
    if (curAnim >= 0 && curAnim < count) {
      const std::string& anim = char_->animationsArray[static_cast<size_t>(curAnim)].anim;
      Ref<FlxAnimation> shown = char_->animation ? char_->animation->getByName(anim) : nullptr;
      // Set only when it changes: a frame of the editor allocates nothing.
      constexpr std::string_view kError = " (ERROR!)";
      // An animation that was never made and one that matched no frames are both marked, which
      // shows a wrong prefix or index list at once.
      const bool error = !shown || shown->get_numFrames() < 1;
      const std::string& now = textAnim->get_text();
      // Compares the two parts separately instead of joining them first. For "idle" the text shown
      // must have 4 + 9 = 13 characters, begin with "idle" and end with the error mark.
      const bool same = error ? now.size() == anim.size() + kError.size() && now.compare(0, anim.size(), anim) == 0 &&
                                    now.compare(anim.size(), kError.size(), kError) == 0
                              : now == anim;
      if (!same) textAnim->set_text(error ? anim + std::string(kError) : anim);
    } else if (!textAnim->get_text().empty()) {
      textAnim->set_text("");
    }
  }

  // Typing takes the whole frame: the branch returns before the shortcuts, so a W in a name does
  // not change the animation. The base update still has to run here for the field to receive its
  // keys.
  if (FlxUIInputText* field = focusedField()) {
    // A paste goes in at the caret and takes effect as typing would.
    if (charEditorKey(FlxKey::CONTROL, FlxInputState::PRESSED) && charEditorKey(FlxKey::V, FlxInputState::JUST_PRESSED) &&
        pasteIntoField(*field))
      getEvent(FlxUIInputText::CHANGE_EVENT, Dynamic(Ref<Object>(field)), Dynamic(), nullptr);
    // Enter only leaves the field. The shortcuts stay off until the next frame, so this press
    // cannot trigger one.
    if (charEditorKey(FlxKey::ENTER, FlxInputState::JUST_PRESSED)) field->set_hasFocus(false);
    if (FlxG::sound) {
      editor_typing::silenceVolumeKeys();
    }
    MusicBeatState::update(elapsed);
    return;
  }
  if (FlxG::sound) {
    // Undoes the silencing done while typing, on each frame without a focused field, so it does
    // not matter how the focus was lost.
    editor_typing::restoreVolumeKeys();
  }

  // While one of the drop-down lists is open the editor's keys wait, and
  // Escape closes that list instead of leaving (and losing the edits).
  FlxUIDropDownMenuCustom* openList = nullptr;
  for (FlxUIDropDownMenuCustom* list : {charDropDown.get(), animationDropDown.get(), ghostDropDown.get()})
    if (list && list->dropPanel && list->dropPanel->get_visible()) openList = list;
  if (openList && charEditorKey(FlxKey::ESCAPE, FlxInputState::JUST_PRESSED)) openList->showList(false);
  // `openList` stays set for the frame in which Escape closes the list, so the same press is not
  // also taken as leaving the editor.
  if (!openList) {
    if (charEditorKey(FlxKey::ESCAPE, FlxInputState::JUST_PRESSED)) {
      if (goToPlayState) {
        MusicBeatState::switchState(make<PlayState>());
      } else {
        MasterEditorMenu::backFromEditor();
      }
      if (FlxG::get_mouse()) FlxG::get_mouse()->set_visible(false);
      // Leaves before the character and ghost are touched again and before the base update, as a
      // change of screen has been requested.
      return;
    }
    if (camEditor) {
      if (charEditorKey(FlxKey::R, FlxInputState::JUST_PRESSED)) camEditor->set_zoom(1);
      if (charEditorKey(FlxKey::E, FlxInputState::PRESSED) && camEditor->get_zoom() < 3) {
        const double zoom = camEditor->get_zoom();
        // The step grows with the zoom, so zooming feels even at each level: at zoom 2 and 0.02
        // seconds it adds 0.04. The clamp stops a long frame from overshooting 3, and the one
        // below does the same at 0.1.
        camEditor->set_zoom(std::min(3.0, zoom + elapsed * zoom));
      }
      if (charEditorKey(FlxKey::Q, FlxInputState::PRESSED) && camEditor->get_zoom() > 0.1) {
        const double zoom = camEditor->get_zoom();
        camEditor->set_zoom(std::max(0.1, zoom - elapsed * zoom));
      }
    }
    if (camFollow) {
      const double step = elapsed * 500 * (charEditorKey(FlxKey::SHIFT, FlxInputState::PRESSED) ? 4 : 1);
      if (charEditorKey(FlxKey::I, FlxInputState::PRESSED)) camFollow->set_y(camFollow->get_y() - step);
      else if (charEditorKey(FlxKey::K, FlxInputState::PRESSED)) camFollow->set_y(camFollow->get_y() + step);
      if (charEditorKey(FlxKey::J, FlxInputState::PRESSED)) camFollow->set_x(camFollow->get_x() - step);
      else if (charEditorKey(FlxKey::L, FlxInputState::PRESSED)) camFollow->set_x(camFollow->get_x() + step);
    }
    if (char_ && !char_->animationsArray.empty()) {
      const int32_t n = static_cast<int32_t>(char_->animationsArray.size());
      const bool w = charEditorKey(FlxKey::W, FlxInputState::JUST_PRESSED);
      const bool s = charEditorKey(FlxKey::S, FlxInputState::JUST_PRESSED);
      if (w) --curAnim;
      if (s) ++curAnim;
      // Wraps at both ends: with 5 animations, W at 0 gives -1 and then 4, and S at 4 gives 5 and
      // then 0. This runs on frames without a key press too, so an index left too high by a
      // shortened list is brought back to 0 before it is used below.
      if (curAnim < 0) curAnim = n - 1;
      if (curAnim >= n) curAnim = 0;
      if (w || s || charEditorKey(FlxKey::SPACE, FlxInputState::JUST_PRESSED)) {
        char_->playAnim(char_->animationsArray[static_cast<size_t>(curAnim)].anim, true);
        genBoyOffsets();
      }
      if (charEditorKey(FlxKey::T, FlxInputState::JUST_PRESSED)) {
        CharacterAnimationEntry& entry = char_->animationsArray[static_cast<size_t>(curAnim)];
        // The entry, the character and the ghost each hold the offset. Resetting only the
        // characters would bring the old value back when `reloadGhost` reads the entries again.
        entry.offsets = std::array<double, 2>{0, 0};
        char_->addOffset(entry.anim, 0, 0);
        ghostChar->addOffset(entry.anim, 0, 0);
        genBoyOffsets();
      }
      applyOffsetKeys(charEditorKey(FlxKey::SHIFT, FlxInputState::PRESSED));
    }
  }
  // Runs after the keys, so the ghost stays exactly under the character and differences in pose
  // come only from frames and offsets.
  if (ghostChar && char_) ghostChar->setPosition(char_->get_x(), char_->get_y());
  MusicBeatState::update(elapsed);
}

// The caller must have made sure that both characters exist and that `curAnim` is a valid index;
// `update` does so by wrapping it just before.
void CharacterEditorState::applyOffsetKeys(bool shift) {
  const double step = shift ? 10 : 1;
  struct Arrow {
    int32_t key;
    int axis;
    double sign;
  };
  // The signs look reversed because a sprite's offset is subtracted from its drawn position: Left
  // raises the x offset, which moves the picture left.
  static constexpr Arrow arrows[] = {{FlxKey::LEFT, 0, 1}, {FlxKey::RIGHT, 0, -1}, {FlxKey::UP, 1, 1}, {FlxKey::DOWN, 1, -1}};
  for (const Arrow& arrow : arrows) {
    if (!charEditorKey(arrow.key, FlxInputState::JUST_PRESSED)) continue;
    CharacterAnimationEntry& entry = char_->animationsArray[static_cast<size_t>(curAnim)];
    std::array<double, 2> pair = entry.offsets.value_or(std::array<double, 2>{0, 0});
    // Rounding puts an offset with a fraction back on whole pixels at the first press: 3.4 with
    // Left becomes 4.4 and is stored as 4. An entry without an offset starts from 0, 0.
    pair[static_cast<size_t>(arrow.axis)] = std::round(pair[static_cast<size_t>(arrow.axis)] + arrow.sign * step);
    entry.offsets = pair;
    char_->addOffset(entry.anim, pair[0], pair[1]);
    ghostChar->addOffset(entry.anim, pair[0], pair[1]);
    char_->playAnim(entry.anim, false);
    const std::string& shown = char_->currentAnimName();
    // The ghost is replayed only when it shows the same animation; one set to another pose for
    // comparison keeps it.
    if (!shown.empty() && shown == ghostChar->currentAnimName()) ghostChar->playAnim(shown, false);
    genBoyOffsets();
  }
}

// ---- the character and its ghost

void CharacterEditorState::placeCharacter() {
  // Moves the character to its own position within the editor's scene: a position of 10, 20 puts
  // it at `OFFSET_X` + 110, 20. The ghost is not moved here but copies the place in `update`.
  if (char_) char_->setPosition(char_->positionArray[0] + OFFSET_X + 100, char_->positionArray[1]);
}

// Replaces both characters with new ones for `daAnim`, destroying the old pair, so edits held only
// in the old character are lost. `isDad` is the opposite of the player flag that `Character`
// takes.
void CharacterEditorState::loadChar(bool isDad, bool blahBlahBlah) {
  emptyCharEditorGroup(*charLayer);
  ghostChar = make<Character>(0, 0, daAnim, !isDad);
  ghostChar->debugMode = true;
  ghostChar->set_alpha(0.6);
  char_ = make<Character>(0, 0, daAnim, !isDad);
  if (!char_->animationsArray.empty()) char_->playAnim(char_->animationsArray.front().anim, true);
  char_->debugMode = true;
  // The ghost is added first so that it is drawn behind the character being edited.
  charLayer->add(ghostChar);
  charLayer->add(char_);
  // The order matters from here on: the backdrops depend on the new character's side, and the
  // pointer is worked out from its midpoint, so the character must be in place first.
  placeCharacter();
  if (blahBlahBlah) genBoyOffsets();
  reloadCharacterOptions();
  reloadBGs();
  updatePointerPos();
}

void CharacterEditorState::reloadCharacterImage() {
  // The name and the entries are copied because setting new frames throws away the animations made
  // on the old ones; the loop below makes them again from the copy.
  const std::string playing = char_->currentAnimName();
  const std::vector<CharacterAnimationEntry> entries = char_->animationsArray;
  // An image that cannot be read leaves the frames shown (its loader has
  // said why); the animations are made again on them.
  Ref<FlxFramesCollection> frames = Character::framesFor(char_->imageFile);
  char_->set_frames(frames ? frames : Ref<FlxFramesCollection>(char_->get_frames()));
  for (const CharacterAnimationEntry& entry : entries) addCharEntryAnimation(*char_, entry);
  // A character without entries still gets an "idle" made from the fallback prefix, so there is
  // something to show.
  if (entries.empty()) char_->quickAnimAdd("idle", Character::kFallbackIdlePrefix);
  if (!playing.empty()) {
    char_->playAnim(playing, true);
  } else {
    char_->dance();
  }
  // The ghost's choice is cleared before `reloadGhost`, which reads an empty label as no ghost and
  // hides it.
  if (ghostDropDown) ghostDropDown->set_selectedLabel(std::string());
  reloadGhost();
}

void CharacterEditorState::reloadGhost() {
  if (!ghostChar || !char_) return;
  // Both characters use the same frames; the ghost's animations must then be made again from the
  // entries, as the character's were.
  ghostChar->set_frames(char_->get_frames());
  for (const CharacterAnimationEntry& entry : char_->animationsArray) {
    addCharEntryAnimation(*ghostChar, entry);
    if (entry.offsets) ghostChar->addOffset(entry.anim, (*entry.offsets)[0], (*entry.offsets)[1]);
  }
  char_->set_alpha(0.85);
  ghostChar->set_visible(true);
  // The ghost is off until an animation is picked for it. While it is on, the character is
  // slightly see-through at 0.85 so the two poses can be compared.
  if (!ghostDropDown || ghostDropDown->get_selectedLabel().value_or("").empty()) {
    ghostChar->set_visible(false);
    char_->set_alpha(1);
  }
  ghostChar->set_color(0xFF666688);
  ghostChar->set_antialiasing(char_->get_antialiasing());
  // The width is scaled as the character's file asks: 200 pixels at scale 1.5 become 300. The
  // clamp comes before the cast because converting a double beyond the range of int32_t is
  // undefined.
  ghostChar->setGraphicSize(static_cast<int32_t>(std::clamp(ghostChar->get_width() * char_->jsonScale, 0.0, 1e9)));
  ghostChar->updateHitbox();
}

void CharacterEditorState::updatePointerPos() {
  if (!char_ || !cameraFollowPointer) return;
  Ref<FlxPoint> mid = char_->getMidpoint();
  double x = mid->get_x();
  double y = mid->get_y();
  // The camera offset is mirrored for players. With a midpoint x of 400 and an offset of 20, an
  // opponent gives 400 + 150 + 20 = 570 and a player 400 - 100 - 20 = 280.
  if (!char_->isPlayer) {
    x += 150 + char_->cameraPosition[0];
  } else {
    x -= 100 + char_->cameraPosition[0];
  }
  // This equals y - 100 + offset: a midpoint of 300 with an offset of -30 gives 170.
  y -= 100 - char_->cameraPosition[1];
  // Moves from the pointer's centre to its corner, so that its middle lies on the computed point.
  x -= cameraFollowPointer->get_width() / 2;
  y -= cameraFollowPointer->get_height() / 2;
  cameraFollowPointer->setPosition(x, y);
}

// ---- backdrops

void CharacterEditorState::reloadBGs() {
  emptyCharEditorGroup(*bgLayer);
  const bool player = char_ && char_->isPlayer;
  if (!onPixelBG) {
    // Players get the scenery shifted left, so that they stand in its right part.
    const double shift = player ? 670 : 0;
    bgLayer->add(make<BGSprite>(std::string("stageback"), OFFSET_X - 600 - shift, -300, 0.9, 0.9));
    Ref<BGSprite> front = make<BGSprite>(std::string("stagefront"), OFFSET_X - 650 - shift, 500, 0.9, 0.9);
    front->setGraphicSize(static_cast<int32_t>(front->get_width() * 1.1));
    front->updateHitbox();
    bgLayer->add(front);
    if (changeBGbutton) changeBGbutton->getLabel()->set_text("Pixel BG");
    return;
  }
  const double shiftX = player ? 870 : 0;
  const double shiftY = player ? 220 : 0;
  const double base = OFFSET_X - 200 - shiftX;
  Ref<BGSprite> sky = make<BGSprite>(std::string("pixelweek/sky"), OFFSET_X - shiftX / 2 - 300, -shiftY, 0.1, 0.1);
  Ref<BGSprite> school = make<BGSprite>(std::string("pixelweek/school"), base, 6 - shiftY, 0.6, 0.9);
  Ref<BGSprite> street = make<BGSprite>(std::string("pixelweek/street"), base, -shiftY, 0.95, 0.95);
  Ref<FlxSprite> trees = make<FlxSprite>(base - 380, -800 - shiftY);
  // Without the atlas the sprite has no frames, so the animation below is guarded by the same
  // condition and the rest of the backdrop is still built.
  if (Ref<FlxAtlasFrames> atlas = Paths::getPackerAtlas("pixelweek/trees")) trees->set_frames(atlas);
  std::vector<int32_t> treeFrames;
  for (int32_t i = 0; i <= 18; ++i) treeFrames.push_back(i);
  if (trees->animation && trees->get_frames()) {
    trees->animation->add("treeLoop", treeFrames, 12, true);
    trees->animation->play(std::string("treeLoop"));
  }
  trees->scrollFactor->set(0.85, 0.85);
  // Read before any layer is resized. The sky's width sets the size of all three flat layers, so
  // they keep matching each other, and the trees are 1.4 times that.
  const int32_t w = static_cast<int32_t>(sky->get_width() * 6);
  for (FlxSprite* layer : {static_cast<FlxSprite*>(sky.get()), static_cast<FlxSprite*>(school.get()),
                           static_cast<FlxSprite*>(street.get())})
    layer->setGraphicSize(w);
  trees->setGraphicSize(static_cast<int32_t>(w * 1.4));
  for (FlxSprite* layer : {static_cast<FlxSprite*>(sky.get()), static_cast<FlxSprite*>(school.get()),
                           static_cast<FlxSprite*>(street.get()), trees.get()}) {
    // Smoothing is off so that the enlarged pixels keep hard edges. The hitbox is updated after
    // the resize so that size and origin agree with the new scale.
    layer->set_antialiasing(false);
    layer->updateHitbox();
  }
  // Added from back to front; the order of these calls is the drawing order.
  bgLayer->add(sky);
  bgLayer->add(school);
  bgLayer->add(street);
  bgLayer->add(trees);
  if (changeBGbutton) changeBGbutton->getLabel()->set_text("Regular BG");
}

// ---- offset list, character list, presence

void CharacterEditorState::genBoyOffsets() {
  // Rebuilds the whole list from the character's `animOffsets`, not from the entries, so a changed
  // offset must go through `addOffset` before this is called. It does nothing while the text group
  // or the character is missing.
  if (!dumbTexts || !char_) return;
  emptyCharEditorGroup(*dumbTexts);
  // The list starts below the frame-rate counter while it is shown.
  const double top = counter_area::clearY(10, 11, 20);
  // Rows are 18 pixels apart, so the third one starts at top + 36. A final count of 0 brings up
  // the error line.
  int32_t n = 0;
  for (const auto& [name, pair] : char_->animOffsets) {
    Ref<FlxText> text = make<FlxText>(10, top + 18 * n, 0,
                                      name + ": [" + floatToText(pair[0]) + "," + floatToText(pair[1]) + "]", 15);
    text->setFormat(std::nullopt, 16, 0xFFFFFFFF, std::string("center"), FlxTextBorderStyle::OUTLINE, 0xFF000000);
    text->scrollFactor->set(0, 0);
    text->set_borderSize(1);
    dumbTexts->add(text);
    text->set_cameras(onCamera(camHUD));
    ++n;
  }
  // Shown again each time, because an earlier call may have hidden it for a character without
  // offsets.
  if (textAnim) textAnim->set_visible(true);
  if (n == 0) {
    Ref<FlxText> text = make<FlxText>(10, top + 18, 0, "ERROR! No animations found.", 15);
    text->scrollFactor->set(0, 0);
    text->set_borderSize(1);
    dumbTexts->add(text);
    if (textAnim) textAnim->set_visible(false);
  }
}

void CharacterEditorState::reloadCharacterDropDown() {
  characterList.clear();
  // The shared mods folder comes first, then the selected mod, then the base files. An id found in
  // several of them is listed once, at its first place.
  std::vector<std::string> folders{Paths::mods("characters/")};
  if (!Paths::currentModDirectory.empty()) folders.push_back(Paths::mods(Paths::currentModDirectory + "/characters/"));
  folders.push_back(Paths::getPreloadPath("characters/"));
  for (const std::string& folder : folders) {
    // A folder that is refused or does not exist is passed over, so a mod without characters is no
    // error.
    std::optional<std::string> real = Paths::confine(folder);
    if (!real || !platform::FileSystem::isDirectory(*real)) continue;
    for (const std::string& entry : platform::FileSystem::readDirectory(*real)) {
      // Demands at least one character before the extension: "bf.json" has 7 characters and gives
      // the 2-letter id "bf", while a file named just ".json" is left out.
      if (entry.size() <= 5 || entry.compare(entry.size() - 5, 5, ".json") != 0) continue;
      if (platform::FileSystem::isDirectory(platform::FileSystem::join(*real, entry))) continue;
      const std::string id = entry.substr(0, entry.size() - 5);
      if (std::find(characterList.begin(), characterList.end(), id) == characterList.end()) characterList.push_back(id);
    }
  }
  // `characterList` is refreshed even when the drop-down has not been made yet.
  if (!charDropDown) return;
  charDropDown->setData(FlxUIDropDownMenuCustom::makeStrIdLabelArray(characterList, true));
  charDropDown->set_selectedLabel(daAnim);
}

void CharacterEditorState::updatePresence() {
  // The icon's name goes along once the icon exists; before that, none is given.
  DiscordClient::changePresence("Character Editor", "Character: " + daAnim,
                                leHealthIcon ? std::optional<std::string>(leHealthIcon->getCharacter()) : std::nullopt);
}
