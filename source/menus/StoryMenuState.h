#pragma once
// The story menu: pick a week (its title image, three menu characters, its
// backdrop, its track list and its own difficulty list) and a difficulty,
// see the week's best score at it, and start the week's songs as a story
// playlist. Up and down choose the week, left and right the difficulty, the
// reset control asks to clear the week's score, accept starts the week
// (after a second, while the title flashes), back returns to the main menu.
//
// Indices. `curWeek` counts the visible weeks (`loadedWeeks`), but every
// week index handed on (`PlayState.storyWeek`, the score reset's week) is a
// position in `WeekData.weeksList`, which also counts the weeks hidden
// until unlocked.
//
// Locking. A week is locked when it does not start unlocked, names a week
// before it, and that week is not finished in `weekCompleted`. A locked week
// that hides until unlocked is not listed; any other is listed dimmed, with
// a lock, and refuses to start.
//
// `weekCompleted` (week file name to finished) is the one record of finished
// weeks: the song end sets an entry when a story playlist ends and stores the
// map in the main save's "weekCompleted"; the start-up loads it back.
//
// Once a week is started or the menu is left, input is ignored: a second
// accept or a back during the wait or the fade does nothing. A week whose
// first chart cannot be read at the chosen difficulty is refused with the
// cancel sound and a diagnostic, and the menu stays as it was. With no week
// to show the menu still runs: nothing to choose, back still leaves.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/group/FlxTypedGroup.h"
#include "source/screens/MusicBeatState.h"

class FlxSprite;
class FlxText;
class FlxTimer;
class FlxTween;
class MenuCharacter;
class MenuItem;
class WeekData;

class StoryMenuState : public MusicBeatState {
  BT_CLASS(StoryMenuState, MusicBeatState)

 public:
  explicit StoryMenuState(Ref<TransitionData> transIn = nullptr, Ref<TransitionData> transOut = nullptr);
  ~StoryMenuState() override;

  Ref<FlxText> scoreText;
  int32_t curDifficulty = 1;
  Ref<FlxText> txtWeekTitle;
  Ref<FlxSprite> bgSprite;
  Ref<FlxText> txtTracklist;
  Ref<FlxTypedGroup<MenuItem>> grpWeekText;
  Ref<FlxTypedGroup<MenuCharacter>> grpWeekCharacters;
  Ref<FlxTypedGroup<FlxSprite>> grpLocks;
  Ref<FlxGroup> difficultySelectors;
  Ref<FlxSprite> sprDifficulty;
  Ref<FlxSprite> leftArrow;
  Ref<FlxSprite> rightArrow;
  std::vector<Ref<WeekData>> loadedWeeks;
  bool movedBack = false;
  bool selectedWeek = false;
  bool stopspamming = false;
  Ref<FlxTween> tweenDifficulty;
  int32_t lerpScore = 0;
  int32_t intendedScore = 0;

  // Kept for the whole run, so the menu reopens where it was left.
  static int32_t curWeek;
  static std::string lastDifficultyName;

  void create() override;
  void update(double elapsed) override;
  void closeSubState() override;
  void destroy() override;

  void changeWeek(int32_t change = 0);
  void changeDifficulty(int32_t change = 0);
  void selectWeek();
  void updateText();
  // The locking rule for the week of that name in `WeekData.weeksLoaded`
  // (a name not loaded is not locked).
  static bool weekIsLocked(const std::string& name);

  // The selected week, or null when no week is visible.
  WeekData* selectedWeekData() const;
  // The position of the selected week in `WeekData.weeksList`; -1 for none.
  int32_t selectedWeekIndex() const;

  static void initClass();
  static void shutdownClass();

 private:
  void showScore();
  Ref<FlxTimer> startTimer_;
  int32_t shownScore_ = -1;
  bool scoreShown_ = false;
};
