#pragma once
// A sprite that shows another sprite (its target) passed through a chain of
// pixel effects. Each draw copies the target's current frame pixels into
// this sprite's own bitmap, hands it to every active effect in list order
// (each returns the bitmap that replaces it), sums their offsets and draws
// the result at this sprite's position shifted by that sum.
//
// The sprite owns its effects (destroys them) but not its target, and it
// disposes only bitmaps it made itself: a graphic loaded into it from the
// cache stays intact for its other users. A missing or destroyed target
// draws the sprite's present graphic; an effect that returns no bitmap ends
// the chain for that draw, which then shows nothing.

#include <vector>

#include "engine/FlxSprite.h"
#include "engine/addons/effects/chainable/IFlxEffect.h"
#include "runtime/ReflectDecl.h"

class FlxEffectSprite : public FlxSprite {
  BT_CLASS(FlxEffectSprite, FlxSprite)

 public:
  explicit FlxEffectSprite(Ref<FlxSprite> target, std::vector<Ref<IFlxEffect>> effects = {});
  ~FlxEffectSprite() override;

  bool effectsEnabled = true;
  Ref<FlxSprite> target;
  bool updateTargetAnimation = true;
  // The chain, applied in list order (null entries are passed over).
  std::vector<Ref<IFlxEffect>> effects;
  Ref<FlxPoint> _effectOffset;

  void destroy() override;
  void update(double elapsed) override;
  void draw() override;
  // The object's screen position plus the summed effect offsets.
  Ref<FlxPoint> getScreenPosition(Ref<FlxPoint> result = nullptr, FlxCamera* camera = nullptr) override;

 private:
  // Whether the target can still be read (present and not destroyed).
  bool targetReadable() const;
  // This sprite's pixels as a copy of the target's frame pixels; false when
  // there is nothing to copy.
  void copyTargetFrame(const Ref<platform::BitmapData>& framePixels);
  // Shows a bitmap as this sprite's own graphic (a copy of it when it is
  // already another graphic's in the cache); returns the bitmap shown.
  Ref<platform::BitmapData> showOwn(Ref<platform::BitmapData> bitmap);
  // The bitmap last claimed by `showOwn` (compared, never dereferenced).
  const platform::BitmapData* shown_ = nullptr;
};
