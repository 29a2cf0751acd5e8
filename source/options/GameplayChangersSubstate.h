#pragma once
// The gameplay modifiers overlay the song menus open: how the scroll speed
// is chosen, the scroll speed, the health gained and lost per note, instant
// death on a miss, practice mode and bot play, as a scrolling list over the
// dimmed menu. Up and down choose a row; accept ticks a check box; left and
// right step a value once per press and, after half a second of holding,
// continuously at the row's speed, within its bounds; reset puts every row
// back to its default; back closes the overlay and saves the settings at
// once. Every change goes into `ClientPrefs.gameplaySettings` as it is made.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/group/FlxTypedGroup.h"
#include "source/screens/MusicBeatSubstate.h"

class Alphabet;
class AttachedText;
class CheckboxThingie;
class GameplayOption;

class GameplayChangersSubstate : public MusicBeatSubstate {
  BT_CLASS(GameplayChangersSubstate, MusicBeatSubstate)

 public:
  GameplayChangersSubstate();
  ~GameplayChangersSubstate() override;

  Ref<GameplayOption> curOption;
  int32_t curSelected = 0;
  std::vector<Ref<GameplayOption>> optionsArray;
  Ref<FlxTypedGroup<Alphabet>> grpOptions;
  Ref<FlxTypedGroup<CheckboxThingie>> checkboxGroup;
  Ref<FlxTypedGroup<AttachedText>> grpTexts;
  int32_t nextAccept = 5;
  double holdTime = 0;
  double holdValue = 0;

  void getOptions();
  void changeSelection(int32_t change = 0);
  void clearHold();
  GameplayOption* getOptionByName(const std::string& name) const;
  void reloadCheckboxes();
  void updateTextFrom(GameplayOption& option);
  void update(double elapsed) override;
  void destroy() override;

  // Puts the overlay in the screen directory, where the song menus find it.
  static void initClass();
  static void shutdownClass();

 private:
  void changeValue(GameplayOption& option, double elapsed);
  void resetAll();
  // The scroll speed's format and bound for a scroll type (a speed above the
  // bound comes down to it).
  void fitScrollSpeed(const std::string& scrollType);
};
