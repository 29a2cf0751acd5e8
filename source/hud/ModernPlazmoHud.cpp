/*
 * Builds one of two layouts in the constructor and then refreshes it from the song every frame.
 * Whether scoreBox exists is what tells the layouts apart later: without it, update writes a
 * single score line and stops; with it, update rewrites the changed texts, places them around the
 * box and refreshes the time. shown_ remembers the values last written, and buffer_ is the storage
 * the numbers are formatted in. A miss flashes the vignette through the base class.
 */
#include "source/hud/ModernPlazmoHud.h"

#include "engine/FlxG.h"
#include "engine/FlxSprite.h"
#include "engine/math/FlxPoint.h"
#include "engine/text/FlxText.h"
#include "engine/tweens/FlxTween.h"
#include "engine/ui/FlxBar.h"
#include "runtime/Reflect.h"
#include "source/core/ClientPrefs.h"
#include "source/core/Paths.h"
#include "source/hud/PlazmoHealthBar.h"
#include "source/hud/PlazmoPlayerList.h"

namespace {

constexpr const char* kLightFont = "SourceSansPro-Light.ttf";
constexpr const char* kBoldFont = "SourceSansPro-Bold.ttf";
constexpr const char* kLineFont = "FingerPaint-Regular.ttf";  // the score line and notice of the plain look

// An image that cannot be found still gives a non-null sprite, so callers can place and add the
// result unchecked. The zero scroll factor keeps it fixed on screen when the camera moves.
Ref<FlxSprite> hudImage(const char* key, const std::optional<std::string>& library) {
  auto sprite = make<FlxSprite>(0, 0);
  if (Ref<FlxGraphic> image = Paths::image(key, library)) sprite->loadGraphic(image);
  sprite->scrollFactor->set(0, 0);
  return sprite;
}

void setIfChanged(FlxText* text, const std::string& value) {
  if (text && text->get_text() != value) text->set_text(value);
}

// Both helpers use the current sizes, so text must be written before it is centred. A box at x 100
// and 400 wide puts a 100 wide sprite at 100 + (400 - 100) / 2 = 250.
void centreX(FlxSprite& s, const FlxSprite& box) { s.set_x(box.get_x() + (box.get_width() - s.get_width()) / 2); }
void centreY(FlxSprite& s, const FlxSprite& box) { s.set_y(box.get_y() + (box.get_height() - s.get_height()) / 2); }

}  // namespace

// Members draw in the order they are added, so the vignette, added first, lies behind the rest.
// With no song the stage name is empty and the score box layout is built.
ModernPlazmoHud::ModernPlazmoHud(HudSong* song) : ScoreTimeHud(song) {
  const double w = FlxG::width;
  const double h = FlxG::height;
  const bool shown = !ClientPrefs::hideHud;
  const std::string stage = song ? song->stageName() : std::string();

  dmgVignette = hudImage("huds/modernplazmo/vignette", std::string("shared"));
  // Almost invisible rather than zero, the same value the flash fades back to.
  dmgVignette->set_alpha(0.000001);
  dmgVignette->screenCenter();
  add(dmgVignette);

  newHPBar = make<PlazmoHealthBar>(w - 100, 10);
  add(newHPBar);
  playerList = make<PlazmoPlayerList>(stage);
  add(playerList);

  if (song && song->stageLook().scoreLineOnly) {
    // Lets scoreTween pop the score line; in the score box layout the flag starts false.
    isScoreTweening = true;
    // On a 720 high screen the score line sits at 640.8 + 36 = 676.8, or at 79.2 + 36 = 115.2 with
    // downscroll. The notice takes the opposite end: y 99, or 676 + 25 - 78 = 623 with downscroll.
    const double base = ClientPrefs::downScroll ? 0.11 * h : 0.89 * h;
    const double top = ClientPrefs::downScroll ? h - 44 : 19;
    scoreTxt = outlinedText(kLineFont, 0, base + 36, w, std::string(), 20, 1.25);
    scoreTxt->set_visible(shown);
    add(scoreTxt);

    botplayTxt = outlinedText(kLineFont, 400, top + 25 + 55, w - 800, std::string("BOTPLAY"), 32, 1.25);
    botplayTxt->set_visible(song && song->botPlay());
    add(botplayTxt);
    if (ClientPrefs::downScroll) botplayTxt->set_y(top + 25 - 78);
    // Leaves scoreBox, the time texts and the time bar null, which update relies on to recognise
    // this layout.
    return;
  }

  scoreBox = hudImage("huds/modernplazmo/scoreBox", std::nullopt);
  scoreBox->screenCenter(0x01);
  scoreBox->set_y(ClientPrefs::downScroll ? 50 : h - scoreBox->get_height() - 50);
  scoreBox->set_visible(shown);
  add(scoreBox);

  // Each text field is a quarter of the box wide, and its alignment works within that width: a 400
  // wide box gives 100 wide fields.
  const double q = scoreBox->get_width() / 4;
  // The member pointer lets one loop create the texts and store each in its own field, inherited
  // ones included. The table's order is also the order they are added to the group.
  struct Spec {
    Ref<FlxText> ModernPlazmoHud::*field;
    const char* text;
    const char* font;
    uint32_t colour;
    const char* align;
    bool outlined;
    bool opaque;
  };
  const Spec specs[] = {
      {&ModernPlazmoHud::scoreTxt, "", kLightFont, 0xFFFFFFFFu, "left", false, false},
      {&ModernPlazmoHud::textLabel, "SCORE", kBoldFont, 0xFFFFFFFFu, "left", true, false},
      {&ModernPlazmoHud::missesLabel, "MISSES", kBoldFont, 0xFFFFFFFFu, "center", true, false},
      {&ModernPlazmoHud::timeTxt, "", kLightFont, 0xFFFFFFFFu, "right", false, true},
      {&ModernPlazmoHud::missesText, "", kLightFont, 0xFFFFABABu, "center", false, true},
      {&ModernPlazmoHud::percentText, "", kLightFont, 0xFFFFFFFFu, "left", false, false},
      {&ModernPlazmoHud::rankingText, "", kLightFont, 0xFFFFFFFFu, "center", false, false},
      {&ModernPlazmoHud::timeLabel, "TIME", kBoldFont, 0xFFFFFFFFu, "right", true, false},
  };
  for (const Spec& s : specs) {
    auto text = make<FlxText>(0, 0, q, std::string(s.text), 18);
    text->setFormat(Paths::font(s.font), 18, s.colour, std::string(s.align),
                    s.outlined ? FlxTextBorderStyle::OUTLINE : FlxTextBorderStyle::NONE, 0xFF000000u);
    text->scrollFactor->set(0, 0);
    text->set_antialiasing(false);
    text->set_visible(shown);
    if (s.opaque) text->set_alpha(1);
    this->*s.field = text;
    add(text);
  }

  // The bar reads "songPercent" from the song's progress object by name, so nothing here pushes a
  // value into it. Its position is left at 0, 0 until layoutScoreBox places it.
  timeBar = make<FlxBar>(0, 0, FlxBarFillDirection::LEFT_TO_RIGHT, 200, 8,
                         song ? Dynamic(song->progressSource()) : Dynamic(), "songPercent", 0, 1);
  timeBar->scrollFactor->set(0, 0);
  timeBar->createFilledBar(0xFFFFFFFFu, 0xFF000000u);
  timeBar->set_numDivisions(800);
  timeBar->set_alpha(0);
  timeBar->set_visible(shown);
  add(timeBar);

  timeBarOverlay = hudImage("huds/modernplazmo/timeBarOverlay", std::string("shared"));
  timeBarOverlay->set_alpha(0.5);
  timeBarOverlay->set_antialiasing(false);
  timeBarOverlay->set_visible(shown);
  add(timeBarOverlay);
}

ModernPlazmoHud::~ModernPlazmoHud() = default;

void ModernPlazmoHud::noteMiss(std::optional<int32_t>) { flashVignette(dmgVignette.get()); }

// When popping is off, a tween left in scoreTxtTween is stopped instead, so the score text does
// not keep scaling.
void ModernPlazmoHud::scoreTween() {
  if (isScoreTweening) {
    popScore();
  } else if (scoreTxtTween) {
    scoreTxtTween->cancel();
  }
}

void ModernPlazmoHud::update(double elapsed) {
  HudBase::update(elapsed);
  HudSong* song = this->song();
  if (!song) return;
  // Health runs from 0 to 2 and the bar takes a share, so a health of 1.5 fills 0.75 of it.
  if (newHPBar) newHPBar->percent = song->health() * 0.5;
  blinkBotplay(elapsed);
  if (!scoreBox) {
    // shown_.valid starts false, so the first frame writes the line even when the score is 0, the
    // same as the stored default.
    if (!scoreTxt || (shown_.valid && shown_.score == song->score())) return;
    shown_.valid = true;
    shown_.score = song->score();
    buffer_ = "Score: ";
    appendNumber(buffer_, song->score());
    scoreTxt->set_text(buffer_);
    return;
  }
  // A lasting empty string lets fc be a plain reference in both cases, so no string is copied per
  // frame just to compare.
  static const std::string kNoFC;
  const std::string& fc = song->ratingFC() ? *song->ratingFC() : kNoFC;
  if (!shown_.valid || shown_.score != song->score() || shown_.misses != song->misses() ||
      shown_.percent != song->ratingPercent() || shown_.fc != fc) {
    shown_.valid = true;
    shown_.score = song->score();
    shown_.misses = song->misses();
    shown_.percent = song->ratingPercent();
    shown_.fc = fc;
    buffer_.clear();
    appendNumber(buffer_, song->score());
    setIfChanged(scoreTxt.get(), buffer_);
    buffer_.clear();
    appendNumber(buffer_, song->misses());
    setIfChanged(missesText.get(), buffer_);
    buffer_.clear();
    appendAccuracy(buffer_, song->ratingPercent());
    buffer_ += '%';
    setIfChanged(percentText.get(), buffer_);
    // An empty rating shows as "?", while shown_.fc keeps the real empty value for the next
    // comparison.
    setIfChanged(rankingText.get(), fc.empty() ? std::string("?") : fc);
  }
  // Runs after the texts are rewritten, because the placement depends on their sizes.
  layoutScoreBox();
  updateTimeText();
}

// Places three anchors, the score at the left, the time at the right and the misses in the centre,
// then hangs the labels and lower lines on them. An anchor must therefore be placed before what
// follows it. Scripts can reach these fields, so one missing piece skips the whole layout.
void ModernPlazmoHud::layoutScoreBox() {
  if (!scoreBox || !scoreTxt || !timeTxt || !timeBar || !timeLabel || !textLabel || !missesText || !missesLabel ||
      !percentText || !rankingText)
    return;
  const FlxSprite& box = *scoreBox;
  scoreTxt->set_x(box.get_x() + 10);
  centreY(*scoreTxt, box);
  // Measured back from the box's right edge: box x 440, box width 400 and text width 100 give 440
  // + 400 - 10 - 100 = 730. A 200 wide bar then starts at 730 + 100 - 200 = 630, so both end at
  // 830.
  timeTxt->set_x(box.get_x() + box.get_width() - 10 - timeTxt->get_width());
  centreY(*timeTxt, box);
  timeBar->set_x(timeTxt->get_x() + timeTxt->get_width() - timeBar->get_width());
  timeBar->set_y(timeTxt->get_y() + timeTxt->get_height() + 6);
  timeLabel->set_x(timeTxt->get_x());
  // Labels overlap their text by 6 pixels: a 24 high label over a text at y 300 goes to 282 and
  // ends at 306.
  timeLabel->set_y(timeTxt->get_y() - (timeLabel->get_height() - 6));
  textLabel->set_x(scoreTxt->get_x());
  textLabel->set_y(scoreTxt->get_y() - (textLabel->get_height() - 6));
  centreX(*missesText, box);
  centreY(*missesText, box);
  centreX(*missesLabel, box);
  missesLabel->set_y(missesText->get_y() - (missesLabel->get_height() - 6));
  percentText->set_x(scoreTxt->get_x());
  percentText->set_y(scoreTxt->get_y() + scoreTxt->get_height() - 6);
  centreX(*rankingText, box);
  rankingText->set_y(missesText->get_y() + missesText->get_height() - 6);
  if (timeBarOverlay) timeBarOverlay->setPosition(timeBar->get_x(), timeBar->get_y());
}

// Drops this class's own references first; the inherited texts, the time bar and the group's
// members are left to the base call, which comes last.
void ModernPlazmoHud::destroy() {
  for (Ref<FlxText>* text : {&timeLabel, &textLabel, &missesLabel, &missesText, &percentText, &rankingText})
    *text = nullptr;
  newHPBar = nullptr;
  playerList = nullptr;
  dmgVignette = nullptr;
  scoreBox = nullptr;
  timeBarOverlay = nullptr;
  ScoreTimeHud::destroy();
}

// bindScoreTime adds the inherited fields. The hooks are bound once on HudBase and reach the
// overrides here by virtual dispatch.
BT_REFLECT(ModernPlazmoHud, "huds.ModernPlazmoHud") {
  c.scriptable();
  c.ctor<>();
  bindScoreTime(c);
  c.field("timeLabel", &ModernPlazmoHud::timeLabel);
  c.field("textLabel", &ModernPlazmoHud::textLabel);
  c.field("missesLabel", &ModernPlazmoHud::missesLabel);
  c.field("missesText", &ModernPlazmoHud::missesText);
  c.field("percentText", &ModernPlazmoHud::percentText);
  c.field("rankingText", &ModernPlazmoHud::rankingText);
  c.field("newHPBar", &ModernPlazmoHud::newHPBar);
  c.field("playerList", &ModernPlazmoHud::playerList);
  c.field("dmgVignette", &ModernPlazmoHud::dmgVignette);
  c.field("scoreBox", &ModernPlazmoHud::scoreBox);
  c.field("timeBarOverlay", &ModernPlazmoHud::timeBarOverlay);
  c.field("isScoreTweening", &ModernPlazmoHud::isScoreTweening);
}
