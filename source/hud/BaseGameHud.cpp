/*
 * Builds and runs the in-song HUD: health bar with two icons, time bar, score line and botplay
 * label. The constructor lays everything out once from the screen size and ClientPrefs, with later
 * elements placed from the positions of earlier ones, so its order matters. After that, update
 * pulls values from the HudSong every frame: health goes into the bar, and the icons take their
 * place and face from the bar. A beat only enlarges the icons; the per-frame pass shrinks them
 * again. The song may be null, in which case the layout still stands with placeholder icons and
 * black bar colours.
 */
#include "source/hud/BaseGameHud.h"

#include <algorithm>

#include "engine/FlxG.h"
#include "engine/animation/FlxAnimation.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/math/FlxPoint.h"
#include "engine/text/FlxText.h"
#include "engine/ui/FlxBar.h"
#include "runtime/Reflect.h"
#include "source/core/ClientPrefs.h"
#include "source/objects/AttachedSprite.h"
#include "source/objects/Boyfriend.h"
#include "source/objects/Character.h"
#include "source/objects/HealthIcon.h"

namespace {

// How far the icons' top edge sits above the top of the health bar, in pixels.
constexpr double kIconY = 75;
// Past this health share the losing face shows (player below, opponent above).
constexpr double kLosingShare = 20;

// Packs the character's health colour as ARGB with full alpha. Missing channels read as 0 and each
// is clamped to 0..255 so it cannot spill into its neighbour: {300, 16} gives 0xFFFF1000. No
// character gives black.
uint32_t opaqueColour(const Character* c) {
  if (!c) return 0xFF000000u;
  auto part = [&](size_t i) -> uint32_t {
    int32_t v = i < c->healthColorArray.size() ? c->healthColorArray[i] : 0;
    return static_cast<uint32_t>(std::clamp(v, 0, 255));
  };
  return 0xFF000000u | part(0) << 16 | part(1) << 8 | part(2);
}

std::string iconOf(const Character* c) { return c ? c->healthIcon : "face"; }

constexpr const char* kHudFont = "vcr.ttf";

}  // namespace

BaseGameHud::BaseGameHud(HudSong* song) : ScoreTimeHud(song) {
  const double w = FlxG::width;
  const double h = FlxG::height;
  const bool shown = !ClientPrefs::hideHud;

  healthBarBG = make<AttachedSprite>(std::string("healthBar"));
  healthBarBG->set_y(h * 0.89);
  healthBarBG->set_x((w - healthBarBG->get_width()) / 2);
  healthBarBG->scrollFactor->set(0, 0);
  healthBarBG->set_visible(shown);
  // Cancels the 4-pixel inset of the bar built below, so the frame stays around the bar it tracks.
  healthBarBG->xAdd = -4;
  healthBarBG->yAdd = -4;
  add(healthBarBG);
  // Must come before the bar is built, which copies this y. At a height of 720 the frame moves
  // from 640.8 to 79.2.
  if (ClientPrefs::downScroll) healthBarBG->set_y(0.11 * h);

  healthBar = make<FlxBar>(healthBarBG->get_x() + 4, healthBarBG->get_y() + 4, FlxBarFillDirection::RIGHT_TO_LEFT,
                           static_cast<int32_t>(healthBarBG->get_width() - 8),
                           static_cast<int32_t>(healthBarBG->get_height() - 8));
  healthBar->scrollFactor->set(0, 0);
  healthBar->set_visible(shown);
  healthBar->set_alpha(ClientPrefs::healthBarAlpha);
  add(healthBar);
  healthBarBG->sprTracker = healthBar;

  iconP1 = make<HealthIcon>(iconOf(song ? song->player() : nullptr), true);
  iconP2 = make<HealthIcon>(iconOf(song ? song->opponent() : nullptr), false);
  // Only y is set here; x depends on health and scale and comes from updateIcons.
  for (HealthIcon* icon : {iconP1.get(), iconP2.get()}) {
    icon->set_y(healthBar->get_y() - kIconY);
    icon->set_visible(shown);
    icon->set_alpha(ClientPrefs::healthBarAlpha);
    add(Ref<FlxBasic>(icon));
  }
  reloadHealthBarColors();

  const bool showTime = ClientPrefs::timeBarType != "Disabled";
  timeTxt = outlinedText(kHudFont, (song ? song->strumX() : 0) + w / 2 - 248, 19, 400, "", 32, 2);
  timeTxt->set_alpha(0);
  timeTxt->set_visible(showTime);
  if (ClientPrefs::downScroll) timeTxt->set_y(h - 44);
  // The 3-pixel nudge is added to whichever y the scroll direction chose: 19 becomes 22, or 676
  // becomes 679 at a height of 720. Text and size have to be final here because the time bar is
  // placed from the text's height.
  if (ClientPrefs::timeBarType == "Song Name") {
    timeTxt->set_text(song ? song->songName() : std::string());
    timeTxt->set_size(24);
    timeTxt->set_y(timeTxt->get_y() + 3);
  }
  if (song) song->setUpdateTime(showTime);

  timeBarBG = make<AttachedSprite>(std::string("timeBar"));
  timeBarBG->set_x(timeTxt->get_x());
  timeBarBG->set_y(timeTxt->get_y() + timeTxt->get_height() / 4);
  timeBarBG->scrollFactor->set(0, 0);
  timeBarBG->set_alpha(0);
  timeBarBG->set_visible(showTime);
  timeBarBG->set_color(0xFF000000u);
  timeBarBG->xAdd = -4;
  timeBarBG->yAdd = -4;
  add(timeBarBG);

  timeBar = make<FlxBar>(timeBarBG->get_x() + 4, timeBarBG->get_y() + 4, FlxBarFillDirection::LEFT_TO_RIGHT,
                         static_cast<int32_t>(timeBarBG->get_width() - 8),
                         static_cast<int32_t>(timeBarBG->get_height() - 8),
                         song ? Dynamic(song->progressSource()) : Dynamic(), "songPercent", 0, 1);
  timeBar->scrollFactor->set(0, 0);
  timeBar->createFilledBar(0xFF000000u, 0xFFFFFFFFu);
  timeBar->set_numDivisions(800);
  timeBar->set_alpha(0);
  timeBar->set_visible(showTime);
  add(timeBar);
  // Added after the bar, though created before it, so that the text draws on top.
  add(timeTxt);
  timeBarBG->sprTracker = timeBar;

  scoreTxt = outlinedText(kHudFont, 0, healthBarBG->get_y() + 36, w, "", 20, 1.25);
  scoreTxt->set_visible(shown);
  add(scoreTxt);

  botplayTxt = outlinedText(kHudFont, 400, timeBarBG->get_y() + 55, w - 800, "BOTPLAY", 32, 1.25);
  botplayTxt->set_visible(song && song->botPlay());
  add(botplayTxt);
  if (ClientPrefs::downScroll) botplayTxt->set_y(timeBarBG->get_y() - 78);
}

BaseGameHud::~BaseGameHud() = default;

// Can be called again whenever a character changes. The opponent's colour is the empty left part
// and the player's the filled right part, matching the right-to-left fill.
void BaseGameHud::reloadHealthBarColors() {
  if (!healthBar) return;
  HudSong* song = this->song();
  uint32_t left = opaqueColour(song ? song->opponent() : nullptr);
  uint32_t right = opaqueColour(song ? song->player() : nullptr);
  healthBar->createFilledBar(left, right);
  healthBar->updateBar();
}

void BaseGameHud::beatHit() {
  for (HealthIcon* icon : {iconP1.get(), iconP2.get()}) {
    if (!icon) continue;
    icon->scale->set(1.2, 1.2);
    icon->updateHitbox();
  }
}

void BaseGameHud::scoreTween() { popScore(); }

void BaseGameHud::writeScoreText(std::string& out, int32_t score, int32_t misses, const std::string& ratingName,
                                 double ratingPercent, const std::string& ratingFC) {
  out.clear();
  out += "Score: ";
  appendNumber(out, score);
  out += " | Misses: ";
  appendNumber(out, misses);
  out += " | Rating: ";
  out += ratingName;
  // An unrated song ends here, as in "Score: 0 | Misses: 0 | Rating: ?", with no percentage or
  // combo rank.
  if (ratingName == "?") return;
  out += " (";
  appendAccuracy(out, ratingPercent);
  out += "%) - ";
  out += ratingFC;
}

std::string BaseGameHud::scoreText(int32_t score, int32_t misses, const std::string& ratingName,
                                   double ratingPercent, const std::string& ratingFC) {
  std::string out;
  writeScoreText(out, score, misses, ratingName, ratingPercent, ratingFC);
  return out;
}

void BaseGameHud::updateIcons(double elapsed) {
  if (!healthBar || !iconP1 || !iconP2) return;
  // Share of the extra scale kept this frame. At 1/60 s it is 0.85, so 1.2 becomes 1.17; from 1/9
  // s upwards it is 0 and the icon lands on 1 instead of shrinking past it.
  const double k = std::clamp(1 - 9 * elapsed, 0.0, 1.0);
  for (HealthIcon* icon : {iconP1.get(), iconP2.get()}) {
    double s = 1 + (icon->scale->get_x() - 1) * k;
    icon->scale->set(s, s);
    icon->updateHitbox();
  }
  const double p = healthBar->get_percent();
  // The bar fills from the right, so the boundary between the colours lies at the unfilled share
  // from the left: 75 percent health puts it a quarter of the way along.
  const double r = (100 - p) / 100;
  const double face = HealthIcon::kFaceWidth;
  // Both icons follow that boundary. Half of any growth in width is added for the player and
  // subtracted for the opponent, so a beat pushes them apart.
  iconP1->set_x(healthBar->get_x() + healthBar->get_width() * r + (face * iconP1->scale->get_x() - face) / 2 - 26);
  iconP2->set_x(healthBar->get_x() + healthBar->get_width() * r - face * iconP2->scale->get_x() / 2 - 52);
  auto showFace = [](HealthIcon& icon, bool losing) {
    if (FlxAnimation* anim = icon.animation ? icon.animation->get_curAnim() : nullptr) {
      int32_t frame = losing ? 1 : 0;
      if (anim->get_curFrame() != frame) anim->set_curFrame(frame);
    }
  };
  // Both tests are strict: at 15 the player shows the losing face, at 85 the opponent does, and at
  // exactly 20 or 80 neither does.
  showFace(*iconP1, p < kLosingShare);
  showFace(*iconP2, p > 100 - kLosingShare);
}

void BaseGameHud::updateScoreText() {
  HudSong* song = this->song();
  if (!song || !scoreTxt) return;
  static const std::string kNoFC;
  const std::string& fc = song->ratingFC() ? *song->ratingFC() : kNoFC;
  // Runs every frame, so the text is rebuilt only when a shown value differs. The valid flag
  // forces the first write even if the song's values equal the initial ones.
  if (shown_.valid && shown_.score == song->score() && shown_.misses == song->misses() &&
      shown_.ratingName == song->ratingName() && shown_.ratingPercent == song->ratingPercent() && shown_.ratingFC == fc)
    return;
  shown_.valid = true;
  shown_.score = song->score();
  shown_.misses = song->misses();
  shown_.ratingName = song->ratingName();
  shown_.ratingPercent = song->ratingPercent();
  shown_.ratingFC = fc;
  writeScoreText(scoreBuffer_, song->score(), song->misses(), song->ratingName(), song->ratingPercent(), fc);
  scoreTxt->set_text(scoreBuffer_);
}

void BaseGameHud::update(double elapsed) {
  HudBase::update(elapsed);
  HudSong* song = this->song();
  if (song && healthBar) {
    // Health runs from 0 to 2, so 1 is 50 percent and 2.4 is held at 100.
    double percent = std::clamp(song->health() / 2 * 100, 0.0, 100.0);
    // The self-comparison fails only for NaN, which leaves the bar at its last value.
    if (percent == percent && percent != healthBar->get_value()) healthBar->set_percent(percent);
  }
  // Has to follow the health update, or the icons would trail the bar by a frame.
  updateIcons(elapsed);
  blinkBotplay(elapsed);
  updateScoreText();
  updateTimeText();
}

// Clearing the references first makes later calls to beatHit, updateIcons or reloadHealthBarColors
// do nothing.
void BaseGameHud::destroy() {
  healthBarBG = nullptr;
  healthBar = nullptr;
  iconP1 = nullptr;
  iconP2 = nullptr;
  ScoreTimeHud::destroy();
}

// The quoted names are what scripts look up, so renaming one breaks scripts that use it.
BT_REFLECT(BaseGameHud, "huds.BaseGameHud") {
  c.scriptable();
  c.ctor<>();
  bindScoreTime(c);
  c.field("healthBarBG", &BaseGameHud::healthBarBG);
  c.field("healthBar", &BaseGameHud::healthBar);
  c.field("iconP1", &BaseGameHud::iconP1);
  c.field("iconP2", &BaseGameHud::iconP2);
}
