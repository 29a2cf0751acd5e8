#pragma once
// The overlay that covers the screen before a screen switch (fade-out) and
// uncovers the next screen (fade-in): 20 × 10 black blocks that grow from a
// line through their middle to full blocks, or shrink back, one after
// another along a serpentine path (top row right to left, the next left to
// right, ...). Every block's tween lasts `duration` and starts 2.5 ms after
// the previous block's, so a fade-out of 0.6 s covers the screen 1.0975 s
// after it opens and a fade-in of 0.7 s uncovers it after 1.1975 s.
//
// A fade-in closes itself when its last block is done. A fade-out calls
// `finishCallback` (which `MusicBeatState::switchState` sets right after
// making it) when its last block is in place, once: the callback is taken
// out before it runs, only the newest fade-out may run it (an older one that
// is still on screen for a frame never runs the callback set for its
// successor), and `destroy` never runs it. A fade-out destroyed before it
// finished drops the callback that was set for it, so no later fade runs it.
//
// Keys pressed while a fade-in covers a screen that does not update under
// it are kept, every press in the order made (three presses of one key are
// three), and handed to that screen when the fade ends: its steps after the
// fade see them as just pressed, one press a step, in that order (a key let
// go meanwhile is let go a step after its press shows). A press seen by the
// very step that ends the fade is among them. A screen that updates under
// its fade-in takes its keys itself.
//
// The fade is a plain overlay, not a UI screen: widget events sent while it
// covers a screen (the screen's own buttons, steppers, check boxes) pass it
// and reach that screen's `getEvent`.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "source/screens/MusicBeatSubstate.h"

class FlxCamera;
class FlxSprite;
class FlxTween;

class CustomFadeTransition : public MusicBeatSubstate {
  BT_CLASS(CustomFadeTransition, MusicBeatSubstate)

 public:
  static constexpr int32_t kColumns = 20;
  static constexpr int32_t kRows = 10;
  static constexpr double kBlockDelay = 0.0025;

  // Run when a fade-out has covered the screen.
  static std::function<void()> finishCallback;
  // When set, the next fade draws on this camera only; every fade clears it.
  static Ref<FlxCamera> nextCamera;

  CustomFadeTransition(double duration, bool isTransIn);
  // Puts back the class-level state: no callback, no camera.
  static void shutdownClass();
  ~CustomFadeTransition() override;

  // Each block's tween, at the block's index.
  std::vector<Ref<FlxTween>> leTweens;
  bool isTransIn = false;
  std::vector<Ref<FlxSprite>> blocks;

  void update(double elapsed) override;
  // A block less than a pixel short of its cell on each side is drawn
  // whole: its neighbours would leave a seam of a pixel between them.
  void draw() override;
  void destroy() override;

  // Whether this fade-out has run (or, being replaced, given up) its callback.
  bool finished() const { return _finished; }

 private:
  void blockDone(int32_t index);
  // Adds the presses the running step sees (once per step).
  void collectKeys();
  // Hands the keys pressed during a fade-in to the screen below.
  void passOnKeys();
  bool _finished = false;
  std::vector<int32_t> keysPressed_;  // during a fade-in, key codes in the order pressed
  std::optional<uint32_t> collectedAtStep_;
  // The fade-out that `finishCallback` belongs to: the newest one made.
  static Weak<CustomFadeTransition> _callbackOwner;
};
