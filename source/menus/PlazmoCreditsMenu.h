#pragma once
// The credits screen: two carousels side by side on a drifting grid, the
// people who made the game on the left and their games on the right. Each
// shows one entry at a time in its box, with an arrow on either side; a
// click on an arrow turns its carousel (wrapping at both ends) and a click on
// the entry on show opens its web page through the platform's URL opener
// (http and https only). The mouse drives it; the keyboard only leaves it
// (BACK), as does a click on the back arrow. Once leaving, nothing more is
// taken from the mouse or the keys.
//
// Every entry's sprite stays on the screen for its whole life; the ones not
// on show are kept at a near-zero alpha, so only the entry on show is ever
// tested for a click.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "source/screens/MusicBeatState.h"

class FlxPoint;
class FlxSprite;
class FlxText;

class PlazmoCreditsMenu : public MusicBeatState {
  BT_CLASS(PlazmoCreditsMenu, MusicBeatState)

 public:
  PlazmoCreditsMenu();
  ~PlazmoCreditsMenu() override;

  // Display name, icon key (under menus/credits/peeps/), roles, profile link.
  std::vector<std::vector<std::string>> developers;
  // Title, logo key (under menus/credits/games/), page link.
  std::vector<std::vector<std::string>> games;

  Ref<FlxPoint> boxPosition;   // (108, 175): the people box
  Ref<FlxPoint> boxPosition2;  // (874, 175): the games box
  Ref<FlxPoint> boxSize;       // (298, 501): both boxes

  std::map<std::string, Ref<FlxSprite>> devGoober;
  std::map<std::string, Ref<FlxSprite>> gameSprites;
  Ref<FlxSprite> leftArrow;
  Ref<FlxSprite> rightArrow;
  Ref<FlxSprite> leftArrow2;
  Ref<FlxSprite> rightArrow2;
  Ref<FlxText> devTitle;
  Ref<FlxText> devDesc;
  Ref<FlxText> gameTitle;
  Ref<FlxSprite> backArrow;
  int32_t curDev = 0;
  int32_t curGame = 0;
  bool selectedSomethin = false;

  void create() override;
  void update(double elapsed) override;
  void destroy() override;

  void changeDev(int32_t change = 0);
  void changeGame(int32_t change = 0);
  void updateDev();
  void updateGame();
  FlxSprite* getCurrentGoober() const;
  FlxSprite* getCurrentGame() const;

  // Puts the sprite's centre at (x, y); nothing for a missing sprite.
  static void centerObject(FlxSprite* sprite, double x, double y);

 private:
  Ref<FlxSprite> makeEntry(const std::string& key, const FlxPoint& box, int32_t id);
  Ref<FlxSprite> makeArrow(const FlxSprite* copyOf, bool flip, const FlxPoint& box, bool rightSide);
  // The entry on show eases towards its size (1.1 times it while hovered),
  // stays centred in its box, and opens its page when clicked.
  void tendEntry(FlxSprite* entry, const FlxPoint& box, double restScale, bool click, const std::string& link,
                 double elapsed);
};
