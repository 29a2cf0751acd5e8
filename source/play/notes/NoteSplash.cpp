#include "source/play/notes/NoteSplash.h"

#include <cmath>

#include "engine/FlxG.h"
#include "engine/animation/FlxAnimation.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/graphics/frames/FlxAtlasFrames.h"
#include "engine/group/FlxTypedGroup.h"
#include "engine/math/FlxPoint.h"
#include "engine/math/FlxRandom.h"
#include "runtime/Reflect.h"
#include "source/core/ClientPrefs.h"
#include "source/core/Paths.h"
#include "source/play/notes/Note.h"
#include "source/play/notes/NoteSkin.h"
#include "source/shaders/ColorSwap.h"

std::string NoteSplash::defaultSkin() {
  std::optional<std::string> skin = note_skin::chartSplashSkin();
  return skin && !skin->empty() ? *skin : std::string("noteSplashes");
}

void NoteSplash::spawnInto(FlxTypedGroup<NoteSplash>& pool, double x, double y, int32_t lane, const Note* note) {
  std::optional<std::string> skin = defaultSkin();
  // The user's colour of the lane: hue in degrees, saturation and brightness
  // in percent; a missing or bad entry counts as 0.
  auto hsv = [lane](int32_t part) {
    if (lane < 0) return 0.0;
    const Dynamic value = ClientPrefs::arrowHSV.at(lane % 4).at(part);
    return value.isNumber() && std::isfinite(value.asNumber()) ? value.asNumber() : 0.0;
  };
  double hue = hsv(0) / 360, saturation = hsv(1) / 100, brightness = hsv(2) / 100;
  if (note) {
    if (note->noteSplashTexture) skin = note->noteSplashTexture;
    hue = note->noteSplashHue;
    saturation = note->noteSplashSat;
    brightness = note->noteSplashBrt;
  }
  Ref<NoteSplash> splash = pool.recycle(nullptr, [] { return make<NoteSplash>(); });
  if (!splash) return;
  splash->setupNoteSplash(x, y, lane, skin, hue, saturation, brightness);
  pool.add(splash);
}

NoteSplash::NoteSplash(double x, double y, int32_t note) : FlxSprite(x, y) {
  loadAnims(defaultSkin());
  colorSwap = make<ColorSwap>();
  shader = colorSwap->shader;
  // Sized now: a splash is made ahead of the hit that first shows it.
  colorSwap->shader->addQuadRoom();
  setupNoteSplash(x, y, note);
  set_antialiasing(ClientPrefs::globalAntialiasing);
}

NoteSplash::~NoteSplash() = default;

void NoteSplash::setupNoteSplash(double x, double y, int32_t note, const std::optional<std::string>& texture,
                                 double hueColor, double satColor, double brtColor) {
  setPosition(x - Note::swagWidth * 0.95, y - Note::swagWidth);
  set_alpha(0.6);
  // An empty texture (a chart's blank "splashSkin", which every note of it
  // copies) names no atlas: the default one is meant.
  const std::string skin = texture && !texture->empty() ? *texture : defaultSkin();
  if (!textureLoaded || *textureLoaded != skin) loadAnims(skin);
  if (colorSwap) colorSwap->setShift(hueColor, satColor, brtColor);
  offset->set(10, 10);
  const int32_t variant = FlxG::random ? FlxG::random->int_(1, 2) : 1;
  // Names of lanes 0 to 3 are made once; another lane has no animation.
  static const std::string kNames[4][2] = {{"note0-1", "note0-2"}, {"note1-1", "note1-2"},
                                           {"note2-1", "note2-2"}, {"note3-1", "note3-2"}};
  if (note >= 0 && note < 4) animation->play(kNames[note][variant == 2 ? 1 : 0], true);
  else animation->play(std::nullopt);
  if (FlxAnimation* cur = animation->get_curAnim())
    cur->set_frameRate(24 + (FlxG::random ? FlxG::random->int_(-2, 2) : 0));
}

void NoteSplash::loadAnims(const std::string& skin) {
  set_frames(Paths::getSparrowAtlas(skin));
  static constexpr std::string_view kColours[] = {"purple", "blue", "green", "red"};
  for (int32_t variant = 1; variant <= 2; ++variant) {
    for (int32_t lane : {1, 2, 0, 3}) {
      const std::string v = std::to_string(variant);
      animation->addByPrefix("note" + std::to_string(lane) + "-" + v,
                             "note splash " + std::string(kColours[lane]) + " " + v, 24, false);
    }
  }
  textureLoaded = skin;
}

void NoteSplash::update(double elapsed) {
  // A splash with nothing to play (a missing texture, a lane the atlas has
  // no frames for) is done as well: it goes back to the pool instead of
  // staying alive, unseen, for the rest of the song.
  FlxAnimation* cur = animation->get_curAnim();
  if (!cur || cur->finished) kill();
  FlxSprite::update(elapsed);
}

BT_REFLECT(NoteSplash, "NoteSplash") {
  c.scriptable();
  c.ctor<double, double, int32_t>(defaults(0.0, 0.0, 0));
  c.field("colorSwap", &NoteSplash::colorSwap);
  c.field("idleAnim", &NoteSplash::idleAnim);
  c.field("textureLoaded", &NoteSplash::textureLoaded);
  c.method("setupNoteSplash", &NoteSplash::setupNoteSplash,
           defaults(0, std::optional<std::string>(), 0.0, 0.0, 0.0));
  c.method("loadAnims", &NoteSplash::loadAnims);
}
