#include "engine/graphics/tile/FlxDrawBaseItem.h"

#include "engine/graphics/FlxGraphic.h"

int32_t FlxDrawBaseItem::drawCalls = 0;

void FlxDrawBaseItem::reset() {
  graphics = nullptr;
  antialiasing = false;
  nextTyped = nullptr;
  next = nullptr;
}

void FlxDrawBaseItem::dispose() {
  graphics = nullptr;
  next = nullptr;
  type.reset();
  nextTyped = nullptr;
}

void FlxDrawBaseItem::render(FlxCamera* camera) {
  (void)camera;
  ++drawCalls;
}

void FlxDrawBaseItem::addQuad(const FlxFrame& frame, const FlxMatrix& matrix,
                              const platform::ColorTransform* transform) {
  (void)frame;
  (void)matrix;
  (void)transform;
}
