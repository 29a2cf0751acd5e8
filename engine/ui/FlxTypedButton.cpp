/*
 * Turns mouse and touch state into a normal, highlighted or pressed status and fires an event on
 * each transition. In every update of a visible button, updateButton polls the pointers through
 * checkInput and updateStatus, which only record a transition; applyTransition then carries it
 * out, and releases and departures follow. A mouse-up listener on the stage can complete a click
 * between updates; both routes end in onUpHandler, which forgets the current input. The label
 * shares the button's scroll factor and follows its position and alpha through lists indexed by
 * status. Callbacks may destroy the button, hence the repeated _destroyed checks.
 */
#include "engine/ui/FlxTypedButton.h"

#include <cmath>
#include <limits>

#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/FlxGame.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/graphics/atlas/FlxAtlas.h"
#include "engine/graphics/atlas/FlxNode.h"
#include "engine/graphics/frames/FlxImageFrame.h"
#include "engine/graphics/frames/FlxTileFrames.h"
#include "engine/input/FlxPointer.h"
#include "engine/input/mouse/FlxMouse.h"
#include "engine/input/mouse/FlxMouseButton.h"
#include "engine/input/touch/FlxTouch.h"
#include "engine/input/touch/FlxTouchManager.h"
#include "engine/math/FlxPoint.h"
#include "engine/system/FlxSound.h"
#include "engine/ui/FlxButtonEvent.h"
#include "engine/util/FlxDestroyUtil.h"
#include "platform/EventDispatcher.h"
#include "platform/Lib.h"
#include "platform/MouseEvent.h"
#include "platform/Sprite.h"
#include "platform/Stage.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"

namespace {

// The object behind an input answer, for weak keeping.
Object* inputObject(IFlxInput* input) { return input ? dynamic_cast<Object*>(input) : nullptr; }

FlxCamera* cameraArg(Args a, size_t i) {
  Ref<FlxCamera> camera;
  if (a.size() > i) fromDynamic(a[i], camera);
  return camera.get();
}

}  // namespace

BT_REFLECT(FlxTypedButton, "engine.ui.FlxTypedButton") {
  c.scriptable();
  c.factory([](Args a) -> Ref<Object> {
    FlxTypedButton::Callback onClick;
    if (a.size() > 2 && !a[2].isNull() && !fromDynamic(a[2], onClick))
      throw ArgumentError("FlxTypedButton: the click callback must be a function");
    return make<FlxTypedButton>(argOr(a, 0, 0.0), argOr(a, 1, 0.0), std::move(onClick));
  });
  c.property("label", &FlxTypedButton::get_label, &FlxTypedButton::set_label, &FlxTypedButton::label_);
  c.field("labelOffsets", &FlxTypedButton::labelOffsets);
  c.field("labelAlphas", &FlxTypedButton::labelAlphas);
  c.field("statusAnimations", &FlxTypedButton::statusAnimations);
  c.field("allowSwiping", &FlxTypedButton::allowSwiping);
  c.field("mouseButtons", &FlxTypedButton::mouseButtons);
  c.field("maxInputMovement", &FlxTypedButton::maxInputMovement);
  c.property("status", &FlxTypedButton::get_status, &FlxTypedButton::set_status, &FlxTypedButton::status_);
  c.field("onUp", &FlxTypedButton::onUp);
  c.field("onDown", &FlxTypedButton::onDown);
  c.field("onOver", &FlxTypedButton::onOver);
  c.field("onOut", &FlxTypedButton::onOut);
  c.property("justReleased", &FlxTypedButton::get_justReleased);
  c.property("released", &FlxTypedButton::get_released);
  c.property("pressed", &FlxTypedButton::get_pressed);
  c.property("justPressed", &FlxTypedButton::get_justPressed);
  c.field("_spriteLabel", &FlxTypedButton::_spriteLabel);
  c.field("input", &FlxTypedButton::input);
  c.property(
      "currentInput", [](FlxTypedButton& b) { return Ref<Object>(inputObject(b.get_currentInput())); },
      [](FlxTypedButton& b, const Dynamic& v) {
        Ref<Object> o;
        // Null is allowed and clears the current input; an object that does not implement
        // IFlxInput is refused.
        if (!v.isNull() && (!fromDynamic(v, o) || !dynamic_cast<IFlxInput*>(o.get())))
          throw ArgumentError("currentInput: expected an input, got " + v.toString());
        b.set_currentInput(o.get());
      });
  c.field("lastStatus", &FlxTypedButton::lastStatus);
  c.method("set_label", &FlxTypedButton::set_label);
  c.method("set_status", &FlxTypedButton::set_status);
  c.method("checkInput", [](FlxTypedButton& b, Args a) -> Dynamic {
    Ref<Object> pointer, in;
    Ref<FlxPoint> pressed;
    if (a.size() > 0) fromDynamic(a[0], pointer);
    if (a.size() > 1) fromDynamic(a[1], in);
    if (a.size() > 2) fromDynamic(a[2], pressed);
    auto* p = dynamic_cast<FlxPointer*>(pointer.get());
    auto* i = dynamic_cast<IFlxInput*>(in.get());
    // The pointer, the input and the point are required; the camera is optional and is passed as
    // null when omitted.
    if (!p || !i || !pressed) throw ArgumentError("checkInput: expected a pointer, an input and a point");
    return Dynamic(b.checkInput(p, i, pressed, cameraArg(a, 3)));
  });
  c.method("checkMouseOverlap", &FlxTypedButton::checkMouseOverlap);
  c.method("checkTouchOverlap", &FlxTypedButton::checkTouchOverlap);
  c.method("updateStatus", [](FlxTypedButton& b, Args a) -> Dynamic {
    Ref<Object> in;
    if (a.size() > 0) fromDynamic(a[0], in);
    auto* i = dynamic_cast<IFlxInput*>(in.get());
    if (!i) throw ArgumentError("updateStatus: expected an input");
    b.updateStatus(i);
    return Dynamic();
  });
  c.method("updateButton", &FlxTypedButton::updateButton);
  c.method("updateStatusAnimation", &FlxTypedButton::updateStatusAnimation);
  c.method("updateLabelAlpha", &FlxTypedButton::updateLabelAlpha);
  c.method("updateLabelPosition", &FlxTypedButton::updateLabelPosition);
  c.method("setupAnimation", &FlxTypedButton::setupAnimation);
  c.method("stampOnAtlas", [](FlxTypedButton& b, Args a) -> Dynamic {
    Ref<FlxAtlas> atlas;
    if (a.empty() || !fromDynamic(a[0], atlas) || !atlas) throw ArgumentError("stampOnAtlas: expected an atlas");
    return Dynamic(b.stampOnAtlas(atlas.get()));
  });
  c.method("loadDefaultGraphic", &FlxTypedButton::loadDefaultGraphic);
  c.method("onUpHandler", &FlxTypedButton::onUpHandler);
  c.method("onDownHandler", &FlxTypedButton::onDownHandler);
  c.method("onOverHandler", &FlxTypedButton::onOverHandler);
  c.method("onOutHandler", &FlxTypedButton::onOutHandler);
  c.method("onUpEventListener", [](FlxTypedButton& b, Args) -> Dynamic {
    // A call by name carries no event, so one is made up; the listener ignores its contents and
    // works from the button's state.
    platform::MouseEvent event(platform::MouseEvent::MOUSE_UP);
    b.onUpEventListener(event);
    return Dynamic();
  });
  c.method("get_justReleased", &FlxTypedButton::get_justReleased);
  c.method("get_released", &FlxTypedButton::get_released);
  c.method("get_pressed", &FlxTypedButton::get_pressed);
  c.method("get_justPressed", &FlxTypedButton::get_justPressed);
  c.implements<IFlxInput>();
}

FlxTypedButton::FlxTypedButton(double x, double y, Callback onClick)
    : FlxSprite(x, y), maxInputMovement(std::numeric_limits<double>::infinity()) {
  // One offset per status, used as an index. The third, for the pressed status, sits one pixel
  // lower. Subclasses shift all three in their own constructors.
  labelOffsets = {FlxPoint::get(0, 0), FlxPoint::get(0, 0), FlxPoint::get(0, 1)};
  // Named with its class because a virtual call from a constructor would not reach a subclass's
  // override anyway.
  FlxTypedButton::loadDefaultGraphic();
  onUp = make<FlxButtonEvent>(std::move(onClick));
  onDown = make<FlxButtonEvent>();
  onOver = make<FlxButtonEvent>();
  onOut = make<FlxButtonEvent>();
  // No label exists yet, so this only stores the status. The label lists are applied when a label
  // is set or the status next changes.
  set_status(NORMAL);
  scrollFactor->set(0, 0);
  listenForMouseUp(true);
  input = make<FlxInput>(0);
}

FlxTypedButton::~FlxTypedButton() = default;

void FlxTypedButton::listenForMouseUp(bool add) {
  // Built the same way for adding and removing, since the stage has to match the removal with the
  // earlier registration.
  const platform::Listener listener(this, &FlxTypedButton::onUpEventListener);
  if (add) {
    platform::Sprite* root = platform::Lib::current();
    platform::Stage* stage = root ? root->stage() : nullptr;
    if (!stage) return;
    // Remembered so that removal addresses the stage the listener was added to, even if the
    // current root has changed since.
    _stage = stage;
    // Held weakly: a button dropped without `destroy` is not kept alive by
    // the stage, and its registration goes with it.
    stage->addEventListener(platform::MouseEvent::MOUSE_UP, listener, false, 0, true);
  } else {
    // The stage is held weakly too; if it is already gone there is nothing to unregister from.
    if (Ref<platform::Stage> stage = _stage.lock()) stage->removeEventListener(platform::MouseEvent::MOUSE_UP, listener);
    _stage = nullptr;
  }
}

// ---- graphic and animations

void FlxTypedButton::loadDefaultGraphic() { loadGraphic(DEFAULT_GRAPHIC, true, 80, 20); }

// Runs for each newly loaded graphic, so the three status animations are defined again against the
// new frame count.
void FlxTypedButton::graphicLoaded() {
  FlxSprite::graphicLoaded();
  setupAnimation("normal", NORMAL);
  setupAnimation("highlight", HIGHLIGHT);
  setupAnimation("pressed", PRESSED);
}

void FlxTypedButton::setupAnimation(const std::string& animationName, int32_t frameIndex) {
  // Clamped to the last frame, so sheets with fewer frames still work: index 2 on a two-frame
  // sheet becomes 1. With no frames the result is -1 and no animation is added.
  const int32_t index = std::min(frameIndex, numFrames - 1);
  if (index < 0 || !animation) return;
  animation->add(animationName, std::vector<int32_t>{index});
}

void FlxTypedButton::updateStatusAnimation() {
  // A status without an entry in statusAnimations leaves the current animation running.
  if (!animation || status_ < 0 || size_t(status_) >= statusAnimations.size()) return;
  animation->play(statusAnimations[size_t(status_)]);
}

// ---- per-frame input

void FlxTypedButton::update(double elapsed) {
  // A callback may drop the last reference to this button.
  Ref<FlxTypedButton> keepAlive(refCount() > 0 ? this : nullptr);
  FlxSprite::update(elapsed);
  if (_destroyed) return;
  // A hidden button reacts to no pointer, yet its own input below still advances.
  if (get_visible()) {
    updateButton();
    if (_destroyed) return;
    // Compared once after all input is handled, so a status that changes several times within an
    // update plays only the animation of the final one.
    if (status_ != lastStatus) {
      updateStatusAnimation();
      lastStatus = status_;
    }
  }
  if (input) input->update();
}

// Works in two phases: the overlap checks only collect, and handlers run afterwards. Several
// pointers or cameras touching the button in one update therefore cause at most one down or over.
void FlxTypedButton::updateButton() {
  if (_destroyed) return;
  Ref<FlxTypedButton> keepAlive(refCount() > 0 ? this : nullptr);
  // Makes updateStatus record transitions instead of applying them, so no handler runs in the
  // middle of the camera and touch loops.
  _collecting = true;
  _pending = Pending::None;
  _pendingInput = nullptr;
  _overPressed = false;
  // Touches are checked even when the mouse is over: a mouse resting on the
  // button must not keep a finger from pressing it.
  const bool mouseOver = checkMouseOverlap();
  const bool touchOver = !_destroyed && checkTouchOverlap();
  const bool overlap = mouseOver || touchOver;
  _collecting = false;
  // Taken out and cleared before any handler runs, so a callback that calls updateButton again
  // starts from a clean slate.
  const Pending pending = std::exchange(_pending, Pending::None);
  // A strong reference, so the input cannot vanish while the transition is applied.
  Ref<Object> pendingInput = _pendingInput.lock();
  _pendingInput = nullptr;

  applyTransition(pending, pendingInput.get());
  if (_destroyed) return;

  IFlxInput* current = get_currentInput();
  // A click needs the same input that made the press to be released while something is over the
  // button.
  if (current && current->get_justReleased() && overlap) {
    onUpHandler();
    if (_destroyed) return;
  }
  // Read again because onUpHandler clears it and callbacks may replace it.
  current = get_currentInput();
  // A press swiped onto the button ends when nothing over it is held any
  // more; it is not a click.
  const bool swipeEnded = status_ == PRESSED && !current && !_overPressed;
  // After a normal click the status is highlighted, the current input is null and the pointer
  // still overlaps, so the button stays highlighted. Dragging off while held leaves no overlap, so
  // the button goes out without a click.
  if (status_ != NORMAL && (!overlap || (current && current->get_justReleased()) || swipeEnded)) onOutHandler();
}

// Does not stop at the first hit: each camera and button pair may offer a transition, and a press
// on a later button must still be seen after a mere hover by an earlier one.
bool FlxTypedButton::checkMouseOverlap() {
  bool overlap = false;
  FlxMouse* mouse = FlxG::get_mouse().get();
  FlxCameraListRef cams = get_cameras();
  if (!mouse || !cams) return false;
  for (size_t c = 0; c < cams->size(); ++c) {
    FlxCamera* camera = (*cams)[c].get();
    for (int32_t id : mouseButtons) {
      FlxMouseButton* button = FlxMouseButton::getByID(id);
      if (button && checkInput(mouse, button, button->justPressedPosition, camera)) overlap = true;
      // When this is called outside updateButton, transitions are applied at once and a handler
      // may have destroyed the button.
      if (_destroyed) return overlap;
    }
  }
  return overlap;
}

bool FlxTypedButton::checkTouchOverlap() {
  bool overlap = false;
  FlxTouchManager* touches = FlxG::touches.get();
  FlxCameraListRef cams = get_cameras();
  if (!touches || !cams) return false;
  for (size_t c = 0; c < cams->size(); ++c) {
    FlxCamera* camera = (*cams)[c].get();
    // By index, re-reading the size: the list is the manager's.
    for (size_t t = 0; t < touches->list.size(); ++t) {
      // Held by reference, since a handler could cause the manager to drop the touch from its
      // list.
      Ref<FlxTouch> touch = touches->list[t];
      // A lifted finger waits one update in the list; it does not hover.
      if (touch && touch->get_released() && !touch->get_justReleased()) continue;
      // A touch is both the pointer and the input, unlike the mouse, whose buttons are separate
      // inputs sharing one position.
      if (touch && checkInput(touch.get(), touch.get(), touch->justPressedPosition, camera)) overlap = true;
      if (_destroyed) return overlap;
    }
  }
  return overlap;
}

bool FlxTypedButton::pointerOver(FlxPointer& pointer, FlxCamera* camera) {
  if (!_point) return false;
  // _point is scratch storage overwritten on each call, so its value must not be relied on
  // afterwards.
  pointer.getWorldPosition(camera, _point);
  return overlapsPoint(_point, true, camera);
}

// Returns whether the pointer counts as over the button, and passes its state to updateStatus when
// it does.
bool FlxTypedButton::checkInput(FlxPointer* pointer, IFlxInput* pointerInput,
                                const Ref<FlxPoint>& justPressedPosition, FlxCamera* camera) {
  if (!pointer || !pointerInput || _destroyed) return false;
  // The default limit is infinity, which skips the measurement altogether.
  if (maxInputMovement != std::numeric_limits<double>::infinity() && justPressedPosition) {
    const double moved = justPressedPosition->distanceTo(pointer->getScreenPosition(nullptr, FlxPoint::weak()));
    // With a limit of 10 and a press at (100,50), a pointer at (106,58) has moved exactly 10 and
    // keeps the press; at (109,62) it has moved 15 and loses it. Only the input holding the press
    // is affected; others go on to the overlap test.
    if (moved > maxInputMovement && pointerInput == get_currentInput()) {
      set_currentInput(nullptr);
      return false;
    }
  }
  if (!pointerOver(*pointer, camera)) return false;
  // Noted for any held pointer, whether or not it is the current input; updateButton uses it to
  // tell when a swiped press has ended.
  if (pointerInput->get_pressed()) _overPressed = true;
  updateStatus(pointerInput);
  return true;
}

// Picks a transition from the pointer's state. A fresh press counts in any status, while swiping
// and hovering only matter from normal; a pointer resting on a highlighted button changes nothing.
void FlxTypedButton::updateStatus(IFlxInput* pointerInput) {
  if (!pointerInput || _destroyed) return;
  Pending transition = Pending::None;
  if (pointerInput->get_justPressed())
    transition = Pending::Down;
  else if (status_ == NORMAL)
    transition = allowSwiping && pointerInput->get_pressed() ? Pending::Swipe : Pending::Over;
  if (transition == Pending::None) return;
  if (_collecting) {
    // The larger Pending value wins, so the declaration order of that enum is a priority order
    // with None lowest. On a tie the first input found keeps its place.
    if (transition > _pending) {
      _pending = transition;
      _pendingInput = inputObject(pointerInput);
    }
    return;
  }
  // Outside updateButton there is no collecting phase, so the handlers run before this call
  // returns.
  applyTransition(transition, inputObject(pointerInput));
}

void FlxTypedButton::applyTransition(Pending transition, Object* pointerInput) {
  switch (transition) {
    case Pending::Down: {
      // A second press while pressed takes the press over without another
      // down: each down is answered by one up or out.
      const bool wasPressed = status_ == PRESSED;
      // Set before the handler, so that the down callback already sees which input made the press.
      set_currentInput(pointerInput);
      if (!wasPressed) onDownHandler();
      break;
    }
    case Pending::Swipe:
      // A swiped press belongs to no input, so its release can never match the current input and
      // count as a click.
      set_currentInput(nullptr);
      onDownHandler();
      break;
    case Pending::Over: onOverHandler(); break;
    case Pending::None: break;
  }
}

IFlxInput* FlxTypedButton::get_currentInput() const {
  Object* o = _currentInput.get();
  return o ? dynamic_cast<IFlxInput*>(o) : nullptr;
}

void FlxTypedButton::set_currentInput(Object* value) {
  // An object that is no input is stored as null, so get_currentInput yields either a usable input
  // or nothing.
  _currentInput = dynamic_cast<IFlxInput*>(value) ? value : nullptr;
}

// ---- status handlers

void FlxTypedButton::onDownHandler() {
  // As in the other handlers, the state is brought up to date first and the event fires last, so
  // the callback sees the new status and nothing touches the button after it.
  set_status(PRESSED);
  if (input) input->press();
  // The local reference keeps the event alive if the callback replaces onDown or destroys the
  // button.
  if (Ref<FlxButtonEvent> e = onDown) e->fire();
}

void FlxTypedButton::onUpHandler() {
  // The pointer is still over the button after a click, so the status falls back to highlighted
  // rather than normal.
  set_status(HIGHLIGHT);
  if (input) input->release();
  // Cleared before the event fires, so the release already answered by the mouse-up listener does
  // not click again in the next updateButton.
  _currentInput = nullptr;
  if (Ref<FlxButtonEvent> e = onUp) e->fire();
}

void FlxTypedButton::onOverHandler() {
  // Looks only at the mouse's enabled flag, so while the mouse is disabled a hovering touch does
  // not highlight the button either.
  if (FlxG::get_mouse() && !FlxG::get_mouse()->enabled) {
    set_status(NORMAL);
    return;
  }
  set_status(HIGHLIGHT);
  if (Ref<FlxButtonEvent> e = onOver) e->fire();
}

void FlxTypedButton::onOutHandler() {
  set_status(NORMAL);
  // Releases the button's own input even when only a highlight ends, since every departure comes
  // through here.
  if (input) input->release();
  // Leaving abandons the press: coming back while held is no click.
  _currentInput = nullptr;
  if (Ref<FlxButtonEvent> e = onOut) e->fire();
}

bool FlxTypedButton::leftMouseOverNow() {
  FlxMouseButton* left = FlxMouseButton::getByID(FlxMouseButton::LEFT);
  // The cast makes both sides pointers to the same interface. A press held by a touch, by another
  // mouse button or by a swipe fails this test and is left to updateButton.
  if (!left || get_currentInput() != static_cast<IFlxInput*>(left) || !FlxG::game) return false;
  FlxCameraListRef cams = get_cameras();
  if (!cams) return false;
  // Where the platform saw the mouse at the release, which the mouse
  // itself takes in only at its next update.
  auto pointer = make<FlxPointer>();
  pointer->setGlobalScreenPositionUnsafe(FlxG::game->mouseX(), FlxG::game->mouseY());
  // Being over the button in any one of its cameras is enough.
  for (size_t c = 0; c < cams->size(); ++c)
    if (pointerOver(*pointer, (*cams)[c].get())) return true;
  return false;
}

void FlxTypedButton::onUpEventListener(platform::Event&) {
  // The stage calls this at any moment, not only during update, so the conditions under which an
  // update would take input are checked here again.
  if (_destroyed || !get_visible() || !get_exists() || !get_active() || status_ != PRESSED) return;
  if (!FlxG::get_mouse() || !FlxG::get_mouse()->enabled) return;
  // If the mouse is elsewhere nothing happens now; the next updateButton finds no overlap and
  // sends the button out.
  if (leftMouseOverNow()) onUpHandler();
}

// ---- label

Ref<FlxSprite> FlxTypedButton::set_label(Ref<FlxSprite> value) {
  // A label that leaves keeps a scroll factor of its own: the shared point
  // goes back to the pool with the button.
  if (label_ && label_ != value && scrollFactor && label_->scrollFactor == scrollFactor)
    label_->scrollFactor = FlxPoint::get(scrollFactor->get_x(), scrollFactor->get_y());
  // From here the label scrolls with the button because both use one point object. The label's old
  // point is handed back first, and the test avoids handing back the shared one when the same
  // label is set again.
  if (value && scrollFactor && value->scrollFactor != scrollFactor) {
    FlxDestroyUtil::put(value->scrollFactor);
    value->scrollFactor = scrollFactor;
  }
  // Both fields refer to the same sprite; positioning, alpha and drawing go through _spriteLabel.
  label_ = value;
  _spriteLabel = value;
  updateLabelPosition();
  return value;
}

int32_t FlxTypedButton::set_status(int32_t value) {
  // Stored without a range check; the code that indexes the label and animation lists by status
  // checks the range itself.
  status_ = value;
  updateLabelAlpha();
  return status_;
}

void FlxTypedButton::updateLabelPosition() {
  // Without a label, or without an offset for the status, the label stays where it is.
  if (!_spriteLabel || status_ < 0 || size_t(status_) >= labelOffsets.size() || !labelOffsets[size_t(status_)]) return;
  const FlxPoint& o = *labelOffsets[size_t(status_)];
  // The button's position is rounded down before the offset is added: at x 10.7 with offset 3 the
  // label lands on 13, or on 13.7 when pixelPerfectPosition is off.
  _spriteLabel->set_x((pixelPerfectPosition ? std::floor(get_x()) : get_x()) + o.get_x());
  _spriteLabel->set_y((pixelPerfectPosition ? std::floor(get_y()) : get_y()) + o.get_y());
}

void FlxTypedButton::updateLabelAlpha() {
  if (!_spriteLabel || status_ < 0 || size_t(status_) >= labelAlphas.size()) return;
  // The status alpha scales the button's own: a button at 0.5 with an entry of 0.8 gives the label
  // 0.4.
  _spriteLabel->set_alpha(get_alpha() * labelAlphas[size_t(status_)]);
}

double FlxTypedButton::set_x(double value) {
  // The base stores the value first, because updateLabelPosition reads it back through get_x.
  FlxSprite::set_x(value);
  updateLabelPosition();
  return get_x();
}

double FlxTypedButton::set_y(double value) {
  FlxSprite::set_y(value);
  updateLabelPosition();
  return get_y();
}

double FlxTypedButton::set_alpha(double value) {
  // Stored before the label is updated, since the label's alpha is computed from get_alpha.
  FlxSprite::set_alpha(value);
  updateLabelAlpha();
  return get_alpha();
}

// ---- drawing

void FlxTypedButton::draw() {
  FlxSprite::draw();
  if (_spriteLabel && _spriteLabel->get_visible()) {
    // The label takes over the button's cameras at every draw, so cameras set on the label itself
    // do not last.
    _spriteLabel->set_cameras(get_cameras());
    _spriteLabel->draw();
  }
}

bool FlxTypedButton::stampOnAtlas(FlxAtlas* atlas) {
  if (!atlas || !get_graphic() || !get_graphic()->get_bitmap()) return false;
  auto* tiles = dynamic_cast<FlxTileFrames*>(get_frames().get());
  // Only a graphic cut into tiles can be stamped, because the tile size is needed to cut the atlas
  // node again.
  if (!tiles || !tiles->tileSize) return false;
  Ref<FlxNode> node = atlas->addNode(Dynamic(get_graphic()->get_bitmap()), get_graphic()->key);
  if (!node) return false;
  // The same tile size yields the same frames from the node, for example 80 by 20 for the default
  // graphic.
  set_frames(node->getTileFrames(FlxPoint::get(tiles->tileSize->get_x(), tiles->tileSize->get_y())));
  if (label_) {
    if (!label_->get_graphic() || !label_->get_graphic()->get_bitmap()) return false;
    Ref<FlxNode> labelNode = atlas->addNode(Dynamic(label_->get_graphic()->get_bitmap()), label_->get_graphic()->key);
    if (!labelNode) return false;
    // The label is a single picture, so its whole node becomes one frame.
    label_->set_frames(labelNode->getImageFrame());
  }
  return true;
}

// ---- end of life

void FlxTypedButton::destroy() {
  if (_destroyed) return;
  // Set before anything is released, so a nested destroy returns at once and input methods called
  // meanwhile do nothing.
  _destroyed = true;
  Ref<FlxTypedButton> keepAlive(refCount() > 0 ? this : nullptr);
  // The label gets a scroll factor of its own first, so the shared point
  // goes back to the pool once, with the button.
  if (label_ && scrollFactor && label_->scrollFactor == scrollFactor)
    label_->scrollFactor = FlxPoint::get(scrollFactor->get_x(), scrollFactor->get_y());
  set_label(FlxDestroyUtil::destroy(label_));
  _spriteLabel = nullptr;
  onUp = FlxDestroyUtil::destroy(onUp);
  onDown = FlxDestroyUtil::destroy(onDown);
  onOver = FlxDestroyUtil::destroy(onOver);
  onOut = FlxDestroyUtil::destroy(onOut);
  FlxDestroyUtil::putArray(labelOffsets);
  labelAlphas.clear();
  _currentInput = nullptr;
  _pendingInput = nullptr;
  input = nullptr;
  // From here the stage no longer calls the button.
  listenForMouseUp(false);
  // Comes last because the steps above still need the sprite's scroll factor.
  FlxSprite::destroy();
}
