#pragma once
// The frames cut from one graphic, in order and by name, tagged with the
// kind of cut that made them. The collection owns its frames.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/graphics/frames/FlxFrame.h"
#include "runtime/Object.h"
#include "runtime/ReflectDecl.h"

class FlxGraphic;

// The kind of cut a collection comes from.
enum class FlxFrameCollectionType : int32_t { IMAGE, TILES, ATLAS, FONT, BAR, CLIPPED, USER };
BT_ENUM(FlxFrameCollectionType);

class FlxFramesCollection : public Object, public IFlxDestroyable {
  BT_CLASS(FlxFramesCollection, Object)

 public:
  FlxFramesCollection(Ref<FlxGraphic> parent, FlxFrameCollectionType type);
  ~FlxFramesCollection() override;

  std::vector<Ref<FlxFrame>> frames;
  std::unordered_map<std::string, Ref<FlxFrame>> framesHash;
  Ref<FlxGraphic> parent;
  FlxFrameCollectionType type;

  int32_t get_numFrames() const { return static_cast<int32_t>(frames.size()); }
  // The frame at an index, or null outside the collection.
  FlxFrame* getByIndex(int32_t index) const {
    return index >= 0 && index < get_numFrames() ? frames[static_cast<size_t>(index)].get() : nullptr;
  }
  // Appends a frame (a named one is also found by name) and caches its matrices.
  FlxFrame* pushFrame(const Ref<FlxFrame>& frame);

  // Destroys the frames and drops the graphic.
  void destroy() override;
};
