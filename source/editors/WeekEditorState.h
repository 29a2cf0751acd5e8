#pragma once
// The week editor's story view: a live preview of a week as the story menu
// shows it (display name, the three menu characters, background, title
// picture with the lock, track list) beside a two-tab box ("Week", "Other")
// whose fields edit the week record, and three buttons: load a week file,
// the week's free-play view, save the week file.
//
// The record is the week file's JSON object itself, read and written by key,
// so keys the editor does not know (and those only the free-play view edits)
// survive a load and a save. The story view and the free-play view
// (WeekEditorFreeplayState) hand one record object between them; neither
// copies it. Everything the screens show of it goes through the readers
// below, which take a missing key or a value of another type as empty (an
// empty field, no song), so an odd record never fails a screen.
//
// Files: the load and save dialogs, their file name and the record a load
// produced are class-level, shared by both views. One dialog at a time: a
// load or save asked for while one is open is refused and says so. A chosen
// file is read with a bound on its size and nesting and taken only when the
// game's own week reader takes it and it names its characters and week; the
// outcome of every load and save is said on the screen in front
// (`fileStatus`). Leaving for the editor menu gives an open dialog up.
//
// Names typed in or loaded reach files only as image keys through `Paths`
// (which confines them) and as the proposed file name, which is always a
// plain, non-empty file name.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/group/FlxTypedGroup.h"
#include "runtime/Dynamic.h"
#include "source/editors/EditorFileDialog.h"
#include "source/screens/MusicBeatState.h"

class FlxSprite;
class FlxText;
class FlxUICheckBox;
class FlxUIInputText;
class FlxUITabMenu;
class MenuCharacter;
class MenuItem;
namespace platform {
class Event;
class FileReference;
}  // namespace platform

class WeekEditorState : public MusicBeatState {
  BT_CLASS(WeekEditorState, MusicBeatState)

 public:
  // The default colour of a song entry made by the editor.
  static constexpr int32_t kDefaultColor[3] = {146, 113, 253};

  // Edits `weekFile` itself; a value that is not a record means a new
  // placeholder week, and the file name goes back to "week1".
  explicit WeekEditorState(Dynamic weekFile = Dynamic());
  ~WeekEditorState() override;

  Dynamic weekFile;
  std::vector<Ref<FlxUIInputText>> blockPressWhileTypingOn;

  Ref<FlxText> txtWeekTitle;
  Ref<FlxSprite> bgSprite;
  Ref<FlxSprite> lock;
  Ref<FlxText> txtTracklist;
  Ref<FlxTypedGroup<MenuCharacter>> grpWeekCharacters;
  Ref<MenuItem> weekThing;
  Ref<FlxText> missingFileText;
  // A line per week character shown otherwise than asked (no usable
  // menu-character file): what stands in and why.
  Ref<FlxText> characterStatusText;
  Ref<FlxUITabMenu> UI_box;
  Ref<FlxUIInputText> songsInputText, opponentInputText, boyfriendInputText, girlfriendInputText,
      backgroundInputText, displayNameInputText, weekNameInputText, weekFileInputText;
  Ref<FlxUICheckBox> hideCheckbox;
  Ref<FlxUIInputText> weekBeforeInputText, difficultiesInputText;
  Ref<FlxUICheckBox> lockedCheckbox, hiddenUntilUnlockCheckbox;
  // What the last load or save did, in words.
  Ref<FlxText> fileStatusText;

  // ---- class-level: the file name, the loaded record, the dialog
  static std::string weekFileName;
  static Dynamic loadedWeek;
  static EditorFileDialog _file;
  // The outcome of the last load or save, and a count that changes with it.
  static std::string fileStatus;
  static uint32_t fileStatusSerial;

  // Opens the open dialog (filter "JSON"); the accepted record lands in
  // `loadedWeek`. False, with the reason in `fileStatus`, while a dialog is
  // open.
  static bool loadWeek();
  // Prints the record with one tab per level and opens the save dialog with
  // the proposed name <weekFileName>.json. False while a dialog is open.
  static bool saveWeek(const Dynamic& week);
  // Gives an open dialog up: its answer reaches no screen.
  static void dropDialog();

  // The text of a chosen week file: the record when the game's week reader
  // takes it and it holds "weekCharacters" and "weekName"; else null with
  // the reason in `why`.
  static Dynamic acceptWeekText(std::string_view text, const std::string& file, std::string& why);
  // Cuts the week's song list to the songs free play shows
  // (FreeplayState::kMaxSongs), the bound of every list the editor builds
  // from it; the line saying so ("; it lists ..."), empty when nothing is cut.
  static std::string keepListedSongs(Dynamic& week);
  // The week file name a chosen file's name gives: ".json" taken off a
  // name that ends in it, anything else kept.
  static std::string weekNameOfFile(const std::string& fileName);
  // The plain file name the save dialog proposes for a week name: folder
  // separators and control characters dropped, "week" when nothing is left.
  static std::string proposedFileName(const std::string& weekName);

  // ---- reading a record (missing or odd values read as empty)
  static Dynamic newWeekRecord();
  static std::string textOf(const Dynamic& week, std::string_view key);
  static bool flagOf(const Dynamic& week, std::string_view key);
  static int32_t songCount(const Dynamic& week);
  static std::string songName(const Dynamic& week, int32_t index);
  static std::string songIcon(const Dynamic& week, int32_t index);
  static std::string characterOf(const Dynamic& week, int32_t index);
  static std::string trimmed(std::string_view text);

  void create() override;
  void update(double elapsed) override;
  void destroy() override;
  void getEvent(const std::string& name, const Dynamic& sender, const Dynamic& data,
                const Ref<DynArray>& params) override;

  void addEditorBox();
  void addWeekUI();
  void addOtherUI();
  void reloadAllShit();
  void reloadBG();
  void reloadWeekThing();
  void recalculateStuffPosition();
  void updateText();
  // Shows on `characterStatusText` which week characters stand in for others.
  void showCharacterProblems();
  // Rebuilds the song list from the songs field's names.
  void setSongNames(const std::string& fieldText);

  // Clears the class-level state: no dialog, no loaded record, "week1".
  static void initClass();
  static void shutdownClass();

 private:
  bool typing() const;
  void showFileStatus();
  uint32_t shownStatus_ = 0;
};
