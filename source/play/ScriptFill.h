#pragma once
// What the song's script sprites and texts may fill in one frame. Drawing
// costs by the pixels filled, not by the objects, and the software renderer
// fills a few screens of pixels a frame at most: a script with a thousand
// sprites the size of the stage would hold every frame for seconds. The
// song screen starts a count as it begins to draw; each script sprite and
// text asks before it draws, and one that would take the count past the
// bound is not drawn that frame. The first refusal of a song writes one
// line, on the song screen too, whatever the scripts' debug mode.
//
// Main-thread only.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/math/FlxRect.h"
#include "runtime/ReflectDecl.h"

class FlxSprite;

class ScriptFill {
 public:
  // The most screens' worth of pixels script sprites and texts may fill in
  // one frame, all cameras together: a stage built of script sprites (a
  // few layers that each cover the view) and overlays on the HUD fit in.
  static constexpr int64_t kScreens = 8;
  // That bound in pixels, for the game's size.
  static int64_t bound();

  // Starts the count of a new frame.
  void newFrame() { filled_ = 0; }
  // Whether `sprite` may be drawn this frame; its pixels are counted when
  // it may. `say` shows the one line of a refusal.
  bool admit(FlxSprite& sprite, const std::function<void(const std::string&)>& say);
  // The pixels `sprite` fills when drawn: its box on each of its cameras,
  // after scale and clipped to the camera's view, at the camera's zoom.
  int64_t pixelsOf(FlxSprite& sprite);

  int64_t filled() const { return filled_; }

 private:
  int64_t filled_ = 0;
  bool said_ = false;
  Ref<FlxRect> box_;
};
