#pragma once
// One on-screen line of script diagnostics. A line stands at the top left,
// fixed on the screen, for 6 seconds, fades out during its last second, then
// takes itself out of its group (its slot left empty) and is destroyed.
//
// `stack` is how the song screen shows a new line: every living line moves
// 20 pixels down and the new one goes on top. A group that receives lines
// never holds more than `kMaxSlots` slots: lines and empty slots that would
// drift past the last one are dropped, so a script printing every frame
// keeps the group (and the screen) bounded.

#include <string>

#include "engine/group/FlxTypedGroup.h"
#include "engine/text/FlxText.h"

class DebugLuaText : public FlxText {
  BT_CLASS(DebugLuaText, FlxText)

 public:
  static constexpr double kLifetime = 6;
  static constexpr double kLineStep = 20;
  static constexpr int32_t kMaxSlots = 35;

  DebugLuaText(const std::string& text, FlxTypedGroup<DebugLuaText>* parentGroup);
  ~DebugLuaText() override;

  // Seconds the line has left.
  double disableTime = kLifetime;

  FlxTypedGroup<DebugLuaText>* get_parentGroup() const { return parentGroup_.get(); }

  void update(double elapsed) override;

  // Shows `text` as the newest line of `group` (see the file comment).
  static Ref<DebugLuaText> stack(FlxTypedGroup<DebugLuaText>& group, const std::string& text);

 private:
  // The group holds the line; the line only observes the group.
  Weak<FlxTypedGroup<DebugLuaText>> parentGroup_;
};
