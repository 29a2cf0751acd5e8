#pragma once
// A text made by a song script under a text tag (the song screen's
// `modchartTexts`): the "vcr.ttf" font of the fonts folder (a mod's copy
// first), size 16, white, centred, a 2-pixel black outline, fixed on the
// screen and drawn on the song screen's HUD camera only. `wasAdded` is true
// while the scripting interface has put it into a screen's member list.
// Content made it: what it fills and renders counts against content's
// shares (FlxSprite::madeByContent).

#include <string>

#include "engine/text/FlxText.h"

class ModchartText : public FlxText {
  BT_CLASS(ModchartText, FlxText)

 public:
  // The largest font size and border a script may give a text: a size of
  // 300 is a glyph about half the screen's height, and 30 pixels of border
  // around it is thick. Past them a rebuild of the text's picture renders
  // a texture of the renderer's largest side dozens of times, for seconds.
  static constexpr int32_t kMaxSize = 300;
  static constexpr double kMaxBorder = 30;

  ModchartText(double x, double y, const std::string& text, double width);
  ~ModchartText() override;

  // Not drawn (nor its picture rebuilt) while its size or border is past
  // the bounds above (however it got there), with one line saying so.
  void draw() override;

  bool wasAdded = false;

 private:
  bool saidTooLarge_ = false;
};
