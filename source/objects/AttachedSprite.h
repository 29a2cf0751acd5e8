#pragma once
// An image or animated sprite that follows another sprite (`sprTracker`):
// each update it takes the tracked sprite's position (centred on it when
// asked) plus its own offsets and scroll factor and, by its copy flags, the
// tracked sprite's angle, alpha and visibility. It never owns the tracked
// sprite; while `sprTracker` is none it stays where it was put.

#include <optional>
#include <string>

#include "engine/FlxSprite.h"

class AttachedSprite : public FlxSprite {
  BT_CLASS(AttachedSprite, FlxSprite)

 public:
  // With `anim`: the atlas `file` with an "idle" animation of the frames
  // named `anim`...; else with `file`: that still image; else no graphic.
  // Either is looked up in `library` when one is given.
  explicit AttachedSprite(const std::optional<std::string>& file = std::nullopt,
                          const std::optional<std::string>& anim = std::nullopt,
                          const std::optional<std::string>& library = std::nullopt, bool loop = false);
  ~AttachedSprite() override;

  Ref<FlxSprite> sprTracker;
  double xAdd = 0;
  double yAdd = 0;
  double angleAdd = 0;
  double alphaMult = 1;
  bool copyAngle = true;
  bool copyAlpha = true;
  bool copyVisible = false;
  bool centerX = false;
  bool centerY = false;

  void update(double elapsed) override;
  void destroy() override;
};
