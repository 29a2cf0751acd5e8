/*
 * Rotates or scales one selected sprite through four markers around it. Each update step converts
 * the pointer to camera coordinates, rebuilds the target's padded box and its markers, and looks
 * for a press on a marker. Such a press stores the sprite's starting angle and scale, and the
 * following steps compute new values from these until the release. Drawing reuses the markers
 * placed by the update step.
 */
#include "engine/system/debug/interaction/tools/Transform.h"

#include <cmath>
#include <numbers>

#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/FlxSprite.h"
#include "engine/group/FlxTypedGroup.h"
#include "engine/math/FlxAngle.h"
#include "engine/math/FlxMath.h"
#include "engine/math/FlxPoint.h"
#include "engine/math/FlxRect.h"
#include "engine/system/debug/DebugGraphics.h"
#include "engine/system/debug/Tooltip.h"
#include "engine/system/debug/interaction/Interaction.h"
#include "engine/system/frontEnds/DebuggerFrontEnd.h"
#include "engine/system/frontEnds/SignalFrontEnd.h"
#include "platform/Graphics.h"
#include "platform/TextField.h"
#include "runtime/Dynamic.h"

namespace {
constexpr uint32_t kMagenta = 0xFF00FF;

// Without a default camera the scroll counts as 0, so world and camera coordinates are the same.
double cameraScrollX() { return FlxG::camera ? FlxG::camera->scroll->get_x() : 0; }
double cameraScrollY() { return FlxG::camera ? FlxG::camera->scroll->get_y() : 0; }

void transformLineStyle(platform::Graphics& g) {
  g.lineStyle(0.9, kMagenta, 1, false, platform::LineScaleMode::NORMAL, platform::CapsStyle::SQUARE);
}
}  // namespace

Transform::Transform()
    : _actionTargetStartScale(make<FlxPoint>(0, 0)),
      _actionStartPoint(make<FlxPoint>(0, 0)),
      _actionScaleDirection(make<FlxPoint>(0, 0)),
      _targetArea(make<FlxRect>(0, 0, 0, 0)),
      _mouseCursor(make<FlxPoint>(0, 0)) {}
Transform::~Transform() = default;

// The target is held strongly; letting go here keeps a sprite of the state being left from staying
// alive through this tool.
void Transform::onPreStateSwitch() { _target = nullptr; }

Tool* Transform::init(Interaction* brain) {
  Tool::init(brain);
  _name = "Transform";
  setButton(GraphicTransformTool::staticClass());
  setCursor(make<GraphicTransformCursorDefault>(0, 0));
  brain->registerCustomCursor(CURSOR_ROTATE, make<GraphicTransformCursorRotate>(0, 0));
  brain->registerCustomCursor(CURSOR_SCALE_X, make<GraphicTransformCursorScaleX>(0, 0));
  brain->registerCustomCursor(CURSOR_SCALE_Y, make<GraphicTransformCursorScaleY>(0, 0));
  brain->registerCustomCursor(CURSOR_SCALE_XY, make<GraphicTransformCursorScaleXY>(0, 0));
  // Added with no target object: this class shows, moves and fills the tip itself while an action
  // runs.
  _tooltip = Tooltip::add(nullptr, "");
  _tooltip->textField->setWordWrap(false);
  for (int i = 0; i < 4; ++i) _markers.push_back(make<FlxPoint>(0, 0));
  // Needs the tool tip made above, which it hides until the first action.
  stopAction();
  if (FlxG::signals) {
    FlxG::signals->preStateSwitch->add({this, &Transform::onPreStateSwitch});
    // Remembered so that destroy takes the listener off only if it was added.
    listening_ = true;
  }
  return this;
}

void Transform::destroy() {
  if (listening_ && FlxG::signals) FlxG::signals->preStateSwitch->remove({this, &Transform::onPreStateSwitch});
  listening_ = false;
  if (_tooltip) Tooltip::drop(_tooltip);
  _tooltip = nullptr;
  _target = nullptr;
  Tool::destroy();
}

void Transform::activate() {
  Interaction* b = brain();
  // Cleared first, so activating with an empty selection leaves no target from an earlier use.
  _target = nullptr;
  if (!b || !b->selectedItems || b->selectedItems->length == 0) return;
  FlxTypedGroupBase& items = *b->selectedItems;
  for (int32_t i = 0; i < items.slotCount(); ++i) {
    auto* object = dynamic_cast<FlxObject*>(items.slot(i));
    // Takes the first object that has a scroll factor and is on screen; later ones in the
    // selection are not tried.
    if (!object || !object->scrollFactor || !object->isOnScreen()) continue;
    _target = Ref<FlxSprite>(dynamic_cast<FlxSprite*>(object));
    break;
  }
  // This tool draws its own outline, so the window's selection marks are switched off until
  // deactivate restores them.
  b->shouldDrawItemsSelection = false;
}

void Transform::deactivate() {
  if (Interaction* b = brain()) b->shouldDrawItemsSelection = true;
}

void Transform::update() {
  Interaction* b = brain();
  if (!b || !isActive() || !_target) return;
  _mouseCursor->set(b->enginePointer->get_x() - cameraScrollX(), b->enginePointer->get_y() - cameraScrollY());
  // The order matters: markers are placed from the area, and the press test below compares the
  // pointer with the markers of this same step.
  updateTargetArea();
  updateMarkersPosition();
  handleInteractionsWithMarkersUI();
  if (!_actionHappening) return;
  // Runs before the release is handled, so the pointer's movement in the last step still counts.
  updateAction();
  if (b->pointerJustReleased) stopAction();
}

void Transform::updateTargetArea() {
  if (!_target) {
    _targetArea->set(0, 0, 0, 0);
    return;
  }
  _targetArea->set(_target->get_x() - cameraScrollX(), _target->get_y() - cameraScrollY(), _target->get_width(),
                   _target->get_height());
}

// Places the unrotated corners first, each pushed out by the padding. With a padding of 5, an area
// of 32 by 16 at (100, 50) gives left 95, top 45, right 137 and bottom 71.
void Transform::updateMarkersPosition() {
  const FlxRect& a = *_targetArea;
  const double p = OUTLINE_PADDING;
  const double left = a.x - p, top = a.y - p;
  const double right = left + a.width + 2 * p, bottom = top + a.height + 2 * p;
  _markers[MARKER_ROTATE]->set(left, top);
  _markers[MARKER_SCALE_X]->set(right, top);
  _markers[MARKER_SCALE_XY]->set(right, bottom);
  _markers[MARKER_SCALE_Y]->set(left, bottom);
  if (_target && _target->get_angle() != 0) updateMarkersRotation(a.width + 2 * p, a.height + 2 * p);
}

// Turns the markers about the centre of the padded box. At 90 degrees a marker 20 left of and 10
// above the centre ends up about 10 right of and 20 above it.
void Transform::updateMarkersRotation(double width, double height) {
  const double theta = _target->get_angle() * std::numbers::pi / 180;
  // Worked out before the loop, since marker 0 must still be the unrotated top left corner and the
  // loop moves it.
  const double cx = _markers[0]->get_x() + width * 0.5, cy = _markers[0]->get_y() + height * 0.5;
  const double c = FlxMath::fastCos(theta), s = FlxMath::fastSin(theta);
  for (const Ref<FlxPoint>& m : _markers) {
    const double dx = m->get_x() - cx, dy = m->get_y() - cy;
    m->set(dx * c - dy * s + cx, dx * s + dy * c + cy);
  }
}

void Transform::handleInteractionsWithMarkersUI() {
  Interaction* b = brain();
  // While an action runs nothing is tested, so the cursor stays the one of the marker that was
  // pressed even when the pointer leaves it.
  if (!b || _actionHappening) return;
  std::string_view name;
  for (int32_t i = 0; i < int32_t(_markers.size()); ++i) {
    // A pointer exactly at the interaction distance still counts as on the marker.
    if (_mouseCursor->distanceTo(_markers[size_t(i)]) > MARKER_INTERACTION_DISTANCE) continue;
    name = getCursorNameByMarker(i);
    // A press takes the first marker in reach and ends the search; while merely hovering, the last
    // one in reach decides the cursor.
    if (b->pointerJustPressed) {
      startAction(i);
      break;
    }
  }
  if (name.empty())
    useDefaultCursor();
  else
    setCursorInUse(name);
}

std::string_view Transform::getCursorNameByMarker(int32_t marker) {
  switch (marker) {
    case MARKER_ROTATE: return CURSOR_ROTATE;
    case MARKER_SCALE_X: return CURSOR_SCALE_X;
    case MARKER_SCALE_XY: return CURSOR_SCALE_XY;
    case MARKER_SCALE_Y: return CURSOR_SCALE_Y;
    default: return "";
  }
}

// Stores everything the action is measured from. The update methods add the pointer's total
// movement to these values, so rounding does not build up from step to step.
void Transform::startAction(int32_t marker) {
  Interaction* b = brain();
  if (_actionHappening || !b || !_target) return;
  _actionHappening = true;
  _actionMarker = marker;
  _actionStartPoint->set(b->enginePointer->get_x() - cameraScrollX(), b->enginePointer->get_y() - cameraScrollY());
  // Measured to the pointer itself, in world coordinates as the turns
  // that follow are: a scrolled camera makes no jump at the press.
  _actionTargetStartAngle = FlxAngle::angleBetweenPoint(_target, b->enginePointer, true);
  _actionTargetStartRotation = _target->get_angle();
  _actionTargetStartScale->set(_target->scale->get_x(), _target->scale->get_y());
}

void Transform::stopAction() {
  _actionHappening = false;
  _actionMarker = -1;
  if (_tooltip) _tooltip->setVisible(false);
}

void Transform::updateAction() {
  if (!_actionHappening || _actionMarker < 0 || !_target) return;
  if (_actionMarker == MARKER_ROTATE)
    updateRotateAction();
  else
    updateScaleAction();
}

void Transform::updateRotateAction() {
  Interaction* b = brain();
  if (!b) return;
  const double a = FlxAngle::angleBetweenPoint(_target, b->enginePointer, true);
  // Only the change of the pointer's direction is added, so the sprite does not snap to the
  // pointer. Started at rotation 10 with the pointer at 30 degrees, a pointer at 75 gives 10 + 45
  // = 55.
  const double angle = _actionTargetStartRotation + (a - _actionTargetStartAngle);
  _target->set_angle(angle);
  showTooltip("deg: " + formatFloat(angle) + "\nrad: " + formatFloat(angle * std::numbers::pi / 180));
}

void Transform::updateScaleActionDirection() {
  // No movement counts as positive, which is harmless because the distance it multiplies is then
  // 0.
  _actionScaleDirection->set(_mouseCursor->get_x() - _actionStartPoint->get_x() >= 0 ? 1 : -1,
                             _mouseCursor->get_y() - _actionStartPoint->get_y() >= 0 ? 1 : -1);
}

void Transform::updateScaleAction() {
  updateScaleActionDirection();
  // Distance times direction gives the signed movement. From a start at x 200 to a pointer at 170
  // it is 30 * -1 = -30, divided by RESIZE_STEP, so dragging left lowers the scale.
  const double dx =
      std::abs(_mouseCursor->get_x() - _actionStartPoint->get_x()) * _actionScaleDirection->get_x() / RESIZE_STEP;
  const double dy =
      std::abs(_mouseCursor->get_y() - _actionStartPoint->get_y()) * _actionScaleDirection->get_y() / RESIZE_STEP;
  if (_actionMarker == MARKER_SCALE_X || _actionMarker == MARKER_SCALE_XY)
    _target->scale->set_x(_actionTargetStartScale->get_x() + dx);
  if (_actionMarker == MARKER_SCALE_XY || _actionMarker == MARKER_SCALE_Y)
    _target->scale->set_y(_actionTargetStartScale->get_y() + dy);
  // Has to follow the scale changes, as the hitbox size is derived from the scale; the tool tip
  // below then shows the new size.
  _target->updateHitbox();
  // Set after the hitbox update so that this value is the one that stays: the sprite turns and
  // scales about the middle of its frame.
  _target->origin->set(_target->frameWidth * 0.5, _target->frameHeight * 0.5);
  showTooltip("w: " + formatFloat(_target->get_width()) + "\nh: " + formatFloat(_target->get_height()));
}

void Transform::showTooltip(const std::string& message) {
  if (!_tooltip || !_target) return;
  if (!_tooltip->visible()) _tooltip->setVisible(true);
  _tooltip->reposition(_target->get_x() - cameraScrollX(), _target->get_y() - cameraScrollY());
  _tooltip->setText(message);
}

// Rounds to the debugger's precision, or to 3 decimals without a debugger, where 1.23456 becomes
// 1.235.
std::string Transform::formatFloat(double value) {
  return Dynamic(FlxMath::roundDecimal(value, FlxG::debugger ? FlxG::debugger->get_precision() : 3)).toString();
}

void Transform::draw() {
  Interaction* b = brain();
  if (!b) return;
  platform::Graphics* g = b->getDebugGraphics();
  if (!g || !_target || !isActive()) return;
  drawTargetAreaOutline(*g);
  drawMarkers(*g);
  Interaction::drawDebugGraphicsIntoCamera();
}

void Transform::drawTargetAreaOutline(platform::Graphics& g) {
  transformLineStyle(g);
  g.moveTo(_markers[0]->get_x(), _markers[0]->get_y());
  // The first line has no length, as it ends where the path starts; the others join the corners,
  // and the last call closes the outline. Using the markers makes it turn with the sprite.
  for (const Ref<FlxPoint>& m : _markers) g.lineTo(m->get_x(), m->get_y());
  g.lineTo(_markers[0]->get_x(), _markers[0]->get_y());
}

void Transform::drawMarkers(platform::Graphics& g) {
  transformLineStyle(g);
  g.beginFill(kMagenta, 1);
  // The rotation marker is a circle, which tells it from the square scale markers.
  g.drawCircle(_markers[0]->get_x(), _markers[0]->get_y(), MARKER_SIZE * 0.9);
  // Half the size is taken off to centre each square on its corner. The squares stay upright even
  // when the sprite is rotated.
  for (size_t i = 1; i < _markers.size(); ++i)
    g.drawRect(_markers[i]->get_x() - MARKER_SIZE / 2, _markers[i]->get_y() - MARKER_SIZE / 2, MARKER_SIZE,
               MARKER_SIZE);
  g.endFill();
}
