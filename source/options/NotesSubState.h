#pragma once
// The note colours page of the options menu: the four note columns, each
// drawn through its own colour swap, with their hue (degrees, -180 to 180),
// saturation and brightness (percent, -100 to 100) shifts beside them as
// letter-sprite numbers. Up and down pick the column, left and right the
// value; accept changes that value (left and right by one a press, after
// half a second of holding continuously), reset zeroes it (or the whole
// column while choosing), accept or back return to choosing, and back then
// closes the page. Every change is written into `ClientPrefs.arrowHSV` and
// shown on the note at once; the options menu saves it once the page has
// closed.
//
// The selected column and value are class-level and carry over to the next
// opening.

#include <cstdint>
#include <vector>

#include "engine/group/FlxTypedGroup.h"
#include "source/screens/MusicBeatSubstate.h"

class Alphabet;
class ColorSwap;
class FlxSprite;

class NotesSubState : public MusicBeatSubstate {
  BT_CLASS(NotesSubState, MusicBeatSubstate)

 public:
  NotesSubState();
  ~NotesSubState() override;

  static int32_t curSelected;
  static int32_t typeSelected;

  Ref<FlxTypedGroup<Alphabet>> grpNumbers;
  Ref<FlxTypedGroup<FlxSprite>> grpNotes;
  std::vector<Ref<ColorSwap>> shaderArray;
  double curValue = 0;
  double holdTime = 0;
  int32_t nextAccept = 5;
  Ref<FlxSprite> blackBG;
  Ref<Alphabet> hsbText;
  int32_t posX = 230;
  bool changingNote = false;

  void update(double elapsed) override;
  void destroy() override;
  void changeSelection(int32_t change = 0);
  void changeType(int32_t change = 0);
  void updateValue(double change = 0);
  void resetValue(int32_t selected, int32_t type);

  static void initClass();
  static void shutdownClass() { initClass(); }

 private:
  // The columns the page shows: those of `arrowHSV` (four, as the settings
  // keep it).
  int32_t columns() const;
  int32_t storedValue(int32_t column, int32_t type) const;
  void store(int32_t column, int32_t type, int32_t value);
  void applyToSwap(int32_t column, int32_t type, int32_t value);
  void showValue(int32_t column, int32_t type, int32_t value);
  void highlightValues();
};
