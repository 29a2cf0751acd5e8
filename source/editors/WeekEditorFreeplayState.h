#pragma once
// The week editor's free-play view: the week's songs as the free-play list
// shows them (rows of letters with their icons over a desaturated backdrop
// tinted in the selected song's colour) and a "Freeplay" tab that edits the
// selected song's icon and colour (steppers, copy and paste of a colour
// through the system clipboard) and whether the week is left out of free
// play. Three buttons load a week file, go back to the story view and save
// the week, through the story view's class-level dialogs.
//
// It edits the record it is given in place (the story view's own object),
// and writes only a song entry's icon and colour and "hideFreeplay". A
// record with no songs, or entries that lack an icon or a colour, shows as
// empty rows and fields; a colour is written back only once the entry can
// hold one.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/group/FlxTypedGroup.h"
#include "runtime/Dynamic.h"
#include "source/screens/MusicBeatState.h"

class Alphabet;
class FlxButton;
class FlxSprite;
class FlxText;
class FlxUICheckBox;
class FlxUIInputText;
class FlxUINumericStepper;
class FlxUITabMenu;
class HealthIcon;

class WeekEditorFreeplayState : public MusicBeatState {
  BT_CLASS(WeekEditorFreeplayState, MusicBeatState)

 public:
  explicit WeekEditorFreeplayState(Dynamic weekFile = Dynamic());
  ~WeekEditorFreeplayState() override;

  Dynamic weekFile;
  Ref<FlxSprite> bg;
  Ref<FlxTypedGroup<Alphabet>> grpSongs;
  std::vector<Ref<HealthIcon>> iconArray;
  int32_t curSelected = 0;
  Ref<FlxUITabMenu> UI_box;
  Ref<FlxUINumericStepper> bgColorStepperR, bgColorStepperG, bgColorStepperB;
  Ref<FlxUIInputText> iconInputText;
  Ref<FlxButton> copyButton, pasteButton;
  Ref<FlxUICheckBox> hideCheckbox;
  Ref<FlxText> fileStatusText;

  void create() override;
  void update(double elapsed) override;
  void destroy() override;
  void getEvent(const std::string& name, const Dynamic& sender, const Dynamic& data,
                const Ref<DynArray>& params) override;

  void addEditorBox();
  void addFreeplayUI();
  void changeSelection(int32_t change = 0);
  void updateBG();
  // The clipboard's text becomes the backdrop's colour as "r,g,b"; a text
  // of at least three comma-separated numbers sets the steppers from it.
  void copyColor();
  void pasteColor();
  // The three channels a pasted text gives: each piece a whole number
  // (not a number: 0; negative: its size; above 255: 255); fewer than three
  // pieces give nothing.
  static std::vector<int32_t> channelsOfText(const std::string& text);

 private:
  // The selected song's entry when it is a list, else null.
  Dynamic selectedEntry() const;
  uint32_t shownStatus_ = 0;
};
