/*
 * Keeps the life flags and camera choice that engine objects build on, and exposes them to
 * scripts. kill, revive and destroy change the flags through the virtual setters, so a subclass
 * that overrides a setter sees those changes too. Cameras resolve at each lookup: the object's own
 * list if set, otherwise the shared default list.
 */
#include "engine/FlxBasic.h"

#include "engine/FlxCamera.h"
#include "runtime/Reflect.h"

int32_t FlxBasic::idEnumerator = 0;

FlxBasic::FlxBasic() : ID(idEnumerator++) {}

FlxBasic::~FlxBasic() = default;

BT_REFLECT(FlxBasic, "engine.FlxBasic") {
  c.scriptable();
  c.ctor<>();
  c.staticField("idEnumerator", &FlxBasic::idEnumerator);
  c.field("ID", &FlxBasic::ID);
  c.property("active", &FlxBasic::get_active, &FlxBasic::set_active, &FlxBasic::active_);
  c.property("visible", &FlxBasic::get_visible, &FlxBasic::set_visible, &FlxBasic::visible_);
  c.property("alive", &FlxBasic::get_alive, &FlxBasic::set_alive, &FlxBasic::alive_);
  c.property("exists", &FlxBasic::get_exists, &FlxBasic::set_exists, &FlxBasic::exists_);
  c.property("engineType", &FlxBasic::engineTypeCode);
  c.method("destroy", &FlxBasic::destroy);
  c.method("kill", &FlxBasic::kill);
  c.method("revive", &FlxBasic::revive);
  c.method("update", &FlxBasic::update);
  c.method("draw", &FlxBasic::draw);
  c.method("toString", &FlxBasic::toString);
}

// Leaves alive as it was, and releases only this object's share of the camera list.
void FlxBasic::destroy() {
  set_exists(false);
  _cameras = nullptr;
}

void FlxBasic::kill() {
  set_alive(false);
  set_exists(false);
}

void FlxBasic::revive() {
  set_alive(true);
  set_exists(true);
}

void FlxBasic::update(double) {}
void FlxBasic::draw() {}

bool FlxBasic::set_visible(bool value) { return visible_ = value; }
bool FlxBasic::set_active(bool value) { return active_ = value; }
bool FlxBasic::set_exists(bool value) { return exists_ = value; }
bool FlxBasic::set_alive(bool value) { return alive_ = value; }

// Replaces slot 0 in place, so every object sharing this list changes camera too: [A, B] given C
// becomes [C, B]. Without an own list a new one is made, leaving the defaults untouched.
Ref<FlxCamera> FlxBasic::set_camera(Ref<FlxCamera> camera) {
  if (!_cameras) {
    _cameras = std::make_shared<FlxCameraList>(FlxCameraList{camera});
  } else if (_cameras->empty()) {
    _cameras->push_back(camera);
  } else {
    (*_cameras)[0] = camera;
  }
  return camera;
}

// Null returns the object to the default list.
FlxCameraListRef FlxBasic::set_cameras(FlxCameraListRef list) {
  _cameras = list;
  return list;
}

// An empty own list falls through to the first default camera here, whereas get_cameras returns
// that empty list.
Ref<FlxCamera> FlxBasic::get_camera() const {
  if (_cameras && !_cameras->empty()) return (*_cameras)[0];
  const FlxCameraListRef& defaults = FlxCamera::_defaultCameras;
  if (defaults && !defaults->empty()) return (*defaults)[0];
  return nullptr;
}

FlxCameraListRef FlxBasic::get_cameras() const {
  return _cameras ? _cameras : FlxCamera::_defaultCameras;
}

// May be null; the pointer holds no share, so it must not outlive the list.
const FlxCameraList* FlxBasic::cameraList() const {
  return _cameras ? _cameras.get() : FlxCamera::_defaultCameras.get();
}

std::string FlxBasic::toString() const {
  auto flag = [](bool b) { return b ? "true" : "false"; };
  std::string s = "(active: ";
  s += flag(active_);
  s += " | visible: ";
  s += flag(visible_);
  s += " | alive: ";
  s += flag(alive_);
  s += " | exists: ";
  s += flag(exists_);
  s += ")";
  return s;
}
