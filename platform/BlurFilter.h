#pragma once
// Box blur: `quality` passes of a horizontal box `blurX` pixels wide and a
// vertical one `blurY` pixels high (each clamped to 0..255, quality to
// 0..15).

#include "platform/BitmapFilter.h"

namespace platform {

class BlurFilter : public BitmapFilter {
 public:
  explicit BlurFilter(double blurX = 4, double blurY = 4, int quality = 1);
  ~BlurFilter() override;

  double blurX() const { return blurX_; }
  double blurY() const { return blurY_; }
  int quality() const { return quality_; }
  void setBlurX(double v);
  void setBlurY(double v);
  void setQuality(int q);

  void padding(double& left, double& top, double& right, double& bottom) const override;
  Ref<BitmapFilter> clone() const override;
  bool keepsTransparentEmpty() const override { return true; }
  // No pass: no quality, or boxes of at most one pixel.
  bool leavesPictureAsIs() const override { return quality_ <= 0 || (blurX_ <= 1 && blurY_ <= 1); }

 private:
  double blurX_ = 4, blurY_ = 4;
  int quality_ = 1;
};

}  // namespace platform
