#pragma once
// The engine's intro state. The logo is built up in five coloured pieces
// (at 0.041, 0.184, 0.334, 0.495 and 0.636 s, by the global timers) with the
// engine's name below it taking each piece's colour, and the intro sound
// plays; then logo and name fade out over 3 s (tweens, quadratic ease-out)
// and the game switches to `nextState`. Logo and name are a plain sprite and
// a text field on the stage, above the game, not drawn through cameras.
//
// While it runs the cameras show black and the fixed time step and
// auto-pause are off; the hand-over puts them back. A
// splash destroyed before its hand-over (a game reset) takes its display
// objects off the stage and puts the settings back too.
//
// Timers and tweens hold the splash weakly; the state switch clears them.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/FlxState.h"
#include "runtime/ReflectDecl.h"

class FlxTimer;
class FlxTween;
namespace platform {
class Graphics;
class Sprite;
class TextField;
}  // namespace platform

class FlxSplash : public FlxState {
  BT_CLASS(FlxSplash, FlxState)

 public:
  using StateFactory = std::function<Ref<FlxState>()>;

  // Makes the state the splash hands over to (set by the game); none: the
  // game makes a plain state.
  static StateFactory nextState;
  // When set, the intro sound is not played.
  static bool muted;
  // The text under the logo.
  static const char* const TEXT;

  explicit FlxSplash(int32_t maxSize = 0);
  ~FlxSplash() override;

  Ref<platform::Sprite> _sprite;
  Ref<platform::Graphics> _gfx;
  Ref<platform::TextField> _text;
  std::vector<double> _times;
  std::vector<uint32_t> _colors;
  std::vector<std::function<void()>> _functions;
  int32_t _curPart = 0;
  uint32_t _cachedBgColor = 0;
  bool _cachedTimestep = false;
  bool _cachedAutoPause = false;

  void create() override;
  void onResize(int32_t width, int32_t height) override;
  void destroy() override;

  void drawGreen();
  void drawYellow();
  void drawRed();
  void drawBlue();
  void drawLightBlue();
  // Draws the next piece and colours the name; the fades start after the fifth.
  void timerCallback(FlxTimer* timer);
  // The hand-over: settings back, logo and name off the stage, the switch to
  // `nextState` requested, the game's start signals armed.
  void onComplete(FlxTween* tween);

 private:
  void restoreSettings();
  void removeDisplayObjects();
  // Set between `create` and the hand-over (or destroy).
  bool settingsCached_ = false;
};
