#pragma once
// A row of fading copies of one target sprite at the places where the target
// was drawn a few updates ago. Every `delay` update calls the trail records
// the target's drawn position (and, when enabled, its angle, scale, frame,
// flips and animation) at the front of lists that hold the newest value
// first; copy i (member i) stands at the i-th newest record.
//
// Invariants: no record list holds more than `_trailLength` entries; entry i
// of every list belongs to member i; the copies are made once and reused, and
// a full position or scale list reuses its oldest point for the newest
// record, so a running trail takes nothing from the point pool.
//
// The trail holds its target strongly but never changes it: a copy plays
// its own animation of the recorded one's name, so the target's animations
// are neither stopped nor restarted by the copies. A destroyed (or missing)
// target is no longer recorded. The number of copies is capped at
// `MAX_LENGTH`, so a huge length from a script cannot exhaust memory.

#include <cstdint>
#include <vector>

#include "engine/FlxSprite.h"
#include "engine/group/FlxTypedSpriteGroup.h"
#include "runtime/ReflectDecl.h"

class FlxAnimation;
class FlxPoint;

class FlxTrail : public FlxTypedSpriteGroup<FlxSprite> {
  BT_CLASS(FlxTrail, FlxTypedSpriteGroupBase)

 public:
  // The most copies one trail makes; longer requests are cut to it.
  static constexpr int32_t MAX_LENGTH = 1000;

  // The target, an image every copy loads (none: the copies take the
  // target's frames), the number of copies, the update calls between two
  // recordings, the alpha of the first copy and the step between copies.
  explicit FlxTrail(Ref<FlxSprite> target, FlxGraphicSource graphic = {}, int32_t length = 10, int32_t delay = 3,
                    double alpha = 0.4, double diff = 0.05);
  ~FlxTrail() override;

  Ref<FlxSprite> target;
  int32_t delay = 3;
  bool xEnabled = true;
  bool yEnabled = true;
  bool rotationsEnabled = true;
  bool scalesEnabled = true;
  bool framesEnabled = true;

  int32_t _counter = 0;
  int32_t _trailLength = 0;
  FlxGraphicSource _graphic;
  double _transp = 1.0;
  double _difference = 0;
  std::vector<Ref<FlxPoint>> _recentPositions;
  std::vector<double> _recentAngles;
  std::vector<Ref<FlxPoint>> _recentScales;
  std::vector<int32_t> _recentFrames;
  std::vector<bool> _recentFlipX;
  std::vector<bool> _recentFlipY;
  std::vector<Ref<FlxAnimation>> _recentAnimations;
  Ref<FlxPoint> _spriteOrigin;

  // Adds `amount` copies at the end of the trail (nothing for 0 or less).
  void increaseLength(int32_t amount);
  // Every copy loads the image; frames, flips and animations are then no
  // longer recorded or applied.
  void changeGraphic(const FlxGraphicSource& image);
  void changeValuesEnabled(bool angle, bool x = true, bool y = true, bool scale = true);
  // Forgets every record and hides the copies.
  void resetTrail();
  // Puts the value at the front of the list and cuts it to the length.
  template <class T>
  void cacheValue(std::vector<T>& list, T value) {
    list.insert(list.begin(), std::move(value));
    if (_trailLength >= 0 && list.size() > size_t(_trailLength)) list.resize(size_t(_trailLength));
  }

  void update(double elapsed) override;
  void destroy() override;

 private:
  // Whether the target can still be read (present and not destroyed).
  bool targetReadable() const;
  // Takes the oldest point of a full list (or a pooled one) for a new record
  // at the front.
  void recordPoint(std::vector<Ref<FlxPoint>>& list, double x, double y);
  // Gives member i the records of entry i.
  void placeCopy(FlxSprite& copy, size_t i);
};
