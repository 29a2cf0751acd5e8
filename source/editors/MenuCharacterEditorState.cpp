// The menu character editor's screen: the story menu's character row with
// the edited record on the chosen slot, the "Character Type" and
// "Character" tabs, and the offset keys. Load and save are in
// MenuCharacterEditorStateFiles.cpp.

#include "source/editors/MenuCharacterEditorState.h"

#include <algorithm>
#include <cmath>

#include "engine/FlxG.h"
#include "engine/animation/FlxAnimation.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/addons/ui/FlxUI.h"
#include "engine/addons/ui/FlxUICheckBox.h"
#include "engine/addons/ui/FlxUIInputText.h"
#include "engine/addons/ui/FlxUINumericStepper.h"
#include "engine/addons/ui/FlxUITabMenu.h"
#include "engine/addons/ui/FlxUIText.h"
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
#include "engine/ui/FlxButton.h"
#include "runtime/Reflect.h"
#include "source/core/ClientPrefs.h"
#include "source/core/Paths.h"
#include "source/editors/EditorTyping.h"
#include "source/editors/MasterEditorMenu.h"
#include "source/objects/MenuCharacter.h"
#include "source/presence/DiscordClient.h"
#include "source/screens/CounterArea.h"

// The name has to equal the class name in the editor menu's table, because that menu finds this
// screen by the text alone. The factory ignores its arguments; the menu passes it an empty list.
BT_REFLECT(MenuCharacterEditorState, "editors.MenuCharacterEditorState") {
  c.factory([](Args) { return make<MenuCharacterEditorState>(); });
}

namespace {

// A missing key or a value of another type reads as empty text, so a hand-written file can hold
// anything under these keys.
std::string menuCharEdTextOf(const Dynamic& v) { return v.isString() ? v.asString() : std::string(); }

// Infinity and NaN count as unusable too and give the fallback, which keeps them out of the scale
// and offset arithmetic.
double menuCharEdNumberOf(const Dynamic& v, double fallback) {
  return v.isNumber() && std::isfinite(v.asNumber()) ? v.asNumber() : fallback;
}

// A whole number stays an integer in the record (the file's own form).
Dynamic menuCharEdPositionValue(double v) {
  // 12.0 is stored as the integer 12, while 12.5 stays a double. A whole number such as 3000000000
  // also stays a double, since casting it to 32 bits would be undefined; the size test prevents
  // that.
  if (v == std::floor(v) && std::fabs(v) < 2147483647.0) return Dynamic(static_cast<int32_t>(v));
  return Dynamic(v);
}

// Both key helpers answer false while there is no keyboard object.
bool menuCharEdKeyJustPressed(int32_t key) { return FlxG::keys && FlxG::keys->checkStatus(key, FlxInputState::JUST_PRESSED); }
bool menuCharEdKeyHeld(int32_t key) { return FlxG::keys && FlxG::keys->checkStatus(key, FlxInputState::PRESSED); }

// A field width of 0 lets the text take its width from the words.
Ref<FlxText> menuCharEdCaption(double x, double y, const std::string& words) {
  return make<FlxText>(x, y, 0, words);
}

// The scale a slot is drawn at: the record's number, within the stepper's
// range (a file may hold any number; the record keeps it as read).
constexpr double kMenuCharEdMaxShownScale = 30;

}  // namespace

MenuCharacterEditorState::MenuCharacterEditorState() = default;
MenuCharacterEditorState::~MenuCharacterEditorState() = default;

// The order matters. The record comes first because the input fields take their starting text from
// it; the slots, the offset text and the tabs must all exist before `updateCharTypeBox`, which
// reaches every one of them through `reloadSelectedCharacter`.
void MenuCharacterEditorState::create() {
  characterFile = Dynamic::record({{"image", Dynamic("Menu_Dad")},
                                   {"scale", Dynamic(1)},
                                   {"position", Dynamic::array({Dynamic(0), Dynamic(0)})},
                                   {"idle_anim", Dynamic("M Dad Idle")},
                                   {"confirm_anim", Dynamic("M Dad Idle")},
                                   {"flipX", Dynamic(false)}});
  DiscordClient::changePresence(kPresenceDetails, std::string(kPresenceState));

  grpWeekCharacters = make<FlxTypedGroup<MenuCharacter>>();
  for (int32_t i = 0; i < 3; ++i) {
    Ref<MenuCharacter> slot =
        make<MenuCharacter>(FlxG::width * 0.25 * (i + 1) - 150, defaultCharacters[static_cast<size_t>(i)]);
    slot->set_y(slot->get_y() + 70);
    slot->set_alpha(0.2);
    grpWeekCharacters->add(slot);
  }
  Ref<FlxSprite> band = make<FlxSprite>(0, 56);
  band->makeGraphic(FlxG::width, 386, 0xFFF9CF51u);
  // Members are drawn in the order they are added, so the band goes in before the characters to
  // lie behind them.
  add(band);
  add(grpWeekCharacters);

  txtOffsets = make<FlxText>(20, 10, 0, "[0, 0]", 32);
  txtOffsets->setFormat(std::string("VCR OSD Mono"), 32, 0xFFFFFFFFu, std::string("center"));
  txtOffsets->set_alpha(0.7);
  // Right of the frame-rate counter while it is shown (below it would be on
  // the characters' band).
  txtOffsets->set_x(counter_area::clearX(txtOffsets->get_y(), txtOffsets->get_y() + txtOffsets->get_height(), 20));
  add(txtOffsets);

  Ref<FlxText> tip = make<FlxText>(
      0, 540, FlxG::width,
      "Arrow Keys - Change Offset (Hold shift for 10x speed)\n\t\t\n"
      "Space - Play \"Start Press\" animation (Boyfriend Character Type)",
      16);
  tip->setFormat(Paths::font("vcr.ttf"), 16, 0xFFFFFFFFu, std::string("center"));
  tip->scrollFactor->set(0, 0);
  add(tip);

  addEditorBox();
  fileStatusText = make<FlxText>(0, 610, FlxG::width, "", 16);
  fileStatusText->setFormat(Paths::font("vcr.ttf"), 16, 0xFFFFFFFFu, std::string("center"), FlxTextBorderStyle::OUTLINE,
                            0xFF000000u);
  fileStatusText->scrollFactor->set(0, 0);
  add(fileStatusText);

  if (FlxG::get_mouse()) FlxG::get_mouse()->set_visible(true);
  // Loads the record into the chosen slot for the first time and replaces the placeholder offset
  // text.
  updateCharTypeBox();
  MusicBeatState::create();
}

void MenuCharacterEditorState::destroy() {
  // The dialog's status callback holds a plain `this`, so the dialog is closed before the base
  // class takes the screen apart.
  _file.close();
  editor_typing::restoreVolumeKeys();
  MusicBeatState::destroy();
}

void MenuCharacterEditorState::addEditorBox() {
  // Builds a menu with a single tab. `tabName` is the tab's identifier as well as its label, and
  // the group added later must carry the same name to be shown under it. At a screen height of 720
  // the box starts at 720 - 180 - 50 = 490.
  auto tabMenu = [](const char* tabName, double width, double x) {
    Ref<FlxUITabMenu> menu = make<FlxUITabMenu>(
        nullptr, std::nullopt,
        std::vector<Dynamic>{Dynamic::record({{"name", Dynamic(tabName)}, {"label", Dynamic(tabName)}})}, nullptr,
        true);
    menu->resize(width, 180);
    menu->set_x(x);
    menu->set_y(FlxG::height - 180 - 50);
    menu->scrollFactor->set(0, 0);
    return menu;
  };
  UI_typebox = tabMenu("Character Type", 120, 100);
  // Fills the menu just made, so `UI_typebox` has to be set before this call; the same holds for
  // `UI_mainbox` and `addCharacterUI`.
  addTypeUI();
  add(UI_typebox);
  UI_mainbox = tabMenu("Character", 240, FlxG::width - 240 - 100);
  addCharacterUI();
  add(UI_mainbox);

  // The screen owns the buttons and the buttons own their callbacks. A strong reference here would
  // close that circle and keep the screen alive; the weak one gives null once it is gone.
  Weak<MenuCharacterEditorState> self(this);
  loadButton = make<FlxButton>(0, 480, std::string("Load Character"), [self] {
    if (MenuCharacterEditorState* editor = self.get()) editor->loadCharacter();
  });
  // The two buttons sit 60 to either side of the centre: with a width of 80 on a 1280 screen, Load
  // starts at 540 and Save at 660.
  loadButton->set_x((FlxG::width - loadButton->get_width()) * 0.5 - 60);
  loadButton->scrollFactor->set(0, 0);
  add(loadButton);
  saveButton = make<FlxButton>(0, 480, std::string("Save Character"), [self] {
    if (MenuCharacterEditorState* editor = self.get()) editor->saveCharacter();
  });
  saveButton->set_x((FlxG::width - saveButton->get_width()) * 0.5 + 60);
  saveButton->scrollFactor->set(0, 0);
  add(saveButton);
}

void MenuCharacterEditorState::addTypeUI() {
  Ref<FlxUI> tab = make<FlxUI>(nullptr, nullptr);
  tab->name = std::string("Character Type");
  Weak<MenuCharacterEditorState> self(this);
  // `type` is the slot's index in `grpWeekCharacters` and `defaultCharacters`, so the three
  // numbers below must follow the order of those lists.
  auto typeBox = [&](double y, const char* label, int32_t type) {
    Ref<FlxUICheckBox> box =
        make<FlxUICheckBox>(10, y, FlxUICheckBox::Art(), FlxUICheckBox::Art(), std::string(label), 100);
    // `self` and `type` are captured by value because the callback outlives this function, while
    // the surrounding lambda may use references as it runs only here.
    box->callback = [self, type] {
      if (MenuCharacterEditorState* editor = self.get()) {
        editor->curTypeSelected = type;
        editor->updateCharTypeBox();
      }
    };
    tab->add(box);
    return box;
  };
  opponentCheckbox = typeBox(20, "Opponent", 0);
  boyfriendCheckbox = typeBox(opponentCheckbox->get_y() + 40, "Boyfriend", 1);
  girlfriendCheckbox = typeBox(boyfriendCheckbox->get_y() + 40, "Girlfriend", 2);
  UI_typebox->addGroup(tab);
}

void MenuCharacterEditorState::addCharacterUI() {
  Ref<FlxUI> tab = make<FlxUI>(nullptr, nullptr);
  tab->name = std::string("Character");
  imageInputText = make<FlxUIInputText>(10, 20, 80, menuCharEdTextOf(characterFile.get("image")), 8);
  // Each text field has to be put in this list. `update` looks for the focused field there, and
  // one left out would let typed keys act as shortcuts as well.
  blockPressWhileTypingOn.push_back(imageInputText);
  idleInputText = make<FlxUIInputText>(10, imageInputText->get_y() + 35, 100, menuCharEdTextOf(characterFile.get("idle_anim")), 8);
  blockPressWhileTypingOn.push_back(idleInputText);
  confirmInputText =
      make<FlxUIInputText>(10, idleInputText->get_y() + 35, 100, menuCharEdTextOf(characterFile.get("confirm_anim")), 8);
  blockPressWhileTypingOn.push_back(confirmInputText);

  Weak<MenuCharacterEditorState> self(this);
  flipXCheckbox = make<FlxUICheckBox>(10, confirmInputText->get_y() + 30, FlxUICheckBox::Art(), FlxUICheckBox::Art(),
                                      std::string("Flip X"), 100);
  // Mirroring needs no reload: the slot is turned at once and the record gets the same value.
  flipXCheckbox->callback = [self] {
    MenuCharacterEditorState* editor = self.get();
    if (!editor) return;
    const bool flip = editor->flipXCheckbox->get_checked();
    if (MenuCharacter* slot = editor->selectedSlot()) slot->set_flipX(flip);
    editor->characterFile.set("flipX", Dynamic(flip));
  };
  reloadButton = make<FlxButton>(140, flipXCheckbox->get_y(), std::string("Reload Char"), [self] {
    if (MenuCharacterEditorState* editor = self.get()) editor->reloadSelectedCharacter();
  });
  // The arguments after the position are step 0.05, start value 1, range 0.1 to 30 and two
  // decimals. The upper limit must agree with `kMenuCharEdMaxShownScale`, or the slot would stop
  // growing before the number does.
  scaleStepper = make<FlxUINumericStepper>(140, imageInputText->get_y(), 0.05, 1, 0.1, 30, 2);
  scaleStepper->name = std::string("scale");
  // Kept as a field, unlike the other captions, because `reloadSelectedCharacter` hides it for
  // types other than Boyfriend.
  confirmDescText = menuCharEdCaption(10, confirmInputText->get_y() - 18, "Start Press animation on the .XML:");

  tab->add(menuCharEdCaption(10, imageInputText->get_y() - 18, "Image file name:"));
  tab->add(menuCharEdCaption(10, idleInputText->get_y() - 18, "Idle animation on the .XML:"));
  tab->add(menuCharEdCaption(scaleStepper->get_x(), scaleStepper->get_y() - 18, "Scale:"));
  tab->add(flipXCheckbox);
  tab->add(reloadButton);
  tab->add(confirmDescText);
  tab->add(imageInputText);
  tab->add(idleInputText);
  tab->add(confirmInputText);
  tab->add(scaleStepper);
  UI_mainbox->addGroup(tab);
}

void MenuCharacterEditorState::getEvent(const std::string& name, const Dynamic& sender, const Dynamic& data,
                                        const Ref<DynArray>& params) {
  Object* from = sender.object();
  // Widgets are told apart by identity, not by name. Typing changes the record alone, and the slot
  // shows a new image or animation name at the next reload, so half-typed names are not looked up
  // at each key press.
  if (name == FlxUIInputText::CHANGE_EVENT && from) {
    if (from == imageInputText.get()) characterFile.set("image", Dynamic(imageInputText->get_text()));
    else if (from == idleInputText.get()) characterFile.set("idle_anim", Dynamic(idleInputText->get_text()));
    else if (from == confirmInputText.get()) characterFile.set("confirm_anim", Dynamic(confirmInputText->get_text()));
  } else if (name == FlxUINumericStepper::CHANGE_EVENT && from && from == scaleStepper.get()) {
    characterFile.set("scale", Dynamic(scaleStepper->get_value()));
    // A new scale is shown at once, by way of a full reload of the slot.
    reloadSelectedCharacter();
  }
  MusicBeatState::getEvent(name, sender, data, params);
}

// ---- the slots

MenuCharacter* MenuCharacterEditorState::selectedSlot() const {
  // Gives null before the slots exist and for a type outside the row, so callers test the result
  // instead of the index.
  if (!grpWeekCharacters || curTypeSelected < 0 || curTypeSelected >= grpWeekCharacters->length) return nullptr;
  return grpWeekCharacters->member(curTypeSelected);
}

void MenuCharacterEditorState::updateCharTypeBox() {
  // Makes the three boxes behave as one choice: each is set anew from `curTypeSelected`, so
  // clicking the box that is already ticked ticks it again.
  opponentCheckbox->set_checked(curTypeSelected == 0);
  boyfriendCheckbox->set_checked(curTypeSelected == 1);
  girlfriendCheckbox->set_checked(curTypeSelected == 2);
  updateCharacters();
}

void MenuCharacterEditorState::updateCharacters() {
  // Every slot goes back to its default character first, which removes the edited one from the
  // slot chosen before. The reload has to follow, or the default would cover the record.
  for (int32_t i = 0; i < grpWeekCharacters->length; ++i)
    if (MenuCharacter* slot = grpWeekCharacters->member(i))
      slot->changeCharacter(defaultCharacters[static_cast<size_t>(i)]);
  reloadSelectedCharacter();
}

// Applies the whole record to the chosen slot. Frames come before animations, since prefixes are
// searched among the current frames and new frames discard the old animations.
void MenuCharacterEditorState::reloadSelectedCharacter() {
  MenuCharacter* slot = selectedSlot();
  if (!slot) return;
  slot->set_alpha(1);
  // The image name reaches the file system only through the asset lookup's
  // confinement; a name it refuses finds no atlas.
  const std::string image = menuCharEdTextOf(characterFile.get("image"));
  slot->set_frames(image.empty() ? nullptr : Paths::getSparrowAtlas("menucharacters/" + image));
  slot->animation->addByPrefix("idle", menuCharEdTextOf(characterFile.get("idle_anim")), 24);
  if (curTypeSelected == 1)
    slot->animation->addByPrefix("confirm", menuCharEdTextOf(characterFile.get("confirm_anim")), 24, false);
  const Dynamic flip = characterFile.get("flipX");
  slot->set_flipX(flip.isBool() && flip.asBool());
  // A scale of 45 is drawn at 30 and one of -2 at 0; a missing or unusable scale counts as 0 as
  // well.
  const double scale = std::clamp(menuCharEdNumberOf(characterFile.get("scale"), 0), 0.0, kMenuCharEdMaxShownScale);
  slot->scale->set(scale, scale);
  slot->updateHitbox();
  slot->animation->play("idle");
  const bool boyfriend = curTypeSelected == 1;
  confirmDescText->set_visible(boyfriend);
  confirmInputText->set_visible(boyfriend);
  // Has to come after `updateHitbox`, which sets the sprite's offset itself and would undo the
  // record's position.
  updateOffset();
  DiscordClient::changePresence(kPresenceDetails, std::string(kPresenceState));
}

double MenuCharacterEditorState::positionAt(int32_t index) const {
  const Dynamic position = characterFile.get("position");
  return position.isArray() ? menuCharEdNumberOf(position.at(index), 0) : 0;
}

void MenuCharacterEditorState::movePosition(int32_t index, double delta) {
  // The list is edited in place and not stored again at the end, so this relies on `position` and
  // the record sharing one list. Only a newly made list is put into the record.
  Dynamic position = characterFile.get("position");
  if (!position.isArray()) {
    position = Dynamic::array({Dynamic(0), Dynamic(0)});
    characterFile.set("position", position);
  }
  // Both elements exist after a move; a missing one counts as 0.
  for (int32_t i = 0; i < 2; ++i)
    if (!position.at(i).isNumber()) position.setAt(i, Dynamic(static_cast<int32_t>(0)));
  // The old value is read through `positionAt`, so NaN or infinity starts again from 0. With x at
  // 5, a step of 10 gives 15, stored as an integer.
  position.setAt(index, menuCharEdPositionValue(positionAt(index) + delta));
}

void MenuCharacterEditorState::updateOffset() {
  const double x = positionAt(0), y = positionAt(1);
  // The text is written even when no slot is selected. A position of 15 and 0 reads "[15,0]".
  if (MenuCharacter* slot = selectedSlot()) slot->offset->set(x, y);
  txtOffsets->set_text("[" + menuCharEdPositionValue(x).toString() + "," + menuCharEdPositionValue(y).toString() + "]");
}

// ---- the frame

void MenuCharacterEditorState::update(double elapsed) {
  // While a field has the focus, the shortcuts below are skipped: Escape does not leave, arrows do
  // not move the character, and Enter just gives up the focus.
  FlxUIInputText* focused = editor_typing::typingField(blockPressWhileTypingOn);
  if (focused) {
    if (menuCharEdKeyJustPressed(FlxKey::ENTER)) focused->set_hasFocus(false);
  } else if (!leaving_) {
    if (menuCharEdKeyJustPressed(FlxKey::ESCAPE)) {
      // Keeps the shortcuts of later frames from acting, so a second Escape cannot start another
      // switch during the fade.
      leaving_ = true;
      MasterEditorMenu::backFromEditor();
    }
    const double step = menuCharEdKeyHeld(FlxKey::SHIFT) ? 10 : 1;
    struct Arrow {
      int32_t key;
      int32_t index;
      double sign;
    };
    // Left and Up add because a sprite's offset is subtracted from its position when drawn: a
    // larger x offset moves the picture left. With Shift held, Right changes x by -10.
    for (const Arrow& arrow : {Arrow{FlxKey::LEFT, 0, 1}, Arrow{FlxKey::RIGHT, 0, -1}, Arrow{FlxKey::UP, 1, 1},
                               Arrow{FlxKey::DOWN, 1, -1}})
      if (menuCharEdKeyJustPressed(arrow.key)) {
        movePosition(arrow.index, arrow.sign * step);
        updateOffset();
      }
    if (curTypeSelected == 1 && menuCharEdKeyJustPressed(FlxKey::SPACE))
      if (MenuCharacter* boyfriend = grpWeekCharacters->member(1)) boyfriend->animation->play("confirm", true);
  }

  // Stands outside the typing check, so a confirm animation under way still returns to idle when
  // the user clicks into a text field.
  if (MenuCharacter* boyfriend = grpWeekCharacters->member(1)) {
    const FlxAnimation* current = boyfriend->animation->get_curAnim();
    if (current && current->name == std::string("confirm") && current->finished)
      boyfriend->animation->play("idle", true);
  }
  MusicBeatState::update(elapsed);
}
