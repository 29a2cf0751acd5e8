#include "source/hud/NewTimer.h"

#include <algorithm>
#include <cmath>

#include "engine/FlxG.h"
#include "engine/math/FlxRect.h"
#include "engine/text/FlxText.h"
#include "runtime/Reflect.h"
#include "source/core/Paths.h"

namespace {

Ref<FlxSprite> sharedImage(const char* key, double x, double y) {
  Ref<FlxSprite> sprite = make<FlxSprite>(x, y);
  if (Ref<FlxGraphic> graphic = Paths::returnGraphic(key, std::string("shared"))) sprite->loadGraphic(graphic);
  sprite->set_antialiasing(false);
  return sprite;
}

}  // namespace

NewTimer::NewTimer() {
  overlay = sharedImage("stages/gameplay/hbOverlay", 0, 0);
  overlay->set_x((FlxG::width - overlay->get_width()) * 0.5);
  overlay->set_y(FlxG::height - overlay->frameHeight - 16.0);
  underlay = sharedImage("stages/gameplay/hbUnderlay", overlay->get_x(), overlay->get_y());
  add(underlay);
  add(overlay);

  const std::string fontFile = "FingerPaint-Regular.ttf";
  const std::string modFont = Paths::modFolders("fonts/" + fontFile);
  const std::string font = Paths::existsOnDisk(modFont) ? modFont : "assets/fonts/" + fontFile;
  Ref<FlxText> caption = make<FlxText>(0, 0, 0, std::string(kCaption), 16);
  caption->setFormat(font, 16, 0xFFDFDFDF, std::string("center"));
  caption->updateHitbox();
  caption->set_x(underlay->get_x() + (underlay->frameWidth - caption->frameWidth) * 0.5);
  caption->set_y(underlay->get_y() + (underlay->frameHeight - caption->frameHeight) * 0.5 + 2);
  add(caption);
}

NewTimer::~NewTimer() = default;

void NewTimer::update(double elapsed) {
  if (overlay) {
    // Scripts write both numbers: a target that is no number leaves the
    // fill where it is, and a shown fill that is none starts again from the
    // target, so one bad write never blanks the bar for the rest of the song.
    if (percent == percent) {
      const double target = std::clamp(percent, 0.0, 1.0);
      if (!std::isfinite(lerpVal)) lerpVal = target;
      const double step = std::clamp(elapsed * 15, 0.0, 1.0);
      lerpVal += step * (target - lerpVal);
    }
    // One rectangle, set again every frame, so the bar allocates nothing.
    if (!clip_) clip_ = make<FlxRect>();
    const double shown = std::isfinite(lerpVal) ? std::clamp(lerpVal, 0.0, 1.0) : 1.0;
    clip_->set(0, 0, shown * overlay->frameWidth, overlay->frameHeight);
    overlay->set_clipRect(clip_);
  }
  FlxTypedGroup<FlxBasic>::update(elapsed);
}

BT_REFLECT(NewTimer, "NewTimer") {
  c.scriptable();
  c.ctor<>();
  c.field("percent", &NewTimer::percent);
  c.field("overlay", &NewTimer::overlay);
  c.field("underlay", &NewTimer::underlay);
  c.field("lerpVal", &NewTimer::lerpVal);
}
