#pragma once
// The modern platform-look health bar: a background image with the bar
// image over it, clipped to the left `percent` share of its width. The clip
// is changed only when the shown share changes, so a warm frame allocates
// nothing.

#include <cstdint>

#include "engine/group/FlxTypedGroup.h"
#include "source/hud/HealthBarClip.h"

class FlxSprite;

class PlazmoHealthBar : public FlxTypedGroup<FlxSprite> {
  BT_CLASS(PlazmoHealthBar, FlxTypedGroupBase)

 public:
  explicit PlazmoHealthBar(double x = 0, double y = 0);
  ~PlazmoHealthBar() override;

  Ref<FlxSprite> bg;
  Ref<FlxSprite> bar;
  // Filled share, written by the HUD every frame; read clamped to 0..1.
  double percent = 1;

  void setPosition(double x = 0, double y = 0);
  void update(double elapsed) override;
  void destroy() override;

 private:
  HealthBarClip clip_;
};
