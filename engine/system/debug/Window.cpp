/*
 * Builds and runs the debugger's movable panels. build assembles the parts from small stretched
 * bitmaps, applies the saved visibility and waits for a stage; init then connects the mouse
 * handlers. Moves record whether the pointer is over the title bar or the handle, a press turns
 * that into dragging or resizing, and later moves act on it until the release. Sizes pass through
 * updateSize, which limits them and lays out the parts, and positions through bound. After destroy
 * the cleared optionals and parts turn the layout and mouse methods into no-ops.
 */
#include "engine/system/debug/Window.h"

#include <algorithm>
#include <cmath>

#include "engine/FlxG.h"
#include "engine/math/FlxMath.h"
#include "engine/system/debug/DebugGraphics.h"
#include "engine/system/debug/DebuggerUtil.h"
#include "engine/system/ui/FlxSystemButton.h"
#include "engine/util/FlxDestroyUtil.h"
#include "engine/util/FlxSave.h"
#include "platform/Bitmap.h"
#include "platform/BitmapData.h"
#include "platform/Event.h"
#include "platform/MouseEvent.h"
#include "platform/Stage.h"
#include "platform/TextField.h"
#include "runtime/Convert.h"

namespace {
using platform::Event;
using platform::Listener;
using platform::MouseEvent;

constexpr const char* kSettingsKey = "windowSettings";
constexpr int32_t kSettingsAtFirst = 10;

Ref<platform::Bitmap> filledBitmap(int width, int height, uint32_t color) {
  return make<platform::Bitmap>(platform::BitmapData::create(width, height, true, color));
}

// A size limited to [low, high], the low limit first: a maximum below the
// minimum wins.
int32_t limited(double value, double low, double high) { return toInt32(std::trunc(std::min(std::max(value, low), high))); }
}  // namespace

int32_t Window::windowAmount = 0;

Window::Window() = default;
Window::~Window() = default;

Ref<Window> Window::create(const std::string& title, const Ref<platform::BitmapData>& icon, double width,
                           double height, bool resizable, std::optional<platform::Rectangle> bounds, bool closable,
                           bool alwaysOnTop) {
  Ref<Window> window = make<Window>();
  window->build(title, icon, width, height, resizable, bounds, closable, alwaysOnTop);
  return window;
}

void Window::build(const std::string& title, const Ref<platform::BitmapData>& icon, double width, double height,
                   bool resizable, std::optional<platform::Rectangle> bounds, bool closable, bool alwaysOnTop) {
  minSize = platform::Point(50, 30);
  _width = toInt32(std::trunc(std::abs(width)));
  _height = toInt32(std::trunc(std::abs(height)));
  // This sets maxSize, without which updateSize would return without laying anything out.
  updateBounds(bounds);
  _drag = platform::Point(0, 0);
  _resizable = resizable;
  _closable = closable;
  _alwaysOnTop = alwaysOnTop;

  _shadow = filledBitmap(1, 2, 0xFF000000);
  _background = filledBitmap(1, 1, BG_COLOR);
  _header = filledBitmap(1, HEADER_HEIGHT, HEADER_COLOR);
  // The background begins below the title bar instead of under it, because both colours are
  // translucent and would mix.
  _background->setY(_header->height());
  _title = DebuggerUtil::createTextField(2, -1);
  _title->setAlpha(HEADER_ALPHA);
  _title->setText(title);
  addChild(_shadow);
  addChild(_background);
  addChild(_header);
  addChild(_title);

  if (icon) {
    _icon = make<platform::Bitmap>(icon);
    _icon->setX(5);
    _icon->setY(2);
    _icon->setAlpha(HEADER_ALPHA);
    _title->setX(_icon->x() + _icon->width() + 2);
    addChild(_icon);
  }
  if (resizable) {
    _handle = make<platform::Bitmap>(make<GraphicWindowHandle>(0, 0));
    addChild(_handle);
  }
  if (closable) {
    // The window owns the button and the button owns this callback, so a strong reference here
    // would form a cycle that keeps both alive.
    Weak<Window> self(this);
    _closeButton = FlxSystemButton::create(make<GraphicCloseButton>(0, 0), [self] {
      // The locked reference keeps the window alive until close returns, even if nothing else
      // holds it.
      if (Ref<Window> w = self.lock()) w->close();
    });
    _closeButton->setAlpha(HEADER_ALPHA);
    addChild(_closeButton);
  } else {
    // The number is taken before the count goes up, so the first window gets 0, and loadSaveData
    // needs it to find its flag.
    _id = windowAmount;
    loadSaveData();
    windowAmount++;
  }
  // A window asked for as 0 x 0 stays so until it is resized. If either side is given, both are
  // limited: 300 x 0 without bounds becomes 300 x 30.
  if (_width != 0 || _height != 0) updateSize();
  bound();
  addEventListener(Event::ENTER_FRAME, Listener(this, &Window::init), false, 0, true);
}

void Window::resize(double width, double height) {
  _width = toInt32(std::trunc(std::abs(width)));
  _height = toInt32(std::trunc(std::abs(height)));
  updateSize();
}

void Window::reposition(double x, double y) {
  setX(x);
  setY(y);
  bound();
}

// Only the limits change here; the present size and position are adjusted by the next updateSize
// and bound.
void Window::updateBounds(std::optional<platform::Rectangle> bounds) {
  _bounds = bounds;
  maxSize = bounds ? platform::Point(bounds->width, bounds->height)
                   : platform::Point(FlxMath::MAX_VALUE_FLOAT, FlxMath::MAX_VALUE_FLOAT);
}

void Window::updateSize() {
  // The limits are gone after destroy, and the title bar is missing before build has made it.
  if (!minSize || !maxSize || !_header) return;
  // The limited values are written back, so _width and _height hold the size actually shown.
  _width = limited(_width, minSize->x, maxSize->x);
  _height = limited(_height, minSize->y, maxSize->y);
  _header->setScaleX(_width);
  _background->setScaleX(_width);
  // At a height of 100 the background covers the 85 pixels below the 15 of the title bar, and the
  // shadow starts at 100.
  _background->setScaleY(_height - _header->height());
  _shadow->setScaleX(_width);
  _shadow->setY(_height);
  _title->setWidth(_width - 4);
  if (_handle) {
    _handle->setX(_width - _handle->width());
    _handle->setY(_height - _handle->height());
  }
  if (_closeButton) {
    _closeButton->setX(_width - _closeButton->width() - 3);
    _closeButton->setY(3);
  }
}

void Window::bound() {
  if (!_bounds) return;
  // With bounds from 0 to 800 and a window 200 wide, x = 700 becomes 600, the last position at
  // which the right edge still fits.
  setX(std::min(std::max(x(), _bounds->left()), _bounds->right() - _width));
  setY(std::min(std::max(y(), _bounds->top()), _bounds->bottom() - _height));
}

Dynamic Window::savedSettings(bool create) {
  FlxSave* save = FlxG::save.get();
  if (!save || !save->get_isBound()) return Dynamic();
  Dynamic list = save->data.get(kSettingsKey);
  // Anything that is not a list counts as damaged and is replaced below, but only if the caller
  // asked for that.
  if (list.isArray() || !create) return list;
  list = Dynamic::array();
  for (int32_t i = 0; i < kSettingsAtFirst; ++i) list.push(true);
  save->data.set(kSettingsKey, list);
  save->flush();
  return list;
}

void Window::loadSaveData() {
  Dynamic list = savedSettings(true);
  if (!list.isArray()) return;
  // The base class's version is used because the window's own would write the flag just read back
  // to the save slot.
  platform::DisplayObject::setVisible(list.at(_id).asBool());
}

void Window::setVisible(bool value) {
  platform::DisplayObject::setVisible(value);
  // Closable windows keep the default _id of 0, so without this test they would overwrite the flag
  // of the first window that has no close button.
  if (!_closable && _id >= 0) {
    Dynamic list = savedSettings(true);
    if (list.isArray()) {
      list.setAt(_id, visible());
      FlxG::save->flush();
    }
  }
  if (toggleButton) toggleButton->set_toggled(!visible());
  if (visible() && _alwaysOnTop) putOnTop();
}

void Window::putOnTop() {
  // Adding a child its parent already holds moves it to the end of the list, which is drawn last.
  if (platform::DisplayObjectContainer* p = parent()) p->addChild(Ref<platform::DisplayObject>(this));
}

void Window::close() { destroy(); }

void Window::destroy() {
  minSize.reset();
  maxSize.reset();
  _bounds.reset();
  for (Ref<platform::Bitmap>* part : {&_shadow, &_background, &_header}) {
    if (*part) removeChild(part->get());
    *part = nullptr;
  }
  if (_title) removeChild(_title.get());
  _title = nullptr;
  if (_handle) removeChild(_handle.get());
  _handle = nullptr;
  // An empty _drag makes the press and move handlers return at once.
  _drag.reset();
  _closeButton = FlxDestroyUtil::destroy(_closeButton);
  stopListening();
}

void Window::stopListening() {
  // The remembered stage is used, not stage(), because the window may have left the display list
  // since init ran.
  if (Ref<platform::Stage> s = _listeningStage.lock()) {
    s->removeEventListener(MouseEvent::MOUSE_MOVE, Listener(this, &Window::onMouseMove));
    s->removeEventListener(MouseEvent::MOUSE_UP, Listener(this, &Window::onMouseUp));
  }
  _listeningStage = nullptr;
  removeEventListener(MouseEvent::MOUSE_DOWN, Listener(this, &Window::onMouseDown));
  // A window destroyed before it ever had a stage stops waiting for one.
  removeEventListener(Event::ENTER_FRAME, Listener(this, &Window::init));
}

void Window::init(Event&) {
  platform::Stage* s = stage();
  // With no stage yet the listener stays in place and the next frame tries again.
  if (!s) return;
  removeEventListener(Event::ENTER_FRAME, Listener(this, &Window::init));
  s->addEventListener(MouseEvent::MOUSE_MOVE, Listener(this, &Window::onMouseMove), false, 0, true);
  // Moves and releases are taken from the stage because the pointer can leave the window during a
  // drag or resize.
  s->addEventListener(MouseEvent::MOUSE_UP, Listener(this, &Window::onMouseUp), false, 0, true);
  addEventListener(MouseEvent::MOUSE_DOWN, Listener(this, &Window::onMouseDown), false, 0, true);
  _listeningStage = s;
}

void Window::onMouseDown(MouseEvent&) {
  if (!_drag) return;
  // The flags come from the latest mouse move, and the title bar wins if both are set.
  if (_overHeader) {
    if (_alwaysOnTop) putOnTop();
    _dragging = true;
    // For a drag, _drag is the grabbed point within the window.
    _drag = platform::Point(mouseX(), mouseY());
  } else if (_overHandle) {
    if (_alwaysOnTop) putOnTop();
    _resizing = true;
    // For a resize, _drag is the distance from the pointer to the bottom-right corner: pressing at
    // x = 195 in a window 200 wide stores 5, so moving to 245 gives a width of 250.
    _drag = platform::Point(_width - mouseX(), _height - mouseY());
  }
}

void Window::onMouseUp(MouseEvent&) {
  _dragging = false;
  _resizing = false;
}

void Window::onMouseMove(MouseEvent&) {
  if (!_header || !_drag) return;
  // Without the limit at 0, a resize pulled far past the left or top edge would turn negative, and
  // resize, which takes magnitudes, would make the window grow again.
  const double mx = std::max(0.0, mouseX()), my = std::max(0.0, mouseY());
  platform::DisplayObjectContainer* p = parent();
  // Under a missing or hidden parent nothing counts as hovered, so a press starts neither a drag
  // nor a resize.
  if (!p || !p->visible()) {
    _overHeader = _overHandle = false;
  } else if (_dragging) {
    _overHeader = true;
    // The parent's coordinates are used because the window's own move along with it. Grabbed at
    // (30, 5) with the pointer now at (130, 85) in the parent, the window goes to (100, 80),
    // subject to its bounds.
    reposition(p->mouseX() - _drag->x, p->mouseY() - _drag->y);
  } else if (_resizing) {
    _overHandle = true;
    resize(mx + _drag->x, my + _drag->y);
  } else if (mx <= _width && my <= _height) {
    _overHeader = mx <= _header->width() && my <= _header->height();
    if (_resizable && _handle) _overHandle = mx >= _width - _handle->width() && my >= _height - _handle->height();
  } else {
    _overHeader = _overHandle = false;
  }
}
