#pragma once
// A piece of stage scenery: a still image, or an animated atlas whose first
// animation is the idle the stage restarts on the beat. Its scroll factor
// (parallax) is fixed at construction and it follows the user's smoothing
// setting. A still one is inactive: the engine draws it but never updates
// it.

#include <optional>
#include <string>
#include <vector>

#include "engine/FlxSprite.h"

class BGSprite : public FlxSprite {
  BT_CLASS(BGSprite, FlxSprite)

 public:
  // With `animArray` (even an empty one): the Sparrow atlas images/<image>
  // with one animation per name, each named after its frame prefix, at 24
  // frames per second; the first plays at once as the idle. Without it:
  // images/<image> as a still picture (none when `image` is absent).
  explicit BGSprite(const std::optional<std::string>& image = std::nullopt, double x = 0, double y = 0,
                    double scrollX = 1, double scrollY = 1,
                    const std::optional<std::vector<std::string>>& animArray = std::nullopt, bool loop = false);
  ~BGSprite() override;

  // The animation `dance` plays: the first name given at construction.
  std::optional<std::string> idleAnim;

  // Plays the idle (restarting it when `force`, else only once it has ended).
  void dance(bool force = false);
};
