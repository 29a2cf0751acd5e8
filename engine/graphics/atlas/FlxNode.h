#pragma once
// One rectangle of a run-time atlas's packing tree (see FlxAtlas.h). A leaf
// is free space (`isEmpty`) or a slot holding one image (`filled`, with the
// image's key); a split node always has `left`, and `right` only when the
// split left a remainder. Rectangles hold whole atlas pixels.

#include <cstdint>
#include <string>

#include "engine/util/FlxDestroyUtil.h"
#include "runtime/Object.h"
#include "runtime/ReflectDecl.h"

class FlxAtlas;
class FlxFramesCollection;
class FlxImageFrame;
class FlxTileFrames;
class FlxPoint;
class FlxRect;

class FlxNode : public Object, public IFlxDestroyable {
  BT_CLASS(FlxNode, Object)

 public:
  FlxNode(Ref<FlxRect> rect, FlxAtlas* atlas, bool filled = false, std::string key = "", bool rotated = false);

  Ref<FlxNode> left;   // the part holding the placed image or the older content
  Ref<FlxNode> right;  // the remainder
  Ref<FlxRect> rect;
  std::string key;
  bool filled = false;
  Weak<FlxAtlas> atlas;  // the owner; cleared by destroy
  bool rotated = false;  // the image is stored turned by 90 degrees

  int32_t get_x() const;
  int32_t get_y() const;
  int32_t get_width() const;
  int32_t set_width(int32_t value);
  int32_t get_height() const;
  int32_t set_height(int32_t value);
  bool get_isEmpty() const { return !filled && !left && !right; }
  bool canPlace(int64_t width, int64_t height) const;

  // This node's image as a one-frame collection; none without a frame of its key.
  Ref<FlxImageFrame> getImageFrame();
  // This node's image cut into tiles (their borders trimmed when
  // `tileBorder` is given); none without a frame of its key. The tile
  // collection keeps `tileSize` and `tileSpacing`.
  Ref<FlxTileFrames> getTileFrames(const Ref<FlxPoint>& tileSize, const Ref<FlxPoint>& tileSpacing = nullptr,
                                   const Ref<FlxPoint>& tileBorder = nullptr);

  void destroy() override;
};
