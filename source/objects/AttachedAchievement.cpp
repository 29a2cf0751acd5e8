/*
 * Shows either one cell of an icon grid or a lock picture, chosen from the current `tag` at
 * construction and on each reload. The choice is not repeated per frame: `update` only moves the
 * sprite along with its tracked one.
 */
#include "source/objects/AttachedAchievement.h"

#include "engine/animation/FlxAnimationController.h"
#include "engine/math/FlxPoint.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"
#include "source/core/ClientPrefs.h"
#include "source/core/Paths.h"
#include "source/data/Achievements.h"

AttachedAchievement::AttachedAchievement(double x, double y, const std::optional<std::string>& name)
    : FlxSprite(x, y), tag(name) {
  reloadAchievementImage();
  set_antialiasing(ClientPrefs::globalAntialiasing);
}

AttachedAchievement::~AttachedAchievement() = default;

void AttachedAchievement::changeAchievement(const std::optional<std::string>& newTag) {
  tag = newTag;
  reloadAchievementImage();
}

// Both conditions must hold for the icon, since the index also selects the grid cell: index 3
// plays frame 3 of the 150 px cells. The grid's order therefore has to match the achievement
// indices.
void AttachedAchievement::reloadAchievementImage() {
  const int32_t index = Achievements::getAchievementIndex(tag);
  const bool unlocked = Achievements::isAchievementUnlocked(tag);
  if (unlocked && index < 0)
    BT_TRACE("AttachedAchievement: \"" + tag.value_or("") + "\" is unlocked but not an achievement; showing the lock");
  if (unlocked && index >= 0) {
    loadGraphic(Paths::image("achievementgrid"), true, 150, 150);
    // A single frame at rate 0, so the icon stands still.
    animation->add("icon", std::vector<int32_t>{index}, 0, false, false, false);
    animation->play("icon");
  } else {
    loadGraphic(Paths::image("lockedachievement"));
  }
  scale->set(0.7, 0.7);
  // Runs after the load and the scaling because the hitbox depends on both; a 150 px icon ends up
  // 105 px wide.
  updateHitbox();
}

void AttachedAchievement::update(double elapsed) {
  if (FlxSprite* tracked = sprTracker.get()) setPosition(tracked->get_x() - 130, tracked->get_y() + 25);
  FlxSprite::update(elapsed);
}

void AttachedAchievement::destroy() {
  sprTracker = nullptr;
  FlxSprite::destroy();
}

BT_REFLECT(AttachedAchievement, "AttachedAchievement") {
  c.scriptable();
  c.ctor<double, double, std::optional<std::string>>(defaults(0.0, 0.0, std::optional<std::string>()));
  c.field("sprTracker", &AttachedAchievement::sprTracker).optional();
  c.field("tag", &AttachedAchievement::tag);
  c.method("changeAchievement", &AttachedAchievement::changeAchievement);
  c.method("reloadAchievementImage", &AttachedAchievement::reloadAchievementImage);
}
