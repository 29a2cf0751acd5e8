#pragma once
// The old platform-look HUD: a chat bar with its prompt along the bottom,
// chat and menu icons, an inventory strip over the platform health bar, the
// player panel in the top-right corner, a damage vignette that flashes on
// every miss, and "Points Awarded" notices that slide in from the right two
// seconds after a run of hits.
//
// A notice that has left is taken out of the group, so the group holds only
// the notices on screen however long the song runs; its parts are kept
// (a few notices' worth) for the next notice to show again, so a run of hits
// ending builds no new sprites, graphics or texts.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "source/hud/HudBase.h"

class FlxSprite;
class FlxText;
class FlxTimer;
class FlxTween;
class OldPlazmoHealthBar;
class OldPlazmoPlayerList;

class OldPlazmoHud : public HudBase {
  BT_CLASS(OldPlazmoHud, HudBase)

 public:
  // The second narrowed stage (the killer stage), and the invented account names of the
  // per-stage player tables.
  static constexpr const char* kNarrowStage = "killer";
  static constexpr const char* kLeadName = "Tavrel_Fan";
  static constexpr const char* kSecondName = "mono_builder77";
  static constexpr const char* kTowerDisplayName = "WinRunner";

  explicit OldPlazmoHud(bool isAspectChanged = false, HudSong* song = nullptr);
  void detachSong() override;
  ~OldPlazmoHud() override;

  Ref<OldPlazmoPlayerList> playerList;
  Ref<OldPlazmoHealthBar> playerHealth;
  Ref<FlxSprite> dmgVignette;
  Ref<FlxSprite> textBox;
  Ref<FlxText> textChat;
  Ref<FlxSprite> inventory;
  Ref<FlxSprite> chatIcon;
  Ref<FlxSprite> menuIcon;
  bool isAspectChanged = false;
  double barWidth = 0;
  std::vector<Ref<FlxTween>> tweens;
  std::vector<std::vector<Ref<FlxSprite>>> objects;
  Ref<FlxTimer> timer;
  int32_t accuScore = 0;
  // Stage id → its player table (a text-keyed map of name → slot).
  std::vector<std::pair<std::string, std::vector<std::pair<std::string, int32_t>>>> stagePlayers;
  int32_t limit = 3;

  void update(double elapsed) override;
  void destroy() override;
  void noteMiss(std::optional<int32_t> amount = std::nullopt) override;
  void noteHitRating(const std::string& rating, int32_t points) override;
  void onPause() override;
  void onUnPause() override;

  void addPlayerPoints(const std::string& text, int32_t points);

 private:
  // The rating of the last hit of the run being gathered.
  std::string lastRating_;
  // Notices' parts kept for reuse: at most kSpareNotices of them.
  static constexpr size_t kSpareNotices = 4;
  std::vector<std::vector<Ref<FlxSprite>>> spareNotices_;
  // Takes a notice's parts out of the group and keeps them for the next
  // notice (or destroys them when enough are kept).
  void dropNotice(FlxSprite* box);
  // A notice's parts, box first: kept ones shown again, or new ones.
  std::vector<Ref<FlxSprite>> noticeParts(int32_t points, double x, double y);
};
