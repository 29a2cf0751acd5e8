#pragma once
// Scales and rotates a sprite with the mouse. While active it takes the
// first selected object that has a scroll factor and is on screen as its
// target (a sprite; any other object gives none), draws a magenta outline
// around it through four corner markers (round top-left: rotates; square
// top-right, bottom-right, bottom-left: scale horizontally, both ways,
// vertically), changes the cursor near a marker, and while the button is
// held after a press on a marker turns or stretches the target, showing its
// new angle or size in a tool tip beside it. Screen coordinates here are
// world coordinates minus the default camera's scroll (no zoom).
//
// A turn starts from the sprite's own angle: pressing the rotate marker
// leaves the sprite as it is, and it follows the pointer's turn about the
// sprite's pivot from there (both in world coordinates). A state switch clears the target; the tool's
// listener for it ends with the tool.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/system/debug/interaction/tools/Tool.h"

class FlxPoint;
class FlxRect;
class FlxSprite;
class TooltipOverlay;
namespace platform {
class Graphics;
}

class Transform : public Tool {
 public:
  static constexpr double OUTLINE_PADDING = 5.0;
  static constexpr double MARKER_SIZE = 3.0;
  static constexpr double MARKER_INTERACTION_DISTANCE = 5.0;
  static constexpr double RESIZE_STEP = 10.0;
  static constexpr const char* CURSOR_ROTATE = "transformRotate";
  static constexpr const char* CURSOR_SCALE_X = "transformScaleX";
  static constexpr const char* CURSOR_SCALE_Y = "transformScaleY";
  static constexpr const char* CURSOR_SCALE_XY = "transformScaleXY";
  static constexpr int32_t MARKER_ROTATE = 0;
  static constexpr int32_t MARKER_SCALE_X = 1;
  static constexpr int32_t MARKER_SCALE_XY = 2;
  static constexpr int32_t MARKER_SCALE_Y = 3;

  Transform();
  ~Transform() override;

  Ref<FlxPoint> _actionTargetStartScale;
  // At the start of the running action: the angle from the target's pivot
  // to the pointer, and the target's own angle.
  double _actionTargetStartAngle = 0;
  double _actionTargetStartRotation = 0;
  Ref<FlxPoint> _actionStartPoint;
  bool _actionHappening = false;
  int32_t _actionMarker = -1;
  Ref<FlxPoint> _actionScaleDirection;
  Ref<TooltipOverlay> _tooltip;
  std::vector<Ref<FlxPoint>> _markers;
  Ref<FlxSprite> _target;
  Ref<FlxRect> _targetArea;
  Ref<FlxPoint> _mouseCursor;

  Tool* init(Interaction* brain) override;
  void update() override;
  void draw() override;
  void activate() override;
  void deactivate() override;
  // Stops listening for state switches and takes the tool tip away.
  void destroy() override;

  void updateTargetArea();
  void updateMarkersPosition();
  void updateMarkersRotation(double width, double height);
  void handleInteractionsWithMarkersUI();
  static std::string_view getCursorNameByMarker(int32_t marker);
  void startAction(int32_t marker);
  void stopAction();
  void updateAction();
  void updateRotateAction();
  void updateScaleAction();
  void updateScaleActionDirection();
  void showTooltip(const std::string& message);
  static std::string formatFloat(double value);
  void drawTargetAreaOutline(platform::Graphics& graphics);
  void drawMarkers(platform::Graphics& graphics);

 private:
  void onPreStateSwitch();
  bool listening_ = false;
};
