#include "engine/graphics/frames/FlxImageFrame.h"

#include "engine/graphics/FlxGraphic.h"
#include "engine/math/FlxPoint.h"
#include "engine/math/FlxRect.h"
#include "runtime/Reflect.h"

FlxImageFrame::FlxImageFrame(Ref<FlxGraphic> parentGraphic)
    : FlxFramesCollection(std::move(parentGraphic), FlxFrameCollectionType::IMAGE) {}

Ref<FlxImageFrame> FlxImageFrame::fromGraphic(const Ref<FlxGraphic>& graphic) {
  if (!graphic) return nullptr;
  auto collection = make<FlxImageFrame>(graphic);
  auto frame = make<FlxFrame>(graphic);
  const double w = graphic->width(), h = graphic->height();
  frame->sourceSize->set(w, h);
  frame->offset->set(0, 0);
  frame->set_frame(FlxRect::get(0, 0, w, h));
  if (w <= 0 || h <= 0) frame->type = FlxFrameType::EMPTY;
  collection->pushFrame(frame);
  return collection;
}

BT_REFLECT(FlxImageFrame, "engine.graphics.frames.FlxImageFrame") {
  c.property("frame", [](FlxImageFrame& f) { return Ref<FlxFrame>(f.get_frame()); });
  c.staticMethod("fromGraphic", &FlxImageFrame::fromGraphic);
}
