/*
 * Builds the scenery sprite in one of two ways, chosen by whether a list of animation names is
 * given, and lets the stage replay its idle through `dance`.
 */
#include "source/objects/BGSprite.h"

#include "engine/animation/FlxAnimationController.h"
#include "engine/graphics/frames/FlxAtlasFrames.h"
#include "engine/math/FlxPoint.h"
#include "runtime/Reflect.h"
#include "source/core/ClientPrefs.h"
#include "source/core/Paths.h"

BGSprite::BGSprite(const std::optional<std::string>& image, double x, double y, double scrollX, double scrollY,
                   const std::optional<std::vector<std::string>>& animArray, bool loop)
    : FlxSprite(x, y) {
  if (animArray) {
    // A missing atlas leaves the sprite without frames; the names are still
    // remembered, so `dance` simply shows nothing.
    if (Ref<FlxAtlasFrames> atlas = Paths::getSparrowAtlas(image.value_or(""))) set_frames(atlas);
    // Each name serves as both animation name and frame prefix. Only the first is kept as the idle
    // and played; with an empty list `idleAnim` stays unset and `dance` does nothing.
    for (const std::string& name : *animArray) {
      animation->addByPrefix(name, name, 24, loop);
      if (!idleAnim) {
        idleAnim = name;
        animation->play(name);
      }
    }
  } else {
    if (image) {
      if (Ref<FlxGraphic> graphic = Paths::image(*image)) loadGraphic(graphic);
    }
    set_active(false);
  }
  // Both branches meet here, so still and animated pieces get their parallax alike: a factor of
  // 0.5 moves the piece half as far as the camera.
  scrollFactor->set(scrollX, scrollY);
  set_antialiasing(ClientPrefs::globalAntialiasing);
}

BGSprite::~BGSprite() = default;

void BGSprite::dance(bool force) {
  if (idleAnim) animation->play(*idleAnim, force);
}

BT_REFLECT(BGSprite, "BGSprite") {
  c.scriptable();
  c.ctor<std::optional<std::string>, double, double, double, double, std::optional<std::vector<std::string>>, bool>(
      defaults(0.0, 0.0, 1.0, 1.0, std::optional<std::vector<std::string>>(), false));
  c.field("idleAnim", &BGSprite::idleAnim);
  c.method("dance", &BGSprite::dance, defaults(false));
}
