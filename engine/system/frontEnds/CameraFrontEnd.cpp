#include "engine/system/frontEnds/CameraFrontEnd.h"

#include <algorithm>

#include "engine/FlxCamera.h"
#include "engine/FlxSprite.h"
#include "engine/FlxG.h"
#include "platform/Graphics.h"
#include "platform/Sprite.h"
#include "runtime/Reflect.h"

std::function<void(const Ref<platform::Sprite>&)> CameraFrontEnd::attachCameraSprite;
std::function<void(platform::Sprite*)> CameraFrontEnd::detachCameraSprite;

BT_REFLECT(CameraFrontEnd, "engine.system.frontEnds.CameraFrontEnd") {
  c.scriptable();
  c.ctor<>();
  // Read by name as arrays of the cameras at the time of reading.
  c.property("list", [](CameraFrontEnd& o) { return toDynamic(*o.list); });
  c.property("defaults", [](CameraFrontEnd& o) { return toDynamic(*o.defaults); });
  c.property("bgColor", [](CameraFrontEnd& o) { return static_cast<int32_t>(o.get_bgColor()); },
             [](CameraFrontEnd& o, int32_t v) { o.set_bgColor(static_cast<uint32_t>(v)); });
  c.property("cameraAdded", &CameraFrontEnd::cameraAdded);
  c.property("cameraRemoved", &CameraFrontEnd::cameraRemoved);
  c.property("cameraResized", &CameraFrontEnd::cameraResized);
  c.field("useBufferLocking", &CameraFrontEnd::useBufferLocking);
  c.method("add", [](CameraFrontEnd& o, Args a) -> Ref<FlxCamera> {
    Ref<FlxCamera> cam = argOr(a, 0, Ref<FlxCamera>());
    if (!cam) return nullptr;  // a camera is required; none adds nothing
    return o.add(cam, argOr(a, 1, true));
  });
  c.method("remove", &CameraFrontEnd::remove, ::defaults(true));
  c.method("reset", &CameraFrontEnd::reset);
  c.method("setDefaultDrawTarget", &CameraFrontEnd::setDefaultDrawTarget);
  c.method("flash", &CameraFrontEnd::flash, ::defaults(0xFFFFFFFFu, 1.0, nullptr, false));
  c.method("fade", &CameraFrontEnd::fade, ::defaults(0xFF000000u, 1.0, false, nullptr, false));
  c.method("shake", &CameraFrontEnd::shake, ::defaults(0.05, 0.5, nullptr, true, FlxAxes::XY));
  c.method("resize", &CameraFrontEnd::resize);
  c.method("update", &CameraFrontEnd::update);
}

CameraFrontEnd::CameraFrontEnd()
    : list(std::make_shared<FlxCameraList>()),
      defaults(std::make_shared<FlxCameraList>()),
      cameraAdded(make<CameraSignal>()),
      cameraRemoved(make<CameraSignal>()),
      cameraResized(make<CameraSignal>()) {
  FlxCamera::_defaultCameras = defaults;
}

uint32_t CameraFrontEnd::get_bgColor() const { return FlxG::camera ? FlxG::camera->bgColor : 0xff000000u; }

uint32_t CameraFrontEnd::set_bgColor(uint32_t color) {
  for (size_t i = 0; i < list->size(); ++i)
    if (FlxCamera* c = (*list)[i].get()) c->bgColor = color;
  return color;
}

Ref<FlxCamera> CameraFrontEnd::add(const Ref<FlxCamera>& camera, bool defaultDrawTarget) {
  if (!camera) return camera;
  // A camera listed twice would be updated twice a step (its effects and
  // following at double speed) and drawn twice; once is enough.
  if (std::find(list->begin(), list->end(), camera) != list->end()) return camera;
  if (attachCameraSprite && camera->flashSprite) attachCameraSprite(camera->flashSprite);
  list->push_back(camera);
  if (defaultDrawTarget) defaults->push_back(camera);
  camera->ID = static_cast<int32_t>(list->size()) - 1;
  cameraAdded->dispatch(camera.get());
  return camera;
}

void CameraFrontEnd::remove(const Ref<FlxCamera>& camera, bool destroy) {
  if (!camera) return;
  auto at = std::find(list->begin(), list->end(), camera);
  if (at == list->end()) return;
  // Held here: the list may have been the camera's last owner.
  Ref<FlxCamera> keep = camera;
  if (detachCameraSprite && keep->flashSprite) detachCameraSprite(keep->flashSprite.get());
  list->erase(at);
  auto asDefault = std::find(defaults->begin(), defaults->end(), keep);
  if (asDefault != defaults->end()) defaults->erase(asDefault);
  if (FlxG::renderTile)
    for (size_t i = 0; i < list->size(); ++i)
      if (FlxCamera* c = (*list)[i].get()) c->ID = static_cast<int32_t>(i);
  // The main camera moves on before listeners hear of the removal; with no
  // camera left it stays until the next one is made main.
  if (FlxG::camera == keep) {
    if (!defaults->empty())
      FlxG::camera = defaults->front();
    else if (!list->empty())
      FlxG::camera = list->front();
  }
  if (destroy) keep->destroy();
  cameraRemoved->dispatch(keep.get());
}

void CameraFrontEnd::reset(Ref<FlxCamera> newCamera) {
  // A camera given that is already in the list is taken out without being
  // destroyed, so the state does not get a destroyed main camera back.
  while (!list->empty()) {
    Ref<FlxCamera> first = list->front();
    remove(first, first != newCamera);
  }
  if (!newCamera) newCamera = make<FlxCamera>(0, 0, FlxG::width, FlxG::height);
  FlxG::camera = add(newCamera);
  newCamera->ID = 0;
  FlxCamera::_defaultCameras = defaults;
}

void CameraFrontEnd::setDefaultDrawTarget(const Ref<FlxCamera>& camera, bool value) {
  if (!camera || std::find(list->begin(), list->end(), camera) == list->end()) return;
  auto at = std::find(defaults->begin(), defaults->end(), camera);
  if (value && at == defaults->end()) defaults->push_back(camera);
  if (!value && at != defaults->end()) defaults->erase(at);
}

void CameraFrontEnd::flash(uint32_t color, double duration, const std::function<void()>& onComplete, bool force) {
  for (size_t i = 0; i < list->size(); ++i)
    if (FlxCamera* c = (*list)[i].get()) c->flash(color, duration, onComplete, force);
}

void CameraFrontEnd::fade(uint32_t color, double duration, bool fadeIn, const std::function<void()>& onComplete,
                          bool force) {
  for (size_t i = 0; i < list->size(); ++i)
    if (FlxCamera* c = (*list)[i].get()) c->fade(color, duration, fadeIn, onComplete, force);
}

void CameraFrontEnd::shake(double intensity, double duration, const std::function<void()>& onComplete, bool force,
                           FlxAxes axes) {
  for (size_t i = 0; i < list->size(); ++i)
    if (FlxCamera* c = (*list)[i].get()) c->shake(intensity, duration, onComplete, force, axes);
}

void CameraFrontEnd::resize() {
  for (size_t i = 0; i < list->size(); ++i)
    if (FlxCamera* c = (*list)[i].get()) c->onResize();
}

// ---- per-frame passes
//
// Walks go by index and re-read the length at every step: a camera's
// drawing or effect callback may add or remove cameras.

void CameraFrontEnd::lockCamera(FlxCamera& camera) {
  if (camera.blitting()) {
    camera.checkResize();
    camera.fill(camera.bgColor, camera.useBgAlphaBlending);
    if (camera.screen) camera.screen->dirty = true;
    return;
  }
  camera.clearDrawStack();
  if (camera.canvas) camera.canvas->graphics().clear();
  camera.fill(camera.bgColor & 0xffffffu, camera.useBgAlphaBlending, ((camera.bgColor >> 24) & 0xff) / 255.0);
}

void CameraFrontEnd::lock() {
  for (size_t i = 0; i < list->size(); ++i) {
    Ref<FlxCamera> c = (*list)[i];
    if (c && c->get_exists() && c->get_visible()) lockCamera(*c);
  }
}

void CameraFrontEnd::render() {
  for (size_t i = 0; i < list->size(); ++i) {
    Ref<FlxCamera> c = (*list)[i];
    if (c && c->get_exists() && c->get_visible()) c->render();
  }
}

void CameraFrontEnd::unlock() {
  for (size_t i = 0; i < list->size(); ++i) {
    Ref<FlxCamera> c = (*list)[i];
    if (!c || !c->get_exists() || !c->get_visible()) continue;
    c->drawFX();
    if (c->blitting() && c->screen) c->screen->dirty = true;
  }
}

void CameraFrontEnd::update(double elapsed) {
  // The cameras of the step are noted first: a camera's effect callback may
  // remove cameras (itself included) or add some, which would shift the list
  // under an index and skip a camera. Removed cameras are not updated; added
  // ones start with the next step. The note keeps its capacity, so a warm
  // step allocates nothing.
  _updating.assign(list->begin(), list->end());
  for (size_t i = 0; i < _updating.size(); ++i) {
    Ref<FlxCamera> c = std::move(_updating[i]);
    if (!c || !c->get_exists() || !c->get_active()) continue;
    if (i > 0 && std::find(list->begin(), list->end(), c) == list->end()) continue;
    c->update(elapsed);
  }
  _updating.clear();
}
