#pragma once
// The root of every engine object: serial number, the four life flags that
// decide whether an object is updated and drawn, its own camera list and a
// kind code that tells groups, sprite groups and tile maps apart.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/util/FlxDestroyUtil.h"
#include "runtime/Object.h"
#include "runtime/ReflectDecl.h"

class FlxCamera;

// A camera list is shared, not copied: an object's own list may be the same
// array as another object's (or as the default list).
using FlxCameraList = std::vector<Ref<FlxCamera>>;
using FlxCameraListRef = std::shared_ptr<FlxCameraList>;

// Kind code of an engine object (`engineType`).
enum class FlxBasicKind : int32_t {
  NONE = 0,
  OBJECT = 1,
  GROUP = 2,
  TILEMAP = 3,
  SPRITE_GROUP = 4,
};

class alignas(64) FlxBasic : public Object, public IFlxDestroyable {
  BT_CLASS(FlxBasic, Object)

 public:
  // The next serial number; never reset while the process runs.
  static int32_t idEnumerator;

  FlxBasic();
  ~FlxBasic() override;

  int32_t ID = 0;
  FlxBasicKind engineType = FlxBasicKind::NONE;
  FlxCameraListRef _cameras;

  // Life cycle, in slot order.
  void destroy() override;
  virtual void kill();
  virtual void revive();
  virtual void update(double elapsed);
  virtual void draw();
  // Asks the memory system ahead of time for the objects this object's next
  // update or draw reads beyond its own storage; a group's walk calls it a
  // few members ahead. A hint only: nothing is read or changed.
  virtual void prefetchForUpdate() const {}
  virtual void prefetchForDraw() const {}
  bool get_visible() const { return visible_; }
  virtual bool set_visible(bool value);
  bool get_active() const { return active_; }
  virtual bool set_active(bool value);
  bool get_exists() const { return exists_; }
  virtual bool set_exists(bool value);
  bool get_alive() const { return alive_; }
  virtual bool set_alive(bool value);
  virtual Ref<FlxCamera> set_camera(Ref<FlxCamera> camera);
  virtual FlxCameraListRef set_cameras(FlxCameraListRef list);

  // The first camera of the effective camera list, or null.
  Ref<FlxCamera> get_camera() const;
  // The own list when set (even when empty), else the default list itself.
  FlxCameraListRef get_cameras() const;
  // The same list without taking a share of it, for per-frame walks that
  // look it up again at every step.
  const FlxCameraList* cameraList() const;

  // "(active: true | visible: true | alive: true | exists: true)".
  std::string toString() const override;

  int32_t engineTypeCode() const { return static_cast<int32_t>(engineType); }

 private:
  // Storage behind the accessors: every write from outside goes through the setter.
  bool active_ = true;
  bool alive_ = true;
  bool exists_ = true;
  bool visible_ = true;
};
