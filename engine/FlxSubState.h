#pragma once
// A state shown over its parent: it paints its background colour before its
// members, remembers its parent and can close itself.

#include <cstdint>
#include <functional>

#include "engine/FlxState.h"

class FlxBGSprite;

class FlxSubState : public FlxState {
  BT_CLASS(FlxSubState, FlxState)
  uint32_t _bgColor = 0;

 public:
  explicit FlxSubState(uint32_t bgColor = 0);
  ~FlxSubState() override;

  std::function<void()> openCallback;
  std::function<void()> closeCallback;
  // Paints the background on the tile render path (made there only).
  Ref<FlxBGSprite> _bgSprite;
  Weak<FlxState> _parentState;
  bool _created = false;

  void destroy() override;
  void draw() override;
  uint32_t get_bgColor() const override { return _bgColor; }
  uint32_t set_bgColor(uint32_t color) override;

  // Asks the parent to close this sub-state at its next update step.
  void close();
};
