#pragma once
// The camera as far as engine objects use it: its life flags, its view in
// world units, its scroll and the process-wide default camera list. The
// camera's drawing belongs to the renderer and is added with it.

#include <optional>

#include "engine/FlxBasic.h"
#include "engine/math/FlxMatrix.h"
#include "platform/geom/BlendMode.h"
#include "platform/geom/ColorTransform.h"

class FlxFrame;
namespace platform {
class BitmapData;
class Shader;
}  // namespace platform

class FlxCamera : public FlxBasic {
 public:
  // Cameras that objects without a camera list of their own draw to.
  static FlxCameraListRef _defaultCameras;

  FlxCamera(double width = 0, double height = 0);

  double viewWidth = 0;
  double viewHeight = 0;
  double scrollX = 0;  // camera scroll in world units
  double scrollY = 0;
  bool pixelPerfectRender = false;
  double viewOffsetX = 0;       // left edge of the visible area
  double viewOffsetY = 0;       // top edge
  double viewOffsetWidth = 0;   // right edge
  double viewOffsetHeight = 0;  // bottom edge
  uint32_t bgColor = 0xff000000u;

  // Fills of the whole view since the last `clearFills` (sub-state
  // backgrounds): how many, and the last colour (ARGB, alpha included).
  int32_t fillCount = 0;
  uint32_t lastFillColor = 0;
  void fill(uint32_t argb) {
    ++fillCount;
    lastFillColor = argb;
  }
  void clearFills() { fillCount = 0; }

  // What one queued frame draw carries.
  struct DrawRequest {
    Ref<FlxFrame> frame;
    FlxMatrix matrix;
    platform::ColorTransform transform;
    std::optional<platform::BlendMode> blend;
    bool smoothing = false;
    bool hasPixels = false;
    bool hasShader = false;
  };

  // Queues a frame drawn through a matrix with a colour transform. This is
  // the one seam between sprites and the renderer: until the camera's draw
  // items exist, the camera keeps the count of queued draws and the last
  // request (no allocation per call).
  int32_t drawCount = 0;
  DrawRequest lastDraw;
  void drawPixels(FlxFrame* frame, platform::BitmapData* pixels, const FlxMatrix& matrix,
                  const platform::ColorTransform* transform = nullptr,
                  std::optional<platform::BlendMode> blend = std::nullopt, bool smoothing = false,
                  platform::Shader* shader = nullptr);
  void clearDraws() { drawCount = 0; }
};
