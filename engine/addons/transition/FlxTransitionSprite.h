#pragma once
// One tile of the tile transition: a sprite cut from a strip of tile frames
// with four animations ("empty" frame 0, "in" frames 1 … n − 2, "full" frame
// n − 1, "out" the "in" frames reversed), a delay, and a status that a
// pending change reaches once the delay has run out. Only the first
// animation end after `start` moves IN on to FULL and OUT on to EMPTY.
//
// A strip too short to have "in" and "out" frames (fewer than three) has
// nothing to play for IN and OUT, so those statuses move on to FULL and EMPTY
// at once instead of waiting for an animation end that never comes.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/FlxSprite.h"
#include "runtime/Dynamic.h"

class FlxGraphic;
class FlxTimer;

class FlxTransitionSprite : public FlxSprite {
  BT_CLASS(FlxTransitionSprite, FlxSprite)

 public:
  // `graphic`: a bitmap class, a bitmap, a graphic or a graphic key; null
  // (or one that cannot be loaded, or from which no tile of the size cuts)
  // takes the diamond strip in 32 × 32 tiles whatever size is passed. A frame rate of 0 or less, which would never
  // end an animation, counts as 40; a delay that is not a finite number of
  // seconds ≥ 0 counts as 0.
  FlxTransitionSprite(double x, double y, double delay, const Dynamic& graphic = Dynamic(), int32_t tileWidth = 32,
                      int32_t tileHeight = 32, int32_t frameRate = 40);
  ~FlxTransitionSprite() override;

  double _delay = 0;
  double _count = 0;
  bool _starting = true;
  bool _finished = false;
  int32_t status = 3;
  int32_t _newStatus = -1;

  void update(double elapsed) override;

  // Shows the animation of the status and records it.
  void setStatus(int32_t status);
  void startStatus(int32_t status) { setStatus(status); }
  // Arms a change to `status` once the delay has run out.
  void start(int32_t status);
  // Applies the pending change at once.
  void onTime(FlxTimer* timer);
  void onFinishAnim(const std::optional<std::string>& name);

  // The cached graphic of a tile asset (see the constructor); null for
  // anything that cannot be had.
  static Ref<FlxGraphic> graphicOf(const Dynamic& asset);

 private:
  void applyPendingStatus();
};
