/*
 * Binds a packing-tree rectangle to the picture drawn there, and publishes the node type to the
 * reflection layer. Size queries read the rectangle directly, while the frame getters look the
 * node up by key in its owner's frame collection, so they need a living atlas and a filled node.
 * Since the link to the owner is weak, a node that outlives its atlas yields no frames instead of
 * keeping the atlas alive.
 */
#include "engine/graphics/atlas/FlxNode.h"

#include <cmath>

#include "engine/FlxG.h"
#include "engine/graphics/FlxGraphic.h"
#include "engine/graphics/atlas/FlxAtlas.h"
#include "engine/graphics/frames/FlxAtlasFrames.h"
#include "engine/graphics/frames/FlxImageFrame.h"
#include "engine/graphics/frames/FlxTileFrames.h"
#include "engine/math/FlxPoint.h"
#include "engine/math/FlxRect.h"
#include "engine/system/frontEnds/BitmapFrontEnd.h"
#include "runtime/Reflect.h"

namespace {
// Cuts towards zero and limits the result to the 32-bit range: 12.9 gives 12 and 1e10 gives
// 2147483647. NaN must be caught first, because it would pass through the clamp and converting it
// to an integer is undefined.
int32_t truncated(double v) {
  if (std::isnan(v)) return 0;
  return static_cast<int32_t>(std::clamp(std::trunc(v), -2147483648.0, 2147483647.0));
}

// The frame of the node's key in its atlas's frame collection, after the
// atlas's bitmap has been put in the cache under the atlas's name.
Ref<FlxFrame> nodeFrame(const FlxNode& node) {
  Ref<FlxAtlas> atlas = node.atlas.lock();
  if (!atlas || !node.filled) return nullptr;
  if (FlxG::bitmap && atlas->get_bitmapData()) FlxG::bitmap->add(atlas->get_bitmapData(), false, &atlas->name);
  Ref<FlxFramesCollection> frames = atlas->getAtlasFrames();
  return frames ? frames->getByName(node.key) : nullptr;
}
}  // namespace

FlxNode::FlxNode(Ref<FlxRect> nodeRect, FlxAtlas* owner, bool isFilled, std::string nodeKey, bool isRotated)
    : rect(std::move(nodeRect)), key(std::move(nodeKey)), filled(isFilled), atlas(owner), rotated(isRotated) {}

int32_t FlxNode::get_x() const { return rect ? truncated(rect->x) : 0; }
int32_t FlxNode::get_y() const { return rect ? truncated(rect->y) : 0; }
int32_t FlxNode::get_width() const { return rect ? truncated(rect->width) : 0; }
int32_t FlxNode::get_height() const { return rect ? truncated(rect->height) : 0; }

// Writes into the rectangle object itself, so another holder of it sees the new size. The value
// comes back even when there is no rectangle to change.
int32_t FlxNode::set_width(int32_t value) {
  if (rect) rect->width = value;
  return value;
}

int32_t FlxNode::set_height(int32_t value) {
  if (rect) rect->height = value;
  return value;
}

// Tests size only, in this orientation: a 64 × 32 node takes 64 × 32 but not 32 × 64. Whether the
// node is filled or split is left to the caller.
bool FlxNode::canPlace(int64_t width, int64_t height) const {
  return rect && rect->width >= double(width) && rect->height >= double(height);
}

Ref<FlxImageFrame> FlxNode::getImageFrame() {
  Ref<FlxFrame> frame = nodeFrame(*this);
  return frame ? FlxImageFrame::fromFrame(frame) : nullptr;
}

Ref<FlxTileFrames> FlxNode::getTileFrames(const Ref<FlxPoint>& tileSize, const Ref<FlxPoint>& tileSpacing,
                                          const Ref<FlxPoint>& tileBorder) {
  Ref<FlxFrame> frame = nodeFrame(*this);
  if (!frame) return nullptr;
  Ref<FlxTileFrames> tiles = FlxTileFrames::fromFrame(frame, tileSize, tileSpacing);
  if (tiles && tileBorder) return refCast<FlxTileFrames>(tiles->addBorder(tileBorder));
  return tiles;
}

// Lets go of the children without destroying them. Afterwards the position and size getters read 0
// and the frame getters return none.
void FlxNode::destroy() {
  key.clear();
  left = nullptr;
  right = nullptr;
  rect = nullptr;  // not given back: whoever passed it in may still hold it
  atlas = nullptr;
}

BT_REFLECT(FlxNode, "engine.graphics.atlas.FlxNode") {
  c.scriptable();
  c.implements<IFlxDestroyable>();
  c.ctor<Ref<FlxRect>, FlxAtlas*, bool, std::string, bool>();
  c.field("left", &FlxNode::left);
  c.field("right", &FlxNode::right);
  c.field("rect", &FlxNode::rect);
  c.field("key", &FlxNode::key);
  c.field("filled", &FlxNode::filled);
  c.property("atlas", [](FlxNode& n) { return n.atlas.lock(); });
  c.property("x", &FlxNode::get_x);
  c.property("y", &FlxNode::get_y);
  c.property("width", &FlxNode::get_width, &FlxNode::set_width);
  c.property("height", &FlxNode::get_height, &FlxNode::set_height);
  c.property("isEmpty", &FlxNode::get_isEmpty);
  c.field("rotated", &FlxNode::rotated);
  c.method("canPlace", &FlxNode::canPlace);
  c.method("getImageFrame", &FlxNode::getImageFrame);
  c.method("getTileFrames", &FlxNode::getTileFrames);
  c.method("destroy", &FlxNode::destroy);
}
