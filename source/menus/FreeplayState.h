#pragma once
// The free-play menu: every song of every week that is neither hidden from
// free play nor locked, one bold letter row each with its character's icon,
// over a backdrop tinted with the selection's colour. The player scrolls the
// rows (held keys repeat, SHIFT moves three at a time), picks a difficulty
// among the week's, sees the stored best score and accuracy, previews a
// song (its instrumental as the music, its voice track as a separate sound
// that outlives the menu), resets its score and starts it.
//
// The preview's voice track is held by no screen (MenuPreview): it keeps
// playing after the menu is left until something starts a song.
//
// Input ends with the first choice that leaves the menu (`selectedSomethin`):
// back and accept pressed in one step leave once, to the main menu, and
// further presses during the fade-out do nothing. A chart (or instrumental)
// that cannot be read refuses the choice with a diagnostic and the cancel
// sound, and the menu stays as it was, preview included.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/group/FlxTypedGroup.h"
#include "source/screens/MusicBeatState.h"

class Alphabet;
class FlxSound;
class FlxSprite;
class FlxText;
class HealthIcon;
class ColorTween;

// One listed song; `folder` is the mod folder current when it was made.
class SongMetadata : public Object {
  BT_CLASS(SongMetadata, Object)

 public:
  SongMetadata(std::string song, int32_t week, std::string songCharacter, uint32_t color);

  std::string songName;
  int32_t week = 0;
  std::string songCharacter;
  uint32_t color = 0xFF9271FD;
  std::string folder;
};

class FreeplayState : public MusicBeatState {
  BT_CLASS(FreeplayState, MusicBeatState)

 public:
  // Mods' weeks may list any number of songs: the list shows this many at
  // most (a row is a text of letter sprites and an icon, each updated every
  // frame). The editors that list a week's songs keep to it too.
  static constexpr size_t kMaxSongs = 1000;

  // Kept from one visit to the next.
  static int32_t curSelected;
  static std::string lastDifficultyName;

  FreeplayState();
  ~FreeplayState() override;

  std::vector<Ref<SongMetadata>> songs;
  Ref<FlxTypedGroup<Alphabet>> grpSongs;
  std::vector<Ref<HealthIcon>> iconArray;
  Ref<FlxSprite> bg;
  uint32_t intendedColor = 0;
  Ref<ColorTween> colorTween;
  Ref<FlxText> scoreText;
  Ref<FlxSprite> scoreBG;
  Ref<FlxText> diffText;
  int32_t curDifficulty = -1;
  int32_t intendedScore = 0;
  double intendedRating = 0;
  int32_t lerpScore = 0;
  double lerpRating = 0;
  int32_t instPlaying = -1;
  double holdTime = 0;
  // Set by the first choice that leaves the menu; input is ignored from then on.
  bool selectedSomethin = false;

  void create() override;
  void update(double elapsed) override;
  void closeSubState() override;
  void destroy() override;

  void addSong(const std::string& songName, int32_t weekNum, const std::string& songCharacter, uint32_t color);
  static bool weekIsLocked(const std::string& name);
  void changeSelection(int32_t change = 0, bool playSound = true);
  void changeDiff(int32_t change = 0);
  void positionHighscore();

  // "95.10": a rating (0..1) as a percentage rounded down to two decimals.
  static std::string ratingText(double rating);

  static void initClass();
  static void shutdownClass();

 private:
  void readSongs();
  void layOut();
  void rebuildDifficulties();
  void lookUpScore();
  void refreshScoreLine();
  void handleInput(double elapsed);
  void leave();
  void startPreview();
  void startSong();

  // What the score line shows now, so it is rebuilt only when it changes.
  int32_t shownScore_ = -1;
  double shownRating_ = -1;
};
