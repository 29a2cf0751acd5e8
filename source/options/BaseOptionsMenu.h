#pragma once
// The overlay one page of settings is shown and edited on. A page sets its
// title and presence text, declares its options (`addOption`) and then runs
// `buildPage`, which lays out one letter row per option (a check box beside
// a "bool" row, a value text beside the others), the description box at the
// foot and, for a row that asks for it, a small preview of the player
// character.
//
// Keys (player one's controls): up and down move the selection with wrap-
// around; back closes the page; accept toggles a check box; left and right
// step a number (one step per press, then continuously once held longer
// than half a second, never past a bound) or move a choice with wrap-around;
// reset writes every option's default back. For its first five updates the
// page ignores accept, left, right and reset, so the key that opened it acts
// no further.
//
// Every change is written into the settings at once through the option;
// the page never saves: the options menu saves when the page closes.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/group/FlxTypedGroup.h"
#include "source/screens/MusicBeatSubstate.h"

class Alphabet;
class AttachedText;
class Character;
class CheckboxThingie;
class FlxSprite;
class FlxText;
class Option;

class BaseOptionsMenu : public MusicBeatSubstate {
  BT_CLASS(BaseOptionsMenu, MusicBeatSubstate)

 public:
  BaseOptionsMenu();
  ~BaseOptionsMenu() override;

  Ref<Option> curOption;
  int32_t curSelected = 0;
  std::vector<Ref<Option>> optionsArray;
  Ref<FlxTypedGroup<Alphabet>> grpOptions;
  Ref<FlxTypedGroup<CheckboxThingie>> checkboxGroup;
  Ref<FlxTypedGroup<AttachedText>> grpTexts;
  Ref<Character> boyfriend;
  Ref<FlxSprite> descBox;
  Ref<FlxText> descText;
  std::optional<std::string> title;
  std::optional<std::string> rpcTitle;
  int32_t nextAccept = 5;
  double holdTime = 0;
  double holdValue = 0;

  void addOption(const Ref<Option>& option);
  void changeSelection(int32_t change = 0);
  void updateTextFrom(Option& option);
  void reloadCheckboxes();
  void reloadBoyfriend();
  void clearHold();
  void update(double elapsed) override;
  void destroy() override;

  // The tint of the menu's and the pages' backdrop, and the alpha of the
  // rows that are not selected.
  static constexpr uint32_t kBackdropTint = 0xFFEA71FD;
  static constexpr double kUnselectedAlpha = 0.6;

 protected:
  // A percentage from 0 to 100 % in steps of 10 %, shown without decimals,
  // that runs at 160 % a second while held; its default is the setting's.
  static Ref<Option> tenthsPercentage(const std::string& name, const std::string& description,
                                      const std::string& variable);
  // Lays the page out from `optionsArray`; a page calls it once, at the end
  // of its construction, after its options are declared.
  void buildPage();

 private:
  // The numeric value one press or a hold gives, kept inside the option's
  // bounds.
  void clampHoldValue(const Option& option);
  // Writes `holdValue` rounded as the option's kind keeps it.
  void writeHoldValue(Option& option);
  void resetToDefaults();
  // Raises every row's resting place (its `yAdd`) as far as it takes for
  // the row below the chosen one to end above the description box, however
  // many lines the page's longest description has.
  void liftRowsClearOfTheDescription();
};
