#pragma once
// The tile transition: a grid of animated tiles over the record's region.
// Each tile plays a growing shape (covering) or a shrinking one (uncovering)
// after its own delay; with a direction the delays grow away from the
// starting corner so that the covering sweeps across as a wave, without one
// every tile plays at once. The effect has finished when every tile shows
// the end status (or none).
//
// Content decides the grid, so it is bounded: a tile size below 1 counts as
// 32, a region that is empty or not finite has no tiles, and a grid of more
// than kMaxTiles tiles is refused (no tiles, with a diagnostic); an effect
// without tiles reports its end on its first update after `start`.

#include <cstdint>

#include "engine/addons/transition/FlxTransitionSprite.h"
#include "engine/addons/transition/TransitionEffect.h"
#include "engine/group/FlxTypedSpriteGroup.h"

class TransitionTiles : public TransitionEffect {
  BT_CLASS(TransitionTiles, TransitionEffect)

 public:
  static constexpr int64_t kMaxTiles = 1 << 16;

  explicit TransitionTiles(Ref<TransitionData> data);
  ~TransitionTiles() override;

  Ref<FlxTypedSpriteGroup<FlxTransitionSprite>> _grpSprites;
  bool _isCenter = false;

  void destroy() override;
  void update(double elapsed) override;
  void start(int32_t status) override;
  void setStatus(int32_t status) override;

 private:
  template <class F>
  void forEachTile(F&& fn) {
    if (!_grpSprites) return;
    for (int32_t i = 0; _grpSprites && i < _grpSprites->get_length(); ++i)
      if (FlxTransitionSprite* tile = _grpSprites->member(i)) fn(tile);
  }
};
