#pragma once
// The animated check box of option lists, from the "checkboxanim" atlas:
// settled unchecked, unchecking, checking and settled checked. Assigning
// the checked state (`set_daValue`) plays the transition towards it unless
// the box already shows that state or is moving towards it; a transition
// that ends settles the box in the matching still state. Each animation has
// its own draw offset, so the box stays still on screen. It can follow a
// tracked sprite (an option's label) 130 px to its left and 30 px down.

#include <string>

#include "engine/FlxSprite.h"

class CheckboxThingie : public FlxSprite {
  BT_CLASS(CheckboxThingie, FlxSprite)

 public:
  explicit CheckboxThingie(double x = 0, double y = 0, bool checked = false);
  ~CheckboxThingie() override;

  Ref<FlxSprite> sprTracker;
  bool copyAlpha = true;
  double offsetX = 0;
  double offsetY = 0;

  bool get_daValue() const { return _daValue; }
  bool set_daValue(bool check);
  void animationFinished(const std::string& name);

  void update(double elapsed) override;
  void destroy() override;

 private:
  bool _daValue = false;
  // Plays `name` from its first frame with its draw offset.
  void start(const char* name, double offsetX, double offsetY);
};
