// Chart events that drive the overlays the stages make: the hint and
// white-screen texts, the colour and alpha fades of the TV stage's screen,
// its scrolling text, the black cover, the eyes, the story panels, the sun
// and the moon, and the obby stage's angry picture.
//
// An event whose sprite the current stage does not make does nothing (the
// dispatcher still hands it to the scripts). Durations are in song steps;
// one that cannot be read, or is not finite, takes the event's default, so
// no fade ever gets a length that is not a number.
//
// The hint and the white screen each keep their own timer ("hintTimer" and
// "whiteScreenTimer"): a text shown for a while hides after its own time,
// whatever the other overlay does meanwhile.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/FlxG.h"
#include "engine/FlxSprite.h"
#include "engine/addons/display/FlxBackdrop.h"
#include "engine/math/FlxBasePoint.h"
#include "engine/text/FlxText.h"
#include "engine/util/FlxTimer.h"
#include "runtime/Dynamic.h"
#include "runtime/Trace.h"
#include "source/core/Conductor.h"
#include "source/objects/BGSprite.h"
#include "source/objects/ShakySprite.h"
#include "source/play/PlayState.h"
#include "source/play/events/EventValues.h"
#include "source/play/stages/Stage.h"

namespace {

constexpr double kOverlayHidden = 0.000001;
constexpr double kOverlayTextHidden = 0.0000001;

// Value 1 of a colour event: up to three parts, red, green and blue, each an
// integer clamped to 0..255, an absent part full (255). None for a list of
// four or more parts.
std::optional<uint32_t> overlayColour(const std::string& value1, std::vector<int32_t>* channels = nullptr) {
  const std::vector<std::string> parts = EventValue::list(value1);
  if (parts.size() > 3) return std::nullopt;
  uint32_t colour = 0xFF000000u;
  for (size_t i = 0; i < 3; ++i) {
    const int32_t channel = i < parts.size() ? std::clamp(EventValue::integer(parts[i]), 0, 255) : 255;
    if (channels) channels->push_back(channel);
    colour += static_cast<uint32_t>(channel) << (8 * (2 - i));
  }
  return colour;
}

}  // namespace

// ---- timed texts

namespace {

// One timed text: hidden by an empty text; else shown (the box at
// `boxAlpha`, the text centred across the screen, and down it too with
// `centreDown`) and, for a display time above 0 steps, hidden again after
// it by a timer under `tag`.
void overlayTimedText(PlayState& s, FlxSprite* box, FlxText* text, double boxAlpha, bool centreDown,
                      const std::string& tag, std::function<void(FlxTimer*)> hide, const std::string& value1,
                      double steps) {
  if (value1.empty()) {
    if (box) box->set_alpha(kOverlayHidden);
    if (text) text->set_alpha(kOverlayTextHidden);
    return;
  }
  if (box) box->set_alpha(boxAlpha);
  if (text) {
    text->set_alpha(1);
    text->set_text(value1);
    text->set_x((FlxG::width - text->get_width()) / 2);
    if (centreDown) text->set_y((FlxG::height - text->get_height()) / 2);
  }
  if (steps <= 0) return;
  auto timer = make<FlxTimer>();
  s.setModchartTimer(tag, timer);
  timer->start(steps * Conductor::stepCrochet / 1000, std::move(hide));
}

}  // namespace

void PlayState::setHintTextEvent(const std::string& value1, const std::string& value2) {
  const double steps = std::max(EventValue::duration(value2, 0), 0.0);
  if (!value1.empty()) BT_TRACE("Hint shown for " + Dynamic(steps).toString() + " steps");
  overlayTimedText(*this, hintBG.get(), hintText.get(), 1, false, "hintTimer", hintTimerDone(false), value1, steps);
}

void PlayState::setWhiteScreenTextEvent(const std::string& value1, const std::string& value2) {
  const double steps = std::max(EventValue::duration(value2, 0), 0.0);
  overlayTimedText(*this, whiteScreen.get(), whiteScreenText.get(), 0.25, true, "whiteScreenTimer",
                   hintTimerDone(true), value1, steps);
}

// ---- colours

void PlayState::tweenBGColourEvent(const std::string& value1, const std::string& value2) {
  std::vector<int32_t> channels;
  const std::optional<uint32_t> colour = overlayColour(value1, &channels);
  BGSprite* screen = stage_->layer<BGSprite>("screenBG");
  if (!colour || !screen) return;
  for (int32_t channel : channels) BT_TRACE(std::to_string(channel));
  tweenColour("bgColourTween", screen, *colour, EventValue::duration(value2, 0), "");
}

void PlayState::tweenBGTextColourEvent(const std::string& value1, const std::string& value2) {
  std::vector<int32_t> channels;
  const std::optional<uint32_t> colour = overlayColour(value1, &channels);
  // The text belongs to the screen: without the screen there is no text to colour.
  if (!colour || !stage_->layer<BGSprite>("screenBG")) return;
  for (int32_t channel : channels) BT_TRACE(std::to_string(channel));
  tweenColour("bgTextColourTween", stage_->layer<FlxBackdrop>("scrollText"), *colour, EventValue::duration(value2, 0),
              "");
}

void PlayState::tweenBlackScreenColourEvent(const std::string& value1, const std::string& value2) {
  FlxSprite* cover = stage_->layer<FlxSprite>("blackScreen");
  if (!cover) return;
  const std::optional<uint32_t> colour = overlayColour(value1);
  if (!colour) return;
  BT_TRACE(std::to_string(static_cast<int32_t>(*colour)));
  tweenColour("blackScreenColourTween", cover, *colour, EventValue::duration(value2, 0), "");
}

// ---- alphas and the eyes' shake

void PlayState::tweenBlackScreenAlphaEvent(const std::string& value1, const std::string& value2) {
  FlxSprite* cover = stage_->layer<FlxSprite>("blackScreen");
  if (!cover) return;
  tweenAlpha("blackScreenAlphaTween", cover, EventValue::numberOr(value1, 1), EventValue::duration(value2, 0), "");
}

void PlayState::tweenBGTextAlphaEvent(const std::string& value1, const std::string& value2) {
  tweenAlpha("bgTextAlpha", stage_->layer<FlxBackdrop>("scrollText"), EventValue::numberOr(value1, kOverlayHidden),
             EventValue::duration(value2, kOverlayHidden), "");
}

void PlayState::tweenEyeAlphaEvent(const std::string& value1, const std::string& value2) {
  const double alpha = EventValue::numberOr(value1, kOverlayHidden);
  const double steps = EventValue::duration(value2, kOverlayHidden);
  tweenAlpha("eyeTween1", stage_->layer<ShakySprite>("leftEye"), alpha, steps, "");
  tweenAlpha("eyeTween2", stage_->layer<ShakySprite>("rightEye"), alpha, steps, "");
}

void PlayState::tweenEyeShakeEvent(const std::string& value1, const std::string& value2) {
  const double amount = EventValue::numberOr(value1, 0);
  eyeShakeTween(std::isfinite(amount) ? amount : 0, EventValue::duration(value2, 0));
}

void PlayState::tweenPanelBGEvent(const std::string& value1, const std::string& value2) {
  FlxSprite* backing = stage_->layer<FlxSprite>("panelBG");
  if (!backing) return;
  tweenAlpha("panelBGAlphaTween", backing, EventValue::numberOr(value1, 1), EventValue::duration(value2, 0), "");
}

// ---- panels (one tag for all: the next panel stops a fading one where it is)

void PlayState::panelEvent(const std::string& value1, const std::string& value2) {
  const std::vector<Ref<FlxSprite>>* panels = stage_->layerList("panels");
  const int32_t index = EventValue::integer(value1);
  if (!panels || index < 0 || static_cast<size_t>(index) >= panels->size()) return;
  // Held: a fade's cancel may run code that changes the list.
  Ref<FlxSprite> panel = (*panels)[static_cast<size_t>(index)];
  if (!panel) return;
  tweenAlpha("panelTween", panel.get(), 1, 0, "");
  tweenAlpha("panelTween", panel.get(), kOverlayHidden, EventValue::duration(value2, 0), "");
}

void PlayState::finishPanelEvent(const std::string& value1, const std::string&) {
  if (const std::vector<Ref<FlxSprite>>* panels = stage_->layerList("panels")) {
    const std::vector<Ref<FlxSprite>> shown = *panels;
    for (const Ref<FlxSprite>& panel : shown) tweenAlpha("panelTween", panel.get(), kOverlayHidden, 0, "");
  }
  if (FlxSprite* backing = stage_->layer<FlxSprite>("panelBG"))
    tweenAlpha("panelTween", backing, kOverlayHidden, EventValue::duration(value1, 0), "");
}

// ---- the TV stage's sky

void PlayState::moonlightMoonEvent(const std::string&, const std::string&) {
  if (BGSprite* moon = stage_->layer<BGSprite>("moon")) tweenAlpha("moonTween", moon, 1, 32, "");
  BGSprite* tvBG = stage_->layer<BGSprite>("tvBG");
  BGSprite* tvBG2 = stage_->layer<BGSprite>("tvBG2");
  BGSprite* tvGlow = stage_->layer<BGSprite>("tvGlow");
  BGSprite* tvGlow2 = stage_->layer<BGSprite>("tvGlow2");
  if (!tvBG || !tvBG2 || !tvGlow || !tvGlow2) return;
  tvBG->set_visible(false);
  tvGlow->set_visible(false);
  tvBG2->set_visible(true);
  tvGlow2->set_visible(true);
}

void PlayState::moonlightSunEvent1(const std::string&, const std::string&) {
  BGSprite* sun = stage_->layer<BGSprite>("sun");
  if (!sun) return;
  tweenPosition("sunTween", sun, sun->get_x() + 350, sun->get_y() + 250, 620, "");
}

void PlayState::moonlightSunEvent2(const std::string&, const std::string&) {
  BGSprite* sun = stage_->layer<BGSprite>("sun");
  if (!sun) return;
  tweenPosition("sunTween", sun, sun->get_x(), sun->get_y(), 0, "");
  tweenAlpha("sunAlphaTween", sun, 0, 0, "");
}

// ---- the obby stage

void PlayState::angryTuskelEvent(const std::string& value1, const std::string&) {
  if (FlxSprite* angry = stage_->layer<FlxSprite>("angryTuskel"))
    angry->set_alpha(EventValue::flag(value1) ? 1 : kOverlayHidden);
}
