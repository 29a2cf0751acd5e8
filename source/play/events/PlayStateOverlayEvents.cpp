// Chart events that drive the overlays the stages make: the hint and
// white-screen texts, the colour and alpha fades of the TV stage's screen,
// its scrolling text, the black cover, the eyes, the story panels, the sun
// and the moon, and the obby stage's angry picture. Each is a free function
// of the song screen and the event's two values; the event table
// (PlayStateEvents.cpp) names the one each event runs. The stage's layers
// are found by their names on the stage.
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

namespace OverlayEvents {

void setHintText(PlayState& song, const std::string& value1, const std::string& value2) {
  const double steps = std::max(EventValue::duration(value2, 0), 0.0);
  if (!value1.empty()) BT_TRACE("Hint shown for " + Dynamic(steps).toString() + " steps");
  overlayTimedText(song, song.hintBG.get(), song.hintText.get(), 1, false, "hintTimer", song.hintTimerDone(false),
                   value1, steps);
}

void setWhiteScreenText(PlayState& song, const std::string& value1, const std::string& value2) {
  const double steps = std::max(EventValue::duration(value2, 0), 0.0);
  overlayTimedText(song, song.whiteScreen.get(), song.whiteScreenText.get(), 0.25, true, "whiteScreenTimer",
                   song.hintTimerDone(true), value1, steps);
}

// ---- colours

void tweenBGColour(PlayState& song, const std::string& value1, const std::string& value2) {
  std::vector<int32_t> channels;
  const std::optional<uint32_t> colour = overlayColour(value1, &channels);
  BGSprite* screen = song.stage().layer<BGSprite>("screenBG");
  if (!colour || !screen) return;
  for (int32_t channel : channels) BT_TRACE(std::to_string(channel));
  song.tweenColour("bgColourTween", screen, *colour, EventValue::duration(value2, 0), "");
}

void tweenBGTextColour(PlayState& song, const std::string& value1, const std::string& value2) {
  std::vector<int32_t> channels;
  const std::optional<uint32_t> colour = overlayColour(value1, &channels);
  // The text belongs to the screen: without the screen there is no text to colour.
  if (!colour || !song.stage().layer<BGSprite>("screenBG")) return;
  for (int32_t channel : channels) BT_TRACE(std::to_string(channel));
  song.tweenColour("bgTextColourTween", song.stage().layer<FlxBackdrop>("scrollText"), *colour,
                   EventValue::duration(value2, 0), "");
}

void tweenBlackScreenColour(PlayState& song, const std::string& value1, const std::string& value2) {
  FlxSprite* cover = song.stage().layer<FlxSprite>("blackScreen");
  if (!cover) return;
  const std::optional<uint32_t> colour = overlayColour(value1);
  if (!colour) return;
  BT_TRACE(std::to_string(static_cast<int32_t>(*colour)));
  song.tweenColour("blackScreenColourTween", cover, *colour, EventValue::duration(value2, 0), "");
}

// ---- alphas and the eyes' shake

void tweenBlackScreenAlpha(PlayState& song, const std::string& value1, const std::string& value2) {
  FlxSprite* cover = song.stage().layer<FlxSprite>("blackScreen");
  if (!cover) return;
  song.tweenAlpha("blackScreenAlphaTween", cover, EventValue::numberOr(value1, 1), EventValue::duration(value2, 0),
                  "");
}

void tweenBGTextAlpha(PlayState& song, const std::string& value1, const std::string& value2) {
  song.tweenAlpha("bgTextAlpha", song.stage().layer<FlxBackdrop>("scrollText"),
                  EventValue::numberOr(value1, kOverlayHidden), EventValue::duration(value2, kOverlayHidden), "");
}

void tweenEyeAlpha(PlayState& song, const std::string& value1, const std::string& value2) {
  const double alpha = EventValue::numberOr(value1, kOverlayHidden);
  const double steps = EventValue::duration(value2, kOverlayHidden);
  song.tweenAlpha("eyeTween1", song.stage().layer<ShakySprite>("leftEye"), alpha, steps, "");
  song.tweenAlpha("eyeTween2", song.stage().layer<ShakySprite>("rightEye"), alpha, steps, "");
}

void tweenEyeShake(PlayState& song, const std::string& value1, const std::string& value2) {
  const double amount = EventValue::numberOr(value1, 0);
  song.eyeShakeTween(std::isfinite(amount) ? amount : 0, EventValue::duration(value2, 0));
}

void tweenPanelBG(PlayState& song, const std::string& value1, const std::string& value2) {
  FlxSprite* backing = song.stage().layer<FlxSprite>("panelBG");
  if (!backing) return;
  song.tweenAlpha("panelBGAlphaTween", backing, EventValue::numberOr(value1, 1), EventValue::duration(value2, 0),
                  "");
}

// ---- panels (one tag for all: the next panel stops a fading one where it is)

void panel(PlayState& song, const std::string& value1, const std::string& value2) {
  const std::vector<Ref<FlxSprite>>* panels = song.stage().layerList("panels");
  const int32_t index = EventValue::integer(value1);
  if (!panels || index < 0 || static_cast<size_t>(index) >= panels->size()) return;
  // Held: a fade's cancel may run code that changes the list.
  Ref<FlxSprite> shown = (*panels)[static_cast<size_t>(index)];
  if (!shown) return;
  song.tweenAlpha("panelTween", shown.get(), 1, 0, "");
  song.tweenAlpha("panelTween", shown.get(), kOverlayHidden, EventValue::duration(value2, 0), "");
}

void finishPanel(PlayState& song, const std::string& value1, const std::string&) {
  if (const std::vector<Ref<FlxSprite>>* panels = song.stage().layerList("panels")) {
    const std::vector<Ref<FlxSprite>> hidden = *panels;
    for (const Ref<FlxSprite>& each : hidden) song.tweenAlpha("panelTween", each.get(), kOverlayHidden, 0, "");
  }
  if (FlxSprite* backing = song.stage().layer<FlxSprite>("panelBG"))
    song.tweenAlpha("panelTween", backing, kOverlayHidden, EventValue::duration(value1, 0), "");
}

// ---- the TV stage's sky

void moonlightMoon(PlayState& song, const std::string&, const std::string&) {
  if (BGSprite* moon = song.stage().layer<BGSprite>("moon")) song.tweenAlpha("moonTween", moon, 1, 32, "");
  BGSprite* tvBG = song.stage().layer<BGSprite>("tvBG");
  BGSprite* tvBG2 = song.stage().layer<BGSprite>("tvBG2");
  BGSprite* tvGlow = song.stage().layer<BGSprite>("tvGlow");
  BGSprite* tvGlow2 = song.stage().layer<BGSprite>("tvGlow2");
  if (!tvBG || !tvBG2 || !tvGlow || !tvGlow2) return;
  tvBG->set_visible(false);
  tvGlow->set_visible(false);
  tvBG2->set_visible(true);
  tvGlow2->set_visible(true);
}

void moonlightSun1(PlayState& song, const std::string&, const std::string&) {
  BGSprite* sun = song.stage().layer<BGSprite>("sun");
  if (!sun) return;
  song.tweenPosition("sunTween", sun, sun->get_x() + 350, sun->get_y() + 250, 620, "");
}

void moonlightSun2(PlayState& song, const std::string&, const std::string&) {
  BGSprite* sun = song.stage().layer<BGSprite>("sun");
  if (!sun) return;
  song.tweenPosition("sunTween", sun, sun->get_x(), sun->get_y(), 0, "");
  song.tweenAlpha("sunAlphaTween", sun, 0, 0, "");
}

// ---- the obby stage

void angryTuskel(PlayState& song, const std::string& value1, const std::string&) {
  if (FlxSprite* angry = song.stage().layer<FlxSprite>("angryTuskel"))
    angry->set_alpha(EventValue::flag(value1) ? 1 : kOverlayHidden);
}

}  // namespace OverlayEvents
