#pragma once
// The collection of one frame: the whole of a graphic, one region of it, or
// an empty frame of a size. Its static constructors look in the graphic's
// `IMAGE` collections first, so every sprite showing the same region of the
// same graphic shares one collection and one frame.

#include <string>

#include "engine/graphics/frames/FlxFramesCollection.h"

namespace platform {
class BitmapData;
}

class FlxImageFrame : public FlxFramesCollection {
  BT_CLASS(FlxImageFrame, FlxFramesCollection)

 public:
  explicit FlxImageFrame(Ref<FlxGraphic> parent, Ref<FlxPoint> border = nullptr);

  // The collection of `region` of the graphic (the whole graphic when none);
  // none for an absent or destroyed graphic. A region of width or height 0
  // is filled in place to the graphic's right or bottom edge.
  static Ref<FlxImageFrame> fromGraphic(const Ref<FlxGraphic>& graphic, const Ref<FlxRect>& region = nullptr);
  // A source the graphic cache accepts: a graphic, a bitmap or an asset id.
  static Ref<FlxImageFrame> fromImage(const Ref<FlxGraphic>& source);
  static Ref<FlxImageFrame> fromImage(const Ref<platform::BitmapData>& source);
  static Ref<FlxImageFrame> fromImage(const std::string& source);
  static Ref<FlxImageFrame> fromRectangle(const Ref<FlxGraphic>& source, const Ref<FlxRect>& region);
  static Ref<FlxImageFrame> fromRectangle(const Ref<platform::BitmapData>& source, const Ref<FlxRect>& region);
  static Ref<FlxImageFrame> fromRectangle(const std::string& source, const Ref<FlxRect>& region);
  // The frame's rectangle on its graphic, upright and untrimmed.
  static Ref<FlxImageFrame> fromFrame(const Ref<FlxFrame>& frame);
  // One empty frame of the rectangle's size; none when an argument is absent.
  static Ref<FlxImageFrame> fromEmptyFrame(const Ref<FlxGraphic>& graphic, const Ref<FlxRect>& frameRect);

  // The source (or `region` of it) with a border of border.x pixels left and
  // right and border.y above and below added around it, cached under the
  // source's key plus the border part; the frame lies inside the border.
  static Ref<FlxImageFrame> fromBitmapAddSpacesAndBorders(const Ref<FlxGraphic>& source, const Ref<FlxPoint>& border,
                                                          const Ref<FlxRect>& region = nullptr);
  static Ref<FlxImageFrame> fromBitmapAddSpacesAndBorders(const Ref<platform::BitmapData>& source,
                                                          const Ref<FlxPoint>& border,
                                                          const Ref<FlxRect>& region = nullptr);
  // The same for the pixels of one frame.
  static Ref<FlxImageFrame> fromFrameAddSpacesAndBorders(const Ref<FlxFrame>& frame, const Ref<FlxPoint>& border);

  // The first registered `IMAGE` collection (of any class) whose first
  // frame is regular, covers `region` and has `border` (none: (0, 0)).
  static Ref<FlxFramesCollection> findFrame(const Ref<FlxGraphic>& graphic, const Ref<FlxRect>& region,
                                            const Ref<FlxPoint>& border = nullptr);
  // The first `IMAGE` collection whose first frame is empty with that size.
  static Ref<FlxFramesCollection> findEmptyFrame(const Ref<FlxGraphic>& graphic, const Ref<FlxRect>& frameRect);

  // Same region as the first frame, and (only then) the same border.
  bool equals(const Ref<FlxRect>& region, const Ref<FlxPoint>& border) const;
  Ref<FlxFramesCollection> addBorder(const Ref<FlxPoint>& border) override;

  // The single frame, or none when the collection holds none.
  Ref<FlxFrame> get_frame() const { return getByIndex(0); }
};
