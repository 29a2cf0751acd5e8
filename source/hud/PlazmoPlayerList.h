#pragma once
// The modern platform-look player list: one row per listed player along the
// top-right corner (translucent background, name, optional badge), the local
// player's name in bold. Tab slides the column out to the right and back.
// Each stage has a built-in pool of invented player names with their badges,
// and each pool says how its list starts (on the stage "plazmo" 3 to 8 of
// them join at creation).
//
// Rebuilding the rows (a player joins, leaves or becomes the local one)
// destroys the old rows and forgets their rest offsets, so a song full of
// joins and leaves keeps the group and the offset table at the rows shown.

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/group/FlxTypedGroup.h"

class FlxSprite;

class PlazmoPlayerList : public FlxTypedGroup<FlxBasic> {
  BT_CLASS(PlazmoPlayerList, FlxTypedGroupBase)

 public:
  // Badge flags of a pooled player: hammer, premium, friend.
  using Badges = std::array<bool, 3>;
  using Pool = std::vector<std::pair<std::string, Badges>>;

  // The fixed account names (invented).
  static constexpr const char* kLocalPlayer = "Tavrel_Fan";
  static constexpr const char* kHostPlayer = "Okra_Builds";
  // The obby stage's id.
  static constexpr const char* kObbyStage = "obby";

  explicit PlazmoPlayerList(const std::string& stage = "defaultStage");
  ~PlazmoPlayerList() override;

  bool isShowing = true;
  std::vector<std::pair<std::string, Pool>> names;
  std::vector<std::string> names_cur;
  std::string curStage = "defaultStage";
  std::vector<std::pair<Ref<FlxSprite>, double>> objectXOffsets;
  std::vector<std::string> playerList;
  std::vector<std::pair<std::string, std::vector<Ref<FlxSprite>>>> playerItems;
  std::string mainPlayer = kLocalPlayer;

  void AddPlayer(const std::string& name);
  void LeavePlayer(const std::string& name);
  void SetMainPlayer(const std::string& name);
  void checkPlayers();
  void removePlayers();
  int32_t getCount() const;
  std::string getName(int32_t index = 0) const;
  const std::vector<std::string>& getList() const { return names_cur; }

  void update(double elapsed) override;
  void destroy() override;

  // The built-in pools, keyed by stage id.
  static const std::vector<std::pair<std::string, Pool>>& builtInPools();

  // How the list of a pool starts.
  enum class Start {
    localPlayer,   // the local player alone
    hostAndCrowd,  // the host, the local player, then 3 to 8 players drawn from the pool
    poolFirst,     // the pool's first name, then the local player
    wholePool,     // the whole pool, badged players first; the first is the local player
  };
  // The start of the pool of `stage` (the local player alone for a pool that names none).
  static Start startOf(const std::string& stage);

 private:
  const Pool* pool() const;
  bool listed(const std::string& name) const;
};
