#pragma once
// The overlay that asks before it clears a stored best score: "Reset the
// score of" a song (with its character's icon) or a week, at one
// difficulty, with "Yes" and "No" (left and right choose, "No" at first).
// Accept on "Yes" clears the score (a song's rating too) and writes the save
// at once; accept on "No" and back only close. The backdrop and the lines
// fade in over the first 0.4 s.
//
// `week` is a position in `WeekData.weeksList` (every listed week, not a
// menu's visible list); -1 asks about the song. A week or difficulty outside
// its list names nothing the overlay could clear: it says so in a
// diagnostic, shows the question all the same, and clears nothing.

#include <cstdint>
#include <string>
#include <vector>

#include "source/screens/MusicBeatSubstate.h"

class Alphabet;
class FlxSprite;
class HealthIcon;

class ResetScoreSubState : public MusicBeatSubstate {
  BT_CLASS(ResetScoreSubState, MusicBeatSubstate)

 public:
  ResetScoreSubState(const std::string& song, int32_t difficulty, const std::string& character, int32_t week = -1);
  ~ResetScoreSubState() override;

  Ref<FlxSprite> bg;
  std::vector<Ref<Alphabet>> alphabetArray;
  Ref<HealthIcon> icon;
  bool onYes = false;
  Ref<Alphabet> yesText;
  Ref<Alphabet> noText;
  std::string song;
  int32_t difficulty = 0;
  int32_t week = -1;

  void update(double elapsed) override;
  void updateOptions();
};
