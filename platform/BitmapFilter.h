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
  // How far what is drawn spreads through the filter: a pixel drawn at
  // (x, y) changes only outputs in [x - left, x + right] x [y - top, y +
  // bottom]. With `keepsTransparentEmpty`, every output beyond the spread of
  // every drawn pixel is transparent black, so the filter need not shade it.
  // False: it may spread anywhere.
  virtual bool spread(int& left, int& top, int& right, int& bottom) const {
    left = top = right = bottom = 0;
    return false;
  }
  // Whether the filter, as it is set now, gives back the picture it is
  // handed (a blur of at most one pixel): a layer it alone asks for, at full
  // opacity and in the normal blend, is the picture the object draws
  // without one.
  virtual bool leavesPictureAsIs() const { return false; }
};

}  // namespace platform
