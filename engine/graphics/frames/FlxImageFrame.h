#pragma once
// A collection holding one frame: the whole image of a graphic.

#include "engine/graphics/frames/FlxFramesCollection.h"

class FlxImageFrame : public FlxFramesCollection {
  BT_CLASS(FlxImageFrame, FlxFramesCollection)

 public:
  explicit FlxImageFrame(Ref<FlxGraphic> parent);

  // The whole-image collection of a graphic; null for no graphic.
  static Ref<FlxImageFrame> fromGraphic(const Ref<FlxGraphic>& graphic);

  // The single frame, or null when the collection holds none.
  FlxFrame* get_frame() const { return getByIndex(0); }
};
