#pragma once
// The frames cut from one graphic, in order and by name, tagged with the kind
// of cut that made them (`FlxFrameCollectionType`). A typed collection
// registers itself with its graphic when it is made, so that later requests
// for an equal cut get this collection back instead of a new one.
//
// Invariants:
// - A frame may sit in several collections (`FlxTileFrames.fromFrames` shares
//   the frames of another collection): each collection that holds a frame
//   counts as one of its holders (`adoptFrame`), and destroying a collection
//   destroys only the frames it was the last holder of.
// - A destroyed collection leaves its graphic's registry, has no frames and
//   answers every lookup with none (or -1).

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/graphics/frames/FlxFrame.h"
#include "runtime/Object.h"
#include "runtime/ReflectDecl.h"

class Dynamic;
class FlxGraphic;
namespace platform {
class BitmapData;
}
class FlxPoint;
class FlxRect;

// The kind of cut a collection comes from. `USER` carries a text naming the
// kind; two values are equal when they are the same kind with equal texts.
class FlxFrameCollectionType {
 public:
  enum class Kind : int32_t { IMAGE, TILES, ATLAS, FONT, USER, FILTER };

  static const FlxFrameCollectionType IMAGE;
  static const FlxFrameCollectionType TILES;
  static const FlxFrameCollectionType ATLAS;
  static const FlxFrameCollectionType FONT;
  static const FlxFrameCollectionType FILTER;
  static FlxFrameCollectionType USER(std::string name) { return FlxFrameCollectionType(Kind::USER, std::move(name)); }

  constexpr explicit FlxFrameCollectionType(Kind k, std::string userName = {}) : kind(k), name(std::move(userName)) {}

  Kind kind;
  std::string name;  // the text of `USER`; empty for the other kinds

  bool operator==(const FlxFrameCollectionType&) const = default;
  auto operator<=>(const FlxFrameCollectionType&) const = default;
  // "IMAGE", "USER(name)".
  std::string toString() const;
  // The enumeration value by name ("engine.graphics.frames.FlxFrameCollectionType").
  Dynamic toDynamic() const;
  static std::optional<FlxFrameCollectionType> fromDynamic(const Dynamic& value);
};

inline const FlxFrameCollectionType FlxFrameCollectionType::IMAGE{Kind::IMAGE};
inline const FlxFrameCollectionType FlxFrameCollectionType::TILES{Kind::TILES};
inline const FlxFrameCollectionType FlxFrameCollectionType::ATLAS{Kind::ATLAS};
inline const FlxFrameCollectionType FlxFrameCollectionType::FONT{Kind::FONT};
inline const FlxFrameCollectionType FlxFrameCollectionType::FILTER{Kind::FILTER};

class FlxFramesCollection : public Object, public IFlxDestroyable {
  BT_CLASS(FlxFramesCollection, Object)

 public:
  // Registers with `parent` under `type` when both are present. `border`
  // (kept, owned) defaults to a pooled (0, 0).
  explicit FlxFramesCollection(Ref<FlxGraphic> parent, std::optional<FlxFrameCollectionType> type = std::nullopt,
                               Ref<FlxPoint> border = nullptr);
  ~FlxFramesCollection() override;

  std::vector<Ref<FlxFrame>> frames;
  std::unordered_map<std::string, Ref<FlxFrame>> framesHash;
  Ref<FlxGraphic> parent;
  std::optional<FlxFrameCollectionType> type;
  Ref<FlxPoint> border;  // trimmed from every frame: x left and right, y top and bottom

  int32_t get_numFrames() const { return static_cast<int32_t>(frames.size()); }
  bool isDestroyed() const { return destroyed_; }

  // Appends the frame and caches its matrices; a named frame whose name is
  // already held is not added, the held frame is returned instead.
  Ref<FlxFrame> pushFrame(const Ref<FlxFrame>& frame);
  // An unnamed regular frame for `region` clamped to the graphic (the region
  // object becomes the frame's rectangle).
  Ref<FlxFrame> addSpriteSheetFrame(const Ref<FlxRect>& region);
  // An empty frame of `size`'s width and height (not named, not cached).
  Ref<FlxFrame> addEmptyFrame(const Ref<FlxRect>& size);
  // A frame as an atlas lists it; the frame of that name when it is held.
  // `sourceSize` and `offset` go back to the pool.
  Ref<FlxFrame> addAtlasFrame(const Ref<FlxRect>& frame, const Ref<FlxPoint>& sourceSize,
                              const Ref<FlxPoint>& offset, const std::optional<std::string>& name = std::nullopt,
                              FlxFrameAngle angle = FlxFrameAngle::ANGLE_0, bool flipX = false, bool flipY = false);
  // Clamps the rectangle in place to the graphic's area and returns it.
  Ref<FlxRect> checkFrame(const Ref<FlxRect>& rect, const std::optional<std::string>& name = std::nullopt) const;

  Ref<FlxFrame> getByName(const std::string& name) const;
  Ref<FlxFrame> getByIndex(int32_t index) const;
  // First position whose frame has this name (none: the first unnamed one); -1 when none.
  int32_t getIndexByName(const std::optional<std::string>& name) const;
  int32_t getFrameIndex(const FlxFrame* frame) const;

  // A collection whose frames have `border` trimmed; subclasses only (the
  // base raises "To be overriden in subclasses").
  virtual Ref<FlxFramesCollection> addBorder(const Ref<FlxPoint>& border);

  // Destroys the frames this collection alone holds, leaves the graphic's
  // registry and drops everything.
  void destroy() override;
  // "(frames: [...] | type: TILES)".
  std::string toString() const override;

  // Whether frames may be cut from the graphic: present and not destroyed
  // (a destroyed one is told with a diagnostic).
  static bool canCut(const Ref<FlxGraphic>& graphic);
  // A source the graphic cache accepts (a graphic, a bitmap, an asset id)
  // as its cached graphic; none when the cache adds none.
  static Ref<FlxGraphic> graphicOf(const Ref<FlxGraphic>& source);
  static Ref<FlxGraphic> graphicOf(const Ref<platform::BitmapData>& source);
  static Ref<FlxGraphic> graphicOf(const std::string& source);

 protected:
  // Appends a frame and counts this collection as one of its holders.
  void adoptFrame(const Ref<FlxFrame>& frame);

 private:
  bool destroyed_ = false;
};
