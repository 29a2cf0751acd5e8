#pragma once
// A text that follows another sprite (`sprTracker`): each update it moves to
// the tracked sprite's position plus its own offsets and takes the tracked
// sprite's angle and opacity. The chart grid's note-type numbers and event
// descriptions are these. It never owns the tracked sprite, nor copies its
// visibility; while `sprTracker` is none it stays where it was put.

#include <optional>
#include <string>

#include "engine/text/FlxText.h"

class FlxSprite;

class AttachedFlxText : public FlxText {
  BT_CLASS(AttachedFlxText, FlxText)

 public:
  explicit AttachedFlxText(double x = 0, double y = 0, double fieldWidth = 0,
                           const std::optional<std::string>& text = std::nullopt, int32_t size = 8,
                           bool embeddedFont = true);
  ~AttachedFlxText() override;

  Ref<FlxSprite> sprTracker;
  double xAdd = 0;
  double yAdd = 0;

  void update(double elapsed) override;
};
