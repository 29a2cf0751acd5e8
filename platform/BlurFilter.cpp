/*
 * Holds a box blur's settings, clamped on every write, the constructor's included, so padding and
 * clone work from values in range.
 */
#include "platform/BlurFilter.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
double clampBlur(double v) { return std::isnan(v) ? 0 : std::clamp(v, 0.0, 255.0); }
}  // namespace

BlurFilter::BlurFilter(double blurX, double blurY, int quality) {
  setBlurX(blurX);
  setBlurY(blurY);
  setQuality(quality);
}

BlurFilter::~BlurFilter() = default;

void BlurFilter::setBlurX(double v) { blurX_ = clampBlur(v); }
void BlurFilter::setBlurY(double v) { blurY_ = clampBlur(v); }
void BlurFilter::setQuality(int q) { quality_ = std::clamp(q, 0, 15); }

void BlurFilter::padding(double& left, double& top, double& right, double& bottom) const {
  // Half a box, rounded up, for each pass: blurX 5 at quality 2 gives ceil(2.5) * 2 = 6 pixels
  // left and right.
  double px = std::ceil(blurX_ / 2) * quality_, py = std::ceil(blurY_ / 2) * quality_;
  left = right = px;
  top = bottom = py;
}

Ref<BitmapFilter> BlurFilter::clone() const { return make<BlurFilter>(blurX_, blurY_, quality_); }

}  // namespace platform
