#pragma once
// Where one object is placed against another: per axis, the destination's
// reference line (`side`), the placed object's edge put on it (`flush`) and
// an offset. Words are compared exactly; any word other than the known ones
// (also null) places like the left or top edge.
//
// After `destroy` both points are gone and `anchorThing` leaves the object
// where it is.

#include <optional>
#include <string>

#include "engine/addons/ui/AnchorPoint.h"
#include "engine/util/FlxDestroyUtil.h"

class FlxObject;

class Anchor : public Object, public IFlxDestroyable {
  BT_CLASS(Anchor, Object)

 public:
  static inline const std::string LEFT = "left";
  static inline const std::string RIGHT = "right";
  static inline const std::string TOP = "top";
  static inline const std::string BOTTOM = "bottom";
  static inline const std::string CENTER = "center";
  static inline const std::string UNKNOWN = "unknown";

  using Word = std::optional<std::string>;

  Anchor(double xOffset, double yOffset, Word xSide, Word ySide, Word xFlush, Word yFlush);

  Ref<AnchorPoint> x;
  Ref<AnchorPoint> y;

  // Moves `thing` against `destination` (only thing's position changes,
  // through its setters, so a group moves its members with it).
  void anchorThing(FlxObject* thing, FlxObject* destination);
  // Mirrored on the chosen axes, into `rMod` (returned) when given.
  Ref<Anchor> getFlipped(bool flipX, bool flipY, const Ref<Anchor>& rMod = nullptr);
  Ref<Anchor> clone();
  // "left" <-> "right", "top" <-> "bottom"; any other word unchanged.
  static Word flipAnchorSide(const Word& side);
  void destroy() override;
};
