#pragma once
// The old platform-look player panel in the top-right corner: a header with
// the local player's name and score, then one row per player with its name
// and, with `hasScore`, the song counter its slot names (0 the song score,
// 1 the opponent's, 2 the spectator's, any other 0). Rows sort by slot.
//
// `players` is a shared text → slot map (the caller's own when one is
// given). A rebuild destroys the old rows; scores are rewritten only when
// the counter they show changed, so a warm frame allocates nothing.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/group/FlxTypedGroup.h"
#include "runtime/Dynamic.h"
#include "source/hud/HudSong.h"

class FlxSprite;
class FlxText;

class OldPlazmoPlayerList : public FlxTypedGroup<FlxBasic> {
  BT_CLASS(OldPlazmoPlayerList, FlxTypedGroupBase)

 public:
  // `song`: whose counters the scores show (none: every score reads 0).
  explicit OldPlazmoPlayerList(bool hasScore = true, const Dynamic& players = Dynamic(), HudSong* song = nullptr);
  // The HUD lets its song go: every score reads 0 from now on.
  void detachSong() { song_ = nullptr; }
  ~OldPlazmoPlayerList() override;

  int32_t nameBlockHeight = 20;
  double normalHeight = 200;
  Ref<FlxSprite> middleSection;
  Ref<FlxSprite> topSection;
  Ref<FlxSprite> bottomSection;
  Ref<FlxText> titleText;
  // A text-keyed map of player name → slot number.
  Dynamic players;
  std::vector<std::pair<std::string, std::vector<Ref<FlxSprite>>>> playerItems;
  double barWidth = 0;
  Ref<FlxText> scoreText;
  Ref<FlxText> scoreLabel;
  bool hasScore = true;
  bool isAspectChanged = true;

  void AddPlayer(const std::string& name, int32_t slot = 4);
  void LeavePlayer(const std::string& name);
  void checkPlayers();
  void removePlayers();
  int32_t getPlayerListCount() const { return static_cast<int32_t>(playerItems.size()); }
  int32_t sortByInt(const std::string& a, const std::string& b) const;

  void update(double elapsed) override;
  void destroy() override;

  // The slot a player holds (4 for a name not listed or a value that is no number).
  int32_t slotOf(const std::string& name) const;
  // The song counter a slot shows.
  int32_t scoreForSlot(int32_t slot) const;

 private:
  HudSong* song_;
  // Scratch text for the scores (kept, so a warm frame allocates nothing).
  std::string scratch_;
};
