#pragma once
// The widget library's base sprite: a sprite that remembers the key of the
// image it was loaded from (`_originalKey`), so that `resize` shows a copy of
// that image scaled to the new size instead of stretching the frame. It can
// hold a width-to-height ratio while resizing and keep a chosen point of
// itself in place while its size changes.
//
// Invariants: `_originalKey` names the image last loaded through
// `loadGraphic` (the constructor's graphic included); the scaled copies that
// `resize` loads never change it, so every resize scales the recorded image,
// never an earlier copy. `resize_point` is a pooled point the sprite owns: it
// goes back to the pool when replaced and on `destroy`.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/FlxSprite.h"
#include "engine/addons/ui/interfaces/IFlxUIWidget.h"
#include "engine/addons/ui/interfaces/IResizable.h"
#include "engine/math/FlxPoint.h"

class FlxUISprite : public FlxUIWidget<FlxSprite>, public IResizable {
  BT_CLASS(FlxUISprite, FlxSprite)

 public:
  // Which side `resize` derives from the other when a ratio is held.
  static constexpr int32_t RESIZE_RATIO_X = 0;
  static constexpr int32_t RESIZE_RATIO_Y = 1;
  static constexpr int32_t RESIZE_RATIO_UNKNOWN = -1;

  explicit FlxUISprite(double x = 0, double y = 0);
  ~FlxUISprite() override;
  // A sprite at (x, y) showing `graphic` (when given) through the virtual
  // `loadGraphic`, so the image is recorded in `_originalKey`.
  static Ref<FlxUISprite> create(double x = 0, double y = 0, const FlxGraphicSource& graphic = {});

  // `name` and `broadcastToFlxUI` are the widget's (IFlxUIWidget).
  // Owner reference; the sprite itself only clears it.
  Weak<Object> ptr_owner;
  bool recycled = false;
  double get_resize_ratio() const { return resize_ratio_; }
  Ref<FlxPoint> get_resize_point() const { return resize_point_; }
  int32_t resize_ratio_axis = RESIZE_RATIO_Y;
  std::string _originalKey;

  // (w, h) kept to the ratio `resize` holds, each side at least 1
  // (`U.applyResize` into a scratch point: nothing is allocated).
  void fitToRatio(double& w, double& h) const;

  void destroy() override;
  FlxSprite* loadGraphic(const FlxGraphicSource& graphic, bool animated = false, int32_t frameWidth = 0,
                         int32_t frameHeight = 0, bool unique = false, const std::string* key = nullptr) override;
  double get_width() const override { return FlxSprite::get_width(); }
  double set_width(double value) override { return FlxSprite::set_width(value); }
  double get_height() const override { return FlxSprite::get_height(); }
  double set_height(double value) override { return FlxSprite::set_height(value); }
  // Virtual operation added here (the resize of IResizable).
  void resize(double w, double h) override;

  // Loads like the sprite's own `loadGraphic`, leaving `_originalKey` alone.
  FlxSprite* loadFromScaledGraphic(const FlxGraphicSource& graphic, bool animated = false, int32_t frameWidth = 0,
                                   int32_t frameHeight = 0, bool unique = false, const std::string* key = nullptr);
  void loadGraphicAtScale(const std::string& key, double w, double h);
  double set_resize_ratio(double ratio) { return resize_ratio_ = ratio; }
  // A copy of the point in a pooled point of the sprite's own; null keeps
  // the point set before.
  Ref<FlxPoint> set_resize_point(const Ref<FlxPoint>& point);
  void recycle() { recycled = true; }

 protected:
  // Moves the sprite so that `resize_point` stays in place after the
  // hitbox went from (oldW, oldH) to its current size.
  void keepResizePoint(double oldW, double oldH);

 private:
  // Written by the class's own code and by the plain by-name store; every
  // other write goes through the setter.
  double resize_ratio_ = 0;
  Ref<FlxPoint> resize_point_;
};
