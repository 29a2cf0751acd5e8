#pragma once
// An achievement's icon beside a menu row: the achievement's frame of the
// icon sheet while it is unlocked, the lock picture otherwise (also for an
// unlocked id that is not in the table, with a diagnostic), at 0.7 scale.
// The picture changes only through `changeAchievement` or
// `reloadAchievementImage`. With `sprTracker` set it keeps 130 pixels left
// of and 25 pixels below the tracked sprite's top-left corner.

#include <optional>
#include <string>

#include "engine/FlxSprite.h"

class AttachedAchievement : public FlxSprite {
  BT_CLASS(AttachedAchievement, FlxSprite)

 public:
  explicit AttachedAchievement(double x = 0, double y = 0, const std::optional<std::string>& name = std::nullopt);
  ~AttachedAchievement() override;

  Ref<FlxSprite> sprTracker;
  std::optional<std::string> tag;

  void changeAchievement(const std::optional<std::string>& tag);
  void reloadAchievementImage();
  void update(double elapsed) override;
  void destroy() override;
};
