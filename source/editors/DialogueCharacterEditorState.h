#pragma once
// The dialogue portrait editor: one portrait file (images/dialogue/<name>.json)
// shown as the song's dialogue box shows it (inside its speech bubble, under
// a typed sample line), edited in two tab boxes and by the offset keys.
//
// The record edited is `character->jsonFile` itself, a generic JSON-like
// record read and written by key name: keys the editor does not know stay as
// they were read, and the two ghost portraits hold the same record object.
// Every value of the record is content and read through a type check; a
// value of the wrong type reads as absent (0 for a number, an empty list)
// and is replaced, never coerced, when a widget or a key writes it.
//
// The record's expression list may be empty (a file with none, or after the
// last is removed): nothing reads an element past the list's end.
//
// Files: DialogueCharacterEditorState.cpp (fields, set-up, preview, frame
// loop), DialogueCharacterEditorStateTabs.cpp (the two tab boxes and their
// widget events), DialogueCharacterEditorStateFiles.cpp (opening and saving
// portrait files through the desktop's file dialogs).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Dynamic.h"
#include "source/editors/EditorFileDialog.h"
#include "source/screens/MusicBeatState.h"

class Alphabet;
class DialogueCharacter;
class FlxCamera;
class FlxSprite;
class FlxSpriteGroup;
class FlxText;
class FlxUICheckBox;
class FlxUIDropDownMenuCustom;
class FlxUIInputText;
class FlxUINumericStepper;
class FlxUITabMenu;
namespace platform {
class Event;
class FileReference;
}  // namespace platform

class DialogueCharacterEditorState : public MusicBeatState {
  BT_CLASS(DialogueCharacterEditorState, MusicBeatState)

 public:
  static const char* const TIP_TEXT_MAIN;
  static const char* const TIP_TEXT_OFFSET;
  static constexpr const char* DEFAULT_TEXT = "Lorem ipsum dolor sit amet";
  // Most expressions a portrait the editor opens or builds may hold: each
  // one is a row of the expression list.
  static constexpr int32_t kMaxExpressions = 256;
  // Largest portrait file the open dialog's choice is read from.
  static constexpr size_t kMaxFileBytes = size_t(1) << 20;

  explicit DialogueCharacterEditorState(Ref<TransitionData> transIn = nullptr, Ref<TransitionData> transOut = nullptr);
  ~DialogueCharacterEditorState() override;

  // ---- preview
  Ref<FlxSprite> box;
  Ref<Alphabet> daText;
  Ref<FlxText> tipText;
  Ref<FlxText> offsetLoopText;
  Ref<FlxText> offsetIdleText;
  Ref<FlxText> animText;
  // What the last file action did, in words (bottom left).
  Ref<FlxText> statusText;
  Ref<FlxCamera> camGame;
  Ref<FlxCamera> camOther;
  Ref<FlxSpriteGroup> mainGroup;
  Ref<FlxSpriteGroup> hudGroup;
  Ref<DialogueCharacter> character;
  Ref<DialogueCharacter> ghostLoop;
  Ref<DialogueCharacter> ghostIdle;
  int32_t curAnim = 0;

  // ---- widgets (DialogueCharacterEditorStateTabs.cpp)
  Ref<FlxUITabMenu> UI_typebox;
  Ref<FlxUITabMenu> UI_mainbox;
  Ref<FlxUICheckBox> leftCheckbox;
  Ref<FlxUICheckBox> centerCheckbox;
  Ref<FlxUICheckBox> rightCheckbox;
  Ref<FlxUICheckBox> noAntialiasingCheckbox;
  std::optional<std::string> curSelectedAnim;
  std::vector<std::string> animationArray;
  Ref<FlxUIDropDownMenuCustom> animationDropDown;
  Ref<FlxUIInputText> animationInputText;
  Ref<FlxUIInputText> loopInputText;
  Ref<FlxUIInputText> idleInputText;
  Ref<FlxUIInputText> imageInputText;
  Ref<FlxUINumericStepper> scaleStepper;
  Ref<FlxUINumericStepper> xStepper;
  Ref<FlxUINumericStepper> yStepper;
  std::vector<Ref<FlxUIInputText>> blockPressWhileTypingOn;
  int32_t currentGhosts = 0;
  std::string lastTab = "Character";
  bool transitioning = false;
  // The open or save dialog in use (none between them).
  EditorFileDialog _file{[this](const std::string& message) { setStatus(message); }};

  // ---- the record
  // The record edited (the portrait's `jsonFile`).
  Dynamic& record();
  // The expression list of the record, made an empty list when it is absent
  // or not a list; its length, and its element `i` (null outside it).
  Dynamic animations();
  int32_t animationCount();
  Dynamic animationAt(int32_t i);
  // The `anim` of element `i`, "" when it has none.
  std::string animNameAt(int32_t i);
  // A number of the record; 0 when it is absent or not a finite number.
  static double recordNumber(const Dynamic& v);
  // "left", "center", "right" or whatever text the record holds ("" for none).
  std::string dialoguePos();

  // ---- the screen
  void create() override;
  void update(double elapsed) override;
  // A dialog still open when the editor goes is given up: its answer reaches
  // no editor.
  void destroy() override;
  void getEvent(const std::string& name, const Dynamic& sender, const Dynamic& data,
                const Ref<DynArray>& params) override;

  void reloadCharacter();
  void updateTextBox();
  void reloadText();
  void updateCharTypeBox();
  // "Animation: <name> (<n> / <count>) - Press W or S to scroll".
  std::string animationText();
  // A field of `blockPressWhileTypingOn` or a stepper's field has the keys.
  FlxUIInputText* focusedField() const;
  bool stepperFieldFocused() const;
  // The list of `animationDropDown` is open.
  bool listOpen() const;

  // ---- tabs (DialogueCharacterEditorStateTabs.cpp)
  void addEditorBox();
  void addTypeUI();
  void addAnimationsUI();
  void addCharacterUI();
  void reloadAnimationsDropDown();
  void chooseAnimation(const std::string& id);
  void addOrUpdateAnimation();
  void removeAnimation();
  void setSide(const std::string& side);
  void setNoAntialiasing(bool value);

  // ---- files (DialogueCharacterEditorStateFiles.cpp)
  void loadCharacter();
  // Takes a chosen file's value: true when it is a portrait file and became
  // the record; otherwise the record stays and the reason is said.
  bool takeFile(const Dynamic& file, const std::string& fileName);
  void saveCharacter();
  // The record as the saved file's text (one tab per level).
  std::string fileText();
  // The file name the save dialog proposes for an image name: the part
  // before its first "_", lower case, without blanks; a plain file name,
  // never ".json" alone.
  static std::string suggestedFileName(const std::string& image);
  void setStatus(const std::string& message);

 private:
  void refreshAfterLoad();
  // Sets the drawing offsets of the ghosts and both offset texts from the
  // selected expression.
  void showOffsets(const Dynamic& entry);
  void playGhosts(const std::string& name);
  void applyGhostMode();
  void changeTab(const std::string& tab);
};
