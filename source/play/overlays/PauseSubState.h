#pragma once
// The ordinary pause menu, opened by the song screen over the paused song:
// a dimmed backdrop, the song's name, difficulty and death count, and a
// list of bold letter rows (resume, restart, difficulty change, leave; in a
// chart test also leaving the test, skipping in time, ending the song and the
// practice and bot-play switches). The list shown is either the main list
// or the difficulty list; every change rebuilds the rows.
//
// The menu owns what it starts: its opening tweens and its looping music
// are stopped by `destroy`, so nothing of a closed menu keeps playing or
// writes into its texts. The difficulty list holds the difficulties the
// song being played has a chart for; one whose chart cannot be read leaves
// the song as it is, with a diagnostic, and the menu stays open. A row too
// wide for the window is drawn smaller.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/group/FlxTypedGroup.h"
#include "source/screens/MusicBeatSubstate.h"

class Alphabet;
class FlxSound;
class FlxSprite;
class FlxText;
class FlxTween;
namespace platform {
class Sound;
}  // namespace platform

class PauseSubState : public MusicBeatSubstate {
  BT_CLASS(PauseSubState, MusicBeatSubstate)

 public:
  Ref<FlxTypedGroup<Alphabet>> grpMenuShit;
  std::vector<std::string> menuItemsOG;
  std::vector<std::string> difficultyChoices;
  int32_t curSelected = 0;
  Ref<FlxSound> pauseMusic;
  Ref<FlxText> practiceText;
  Ref<FlxText> skipTimeText;
  Ref<Alphabet> skipTimeTracker;
  double curTime = 0;
  double holdTime = 0;

  // The pause-music key a script chose; none: the pause-music setting's.
  static std::optional<std::string> songName;

  // The position (the player character's on screen) is not used.
  PauseSubState(double x = 0, double y = 0);
  ~PauseSubState() override;

  // The list on show: the main list or the difficulty list.
  const std::vector<std::string>& menuItems() const { return showingDifficulties_ ? difficultyChoices : menuItemsOG; }
  bool showingDifficulties() const { return showingDifficulties_; }

  void regenMenu();
  void changeSelection(int32_t change = 0);
  void updateSkipTextStuff();
  void updateSkipTimeText();
  void update(double elapsed) override;
  void destroy() override;

  // Restarts the running song: through the fade, or at once with `noTrans`.
  static void restartSong(bool noTrans = false);

  // What both pause menus share: the looping music that starts silent from
  // a random point of its first half (listed with the engine's sounds, so
  // its volume is applied); its end with the menu; and leaving the song for
  // the menus (death count and cut-scene flag cleared, menu music), or, in
  // a chart test, for the chart editor with the chart as it was played.
  static Ref<FlxSound> startPauseMusic(const Ref<platform::Sound>& music);
  static void stopPauseMusic(Ref<FlxSound>& music);
  static void leaveSong();

  static void initClass() { songName = std::string(); }
  static void shutdownClass() { songName = std::string(); }

  // The sound every move of the selection plays.
  static constexpr const char* kScrollSound = "scrollMenu";

 private:
  // Loads the chart of difficulty `index` and restarts on it; false (with a
  // diagnostic) when that chart cannot be read.
  bool applyDifficulty(int32_t index);
  // The action of a confirmed row of the main list.
  void confirm(const std::string& item);
  Ref<FlxText> addRightAligned(double y, const std::string& text);

  // The index in CoolUtil::difficulties of each row of the difficulty list
  // but its last ("BACK").
  std::vector<int32_t> difficultyIndexes_;
  bool showingDifficulties_ = false;
  std::vector<Ref<FlxTween>> tweens_;
  bool destroyed_ = false;
};
