/*
 * Helpers that make, size and place sprites, append camera filters to the song and touch sprites
 * or shader values that may be absent. They keep no state of their own: what they make is
 * returned, put into the caller's references or stored in the song. Several read the hit box, so a
 * sprite should be scaled and refitted before it is centred on another or resized again.
 */
#include "source/play/stages/StageParts.h"

#include <memory>

#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/FlxSprite.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/graphics/frames/FlxAtlasFrames.h"
#include "engine/math/FlxPoint.h"
#include "platform/BlurFilter.h"
#include "platform/ShaderFilter.h"
#include "platform/ShaderParameter.h"
#include "source/core/ClientPrefs.h"
#include "source/core/Paths.h"
#include "source/play/PlayState.h"
#include "source/shaders/ChromAbberationShader.h"
#include "source/shaders/VCRShader.h"

namespace StageParts {

std::string at(const char* folder, const char* name) { return std::string(folder) + name; }

Ref<FlxSprite> picture(const std::string& key, double x, double y, const std::optional<std::string>& library) {
  auto s = make<FlxSprite>(x, y);
  // When no graphic comes back the sprite is still returned, so callers can place it without a
  // null check.
  if (Ref<FlxGraphic> g = Paths::image(key, library)) s->loadGraphic(g);
  return s;
}

Ref<FlxSprite> atlas(const std::string& key, double x, double y, const std::optional<std::string>& library) {
  auto s = make<FlxSprite>(x, y);
  if (Ref<FlxAtlasFrames> frames = Paths::getSparrowAtlas(key, library)) s->set_frames(frames);
  return s;
}

// Builds a new list on each call, so sprites given the same camera do not share one list.
FlxCameraListRef only(const Ref<FlxCamera>& camera) { return std::make_shared<FlxCameraList>(FlxCameraList{camera}); }

void screenFixed(FlxSprite& s) { s.scrollFactor->set(0, 0); }

// The hit box is updated after scaling because width and height do not follow the scale by
// themselves.
void scaleAndFit(FlxSprite& s, double factor) {
  s.scale->set(factor, factor);
  s.updateHitbox();
}

// Uses hit box sizes: a sprite 50 wide on one at x 100 and 200 wide goes to x 175.
void centreOn(FlxSprite& s, const FlxSprite& on) {
  s.set_x(on.get_x() + (on.get_width() - s.get_width()) / 2);
  s.set_y(on.get_y() + (on.get_height() - s.get_height()) / 2);
}

void resizeBy(FlxSprite& s, double factor) {
  // Starts from the current hit box width, so repeated calls compound. A width of 101 with factor
  // 0.5 becomes 50.
  s.setGraphicSize(static_cast<int32_t>(s.get_width() * factor));
  s.updateHitbox();
}

Ref<FlxSprite> blackCover(const Ref<FlxCamera>& camera) {
  auto cover = make<FlxSprite>();
  // An eighth of the screen scaled by 16 covers twice the screen from a small bitmap: 1280 by 720
  // gives 160 by 90, drawn as 2560 by 1440.
  cover->makeGraphic(static_cast<int32_t>(FlxG::width * 0.125), static_cast<int32_t>(FlxG::height * 0.125),
                     0xFFFFFFFFu);
  // The graphic is white and tinted black, so a later colour change can show; a black graphic
  // would stay black under any tint.
  cover->set_color(0xFF000000u);
  screenFixed(*cover);
  cover->screenCenter();
  // Scaling comes after centring and works about the sprite's middle, so the cover stays centred
  // although its hit box keeps the small size.
  cover->scale->set(16, 16);
  cover->set_alpha(kHidden);
  if (camera) cover->set_cameras(only(camera));
  return cover;
}

void addPanels(PlayState& song, Ref<FlxSprite>& backing, std::vector<Ref<FlxSprite>>& panels,
               const std::string& prefix, int count, bool backingHidden) {
  backing = make<FlxSprite>();
  backing->makeGraphic(static_cast<int32_t>(FlxG::width * 0.0625), static_cast<int32_t>(FlxG::height * 0.0625),
                       0xFF000000u);
  backing->set_cameras(only(song.camHUD));
  backing->scale->set(32, 32);
  screenFixed(*backing);
  backing->screenCenter();
  if (backingHidden) backing->set_alpha(kHidden);
  // Added before the panels so that they are drawn over it.
  song.add(backing);
  // Drops whatever the list held and sizes it up front; panel i shows the picture numbered i + 1.
  panels.assign(static_cast<size_t>(count), nullptr);
  for (int i = 0; i < count; ++i) {
    auto panel = picture(prefix + std::to_string(i + 1));
    panel->set_alpha(kHidden);
    screenFixed(*panel);
    panel->screenCenter();
    panel->set_cameras(only(song.camHUD));
    panels[static_cast<size_t>(i)] = panel;
    song.add(panel);
  }
}

namespace {

Ref<platform::BitmapFilter> stagePartsShaderFilter(Ref<platform::Shader> shader) {
  return make<platform::ShaderFilter>(std::move(shader));
}

}  // namespace

void addVideoSignalFilter(PlayState& song) {
  if (ClientPrefs::filtersEnabled) song.targetFilters.push_back(stagePartsShaderFilter(make<VCRShader>(true)));
}

void addBlurFilter(PlayState& song) {
  if (!ClientPrefs::filtersEnabled) return;
  // The same object goes into the song's field and its filter list, so changes made through
  // blurFilter affect the filter in use. With filters off the field is left untouched.
  song.blurFilter = make<platform::BlurFilter>(4, 4, 1);
  song.targetFilters.push_back(song.blurFilter);
}

void addWarpFilter(PlayState& song, bool inverted) {
  if (!ClientPrefs::filtersEnabled) return;
  // Kept in the song because Stage::update writes the curve and colour split into it on each
  // frame.
  song.invCurveShader = make<ChromAbberationShader>(true);
  if (inverted)
    if (platform::ShaderParameter* p = song.invCurveShader->parameter("isInvertedCurve")) p->setBool(true);
  song.targetFilters.push_back(stagePartsShaderFilter(song.invCurveShader));
}

void insertAfter(PlayState& song, const Ref<FlxBasic>& layer, const FlxBasic* after) {
  // A null `after` and one missing from the list both come out as -1 and lead to the end of the
  // list.
  const int32_t index = after ? song.indexOf(after) : -1;
  if (index < 0) {
    song.add(layer);
  } else {
    song.insert(index + 1, layer);
  }
}

void setAlpha(FlxSprite* sprite, double alpha) {
  if (sprite) sprite->set_alpha(alpha);
}

void play(FlxSprite* sprite, const std::string& animation, bool force) {
  if (sprite && sprite->animation) sprite->animation->play(animation, force);
}

void setUniform(ChromAbberationShader* shader, const std::string& name, double value) {
  if (!shader) return;
  platform::ShaderParameter* p = shader->parameter(name);
  if (!p) return;
  // Overwrites the single stored float in place; any other size, such as a uniform not yet set,
  // goes through setFloat.
  if (p->value.size() == 1) p->value[0] = static_cast<float>(value);
  else p->setFloat(value);
}

// A missing shader, uniform or value reads as 0, just like a stored 0. Values are held as floats,
// so one written as 0.1 comes back slightly off.
double uniform(ChromAbberationShader* shader, const std::string& name) {
  platform::ShaderParameter* p = shader ? shader->parameter(name) : nullptr;
  return p && !p->value.empty() ? p->value[0] : 0.0;
}

}  // namespace StageParts
