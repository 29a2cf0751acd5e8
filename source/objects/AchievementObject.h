#pragma once
// The toast that announces an achievement: a black panel at the top left
// with the achievement's icon, name and description. It saves the settings
// (so the unlock reaches the save at once), fades in over 0.5 s, stays
// 2.5 s, fades out over 0.5 s and then calls `onFinish`; it does not take
// itself off the screen. The fade belongs to the toast: `destroy` cancels
// it, and the fade's steps do nothing once the toast is destroyed, so
// neither the fade nor `onFinish` outlives the screen that held the toast.
//
// An id that is not in the table shows the locked picture, the id as its
// name and no description (with a diagnostic), never a row at index -1.

#include <functional>
#include <optional>
#include <string>

#include "engine/group/FlxSpriteGroup.h"

class FlxCamera;
class FlxText;
class FlxTween;

class AchievementObject : public FlxSpriteGroup {
  BT_CLASS(AchievementObject, FlxTypedSpriteGroupBase)

 public:
  explicit AchievementObject(const std::string& name, const Ref<FlxCamera>& camera = nullptr);
  ~AchievementObject() override;

  // Called once when the toast has faded out.
  std::function<void()> onFinish;
  // The fade that is running; null when none runs.
  Ref<FlxTween> alphaTween;

  void destroy() override;

 private:
  void fadeOut();
  void finished();
};
