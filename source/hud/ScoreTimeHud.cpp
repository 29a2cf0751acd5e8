/*
 * Runs the score pop, the blinking notice and the clock text for the HUD classes that share them.
 * A HUD fills in the text fields, and the methods here return early while the text they need is
 * null. Two fields share the pop: `scorePop_` keeps the reusable tween between pops, while
 * `scoreTxtTween` names the tween that is running and may be replaced by a script. The clock keeps
 * the last seconds it wrote, so most of its work is skipped until that number changes.
 */
#include "source/hud/ScoreTimeHud.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/math/FlxPoint.h"
#include "engine/text/FlxText.h"
#include "engine/tweens/FlxTween.h"
#include "engine/tweens/misc/VarTween.h"
#include "engine/ui/FlxBar.h"
#include "runtime/Reflect.h"
#include "source/core/ClientPrefs.h"
#include "source/core/Conductor.h"
#include "source/core/Paths.h"
#include "source/data/Highscore.h"
#include "source/hud/BaseGameHud.h"
#include "source/hud/ModernPlazmoHud.h"
#include "source/objects/AttachedSprite.h"

ScoreTimeHud::ScoreTimeHud(HudSong* song) : HudBase(song) {}
ScoreTimeHud::~ScoreTimeHud() = default;

Ref<FlxText> ScoreTimeHud::outlinedText(const char* font, double x, double y, double fieldWidth,
                                        const std::string& text, int32_t size, double borderSize) {
  auto t = make<FlxText>(x, y, fieldWidth, text, size);
  t->setFormat(Paths::font(font), size, 0xFFFFFFFFu, std::string("center"), FlxTextBorderStyle::OUTLINE, 0xFF000000u);
  t->scrollFactor->set(0, 0);
  t->set_borderSize(borderSize);
  return t;
}

void ScoreTimeHud::popScore() {
  // A tween a script put in the field is cancelled as the running pop is.
  if (scoreTxtTween && scoreTxtTween != scorePop_) scoreTxtTween->cancel();
  scoreTxtTween = nullptr;
  // The kept tween animates the scale of the text it was made for, so without a text it is
  // cancelled and dropped rather than rested.
  if (!scoreTxt) {
    if (scorePop_) scorePop_->cancel();
    scorePop_ = nullptr;
    return;
  }
  scoreTxt->scale->set(1.075, 1.075);
  // The kept pop starts over, reading its start from the swelled scale.
  if (!scorePop_ || !scorePop_->again(0)) {
    // A weak handle, so that the kept tween does not keep its HUD alive. The callback clears the
    // field only if it still names this pop; a tween a script has put there since stays.
    Weak<ScoreTimeHud> self(this);
    scorePop_ = FlxTween::tween(Dynamic(static_cast<Object*>(scoreTxt->scale.get())),
                                Dynamic::record({{"x", 1.0}, {"y", 1.0}}), 0.2,
                                {.type = FlxTween::PERSIST, .onComplete = [self](FlxTween* pop) {
                                   ScoreTimeHud* hud = self.get();
                                   if (hud && hud->scoreTxtTween.get() == pop) hud->scoreTxtTween = nullptr;
                                 }});
  }
  scoreTxtTween = scorePop_;
}

void ScoreTimeHud::toggleBotplay() {
  if (!botplayTxt) return;
  HudSong* song = this->song();
  botplayTxt->set_visible(song && song->botPlay());
  botplayTxt->set_alpha(1);
  // Phase 0 gives an alpha of 1 - sin(0) = 1, so the blink goes on from the opaque state set above
  // without a jump.
  botplaySine = 0;
}

void ScoreTimeHud::blinkBotplay(double elapsed) {
  if (!botplayTxt || !botplayTxt->get_visible()) return;
  // The phase gains 180 degrees a second: after 0.5 s it is 90 and the alpha is 0, after 1 s it is
  // 180 and the alpha is 1 again.
  botplaySine += 180 * elapsed;
  botplayTxt->set_alpha(1 - std::sin(M_PI * botplaySine / 180));
}

// A position of 65400 ms, an offset of 400 and a length of 180000 give t = 65000: "Time Elapsed"
// shows 65, and every other type counts down and shows 115.
int32_t ScoreTimeHud::shownSeconds(double songPosition, double noteOffset, double songLength,
                                   const std::string& timeBarType) {
  double t = std::max(0.0, songPosition - noteOffset);
  double seconds = timeBarType == "Time Elapsed" ? t : songLength - t;
  seconds = std::floor(seconds / 1000);
  // The negated test also sends NaN to 0. The upper limit is applied before the cast, since
  // casting a double outside the int range is undefined.
  if (!(seconds > 0)) return 0;
  return seconds >= 2147483647.0 ? 2147483647 : static_cast<int32_t>(seconds);
}

void ScoreTimeHud::appendNumber(std::string& out, int32_t value) {
  char digits[16];
  // `to_chars` writes no terminator, so the digits are appended as a range; the longest value,
  // -2147483648, takes 11 of the 16 characters.
  auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, end);
}

void ScoreTimeHud::appendAccuracy(std::string& out, double ratingPercent) {
  char digits[32];
  int n = std::snprintf(digits, sizeof digits, "%.15g", Highscore::floorDecimal(ratingPercent * 100, 2));
  // `snprintf` returns the length it wanted to write, which may exceed the buffer, so the count is
  // held to what fits before the terminator.
  if (n > 0) out.append(digits, static_cast<size_t>(std::min<int>(n, sizeof digits - 1)));
}

void ScoreTimeHud::updateTimeText() {
  HudSong* song = this->song();
  if (!song || !song->updateTime() || !timeTxt) return;
  if (ClientPrefs::timeBarType == "Song Name") return;
  const int32_t seconds =
      shownSeconds(Conductor::songPosition, ClientPrefs::noteOffset, song->songLength(), ClientPrefs::timeBarType);
  // The field starts at -1, a value `shownSeconds` never returns, so the first call gets past this
  // test and writes the text.
  if (seconds == shownSecondsNow_) return;
  shownSecondsNow_ = seconds;
  // Whole minutes, ":" and two digits of seconds (125 s read 2:05).
  timeBuffer_.clear();
  // Minutes are not wrapped into hours: 3725 s read 62:05.
  appendNumber(timeBuffer_, seconds / 60);
  timeBuffer_ += ':';
  if (seconds % 60 < 10) timeBuffer_ += '0';
  appendNumber(timeBuffer_, seconds % 60);
  timeTxt->set_text(timeBuffer_);
}

void ScoreTimeHud::destroy() {
  // The field may hold a script's tween instead of the kept pop, so each is cancelled on its own
  // before the texts are let go.
  if (scoreTxtTween) scoreTxtTween->cancel();
  scoreTxtTween = nullptr;
  if (scorePop_) scorePop_->cancel();
  scorePop_ = nullptr;
  scoreTxt = nullptr;
  botplayTxt = nullptr;
  timeTxt = nullptr;
  timeBarBG = nullptr;
  timeBar = nullptr;
  HudBase::destroy();
}

template <class H>
void ScoreTimeHud::bindScoreTime(::ClassBuilder<H>& c) {
  c.field("scoreTxt", &ScoreTimeHud::scoreTxt);
  c.field("scoreTxtTween", &ScoreTimeHud::scoreTxtTween);
  c.field("botplayTxt", &ScoreTimeHud::botplayTxt);
  c.field("botplaySine", &ScoreTimeHud::botplaySine);
  c.field("timeTxt", &ScoreTimeHud::timeTxt);
  c.field("timeBarBG", &ScoreTimeHud::timeBarBG);
  c.field("timeBar", &ScoreTimeHud::timeBar);
}
// The template's body lives in this source file, so each HUD class that binds these fields needs
// its own instantiation here to link.
template void ScoreTimeHud::bindScoreTime<BaseGameHud>(::ClassBuilder<BaseGameHud>&);
template void ScoreTimeHud::bindScoreTime<ModernPlazmoHud>(::ClassBuilder<ModernPlazmoHud>&);
