#include "source/hud/HealthBarClip.h"

#include <algorithm>
#include <cmath>

#include "engine/FlxSprite.h"
#include "engine/math/FlxRect.h"

HealthBarClip::HealthBarClip() = default;
HealthBarClip::~HealthBarClip() = default;

void HealthBarClip::show(FlxSprite& fill, double share, Keep side) {
  const double p = std::isnan(share) ? 0 : std::clamp(share, 0.0, 1.0);
  if (p == shown_ && fill.get_clipRect()) return;
  shown_ = p;
  if (!rect_) rect_ = make<FlxRect>();
  const double w = fill.frameWidth, h = fill.frameHeight;
  // Emptying from the left keeps what remains flush right; the rectangle
  // reaches past the image's right edge, where nothing is drawn.
  if (side == Keep::Left)
    rect_->set(0, 0, w * p, h);
  else
    rect_->set((1 - p) * w, 0, w, h);
  fill.set_clipRect(rect_);
}

void HealthBarClip::release() {
  rect_ = nullptr;
  shown_ = -1;
}
