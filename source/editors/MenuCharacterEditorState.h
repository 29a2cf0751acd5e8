#pragma once
// The menu character editor: a story-menu character file (the record that
// tells a story-menu character which atlas to show, at what scale and
// offset, which atlas animations are its idle and its confirm animation, and
// whether it is mirrored) edited on a copy of the story menu's character
// row: a yellow band with the opponent, boyfriend and girlfriend slots. The
// slot of the chosen character type shows the record being edited.
//
// The record is held as the generic record it is read as, so keys the
// editor does not know survive a load and a save. Its "position" is read
// element by element (a missing element, or a value that is not a number,
// counts as 0) and written as a list of two numbers, so a record without a
// usable position never indexes past it.
//
// Files go through the desktop's file dialogs, one at a time: Load or Save
// while a dialog is open is refused, and every outcome is said on screen in
// `fileStatusText` as well as in the diagnostic lines; a file that cannot be
// read or parsed, or is no menu-character file, leaves the record as it was.
// The proposed save name is a plain file name made from the image name.
//
// Rich presence says only that a menu character is being edited.
//
// Files: MenuCharacterEditorState.cpp (the screen, tabs and keys),
// MenuCharacterEditorStateFiles.cpp (load and save).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/group/FlxTypedGroup.h"
#include "runtime/Dynamic.h"
#include "source/editors/EditorFileDialog.h"
#include "source/screens/MusicBeatState.h"

class FlxButton;
class FlxText;
class FlxUICheckBox;
class FlxUIInputText;
class FlxUINumericStepper;
class FlxUITabMenu;
class MenuCharacter;

class MenuCharacterEditorState : public MusicBeatState {
  BT_CLASS(MenuCharacterEditorState, MusicBeatState)

 public:
  static constexpr const char* kPresenceDetails = "Menu Character Editor";
  static constexpr const char* kPresenceState = "Editing a menu character";
  // The proposed file name when the image name gives none.
  static constexpr const char* kFallbackFileName = "menucharacter";

  MenuCharacterEditorState();
  ~MenuCharacterEditorState() override;

  Ref<FlxTypedGroup<MenuCharacter>> grpWeekCharacters;
  Dynamic characterFile;
  Ref<FlxText> txtOffsets;
  std::array<std::string, 3> defaultCharacters{"dad", "bf", "gf"};
  Ref<FlxUITabMenu> UI_typebox;
  Ref<FlxUITabMenu> UI_mainbox;
  std::vector<Ref<FlxUIInputText>> blockPressWhileTypingOn;
  Ref<FlxUICheckBox> opponentCheckbox;
  Ref<FlxUICheckBox> boyfriendCheckbox;
  Ref<FlxUICheckBox> girlfriendCheckbox;
  int32_t curTypeSelected = 0;
  Ref<FlxUIInputText> imageInputText;
  Ref<FlxUIInputText> idleInputText;
  Ref<FlxUIInputText> confirmInputText;
  Ref<FlxText> confirmDescText;
  Ref<FlxUINumericStepper> scaleStepper;
  Ref<FlxUICheckBox> flipXCheckbox;
  Ref<FlxButton> reloadButton;
  Ref<FlxButton> loadButton;
  Ref<FlxButton> saveButton;
  // What the last load or save did, in words.
  Ref<FlxText> fileStatusText;
  // The open or save dialog in use (false when none is open).
  EditorFileDialog _file{[this](const std::string& message) { setFileStatus(message); }};

  void create() override;
  void update(double elapsed) override;
  // A dialog still open when the editor goes is given up.
  void destroy() override;
  void getEvent(const std::string& name, const Dynamic& sender, const Dynamic& data,
                const Ref<DynArray>& params) override;

  void addEditorBox();
  void addTypeUI();
  void addCharacterUI();
  void updateCharTypeBox();
  void updateCharacters();
  void reloadSelectedCharacter();
  void updateOffset();

  // Element `index` (0 x, 1 y) of the record's position; 0 when missing.
  double positionAt(int32_t index) const;
  // Adds `delta` to that element, making the list when it is missing.
  void movePosition(int32_t index, double delta);

  // ---- files (MenuCharacterEditorStateFiles.cpp)
  void loadCharacter();
  void saveCharacter();
  // The record's file text: one tab a level.
  std::string characterFileText() const;
  // The file name (without ".json") proposed for an image name: the part
  // after the last "_", trimmed, lower-cased, without blanks; a plain file
  // name, never empty.
  static std::string proposedFileName(std::string_view image);

 private:
  void setFileStatus(const std::string& message);
  // Takes a parsed file as the edited record; false (nothing changed) when
  // it is no menu-character file.
  bool takeCharacter(const Dynamic& parsed, const std::string& fileName);
  MenuCharacter* selectedSlot() const;
  bool leaving_ = false;
};
