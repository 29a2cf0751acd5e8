#include "engine/FlxCamera.h"

#include "engine/graphics/frames/FlxFrame.h"

FlxCameraListRef FlxCamera::_defaultCameras;

FlxCamera::FlxCamera(double width, double height)
    : viewWidth(width), viewHeight(height), viewOffsetWidth(width), viewOffsetHeight(height) {}

void FlxCamera::drawPixels(FlxFrame* frame, platform::BitmapData* pixels, const FlxMatrix& matrix,
                           const platform::ColorTransform* transform,
                           std::optional<platform::BlendMode> blend, bool smoothing,
                           platform::Shader* shader) {
  ++drawCount;
  lastDraw.frame = Ref<FlxFrame>(frame);
  lastDraw.matrix = matrix;
  lastDraw.transform = transform ? *transform : platform::ColorTransform();
  lastDraw.blend = blend;
  lastDraw.smoothing = smoothing;
  lastDraw.hasPixels = pixels != nullptr;
  lastDraw.hasShader = shader != nullptr;
}
