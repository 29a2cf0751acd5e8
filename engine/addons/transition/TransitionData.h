#pragma once
// What one screen transition looks like: the effect ("fade", "tiles" or
// "none"), its colour, length, direction, region, tile graphic and tween
// options. Records are shared, never owned: one record serves every state
// that names it, and the effects read it each time they are built.
//
// Also the three built-in tile strips (bitmap classes whose instances hold
// the embedded 544 × 32 strip of 17 frames of 32 × 32, whatever size they
// are asked for): a square, a disc and a diamond that grow from nothing in
// frame 0 to the whole frame in frame 16.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/tweens/FlxTween.h"
#include "engine/util/FlxDestroyUtil.h"
#include "platform/BitmapData.h"
#include "runtime/Dynamic.h"
#include "runtime/ReflectDecl.h"

class FlxPoint;
class FlxRect;

// The tile graphic of the tile effect: `asset` is a bitmap class, a bitmap,
// a graphic or a graphic key (null: the diamond strip); `width` and
// `height` size a tile frame and a grid cell; `frameRate` (absent: 40) is
// the speed of the tile animations.
class TransitionTileData : public Object {
  BT_CLASS(TransitionTileData, Object)

 public:
  explicit TransitionTileData(Dynamic asset = Dynamic(), int32_t width = 32, int32_t height = 32,
                              std::optional<int32_t> frameRate = std::nullopt)
      : asset(std::move(asset)), width(width), height(height), frameRate(frameRate) {}

  Dynamic asset;
  int32_t width = 32;
  int32_t height = 32;
  std::optional<int32_t> frameRate;
};

class TransitionData : public Object, public IFlxDestroyable {
  BT_CLASS(TransitionData, Object)

 public:
  // Null type: "fade"; null direction: a new point (0, 0); null region: a
  // new rectangle over the game area as it is now.
  explicit TransitionData(std::optional<std::string> type = std::string("fade"), uint32_t color = 0xFFFFFFFF,
                          double duration = 1.0, Ref<FlxPoint> direction = nullptr,
                          Ref<TransitionTileData> tileData = nullptr, Ref<FlxRect> region = nullptr);
  ~TransitionData() override;

  // "fade", "tiles" or "none", compared as text; no text at all counts as
  // a transition that no effect plays.
  std::optional<std::string> type;
  Ref<TransitionTileData> tileData;
  uint32_t color = 0xFFFFFFFF;
  double duration = 1.0;
  Ref<FlxPoint> direction;
  // Handed to the fade's tween; the fade writes its own `onComplete` here
  // every time it starts.
  std::optional<TweenOptions> tweenOptions;
  Ref<FlxRect> region;

  // Drops the reference fields (tile data, direction, tween options and
  // their callbacks, region); type, colour and duration stay.
  void destroy() override;

  // Whether the type is exactly the text given (false without a type).
  bool isType(const char* name) const { return type && *type == name; }
};

// The embedded bitmap of a resource, decoded (null, with a diagnostic, when
// it is missing or broken).
Ref<platform::BitmapData> decodeTransitionImage(const std::string& resourceName);

// Decodes a resource into a bitmap (left 0 × 0 when it cannot be had).
void adoptTransitionImage(platform::BitmapData& bitmap, const std::string& resourceName);

// The base of the bitmap classes of one embedded image (`Self::resourceName`):
// every instance holds the decoded image whatever size and fill it is built
// with (0 × 0 when the image cannot be had).
template <class Self, bool Transparent = true>
class EmbeddedTransitionBitmap : public platform::BitmapData {
 public:
  explicit EmbeddedTransitionBitmap(int32_t = 0, int32_t = 0, bool = true, uint32_t = 0xFFFFFFFF)
      : platform::BitmapData(0, 0, Transparent, 0xFFFFFFFF) {
    adoptTransitionImage(*this, Self::resourceName);
  }
};

class GraphicTransTileSquare : public EmbeddedTransitionBitmap<GraphicTransTileSquare> {
  BT_CLASS(GraphicTransTileSquare, Object)

 public:
  static std::string resourceName;
  static const std::string defaultResourceName;  // the one it starts with
  using EmbeddedTransitionBitmap::EmbeddedTransitionBitmap;
};

class GraphicTransTileCircle : public EmbeddedTransitionBitmap<GraphicTransTileCircle> {
  BT_CLASS(GraphicTransTileCircle, Object)

 public:
  static std::string resourceName;
  static const std::string defaultResourceName;  // the one it starts with
  using EmbeddedTransitionBitmap::EmbeddedTransitionBitmap;
};

class GraphicTransTileDiamond : public EmbeddedTransitionBitmap<GraphicTransTileDiamond> {
  BT_CLASS(GraphicTransTileDiamond, Object)

 public:
  static std::string resourceName;
  static const std::string defaultResourceName;  // the one it starts with
  using EmbeddedTransitionBitmap::EmbeddedTransitionBitmap;
};
