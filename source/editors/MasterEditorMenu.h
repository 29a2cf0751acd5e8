#pragma once
// The editors' hub: the six editors as rows of bold letters, and a bar along
// the bottom edge that chooses the mod folder the editors look in first.
// The main menu's editor key opens it (through the screen directory); every
// editor comes back to it through `backFromEditor`, which also starts the
// menu music again. Back leaves for the main menu.
//
// The chosen mod folder is not kept here: it is the process-wide
// `Paths::currentModDirectory`, so the choice outlives the menu and is found
// again when the menu is entered anew (or cleared, when that folder is no
// longer under mods/). Only the bar shows the folder name in capitals.
//
// An editor whose class is not part of this program is made by class name
// ("editors.<Class>", its factory taking the arguments below); when the class
// is missing or refuses them, the menu stays, says on screen that the editor
// is not available, and the music goes on. Only an editor that opens
// silences the music.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/group/FlxTypedGroup.h"
#include "source/screens/MusicBeatState.h"

class Alphabet;
class FlxText;

class MasterEditorMenu : public MusicBeatState {
  BT_CLASS(MasterEditorMenu, MusicBeatState)

 public:
  explicit MasterEditorMenu(Ref<TransitionData> transIn = nullptr, Ref<TransitionData> transOut = nullptr);
  ~MasterEditorMenu() override;

  std::vector<std::string> options{"Week Editor",           "Menu Character Editor", "Dialogue Editor",
                                   "Dialogue Portrait Editor", "Character Editor",   "Chart Editor"};
  Ref<FlxTypedGroup<Alphabet>> grpTexts;
  // Position 0 stands for no mod folder; the folders under mods/ follow.
  std::vector<std::optional<std::string>> directories{std::nullopt};
  int32_t curSelected = 0;
  int32_t curDirectory = 0;
  Ref<FlxText> directoryTxt;
  // Says which editor could not be opened; hidden until then.
  Ref<FlxText> unavailableTxt;

  void create() override;
  void update(double elapsed) override;
  void destroy() override;

  void changeSelection(int32_t change = 0);
  void changeDirectory(int32_t change = 0);
  // Opens the editor of the entry named `entry` (one of `options`); false,
  // with the reason on screen, when that editor is not available.
  bool openEditor(const std::string& entry);

  // The way every editor leaves: a new editor menu through the screen fade,
  // and the menu music "ombrivo" looping at full volume.
  static void backFromEditor();

  // Puts the menu in the screen directory (the main menu reaches it there).
  static void initClass();
  static void shutdownClass();

 private:
  // Set once an editor or the main menu has been chosen: the keys of the
  // frames left before the fade ends choose nothing more.
  bool leaving_ = false;
};
