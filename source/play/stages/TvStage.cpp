/*
 * Draws the song as a picture on a television and bends that picture by whose turn it is.
 * buildBehind must run before buildInFront, because the latter places its layers by screenBG and
 * does nothing without it. aimCamera only sets targets, which update then eases towards frame by
 * frame, while the gloss and frame follow the chart's current section instead. The three ending
 * events work on the same sprites and share tween tags.
 */
#include "source/play/stages/TvStage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/FlxCamera.h"
#include "engine/FlxSprite.h"
#include "engine/addons/display/FlxBackdrop.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/group/FlxSpriteGroup.h"
#include "engine/math/FlxPoint.h"
#include "engine/tweens/FlxTween.h"
#include "engine/tweens/misc/VarTween.h"
#include "platform/geom/BlendMode.h"
#include "source/core/Conductor.h"
#include "source/core/Paths.h"
#include "source/objects/BGSprite.h"
#include "source/objects/Character.h"
#include "source/objects/ShakySprite.h"
#include "source/play/PlayState.h"
#include "source/play/stages/StageParts.h"
#include "source/shaders/ChromAbberationShader.h"

namespace {

constexpr const char* kTvFolder = "stages/tv/";

// A non-finite ratio becomes 0, so a bad frame time leaves the eased values where they are;
// std::clamp alone would let NaN through and it would stick in the alphas and the curve.
double tvClamp01(double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0; }
double tvLerp(double from, double to, double ratio) { return from + (to - from) * ratio; }

}  // namespace

std::span<const StageSequence> TvStage::sequenceTable() {
  // Static storage keeps the table alive after the call, which the returned span needs because it
  // does not own its entries.
  static const StageSequence table[] = {
      {"moonlightEndEvent1", stageSequence<TvStage, &TvStage::moonlightEndEvent1>},
      {"moonlightEndEvent2", stageSequence<TvStage, &TvStage::moonlightEndEvent2>},
      {"moonlightEndEvent3", stageSequence<TvStage, &TvStage::moonlightEndEvent3>},
  };
  return table;
}

TvStage::TvStage() : Stage(kId) {}
TvStage::~TvStage() = default;

void TvStage::buildBehind(PlayState& song) {
  using namespace StageParts;
  song.camZooming = true;
  song.forcedMiddle = true;
  song.camLocked = true;

  // Created first because it lies at the back and because the closing pictures, the camera point
  // and the whole of buildInFront take their place from it.
  screenBG = make<BGSprite>(at(kTvFolder, "bg1"), 0, 0, 1, 1);
  screenBG->set_color(0xFFFFFFFFu);
  scaleAndFit(*screenBG, 2);
  screenBG->set_antialiasing(false);
  song.add(screenBG);

  sun = make<BGSprite>(at(kTvFolder, "sun"), 650, 95);
  scaleAndFit(*sun, 2);
  sun->set_antialiasing(false);
  song.add(sun);
  // The moon has the same position as the sun and starts hidden, so one can replace the other by
  // alpha alone.
  moon = make<BGSprite>(at(kTvFolder, "moon"), 650, 95);
  scaleAndFit(*moon, 2);
  moon->set_antialiasing(false);
  moon->set_alpha(kHidden);
  song.add(moon);

  scrollText = FlxBackdrop::create(Paths::image(at(kTvFolder, "bgText"), std::string(kShared)), FlxAxes::XY, 10, 0);
  scrollText->set_color(0xFF505050u);
  scrollText->set_alpha(0.4);
  scrollText->scale->set(1.5, 1.5);
  scrollText->velocity->set(25, 20);
  scrollText->set_antialiasing(false);
  song.add(scrollText);

  auto eye = [](const char* name, double x, double y) {
    // The sprite keeps its place and shake even when the image can't be found; only the loading of
    // the graphic is skipped.
    auto e = make<ShakySprite>(x, y);
    if (Ref<FlxGraphic> g = Paths::image(at(kTvFolder, name))) e->loadGraphic(g);
    e->set_antialiasing(false);
    e->scale->set(2, 2);
    e->setShake(5, 5);
    e->set_alpha(kHidden);
    return e;
  };
  rightEye = eye("righteye", 640, 182);
  leftEye = eye("lefteye", 134, 288);
  song.add(rightEye);
  song.add(leftEye);

  // Closing pictures are hidden, scaled and then centred on the screen, so screenBG must already
  // have its final size here.
  auto ending = [this](const char* name) {
    auto s = make<BGSprite>(at(kTvFolder, name), 0, 0);
    s->set_alpha(kHidden);
    scaleAndFit(*s, 2);
    centreOn(*s, *screenBG);
    return s;
  };
  thanksforplaying = ending("thanksforplaying");
  memeSprite = ending("rerun");
  // Added before thanksforplaying, so that picture covers this one where they overlap.
  song.add(memeSprite);
  song.add(thanksforplaying);

  // The middle of the screen as it stands after scaling: a screen at 0, 0 measuring 1280 by 720
  // gives 640, 360. Taking it before scaleAndFit could give a different point.
  cameraPoint_ = std::array<double, 2>{screenBG->get_x() + screenBG->get_width() / 2,
                                       screenBG->get_y() + screenBG->get_height() / 2};
  addWarpFilter(song, true);
  addVideoSignalFilter(song);
}

void TvStage::buildInFront(PlayState& song) {
  using namespace StageParts;
  if (!screenBG) return;
  auto choice = [this] {
    auto c = atlas(at(kTvFolder, "rps"));
    c->set_antialiasing(false);
    // The trailing 0 is the start of the frame number. Without it the prefix "rps rock" would also
    // match the frames of "rps rock-evil" and mix both pictures in one animation. The evil names
    // need no such ending, and a frame rate of 0 keeps each choice still.
    for (const char* pick : {"rock", "paper", "scissors"})
      c->animation->addByPrefix(pick, std::string("rps ") + pick + "0", 0);
    for (const char* pick : {"rock-evil", "paper-evil", "scissors-evil"})
      c->animation->addByPrefix(pick, std::string("rps ") + pick, 0);
    c->animation->play("rock");
    scaleAndFit(*c, 2);
    // Centred on the screen's height, then lowered by 100. A screen at y 0 that is 720 high and a
    // choice 200 high give (720 - 200) / 2 + 100 = 360.
    c->set_y(screenBG->get_y() + (screenBG->get_height() - c->get_height()) / 2 + 100);
    return c;
  };
  leftChoice = choice();
  // The left picture's own width is subtracted so that its right edge ends 30 pixels short of the
  // screen. The right picture needs only the screen's width plus 30, since x is its left edge.
  leftChoice->set_x(screenBG->get_x() - leftChoice->get_width() - 30);
  rightChoice = choice();
  rightChoice->set_x(screenBG->get_x() + screenBG->get_width() + 30);
  insertAfter(song, leftChoice, song.dadGroup.get());
  // Anchored to the left choice rather than to the opponent's group, which keeps the right one
  // directly above it in the draw order.
  insertAfter(song, rightChoice, leftChoice.get());

  screenStatic = atlas(at(kTvFolder, "noiseStatic"), 0, 0, std::nullopt);
  screenStatic->animation->addByPrefix("idle", "noiseStatic idle", 24);
  screenStatic->animation->play("idle");
  scaleAndFit(*screenStatic, 2);
  screenStatic->set_antialiasing(true);
  screenStatic->set_blend(platform::BlendMode::SCREEN);
  centreOn(*screenStatic, *screenBG);

  auto bars = make<BGSprite>(at(kTvFolder, "bars"));
  scaleAndFit(*bars, 2);
  centreOn(*bars, *screenBG);

  auto scanLines = picture(at(kTvFolder, "scanlines"));
  scaleAndFit(*scanLines, 2);
  scanLines->set_blend(platform::BlendMode::MULTIPLY);
  scanLines->set_alpha(0.3);
  scanLines->set_antialiasing(false);
  centreOn(*scanLines, *screenBG);

  screenGloss = make<BGSprite>(at(kTvFolder, "glossyScreen"));
  scaleAndFit(*screenGloss, 2);
  screenGloss->set_alpha(kHidden);

  auto tvLayer = [](const char* name) {
    auto s = make<BGSprite>(at(kTvFolder, name));
    s->set_alpha(kHidden);
    return s;
  };
  tvBG = tvLayer("tvLayer1");
  tvBG->set_color(0xFF5F5F5Fu);
  centreOn(*tvBG, *screenBG);
  tvBG2 = tvLayer("tvLayer2");
  // Kept out of sight by the visible flag as well as by alpha, since update copies tvBG's alpha
  // here and would otherwise light this layer too.
  tvBG2->set_visible(false);
  tvBG2->set_color(0xFF5F5F5Fu);
  tvGlow = tvLayer("tvLayer_Glow");
  tvGlow->set_blend(platform::BlendMode::SCREEN);
  tvGlow2 = tvLayer("tvLayer_Glow_2");
  tvGlow2->set_blend(platform::BlendMode::SCREEN);
  // The other three layers take the first one's place instead of being centred themselves, so tvBG
  // must be centred before this loop.
  for (const Ref<BGSprite>& s : {tvBG2, tvGlow, tvGlow2}) s->setPosition(tvBG->get_x(), tvBG->get_y());

  // Each layer goes in after the one before it, so the list reads from back to front, starting
  // just above the player's group. Inserting them all after that group would reverse the order.
  const FlxBasic* last = song.boyfriendGroup.get();
  for (const Ref<FlxBasic>& layer : std::vector<Ref<FlxBasic>>{
           bars, screenStatic, scanLines, screenGloss, tvBG, tvBG2, tvGlow, tvGlow2}) {
    insertAfter(song, layer, last);
    last = layer.get();
  }
}

// On the player's sections the gloss and the set's frame light up; the
// picture's curve eases towards its target. Both singers stand in the
// picture all through the song.
void TvStage::update(PlayState& song, double elapsed) {
  using namespace StageParts;
  // Sixteen steps make a section: step 35 gives 2.19 and so section 2. Flooring sends step -1 to
  // section -1, which the check below refuses, where truncation would have made it section 0.
  const int32_t section = static_cast<int32_t>(std::floor(song.curStep / 16.0));
  const std::optional<ChartData>& chart = PlayState::SONG;
  if (song.generatedMusic && chart && section >= 0 && section < static_cast<int32_t>(chart->notes.size()) &&
      screenGloss) {
    const bool player = chart->notes[static_cast<size_t>(section)].mustHitSection;
    // The share of the remaining distance covered this frame, about 0.025 at 60 frames a second.
    // It shrinks with the distance, so the lights fade quickly at first and then slowly.
    const double r = tvClamp01(elapsed * 1.5);
    screenGloss->set_alpha(tvLerp(screenGloss->get_alpha(), player ? 1 : kHidden, r));
    if (tvBG) {
      tvBG->set_alpha(tvLerp(tvBG->get_alpha(), player ? 1 : kHidden, r));
      // The second layers copy the alpha instead of easing on their own, so a pair can't drift
      // apart.
      if (tvBG2) tvBG2->set_alpha(tvBG->get_alpha());
    }
    if (tvGlow) {
      tvGlow->set_alpha(tvLerp(tvGlow->get_alpha(), player ? 0.75 : kHidden, r));
      if (tvGlow2) tvGlow2->set_alpha(tvGlow->get_alpha());
    }
  }
  if (ChromAbberationShader* shader = song.invCurveShader.get()) {
    // The song's own value is eased first because the three uniforms are derived from it. From 0
    // towards 0.35 one frame at 60 a second adds about 0.009; once settled, exposureMult is 0.245
    // and chromAmount 0.0875.
    song.set_curveAmt(tvLerp(song.get_curveAmt(), song.targetCurve, tvClamp01(elapsed * 1.5)));
    setUniform(shader, "scary", song.get_curveAmt());
    setUniform(shader, "exposureMult", song.get_curveAmt() * 0.7);
    setUniform(shader, "chromAmount", song.get_curveAmt() * 0.25);
  }
}

// The camera never leaves the screen: a side only sets how curved and how
// close the picture is.
bool TvStage::aimCamera(PlayState& song, bool atOpponent) {
  // Only a goal: update moves the actual curve towards it, so a change of side does not make the
  // picture jump.
  song.targetCurve = atOpponent ? 0 : 0.35;
  song.defaultCamZoom = atOpponent ? 1 : 0.75;
  song.defaultHudZoom = atOpponent ? 1 : 0.9;
  return true;
}

// The same figure by which update multiplies the frame time for the lights and the curve.
double TvStage::zoomSettleRate() const { return 1.5; }

// ---- the ending

void TvStage::moonlightEndEvent1(PlayState& song) {
  using namespace StageParts;
  song.tweenColour("bgColourTween", screenBG.get(), 0xFF000000u, 0, "");
  song.tweenAlpha("bgTextAlpha", scrollText.get(), kHidden, 0, "");
  song.tweenAlpha("sunAlphaTween", sun.get(), kHidden, 0, "");
  song.tweenAlpha("moonTween", moon.get(), kHidden, 0, "");
  setAlpha(song.dad.get(), kHidden);
  // The sky, text and opponent are already dealt with by now; without a HUD camera only the fade
  // is left out.
  if (!song.camHUD) return;
  // Under its tag the fade pauses with the song; a fade still running from an
  // earlier call is stopped rather than left fighting this one.
  const std::string tag = "camHUDTween";
  // The fade lasts 16 steps, converted from milliseconds to seconds: with a step of 125 ms that is
  // 16 * 125 / 1000 = 2 seconds. The completion callback uses the same tag as the registration
  // below, so both must name the same entry.
  Ref<VarTween> fade =
      FlxTween::tween(toDynamic(song.camHUD), Dynamic::record({{"alpha", Dynamic(kHiddenFaint)}}),
                      16 * Conductor::stepCrochet / 1000, {.onComplete = song.tweenTagRemover(tag)});
  song.setModchartTween(tag, fade);
}

void TvStage::moonlightEndEvent2(PlayState& song) {
  // The two pictures start together, but the first has half the length and is full while the one
  // behind it is still coming in.
  song.tweenAlpha("endTween1", thanksforplaying.get(), 1, 64, "");
  song.tweenAlpha("endTween2", memeSprite.get(), 1, 128, "");
}

void TvStage::moonlightEndEvent3(PlayState& song) {
  using namespace StageParts;
  // The tags are those of moonlightEndEvent2, so hiding works on the same two tween entries as the
  // fade-in.
  song.tweenAlpha("endTween1", thanksforplaying.get(), kHiddenFaint, 0, "");
  song.tweenAlpha("endTween2", memeSprite.get(), kHiddenFaint, 0, "");
  setAlpha(screenStatic.get(), kHidden);
}
