#pragma once
// The controls page of the options menu: every named control of the game
// under its heading, with the two keys bound to it in two columns. Up and
// down pick a control (headings and spacers are skipped), left and right
// the column; accept waits for the next key pressed and binds it in that
// column. A key equal to the other column's of the same control clears the
// other column. The wait ends by itself after five seconds of game time
// without changing anything, and while it lasts no other key is read, so
// back and accept can be bound too. The last row restores the bindings the
// program started with. Back re-applies the bindings to the game's controls
// and the volume keys; the options menu saves them once the page has
// closed.
//
// The page edits `ClientPrefs.keyBinds` in place. The selected row and
// column are class-level and carry over to the next opening.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/group/FlxTypedGroup.h"
#include "source/screens/MusicBeatSubstate.h"

class Alphabet;
class AttachedText;

class ControlsSubState : public MusicBeatSubstate {
  BT_CLASS(ControlsSubState, MusicBeatSubstate)

 public:
  ControlsSubState();
  ~ControlsSubState() override;

  static int32_t curSelected;
  static bool curAlt;
  static const std::string defaultKey;
  // How long the page waits for a key, in seconds of game time.
  static constexpr double kBindingWait = 5;

  // Rows of one text (a heading, a spacer or the reset row) or two (the
  // label and the control's name in the bindings).
  std::vector<std::vector<std::string>> optionShit;
  Ref<FlxTypedGroup<Alphabet>> grpOptions;
  std::vector<Ref<AttachedText>> grpInputs;
  std::vector<Ref<AttachedText>> grpInputsAlt;
  bool rebindingKey = false;
  int32_t nextAccept = 5;
  double bindingTime = 0;

  bool unselectableCheck(int32_t index, bool checkDefaultKey = false) const;
  void changeSelection(int32_t change = 0);
  void changeAlt();
  int32_t getInputTextNum() const;
  void addBindTexts(const Ref<Alphabet>& label, int32_t index);
  void reloadKeys();
  void update(double elapsed) override;
  void destroy() override;

  static void initClass();
  static void shutdownClass() { initClass(); }

 private:
  // Alphas of the key texts and labels for the selected row (no sound).
  void highlight();
  // The key text of the selected control in the active column, or null.
  AttachedText* selectedInput() const;
  // The two key codes bound to the control of row `index` (-1: no key).
  static std::vector<int32_t> bindingOf(const std::string& control);
  void takeKey(int32_t code);
};
