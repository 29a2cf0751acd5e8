#pragma once
// What a display object sees while it draws its own content: the state it
// is drawn with and the drawing calls. A session belongs to one frame (or
// one `BitmapData::draw`) of the GL renderer.

#include "platform/BitmapData.h"
#include "platform/geom/BlendMode.h"
#include "platform/geom/ColorTransform.h"
#include "platform/geom/Matrix.h"

namespace platform {

class Graphics;
class GLRenderer;

// The colour transform is kept with whether it is the identity, so that the
// common case (no colour transform anywhere above) costs no arithmetic and no
// comparison per object.
struct RenderState {
  Matrix matrix;  // object space -> target pixels
  double alpha = 1;  // concatenated alpha
  BlendMode blendMode = BlendMode::NORMAL;

  // Concatenated from the root down.
  const ColorTransform& colorTransform() const { return colorTransform_; }
  // False while the colour transform is the identity.
  bool hasColorTransform() const { return hasColorTransform_; }
  void setColorTransform(const ColorTransform& ct) {
    colorTransform_ = ct;
    hasColorTransform_ = !ct.isIdentity();
  }
  // The transform of a child: `parent`'s applied after the child's `own`
  // (which the caller knows to be the identity or not).
  void setColorTransform(const RenderState& parent, const ColorTransform& own, bool ownIsIdentity) {
    if (ownIsIdentity) {
      if (parent.hasColorTransform_) setColorTransform(parent.colorTransform_);
    } else if (!parent.hasColorTransform_) {
      setColorTransform(own);
    } else {
      colorTransform_ = parent.colorTransform_;
      colorTransform_.concat(own);
      hasColorTransform_ = !colorTransform_.isIdentity();
    }
  }

 private:
  ColorTransform colorTransform_;
  bool hasColorTransform_ = false;
};

class RenderSession {
 public:
  explicit RenderSession(GLRenderer& renderer) : renderer_(renderer) {}

  // Draws the bitmap with its top-left corner at the object's origin.
  void drawBitmap(BitmapData& bitmap, const RenderState& state, bool smoothing);
  // Draws part of a bitmap: `source` in bitmap pixels, placed at the origin.
  void drawBitmapRect(BitmapData& bitmap, const Rectangle& source, const RenderState& state, bool smoothing);
  // Draws a vector command list.
  void drawGraphics(const Graphics& graphics, const RenderState& state);

  GLRenderer& renderer() { return renderer_; }

 private:
  GLRenderer& renderer_;
};

}  // namespace platform
