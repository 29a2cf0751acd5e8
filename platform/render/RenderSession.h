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

struct RenderState {
  Matrix matrix;                  // object space -> target pixels
  ColorTransform colorTransform;  // concatenated from the root down
  double alpha = 1;               // concatenated alpha
  BlendMode blendMode = BlendMode::NORMAL;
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
