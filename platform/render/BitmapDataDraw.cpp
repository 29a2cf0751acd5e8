// BitmapData::draw: renders the source through the GL renderer into an
// offscreen target that starts with the bitmap's pixels, then reads the
// result back into them.

#include "platform/BitmapData.h"
#include "platform/DisplayObject.h"
#include "platform/render/GLRenderer.h"
#include "runtime/Trace.h"

namespace platform {

void BitmapData::draw(DisplayObject& source, const Matrix* matrix, const ColorTransform* colorTransform,
                      BlendMode blendMode, const Rectangle* clipRect, bool smoothing) {
  if (disposed() || width() == 0 || height() == 0) return;
  GLRenderer* r = GLRenderer::shared();
  if (!r) {
    BT_TRACE("draw: no renderer available; the bitmap is unchanged");
    return;
  }
  r->drawToBitmap(*this, &source, nullptr, matrix, colorTransform, blendMode, clipRect, smoothing);
}

void BitmapData::draw(BitmapData& source, const Matrix* matrix, const ColorTransform* colorTransform,
                      BlendMode blendMode, const Rectangle* clipRect, bool smoothing) {
  if (disposed() || width() == 0 || height() == 0 || source.width() == 0 || source.height() == 0) return;
  GLRenderer* r = GLRenderer::shared();
  if (!r) {
    BT_TRACE("draw: no renderer available; the bitmap is unchanged");
    return;
  }
  if (&source == this) {
    // Drawing a bitmap into itself reads a snapshot.
    Ref<BitmapData> copy = clone();
    r->drawToBitmap(*this, nullptr, copy.get(), matrix, colorTransform, blendMode, clipRect, smoothing);
    return;
  }
  r->drawToBitmap(*this, nullptr, &source, matrix, colorTransform, blendMode, clipRect, smoothing);
}

}  // namespace platform
