#pragma once
// An engine text that follows another sprite (`sprTracker`): each update it
// stands at the tracked sprite's position plus its offsets, optionally
// centred on it and moved against the tracked sprite's draw offset (in the
// order `isOffsetsCenter` chooses), and by its copy flags takes the tracked
// sprite's visibility (on by default), alpha and width (as its field width).
// It never owns the tracked sprite; while `sprTracker` is none, or once the
// tracked sprite is destroyed, it stays where it was put.

#include <cstdint>
#include <string>

#include "engine/text/FlxText.h"

class TrackerFlxText : public FlxText {
  BT_CLASS(TrackerFlxText, FlxText)

 public:
  TrackerFlxText(const std::string& text, double offsetX = 0, double offsetY = 0, int32_t size = 32,
                 double fieldWidth = 0, const std::string& alignment = "left",
                 const std::string& font = "FingerPaint-Regular.ttf", uint32_t color = 0xFF000000u);
  ~TrackerFlxText() override;

  bool centerX = false;
  bool centerY = false;
  double offset_x = 0;
  double offset_y = 0;
  bool offsets = true;
  bool isOffsetsCenter = false;
  Ref<FlxSprite> sprTracker;
  bool copyVisible = true;
  bool copyAlpha = false;
  bool copyWidth = false;

  void update(double elapsed) override;
  void destroy() override;

 private:
  void centre(const FlxSprite& t);
  void againstDrawOffset(const FlxSprite& t);
};
