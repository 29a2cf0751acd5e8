#pragma once
// The pause menu of songs with a platform-look HUD: a panel with the song's
// credits (name, composers, artists, charters) and three buttons, in the old
// look (a column of labelled buttons, up and down choose) or the modern one
// (a panel that drops in with the song's icon and three buttons side by
// side, left and right choose). Its own looping music fades in until a
// button is confirmed or the menu is backed out of; from then on it takes
// no more input.
//
// The drop-in tween and the music belong to the menu and end with it, so a
// closed menu neither moves its panel nor keeps playing.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/group/FlxTypedGroup.h"
#include "source/screens/MusicBeatSubstate.h"

class FlxPoint;
class FlxSound;
class FlxSprite;
class FlxTween;

class CustomPauseMenu : public MusicBeatSubstate {
  BT_CLASS(CustomPauseMenu, MusicBeatSubstate)

 public:
  std::vector<std::string> menuItems;
  int32_t curSelected = 0;
  Ref<FlxTypedGroup<FlxSprite>> itemGroup;
  bool selectedSome = false;
  Ref<FlxPoint> startPoint;
  Ref<FlxPoint> lastPoint;
  double buttonOffset = 5;
  Ref<FlxSound> pauseMusic;
  bool isOld = false;

  explicit CustomPauseMenu(bool isOld = false);
  ~CustomPauseMenu() override;

  void itemChange(int32_t change = 0);
  void songInfoSetup(const Ref<FlxSprite>& backdrop);
  void update(double elapsed) override;
  void destroy() override;

  // The same restart as the ordinary pause menu's.
  static void restartSong(bool noTrans = false);

  // Asset keys (images and the atlas in the "shared" library).
  static constexpr const char* kOldBackdrop = "pauseMenu/old/pauseBG";
  static constexpr const char* kOldButton = "pauseMenu/old/button";
  static constexpr const char* kModernBackdrop = "pauseMenu/modern/pauseBG";
  static constexpr const char* kScrollSound = "pauseMenu/scrollSound";

 private:
  void buildOld();
  void buildModern();
  // The button at its old-look place: "Leave Game" at `lastPoint`, the
  // others down from `startPoint`.
  void placeOldLook(FlxSprite& button);

  Ref<FlxTween> dropIn_;
  bool destroyed_ = false;
};
