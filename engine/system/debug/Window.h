#pragma once
// The base of the debugger's windows: a panel of platform display objects
// (never drawn through the engine's cameras) with a dark title bar, a title,
// an optional icon, an optional resize handle in the bottom-right corner and
// an optional close button. It is dragged by its title bar, resized by its
// handle within its size limits, kept with its top-left corner inside its
// bounds, and brought in front of its siblings when pressed or shown.
//
// Windows without a close button remember whether they are shown in the
// engine's save slot: "windowSettings" holds one flag per such window, by
// the window's number (`_id`, given in the order the windows are made).
// While no slot is bound nothing is read or written. A missing or damaged
// list is made anew (ten windows shown) before it is read or written.
//
// Built in two steps (`create`, then `build`): adding the parts sends
// display events through the window. Until the window first has a stage it
// waits for it on "enterFrame"; from then on the stage's mouse moves and
// releases and its own presses drive it, until `destroy`. Every listener
// the window adds holds it weakly, so a window dropped without `destroy`
// is freed all the same.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/Sprite.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "runtime/Dynamic.h"

class FlxSystemButton;
namespace platform {
class Bitmap;
class BitmapData;
class Event;
class MouseEvent;
class Stage;
class TextField;
}  // namespace platform

class Window : public platform::Sprite {
 public:
  static constexpr uint32_t BG_COLOR = 0xDD5F5F5F;
  static constexpr uint32_t HEADER_COLOR = 0xBB000000;
  static constexpr double HEADER_ALPHA = 0.8;
  static constexpr int32_t HEADER_HEIGHT = 15;
  // Windows without a close button made so far: the next one's `_id`.
  static int32_t windowAmount;

  static Ref<Window> create(const std::string& title, const Ref<platform::BitmapData>& icon = nullptr,
                            double width = 0, double height = 0, bool resizable = true,
                            std::optional<platform::Rectangle> bounds = std::nullopt, bool closable = false,
                            bool alwaysOnTop = true);
  // Only the fields; `create` (or a subclass's) runs `build`.
  Window();
  ~Window() override;

  // Size limits (width in x, height in y); none after `destroy`.
  std::optional<platform::Point> minSize;
  std::optional<platform::Point> maxSize;
  // A button elsewhere that stands for this window: toggled while hidden.
  Ref<FlxSystemButton> toggleButton;

  int32_t _width = 0;
  int32_t _height = 0;
  std::optional<platform::Rectangle> _bounds;
  Ref<platform::Bitmap> _background;
  Ref<platform::Bitmap> _header;
  Ref<platform::Bitmap> _shadow;
  Ref<platform::TextField> _title;
  Ref<platform::Bitmap> _handle;
  Ref<platform::Bitmap> _icon;
  Ref<FlxSystemButton> _closeButton;
  bool _overHeader = false;
  bool _overHandle = false;
  std::optional<platform::Point> _drag;
  bool _dragging = false;
  bool _resizing = false;
  bool _resizable = true;
  bool _closable = false;
  bool _alwaysOnTop = true;
  int32_t _id = 0;

  // Releases the parts and the listeners; the window is not used again.
  virtual void destroy();
  virtual void toggleVisible() { setVisible(!visible()); }
  // Nothing here; the windows that work every step override it.
  virtual void update() {}

  // The size from the magnitudes, truncated, within the limits.
  void resize(double width, double height);
  void reposition(double x, double y);
  // New bounds (none: unbounded); the maximum size becomes their size.
  void updateBounds(std::optional<platform::Rectangle> bounds);
  void updateSize();
  // Keeps the top-left corner in the bounds.
  void bound();
  // Shows or hides the window and records the choice.
  void setVisible(bool value);
  // In front of its siblings; nothing without a parent.
  void putOnTop();
  // `destroy`; the window stays where it is in the display list.
  void close();
  // This window's recorded visibility (windows without a close button).
  void loadSaveData();

  void init(platform::Event& event);
  void onMouseMove(platform::MouseEvent& event);
  void onMouseDown(platform::MouseEvent& event);
  void onMouseUp(platform::MouseEvent& event);

 protected:
  void build(const std::string& title, const Ref<platform::BitmapData>& icon, double width, double height,
             bool resizable, std::optional<platform::Rectangle> bounds, bool closable, bool alwaysOnTop);

 private:
  // The recorded flags, made anew when missing or not a list; null while no
  // save slot is bound.
  static Dynamic savedSettings(bool create);
  void stopListening();
  // The stage whose mouse moves and releases this window listens to.
  Weak<platform::Stage> _listeningStage;
};
