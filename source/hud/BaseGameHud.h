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

#include "source/hud/HudBase.h"

class AttachedSprite;
class FlxBar;
class FlxText;
class FlxTween;
class HealthIcon;

class BaseGameHud : public HudBase {
  BT_CLASS(BaseGameHud, HudBase)

 public:
  explicit BaseGameHud(HudSong* song = nullptr);
  ~BaseGameHud() override;

  Ref<FlxText> scoreTxt;
  Ref<FlxTween> scoreTxtTween;
  Ref<FlxText> botplayTxt;
  double botplaySine = 0;
  Ref<FlxText> timeTxt;
  Ref<AttachedSprite> timeBarBG;
  Ref<FlxBar> timeBar;
  Ref<AttachedSprite> healthBarBG;
  Ref<FlxBar> healthBar;
  Ref<HealthIcon> iconP1;
  Ref<HealthIcon> iconP2;

  void update(double elapsed) override;
  void destroy() override;
  void beatHit() override;
  void reloadHealthBarColors() override;
  void scoreTween() override;
  void toggleBotplay() override;

  // The score line for these values (what `update` shows).
  static std::string scoreText(int32_t score, int32_t misses, const std::string& ratingName, double ratingPercent,
                               const std::string& ratingFC);
  // Writes the score line into `out`, reusing its storage.
  static void writeScoreText(std::string& out, int32_t score, int32_t misses, const std::string& ratingName,
                             double ratingPercent, const std::string& ratingFC);
  // Whole seconds the time text shows for a song position (ms), or -1 when
  // the time bar type shows no time.
  static int32_t shownSeconds(double songPosition, double noteOffset, double songLength,
                              const std::string& timeBarType);

 private:
  // What the score line and time text last showed (see the file comment).
  struct Shown {
    bool valid = false;
    int32_t score = 0;
    int32_t misses = 0;
    std::string ratingName;
    double ratingPercent = 0;
    std::string ratingFC;
    int32_t seconds = -1;
  } shown_;
  std::string scoreBuffer_;
  std::string timeBuffer_;
  void updateIcons(double elapsed);
  void updateScoreText();
  void updateTimeText();
};
