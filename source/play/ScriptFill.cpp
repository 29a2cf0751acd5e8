#include "source/play/ScriptFill.h"

#include <algorithm>
#include <cmath>

#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/FlxSprite.h"
#include "engine/math/FlxRect.h"

int64_t ScriptFill::bound() { return kScreens * std::max(FlxG::width, 1) * std::max(FlxG::height, 1); }

int64_t ScriptFill::pixelsOf(FlxSprite& sprite) {
  if (!sprite.get_visible() || sprite.get_alpha() == 0 || sprite.frameWidth <= 0 || sprite.frameHeight <= 0) return 0;
  if (!box_) box_ = FlxRect::get();
  int64_t pixels = 0;
  const FlxCameraList* cams = sprite.cameraList();
  if (!cams) return 0;
  for (const Ref<FlxCamera>& camera : *cams) {
    if (!camera || !camera->get_visible() || !camera->get_exists()) continue;
    sprite.getScreenBounds(box_, camera.get());
    const double left = std::max(box_->x, camera->viewOffsetX);
    const double top = std::max(box_->y, camera->viewOffsetY);
    const double right = std::min(box_->x + box_->width, camera->viewOffsetWidth);
    const double bottom = std::min(box_->y + box_->height, camera->viewOffsetHeight);
    if (!(right > left && bottom > top)) continue;
    const double zoom = std::abs(camera->get_zoom());
    const double area = (right - left) * (bottom - top) * zoom * zoom;
    // A view is finite, so the area is too; bounded all the same against
    // a camera a script gave a huge zoom, and a zoom that is no number
    // counts as the most (a cast of NaN to an integer is undefined).
    pixels += area < 1e15 ? static_cast<int64_t>(area) : static_cast<int64_t>(1e15);
  }
  return pixels;
}

bool ScriptFill::admit(FlxSprite& sprite, const std::function<void(const std::string&)>& say) {
  const int64_t pixels = pixelsOf(sprite);
  if (filled_ + pixels <= bound()) {
    filled_ += pixels;
    return true;
  }
  if (!said_ && say) {
    said_ = true;
    say("Script sprites and texts would fill more than " + std::to_string(bound()) + " pixels (" +
        std::to_string(kScreens) + " screens) in one frame: those past it are not drawn");
  }
  return false;
}
