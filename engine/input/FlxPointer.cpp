/*
 * Derives a pointer's positions from one stored pair, the window position divided by the scale
 * factors. `setGlobalScreenPositionUnsafe` stores that pair and `updatePositions` then refreshes
 * the screen and world coordinates for the main camera. The query methods compute the same for a
 * given camera, write into the caller's point or a fresh one, and share a scratch point for steps
 * in between.
 */
#include "engine/input/FlxPointer.h"

#include <cmath>

#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/FlxObject.h"
#include "engine/group/FlxTypedGroup.h"
#include "engine/math/FlxPoint.h"
#include "engine/system/scaleModes/BaseScaleMode.h"
#include "engine/util/FlxStringUtil.h"
#include "engine/util/LabelValuePair.h"
#include "runtime/Convert.h"
#include "runtime/Reflect.h"

Ref<FlxPoint> FlxPointer::_cachedPoint;

namespace {
FlxCamera* cameraOrMain(FlxCamera* camera) { return camera ? camera : FlxG::camera.get(); }

Ref<FlxPoint> pointOrNew(Ref<FlxPoint> point) { return point ? point : FlxPoint::get(); }

// All pointers share this one point, made on first use. `getWorldPosition` overwrites it, so a
// value in it must be read before the next such call.
FlxPoint& scratch() {
  if (!FlxPointer::_cachedPoint) FlxPointer::_cachedPoint = make<FlxPoint>();
  return *FlxPointer::_cachedPoint;
}

// One of the window's scale factors; a window shrunk to nothing (factor 0)
// or a broken scale mode reads as 1 rather than turning every position
// into a division by zero.
double scaleFactor(bool horizontal) {
  const BaseScaleMode* mode = FlxG::get_scaleMode().get();
  if (!mode || !mode->scale) return 1;
  const double f = horizontal ? mode->scale->get_x() : mode->scale->get_y();
  return std::isfinite(f) && f > 0 ? f : 1;
}
}  // namespace

BT_REFLECT(FlxPointer, "engine.input.FlxPointer") {
  c.scriptable();
  c.ctor<>();
  c.field("x", &FlxPointer::x);
  c.field("y", &FlxPointer::y);
  c.field("screenX", &FlxPointer::screenX);
  c.field("screenY", &FlxPointer::screenY);
  c.field("_globalScreenX", &FlxPointer::_globalScreenX);
  c.field("_globalScreenY", &FlxPointer::_globalScreenY);
  c.method("getScreenPosition", &FlxPointer::getScreenPosition);
  c.method("getPositionInCameraView", &FlxPointer::getPositionInCameraView);
  c.method("getWorldPosition", &FlxPointer::getWorldPosition);
  c.method("getPosition", &FlxPointer::getPosition);
  c.method("overlaps", &FlxPointer::overlaps);
  c.method("setGlobalScreenPositionUnsafe", &FlxPointer::setGlobalScreenPositionUnsafe);
  c.method("updatePositions", &FlxPointer::updatePositions);
  c.method("toString", &FlxPointer::toString);
}

Ref<FlxPoint> FlxPointer::getScreenPosition(FlxCamera* camera, Ref<FlxPoint> point) {
  camera = cameraOrMain(camera);
  point = pointOrNew(std::move(point));
  if (!camera) {
    point->set(_globalScreenX, _globalScreenY);
    return point;
  }
  // The first term makes up for zooming about the view's middle and vanishes at the initial zoom.
  // With width 640, camera x 0, initial zoom 1 and zoom 2, global 320 gives (320 + 320) / 2 = 320,
  // so the middle stays put, and global 0 gives 160.
  point->set_x(((camera->get_zoom() - camera->initialZoom) * (camera->get_width() * 0.5) + (_globalScreenX - camera->get_x())) /
               camera->get_zoom());
  point->set_y(((camera->get_zoom() - camera->initialZoom) * (camera->get_height() * 0.5) + (_globalScreenY - camera->get_y())) /
               camera->get_zoom());
  return point;
}

Ref<FlxPoint> FlxPointer::getPositionInCameraView(FlxCamera* camera, Ref<FlxPoint> point) {
  camera = cameraOrMain(camera);
  point = pointOrNew(std::move(point));
  if (!camera) {
    point->set(_globalScreenX, _globalScreenY);
    return point;
  }
  // The offset is added after the division, so it is not scaled: at zoom 2, camera x 0 and offset
  // 160, global 320 gives 320.
  point->set_x((_globalScreenX - camera->get_x()) / camera->get_zoom() + camera->viewOffsetX);
  point->set_y((_globalScreenY - camera->get_y()) / camera->get_zoom() + camera->viewOffsetY);
  return point;
}

Ref<FlxPoint> FlxPointer::getWorldPosition(FlxCamera* camera, Ref<FlxPoint> point) {
  camera = cameraOrMain(camera);
  point = pointOrNew(std::move(point));
  FlxPoint& s = scratch();
  getScreenPosition(camera, Ref<FlxPoint>(&s));
  // Each coordinate reads only the same coordinate of the scratch point, so
  // the scratch point may itself be the result.
  const double scrollX = camera && camera->scroll ? camera->scroll->get_x() : 0;
  const double scrollY = camera && camera->scroll ? camera->scroll->get_y() : 0;
  point->set_x(s.get_x() + scrollX);
  point->set_y(s.get_y() + scrollY);
  return point;
}

Ref<FlxPoint> FlxPointer::getPosition(Ref<FlxPoint> point) {
  point = pointOrNew(std::move(point));
  point->set(x, y);
  return point;
}

bool FlxPointer::overlaps(FlxBasic* objectOrGroup, FlxCamera* camera) {
  if (!objectOrGroup) return false;
  // Groups are resolved before the cast to FlxObject, and members come back through this method,
  // so nested groups are searched as well.
  if (FlxTypedGroupBase* group = FlxTypedGroupBase::resolveGroup(objectOrGroup)) {
    bool result = false;
    // Every existing member is tested, also after a hit.
    group->forEachExistsBasic([&](FlxBasic* member) {
      if (overlaps(member, camera)) result = true;
    });
    return result;
  }
  auto* object = dynamic_cast<FlxObject*>(objectOrGroup);
  if (!object) return false;
  Ref<FlxPoint> s(&scratch());
  getPosition(s);
  return object->overlapsPoint(s, true, camera);
}

void FlxPointer::setGlobalScreenPositionUnsafe(double newX, double newY) {
  // At a scale factor of 2 a window position of 300 is stored as 150. Both values must be in place
  // before `updatePositions` reads them.
  _globalScreenX = toInt32(newX / scaleFactor(true));
  _globalScreenY = toInt32(newY / scaleFactor(false));
  updatePositions();
}

void FlxPointer::updatePositions() {
  Ref<FlxPoint> s(&scratch());
  getScreenPosition(nullptr, s);
  // The screen values are copied out here because the `getWorldPosition` call below reuses the
  // same point. With the main camera scrolled by 100, a `screenX` of 50 goes with an `x` of 150.
  screenX = toInt32(s->get_x());
  screenY = toInt32(s->get_y());
  getWorldPosition(nullptr, s);
  x = toInt32(s->get_x());
  y = toInt32(s->get_y());
}

std::string FlxPointer::toString() const {
  return FlxStringUtil::getDebugString({LabelValuePair::weak("x", x), LabelValuePair::weak("y", y)});
}
