#pragma once
// The modern platform-look HUD: the platform health bar in the top-right
// corner, the player list along the right edge and a damage vignette that
// flashes on every miss; on a stage that asks for the score line alone (the
// song's `HudStageLook`) a plain score line and a "BOTPLAY" notice,
// elsewhere a score box with score and accuracy, misses and full-combo
// rating, and time with a small progress bar.
//
// Texts are rewritten only when the value they show changed (see
// BaseGameHud), so a warm frame allocates nothing.

#include <cstdint>
#include <optional>
#include <string>

#include "source/hud/ScoreTimeHud.h"

class FlxSprite;
class PlazmoHealthBar;
class PlazmoPlayerList;

class ModernPlazmoHud : public ScoreTimeHud {
  BT_CLASS(ModernPlazmoHud, HudBase)

 public:
  explicit ModernPlazmoHud(HudSong* song = nullptr);
  ~ModernPlazmoHud() override;

  // scoreTxt, scoreTxtTween, botplayTxt, botplaySine, timeTxt, timeBarBG and
  // timeBar are ScoreTimeHud's; this HUD never makes a timeBarBG (a script
  // may set one, which `destroy` lets go like the rest).
  Ref<FlxText> timeLabel;
  Ref<FlxText> textLabel;
  Ref<FlxText> missesLabel;
  Ref<FlxText> missesText;
  Ref<FlxText> percentText;
  Ref<FlxText> rankingText;
  Ref<PlazmoHealthBar> newHPBar;
  Ref<PlazmoPlayerList> playerList;
  Ref<FlxSprite> dmgVignette;
  Ref<FlxSprite> scoreBox;
  Ref<FlxSprite> timeBarOverlay;
  bool isScoreTweening = false;

  void update(double elapsed) override;
  void destroy() override;
  void scoreTween() override;
  void noteMiss(std::optional<int32_t> amount = std::nullopt) override;

 private:
  struct Shown {
    bool valid = false;
    int32_t score = 0;
    int32_t misses = 0;
    double percent = 0;
    std::string fc;
  } shown_;
  std::string buffer_;
  void layoutScoreBox();
};
