// Portrait files: the record saved through the desktop's save dialog (one tab
// per level, every key it holds), and a chosen file taken as the new record
// only when it is a portrait file. One dialog at a time; every outcome is
// said on screen, and a file that is refused leaves the record as it was.

#include <cctype>

#include "engine/addons/ui/FlxUICheckBox.h"
#include "engine/addons/ui/FlxUIInputText.h"
#include "engine/addons/ui/FlxUINumericStepper.h"
#include "runtime/Json.h"
#include "runtime/Trace.h"
#include "source/core/ClientPrefs.h"
#include "source/editors/DialogueCharacterEditorState.h"
#include "source/play/overlays/DialogueBoxMorva.h"

std::string DialogueCharacterEditorState::fileText() { return Json::stringify(record(), "\t"); }

std::string DialogueCharacterEditorState::suggestedFileName(const std::string& image) {
  const size_t start = image.find_first_not_of(" \t\r\n\f\v");
  std::string name = start == std::string::npos ? std::string() : image.substr(start);
  name = name.substr(0, name.find('_'));
  std::string plain;
  for (char ch : name) {
    const auto byte = static_cast<unsigned char>(ch);
    // A proposed name is a plain file name: no blanks, no folders, no
    // control characters and nothing a file chooser reads as a path.
    if (std::isspace(byte) || byte < 0x20 || byte == 0x7F || ch == '/' || ch == '\\' || ch == ':') continue;
    plain += static_cast<char>(std::tolower(byte));
  }
  while (!plain.empty() && plain.front() == '.') plain.erase(plain.begin());
  if (plain.empty()) plain = "portrait";
  return plain + ".json";
}

// ---- saving and loading

void DialogueCharacterEditorState::saveCharacter() {
  const std::string text = fileText();
  if (text.empty()) return;
  _file.save(text, suggestedFileName(imageInputText ? imageInputText->get_text() : std::string()));
}

void DialogueCharacterEditorState::loadCharacter() {
  Weak<DialogueCharacterEditorState> self(this);
  _file.load(
      "a portrait file",
      [self](const Dynamic& file, const std::string& fileName, std::string_view) {
        if (DialogueCharacterEditorState* editor = self.get()) editor->takeFile(file, fileName);
      },
      kMaxFileBytes);
}

bool DialogueCharacterEditorState::takeFile(const Dynamic& file, const std::string& fileName) {
  if (!file.isRecord() || file.get("dialogue_pos").isNull()) {
    setStatus("Problem loading file: " + fileName + " is not a portrait file (it has no \"dialogue_pos\").");
    return false;
  }
  const Dynamic list = file.get("animations");
  if (list.isArray() && list.length() > kMaxExpressions) {
    setStatus("Problem loading file: " + fileName + " has " + std::to_string(list.length()) +
              " expressions; a portrait holds at most " + std::to_string(kMaxExpressions) + ".");
    return false;
  }
  BT_TRACE("Successfully loaded file: " + EditorFileDialog::shownName(fileName));
  character->jsonFile = file;
  refreshAfterLoad();
  const Dynamic image = record().get("image");
  if (character->get_frames()) setStatus("Loaded " + fileName);
  else setStatus("Loaded " + fileName + "; its image \"" + (image.isString() ? image.asString() : std::string()) +
                 "\" has no picture in images/dialogue/.");
  return true;
}

void DialogueCharacterEditorState::refreshAfterLoad() {
  reloadCharacter();
  reloadAnimationsDropDown();
  updateCharTypeBox();
  updateTextBox();
  reloadText();
  const Dynamic image = record().get("image");
  if (imageInputText) imageInputText->set_text(image.isString() ? image.asString() : std::string());
  if (scaleStepper) scaleStepper->set_value(recordNumber(record().get("scale")));
  const Dynamic position = record().get("position");
  if (xStepper) xStepper->set_value(recordNumber(position.at(0)));
  if (yStepper) yStepper->set_value(recordNumber(position.at(1)));
  // The smoothing box and the portrait follow the loaded file too.
  const Dynamic noSmoothing = record().get("no_antialiasing");
  const bool off = noSmoothing.isBool() && noSmoothing.asBool();
  if (noAntialiasingCheckbox) noAntialiasingCheckbox->set_checked(off);
  if (character) character->set_antialiasing(ClientPrefs::globalAntialiasing && !off);
}
