#pragma once
// The building blocks the built-in stages share: pictures and atlases of the
// shared library, placing and sizing, the black cover and the story panels
// several stages make, the camera filters a stage asks for, and the small
// steps their sequences repeat on sprites a stage may not have made.
//
// Nothing here checks for missing pictures: a missing image or atlas gives
// the asset layer's diagnostic and an empty sprite, and the song plays on.
// Filters are made only while the filter setting is on.

#include <optional>
#include <string>
#include <vector>

#include "engine/FlxBasic.h"
#include "runtime/Object.h"

class ChromAbberationShader;
class FlxCamera;
class FlxSprite;
class PlayState;

namespace StageParts {

// Alphas of hidden layers: small enough to see nothing, above 0 so that the
// layer stays updated and drawn and can be faded in.
inline constexpr double kHidden = 0.000001;
inline constexpr double kHiddenFaint = 0.00001;
inline constexpr double kHiddenDeep = 0.0000001;

// The library the stages' pictures come from.
inline constexpr const char* kShared = "shared";

// `folder` + `name`.
std::string at(const char* folder, const char* name);

// A sprite at (x, y) showing the image or the atlas `key`.
Ref<FlxSprite> picture(const std::string& key, double x = 0, double y = 0,
                       const std::optional<std::string>& library = std::string(kShared));
Ref<FlxSprite> atlas(const std::string& key, double x = 0, double y = 0,
                     const std::optional<std::string>& library = std::string(kShared));

// A camera list of `camera` alone.
FlxCameraListRef only(const Ref<FlxCamera>& camera);

void screenFixed(FlxSprite& s);
// Scaled by `factor` on both axes, hit box updated.
void scaleAndFit(FlxSprite& s, double factor);
// Centred on `on` along both axes.
void centreOn(FlxSprite& s, const FlxSprite& on);
// Its graphic `factor` times as wide (truncated), hit box updated.
void resizeBy(FlxSprite& s, double factor);

// A black plain graphic over the whole screen, drawn by `camera` (by the
// game camera when null), hidden until an event shows it.
Ref<FlxSprite> blackCover(const Ref<FlxCamera>& camera);

// The story panels: a black backing on the HUD camera (hidden when
// `backingHidden`) and the pictures `prefix`1 .. `prefix`<count> over it,
// hidden, all added to the song in that order.
void addPanels(PlayState& song, Ref<FlxSprite>& backing, std::vector<Ref<FlxSprite>>& panels,
               const std::string& prefix, int count, bool backingHidden);

// Camera filters of the stage, appended to the song's filters while the
// filter setting is on: the video signal, the blur (kept as the song's
// `blurFilter`) and the warp (kept as its `invCurveShader`, its curve turned
// inside out when `inverted`).
void addVideoSignalFilter(PlayState& song);
void addBlurFilter(PlayState& song);
void addWarpFilter(PlayState& song, bool inverted);

// Puts `layer` into the song's draw list right after `after` (at the end
// when `after` is not a member).
void insertAfter(PlayState& song, const Ref<FlxBasic>& layer, const FlxBasic* after);

// Steps of the sequences, each skipped when the sprite is absent.
void setAlpha(FlxSprite* sprite, double alpha);
void play(FlxSprite* sprite, const std::string& animation, bool force = false);

// One float uniform of the warp shader, written in its own storage (no
// allocation once it holds a value); a missing shader or uniform is skipped.
void setUniform(ChromAbberationShader* shader, const std::string& name, double value);
double uniform(ChromAbberationShader* shader, const std::string& name);

}  // namespace StageParts
