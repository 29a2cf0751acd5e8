#pragma once
// The volume overlay: a half-transparent black panel at the top centre of
// the window with the label "VOLUME" and ten bars rising left to right, the
// first n of them bright for a volume of n tenths (none while muted). `show`
// puts it up for one second with a beep; `update`, called by the game object
// on every enter-frame with the real elapsed milliseconds (also while the
// game is paused), counts that second down and then slides the tray up at
// twice the game's height per second. The frame it is out of sight it turns
// itself off and writes "volume" and "mute" to the main save, which is
// flushed once.
//
// A display object of the game, drawn above the cameras, not an engine
// object. Its bitmaps and text are made once; `show` changes only alphas
// and the position. Made by `create` in two steps: adding the children
// sends display events through the tray, which hold it, so they must not
// run while its constructor still owns the only count of it.

#include <string>
#include <vector>

#include "platform/Sprite.h"
#include "runtime/ReflectDecl.h"

namespace platform {
class Bitmap;
}

class FlxSoundTray : public platform::Sprite {
  BT_CLASS(FlxSoundTray, platform::DisplayObject)

 public:
  // A tray built hidden, just above the top edge, at scale `_defaultScale`.
  static Ref<FlxSoundTray> create();
  // Only the fields: `create` (or a subclass's) then runs `build`.
  FlxSoundTray();
  ~FlxSoundTray() override;

  // Whether the game object updates the tray; set by `show`, cleared once
  // the tray has slid out of sight.
  bool active = false;
  // Seconds left before the tray starts to slide away.
  double _timer = 0;
  // The ten bars, left to right.
  std::vector<Ref<platform::Bitmap>> _bars;
  // Unscaled panel width in pixels.
  int32_t _width = 80;
  double _defaultScale = 2.0;
  // Sound keys (the default sound extension is added) of the beep for a
  // louder or toggled and for a quieter volume.
  std::string volumeUpSound = "engine/sounds/beep";
  std::string volumeDownSound = "engine/sounds/beep";
  // No beep when set.
  bool silent = false;

  // Shows the tray for one second with the bars of the current volume and
  // mute state; beeps unless `silent`.
  virtual void show(bool up = false);
  // Advances the wait and then the slide by `ms` milliseconds.
  virtual void update(double ms);
  // Applies the scale and centres the tray horizontally on the stage.
  virtual void screenCenter();

 protected:
  // The panel, the label and the bars, each added as a child.
  void build();

 private:
  // Out of sight: off, and the volume and mute state saved.
  void hide();
};
