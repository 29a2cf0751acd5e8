/*
 * Fills each visible, existing camera's view by scaling one pixel to the view's size at draw time.
 */
#include "engine/system/FlxBGSprite.h"

#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/math/FlxPoint.h"
#include "engine/system/frontEnds/BitmapFrontEnd.h"
#include "runtime/Reflect.h"

FlxBGSprite::FlxBGSprite() {
  if (FlxG::bitmap) {
    const std::string base = "bg_graphic_";
    // A key of its own keeps two of these sprites from sharing, and so recolouring, one pixel.
    const std::string key = FlxG::bitmap->getUniqueKey(&base);
    makeGraphic(1, 1, 0xFFFFFFFFu, true, &key);
  }
  scrollFactor->set(0, 0);
}

void FlxBGSprite::draw() {
  if (!drawnFrame()) return;
  FlxCameraListRef cams = get_cameras();
  if (!cams) return;
  for (size_t i = 0; i < cams->size(); ++i) {
    FlxCamera* camera = (*cams)[i].get();
    if (!camera || !camera->get_visible() || !camera->get_exists()) continue;
    // Starts afresh for each camera; otherwise the scales would multiply.
    _matrix.identity();
    _matrix.scale(camera->viewWidth, camera->viewHeight);
    camera->drawPixels(drawnFrame().get(), nullptr, _matrix, &colorTransform);
  }
}

BT_REFLECT(FlxBGSprite, "engine.system.FlxBGSprite") {
  c.scriptable();
  c.ctor<>();
}
