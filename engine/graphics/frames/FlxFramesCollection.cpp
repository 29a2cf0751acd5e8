#include "engine/graphics/frames/FlxFramesCollection.h"

#include "engine/graphics/FlxGraphic.h"
#include "runtime/Reflect.h"

BT_REFLECT_ENUM(FlxFrameCollectionType, "engine.graphics.frames.FlxFrameCollectionType") {
  e.values({"IMAGE", "TILES", "ATLAS", "FONT", "BAR", "CLIPPED", "USER"});
}

FlxFramesCollection::FlxFramesCollection(Ref<FlxGraphic> parentGraphic, FlxFrameCollectionType kind)
    : parent(std::move(parentGraphic)), type(kind) {}

FlxFramesCollection::~FlxFramesCollection() = default;

FlxFrame* FlxFramesCollection::pushFrame(const Ref<FlxFrame>& frame) {
  if (!frame) return nullptr;
  if (frame->name) {
    auto found = framesHash.find(*frame->name);
    if (found != framesHash.end()) return found->second.get();
    framesHash.emplace(*frame->name, frame);
  }
  frames.push_back(frame);
  frame->cacheFrameMatrix();
  return frame.get();
}

void FlxFramesCollection::destroy() {
  for (const Ref<FlxFrame>& f : frames)
    if (f) f->destroy();
  frames.clear();
  framesHash.clear();
  parent = nullptr;
}

BT_REFLECT(FlxFramesCollection, "engine.graphics.frames.FlxFramesCollection") {
  c.field("frames", &FlxFramesCollection::frames);
  c.field("parent", &FlxFramesCollection::parent);
  c.field("type", &FlxFramesCollection::type);
  c.property("numFrames", &FlxFramesCollection::get_numFrames);
  c.method("destroy", &FlxFramesCollection::destroy);
}
