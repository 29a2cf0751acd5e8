/*
 * Shows a text box beside the pointer while it is over a target. Tooltip.add builds a hidden box,
 * puts it in the shared container and lists it; from then on the target's over and out events
 * drive the box through handleMouseEvents. Changes of text or size go through updateSize, which
 * stretches tiny bitmaps to fit, and ensureOnScreen then corrects the position wherever the box is
 * shown, moved or given new text. Both removal calls end in removeAt, which undoes what add and
 * create set up.
 */
#include "engine/system/debug/Tooltip.h"

#include <algorithm>
#include <cmath>

#include "engine/system/debug/DebuggerUtil.h"
#include "engine/util/FlxDestroyUtil.h"
#include "platform/Bitmap.h"
#include "platform/BitmapData.h"
#include "platform/Lib.h"
#include "platform/MouseEvent.h"
#include "platform/Stage.h"
#include "platform/TextField.h"
#include "runtime/Convert.h"
#include "runtime/Reflect.h"

BT_REFLECT(TooltipOverlay, "engine.system.debug.TooltipOverlay") {
  c.factory([](Args a) -> Ref<Object> {
    Ref<platform::DisplayObject> target = argOr(a, 0, Ref<platform::DisplayObject>());
    return TooltipOverlay::create(target.get(), argOr(a, 1, std::string()), argOr(a, 2, 0.0), argOr(a, 3, 0.0));
  });
  c.field("_width", &TooltipOverlay::_width);
  c.field("_height", &TooltipOverlay::_height);
  c.field("_background", &TooltipOverlay::_background);
  c.field("_shadow", &TooltipOverlay::_shadow);
  c.field("textField", &TooltipOverlay::textField);
  c.property("owner", [](TooltipOverlay& t) { return t.owner.lock(); });
  c.method("setText", &TooltipOverlay::setText);
  c.method("setVisible", &TooltipOverlay::setVisible);
  c.method("toggleVisible", &TooltipOverlay::toggleVisible);
  c.method("putOnTop", &TooltipOverlay::putOnTop);
  c.method("reposition", &TooltipOverlay::reposition);
  c.method("resize", &TooltipOverlay::resize);
  c.method("updateSize", &TooltipOverlay::updateSize);
  c.method("ensureOnScreen", &TooltipOverlay::ensureOnScreen);
  c.method("update", &TooltipOverlay::update);
  c.method("destroy", &TooltipOverlay::destroy);
}

BT_REFLECT(Tooltip, "engine.system.debug.Tooltip") {
  c.staticField("_tooltips", &Tooltip::_tooltips);
  c.staticField("_container", &Tooltip::_container);
  c.staticMethod("init", &Tooltip::init);
  // Bound through a lambda so that a script may leave out the target or the text; a box without a
  // target has to be shown by its maker.
  c.staticMethod("add", [](Args a) -> Dynamic {
    Ref<platform::DisplayObject> target = argOr(a, 0, Ref<platform::DisplayObject>());
    return Dynamic(Tooltip::add(target.get(), argOr(a, 1, std::string())));
  });
  c.staticMethod("remove", [](Args a) -> Dynamic {
    Ref<platform::DisplayObject> target = argOr(a, 0, Ref<platform::DisplayObject>());
    return Dynamic(Tooltip::remove(target.get()));
  });
}

namespace {
using platform::MouseEvent;

Ref<platform::Bitmap> pixelBitmap(int width, int height, uint32_t color) {
  return make<platform::Bitmap>(platform::BitmapData::create(width, height, true, color));
}

// The stage the boxes are kept inside: the root display object's, else the
// box's own.
platform::Stage* screenOf(const platform::DisplayObject& box) {
  if (platform::Sprite* root = platform::Lib::current())
    if (root->stage()) return root->stage();
  return box.stage();
}
}  // namespace

// ---- TooltipOverlay

TooltipOverlay::TooltipOverlay() = default;
TooltipOverlay::~TooltipOverlay() = default;

Ref<TooltipOverlay> TooltipOverlay::create(platform::DisplayObject* target, const std::string& text, double width,
                                           double height) {
  Ref<TooltipOverlay> box = make<TooltipOverlay>();
  box->owner = target;
  box->maxSize = platform::Point(width, height);
  // The shadow is a strip two pixels high that is only ever stretched sideways; updateSize places
  // it directly under the background.
  box->_shadow = pixelBitmap(1, 2, 0xFF000000);
  box->_background = pixelBitmap(1, 1, BG_COLOR);
  box->textField = DebuggerUtil::createTextField(2, 1);
  box->textField->setAlpha(TEXT_ALPHA);
  box->textField->setText(text);
  box->textField->setWordWrap(true);
  box->addChild(box->_shadow);
  box->addChild(box->_background);
  box->addChild(box->textField);
  // Measuring needs the text and both bitmaps in place, so this comes after they are made.
  box->updateSize();
  box->setVisible(false);
  // The listeners are added last, when the box is complete, and destroy has to remove the same
  // two.
  if (target) {
    platform::Listener l(box.get(), &TooltipOverlay::handleMouseEvents);
    target->addEventListener(MouseEvent::MOUSE_OVER, l);
    target->addEventListener(MouseEvent::MOUSE_OUT, l);
  }
  return box;
}

void TooltipOverlay::setText(const std::string& text) {
  if (!textField) return;
  textField->setText(text);
  // The new size must be known before the position is corrected: a longer text can push the right
  // or bottom edge off the stage.
  updateSize();
  ensureOnScreen();
}

void TooltipOverlay::setVisible(bool value) {
  platform::DisplayObject::setVisible(value);
  // Hiding stops here; only a box that is now visible is worth raising and moving.
  if (!visible()) return;
  putOnTop();
  ensureOnScreen();
}

void TooltipOverlay::putOnTop() {
  if (platform::DisplayObjectContainer* p = parent()) p->addChild(Ref<platform::DisplayObject>(this));
}

void TooltipOverlay::reposition(double x, double y) {
  setX(x);
  setY(y);
  ensureOnScreen();
}

void TooltipOverlay::resize(double width, double height) {
  // For example, resize(-120.7, 0) stores 120 x 0: the box becomes 120 + 8 = 128 wide, while its
  // height still follows the text. The position is not corrected here.
  maxSize = platform::Point(std::trunc(std::abs(width)), std::trunc(std::abs(height)));
  updateSize();
}

void TooltipOverlay::updateSize() {
  // There is no text field before create has run or after destroy, and then the bitmaps are
  // missing too.
  if (!textField) return;
  const platform::Point fixed = maxSize.value_or(platform::Point());
  // The 8 extra pixels are padding around the content: text measured 60 wide gives a box 68 wide.
  _width = toInt32(fixed.x > 0 ? fixed.x : textField->textWidth()) + 8;
  _height = toInt32(fixed.y > 0 ? fixed.y : textField->textHeight()) + 8;
  // The background is a single pixel, so its scale factors equal the box's size in pixels.
  _background->setScaleX(_width);
  _background->setScaleY(_height);
  _shadow->setScaleX(_width);
  _shadow->setY(_height);
  textField->setWidth(_width);
}

void TooltipOverlay::ensureOnScreen() {
  // The left and top edges are corrected first, since the right and bottom edges below are
  // computed from the result.
  setX(std::max(0.0, x()));
  setY(std::max(0.0, y()));
  const platform::Stage* screen = screenOf(*this);
  // Without a stage there is no right or bottom limit, and only the correction to 0 applies.
  if (!screen) return;
  const double right = x() + width(), bottom = y() + height();
  // On a stage 800 wide, a box 100 wide at x = 750 ends at 850, so dx is -50 and the box moves to
  // 700. An edge exactly on the limit gives 0.
  const double dx = right >= screen->stageWidth() ? screen->stageWidth() - right : 0;
  const double dy = bottom >= screen->stageHeight() ? screen->stageHeight() - bottom : 0;
  setX(x() + dx);
  setY(y() + dy);
}

void TooltipOverlay::handleMouseEvents(MouseEvent& event) {
  // Only the first over event places the box; while it is visible, further ones fall through to
  // the return, so it does not follow the pointer.
  if (event.type() == MouseEvent::MOUSE_OVER && !visible()) {
    // With the pointer at (300, 200) the box goes to (310, 210). These are stage coordinates used
    // as the box's own position, so they match while the container sits unscaled at the stage's
    // origin.
    setX(event.stageX + MARGIN_X);
    setY(event.stageY + MARGIN_Y);
    // The base class's version is called so that raising and correcting happen once, at the end of
    // this method.
    platform::DisplayObject::setVisible(true);
  } else if (event.type() == MouseEvent::MOUSE_OUT) {
    platform::DisplayObject::setVisible(false);
  } else {
    return;
  }
  if (!visible()) return;
  putOnTop();
  ensureOnScreen();
}

void TooltipOverlay::destroy() {
  // With the text field gone, later calls of setText and updateSize return at once.
  _shadow = nullptr;
  _background = nullptr;
  textField = nullptr;
  removeChildren();
  maxSize.reset();
  // The target is held weakly and may already be gone, in which case there is nothing left to stop
  // listening to.
  if (Ref<platform::DisplayObject> target = owner.lock()) {
    platform::Listener l(this, &TooltipOverlay::handleMouseEvents);
    target->removeEventListener(MouseEvent::MOUSE_OVER, l);
    target->removeEventListener(MouseEvent::MOUSE_OUT, l);
  }
  owner = nullptr;
}

// ---- Tooltip

std::vector<Ref<TooltipOverlay>> Tooltip::_tooltips;
Ref<platform::Sprite> Tooltip::_container;

// Only later boxes go into the new container; those already added stay where they are.
void Tooltip::init(const Ref<platform::Sprite>& container) { _container = container; }

Ref<TooltipOverlay> Tooltip::add(platform::DisplayObject* target, const std::string& text) {
  // Checked before the box is made, so a failed call leaves no listeners on the target.
  if (!_container) throw Error("Tooltip.add: no container; call Tooltip.init first");
  Ref<TooltipOverlay> box = TooltipOverlay::create(target, text);
  _container->addChild(box);
  // A target may be added more than once; each call makes another box, and remove takes the oldest
  // first.
  _tooltips.push_back(box);
  return box;
}

namespace {
// Destroys the box at `it` and takes it out of the list and its container.
void removeAt(std::vector<Ref<TooltipOverlay>>::iterator it) {
  // This reference keeps the box alive once the list has let go of it. The erase also invalidates
  // `it`, so callers must not go on iterating.
  Ref<TooltipOverlay> box = *it;
  Tooltip::_tooltips.erase(it);
  box->destroy();
  // The box's own parent is asked rather than _container, which init may have replaced since.
  if (platform::DisplayObjectContainer* p = box->parent()) p->removeChild(box.get());
}
}  // namespace

bool Tooltip::remove(platform::DisplayObject* target) {
  for (auto it = _tooltips.begin(); it != _tooltips.end(); ++it) {
    if (!*it || (*it)->owner.get() != target) continue;
    removeAt(it);
    return true;
  }
  return false;
}

bool Tooltip::drop(const Ref<TooltipOverlay>& box) {
  auto it = std::find(_tooltips.begin(), _tooltips.end(), box);
  // The search compares the boxes themselves, not their text or target; null is refused even if
  // the list held an empty entry.
  if (!box || it == _tooltips.end()) return false;
  removeAt(it);
  return true;
}

void Tooltip::shutdownClass() {
  _tooltips.clear();
  _container = nullptr;
}
