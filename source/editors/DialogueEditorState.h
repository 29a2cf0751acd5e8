#pragma once
// The dialogue editor: a dialogue file (the record the song's dialogue box
// plays) edited line by line, with a live preview of the current line built
// from the box's own pieces (the speech bubble, the line's portrait playing
// its expression, the text typed letter by letter with the line's sound) and
// one tab of the line's fields with the Load and Save buttons.
//
// The dialogue is held as the generic record it is read as, so keys the
// editor does not know survive a load and a save. Its "dialogue" list always
// holds at least one line and every line is a record: a file that would
// break that is refused, and `curSelected` is brought back into the list
// before every use.
//
// Files go through the desktop's file dialogs, one at a time: a press of
// Load or Save while a dialog is open is refused, and every outcome (a file
// opened, saved, refused, cancelled or failed) is said on screen in
// `fileStatusText` as well as in the diagnostic lines. A file that cannot be
// read or parsed, or holds no lines, leaves the edited dialogue as it was.
//
// Rich presence says only that a dialogue is being edited, never the text.
//
// Files: DialogueEditorState.cpp (the screen, the preview, the keys),
// DialogueEditorStateFiles.cpp (the line tab, its widget events, the files).

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/Dynamic.h"
#include "source/editors/EditorFileDialog.h"
#include "source/screens/MusicBeatState.h"

class Alphabet;
class DialogueCharacter;
class FlxButton;
class FlxSprite;
class FlxText;
class FlxUICheckBox;
class FlxUIInputText;
class FlxUINumericStepper;
class FlxUITabMenu;

class DialogueEditorState : public MusicBeatState {
  BT_CLASS(DialogueEditorState, MusicBeatState)

 public:
  static constexpr const char* DEFAULT_TEXT = "coolswag";
  static constexpr double DEFAULT_SPEED = 0.05;
  static constexpr const char* DEFAULT_BUBBLETYPE = "normal";
  // What rich presence shows while this screen is open.
  static constexpr const char* kPresenceDetails = "Dialogue Editor";
  static constexpr const char* kPresenceState = "Editing a dialogue";

  DialogueEditorState();
  ~DialogueEditorState() override;

  Ref<DialogueCharacter> character;
  Ref<FlxSprite> box;
  Ref<Alphabet> daText;
  Ref<FlxText> selectedText;
  Ref<FlxText> animText;
  // What the last load or save did, in words.
  Ref<FlxText> fileStatusText;
  Dynamic defaultLine;
  Dynamic dialogueFile;
  Ref<FlxUITabMenu> UI_box;
  Ref<FlxUIInputText> characterInputText;
  Ref<FlxUIInputText> lineInputText;
  Ref<FlxUICheckBox> angryCheckbox;
  Ref<FlxUINumericStepper> speedStepper;
  Ref<FlxUIInputText> soundInputText;
  Ref<FlxButton> loadButton;
  Ref<FlxButton> saveButton;
  int32_t curSelected = 0;
  int32_t curAnim = 0;
  std::vector<Ref<FlxUIInputText>> blockPressWhileTypingOn;
  bool transitioning = false;
  // The open or save dialog in use (false when none is open).
  EditorFileDialog _file{[this](const std::string& message) { setFileStatus(message); }};

  void create() override;
  void update(double elapsed) override;
  // A dialog still open when the editor goes is given up: its answer
  // reaches no editor.
  void destroy() override;
  void getEvent(const std::string& name, const Dynamic& sender, const Dynamic& data,
                const Ref<DynArray>& params) override;

  void changeText(int32_t add = 0);
  void reloadCharacter();
  void reloadText(double speed = DEFAULT_SPEED);
  void updateTextBox();
  void characterAnimSpeed();
  void addEditorBox();

  // ---- the line tab and the files (DialogueEditorStateFiles.cpp)
  void addDialogueLineUI();
  // A new line record, never shared with the template or another line.
  Dynamic copyDefaultLine() const;
  void loadDialogue();
  void saveDialogue();
  // The file text Save hands to the dialog: the record, one tab a level.
  std::string dialogueFileText() const;

  // The number of lines, and the line at `curSelected` (brought into range).
  int32_t lineCount() const;
  Dynamic currentLine();
  // The portrait's expression list as its file gives it (empty when none).
  int32_t animationCount() const;
  // The expression name of entry `index` of that list ("" when none).
  std::string animationName(int32_t index) const;

 private:
  void setFileStatus(const std::string& message);
  // Takes a parsed file as the edited dialogue; false (nothing changed)
  // when it holds no lines or a line that is not a record.
  bool takeDialogue(const Dynamic& parsed, const std::string& fileName);
  // The expression line for entry `curAnim`.
  void showAnimText();
  // Plays entry `curAnim` when the portrait has it; its idle form when
  // `idle`. True when something was played.
  bool playCurrentAnim(bool idle);
  // A change of a text field, as typing sends it.
  void fieldChanged(FlxUIInputText* field);
  // Control+V: the clipboard's text pasted into the field at its caret,
  // then taken as a change of the field.
  void pasteInto(FlxUIInputText* field);
};
