#include "source/hud/HealthBarClip.h"

#include <algorithm>
#include <cmath>

#include "engine/FlxSprite.h"
#include "engine/math/FlxRect.h"

HealthBarClip::HealthBarClip() = default;
HealthBarClip::~HealthBarClip() = default;

void HealthBarClip::show(FlxSprite& fill, double share, Keep side) {
  const double p = std::isnan(share) ? 0 : std::clamp(share, 0.0, 1.0);
  const double w = fill.frameWidth, h = fill.frameHeight;
  // A script may give the fill another picture: the clip follows its size.
  if (p == shown_ && w == shownWidth_ && h == shownHeight_ && rect_ && fill.get_clipRect() == rect_) return;
  shown_ = p;
  shownWidth_ = w;
  shownHeight_ = h;
  if (!rect_) rect_ = make<FlxRect>();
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
