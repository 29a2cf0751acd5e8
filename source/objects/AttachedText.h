#pragma once
// A letter-sprite text that follows another sprite (`sprTracker`): each
// update it stands at the tracked sprite's position plus its offsets and,
// by its copy flags, takes the tracked sprite's visibility (on by default)
// and alpha. It never owns the tracked sprite; while `sprTracker` is none,
// or once the tracked sprite is destroyed, it stays where it was put.

#include <string>

#include "source/objects/Alphabet.h"

class FlxSprite;

class AttachedText : public Alphabet {
  BT_CLASS(AttachedText, Alphabet)

 public:
  explicit AttachedText(const std::string& text = "", double offsetX = 0, double offsetY = 0, bool bold = false,
                        double textSize = 1);
  ~AttachedText() override;

  double offsetX = 0;
  double offsetY = 0;
  Ref<FlxSprite> sprTracker;
  bool copyVisible = true;
  bool copyAlpha = false;

  void update(double elapsed) override;
  void destroy() override;
};
