// The menu character editor's files: a menu-character file opened through
// the desktop's open dialog (read with a bound on its size, parsed by the
// content reader, taken only when it names its idle and confirm animations)
// and the edited record saved through the save dialog under a name made
// from the image name.

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/addons/ui/FlxUIInputText.h"
#include "engine/addons/ui/FlxUINumericStepper.h"
#include "engine/text/FlxText.h"
#include "runtime/Json.h"
#include "runtime/Trace.h"
#include "source/core/CoolUtil.h"
#include "source/editors/EditorTyping.h"
#include "source/editors/MenuCharacterEditorState.h"

std::string MenuCharacterEditorState::proposedFileName(std::string_view image) {
  std::string_view trimmed = CoolUtil::trim(image);
  const size_t cut = trimmed.rfind('_');
  if (cut != std::string_view::npos) trimmed.remove_prefix(cut + 1);
  std::string name;
  for (char c : trimmed) {
    if (c == ' ') continue;
    // Only a plain file name is proposed: no folder steps, no control
    // characters.
    if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) continue;
    name.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  if (name.empty() || name == "." || name == "..") return kFallbackFileName;
  return name;
}

std::string MenuCharacterEditorState::characterFileText() const { return Json::stringify(characterFile, "\t"); }

void MenuCharacterEditorState::setFileStatus(const std::string& message) {
  BT_TRACE(message);
  if (fileStatusText) fileStatusText->set_text(message);
}

void MenuCharacterEditorState::loadCharacter() {
  _file.load("a menu character file", [this](const Dynamic& parsed, const std::string& fileName, std::string_view) {
    takeCharacter(parsed, fileName);
  });
}

bool MenuCharacterEditorState::takeCharacter(const Dynamic& parsed, const std::string& fileName) {
  if (!parsed.isRecord() || parsed.get("idle_anim").isNull() || parsed.get("confirm_anim").isNull()) {
    setFileStatus("Problem loading file: " + fileName + " is no menu character file (it needs idle_anim and confirm_anim)");
    return false;
  }
  setFileStatus("Successfully loaded file: " + EditorFileDialog::shownName(fileName));
  characterFile = parsed;
  reloadSelectedCharacter();
  imageInputText->set_text(editor_typing::fieldText(characterFile.get("image"), fileName + " image"));
  idleInputText->set_text(editor_typing::fieldText(characterFile.get("idle_anim"), fileName + " idle_anim"));
  confirmInputText->set_text(editor_typing::fieldText(characterFile.get("confirm_anim"), fileName + " confirm_anim"));
  const Dynamic scale = characterFile.get("scale");
  scaleStepper->set_value(scale.isNumber() && std::isfinite(scale.asNumber()) ? scale.asNumber() : 0);
  // The box shows what the preview shows, so that a click flips both.
  const Dynamic flip = characterFile.get("flipX");
  flipXCheckbox->set_checked(flip.isBool() && flip.asBool());
  updateOffset();
  return true;
}

void MenuCharacterEditorState::saveCharacter() {
  _file.save(characterFileText(), proposedFileName(imageInputText->get_text()) + ".json");
}
