#pragma once
// What the ordinary HUD and the modern platform-look HUD have in common:
// the score text and its pop, the time text with its progress bar (and the
// bar's frame, which only the ordinary HUD makes), and the blinking
// "BOTPLAY" notice. Each HUD makes the parts it shows; this class keeps
// them, blinks the notice, writes the time text, and lets all of them go
// on `destroy`.
//
// It is no class of its own by name: each HUD binds the fields here under
// its own name (`bindScoreTime`), so scripts see them on the HUD as before.
// The time text is rewritten only when the shown seconds change, into a
// buffer kept between frames, and the score pop's tween is kept and run
// again on each pop, so a warm frame allocates nothing.

#include <cstdint>
#include <string>

#include "source/hud/HudBase.h"

class AttachedSprite;
class FlxBar;
class FlxText;
class FlxTween;
class VarTween;

class ScoreTimeHud : public HudBase {
 public:
  Ref<FlxText> scoreTxt;
  Ref<FlxTween> scoreTxtTween;
  Ref<FlxText> botplayTxt;
  double botplaySine = 0;  // the notice's blink phase, in degrees
  Ref<FlxText> timeTxt;
  Ref<AttachedSprite> timeBarBG;
  Ref<FlxBar> timeBar;

  // The notice shows the song's bot play, opaque, from the start of its blink.
  void toggleBotplay() override;
  void destroy() override;

  // Whole seconds the time text shows for a song position (ms), or -1 when
  // the time bar type shows no time.
  static int32_t shownSeconds(double songPosition, double noteOffset, double songLength,
                              const std::string& timeBarType);
  // Appends the accuracy as shown: `ratingPercent` × 100 floored to two
  // decimals, up to 15 significant digits, no trailing zeros (97.5, 100).
  static void appendAccuracy(std::string& out, double ratingPercent);
  static void appendNumber(std::string& out, int32_t value);

  // Binds the fields above by name on a HUD class `H`.
  template <class H>
  static void bindScoreTime(::ClassBuilder<H>& c);

 protected:
  explicit ScoreTimeHud(HudSong* song);
  ~ScoreTimeHud() override;

  // A centred, outlined text that stays on the screen (scroll factor 0).
  static Ref<FlxText> outlinedText(const char* font, double x, double y, double fieldWidth, const std::string& text,
                                   int32_t size, double borderSize);
  // The score pop: a running one cancelled, the score text swelled to
  // 1.075 and eased back to 1 over 0.2 s. The pop's tween is kept between
  // pops and run again from the start (`scoreTxtTween` names it while it
  // runs); one that can no longer run (cancelled by a script, its manager
  // cleared) is made anew.
  void popScore();
  // One frame of the notice's blink while it shows.
  void blinkBotplay(double elapsed);
  // The time text ("m:ss") for the song position, while the song keeps its
  // time and the time bar type shows one.
  void updateTimeText();

 private:
  int32_t shownSecondsNow_ = -1;
  std::string timeBuffer_;
  // The score pop's tween, kept between pops (persistent, so that it stays
  // on its manager's list while it rests); cancelled on `destroy`.
  Ref<VarTween> scorePop_;
};
