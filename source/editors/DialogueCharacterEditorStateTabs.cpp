// The portrait editor's two tab boxes: the side of the bubble ("Character
// Type"), the expressions ("Animations") and the portrait's image, place,
// scale and smoothing with the file buttons ("Character"). Steppers are told
// apart by identity, the side boxes call back; every change is a change of
// the record itself.

#include <algorithm>
#include <cmath>

#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/addons/ui/FlxUI9SliceSprite.h"
#include "engine/addons/ui/FlxUI.h"
#include "engine/addons/ui/FlxUIButton.h"
#include "engine/addons/ui/FlxUICheckBox.h"
#include "engine/addons/ui/FlxUIText.h"
#include "engine/addons/ui/FlxUIInputText.h"
#include "engine/addons/ui/FlxUINumericStepper.h"
#include "engine/addons/ui/FlxUITabMenu.h"
#include "engine/text/FlxText.h"
#include "engine/ui/FlxButton.h"
#include "runtime/Convert.h"
#include "runtime/Trace.h"
#include "source/core/CoolUtil.h"
#include "source/core/ClientPrefs.h"
#include "source/editors/DialogueCharacterEditorState.h"
#include "source/editors/FlxUIDropDownMenuCustom.h"
#include "source/play/overlays/DialogueBoxMorva.h"

namespace {

// The group carries the same name as its entry from portraitTabDescriptor. The tab menu pairs
// groups with tabs by that name, so the two texts must stay equal.
Ref<FlxUI> portraitTab(const char* name) {
  Ref<FlxUI> tab = make<FlxUI>(nullptr, nullptr);
  tab->name = std::string(name);
  return tab;
}

// Takes the position of the widget being captioned, not its own: a field at y 30 gets its caption
// at y 12. The width of 0 lets the text size itself.
Ref<FlxText> portraitCaption(double x, double y, const std::string& words) {
  return make<FlxText>(x, y - 18, 0, words);
}

// Both art arguments are default ones, and the label gets 100 pixels. The callback is moved in, so
// the caller's copy is spent.
Ref<FlxUICheckBox> portraitCheckBox(double x, double y, const std::string& label, FlxUICheckBox::Callback callback) {
  Ref<FlxUICheckBox> box = make<FlxUICheckBox>(x, y, FlxUICheckBox::Art(), FlxUICheckBox::Art(), label, 100, nullptr,
                                               std::move(callback));
  return box;
}

Dynamic portraitTabDescriptor(const char* name) {
  return Dynamic::record({{"name", Dynamic(name)}, {"label", Dynamic(name)}});
}


}  // namespace

// Each box is resized before it is placed, because its y comes from its height. On a screen 720
// high the 180 high type box lands at y 490 and the 250 high main box at y 420, both 50 pixels
// above the bottom edge. The main box takes its x from the type box, so the type box has to be
// placed first.
void DialogueCharacterEditorState::addEditorBox() {
  UI_typebox = make<FlxUITabMenu>(nullptr, std::nullopt, std::vector<Dynamic>{portraitTabDescriptor("Character Type")}, nullptr,
                                  true);
  UI_typebox->resize(120, 180);
  UI_typebox->set_x(900);
  UI_typebox->set_y(FlxG::height - UI_typebox->get_height() - 50);
  UI_typebox->scrollFactor->set(0, 0);
  UI_typebox->set_camera(camGame);
  addTypeUI();
  add(UI_typebox);

  UI_mainbox = make<FlxUITabMenu>(nullptr, std::nullopt,
                                  std::vector<Dynamic>{portraitTabDescriptor("Animations"), portraitTabDescriptor("Character")}, nullptr,
                                  true);
  UI_mainbox->resize(200, 250);
  UI_mainbox->set_x(UI_typebox->get_x() + UI_typebox->get_width());
  UI_mainbox->set_y(FlxG::height - UI_mainbox->get_height() - 50);
  UI_mainbox->scrollFactor->set(0, 0);
  UI_mainbox->set_camera(camGame);
  addAnimationsUI();
  addCharacterUI();
  add(UI_mainbox);

  // Selected only after both groups are in the box. `lastTab` is then read back from the menu
  // instead of being assumed, and becomes "" if no tab is selected.
  UI_mainbox->set_selected_tab_id(std::string("Character"));
  lastTab = UI_mainbox->get_selected_tab_id().value_or("");
}

// The callbacks hold the editor weakly. The editor owns these boxes, so a strong reference in a
// callback would form a cycle that keeps both alive. A callback that runs after the editor is gone
// does nothing.
void DialogueCharacterEditorState::addTypeUI() {
  Ref<FlxUI> tab = portraitTab("Character Type");
  Weak<DialogueCharacterEditorState> self(this);
  // Makes one callback for each side. Only the pointer `pos` is captured, which holds because the
  // callers pass string literals; a temporary string's text would be gone by the time of the
  // click.
  auto side = [self](const char* pos) {
    return [self, pos] {
      if (DialogueCharacterEditorState* e = self.get()) e->setSide(pos);
    };
  };
  leftCheckbox = portraitCheckBox(10, 20, "Left", side("left"));
  // Each box is placed from the one before it, giving y 20, 60 and 100, and moving the first moves
  // all three. The positions are read before the boxes join the tab, while they are still relative
  // to it.
  centerCheckbox = portraitCheckBox(leftCheckbox->get_x(), leftCheckbox->get_y() + 40, "Center", side("center"));
  rightCheckbox = portraitCheckBox(centerCheckbox->get_x(), centerCheckbox->get_y() + 40, "Right", side("right"));
  tab->add(leftCheckbox);
  tab->add(centerCheckbox);
  tab->add(rightCheckbox);
  UI_typebox->addGroup(tab);
}

// The record is written first and the boxes are refreshed from it afterwards, so the record
// decides which side is shown, just as it does after a file is loaded.
void DialogueCharacterEditorState::setSide(const std::string& side) {
  record().set("dialogue_pos", Dynamic(side));
  updateCharTypeBox();
}

// Builds the widgets from top to bottom, each placed from an earlier one: the fields sit at y 85,
// 120 and 160 and the buttons at y 190. The fields start empty and are filled by chooseAnimation.
void DialogueCharacterEditorState::addAnimationsUI() {
  Ref<FlxUI> tab = portraitTab("Animations");
  Weak<DialogueCharacterEditorState> self(this);
  // Starts with a single blank row, replaced at the end of this method. The ids are row numbers
  // written as text, which is the form chooseAnimation parses.
  animationDropDown = make<FlxUIDropDownMenuCustom>(
      10, 30, FlxUIDropDownMenuCustom::makeStrIdLabelArray({""}, true), [self](const std::string& id) {
        if (DialogueCharacterEditorState* e = self.get()) e->chooseAnimation(id);
      });
  animationInputText = make<FlxUIInputText>(15, 85, 80, std::string(), 8);
  loopInputText = make<FlxUIInputText>(animationInputText->get_x(), animationInputText->get_y() + 35, 150, std::string(), 8);
  idleInputText = make<FlxUIInputText>(loopInputText->get_x(), loopInputText->get_y() + 40, 150, std::string(), 8);
  // A field missing from this list would not count as being typed in, so its letters would also
  // act as editor keys.
  for (const Ref<FlxUIInputText>& field : {animationInputText, loopInputText, idleInputText})
    blockPressWhileTypingOn.push_back(field);

  Ref<FlxButton> addUpdateButton = make<FlxButton>(10, idleInputText->get_y() + 30, std::string("Add/Update"), [self] {
    if (DialogueCharacterEditorState* e = self.get()) e->addOrUpdateAnimation();
  });
  Ref<FlxButton> removeButton = make<FlxButton>(100, addUpdateButton->get_y(), std::string("Remove"), [self] {
    if (DialogueCharacterEditorState* e = self.get()) e->removeAnimation();
  });

  tab->add(portraitCaption(animationDropDown->get_x(), animationDropDown->get_y(), "Animations:"));
  tab->add(portraitCaption(animationInputText->get_x(), animationInputText->get_y(), "Animation name:"));
  tab->add(portraitCaption(loopInputText->get_x(), loopInputText->get_y(), "Loop name on .XML file:"));
  tab->add(portraitCaption(idleInputText->get_x(), idleInputText->get_y(), "Idle/Finished name on .XML file:"));
  tab->add(animationInputText);
  tab->add(loopInputText);
  tab->add(idleInputText);
  tab->add(addUpdateButton);
  tab->add(removeButton);
  tab->add(animationDropDown);  // last, so its open list draws over the rest
  UI_mainbox->addGroup(tab);
  // Has to come after `animationDropDown` is made, since the reload skips a list that does not
  // exist yet.
  reloadAnimationsDropDown();
}

// The widgets take their starting values from the record, so the portrait must exist before this
// runs. An absent or wrongly typed value shows as 0, empty text or an unticked box, and the record
// itself is not changed by that.
void DialogueCharacterEditorState::addCharacterUI() {
  Ref<FlxUI> tab = portraitTab("Character");
  Weak<DialogueCharacterEditorState> self(this);
  const Dynamic image = record().get("image");
  imageInputText = make<FlxUIInputText>(10, 30, 80, image.isString() ? image.asString() : std::string(), 8);
  blockPressWhileTypingOn.push_back(imageInputText);
  const Dynamic position = record().get("position");
  // The offsets move in whole steps of 10 between -2000 and 2000. The scale below moves by 0.05
  // between 0.1 and 10 and keeps two decimals.
  xStepper = make<FlxUINumericStepper>(imageInputText->get_x(), imageInputText->get_y() + 50, 10,
                                       recordNumber(position.at(0)), -2000, 2000, 0);
  yStepper = make<FlxUINumericStepper>(imageInputText->get_x() + 80, xStepper->get_y(), 10,
                                       recordNumber(position.at(1)), -2000, 2000, 0);
  scaleStepper = make<FlxUINumericStepper>(imageInputText->get_x(), xStepper->get_y() + 50, 0.05,
                                           recordNumber(record().get("scale")), 0.1, 10, 2);
  const Dynamic noSmoothing = record().get("no_antialiasing");
  // The callback looks the box up through the editor when it runs. It can't capture the member's
  // value here, because the member is assigned only once the box has been made.
  noAntialiasingCheckbox =
      portraitCheckBox(scaleStepper->get_x() + 80, scaleStepper->get_y(), "No Antialiasing", [self] {
        if (DialogueCharacterEditorState* e = self.get()) e->setNoAntialiasing(e->noAntialiasingCheckbox->get_checked());
      });
  noAntialiasingCheckbox->set_checked(noSmoothing.isBool() && noSmoothing.asBool());

  // Typing an image name only changes the record, as getEvent shows. The picture is fetched when
  // this button is pressed, so half-typed names are not looked up at each letter.
  Ref<FlxButton> reloadButton = make<FlxButton>(10, scaleStepper->get_y() + 60, std::string("Reload Image"), [self] {
    if (DialogueCharacterEditorState* e = self.get()) e->reloadCharacter();
  });
  Ref<FlxButton> loadButton = make<FlxButton>(reloadButton->get_x() + 100, reloadButton->get_y(),
                                              std::string("Load Character"), [self] {
                                                if (DialogueCharacterEditorState* e = self.get()) e->loadCharacter();
                                              });
  Ref<FlxButton> saveButton = make<FlxButton>(loadButton->get_x(), reloadButton->get_y() - 25,
                                              std::string("Save Character"), [self] {
                                                if (DialogueCharacterEditorState* e = self.get()) e->saveCharacter();
                                              });

  tab->add(portraitCaption(10, imageInputText->get_y(), "Image file name:"));
  tab->add(portraitCaption(10, xStepper->get_y(), "Position Offset:"));
  tab->add(portraitCaption(10, scaleStepper->get_y(), "Scale:"));
  tab->add(imageInputText);
  tab->add(xStepper);
  tab->add(yStepper);
  tab->add(scaleStepper);
  tab->add(noAntialiasingCheckbox);
  tab->add(reloadButton);
  tab->add(loadButton);
  tab->add(saveButton);
  UI_mainbox->addGroup(tab);
}

// The record stores the negative, so the value is turned round for the sprite. The portrait is
// smoothed only when the box is unticked and the player's global setting is on; unticking alone
// does not override that setting.
void DialogueCharacterEditorState::setNoAntialiasing(bool value) {
  record().set("no_antialiasing", Dynamic(value));
  if (character) character->set_antialiasing(!value && ClientPrefs::globalAntialiasing);
}

// Rebuilds `animationArray` so that entry n is the name of expression n in the record. Nameless
// expressions stay in as "" because leaving them out would shift the ids after them. An empty
// record list still gives one blank row. Call it after each change to the expression list, or the
// ids point at the wrong names.
void DialogueCharacterEditorState::reloadAnimationsDropDown() {
  animationArray.clear();
  const int32_t count = animationCount();
  for (int32_t i = 0; i < count; ++i) animationArray.push_back(animNameAt(i));
  if (animationArray.empty()) animationArray.push_back("");
  if (animationDropDown) animationDropDown->setData(FlxUIDropDownMenuCustom::makeStrIdLabelArray(animationArray, true));
}

// Turns a row id into a name and then into the portrait's own entry: "2" is the third name in
// `animationArray`. An id that is no number or lies outside the array is ignored, and so is a name
// the portrait did not build, such as the blank row. In those cases the selection and the fields
// stay as they were.
void DialogueCharacterEditorState::chooseAnimation(const std::string& id) {
  std::optional<int32_t> index = parseInt(id);
  if (!index || *index < 0 || *index >= static_cast<int32_t>(animationArray.size())) return;
  const std::string name = animationArray[static_cast<size_t>(*index)];
  auto found = character->dialogueAnimations.find(name);
  if (found == character->dialogueAnimations.end()) return;
  playGhosts(name);
  curSelectedAnim = name;
  showOffsets(found->second);
  auto text = [](const Dynamic& v) { return v.isString() ? v.asString() : std::string(); };
  // The fields are filled from the chosen entry so that Add/Update can then change it. A value
  // that is not text shows as an empty field.
  animationInputText->set_text(text(found->second.get("anim")));
  loopInputText->set_text(text(found->second.get("loop_name")));
  idleInputText->set_text(text(found->second.get("idle_name")));
}

// The trimmed name decides between the two actions: a match updates that expression, no match
// appends a new one. With "talk" in the list, typing " talk " updates it. The first match ends the
// search, so a later duplicate is left alone.
void DialogueCharacterEditorState::addOrUpdateAnimation() {
  const std::string name(CoolUtil::trim(animationInputText->get_text()));
  if (name.empty()) {
    // The game leaves an expression without a name out of the portrait.
    setStatus("An expression needs a name: type it into \"Animation name\".");
    return;
  }
  // The portrait and both ghosts share one record, but each sprite has its own animations built
  // from it, so each must rebuild after a change.
  auto reloadAll = [this] {
    for (DialogueCharacter* sprite : {character.get(), ghostLoop.get(), ghostIdle.get()})
      if (sprite) sprite->reloadAnimations();
  };
  Dynamic list = animations();
  for (int32_t i = 0; i < list.length(); ++i) {
    Dynamic entry = list.at(i);
    const Dynamic anim = entry.get("anim");
    if (!entry.isRecord() || !anim.isString() || CoolUtil::trim(anim.asString()) != name) continue;
    // An existing expression: new prefixes, the offsets kept.
    entry.set("loop_name", Dynamic(loopInputText->get_text()));
    entry.set("idle_name", Dynamic(idleInputText->get_text()));
    reloadAll();
    // Rebuilding the animations does not restart the ghosts, so they are played again when the
    // edited expression is the selected one.
    if (curSelectedAnim == name) playGhosts(name);
    return;
  }
  // Checked after the search, so a full list can still have its expressions updated. With 256
  // present, a 257th is refused and the typed fields are kept.
  if (list.length() >= kMaxExpressions) {
    setStatus("A portrait holds at most " + std::to_string(kMaxExpressions) + " expressions; \"" + name +
              "\" is not added.");
    return;
  }
  Dynamic entry = Dynamic::record();
  entry.set("anim", Dynamic(name));
  entry.set("loop_name", Dynamic(loopInputText->get_text()));
  // A new expression starts with both offset pairs at 0, 0. Each pair is an array of its own, so
  // moving the loop pose does not move the idle pose.
  entry.set("loop_offsets", Dynamic::array({Dynamic(0), Dynamic(0)}));
  entry.set("idle_name", Dynamic(idleInputText->get_text()));
  entry.set("idle_offsets", Dynamic::array({Dynamic(0), Dynamic(0)}));
  list.push(entry);
  // The label is read before the rows are replaced and put back afterwards, so adding an
  // expression does not change which one is selected.
  const std::optional<std::string> shown = animationDropDown->get_selectedLabel();
  reloadAll();
  reloadAnimationsDropDown();
  animationDropDown->set_selectedLabel(shown);
}

void DialogueCharacterEditorState::removeAnimation() {
  const std::string name(CoolUtil::trim(animationInputText->get_text()));
  Dynamic list = animations();
  for (int32_t i = 0; i < list.length(); ++i) {
    const Dynamic entry = list.at(i);
    const Dynamic anim = entry.get("anim");
    if (!anim.isString() || CoolUtil::trim(anim.asString()) != name) continue;
    const std::optional<std::string> shown = animationDropDown->get_selectedLabel();
    // Erases from the record's own array, which animations() has made sure exists. The indexes
    // after `i` shift down by one, and the method returns from this branch, so the loop does not
    // go on with a stale index.
    auto& items = list.arrayBox()->items;
    items.erase(items.begin() + i);
    for (DialogueCharacter* sprite : {character.get(), ghostLoop.get(), ghostIdle.get()})
      if (sprite) sprite->reloadAnimations();
    reloadAnimationsDropDown();
    // If the removed expression was the one shown, the ghosts move on to the first one left. With
    // an empty list there is no element 0 to play, hence the length check.
    if (list.length() > 0 && shown == name) playGhosts(animNameAt(0));
    animationDropDown->set_selectedLabel(shown);
    animationInputText->set_text("");
    loopInputText->set_text("");
    idleInputText->set_text("");
    return;
  }
}

void DialogueCharacterEditorState::getEvent(const std::string& name, const Dynamic& sender, const Dynamic& data,
                                            const Ref<DynArray>& params) {
  // The sender may hold no object, which leaves `from` null. The explicit test below keeps a null
  // sender from matching an image field that has not been made yet, and the cast of a null pointer
  // simply fails.
  Object* from = sender.object();
  if (name == FlxUIInputText::CHANGE_EVENT && from && from == imageInputText.get()) {
    record().set("image", Dynamic(imageInputText->get_text()));
  } else if (name == FlxUINumericStepper::CHANGE_EVENT && dynamic_cast<FlxUINumericStepper*>(from)) {
    // Puts `position` in order before writing to it: a value that is not a list is replaced by a
    // new one, and either of the first two entries that is not a number becomes 0. With no
    // position at all, setting y to 30 gives [0, 0] and then [0, 30]. Values are rounded to whole
    // pixels.
    auto setPosition = [this](int32_t index, double value) {
      Dynamic position = record().get("position");
      if (!position.isArray()) {
        position = Dynamic::array();
        record().set("position", position);
      }
      for (int32_t i = 0; i < 2; ++i)
        if (!position.at(i).isNumber()) position.setAt(i, Dynamic(0));
      position.setAt(index, Dynamic(static_cast<int32_t>(std::lround(value))));
    };
    // Unlike the image name, a stepper change reloads the portrait at once, after the record is
    // written, because the reload works from the record.
    if (from == scaleStepper.get()) {
      record().set("scale", Dynamic(scaleStepper->get_value()));
      reloadCharacter();
    } else if (from == xStepper.get()) {
      setPosition(0, xStepper->get_value());
      reloadCharacter();
    } else if (from == yStepper.get()) {
      setPosition(1, yStepper->get_value());
      reloadCharacter();
    }
  }
  // Passed on for each event, including those handled above, so the base class sees the same
  // events as it would without this override.
  MusicBeatState::getEvent(name, sender, data, params);
}
