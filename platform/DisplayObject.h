#pragma once
// A node of the display list: a position, scale, rotation (degrees,
// clockwise, about the object's origin), alpha, visibility, colour transform,
// blend mode, clip (`scrollRect`), filters and mask, drawn in its parent's
// coordinates after its parent.
//
// Subclasses contribute what they draw themselves through `renderContent`
// (called before the children, in the object's own space) and report its
// extent through `contentBounds`; `Shape`/`Sprite` draw their `Graphics`,
// `Bitmap` its bitmap, a text field its rasterised text.

#include <optional>
#include <string>
#include <vector>

#include "platform/BitmapFilter.h"
#include "platform/EventDispatcher.h"
#include "platform/geom/BlendMode.h"
#include "platform/geom/ColorTransform.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "runtime/ReflectDecl.h"

namespace platform {

class DisplayObjectContainer;
class Stage;
class RenderSession;
struct RenderState;
class DisplayObject;

// The `transform` view of a display object: getters give copies, setters
// apply.
class Transform {
 public:
  explicit Transform(DisplayObject* owner) : owner_(owner) {}
  ColorTransform colorTransform() const;
  void setColorTransform(const ColorTransform& ct) const;
  Matrix matrix() const;
  void setMatrix(const Matrix& m) const;
  // The product of the matrices from the stage down to this object.
  Matrix concatenatedMatrix() const;
  ColorTransform concatenatedColorTransform() const;

 private:
  DisplayObject* owner_;
};

class DisplayObject : public EventDispatcher {
  // Reachable by name (tweens and scripts move display objects): position,
  // scale, rotation, alpha, visibility, size and name, through the setters.
  BT_CLASS(DisplayObject, Object)

 public:
  DisplayObject();
  ~DisplayObject() override;

  double x() const { return x_; }
  void setX(double v) {
    x_ = v;
    matrix_.tx = v;
  }
  double y() const { return y_; }
  void setY(double v) {
    y_ = v;
    matrix_.ty = v;
  }
  double scaleX() const { return scaleX_; }
  void setScaleX(double v) {
    scaleX_ = v;
    exactMatrix_ = false;
  }
  double scaleY() const { return scaleY_; }
  void setScaleY(double v) {
    scaleY_ = v;
    exactMatrix_ = false;
  }
  // Degrees, clockwise; stored normalised to -180..180.
  double rotation() const { return rotation_; }
  void setRotation(double degrees);
  // Clamped to 0..1 on every write (NaN reads as 0).
  double alpha() const { return alpha_; }
  void setAlpha(double v);
  bool visible() const { return visible_; }
  void setVisible(bool v) { visible_ = v; }
  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  BlendMode blendMode() const { return blendMode_; }
  void setBlendMode(BlendMode m) { blendMode_ = m; }

  // Bounds over this object and all its children, in the parent's space.
  virtual double width() const;
  virtual double height() const;
  // Scales the object so that its bounds take the given size (no effect
  // while the object has no extent).
  virtual void setWidth(double w);
  virtual void setHeight(double h);

  // Clip to (0, 0, width, height) of the object's own space, scrolled by
  // (x, y); none by default.
  const std::optional<Rectangle>& scrollRect() const { return scrollRect_; }
  void setScrollRect(const std::optional<Rectangle>& r) { scrollRect_ = r; }

  const std::vector<Ref<BitmapFilter>>& filters() const { return filters_; }
  void setFilters(std::vector<Ref<BitmapFilter>> f);

  // Another display object whose drawn alpha limits where this one shows.
  DisplayObject* mask() const { return mask_.get(); }
  void setMask(const Ref<DisplayObject>& m) { mask_ = m; }

  Transform transform() { return Transform(this); }
  const ColorTransform& colorTransform() const { return colorTransform_; }
  void setColorTransform(const ColorTransform& ct) {
    colorTransform_ = ct;
    hasColorTransform_ = !ct.isIdentity();
  }
  // False while the colour transform is the identity (drawing skips it).
  bool hasColorTransform() const { return hasColorTransform_; }

  // The local matrix from x, y, scale and rotation. Setting decomposes it
  // into those and keeps the matrix itself, skew included, until the scale
  // or rotation is written.
  Matrix localMatrix() const;
  void setLocalMatrix(const Matrix& m);
  Matrix concatenatedMatrix() const;

  bool mouseEnabled() const { return mouseEnabled_; }
  void setMouseEnabled(bool v) { mouseEnabled_ = v; }

  DisplayObjectContainer* parent() const { return parent_; }
  // Null until the object is on the stage.
  Stage* stage() const { return stage_; }
  DisplayObject* root() const;

  Point globalToLocal(const Point& p) const;
  Point localToGlobal(const Point& p) const;
  // The mouse position in this object's own space.
  double mouseX() const;
  double mouseY() const;

  // Bounds of this object and its children in `targetSpace` (the object's
  // own space when null).
  Rectangle getBounds(const DisplayObject* targetSpace) const;
  // True when the stage point lies on this object (its content or a
  // child's), or inside its bounds when `shapeFlag` is false.
  bool hitTestPoint(double stageX, double stageY, bool shapeFlag = false) const;

  // ---- rendering hooks
  // Draws this object's own content (not its children) in its own space.
  virtual void renderContent(RenderSession& session, const RenderState& state);
  // The extent of this object's own content in its own space (empty when
  // it draws nothing).
  virtual Rectangle contentBounds() const { return Rectangle(); }
  // Whether the local point is on this object's own content.
  virtual bool hitTestContent(double localX, double localY) const;
  // Children in drawing order, for containers.
  virtual size_t childCount() const { return 0; }
  virtual DisplayObject* childAtIndex(size_t) const { return nullptr; }

  // Bounds in this object's own space including children and clip; used by
  // the renderer for layers.
  Rectangle subtreeBounds(const Matrix& toSpace) const;

 protected:
  EventDispatcher* eventParent() const override;
  // Keeps the stage's list of enter-frame listeners current.
  void listenersChanged(std::string_view type) override;

 private:
  friend class DisplayObjectContainer;
  friend class Stage;
  // Sets the stage of this object and everything below it; objects that
  // listen for "enterFrame" leave the old stage's list and join the new one's.
  void setStageRecursive(Stage* s);

  double x_ = 0, y_ = 0, scaleX_ = 1, scaleY_ = 1, rotation_ = 0, alpha_ = 1;
  // The matrix last set whole, exact while `exactMatrix_`; its tx and ty
  // follow x and y.
  Matrix matrix_;
  bool exactMatrix_ = false;
  bool visible_ = true;
  bool mouseEnabled_ = true;
  std::string name_;
  BlendMode blendMode_ = BlendMode::NORMAL;
  std::optional<Rectangle> scrollRect_;
  std::vector<Ref<BitmapFilter>> filters_;
  Ref<DisplayObject> mask_;
  ColorTransform colorTransform_;
  bool hasColorTransform_ = false;
  DisplayObjectContainer* parent_ = nullptr;
  Stage* stage_ = nullptr;
  // Index in the stage's list of enter-frame listeners; -1 when not in it.
  int frameSlot_ = -1;
};

}  // namespace platform
