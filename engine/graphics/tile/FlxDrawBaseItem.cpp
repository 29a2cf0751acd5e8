/*
 * Supplies what batches have in common: dropping their links and graphic, testing whether that
 * graphic can still be drawn, and counting draw calls in one static total. The quad and triangle
 * items call `reset`, `dispose` and `render` here from their own overrides. The total rises only
 * when control reaches this `render`, so a batch that returns early is not counted.
 */
#include "engine/graphics/tile/FlxDrawBaseItem.h"

#include "engine/graphics/FlxGraphic.h"
#include "platform/BitmapData.h"
#include "runtime/Reflect.h"

int32_t FlxDrawBaseItem::drawCalls = 0;

// Scripts and the debugger read the frame's draw-call count; the items
// themselves are the cameras' and are not made by name.
BT_REFLECT(FlxDrawBaseItem, "engine.graphics.tile.FlxDrawBaseItem") {
  c.scriptable();
  c.staticProperty("drawCalls", [] { return FlxDrawBaseItem::drawCalls; });
  c.staticMethod("blendToInt", [](Args) -> Dynamic { return 0; });
  c.property("numVertices", &FlxDrawBaseItem::get_numVertices);
  c.property("numTriangles", &FlxDrawBaseItem::get_numTriangles);
  c.field("antialiasing", &FlxDrawBaseItem::antialiasing).readOnly();
  c.field("colored", &FlxDrawBaseItem::colored).readOnly();
  c.field("hasColorOffsets", &FlxDrawBaseItem::hasColorOffsets).readOnly();
  c.field("blending", &FlxDrawBaseItem::blending).readOnly();
}

void FlxDrawBaseItem::reset() {
  graphics = nullptr;
  antialiasing = false;
  nextTyped = nullptr;
  next = nullptr;
}

void FlxDrawBaseItem::dispose() {
  graphics = nullptr;
  next = nullptr;
  // `reset` leaves the type alone because the item constructors set it, and a recycled item is not
  // constructed again.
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

bool FlxDrawBaseItem::drawable() const {
  return graphics && !graphics->isDestroyed && graphics->get_bitmap() && !graphics->get_bitmap()->disposed();
}

std::span<const float> FlxDrawBaseItem::narrowed(std::vector<float>& scratch, const std::vector<double>& in) {
  scratch.resize(in.size());
  for (size_t i = 0; i < in.size(); ++i) scratch[i] = static_cast<float>(in[i]);
  // The result is a view of `scratch`, good only until that list is refilled or resized; two
  // narrowed lists needed at once take two scratch lists.
  return scratch;
}
