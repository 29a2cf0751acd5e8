/*
 * Passes each drawing call of a session straight to its renderer; a whole bitmap and a part of one
 * reach the same renderer call, differing only in the source rectangle.
 */
#include "platform/render/RenderSession.h"

#include "platform/render/GLRenderer.h"

namespace platform {

void RenderSession::drawBitmap(BitmapData& bitmap, const RenderState& state, bool smoothing) {
  renderer_.drawBitmap(bitmap, bitmap.rect(), state, smoothing);
}

void RenderSession::drawBitmapRect(BitmapData& bitmap, const Rectangle& source, const RenderState& state,
                                   bool smoothing) {
  renderer_.drawBitmap(bitmap, source, state, smoothing);
}

void RenderSession::drawGraphics(const Graphics& graphics, const RenderState& state) {
  renderer_.drawGraphics(graphics, state);
}

}  // namespace platform
