// The character editor's files: the built-in template a new character
// starts from, the character file text put back together from the edited
// character, and the save dialog.
//
// The file is written from the character's fields in the order the format
// lists them (each animation entry as offsets, indices, fps, anim, loop,
// name), so the game's reader reads back exactly the character that was
// edited. A save that fails, is cancelled or finds no file chooser says so
// on the status line; the edited character stays as it is.

#include <cmath>

#include "engine/addons/ui/FlxUICheckBox.h"
#include "engine/addons/ui/FlxUIInputText.h"
#include "runtime/Json.h"
#include "runtime/Trace.h"
#include "source/core/ClientPrefs.h"
#include "source/editors/CharacterEditorState.h"
#include "source/editors/FlxUIDropDownMenuCustom.h"
#include "source/objects/Character.h"

namespace {

Dynamic charPair(const std::array<double, 2>& p) { return Dynamic::array({Dynamic(p[0]), Dynamic(p[1])}); }

Dynamic charEntryValue(const CharacterAnimationEntry& entry) {
  Dynamic r = Dynamic::record();
  if (entry.offsets) r.set("offsets", charPair(*entry.offsets));
  std::vector<Dynamic> indices;
  indices.reserve(entry.indices.size());
  for (int32_t i : entry.indices) indices.emplace_back(i);
  r.set("indices", Dynamic::array(std::move(indices)));
  r.set("fps", Dynamic(entry.fps));
  r.set("anim", Dynamic(entry.anim));
  r.set("loop", Dynamic(entry.loop));
  r.set("name", Dynamic(entry.name));
  return r;
}

// A plain file name: no folder steps, no hidden or empty name, nothing a
// file chooser would read as a path.
bool charPlainFileName(const std::string& name) {
  if (name.empty() || name[0] == '.' || name[0] == '-') return false;
  for (char ch : name)
    if (ch == '/' || ch == '\\' || ch == ':' || static_cast<unsigned char>(ch) < 0x20) return false;
  return true;
}

}  // namespace

std::string CharacterEditorState::templateText() {
  const char* names[][2] = {{"idle", "Dad idle dance"},
                            {"singLEFT", "Dad Sing Note LEFT"},
                            {"singDOWN", "Dad Sing Note DOWN"},
                            {"singUP", "Dad Sing Note UP"},
                            {"singRIGHT", "Dad Sing Note RIGHT"}};
  std::vector<Dynamic> animations;
  for (const auto& [anim, name] : names) {
    CharacterAnimationEntry entry;
    entry.anim = anim;
    entry.name = name;
    entry.fps = 24;
    entry.loop = false;
    entry.offsets = std::array<double, 2>{0, 0};
    animations.push_back(charEntryValue(entry));
  }
  Dynamic file = Dynamic::record();
  file.set("animations", Dynamic::array(std::move(animations)));
  file.set("no_antialiasing", Dynamic(false));
  file.set("image", Dynamic("characters/DAD"));
  file.set("position", charPair({0, 0}));
  file.set("healthicon", Dynamic("face"));
  file.set("flip_x", Dynamic(false));
  file.set("healthbar_colors", Dynamic::array({Dynamic(161), Dynamic(161), Dynamic(161)}));
  file.set("camera_position", charPair({0, 0}));
  file.set("sing_duration", Dynamic(6.1));
  file.set("scale", Dynamic(1));
  return Json::stringify(file, "\t");
}

void CharacterEditorState::loadTemplate() {
  Loaded<CharacterFileRecord> parsed = CharacterFile::parse(TemplateCharacter, "the template");
  if (!parsed) {
    setStatus("Load Template: " + parsed.failure().message);
    return;
  }
  const CharacterFileRecord& file = *parsed;
  for (Character* character : {char_.get(), ghostChar.get()}) {
    if (!character) continue;
    character->animOffsets.clear();
    character->animationsArray = file.animations;
    for (const CharacterAnimationEntry& entry : file.animations)
      if (entry.offsets) character->addOffset(entry.anim, (*entry.offsets)[0], (*entry.offsets)[1]);
    if (!file.animations.empty()) character->playAnim(file.animations.front().anim, true);
    character->singDuration = file.sing_duration;
    character->positionArray = file.position.value_or(std::array<double, 2>{0, 0});
    character->cameraPosition = file.camera_position.value_or(std::array<double, 2>{0, 0});
    character->imageFile = file.image;
    character->jsonScale = file.scale.value_or(1);
    character->noAntialiasing = file.no_antialiasing;
    character->originalFlipX = file.flip_x;
    character->healthIcon = file.healthicon.value_or("face");
    if (file.healthbar_colors) character->healthColorArray = *file.healthbar_colors;
    // The sprite shows what the boxes will say: its flip and smoothing
    // follow the template's values, not the character loaded before.
    character->set_flipX(character->isPlayer ? !file.flip_x : file.flip_x);
    character->set_antialiasing(!file.no_antialiasing && ClientPrefs::globalAntialiasing);
    character->setPosition(character->positionArray[0] + OFFSET_X + 100, character->positionArray[1]);
  }
  reloadCharacterImage();
  reloadCharacterDropDown();
  reloadCharacterOptions();
  resetHealthBarColor();
  updatePointerPos();
  genBoyOffsets();
  setStatus("Loaded the template character.");
}

std::string CharacterEditorState::characterFileText() const {
  if (!char_) return std::string();
  std::vector<Dynamic> animations;
  animations.reserve(char_->animationsArray.size());
  for (const CharacterAnimationEntry& entry : char_->animationsArray) animations.push_back(charEntryValue(entry));
  Dynamic file = Dynamic::record();
  file.set("animations", Dynamic::array(std::move(animations)));
  file.set("no_antialiasing", Dynamic(char_->noAntialiasing));
  file.set("image", Dynamic(char_->imageFile));
  file.set("position", charPair(char_->positionArray));
  file.set("healthicon", Dynamic(char_->healthIcon));
  file.set("flip_x", Dynamic(char_->originalFlipX));
  const std::array<int32_t, 3>& c = char_->healthColorArray;
  file.set("healthbar_colors", Dynamic::array({Dynamic(c[0]), Dynamic(c[1]), Dynamic(c[2])}));
  file.set("camera_position", charPair(char_->cameraPosition));
  file.set("sing_duration", Dynamic(char_->singDuration));
  file.set("scale", Dynamic(char_->jsonScale));
  return Json::stringify(file, "\t");
}

std::string CharacterEditorState::proposedFileName() const {
  return charPlainFileName(daAnim) ? daAnim + ".json" : std::string("character.json");
}

void CharacterEditorState::saveCharacter() {
  const std::string text = characterFileText();
  if (text.empty()) return;
  _file.save(text, proposedFileName());
}
