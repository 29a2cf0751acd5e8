#pragma once
// The old platform-look health display: a background, a fill image and a
// caption image placed together. The fill empties from the left as
// `percent` falls; its clip is changed only when the shown share changes.

#include <cstdint>

#include "engine/group/FlxTypedGroup.h"
#include "source/hud/HealthBarClip.h"

class FlxPoint;
class FlxSprite;

class OldPlazmoHealthBar : public FlxTypedGroup<FlxSprite> {
  BT_CLASS(OldPlazmoHealthBar, FlxTypedGroupBase)

 public:
  explicit OldPlazmoHealthBar(double x = 0, double y = 0);
  ~OldPlazmoHealthBar() override;

  Ref<FlxSprite> bg;
  Ref<FlxSprite> bar;
  Ref<FlxSprite> healthText;
  // Fill share, 1 full; stored as written, read clamped to 0..1.
  double percent = 1;

  void setPosition(double x = 0, double y = 0);
  // A pooled point holding the background's position; the caller puts it back.
  Ref<FlxPoint> getPosition() const;
  // The background image's own width (unscaled), 0 without an image.
  int32_t getWidth() const;
  void update(double elapsed) override;
  void destroy() override;

 private:
  HealthBarClip clip_;
};
