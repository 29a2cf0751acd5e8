#pragma once
// Base of the filters a display object runs over everything drawn below it
// (`DisplayObject::filters`). The renderer draws the object into an
// offscreen layer and hands it to each filter in list order.

#include "runtime/Object.h"

namespace platform {

class BitmapFilter : public Object {
 public:
  ~BitmapFilter() override;
  // Extra pixels the filter needs around the drawn area (a blur spreads).
  virtual void padding(double& left, double& top, double& right, double& bottom) const {
    left = top = right = bottom = 0;
  }
  virtual Ref<BitmapFilter> clone() const = 0;
  // Whether the filter makes nothing of a wholly transparent picture (every
  // output pixel transparent black): then a layer nothing was drawn into
  // needs neither the filter's passes nor its composite.
  virtual bool keepsTransparentEmpty() const { return false; }
};

}  // namespace platform
