#pragma once
// The debugger's tool tips: small dark boxes of text shown beside the
// pointer while it is over their target, hidden when it leaves, and always
// kept inside the stage.
//
// `Tooltip` keeps the container all boxes are shown in and the list of boxes
// made so far; `init` must name the container before the first `add`.
// A box holds its target weakly; the target's two listeners hold the box.
// Removing a box destroys it and takes it out of the container.

#include <optional>
#include <string>
#include <vector>

#include "platform/Sprite.h"
#include "platform/geom/Point.h"
#include "runtime/ReflectDecl.h"

namespace platform {
class Bitmap;
class MouseEvent;
class TextField;
}  // namespace platform

class TooltipOverlay : public platform::Sprite {
  BT_CLASS(TooltipOverlay, platform::DisplayObject)

 public:
  static constexpr uint32_t BG_COLOR = 0xFF3A3A3A;
  static constexpr double TEXT_ALPHA = 0.8;
  static constexpr int32_t MARGIN_X = 10;
  static constexpr int32_t MARGIN_Y = 10;

  // A hidden box of `text` for `target` (null: the caller shows it); a fixed
  // width or height above 0 replaces the measured text's in that direction.
  // Built in two steps, since adding the children sends display events
  // through the box.
  static Ref<TooltipOverlay> create(platform::DisplayObject* target, const std::string& text, double width = 0,
                                    double height = 0);
  TooltipOverlay();
  ~TooltipOverlay() override;

  int32_t _width = 0;
  int32_t _height = 0;
  Ref<platform::Bitmap> _background;
  Ref<platform::Bitmap> _shadow;
  Ref<platform::TextField> textField;
  // The target whose pointer events show and hide the box.
  Weak<platform::DisplayObject> owner;
  // The fixed size; none after `destroy`.
  std::optional<platform::Point> maxSize;

  void setText(const std::string& text);
  // Shows (on top of the container's other children, inside the stage) or
  // hides the box.
  void setVisible(bool value);
  void toggleVisible() { setVisible(!visible()); }
  // Moves the box above its siblings; nothing without a parent.
  void putOnTop();
  void reposition(double x, double y);
  // Fixes the size to the sizes' magnitudes (0 returns to the text's size).
  void resize(double width, double height);
  void updateSize();
  // Keeps the box inside the stage of the program's root display object.
  void ensureOnScreen();
  void handleMouseEvents(platform::MouseEvent& event);
  void update() {}
  // Takes the children out, stops listening to the target and forgets it.
  void destroy();
};

class Tooltip : public Object {
  BT_CLASS(Tooltip, Object)

 public:
  Tooltip() = delete;

  static std::vector<Ref<TooltipOverlay>> _tooltips;
  static Ref<platform::Sprite> _container;

  static void init(const Ref<platform::Sprite>& container);
  // A new box for `target` shown in the container and kept in the list.
  // Raises an Error before `init` named a container.
  static Ref<TooltipOverlay> add(platform::DisplayObject* target, const std::string& text);
  // Destroys the first box made for `target` (also null) and takes it out of
  // the list and the container; false when there is none.
  static bool remove(platform::DisplayObject* target);
  // The same for one box, whatever its target (boxes made without one
  // cannot be told apart by it).
  static bool drop(const Ref<TooltipOverlay>& box);

  // The class starts with an empty list and no container; the tear-down
  // drops the boxes and the container again.
  static void shutdownClass();
};
