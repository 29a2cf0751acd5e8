// The dialogue editor's line tab (the fields of the current line and the
// Load and Save buttons), the widget events that write the fields into the
// line, and the dialogue files opened and saved through the desktop's
// dialogs. A chosen file is read with a bound on its size, parsed by the
// content reader and taken only when it is a dialogue: anything else leaves
// the edited dialogue as it was and says why on screen.

#include <cmath>
#include <utility>

#include "engine/FlxG.h"
#include "engine/addons/ui/FlxUI.h"
#include "engine/addons/ui/FlxUICheckBox.h"
#include "engine/addons/ui/FlxUIInputText.h"
#include "engine/addons/ui/FlxUINumericStepper.h"
#include "engine/addons/ui/FlxUITabMenu.h"
#include "engine/addons/ui/FlxUIText.h"
#include "engine/addons/ui/FlxUITypedButton.h"
#include "engine/text/FlxText.h"
#include "engine/ui/FlxButton.h"
#include "runtime/Json.h"
#include "runtime/Trace.h"
#include "runtime/Utf16.h"
#include "source/editors/ClipboardAdd.h"
#include "source/editors/DialogueEditorState.h"
#include "source/objects/Alphabet.h"
#include "source/play/overlays/DialogueBoxMorva.h"

namespace {

Ref<FlxText> dialogueEdCaption(FlxUI& tab, double x, double y, const std::string& words) {
  Ref<FlxText> text = make<FlxText>(x, y, 0, words);
  tab.add(text);
  return text;
}

}  // namespace

// Builds a new record on each call, so an edit made through currentLine() changes one line and
// leaves the template alone. The sound starts empty whatever defaultLine holds.
Dynamic DialogueEditorState::copyDefaultLine() const {
  Dynamic line = Dynamic::record();
  for (const char* key : {"portrait", "expression", "text", "boxState", "speed"}) line.set(key, defaultLine.get(key));
  line.set("sound", Dynamic(""));
  return line;
}

// Each field takes its height from the one above, so they must be made in this order: the
// character field at 20 puts the stepper at 60, the sound field at 100, the text field at 135 and
// the buttons at 160. UI_box must exist already, because the finished tab is added to it.
void DialogueEditorState::addDialogueLineUI() {
  Ref<FlxUI> tab = make<FlxUI>(nullptr, nullptr);
  tab->name = std::string("Dialogue Line");

  characterInputText = make<FlxUIInputText>(10, 20, 80, std::string(DialogueCharacter::DEFAULT_CHARACTER), 8);
  blockPressWhileTypingOn.push_back(characterInputText);

  speedStepper = make<FlxUINumericStepper>(10, characterInputText->get_y() + 40, 0.005, DEFAULT_SPEED, 0, 0.5, 3);
  speedStepper->name = std::string("speed");

  // The callbacks hold the editor weakly. The editor owns these widgets, so a strong reference
  // inside a callback would form a cycle that keeps both alive; a callback that runs after the
  // editor has gone finds null and does nothing.
  Weak<DialogueEditorState> self(this);
  angryCheckbox = make<FlxUICheckBox>(speedStepper->get_x() + 120, speedStepper->get_y(), FlxUICheckBox::Art(),
                                      FlxUICheckBox::Art(), std::string("Angry Textbox"), 200);
  angryCheckbox->callback = [self] {
    DialogueEditorState* editor = self.get();
    if (!editor) return;
    editor->updateTextBox();
    editor->currentLine().set("boxState", Dynamic(editor->angryCheckbox->get_checked() ? "angry" : "normal"));
  };

  soundInputText = make<FlxUIInputText>(10, speedStepper->get_y() + 40, 150, std::string(), 8);
  blockPressWhileTypingOn.push_back(soundInputText);
  lineInputText = make<FlxUIInputText>(10, soundInputText->get_y() + 35, 200, std::string(DEFAULT_TEXT), 8);
  blockPressWhileTypingOn.push_back(lineInputText);

  loadButton = make<FlxButton>(20, lineInputText->get_y() + 25, std::string("Load Dialogue"), [self] {
    if (DialogueEditorState* editor = self.get()) editor->loadDialogue();
  });
  saveButton = make<FlxButton>(loadButton->get_x() + 120, loadButton->get_y(), std::string("Save Dialogue"), [self] {
        if (DialogueEditorState* editor = self.get()) editor->saveDialogue();
      });

  dialogueEdCaption(*tab, 10, speedStepper->get_y() - 18, "Interval/Speed (ms):");
  dialogueEdCaption(*tab, 10, characterInputText->get_y() - 18, "Character:");
  dialogueEdCaption(*tab, 10, soundInputText->get_y() - 18, "Sound file name:");
  dialogueEdCaption(*tab, 10, lineInputText->get_y() - 18, "Text:");
  tab->add(characterInputText);
  tab->add(angryCheckbox);
  tab->add(speedStepper);
  tab->add(soundInputText);
  tab->add(lineInputText);
  tab->add(loadButton);
  tab->add(saveButton);
  UI_box->addGroup(tab);
}

// Tells the fields apart by comparing the sender's address with the editor's own widgets, then
// refreshes the preview and writes the value into the current line. The base class gets the event
// afterwards, handled here or not.
void DialogueEditorState::getEvent(const std::string& name, const Dynamic& sender, const Dynamic& data,
                                   const Ref<DynArray>& params) {
  Object* from = sender.object();
  if (name == FlxUIInputText::CHANGE_EVENT && from) {
    if (from == characterInputText.get()) {
      const std::string typed = characterInputText->get_text();
      character->reloadCharacterJson(typed);
      reloadCharacter();
      updateTextBox();
      if (animationCount() > 0) {
        // The new portrait may have fewer expressions than the last one, so the old index cannot
        // be kept. The idle form is asked for when the text has finished typing.
        curAnim = 0;
        playCurrentAnim(daText && daText->finishedText);
        showAnimText();
        characterAnimSpeed();
      }
      currentLine().set("portrait", Dynamic(typed));
    } else if (from == lineInputText.get()) {
      reloadText(0);
      currentLine().set("text", Dynamic(lineInputText->get_text()));
    } else if (from == soundInputText.get()) {
      currentLine().set("sound", Dynamic(soundInputText->get_text()));
      reloadText(0);
    }
  } else if (name == FlxUINumericStepper::CHANGE_EVENT && from == speedStepper.get() && speedStepper) {
    const double value = speedStepper->get_value();
    reloadText(value);
    // A value below 0.001 or not finite is stored as 0: 0.0004 becomes 0, while 0.05 stays. The
    // preview gets the stepper's value unchanged.
    currentLine().set("speed", Dynamic(std::isfinite(value) && value >= 0.001 ? value : 0.0));
  }
  MusicBeatState::getEvent(name, sender, data, params);
}

void DialogueEditorState::pasteInto(FlxUIInputText* field) {
  if (pasteIntoField(*field)) fieldChanged(field);
}

// ---- files

void DialogueEditorState::setFileStatus(const std::string& message) {
  BT_TRACE(message);
  // The label may not have been made yet; the message is still traced.
  if (fileStatusText) fileStatusText->set_text(message);
}

void DialogueEditorState::loadDialogue() {
  // A bare pointer is enough here: _file is a member of this editor, and its destructor detaches
  // the handlers and drops this function.
  _file.load("a dialogue file", [this](const Dynamic& parsed, const std::string& fileName, std::string_view) {
    takeDialogue(parsed, fileName);
  });
}

bool DialogueEditorState::takeDialogue(const Dynamic& parsed, const std::string& fileName) {
  const Dynamic lines = parsed.get("dialogue");
  if (!lines.isArray() || lines.length() == 0) {
    setFileStatus("Problem loading file: " + fileName + " holds no dialogue lines");
    return false;
  }
  for (int32_t i = 0; i < lines.length(); ++i)
    if (!lines.at(i).isRecord()) {
      setFileStatus("Problem loading file: line " + std::to_string(i + 1) + " of " + fileName + " is not a record");
      return false;
    }
  setFileStatus("Successfully loaded file: " + EditorFileDialog::shownName(fileName));
  // Taking the whole record, not just its lines, carries unknown keys to the next save.
  // changeText(0) must follow, so that it works on the new record.
  dialogueFile = parsed;
  changeText(0);
  return true;
}

std::string DialogueEditorState::dialogueFileText() const { return Json::stringify(dialogueFile, "\t"); }

// The text is fixed at the press, so edits made while the dialog is open are not in the file. No
// hooks are passed: without a file chooser the save ends in "Could not save".
void DialogueEditorState::saveDialogue() { _file.save(dialogueFileText(), "dialogue.json"); }
