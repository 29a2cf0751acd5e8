/*
 * Turns a display object's position, scale and rotation into matrices, and builds bounds, hit
 * tests and mouse coordinates on them. Walks up the parent chain give the matrix to the root,
 * while recursion through childCount and childAtIndex covers what lies below. Either the separate
 * fields or a matrix set whole is in force, and exactMatrix_ says which. The stage pointer is
 * passed down the subtree, and enter-frame registration follows it.
 */
#include "platform/DisplayObject.h"

#include <algorithm>
#include <cmath>

#include "platform/DisplayObjectContainer.h"
#include "platform/Stage.h"
#include "platform/render/RenderSession.h"
#include "runtime/Reflect.h"

namespace platform {

namespace {
constexpr double kDegToRad = 3.141592653589793 / 180.0;

// The first point must replace the rectangle instead of extending it. Otherwise a lone point (50,
// 50) would give a box reaching back to the origin.
void growRect(Rectangle& r, bool& have, double x, double y) {
  if (!have) {
    r = Rectangle(x, y, 0, 0);
    have = true;
    return;
  }
  double l = std::min(r.x, x), t = std::min(r.y, y);
  double rr = std::max(r.right(), x), b = std::max(r.bottom(), y);
  r = Rectangle(l, t, rr - l, b - t);
}

// All four corners are mapped because rotation can make any of them the extreme one: a 10 × 20 box
// turned by 90 degrees becomes 20 × 10.
void addTransformed(Rectangle& out, bool& have, const Rectangle& r, const Matrix& m) {
  const double xs[2] = {r.x, r.right()}, ys[2] = {r.y, r.bottom()};
  for (double px : xs)
    for (double py : ys) growRect(out, have, m.transformX(px, py), m.transformY(px, py));
}
}  // namespace

// ---- Transform view

ColorTransform Transform::colorTransform() const { return owner_->colorTransform(); }
void Transform::setColorTransform(const ColorTransform& ct) const { owner_->setColorTransform(ct); }
Matrix Transform::matrix() const { return owner_->localMatrix(); }
void Transform::setMatrix(const Matrix& m) const { owner_->setLocalMatrix(m); }
Matrix Transform::concatenatedMatrix() const { return owner_->concatenatedMatrix(); }
ColorTransform Transform::concatenatedColorTransform() const {
  ColorTransform ct = owner_->colorTransform();
  // Here the ancestor's transform is the one concat is called on, the reverse of
  // concatenatedMatrix, where the accumulated matrix is.
  for (const DisplayObject* p = owner_->parent(); p; p = p->parent()) {
    ColorTransform outer = p->colorTransform();
    outer.concat(ct);
    ct = outer;
  }
  return ct;
}

// ---- DisplayObject

DisplayObject::DisplayObject() = default;
DisplayObject::~DisplayObject() = default;

// Folds the angle into -180..180: 270 becomes -90 and 540 becomes 180. A NaN is ignored and the
// old angle stays.
void DisplayObject::setRotation(double degrees) {
  if (std::isnan(degrees)) return;
  double r = std::fmod(degrees, 360.0);
  if (r > 180) r -= 360;
  if (r < -180) r += 360;
  rotation_ = r;
  exactMatrix_ = false;
}

void DisplayObject::setAlpha(double v) {
  if (std::isnan(v)) v = 0;
  alpha_ = std::clamp(v, 0.0, 1.0);
}

void DisplayObject::setFilters(std::vector<Ref<BitmapFilter>> f) {
  // Null entries are dropped here, so the stored list holds only real filters.
  f.erase(std::remove(f.begin(), f.end(), nullptr), f.end());
  filters_ = std::move(f);
}

Matrix DisplayObject::localMatrix() const {
  if (exactMatrix_) return matrix_;
  Matrix m;
  if (rotation_ == 0) {
    m.setTo(scaleX_, 0, 0, scaleY_, x_, y_);
  } else {
    double r = rotation_ * kDegToRad, c = std::cos(r), s = std::sin(r);
    // Scale applies before rotation: at 90 degrees with scaleX 2, a is about 0 and b is 2, so the
    // local x axis points down.
    m.setTo(c * scaleX_, s * scaleX_, -s * scaleY_, c * scaleY_, x_, y_);
  }
  return m;
}

void DisplayObject::setLocalMatrix(const Matrix& m) {
  x_ = m.tx;
  y_ = m.ty;
  scaleX_ = std::sqrt(m.a * m.a + m.b * m.b);
  scaleY_ = std::sqrt(m.c * m.c + m.d * m.d);
  // Square roots lose the sign, so a mirrored matrix puts it on scaleY: a = -1, d = 1 is stored as
  // scaleX 1, scaleY -1 and rotation 180.
  if (m.a * m.d - m.b * m.c < 0) scaleY_ = -scaleY_;
  rotation_ = (m.a == 0 && m.b == 0) ? 0 : std::atan2(m.b, m.a) / kDegToRad;
  matrix_ = m;
  exactMatrix_ = true;
}

Matrix DisplayObject::concatenatedMatrix() const {
  Matrix m = localMatrix();
  for (const DisplayObject* p = parent_; p; p = p->parent_) {
    // The scroll offset counts in the parent's own space, so it comes before the parent's matrix.
    // A child at x 30 in an unscaled parent at x 100 scrolled by 10 lands at 30 - 10 + 100 = 120.
    if (p->scrollRect_) m.translate(-p->scrollRect_->x, -p->scrollRect_->y);
    m.concat(p->localMatrix());
  }
  return m;
}

DisplayObject* DisplayObject::root() const {
  const DisplayObject* o = this;
  while (o->parent_) o = o->parent_;
  return const_cast<DisplayObject*>(o);
}

EventDispatcher* DisplayObject::eventParent() const { return parent_; }

void DisplayObject::setStageRecursive(Stage* s) {
  if (stage_ != s) {
    // (A stage being destroyed has already let go of its listed objects.)
    if (frameSlot_ >= 0) stage_->dropFrameListener(this);
    // Changed only after leaving the old stage's list, since that call goes through stage_.
    stage_ = s;
    if (s && hasEventListener(Event::ENTER_FRAME)) s->addFrameListener(this);
  }
  // Runs even when this object's own stage is unchanged, so the whole subtree is visited each
  // time.
  for (size_t i = 0; i < childCount(); ++i) childAtIndex(i)->setStageRecursive(s);
}

void DisplayObject::listenersChanged(std::string_view type) {
  // Off the stage there is no list to update; setStageRecursive registers an existing listener
  // when the object arrives.
  if (!stage_ || type != Event::ENTER_FRAME) return;
  if (hasEventListener(type))
    stage_->addFrameListener(this);
  else
    stage_->dropFrameListener(this);
}

Point DisplayObject::globalToLocal(const Point& p) const {
  Matrix m = concatenatedMatrix();
  m.invert();
  return m.transformPoint(p);
}

Point DisplayObject::localToGlobal(const Point& p) const { return concatenatedMatrix().transformPoint(p); }

double DisplayObject::mouseX() const {
  // With no stage_ set, the root may itself be a Stage; failing that, the position reads as 0.
  const Stage* s = stage_ ? stage_ : dynamic_cast<const Stage*>(root());
  if (!s) return 0;
  return globalToLocal(Point(s->mouseX(), s->mouseY())).x;
}

double DisplayObject::mouseY() const {
  const Stage* s = stage_ ? stage_ : dynamic_cast<const Stage*>(root());
  if (!s) return 0;
  return globalToLocal(Point(s->mouseX(), s->mouseY())).y;
}

Rectangle DisplayObject::subtreeBounds(const Matrix& toSpace) const {
  Rectangle out;
  bool have = false;
  // A clipped object's extent is the clip alone, whatever its content and children cover.
  if (scrollRect_) {
    addTransformed(out, have, Rectangle(0, 0, scrollRect_->width, scrollRect_->height), toSpace);
    return have ? out : Rectangle();
  }
  Rectangle own = contentBounds();
  // One nonzero side is enough, so a flat 100 × 0 line still counts.
  if (own.width > 0 || own.height > 0) addTransformed(out, have, own, toSpace);
  for (size_t i = 0; i < childCount(); ++i) {
    const DisplayObject* c = childAtIndex(i);
    // The child's matrix is extended to the target space before descending, so its content is
    // boxed there directly instead of being boxed again at each level.
    Matrix m = c->localMatrix();
    m.concat(toSpace);
    Rectangle cb = c->subtreeBounds(m);
    if (cb.width > 0 || cb.height > 0 || cb.x != 0 || cb.y != 0) {
      growRect(out, have, cb.x, cb.y);
      growRect(out, have, cb.right(), cb.bottom());
    }
  }
  return have ? out : Rectangle();
}

Rectangle DisplayObject::getBounds(const DisplayObject* targetSpace) const {
  Matrix m;  // own space
  if (targetSpace && targetSpace != this) {
    // Goes up to the root and back down through the target's inverse, which relies on both objects
    // sharing a root.
    m = concatenatedMatrix();
    Matrix inv = targetSpace->concatenatedMatrix();
    inv.invert();
    m.concat(inv);
  }
  return subtreeBounds(m);
}

double DisplayObject::width() const { return subtreeBounds(localMatrix()).width; }
double DisplayObject::height() const { return subtreeBounds(localMatrix()).height; }

void DisplayObject::setWidth(double w) {
  // Measured under the identity, so the present scale does not enter: content 50 wide set to 100
  // gives scaleX 2.
  Rectangle b = subtreeBounds(Matrix());
  if (b.width == 0) return;
  scaleX_ = w / b.width;
  exactMatrix_ = false;
}

void DisplayObject::setHeight(double h) {
  Rectangle b = subtreeBounds(Matrix());
  if (b.height == 0) return;
  scaleY_ = h / b.height;
  exactMatrix_ = false;
}

void DisplayObject::renderContent(RenderSession&, const RenderState&) {}

bool DisplayObject::hitTestContent(double lx, double ly) const { return contentBounds().contains(lx, ly); }

bool DisplayObject::hitTestPoint(double stageX, double stageY, bool shapeFlag) const {
  if (!shapeFlag) {
    const DisplayObject* space = root();
    Rectangle b = getBounds(space);
    return b.contains(stageX, stageY);
  }
  Point local = globalToLocal(Point(stageX, stageY));
  if (scrollRect_ && !Rectangle(0, 0, scrollRect_->width, scrollRect_->height).contains(local.x, local.y))
    return false;
  if (hitTestContent(local.x, local.y)) return true;
  // Children get the stage point unchanged, as each converts it to its own space. Hidden children
  // are skipped, but this object's own visibility is not checked.
  for (size_t i = 0; i < childCount(); ++i)
    if (childAtIndex(i)->visible() && childAtIndex(i)->hitTestPoint(stageX, stageY, true)) return true;
  return false;
}

// Writes by name get the same clamping and angle folding as direct calls, and width and height
// reach a subclass's overrides.
BT_REFLECT(DisplayObject, "platform.DisplayObject") {
  c.property("x", &DisplayObject::x, &DisplayObject::setX);
  c.property("y", &DisplayObject::y, &DisplayObject::setY);
  c.property("scaleX", &DisplayObject::scaleX, &DisplayObject::setScaleX);
  c.property("scaleY", &DisplayObject::scaleY, &DisplayObject::setScaleY);
  c.property("rotation", &DisplayObject::rotation, &DisplayObject::setRotation);
  c.property("alpha", &DisplayObject::alpha, &DisplayObject::setAlpha);
  c.property("visible", &DisplayObject::visible, &DisplayObject::setVisible);
  c.property("width", &DisplayObject::width, &DisplayObject::setWidth);
  c.property("height", &DisplayObject::height, &DisplayObject::setHeight);
  c.property("name", &DisplayObject::name, &DisplayObject::setName);
}

}  // namespace platform
