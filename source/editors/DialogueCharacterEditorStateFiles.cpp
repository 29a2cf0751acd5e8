// Portrait files: the record saved through the desktop's save dialog (one tab
// per level, every key it holds), and a chosen file taken as the new record
// only when it is a portrait file. One dialog at a time; every outcome is
// said on screen, and a file that is refused leaves the record as it was.

#include <cctype>

#include "engine/addons/ui/FlxUICheckBox.h"
#include "engine/addons/ui/FlxUIInputText.h"
#include "engine/addons/ui/FlxUINumericStepper.h"
#include "platform/Event.h"
#include "platform/FileReference.h"
#include "platform/IOErrorEvent.h"
#include "platform/fs/FileSystem.h"
#include "runtime/Json.h"
#include "runtime/Trace.h"
#include "source/core/ClientPrefs.h"
#include "source/core/ContentLoad.h"
#include "source/editors/DialogueCharacterEditorState.h"
#include "source/play/overlays/DialogueBoxMorva.h"

namespace {

std::vector<platform::FileFilter> portraitJsonFilter() { return {{"JSON", "json"}}; }

}  // namespace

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

void DialogueCharacterEditorState::endDialog() {
  if (!_file) return;
  using Self = DialogueCharacterEditorState;
  _file->removeEventListener(platform::Event::COMPLETE, platform::Listener(this, &Self::onSaveComplete));
  _file->removeEventListener(platform::FileReference::CANCEL, platform::Listener(this, &Self::onSaveCancel));
  _file->removeEventListener(platform::IOErrorEvent::IO_ERROR, platform::Listener(this, &Self::onSaveError));
  _file->removeEventListener(platform::FileReference::SELECT, platform::Listener(this, &Self::onLoadComplete));
  _file->removeEventListener(platform::FileReference::CANCEL, platform::Listener(this, &Self::onLoadCancel));
  _file->removeEventListener(platform::IOErrorEvent::IO_ERROR, platform::Listener(this, &Self::onLoadError));
  _file = nullptr;
}

// ---- saving

void DialogueCharacterEditorState::saveCharacter() {
  if (_file) {
    setStatus("A file dialog is already open.");
    return;
  }
  const std::string text = fileText();
  if (text.empty()) return;
  const std::string name = suggestedFileName(imageInputText ? imageInputText->get_text() : std::string());
  _file = make<platform::FileReference>();
  // Weak: a dialog left open never keeps the editor alive.
  _file->addEventListener(platform::Event::COMPLETE,
                          platform::Listener(this, &DialogueCharacterEditorState::onSaveComplete), false, 0, true);
  _file->addEventListener(platform::FileReference::CANCEL,
                          platform::Listener(this, &DialogueCharacterEditorState::onSaveCancel), false, 0, true);
  _file->addEventListener(platform::IOErrorEvent::IO_ERROR,
                          platform::Listener(this, &DialogueCharacterEditorState::onSaveError), false, 0, true);
  _file->save(text, name, portraitJsonFilter());
  setStatus("Choose where to save " + name + "...");
}

void DialogueCharacterEditorState::onSaveComplete(platform::Event&) {
  const std::string path = _file ? _file->path() : std::string();
  endDialog();
  setStatus("Saved " + path);
}

void DialogueCharacterEditorState::onSaveCancel(platform::Event&) {
  endDialog();
  setStatus("Save cancelled.");
}

void DialogueCharacterEditorState::onSaveError(platform::Event& event) {
  auto* io = dynamic_cast<platform::IOErrorEvent*>(&event);
  endDialog();
  // The record stays as edited: a later save can still write it.
  setStatus("Could not save: " + (io ? io->text : std::string("the save dialog failed")));
}

// ---- loading

void DialogueCharacterEditorState::loadCharacter() {
  if (_file) {
    setStatus("A file dialog is already open.");
    return;
  }
  using Self = DialogueCharacterEditorState;
  _file = make<platform::FileReference>();
  _file->addEventListener(platform::FileReference::SELECT, platform::Listener(this, &Self::onLoadComplete), false, 0,
                          true);
  _file->addEventListener(platform::FileReference::CANCEL, platform::Listener(this, &Self::onLoadCancel), false, 0,
                          true);
  _file->addEventListener(platform::IOErrorEvent::IO_ERROR, platform::Listener(this, &Self::onLoadError), false, 0,
                          true);
  _file->browse(portraitJsonFilter());
  setStatus("Choose a portrait file to open...");
}

void DialogueCharacterEditorState::onLoadComplete(platform::Event&) {
  const std::string path = _file ? _file->path() : std::string();
  const std::string name = _file ? _file->name() : std::string();
  endDialog();
  if (path.empty()) {
    BT_TRACE(std::string("Problem loading file"));
    setStatus("Problem loading file: the file chooser named no file.");
    return;
  }
  platform::ReadOptions options;
  options.maxSize = kMaxFileBytes;
  platform::FileProblem problem;
  std::optional<std::string> text = platform::FileSystem::readText(path, options, &problem);
  if (!text) {
    BT_TRACE(std::string("Problem loading file"));
    setStatus("Problem loading file: " + problem.message());
    return;
  }
  takeFileText(*text, name);
}

void DialogueCharacterEditorState::onLoadCancel(platform::Event&) {
  endDialog();
  BT_TRACE(std::string("Cancelled file loading."));
  setStatus("Cancelled file loading.");
}

void DialogueCharacterEditorState::onLoadError(platform::Event& event) {
  auto* io = dynamic_cast<platform::IOErrorEvent*>(&event);
  endDialog();
  BT_TRACE(std::string("Problem loading file"));
  setStatus("Problem loading file: " + (io ? io->text : std::string("the open dialog failed")));
}

bool DialogueCharacterEditorState::takeFileText(const std::string& text, const std::string& fileName) {
  Loaded<Dynamic> parsed = content::parseJson(text, fileName);
  if (!parsed) {
    BT_TRACE(std::string("Problem loading file"));
    setStatus("Problem loading file: " + parsed.failure().message);
    return false;
  }
  const Dynamic file = *parsed;
  if (!file.isRecord() || file.get("dialogue_pos").isNull()) {
    BT_TRACE(std::string("Problem loading file"));
    setStatus("Problem loading file: " + fileName + " is not a portrait file (it has no \"dialogue_pos\").");
    return false;
  }
  const Dynamic list = file.get("animations");
  if (list.isArray() && list.length() > kMaxExpressions) {
    BT_TRACE(std::string("Problem loading file"));
    setStatus("Problem loading file: " + fileName + " has " + std::to_string(list.length()) +
              " expressions; a portrait holds at most " + std::to_string(kMaxExpressions) + ".");
    return false;
  }
  const std::string shown =
      fileName.size() > 5 && fileName.compare(fileName.size() - 5, 5, ".json") == 0 ? fileName.substr(0, fileName.size() - 5)
                                                                                   : fileName;
  BT_TRACE("Successfully loaded file: " + shown);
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
