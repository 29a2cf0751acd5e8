#pragma once
// The ordinary HUD: a health bar between the two characters' icons, the
// score line under it, the time text and progress bar at the top and the
// blinking "BOTPLAY" notice. Built hidden in every song; shown and given the
// hooks when the stage asks for no platform-look HUD.
//
// It reads what it shows of its song (HudSong) every frame. The
// score line and the time text are rebuilt only when a value they show
// changed, into buffers kept between frames, so a warm frame allocates
// nothing.

#include <cstdint>
#include <string>

#include "source/hud/ScoreTimeHud.h"

class FlxText;
class HealthIcon;

class BaseGameHud : public ScoreTimeHud {
  BT_CLASS(BaseGameHud, HudBase)

 public:
  explicit BaseGameHud(HudSong* song = nullptr);
  ~BaseGameHud() override;

  // scoreTxt, scoreTxtTween, botplayTxt, botplaySine, timeTxt, timeBarBG and
  // timeBar are ScoreTimeHud's.
  Ref<AttachedSprite> healthBarBG;
  Ref<FlxBar> healthBar;
  Ref<HealthIcon> iconP1;
  Ref<HealthIcon> iconP2;

  void update(double elapsed) override;
  void destroy() override;
  void beatHit() override;
  void reloadHealthBarColors() override;
  void scoreTween() override;

  // The score line for these values (what `update` shows).
  static std::string scoreText(int32_t score, int32_t misses, const std::string& ratingName, double ratingPercent,
                               const std::string& ratingFC);
  // Writes the score line into `out`, reusing its storage.
  static void writeScoreText(std::string& out, int32_t score, int32_t misses, const std::string& ratingName,
                             double ratingPercent, const std::string& ratingFC);

 private:
  // What the score line last showed (see the file comment).
  struct Shown {
    bool valid = false;
    int32_t score = 0;
    int32_t misses = 0;
    std::string ratingName;
    double ratingPercent = 0;
    std::string ratingFC;
  } shown_;
  std::string scoreBuffer_;
  void updateIcons(double elapsed);
  void updateScoreText();
};
