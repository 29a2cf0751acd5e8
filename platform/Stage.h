#pragma once
// The root of the display list, owned by the application. It holds the
// window's size, the frame rate, the display state and the mouse position,
// and receives the window's input events. `broadcastEnterFrame` sends
// "enterFrame" to the stage and to every display object on it that listens.
//
// The stage keeps the list of its objects that listen for "enterFrame", so
// that a frame costs nothing for objects that do not listen: an object joins
// when it gains such a listener while on the stage or comes onto the stage
// with one, and leaves when it loses its last one or leaves the stage. The
// list is put back into display-list order (depth first, parents before
// children, lower indices first) before a broadcast whenever an object
// joined or children were reordered since the last one.

#include <string>
#include <vector>

#include "platform/DisplayObjectContainer.h"

namespace platform {

class Application;

enum class StageScaleMode { EXACT_FIT, NO_BORDER, NO_SCALE, SHOW_ALL };
enum class StageAlign { TOP_LEFT, TOP, TOP_RIGHT, LEFT, CENTER, RIGHT, BOTTOM_LEFT, BOTTOM, BOTTOM_RIGHT };
enum class StageDisplayState { NORMAL, FULL_SCREEN, FULL_SCREEN_INTERACTIVE };

class Stage : public DisplayObjectContainer {
 public:
  Stage(int width, int height, uint32_t color = 0xFF000000);
  ~Stage() override;

  int stageWidth() const { return stageWidth_; }
  int stageHeight() const { return stageHeight_; }
  // Changes the size and dispatches "resize" when it differs.
  void resize(int width, int height);

  // Frames per second at which "enterFrame" fires (at least 0.01, at most
  // 1000; NaN is ignored).
  double frameRate() const { return frameRate_; }
  void setFrameRate(double fps);

  StageScaleMode scaleMode = StageScaleMode::NO_SCALE;
  StageAlign align = StageAlign::TOP_LEFT;
  // Background colour the frame is cleared with (RGB; alpha ignored).
  uint32_t color() const { return color_; }
  void setColor(uint32_t c) { color_ = c; }

  StageDisplayState displayState() const { return displayState_; }
  // Asks the application to change the window; the state reads the new
  // value at once.
  void setDisplayState(StageDisplayState s);
  // Records the window's state without asking for a change.
  void displayStateFromWindow(StageDisplayState s) { displayState_ = s; }

  // The render context of the window: "opengl".
  std::string contextType() const { return "opengl"; }

  double mouseX() const { return mouseX_; }
  double mouseY() const { return mouseY_; }
  void setMousePosition(double x, double y) {
    mouseX_ = x;
    mouseY_ = y;
  }

  // Sends "enterFrame" to the stage, then to every listening object on it in
  // display-list order. Objects that join during the broadcast (after the
  // stage's own listeners ran) wait for the next frame; objects that leave
  // the stage or stop listening before their turn are skipped.
  void broadcastEnterFrame();
  // The topmost mouse-enabled object under the stage point (the stage when
  // nothing else is there).
  DisplayObject* hitTarget(double stageX, double stageY);

  Application* application() const { return application_; }
  void setApplication(Application* a) { application_ = a; }

  double width() const override { return stageWidth_; }
  double height() const override { return stageHeight_; }

 private:
  friend class DisplayObject;
  friend class DisplayObjectContainer;
  // Registry of enter-frame listeners (see the top of the file).
  void addFrameListener(DisplayObject* o);
  void dropFrameListener(DisplayObject* o);
  // Children of a container on this stage changed order.
  void childrenReordered() {
    if (!frameListeners_.empty()) frameOrderStale_ = true;
  }
  // Drops the holes of objects that left and restores display-list order.
  void tidyFrameListeners();
  void collectFrameListeners(DisplayObject* o);

  int stageWidth_;
  int stageHeight_;
  double frameRate_ = 60;
  uint32_t color_;
  StageDisplayState displayState_ = StageDisplayState::NORMAL;
  double mouseX_ = 0, mouseY_ = 0;
  Application* application_ = nullptr;
  Ref<Event> enterFrameEvent_;
  // Listening objects; null where one left since the last tidy.
  std::vector<DisplayObject*> frameListeners_;
  size_t frameListenerHoles_ = 0;
  bool frameOrderStale_ = false;
  int broadcasting_ = 0;
};

}  // namespace platform
