/*
 * Loads an animated or still picture and, after its own sprite update, copies placement and chosen
 * display properties from a tracked sprite. The copying repeats each update, so values written
 * directly to a copied property last only until the next one; the add and multiplier fields are
 * the way to adjust them.
 */
#include "source/objects/AttachedSprite.h"

#include "engine/animation/FlxAnimationController.h"
#include "engine/graphics/frames/FlxAtlasFrames.h"
#include "engine/math/FlxPoint.h"
#include "runtime/Reflect.h"
#include "source/core/ClientPrefs.h"
#include "source/core/Paths.h"

// `anim` decides the mode: with it, `file` names an atlas and the matching frames play as "idle";
// without it, `file` is a plain image. With neither, no graphic is loaded.
AttachedSprite::AttachedSprite(const std::optional<std::string>& file, const std::optional<std::string>& anim,
                               const std::optional<std::string>& library, bool loop)
    : FlxSprite(0, 0) {
  if (anim) {
    if (Ref<FlxAtlasFrames> atlas = Paths::getSparrowAtlas(file.value_or(""), library)) set_frames(atlas);
    animation->addByPrefix("idle", *anim, 24, loop);
    animation->play("idle");
  } else if (file) {
    if (Ref<FlxGraphic> image = Paths::image(*file, library)) loadGraphic(image);
  }
  set_antialiasing(ClientPrefs::globalAntialiasing);
  scrollFactor->set(0, 0);
}

AttachedSprite::~AttachedSprite() = default;

void AttachedSprite::update(double elapsed) {
  FlxSprite::update(elapsed);
  // A tracked sprite that was destroyed is followed no more.
  FlxSprite* t = sprTracker.get();
  if (!t || !t->scrollFactor) return;
  setPosition(t->get_x(), t->get_y());
  // Centring replaces x, so it must precede `xAdd`. A 50 px wide sprite on one 200 px wide at x
  // 100 gets 100 + 100 - 25 = 175, and an `xAdd` of 10 makes it 185.
  if (centerX) set_x(t->get_x() + t->get_width() * 0.5 - get_width() * 0.5);
  if (centerY) set_y(t->get_y() + t->get_height() * 0.5 - get_height() * 0.5);
  set_x(get_x() + xAdd);
  set_y(get_y() + yAdd);
  // Matching scroll factors keep the two sprites together as the camera moves. The values are
  // copied, so each sprite keeps its own point object.
  scrollFactor->set(t->scrollFactor->get_x(), t->scrollFactor->get_y());
  if (copyAngle) set_angle(t->get_angle() + angleAdd);
  if (copyAlpha) set_alpha(t->get_alpha() * alphaMult);
  if (copyVisible) set_visible(t->get_visible());
}

void AttachedSprite::destroy() {
  sprTracker = nullptr;
  FlxSprite::destroy();
}

BT_REFLECT(AttachedSprite, "AttachedSprite") {
  c.scriptable();
  c.ctor<std::optional<std::string>, std::optional<std::string>, std::optional<std::string>, bool>(
      defaults(std::optional<std::string>(), std::optional<std::string>(), std::optional<std::string>(), false));
  c.field("sprTracker", &AttachedSprite::sprTracker).optional();
  c.field("xAdd", &AttachedSprite::xAdd);
  c.field("yAdd", &AttachedSprite::yAdd);
  c.field("angleAdd", &AttachedSprite::angleAdd);
  c.field("alphaMult", &AttachedSprite::alphaMult);
  c.field("copyAngle", &AttachedSprite::copyAngle);
  c.field("copyAlpha", &AttachedSprite::copyAlpha);
  c.field("copyVisible", &AttachedSprite::copyVisible);
  c.field("centerX", &AttachedSprite::centerX);
  c.field("centerY", &AttachedSprite::centerY);
}
