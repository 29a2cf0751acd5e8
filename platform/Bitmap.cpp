/*
 * Draws a BitmapData and sizes it through the object's scale: the setters turn a requested width
 * or height into a factor, while the getters defer to DisplayObject. The content bounds are the
 * unscaled pixel size.
 */
#include "platform/Bitmap.h"

#include "platform/render/RenderSession.h"

namespace platform {

Bitmap::Bitmap(Ref<BitmapData> bitmapData, PixelSnapping snapping, bool smoothing)
    : pixelSnapping(snapping), bitmapData_(std::move(bitmapData)), smoothing_(smoothing) {}

Bitmap::~Bitmap() = default;

void Bitmap::setBitmapData(Ref<BitmapData> b) {
  bitmapData_ = std::move(b);
  smoothing_ = false;
}

double Bitmap::width() const { return DisplayObject::width(); }
double Bitmap::height() const { return DisplayObject::height(); }

void Bitmap::setWidth(double w) {
  // Guards the division below, which needs a width above zero. Otherwise asking for 200 on a
  // bitmap 100 pixels wide sets the scale to 2.
  if (!bitmapData_ || bitmapData_->width() == 0) {
    setScaleX(0);
    return;
  }
  setScaleX(w / bitmapData_->width());
}

void Bitmap::setHeight(double h) {
  if (!bitmapData_ || bitmapData_->height() == 0) {
    setScaleY(0);
    return;
  }
  setScaleY(h / bitmapData_->height());
}

void Bitmap::renderContent(RenderSession& session, const RenderState& state) {
  if (bitmapData_ && bitmapData_->width() > 0 && bitmapData_->height() > 0)
    session.drawBitmap(*bitmapData_, state, smoothing_);
}

Rectangle Bitmap::contentBounds() const {
  if (!bitmapData_) return Rectangle();
  return Rectangle(0, 0, bitmapData_->width(), bitmapData_->height());
}

}  // namespace platform
