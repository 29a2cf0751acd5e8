#pragma once
// The options menu the main menu opens: six bold entries centred on the
// screen (one too wide to show whole between the arrows drawn smaller), the
// selected one between two arrows, each opening one page of
// settings (note colours, controls, graphics, visuals and UI, gameplay) as
// an overlay over this screen, or the note-delay calibration as a screen of
// its own. The settings are saved when the menu is created and every time a
// page closes, so a change made on a page is on disk once the page is left.
// Back returns to the main menu; the music goes on.
//
// The selected entry is kept for the whole run (`curSelected`), so the menu
// opens again on the entry last chosen.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/group/FlxTypedGroup.h"
#include "source/screens/MusicBeatState.h"

class Alphabet;

class OptionsState : public MusicBeatState {
  BT_CLASS(OptionsState, MusicBeatState)

 public:
  explicit OptionsState(Ref<TransitionData> transIn = nullptr, Ref<TransitionData> transOut = nullptr);
  ~OptionsState() override;

  std::vector<std::string> options{"Note Colors", "Controls",       "Adjust Delay and Combo",
                                   "Graphics",    "Visuals and UI", "Gameplay"};
  Ref<FlxTypedGroup<Alphabet>> grpOptions;
  Ref<Alphabet> selectorLeft;
  Ref<Alphabet> selectorRight;

  static int32_t curSelected;

  void create() override;
  void update(double elapsed) override;
  void closeSubState() override;
  void destroy() override;

  void changeSelection(int32_t change = 0);
  // Opens the page (or the screen) of the entry `label`; any other label
  // does nothing.
  void openSelectedSubstate(const std::string& label);

  // Puts this menu in the screen directory (the main menu reaches it there)
  // and the selection back to the first entry.
  static void initClass();
  static void shutdownClass();
};
