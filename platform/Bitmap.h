#pragma once
// Shows a `BitmapData` at the object's origin. Setting `bitmapData` turns
// smoothing off; width and height setters scale the bitmap (scale 0 while
// there is no bitmap data).

#include "platform/BitmapData.h"
#include "platform/DisplayObject.h"

namespace platform {

enum class PixelSnapping { NEVER, AUTO, ALWAYS };

class Bitmap : public DisplayObject {
 public:
  explicit Bitmap(Ref<BitmapData> bitmapData = nullptr, PixelSnapping snapping = PixelSnapping::AUTO,
                  bool smoothing = false);
  ~Bitmap() override;

  BitmapData* bitmapData() const { return bitmapData_.get(); }
  const Ref<BitmapData>& bitmapDataRef() const { return bitmapData_; }
  void setBitmapData(Ref<BitmapData> b);
  bool smoothing() const { return smoothing_; }
  void setSmoothing(bool v) { smoothing_ = v; }
  PixelSnapping pixelSnapping = PixelSnapping::AUTO;

  double width() const override;
  double height() const override;
  void setWidth(double w) override;
  void setHeight(double h) override;

  void renderContent(RenderSession& session, const RenderState& state) override;
  Rectangle contentBounds() const override;

 private:
  Ref<BitmapData> bitmapData_;
  bool smoothing_ = false;
};

}  // namespace platform
