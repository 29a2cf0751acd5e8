// The character editor's three tab pages (Settings; Character; Animations),
// the widget events they send (steppers and text fields by identity) and
// the animation list's add, update and remove.
//
// Every value the widgets store stays inside what the character file
// reader accepts, so a saved file always loads: frame indices past the
// reader's bound are left out (and said), colours are whole numbers 0..255.

#include <algorithm>
#include <cmath>

#include "engine/FlxG.h"
#include "engine/addons/ui/FlxUI.h"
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
#include "engine/text/FlxText.h"
#include "runtime/Convert.h"
#include "runtime/Trace.h"
#include "source/core/ClientPrefs.h"
#include "source/core/CoolUtil.h"
#include "source/core/Paths.h"
#include "source/editors/CharacterEditorState.h"
#include "source/editors/FlxUIDropDownMenuCustom.h"
#include "source/objects/Character.h"
#include "source/objects/HealthIcon.h"

namespace {

// The name is the key by which the tab menu matches a group to its tab, so it has to equal the
// name of a tab in the menu that `addGroup` is later called on.
Ref<FlxUI> makeCharTab(const char* name) {
  Ref<FlxUI> tab = make<FlxUI>(nullptr, nullptr);
  tab->name = std::string(name);
  return tab;
}

// The caption joins the tab here, unlike the widgets, which their builder adds itself. The field
// width of 0 lets the text take the width of its words.
Ref<FlxText> charCaption(FlxUI& tab, double x, double y, const std::string& words) {
  Ref<FlxText> text = make<FlxText>(x, y, 0, words);
  tab.add(text);
  return text;
}

// Only builds the button: the caller still has to add it to a tab. Each action passed in here
// holds the editor weakly and does nothing once it is gone.
Ref<FlxUIButton> charButton(double x, double y, const std::string& label, std::function<void()> action) {
  return make<FlxUIButton>(x, y, label, std::move(action));
}

// Both art arguments are left at their defaults; `width` is the room for the label, not for the
// box.
Ref<FlxUICheckBox> charCheckBox(double x, double y, const std::string& label, int32_t width = 100) {
  return make<FlxUICheckBox>(x, y, FlxUICheckBox::Art(), FlxUICheckBox::Art(), label, width);
}

// A drop-down id read back as a number: the position of the chosen item.
int32_t charItemIndex(const std::string& id) { return parseInt(id).value_or(0); }

double charPairElement(const std::array<double, 2>& pair, size_t i) { return pair[i]; }

}  // namespace

// ---- Settings

void CharacterEditorState::addSettingsUI() {
  Ref<FlxUI> tab = makeCharTab("Settings");
  // The callbacks below hold the editor through a weak handle. The editor owns the widgets and the
  // widgets own their callbacks, so a strong handle would form a ring that keeps all of them
  // alive.
  Weak<CharacterEditorState> self(this);
  check_player = charCheckBox(10, 60, "Playable Character");
  check_player->set_checked(opensAsPlayer(daAnim));
  check_player->callback = [self] {
    if (CharacterEditorState* e = self.get()) e->togglePlayer();
  };
  // A full rebuild from the file of `daAnim`, so edits not yet saved are dropped. `loadChar` asks
  // whether the character is an opponent, hence the negated box: ticked means player and passes
  // false.
  Ref<FlxUIButton> reloadCharacter = charButton(140, 20, "Reload Char", [self] {
    if (CharacterEditorState* e = self.get()) {
      e->loadChar(!e->check_player->get_checked());
      e->reloadCharacterDropDown();
    }
  });
  // The single blank entry is a placeholder until the list is filled. The ids are positions in the
  // list, which `charItemIndex` turns back into the index that `chooseCharacter` expects.
  charDropDown = make<FlxUIDropDownMenuCustom>(10, 30, FlxUIDropDownMenuCustom::makeStrIdLabelArray({""}, true),
                                               [self](const std::string& id) {
                                                 if (CharacterEditorState* e = self.get()) e->chooseCharacter(charItemIndex(id));
                                               });
  charDropDown->set_selectedLabel(daAnim);
  reloadCharacterDropDown();
  // `loadTemplate` writes over the fields of both characters at once and asks nothing first, so
  // unsaved edits are lost.
  Ref<FlxUIButton> templateButton = charButton(140, 50, "Load Template", [self] {
    if (CharacterEditorState* e = self.get()) e->loadTemplate();
  });
  templateButton->set_color(0xFFFF0000);
  if (Ref<FlxUIText> label = templateButton->getLabel()) label->set_color(0xFFFFFFFF);

  charCaption(*tab, charDropDown->get_x(), charDropDown->get_y() - 18, "Character:");
  tab->add(check_player);
  tab->add(reloadCharacter);
  tab->add(charDropDown);
  tab->add(templateButton);
  UI_box->addGroup(tab);
}

// `index` is a position in `characterList`; one outside the list changes nothing. `daAnim` has to
// be set before `loadChar`, which reads the file of that id, and the box is set before it too,
// because its state decides the side the character is built for.
void CharacterEditorState::chooseCharacter(int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(characterList.size())) return;
  daAnim = characterList[static_cast<size_t>(index)];
  if (check_player) check_player->set_checked(opensAsPlayer(daAnim));
  loadChar(!(check_player && check_player->get_checked()));
  updatePresence();
  reloadCharacterDropDown();
}

// Turns the current state over instead of reading the box. Side and flip change together, which
// keeps the rule that a player shows the opposite of `originalFlipX` and an opponent shows it as
// it is. `originalFlipX` itself is untouched, so the file's `flip_x` does not depend on the side
// being previewed.
void CharacterEditorState::togglePlayer() {
  if (!char_) return;
  char_->isPlayer = !char_->isPlayer;
  char_->set_flipX(!char_->get_flipX());
  updatePointerPos();
  reloadBGs();
  // The ghost copies the flip outright, so that both poses face the same way when compared.
  if (ghostChar) ghostChar->set_flipX(char_->get_flipX());
}

// ---- Character

void CharacterEditorState::addCharacterUI() {
  Ref<FlxUI> tab = makeCharTab("Character");
  Weak<CharacterEditorState> self(this);
  // Turns a member function without arguments into a button action with the same weak check as the
  // other callbacks: the method runs only while the editor still exists.
  auto act = [self](void (CharacterEditorState::*method)()) {
    return [self, method] {
      if (CharacterEditorState* e = self.get()) (e->*method)();
    };
  };
  // Most widgets are placed relative to one made earlier, so the order of creation matters and
  // moving one shifts those that follow. The icon field, for example, lands at y 30 + 35 = 65, the
  // sing length at 65 + 45 = 110 and the scale at 110 + 40 = 150.
  imageInputText = make<FlxUIInputText>(15, 30, 200, std::string("characters/BOYFRIEND"), 8);
  Ref<FlxUIButton> reloadImage = charButton(imageInputText->get_x() + 210, imageInputText->get_y() - 3, "Reload Image",
                                        act(&CharacterEditorState::reloadImageFromField));
  Ref<FlxUIButton> iconColour = charButton(reloadImage->get_x(), reloadImage->get_y() + 30, "Get Icon Color",
                                       act(&CharacterEditorState::takeIconColour));
  healthIconInputText = make<FlxUIInputText>(15, imageInputText->get_y() + 35, 75,
                                             leHealthIcon ? leHealthIcon->getCharacter() : std::string(), 8);
  // The stepper arguments after the position are step, starting value, lowest, highest and number
  // of decimals. The starting values 4 and 1 are only shown until `reloadCharacterOptions` puts in
  // the character's own.
  singDurationStepper = make<FlxUINumericStepper>(15, healthIconInputText->get_y() + 45, 0.1, 4, 0, 999, 1);
  scaleStepper = make<FlxUINumericStepper>(15, singDurationStepper->get_y() + 40, 0.1, 1, 0.05, 10, 1);
  flipXCheckBox = charCheckBox(singDurationStepper->get_x() + 80, singDurationStepper->get_y(), "Flip X", 50);
  // Works back from the sprite to the file's value: a player is drawn with the opposite flip, so
  // it is negated again. A player whose sprite has flip X on therefore shows an empty box.
  flipXCheckBox->set_checked(char_ && (char_->isPlayer ? !char_->get_flipX() : char_->get_flipX()));
  flipXCheckBox->callback = [self] {
    CharacterEditorState* e = self.get();
    if (!e || !e->char_) return;
    // The stored flag is turned over first and the sprite's flip derived from it. For a player
    // with the flag off the sprite is flipped; one click sets the flag and the sprite is no longer
    // flipped. For an opponent the two are equal.
    e->char_->originalFlipX = !e->char_->originalFlipX;
    e->char_->set_flipX(e->char_->isPlayer ? !e->char_->originalFlipX : e->char_->originalFlipX);
    if (e->ghostChar) e->ghostChar->set_flipX(e->char_->get_flipX());
  };
  noAntialiasingCheckBox = charCheckBox(flipXCheckBox->get_x(), flipXCheckBox->get_y() + 40, "No Antialiasing", 80);
  noAntialiasingCheckBox->set_checked(char_ && char_->noAntialiasing);
  noAntialiasingCheckBox->callback = [self] {
    CharacterEditorState* e = self.get();
    if (!e || !e->char_) return;
    const bool checked = e->noAntialiasingCheckBox->get_checked();
    // The sprite is smoothed only when the box is empty and the player's global preference allows
    // it. The field keeps the box alone, so the preference never leaks into the saved file.
    e->char_->set_antialiasing(!checked && ClientPrefs::globalAntialiasing);
    e->char_->noAntialiasing = checked;
    if (e->ghostChar) e->ghostChar->set_antialiasing(e->char_->get_antialiasing());
  };
  // Without a character the steppers still need starting values, so the positions fall back to 0,
  // 0 and the colour below to red.
  const std::array<double, 2> position = char_ ? char_->positionArray : std::array<double, 2>{0, 0};
  const std::array<double, 2> camera = char_ ? char_->cameraPosition : std::array<double, 2>{0, 0};
  positionXStepper = make<FlxUINumericStepper>(flipXCheckBox->get_x() + 110, flipXCheckBox->get_y(), 10,
                                               charPairElement(position, 0), -9000, 9000, 0);
  positionYStepper = make<FlxUINumericStepper>(positionXStepper->get_x() + 60, positionXStepper->get_y(), 10,
                                               charPairElement(position, 1), -9000, 9000, 0);
  positionCameraXStepper = make<FlxUINumericStepper>(positionXStepper->get_x(), positionXStepper->get_y() + 40, 10,
                                                     charPairElement(camera, 0), -9000, 9000, 0);
  positionCameraYStepper = make<FlxUINumericStepper>(positionYStepper->get_x(), positionYStepper->get_y() + 40, 10,
                                                     charPairElement(camera, 1), -9000, 9000, 0);
  Ref<FlxUIButton> save = charButton(reloadImage->get_x(), noAntialiasingCheckBox->get_y() + 40, "Save Character",
                                 act(&CharacterEditorState::saveCharacter));
  const std::array<int32_t, 3> colours = char_ ? char_->healthColorArray : std::array<int32_t, 3>{255, 0, 0};
  // The three colour steppers start from the character's colour and move by 20 within 0..255.
  // Their identity matters later: `getEvent` tells the channels apart by comparing the sender with
  // these three fields.
  healthColorStepperR = make<FlxUINumericStepper>(singDurationStepper->get_x(), save->get_y(), 20, colours[0], 0, 255, 0);
  healthColorStepperG =
      make<FlxUINumericStepper>(singDurationStepper->get_x() + 65, save->get_y(), 20, colours[1], 0, 255, 0);
  healthColorStepperB =
      make<FlxUINumericStepper>(singDurationStepper->get_x() + 130, save->get_y(), 20, colours[2], 0, 255, 0);

  charCaption(*tab, 15, imageInputText->get_y() - 18, "Image file name:");
  charCaption(*tab, 15, healthIconInputText->get_y() - 18, "Health icon name:");
  charCaption(*tab, 15, singDurationStepper->get_y() - 18, "Sing Animation length:");
  charCaption(*tab, 15, scaleStepper->get_y() - 18, "Scale:");
  charCaption(*tab, positionXStepper->get_x(), positionXStepper->get_y() - 18, "Character X/Y:");
  charCaption(*tab, positionCameraXStepper->get_x(), positionCameraXStepper->get_y() - 18, "Camera X/Y:");
  charCaption(*tab, healthColorStepperR->get_x(), healthColorStepperR->get_y() - 18, "Health bar R/G/B:");
  tab->add(imageInputText);
  tab->add(reloadImage);
  tab->add(iconColour);
  tab->add(healthIconInputText);
  tab->add(singDurationStepper);
  tab->add(scaleStepper);
  tab->add(flipXCheckBox);
  tab->add(noAntialiasingCheckBox);
  tab->add(positionXStepper);
  tab->add(positionYStepper);
  tab->add(positionCameraXStepper);
  tab->add(positionCameraYStepper);
  tab->add(healthColorStepperR);
  tab->add(healthColorStepperG);
  tab->add(healthColorStepperB);
  tab->add(save);
  UI_characterbox->addGroup(tab);
}

namespace {

// Why an image key cannot be the character's image; none when it can.
std::optional<std::string> charImageProblem(const std::string& image) {
  if (image.empty()) return "an empty image name names no image";
  if (!Paths::confine("assets/images/" + image + ".png")) return "the image name \"" + image + "\" may not be a path";
  return std::nullopt;
}

// Why an icon name cannot be shown; none when it can.
std::optional<std::string> charIconProblem(const std::string& icon) {
  if (icon.empty()) return "an empty icon name names no icon";
  if (!Paths::confine("assets/images/icons/" + icon + ".png")) return "the icon name \"" + icon + "\" may not be a path";
  // A fallback key means that the typed name has no image of its own, which is a refusal unless
  // the fallback icon is what was asked for. That is why "face" and "icon-face" are let through.
  const std::string key = HealthIcon::imageKeyFor(icon);
  if (key == HealthIcon::kFallbackKey && icon != "face" && icon != "icon-face")
    return "there is no icon image \"icons/" + icon + "\" or \"icons/icon-" + icon + "\"";
  Ref<FlxGraphic> image = Paths::image(key);
  if (!image || image->width < 2 || image->height < 1) return "the icon image \"" + key + "\" cannot be read";
  return std::nullopt;
}

}  // namespace

// Works in two stages: the name is checked as a path, then its frames are tried. The sprite is
// touched only after both have passed.
void CharacterEditorState::reloadImageFromField() {
  if (!char_ || !imageInputText) return;
  const std::string wanted = imageInputText->get_text();
  if (std::optional<std::string> problem = charImageProblem(wanted)) {
    setStatus("Reload Image: " + *problem + "; the character keeps \"" + char_->imageFile + "\".");
    return;
  }
  // Has to come before `reloadCharacterImage`: a name that yields no frames ends here, and the
  // sprite goes on with the frames it has.
  if (!Character::framesFor(wanted)) {
    setStatus("Reload Image: there is no usable image \"images/" + wanted + "\"; the character keeps \"" +
              char_->imageFile + "\".");
    return;
  }
  char_->imageFile = wanted;
  reloadCharacterImage();
  // The animation is started again by name, forced, so that the new image is seen in the same
  // pose. An empty name means that nothing was playing, and then nothing is started.
  const std::string& playing = char_->currentAnimName();
  if (!playing.empty()) char_->playAnim(playing, true);
  setStatus("Reloaded the image \"" + wanted + "\".");
}

void CharacterEditorState::takeIconColour() {
  if (!leHealthIcon) return;
  // The colour is packed as alpha, red, green, blue, eight bits each. 0xFF31B0D1, for example,
  // gives 49 for red, 176 for green and 209 for blue; the alpha is not used.
  const uint32_t colour = CoolUtil::dominantColor(*leHealthIcon);
  healthColorStepperR->set_value((colour >> 16) & 0xFF);
  healthColorStepperG->set_value((colour >> 8) & 0xFF);
  healthColorStepperB->set_value(colour & 0xFF);
  // `healthColorArray` and the bar are updated in `getEvent`, so the change event of each stepper
  // is sent by hand here. All three values are set before the first event goes out.
  for (FlxUINumericStepper* stepper : {healthColorStepperR.get(), healthColorStepperG.get(), healthColorStepperB.get()})
    getEvent(FlxUINumericStepper::CHANGE_EVENT, Dynamic(Ref<Object>(stepper)), Dynamic(), nullptr);
}

// ---- Animations

void CharacterEditorState::addAnimationsUI() {
  Ref<FlxUI> tab = makeCharTab("Animations");
  Weak<CharacterEditorState> self(this);
  animationInputText = make<FlxUIInputText>(15, 85, 80, std::string(), 8);
  animationNameInputText = make<FlxUIInputText>(animationInputText->get_x(), animationInputText->get_y() + 35, 150,
                                                std::string(), 8);
  animationIndicesInputText = make<FlxUIInputText>(animationNameInputText->get_x(),
                                                   animationNameInputText->get_y() + 40, 250, std::string(), 8);
  animationNameFramerate =
      make<FlxUINumericStepper>(animationInputText->get_x() + 170, animationInputText->get_y(), 1, 24, 0, 240, 0);
  animationLoopCheckBox =
      charCheckBox(animationNameInputText->get_x() + 170, animationNameInputText->get_y() - 1, "Should it Loop?");
  // Both drop-downs start with one blank entry; `reloadAnimationDropDown` gives them the
  // character's animations. Their ids are positions, but not the same ones: the ghost list has a
  // blank entry in front, so its positions are one higher.
  animationDropDown = make<FlxUIDropDownMenuCustom>(15, animationInputText->get_y() - 55,
                                                    FlxUIDropDownMenuCustom::makeStrIdLabelArray({""}, true),
                                                    [self](const std::string& id) {
                                                      if (CharacterEditorState* e = self.get())
                                                        e->chooseAnimation(charItemIndex(id));
                                                    });
  ghostDropDown = make<FlxUIDropDownMenuCustom>(animationDropDown->get_x() + 150, animationDropDown->get_y(),
                                                FlxUIDropDownMenuCustom::makeStrIdLabelArray({""}, true),
                                                [self](const std::string& id) {
                                                  if (CharacterEditorState* e = self.get()) e->chooseGhost(charItemIndex(id));
                                                });
  Ref<FlxUIButton> addUpdate = charButton(70, animationIndicesInputText->get_y() + 30, "Add/Update", [self] {
    if (CharacterEditorState* e = self.get()) e->addUpdateAnimation();
  });
  Ref<FlxUIButton> remove = charButton(180, animationIndicesInputText->get_y() + 30, "Remove", [self] {
    if (CharacterEditorState* e = self.get()) e->removeAnimation();
  });

  charCaption(*tab, animationDropDown->get_x(), animationDropDown->get_y() - 18, "Animations:");
  charCaption(*tab, ghostDropDown->get_x(), ghostDropDown->get_y() - 18, "Animation Ghost:");
  charCaption(*tab, animationInputText->get_x(), animationInputText->get_y() - 18, "Animation name:");
  charCaption(*tab, animationNameFramerate->get_x(), animationNameFramerate->get_y() - 18, "Framerate:");
  charCaption(*tab, animationNameInputText->get_x(), animationNameInputText->get_y() - 18, "Animation on .XML/.TXT file:");
  charCaption(*tab, animationIndicesInputText->get_x(), animationIndicesInputText->get_y() - 18,
          "ADVANCED - Animation Indices:");
  tab->add(animationInputText);
  tab->add(animationNameInputText);
  tab->add(animationIndicesInputText);
  tab->add(animationNameFramerate);
  tab->add(animationLoopCheckBox);
  tab->add(addUpdate);
  tab->add(remove);
  // Members are drawn in the order they were added, so the drop-downs go in last and an opened
  // list covers the fields below it.
  tab->add(ghostDropDown);
  tab->add(animationDropDown);
  UI_characterbox->addGroup(tab);
}

// Copies the chosen entry into the widgets and changes nothing on the character;
// `addUpdateAnimation` is what writes the widgets back. The index fits because the drop-down is
// filled in the order of `animationsArray`. With no animations the list still shows one
// placeholder at position 0, which the size check turns away.
void CharacterEditorState::chooseAnimation(int32_t index) {
  if (!char_ || index < 0 || index >= static_cast<int32_t>(char_->animationsArray.size())) return;
  const CharacterAnimationEntry& entry = char_->animationsArray[static_cast<size_t>(index)];
  animationInputText->set_text(entry.anim);
  animationNameInputText->set_text(entry.name);
  animationLoopCheckBox->set_checked(entry.loop);
  animationNameFramerate->set_value(entry.fps);
  std::string indices;
  // Joins the frames in the form that `addUpdateAnimation` splits again: 0, 1 and 2 become
  // "0,1,2". An entry without indices leaves the field empty.
  for (size_t i = 0; i < entry.indices.size(); ++i) indices += (i ? "," : "") + std::to_string(entry.indices[i]);
  animationIndicesInputText->set_text(indices);
}

// The ghost is first hidden and the character made opaque, so the blank entry, or an index outside
// the list, simply switches the comparison off.
void CharacterEditorState::chooseGhost(int32_t index) {
  if (!char_ || !ghostChar) return;
  ghostChar->set_visible(false);
  char_->set_alpha(1);
  // Position 0 is the blank entry, so position n stands for entry n - 1 and the size itself is
  // still a valid index. With five animations, 5 picks the last one, at index 4.
  if (index > 0 && index <= static_cast<int32_t>(char_->animationsArray.size())) {
    ghostChar->set_visible(true);
    ghostChar->playAnim(char_->animationsArray[static_cast<size_t>(index - 1)].anim, true);
    char_->set_alpha(0.85);
  }
}

// The pointer leads into `animationsArray` and holds only until that list is changed: adding,
// updating or removing an animation can leave it dangling.
const CharacterAnimationEntry* CharacterEditorState::findAnimationByName(const std::string& name) const {
  if (!char_) return nullptr;
  for (const CharacterAnimationEntry& entry : char_->animationsArray)
    if (entry.anim == name) return &entry;
  return nullptr;
}

// Replaces or adds one entry, and keeps the sprite's animations, `animOffsets` and
// `animationsArray` in step. All input is read and checked before the first change, so the early
// returns leave the character untouched.
void CharacterEditorState::addUpdateAnimation() {
  if (!char_) return;
  const std::string anim = animationInputText->get_text();
  const std::string name = animationNameInputText->get_text();
  // A nameless animation could not be chosen, played or told apart in the
  // list, and one with no atlas name takes every frame: neither is added.
  if (CoolUtil::trim(anim).empty()) {
    setStatus("Add/Update: type the animation's name first; nothing was added.");
    return;
  }
  if (CoolUtil::trim(name).empty()) {
    setStatus("Add/Update: type the animation's name in the .XML/.TXT file first; \"" + anim + "\" was not added.");
    return;
  }

  std::vector<int32_t> indices;
  bool leftOut = false;
  const std::string text(CoolUtil::trim(animationIndicesInputText->get_text()));
  std::vector<std::string> pieces;
  // Splits at each comma and keeps empty pieces, so there is at least one piece even for an empty
  // field. "4,,7" gives "4", "" and "7".
  for (size_t start = 0;;) {
    const size_t comma = text.find(',', start);
    pieces.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  // It takes a comma to make a list: "3" alone yields no indices, while "3," yields frame 3. Empty
  // pieces and negative numbers are skipped, and a piece that does not parse counts as frame 0, so
  // "0,2,,-1" becomes 0 and 2.
  if (pieces.size() > 1) {
    for (const std::string& piece : pieces) {
      if (piece.empty()) continue;
      const int32_t value = parseInt(piece).value_or(0);
      if (value < 0) continue;
      // The file reader refuses frames past its bound, and lists past its
      // length: such a file would no longer load.
      if (value > CharacterFile::kMaxFrameIndex || indices.size() >= CharacterFile::kMaxIndices) {
        leftOut = true;
        continue;
      }
      indices.push_back(value);
    }
  }

  // The selected animation is remembered by name, as a copy, because `curAnim` is only a position
  // and the erasing below moves the entries.
  const std::string selected = curAnim >= 0 && curAnim < static_cast<int32_t>(char_->animationsArray.size())
                                   ? char_->animationsArray[static_cast<size_t>(curAnim)].anim
                                   : std::string();

  // Every entry of that anim goes (not only the first of two neighbours),
  // so the list never holds the name twice; the first one's offsets stay.
  std::optional<std::array<double, 2>> offsets;
  bool found = false;
  // `i` advances only past entries that stay; after an erase the next entry has already moved into
  // position `i`.
  for (size_t i = 0; i < char_->animationsArray.size();) {
    if (char_->animationsArray[i].anim != anim) {
      ++i;
      continue;
    }
    if (!found) offsets = char_->animationsArray[i].offsets;
    found = true;
    char_->animationsArray.erase(char_->animationsArray.begin() + static_cast<std::ptrdiff_t>(i));
  }
  // The sprite's old animation of that name is dropped before the new one is made, so none of its
  // frames or frame rate can linger if the new name matches nothing in the atlas.
  if (char_->animation && char_->animation->exists(anim)) char_->animation->remove(anim);

  CharacterAnimationEntry entry;
  // An updated animation keeps the offsets it was given; a new one starts at 0, 0.
  entry.offsets = offsets.value_or(std::array<double, 2>{0, 0});
  entry.indices = indices;
  entry.fps = static_cast<int32_t>(std::round(animationNameFramerate->get_value()));
  entry.anim = anim;
  entry.loop = animationLoopCheckBox->get_checked();
  entry.name = name;

  if (char_->animation) {
    // With indices, only those frames among the ones matching `name` are played, in the order
    // typed. Without them, every frame whose atlas name starts with `name` is taken.
    if (!indices.empty()) {
      char_->animation->addByIndices(anim, name, indices, "", entry.fps, entry.loop);
    } else {
      char_->animation->addByPrefix(anim, name, entry.fps, entry.loop);
    }
  }
  // `animOffsets` is keyed by name and was not cleared above, so an updated animation still has
  // its offset there and only a new name needs one.
  if (!char_->animOffsets.count(anim)) char_->addOffset(anim, 0, 0);
  // An updated entry goes to the end of the list instead of back to its old place: updating "idle"
  // in idle, singLEFT gives singLEFT, idle. The drop-downs and the saved file follow this order.
  char_->animationsArray.push_back(entry);

  // An atlas name that matches nothing leaves the animation missing or without frames, and either
  // counts as not playable.
  auto playable = [this](const std::string& a) {
    Ref<FlxAnimation> shown = char_->animation ? char_->animation->getByName(a) : nullptr;
    return shown && shown->get_numFrames() > 0;
  };
  if (selected == anim) {
    if (playable(anim)) {
      char_->playAnim(anim, true);
    } else {
      // The edited animation was the selected one but has no frames to show, so the first entry
      // that has some takes over and `curAnim` follows it. When no entry is playable, both stay as
      // they are.
      for (size_t i = 0; i < char_->animationsArray.size(); ++i) {
        if (!playable(char_->animationsArray[i].anim)) continue;
        char_->playAnim(char_->animationsArray[i].anim, true);
        curAnim = static_cast<int32_t>(i);
        break;
      }
    }
  }
  // Has to follow the change of `animationsArray`, from which both lists are rebuilt; it also ends
  // in `reloadGhost`, which brings the ghost up to date.
  reloadAnimationDropDown();
  genBoyOffsets();
  BT_TRACE("Added/Updated animation: " + anim);
  setStatus(leftOut ? "Added/Updated animation: " + anim + " (frame numbers past " +
                          std::to_string(CharacterFile::kMaxFrameIndex) + " were left out)"
                    : "Added/Updated animation: " + anim);
}

// Goes by the text in the name field, not by the drop-down, and the match is exact, spaces and
// capitals included. A name that is not in the list changes nothing.
void CharacterEditorState::removeAnimation() {
  if (!char_) return;
  const std::string anim = animationInputText->get_text();
  auto it = std::find_if(char_->animationsArray.begin(), char_->animationsArray.end(),
                         [&](const CharacterAnimationEntry& e) { return e.anim == anim; });
  if (it == char_->animationsArray.end()) return;
  // Asked before the animation is taken from the sprite, while the current name can still be
  // compared with it.
  const bool playing = char_->currentAnimName() == anim;
  if (char_->animation && char_->animation->exists(anim)) char_->animation->remove(anim);
  // Without this, adding the same name again would find the old offset in `animOffsets` and keep
  // it, although the new entry starts at 0, 0.
  char_->animOffsets.erase(anim);
  char_->animationsArray.erase(it);
  if (playing && !char_->animationsArray.empty()) char_->playAnim(char_->animationsArray.front().anim, true);
  reloadAnimationDropDown();
  genBoyOffsets();
  setStatus("Removed animation: " + anim);
}

// Call this after each change to `animationsArray`. Either drop-down may not exist yet and is then
// passed over, but the ghost is rebuilt all the same.
void CharacterEditorState::reloadAnimationDropDown() {
  if (!char_) return;
  std::vector<std::string> anims;
  // The blank first entry is the choice for no ghost; it is the reason `chooseGhost` subtracts
  // one.
  std::vector<std::string> ghosts{""};
  for (const CharacterAnimationEntry& entry : char_->animationsArray) {
    anims.push_back(entry.anim);
    ghosts.push_back(entry.anim);
  }
  if (anims.empty()) anims.push_back("NO ANIMATIONS");
  if (animationDropDown) animationDropDown->setData(FlxUIDropDownMenuCustom::makeStrIdLabelArray(anims, true));
  if (ghostDropDown) ghostDropDown->setData(FlxUIDropDownMenuCustom::makeStrIdLabelArray(ghosts, true));
  reloadGhost();
}

// ---- widget values

void CharacterEditorState::resetHealthBarColor() {
  // Goes from the character to the widgets, the opposite way to `getEvent`, and paints the bar
  // itself instead of relying on change events.
  if (!char_) return;
  const std::array<int32_t, 3>& c = char_->healthColorArray;
  if (healthColorStepperR) healthColorStepperR->set_value(c[0]);
  if (healthColorStepperG) healthColorStepperG->set_value(c[1]);
  if (healthColorStepperB) healthColorStepperB->set_value(c[2]);
  tintHealthBar();
}

void CharacterEditorState::tintHealthBar() {
  if (!healthBarBG || !char_) return;
  const std::array<int32_t, 3>& c = char_->healthColorArray;
  // The channels are added together, so one above 255 would carry into its neighbour: a green of
  // 300 would raise red by one. Clamped, 49, 176 and 209 make 0xFF31B0D1, with full alpha in the
  // top byte.
  auto channel = [](int32_t v) { return static_cast<uint32_t>(std::clamp(v, 0, 255)); };
  const uint32_t colour = 0xFF000000u + channel(c[0]) * 65536u + channel(c[1]) * 256u + channel(c[2]);
  healthBarBG->set_color(colour);
  if (healthBarFill) healthBarFill->set_color(colour);
}

// Refills the widgets from `char_` after a different character or the template was loaded. The
// check covers only the box and the character, so the widgets of the Character tab must have been
// built before this is called.
void CharacterEditorState::reloadCharacterOptions() {
  if (!UI_characterbox || !char_) return;
  imageInputText->set_text(char_->imageFile);
  healthIconInputText->set_text(char_->healthIcon);
  singDurationStepper->set_value(char_->singDuration);
  scaleStepper->set_value(char_->jsonScale);
  // Taken from the stored flag and not from the sprite, whose flip is reversed for a player.
  flipXCheckBox->set_checked(char_->originalFlipX);
  noAntialiasingCheckBox->set_checked(char_->noAntialiasing);
  resetHealthBarColor();
  if (leHealthIcon) leHealthIcon->changeIcon(healthIconInputText->get_text());
  positionXStepper->set_value(char_->positionArray[0]);
  positionYStepper->set_value(char_->positionArray[1]);
  positionCameraXStepper->set_value(char_->cameraPosition[0]);
  positionCameraYStepper->set_value(char_->cameraPosition[1]);
  reloadAnimationDropDown();
  updatePresence();
}

// Text fields and steppers report their changes here, and the sender is recognised by comparing
// pointers with the editor's own widgets. Accepted values go straight into `char_`, from which
// `characterFileText` later writes the file.
void CharacterEditorState::getEvent(const std::string& name, const Dynamic& sender, const Dynamic& data,
                                    const Ref<DynArray>& params) {
  Object* from = sender.object();
  if (name == FlxUIInputText::CHANGE_EVENT && char_) {
    if (from == healthIconInputText.get()) {
      const std::string icon = healthIconInputText->get_text();
      // This runs as the name is typed, so a half-typed name is refused with a status line and the
      // last good icon remains, both on screen and in the character.
      if (std::optional<std::string> problem = charIconProblem(icon)) {
        setStatus("Health icon: " + *problem + "; the icon stays \"" + char_->healthIcon + "\".");
      } else {
        leHealthIcon->changeIcon(icon);
        char_->healthIcon = icon;
        updatePresence();
      }
    } else if (from == imageInputText.get()) {
      const std::string image = imageInputText->get_text();
      if (std::optional<std::string> problem = charImageProblem(image)) {
        setStatus("Image: " + *problem + "; the character keeps \"" + char_->imageFile + "\".");
      } else {
        // Typing stores only the name; the sprite keeps its frames until the Reload Image button
        // calls `reloadImageFromField`.
        char_->imageFile = image;
      }
    }
  } else if (name == FlxUINumericStepper::CHANGE_EVENT && char_) {
    auto* stepper = dynamic_cast<FlxUINumericStepper*>(from);
    if (!stepper) return;
    const double value = stepper->get_value();
    if (stepper == scaleStepper.get()) {
      reloadCharacterImage();
      char_->jsonScale = value;
      // The product is clamped before the cast, because a double beyond the range of int32_t has
      // no defined conversion. `updateHitbox` has to follow, since `setGraphicSize` changes the
      // scale and leaves the hitbox as it was.
      char_->setGraphicSize(static_cast<int32_t>(std::clamp(char_->get_width() * char_->jsonScale, 0.0, 1e9)));
      char_->updateHitbox();
      reloadGhost();
      updatePointerPos();
      const std::string& playing = char_->currentAnimName();
      if (!playing.empty()) char_->playAnim(playing, true);
    } else if (stepper == positionXStepper.get()) {
      char_->positionArray[0] = value;
      // The stage position is the file's x plus `OFFSET_X` and 100: with the default offset of
      // 300, a value of 50 puts the sprite at 450. `loadTemplate` uses the same sum, so the two
      // must change together. The y position has no such shift.
      char_->set_x(value + OFFSET_X + 100);
      updatePointerPos();
    } else if (stepper == positionYStepper.get()) {
      char_->positionArray[1] = value;
      char_->set_y(value);
      updatePointerPos();
    } else if (stepper == singDurationStepper.get()) {
      char_->singDuration = value;
    } else if (stepper == positionCameraXStepper.get()) {
      char_->cameraPosition[0] = value;
      updatePointerPos();
    } else if (stepper == positionCameraYStepper.get()) {
      char_->cameraPosition[1] = value;
      updatePointerPos();
    } else if (stepper == healthColorStepperR.get() || stepper == healthColorStepperG.get() ||
               stepper == healthColorStepperB.get()) {
      const size_t slot = stepper == healthColorStepperR.get() ? 0 : stepper == healthColorStepperG.get() ? 1 : 2;
      // Rounds to the nearest whole number, halves upwards, so 127.5 becomes 128, and then clamps
      // to what a colour channel can hold.
      char_->healthColorArray[slot] = static_cast<int32_t>(std::clamp(std::floor(value + 0.5), 0.0, 255.0));
      tintHealthBar();
    }
  }
  // The base class gets the event as well, including names that this editor does not handle.
  MusicBeatState::getEvent(name, sender, data, params);
}
