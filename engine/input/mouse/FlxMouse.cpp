/*
 * Tracks the pointer, three buttons and the wheel, draws the game's own cursor, and records or
 * replays mouse state. Stage events reach the buttons and the wheel handler between frames; update
 * then takes the position from the game and advances the buttons. Two flags govern the cursor: one
 * for whether it is visible, one for whether the system's cursor replaces the drawn one. The drawn
 * image sits inside cursorContainer, which follows the pointer. destroy undoes the listeners, the
 * signal and the image that the mouse added.
 */
#include "engine/input/mouse/FlxMouse.h"

#include <cmath>

#include "engine/FlxG.h"
#include "engine/FlxGame.h"
#include "engine/system/FlxAssets.h"
#include "engine/system/frontEnds/SignalFrontEnd.h"
#include "engine/system/replay/MouseRecord.h"
#include "platform/Assets.h"
#include "platform/Bitmap.h"
#include "platform/Lib.h"
#include "platform/MouseEvent.h"
#include "platform/Sprite.h"
#include "platform/Stage.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"

// ---- the built-in cursor

const std::string GraphicCursor::defaultResourceName = "__ASSET__:bitmap_engine_input_mouse__FlxMouse_GraphicCursor";
// Copied from the constant defined just above; within one source file, initialisation follows that
// order. Changing it affects cursors created afterwards and not those already decoded.
std::string GraphicCursor::resourceName = defaultResourceName;

// The two size arguments are ignored: the bitmap starts at 0 by 0 and takes its size from the
// decoded image. If decoding gives nothing it stays empty.
GraphicCursor::GraphicCursor(int32_t, int32_t, bool transparent, uint32_t fillColor)
    : platform::BitmapData(0, 0, transparent, fillColor) {
  if (Ref<platform::BitmapData> decoded = decodeEngineImage(resourceName)) adoptImage(*decoded);
}

BT_REFLECT(GraphicCursor, "engine.input.mouse.GraphicCursor") {
  c.scriptable();
  c.ctor<>();
  c.staticField("resourceName", &GraphicCursor::resourceName);
}

// ---- the mouse

namespace {
// Identities of the mouse's own stage listeners.
const char kWheel = 0, kLeave = 0;

bool drawable(const platform::BitmapData* b) { return b && b->width() > 0 && b->height() > 0; }

// Gives null instead of wrapping an empty bitmap, so callers need a single null test to fall back
// to the built-in cursor.
Ref<platform::Bitmap> showing(Ref<platform::BitmapData> bitmap) {
  return drawable(bitmap.get()) ? make<platform::Bitmap>(std::move(bitmap)) : nullptr;
}

// The cursor image a graphic argument of `load` stands for, or null when it
// gives nothing that can be drawn.
Ref<platform::Bitmap> cursorImageFrom(const Dynamic& graphic) {
  if (graphic.isClass()) {
    const Class* cls = graphic.classValue();
    // Classes that cannot be instantiated are turned away before create is called.
    if (!cls || !cls->canCreate()) return nullptr;
    Ref<Object> instance;
    try {
      // A constructor may throw, script classes included; the error is traced and the caller falls
      // back to the built-in cursor, so a bad cursor class does not stop the game.
      instance = cls->create();
    } catch (const std::exception& e) {
      BT_TRACE("FlxMouse.load: cannot make an instance of " + cls->name() + ": " + e.what());
      return nullptr;
    }
    // An instance that is already a Bitmap is used as it is, keeping its own settings until load
    // overwrites position and scale. A BitmapData gets wrapped in a new Bitmap.
    if (auto* image = dynamic_cast<platform::Bitmap*>(instance.get()))
      return drawable(image->bitmapData()) ? Ref<platform::Bitmap>(image) : nullptr;
    return showing(Ref<platform::BitmapData>(dynamic_cast<platform::BitmapData*>(instance.get())));
  }
  if (graphic.isString()) {
    const std::string key = graphic.asString();
    // Checked first, so an unknown key leads to the built-in cursor without a load being tried.
    if (!platform::Assets::exists(key, platform::AssetType::IMAGE)) return nullptr;
    return showing(platform::Assets::getBitmapData(key, false));
  }
  if (graphic.isObject())
    return showing(Ref<platform::BitmapData>(dynamic_cast<platform::BitmapData*>(graphic.object())));
  return nullptr;
}
}  // namespace

BT_REFLECT(FlxMouse, "engine.input.mouse.FlxMouse") {
  c.scriptable();
  c.field("enabled", &FlxMouse::enabled);
  c.field("wheel", &FlxMouse::wheel);
  c.field("cursorContainer", &FlxMouse::cursorContainer);
  c.property("visible", &FlxMouse::get_visible, &FlxMouse::set_visible, &FlxMouse::visible_);
  c.property("useSystemCursor", &FlxMouse::get_useSystemCursor, &FlxMouse::set_useSystemCursor, &FlxMouse::useSystemCursor_);
  c.field("_leftButton", &FlxMouse::_leftButton);
  c.field("_middleButton", &FlxMouse::_middleButton);
  c.field("_rightButton", &FlxMouse::_rightButton);
  c.field("_wheelUsed", &FlxMouse::_wheelUsed);
  c.field("_visibleWhenFocusLost", &FlxMouse::_visibleWhenFocusLost);
  c.field("_lastX", &FlxMouse::_lastX);
  c.field("_lastY", &FlxMouse::_lastY);
  c.field("_lastWheel", &FlxMouse::_lastWheel);
  c.field("_lastLeftButtonState", &FlxMouse::_lastLeftButtonState);
  c.field("_prevX", &FlxMouse::_prevX);
  c.field("_prevY", &FlxMouse::_prevY);
  c.property("justMoved", &FlxMouse::get_justMoved);
  c.property("pressed", &FlxMouse::get_pressed);
  c.property("justPressed", &FlxMouse::get_justPressed);
  c.property("released", &FlxMouse::get_released);
  c.property("justReleased", &FlxMouse::get_justReleased);
  c.property("justPressedTimeInTicks", &FlxMouse::get_justPressedTimeInTicks);
  c.property("pressedRight", &FlxMouse::get_pressedRight);
  c.property("justPressedRight", &FlxMouse::get_justPressedRight);
  c.property("releasedRight", &FlxMouse::get_releasedRight);
  c.property("justReleasedRight", &FlxMouse::get_justReleasedRight);
  c.property("justPressedTimeInTicksRight", &FlxMouse::get_justPressedTimeInTicksRight);
  c.property("pressedMiddle", &FlxMouse::get_pressedMiddle);
  c.property("justPressedMiddle", &FlxMouse::get_justPressedMiddle);
  c.property("releasedMiddle", &FlxMouse::get_releasedMiddle);
  c.property("justReleasedMiddle", &FlxMouse::get_justReleasedMiddle);
  c.property("justPressedTimeInTicksMiddle", &FlxMouse::get_justPressedTimeInTicksMiddle);
  c.method("set_visible", &FlxMouse::set_visible);
  c.method("set_useSystemCursor", &FlxMouse::set_useSystemCursor);
  // The defaults cover the last three parameters: scale, x offset and y offset.
  c.method("load", &FlxMouse::load, defaults(1.0, 0, 0));
  c.method("unload", &FlxMouse::unload);
  c.method("update", &FlxMouse::update);
  c.method("reset", &FlxMouse::reset);
  c.method("onFocus", &FlxMouse::onFocus);
  c.method("onFocusLost", &FlxMouse::onFocusLost);
  c.method("destroy", &FlxMouse::destroy);
  c.method("record", &FlxMouse::record);
  c.method("playback", &FlxMouse::playback);
  c.method("showCursor", &FlxMouse::showCursor);
  c.method("hideCursor", &FlxMouse::hideCursor);
  c.method("showSystemCursor", &FlxMouse::showSystemCursor);
  c.method("hideSystemCursor", &FlxMouse::hideSystemCursor);
  c.method("onGameStart", &FlxMouse::onGameStart);
  c.method("onMouseLeave", [](FlxMouse& m, Args) -> Dynamic {
    // The script method takes no event, so one is made to satisfy the handler, which does not read
    // it.
    Ref<platform::Event> e = make<platform::Event>(platform::Event::MOUSE_LEAVE);
    m.onMouseLeave(*e);
    return Dynamic();
  });
  c.implements<IFlxInputManager>();
}

FlxMouse::FlxMouse(Ref<platform::Sprite> container) : cursorContainer(std::move(container)) {
  if (cursorContainer) {
    // The cursor layer neither receives pointer events nor passes them on.
    cursorContainer->setMouseChildren(false);
    cursorContainer->setMouseEnabled(false);
  }
  // The buttons must exist before listen runs, since it builds listeners from their pointers.
  _leftButton = make<FlxMouseButton>(FlxMouseButton::LEFT);
  _middleButton = make<FlxMouseButton>(FlxMouseButton::MIDDLE);
  _rightButton = make<FlxMouseButton>(FlxMouseButton::RIGHT);
  platform::Sprite* root = platform::Lib::current();
  // Without a stage the mouse gets no events, but update still follows the game's pointer
  // position.
  if (platform::Stage* stage = root ? root->stage() : nullptr) {
    _stage = stage;
    listen(*stage, true);
  }
  if (FlxG::signals && FlxG::signals->postGameStart)
    FlxG::signals->postGameStart->add({this, &FlxMouse::onGameStart});
  // The system cursor stays hidden until onGameStart applies the visibility setting.
  platform::Mouse::hide();
}

FlxMouse::~FlxMouse() = default;

void FlxMouse::listen(platform::Stage& stage, bool add) {
  using platform::Listener;
  using platform::MouseEvent;
  struct Entry {
    const char* type;
    Listener listener;
  };
  // Adding and removing share this list, so the two cannot drift apart. The leave entry wraps a
  // new lambda on every call; the address of kLeave is what lets removal find the one added
  // earlier.
  const Entry entries[] = {
      {MouseEvent::MOUSE_DOWN, Listener(_leftButton.get(), &FlxMouseButton::onDown)},
      {MouseEvent::MOUSE_UP, Listener(_leftButton.get(), &FlxMouseButton::onUp)},
      {MouseEvent::MIDDLE_MOUSE_DOWN, Listener(_middleButton.get(), &FlxMouseButton::onDown)},
      {MouseEvent::MIDDLE_MOUSE_UP, Listener(_middleButton.get(), &FlxMouseButton::onUp)},
      {MouseEvent::RIGHT_MOUSE_DOWN, Listener(_rightButton.get(), &FlxMouseButton::onDown)},
      {MouseEvent::RIGHT_MOUSE_UP, Listener(_rightButton.get(), &FlxMouseButton::onUp)},
      {platform::Event::MOUSE_LEAVE,
       Listener::fromCallable(this, &kLeave, [this](platform::Event& e) { onMouseLeave(e); })},
      {MouseEvent::MOUSE_WHEEL, Listener(this, &FlxMouse::onMouseWheel)},
  };
  for (const Entry& e : entries) {
    // Held weakly: the stage outlives mice that are replaced without being
    // destroyed, and must not keep them.
    if (add)
      stage.addEventListener(e.type, e.listener, false, 0, true);
    else
      stage.removeEventListener(e.type, e.listener);
  }
}

void FlxMouse::update() {
  // Saved before the new position is written, otherwise the previous and current positions would
  // always be equal.
  _prevX = x;
  _prevY = y;
  const double gameX = FlxG::game ? FlxG::game->mouseX() : 0;
  const double gameY = FlxG::game ? FlxG::game->mouseY() : 0;
  setGlobalScreenPositionUnsafe(gameX, gameY);
  // A hidden cursor is not moved; its container catches up on the first update after it is shown
  // again.
  if (visible_ && cursorContainer) {
    cursorContainer->setX(gameX);
    cursorContainer->setY(gameY);
  }
  for (FlxMouseButton* b : {_leftButton.get(), _middleButton.get(), _rightButton.get()})
    if (b) b->update();
  // A wheel movement lasts for one update. After an event with delta 3, the next update leaves
  // wheel at 3 and clears the flag; the one after that sets wheel to 0 unless another event came
  // in.
  if (!_wheelUsed) wheel = 0;
  _wheelUsed = false;
}

void FlxMouse::reset() {
  for (FlxMouseButton* b : {_leftButton.get(), _middleButton.get(), _rightButton.get()})
    if (b) b->reset();
}

void FlxMouse::onMouseWheel(platform::MouseEvent& event) {
  if (!enabled) return;
  _wheelUsed = true;
  // The value is replaced and not summed: deltas 1 and 2 within one frame leave 2.
  wheel = event.delta;
}

void FlxMouse::onMouseLeave(platform::Event&) {
  // The left button is not released: the window keeps receiving it while
  // it is held.
  if (_rightButton) _rightButton->onUp();
  if (_middleButton) _middleButton->onUp();
}

// Setting the same value again is deliberate, because the setter's work is to show or hide the
// cursor, and the constructor left the system cursor hidden.
void FlxMouse::onGameStart() { set_visible(visible_); }

// ---- the cursor

void FlxMouse::showCursor() {
  if (useSystemCursor_) {
    platform::Mouse::show();
    return;
  }
  // The image is made on first showing, so a mouse that is never shown decodes none. After unload
  // has dropped the image, this brings the built-in one back.
  if (!_cursor) load();
  if (cursorContainer) cursorContainer->setVisible(true);
  platform::Mouse::hide();
}

void FlxMouse::hideCursor() {
  if (cursorContainer) cursorContainer->setVisible(false);
  platform::Mouse::hide();
}

void FlxMouse::showSystemCursor() {
  if (cursorContainer) cursorContainer->setVisible(false);
  platform::Mouse::show();
}

void FlxMouse::hideSystemCursor() {
  platform::Mouse::hide();
  // The drawn cursor returns just when the mouse is meant to be visible; turning off the system
  // cursor must not reveal a hidden one.
  if (visible_ && cursorContainer) cursorContainer->setVisible(true);
}

bool FlxMouse::set_visible(bool value) {
  if (value)
    showCursor();
  else
    hideCursor();
  // The flag is stored last, after the cursor has been switched, and the new value is returned as
  // the property's result.
  return visible_ = value;
}

bool FlxMouse::set_useSystemCursor(bool value) {
  if (value)
    showSystemCursor();
  else
    hideSystemCursor();
  return useSystemCursor_ = value;
}

void FlxMouse::onFocusLost() {
  // Must be saved before set_visible(false) overwrites visible_, since onFocus restores from this
  // copy.
  _visibleWhenFocusLost = visible_;
  if (visible_) set_visible(false);
  // hideCursor has just hidden the system cursor too; it is shown again so that the user can see
  // the pointer while the game is out of focus.
  platform::Mouse::show();
}

void FlxMouse::onFocus() {
  // Clears the button states, as a release that happened while the game was out of focus may not
  // have been received.
  reset();
  set_useSystemCursor(useSystemCursor_);
  // Comes after set_useSystemCursor, so visibility has the last word: with the system cursor in
  // use and the mouse hidden, the line above shows the pointer and this one hides it again.
  set_visible(_visibleWhenFocusLost);
}

void FlxMouse::removeCursorImage() {
  // The parent test matters because other code may have moved the image elsewhere, and it is not
  // this container's to remove then.
  if (_cursor && cursorContainer && _cursor->parent() == cursorContainer.get())
    cursorContainer->removeChild(_cursor.get());
}

void FlxMouse::load(const Dynamic& graphic, double scale, int32_t xOffset, int32_t yOffset) {
  // The old image goes first, while _cursor still points to it; later it would remain in the
  // container beside the new one.
  removeCursorImage();
  Ref<platform::Bitmap> image = graphic.isNull() ? nullptr : cursorImageFrom(graphic);
  // Nothing that can be drawn: the built-in arrow, so a cursor always shows.
  if (!image) image = make<platform::Bitmap>(make<GraphicCursor>());
  // NaN or infinity becomes 1. Zero and negative scales pass through unchanged.
  if (!std::isfinite(scale)) scale = 1;
  // Offsets are relative to the container, which sits at the pointer: with the container at x 100,
  // an offset of -8 puts the image's left edge at 92.
  image->setX(xOffset);
  image->setY(yOffset);
  image->setScaleX(scale);
  image->setScaleY(scale);
  _cursor = image;
  if (cursorContainer) cursorContainer->addChild(_cursor);
}

void FlxMouse::unload() {
  if (!_cursor) return;
  // While the container is showing, the custom image is swapped for the built-in one so the
  // pointer does not vanish. Otherwise the image is dropped and showCursor loads one when needed.
  if (cursorContainer && cursorContainer->visible()) {
    load();
  } else {
    removeCursorImage();
    _cursor = nullptr;
  }
}

// ---- recording

Ref<MouseRecord> FlxMouse::record() {
  const int32_t button = _leftButton ? _leftButton->current : 0;
  // Returns null when position, left button and wheel all match the last record, so a still mouse
  // adds nothing to a replay. The right and middle buttons are not compared or stored.
  if (_lastX == _globalScreenX && _lastY == _globalScreenY && _lastLeftButtonState == button && _lastWheel == wheel)
    return nullptr;
  _lastX = _globalScreenX;
  _lastY = _globalScreenY;
  _lastLeftButtonState = button;
  _lastWheel = wheel;
  return make<MouseRecord>(_lastX, _lastY, button, _lastWheel);
}

void FlxMouse::playback(const Ref<MouseRecord>& record) {
  if (!record) return;
  // Reads the state left by the previous record or playback, so it must run before
  // _lastLeftButtonState is overwritten below.
  const bool wasDown = _lastLeftButtonState == FlxInputState::PRESSED ||
                       _lastLeftButtonState == FlxInputState::JUST_PRESSED;
  const bool nowUp = record->button == FlxInputState::RELEASED || record->button == FlxInputState::JUST_RELEASED;
  if (wasDown && nowUp) {
    if (Ref<platform::Stage> stage = _stage.lock()) {
      // The release is also sent as a stage event, so that listeners waiting for a mouse-up hear
      // it during playback. It carries the recorded position.
      auto up = make<platform::MouseEvent>(platform::MouseEvent::MOUSE_UP, true, false, record->x, record->y);
      stage->dispatchEvent(*up);
    }
  }
  // Set after the dispatch: this mouse's own left button listens for the same event, and the
  // recorded state must be the one that remains.
  if (_leftButton) _leftButton->setCurrent(record->button);
  _lastLeftButtonState = record->button;
  wheel = record->wheel;
  _globalScreenX = record->x;
  _globalScreenY = record->y;
  // Runs once both global coordinates are written, as it works from them.
  updatePositions();
}

// ---- end of life

void FlxMouse::destroy() {
  // Must precede the destruction of the buttons, because listen builds the entries to remove from
  // their pointers. If the stage is already gone there is nothing to detach from.
  if (Ref<platform::Stage> stage = _stage.lock()) listen(*stage, false);
  _stage = nullptr;
  // The image leaves the container too: a mouse that replaces this one
  // shares the container and draws its own.
  removeCursorImage();
  cursorContainer = nullptr;
  _cursor = nullptr;
  for (Ref<FlxMouseButton>* b : {&_leftButton, &_middleButton, &_rightButton}) *b = FlxDestroyUtil::destroy(*b);
  // Uses the same object and method pair as the constructor's add, which is how the signal finds
  // the entry.
  if (FlxG::signals && FlxG::signals->postGameStart)
    FlxG::signals->postGameStart->remove({this, &FlxMouse::onGameStart});
}
