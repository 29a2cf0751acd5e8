#pragma once
// The game's cameras (`FlxG.cameras`): every camera in the order added
// (later ones shown above earlier ones), the default draw targets (this very
// list is `FlxCamera::_defaultCameras`), the camera signals, and the passes
// the game runs on the cameras each frame: `lock` (clear and background),
// `render` (batches to the canvas), `unlock` (flash and fade) and `update`.
// The passes walk the list in place and allocate nothing.
//
// A usable camera for the draw passes exists and is visible; `update` takes
// those that exist and are active.

#include <cstdint>
#include <functional>

#include "engine/FlxBasic.h"
#include "engine/util/FlxAxes.h"
#include "engine/util/FlxSignal.h"
#include "platform/geom/Rectangle.h"
#include "runtime/ReflectDecl.h"

namespace platform {
class Sprite;
}

class CameraFrontEnd : public Object {
  BT_CLASS(CameraFrontEnd, Object)
 public:
  using CameraSignal = FlxSignal1<FlxCamera*>;

  // Put a camera's display sprite into the game's display list just below
  // its input layer, and take it out again (set by the game object; null
  // while there is no game display).
  static std::function<void(const Ref<platform::Sprite>&)> attachCameraSprite;
  static std::function<void(platform::Sprite*)> detachCameraSprite;

  CameraFrontEnd();

  FlxCameraListRef list;
  FlxCameraListRef defaults;
  Ref<CameraSignal> cameraAdded;
  Ref<CameraSignal> cameraRemoved;
  Ref<CameraSignal> cameraResized;
  bool useBufferLocking = false;
  platform::Rectangle _cameraRect;

  // The main camera's background; opaque black without one.
  uint32_t get_bgColor() const;
  // Every camera of the list takes the colour.
  uint32_t set_bgColor(uint32_t color);

  Ref<FlxCamera> add(const Ref<FlxCamera>& camera, bool defaultDrawTarget = true);
  // Takes the camera out of both lists (destroying it when asked). When it
  // was `FlxG.camera`, the first remaining default camera becomes the main
  // one (the first remaining camera when no default is left; none left: it
  // stays).
  void remove(const Ref<FlxCamera>& camera, bool destroy = true);
  // Removes and destroys every camera (but `newCamera`), then adds
  // `newCamera` (or a new camera of the game's size) as the main and only
  // default camera.
  void reset(Ref<FlxCamera> newCamera = nullptr);
  void setDefaultDrawTarget(const Ref<FlxCamera>& camera, bool value);

  void flash(uint32_t color = 0xffffffffu, double duration = 1, const std::function<void()>& onComplete = nullptr,
             bool force = false);
  void fade(uint32_t color = 0xff000000u, double duration = 1, bool fadeIn = false,
            const std::function<void()>& onComplete = nullptr, bool force = false);
  void shake(double intensity = 0.05, double duration = 0.5, const std::function<void()>& onComplete = nullptr,
             bool force = true, FlxAxes axes = FlxAxes::XY);
  void resize();

  // ---- per-frame passes
  void lock();
  void render();
  void unlock();
  void update(double elapsed);

  // The lock pass of one camera: its draw stack and canvas emptied, then
  // its background filled.
  static void lockCamera(FlxCamera& camera);

 private:
  // The cameras of the running `update` step.
  FlxCameraList _updating;
};
