/*
 * Runs the debugger's tool window: it holds a set of tools, at most one of them active, and passes
 * pointer, keys and frames on to them. Listeners record positions and raise flags as events
 * arrive; update() lets the tools read these and then clears the momentary ones, and postDraw()
 * lets them draw over the finished frame. Whenever the active tool or the debugger's visibility
 * changes, the engine's mouse is turned off or on, so that the game does not react to clicks meant
 * for a tool. create() pairs construction with build(), which sets up everything the other methods
 * use, and destroy() takes it apart again.
 */
#include "engine/system/debug/interaction/Interaction.h"

#include <cmath>

#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/FlxObject.h"
#include "engine/FlxSprite.h"
#include "engine/FlxState.h"
#include "engine/FlxSubState.h"
#include "engine/input/FlxPointer.h"
#include "engine/input/mouse/FlxMouse.h"
#include "engine/math/FlxPoint.h"
#include "engine/math/FlxRect.h"
#include "engine/system/debug/DebugGraphics.h"
#include "engine/system/debug/FlxDebugger.h"
#include "engine/system/debug/interaction/tools/Eraser.h"
#include "engine/system/debug/interaction/tools/Mover.h"
#include "engine/system/debug/interaction/tools/Pointer.h"
#include "engine/system/debug/interaction/tools/Transform.h"
#include "engine/system/frontEnds/DebuggerFrontEnd.h"
#include "engine/system/frontEnds/SignalFrontEnd.h"
#include "engine/system/scaleModes/BaseScaleMode.h"
#include "engine/system/ui/FlxSystemButton.h"
#include "engine/util/FlxDestroyUtil.h"
#include "engine/util/FlxSpriteUtil.h"
#include "platform/Bitmap.h"
#include "platform/BitmapData.h"
#include "platform/Graphics.h"
#include "platform/KeyboardEvent.h"
#include "platform/Lib.h"
#include "platform/MouseEvent.h"
#include "platform/Stage.h"
#include "runtime/Convert.h"

namespace {
using platform::KeyboardEvent;
using platform::Listener;
using platform::MouseEvent;

// May be null, so each user tests it.
FlxMouse* engineMouse() { return FlxG::get_mouse().get(); }

void useSystemCursor(bool on) {
  if (FlxMouse* m = engineMouse()) m->set_useSystemCursor(on);
}

// Whether the engine's mouse feeds the game. A mouse turned off lets go of
// its buttons first: the release that chose a tool comes while it is off,
// and would otherwise leave the game a button held for good.
void feedGame(bool on) {
  // The reset happens only on the change from on to off; repeated calls with false leave the mouse
  // alone.
  FlxMouse* m = engineMouse();
  if (!m) return;
  if (m->enabled && !on) m->reset();
  m->enabled = on;
}

// The stage mouse events reach: the program's root display object's, else
// the container's.
platform::Stage* eventStage(platform::DisplayObjectContainer* container) {
  if (platform::Sprite* root = platform::Lib::current())
    if (root->stage()) return root->stage();
  return container ? container->stage() : nullptr;
}

struct StageListener {
  const char* type;
  Listener listener;
};
}  // namespace

Interaction::Interaction() = default;
Interaction::~Interaction() = default;

// Construction and set-up are separate steps because build() hands `this` to tools, signals and
// listeners.
Ref<Interaction> Interaction::create(platform::DisplayObjectContainer* container) {
  Ref<Interaction> window = make<Interaction>();
  window->build(container);
  return window;
}

void Interaction::build(platform::DisplayObjectContainer* container) {
  _enginePointer = make<FlxPointer>();
  enginePointer = make<FlxPoint>(0, 0);
  selectedItems = make<FlxTypedGroup<FlxBasic>>();
  _hitbox = make<FlxRect>();
  Window::build("Tools", make<GraphicInteractive>(0, 0), 40, 25, false, std::nullopt, false, true);
  reposition(2, 100);

  _container = container;
  _customCursor = make<platform::Sprite>();
  _customCursor->setMouseEnabled(false);
  // The cursor's pictures must never be what the pointer is over.
  _customCursor->setMouseChildren(false);
  if (container) container->addChild(_customCursor);

  // The tools come after _customCursor: registerCustomCursor() drops an icon when there is no
  // cursor sprite to hold it.
  addTool(make<Pointer>());
  addTool(make<Mover>());
  addTool(make<Eraser>());
  addTool(make<Transform>());

  // destroy() removes this same object and method pair, so the two places must change together.
  if (FlxG::signals) FlxG::signals->postDraw->add({this, &Interaction::postDraw});
  if (FlxG::debugger) FlxG::debugger->visibilityChanged->add({this, &Interaction::handleDebuggerVisibilityChanged});

  if (platform::Stage* s = eventStage(container)) {
    s->addEventListener(MouseEvent::MOUSE_MOVE, Listener(this, &Interaction::updateMouse), false, 0, true);
    // Press and release share one handler, which tells them apart by the event's type; the keys
    // below do the same.
    s->addEventListener(MouseEvent::MOUSE_DOWN, Listener(this, &Interaction::handleMouseClick), false, 0, true);
    s->addEventListener(MouseEvent::MOUSE_UP, Listener(this, &Interaction::handleMouseClick), false, 0, true);
    s->addEventListener(KeyboardEvent::KEY_DOWN, Listener(this, &Interaction::handleKeyEvent), false, 0, true);
    s->addEventListener(KeyboardEvent::KEY_UP, Listener(this, &Interaction::handleKeyEvent), false, 0, true);
    // Remembered so that destroy() removes the listeners from this very stage, even if
    // eventStage() would choose another by then.
    _stage = s;
  }
  if (container) {
    container->addEventListener(MouseEvent::MOUSE_OVER, Listener(this, &Interaction::handleMouseInDebugger), false, 0,
                                true);
    container->addEventListener(MouseEvent::MOUSE_OUT, Listener(this, &Interaction::handleMouseInDebugger), false, 0,
                                true);
  }
}

// ---- tools

void Interaction::addTool(const Ref<Tool>& tool) {
  if (!tool) return;
  // init() comes first because the button is looked at only afterwards. A tool without one still
  // joins the list and gets its updates, but the layout is left alone.
  tool->init(this);
  _tools.push_back(tool);
  if (!tool->button) return;
  // The new tool is already in the list, so n is at least 1 and the division by rows below is
  // never by zero.
  const int32_t n = countToolsWithUIButton();
  const auto rows = static_cast<int32_t>(std::ceil(n * 0.5));
  // Fills two columns from the left. n / rows is an integer division giving 1 for odd n and 2 for
  // even n, so x is 10 or 35: the third button has rows 2 and 3 / 2 = 1, which puts it at x 10, y
  // 40.
  tool->button->setX(25 * (n / rows) - 15);
  tool->button->setY(20 * rows);
  addChild(tool->button);
  // The window grows with the grid: one button gives 35 by 35, two give 60 by 35, three or four
  // give 60 by 60.
  resize(25 * std::min(n, 2) + 10, 25 * rows + 10);
}

int32_t Interaction::countToolsWithUIButton() const {
  int32_t n = 0;
  for (const Ref<Tool>& t : _tools) n += t->button != nullptr;
  return n;
}

// Works as a switch: choosing the tool that is already active turns it off, and null turns off
// whichever is active. The old tool is always deactivated before the new one is activated.
void Interaction::setActiveTool(Tool* tool) {
  // Holds the tool through the callbacks below, whatever they do to the list.
  Ref<Tool> keep(tool);
  if (Ref<Tool> old = activeTool_) {
    old->deactivate();
    // The button's flag runs opposite to the tool's state: toggled is true while the tool is off
    // and false while it is active.
    if (old->button) old->button->set_toggled(true);
  }
  if (tool == activeTool_.get()) {
    activeTool_ = nullptr;
    useSystemCursor(true);
    if (_customCursor) _customCursor->setVisible(false);
  } else {
    activeTool_ = tool;
    if (tool) {
      useSystemCursor(false);
      if (_customCursor) _customCursor->setVisible(true);
      if (tool->button) tool->button->set_toggled(false);
      // activeTool_ is already set, so a tool that asks during activate() finds itself active. The
      // cursors are updated afterwards and so show a cursorInUse chosen there.
      tool->activate();
      updateCustomCursors();
    } else {
      useSystemCursor(true);
      if (_customCursor) _customCursor->setVisible(false);
    }
  }
  // Must come last, since isInUse() reads the activeTool_ just set.
  feedGame(!isInUse());
}

void Interaction::clearSelection() {
  if (selectedItems) selectedItems->clear();
}

bool Interaction::isActive() const { return FlxG::debugger && FlxG::debugger->get_visible() && visible(); }

bool Interaction::isInUse() const { return isActive() && activeTool_; }

// ---- keys

bool Interaction::keyPressed(int32_t keyCode) const {
  // find() rather than [], which would insert an entry for every key asked about; a key with no
  // event yet counts as up.
  auto it = _keysDown.find(keyCode);
  return it != _keysDown.end() && it->second;
}

bool Interaction::keyJustPressed(int32_t keyCode) const {
  auto it = _keysUp.find(keyCode);
  // Works from the turn stored at the key's last release. A release stored at turn 7 gives 7 - 7 =
  // 0 in the next update; that update ends by raising _turn to 8, so the result is true in the one
  // after it.
  return _turn - (it == _keysUp.end() ? 0 : it->second) == 1;
}

void Interaction::handleKeyEvent(KeyboardEvent& event) {
  if (event.type() == KeyboardEvent::KEY_DOWN) {
    _keysDown[event.keyCode] = true;
  } else if (event.type() == KeyboardEvent::KEY_UP) {
    _keysDown[event.keyCode] = false;
    _keysUp[event.keyCode] = _turn;
  }
}

// ---- pointer

void Interaction::updateMouse(MouseEvent& event) {
  // Without a scale mode, stage and game coordinates are taken as equal.
  double sx = 1, sy = 1;
  if (const Ref<BaseScaleMode>& mode = FlxG::get_scaleMode(); mode && mode->scale) {
    sx = mode->scale->get_x();
    sy = mode->scale->get_y();
  }
  double ox = 0, oy = 0;
  if (activeTool_ && activeTool_->cursor) {
    // Half the cursor's width, converted to game units: a cursor 16 wide at scale 2 gives 4.
    ox = activeTool_->cursor->width() / sx * 0.5;
    oy = activeTool_->cursor->height() / sy * 0.5;
  }
  if (_customCursor) {
    _customCursor->setX(event.stageX + ox);
    _customCursor->setY(event.stageY + oy);
  }
  // enginePointer is null once destroy() has run.
  if (!_enginePointer || !enginePointer) return;
  _enginePointer->_globalScreenX = toInt32(event.stageX / sx);
  _enginePointer->_globalScreenY = toInt32(event.stageY / sy);
  // Both screen coordinates must be set before this call, and the position is read only after it.
  _enginePointer->updatePositions();
  enginePointer->set(_enginePointer->x + ox, _enginePointer->y + oy);
}

// Climbs from the object through its parents, so anything nested inside the debugger counts, at
// whatever depth. Null gives false.
bool Interaction::belongsToDebugger(const platform::DisplayObject* object) {
  for (const platform::DisplayObject* o = object; o; o = o->parent())
    if (dynamic_cast<const FlxDebugger*>(o)) return true;
  return false;
}

void Interaction::handleMouseClick(MouseEvent& event) {
  // Only presses on the debugger are ignored. A release always gets through, so a drag begun over
  // the game and let go over the debugger still ends. A target that is no display object casts to
  // null and counts as outside.
  if (event.type() == MouseEvent::MOUSE_DOWN &&
      belongsToDebugger(dynamic_cast<const platform::DisplayObject*>(event.target())))
    return;
  // Each event raises its own flag until the end of the update step: a
  // press released before the step runs is still seen as a press.
  if (event.type() == MouseEvent::MOUSE_DOWN) {
    pointerJustPressed = true;
    pointerPressed = true;
  } else if (event.type() == MouseEvent::MOUSE_UP) {
    pointerJustReleased = true;
    pointerPressed = false;
  }
}

void Interaction::handleMouseInDebugger(MouseEvent& event) {
  if (!isActive()) return;
  // The flag does its work in updateCustomCursors(), which shows the system's cursor while the
  // pointer is over the debugger.
  if (event.type() == MouseEvent::MOUSE_OVER)
    _debuggerInteraction = true;
  else if (event.type() == MouseEvent::MOUSE_OUT)
    _debuggerInteraction = false;
  event.stopPropagation();
}

// ---- the steps

void Interaction::update() {
  if (!isActive()) return;
  // Repeated each step, since the hover flag or the tool's cursorInUse may have changed since the
  // last one.
  updateCustomCursors();
  // By index, each tool held for its call: a step allocates nothing.
  for (size_t i = 0; i < _tools.size(); ++i) {
    Ref<Tool> t = _tools[i];
    t->update();
  }
  // The turn and the momentary flags move on only after every tool has run; clearing them earlier
  // would hide the press from the tools. pointerPressed is left alone and lasts until the release.
  _turn++;
  pointerJustPressed = false;
  pointerJustReleased = false;
}

void Interaction::postDraw() {
  if (!isActive()) return;
  for (size_t i = 0; i < _tools.size(); ++i) {
    Ref<Tool> t = _tools[i];
    t->draw();
  }
  // Comes after the tools, so the outlines lie on top of what they drew.
  if (shouldDrawItemsSelection) drawItemsSelection();
}

platform::Graphics* Interaction::getDebugGraphics() {
  if (!FlxG::renderBlit || !FlxSpriteUtil::flashGfx) return nullptr;
  // The drawing surface is shared and wiped at each call, so whatever was drawn on it must reach
  // the camera through drawDebugGraphicsIntoCamera() before the next one. Null means there is
  // nothing to draw on.
  FlxSpriteUtil::flashGfx->clear();
  return FlxSpriteUtil::flashGfx;
}

void Interaction::drawDebugGraphicsIntoCamera() {
  if (!FlxG::renderBlit || !FlxSpriteUtil::flashGfxSprite || !FlxG::camera || !FlxG::camera->buffer) return;
  FlxG::camera->buffer->draw(*FlxSpriteUtil::flashGfxSprite);
}

void Interaction::drawItemsSelection() {
  platform::Graphics* g = getDebugGraphics();
  if (!g || !selectedItems || !FlxG::camera) return;
  const FlxPoint& scroll = *FlxG::camera->scroll;
  for (int32_t i = 0; i < selectedItems->slotCount(); ++i) {
    // Empty slots and members that are not FlxObjects both cast to null and are skipped.
    auto* o = dynamic_cast<FlxObject*>(selectedItems->slot(i));
    if (!o || !o->scrollFactor || !o->isOnScreen()) continue;
    g->lineStyle(0.9, 0xFF0000);
    // Subtracting the scroll turns world positions into camera positions: an object at x 500 with
    // the camera scrolled to 450 is outlined at 50.
    g->drawRect(o->get_x() - scroll.get_x(), o->get_y() - scroll.get_y(), o->get_width(), o->get_height());
  }
  drawDebugGraphicsIntoCamera();
}

// ---- finding items

void Interaction::findItemsWithinState(std::vector<Ref<FlxObject>>& items, FlxState* state, const FlxRect& area) {
  // Follows the chain of substates, the outer state's items first. The bound ends the walk even if
  // a chain led back to itself; each state starts its groups again at depth 0.
  for (int depth = 0; state && depth <= GROUP_DEPTH_LIMIT; ++depth) {
    findIn(items, state->members, area, 0);
    state = state->subState.get();
  }
}

void Interaction::findItemsWithinArea(std::vector<Ref<FlxObject>>& items, const std::vector<Ref<FlxBasic>>& members,
                                      const FlxRect& area) {
  findIn(items, members, area, 0);
}

void Interaction::findIn(std::vector<Ref<FlxObject>>& items, const std::vector<Ref<FlxBasic>>& members,
                         const FlxRect& area, int depth) {
  if (depth > GROUP_DEPTH_LIMIT) return;
  // Goes from the last member to the first, so later members come first in the result. Testing
  // before decrementing lets the unsigned index stop at 0 without wrapping.
  for (size_t i = members.size(); i-- > 0;) {
    // The index is checked again because the calls made in this loop might shorten the list; the
    // Ref keeps the member alive meanwhile.
    Ref<FlxBasic> member = i < members.size() ? members[i] : nullptr;
    if (!member || !member->get_visible() || !member->get_exists()) continue;
    if (FlxTypedGroupBase* group = FlxTypedGroupBase::resolveGroup(member.get())) {
      Ref<FlxTypedGroupBase> held(group);
      // A group is searched but never added itself. A hidden group was skipped above, and its
      // members with it.
      findIn(items, held->members, area, depth + 1);
      continue;
    }
    auto* sprite = dynamic_cast<FlxSprite*>(member.get());
    if (!sprite) continue;
    // One rectangle serves every sprite, so `hit` holds good only until the next call.
    const FlxRect& hit = *sprite->getHitbox(_hitbox);
    // Strict comparisons: rectangles that merely touch do not overlap, as with an area from 0 to
    // 10 and a hitbox starting at 10. An area of zero size still finds a sprite when it lies
    // strictly inside.
    if (area.x < hit.x + hit.width && hit.x < area.x + area.width && area.y < hit.y + hit.height &&
        hit.y < area.y + area.height)
      items.push_back(Ref<FlxObject>(sprite));
  }
}

// ---- cursors

void Interaction::registerCustomCursor(const std::string& name, const Ref<platform::BitmapData>& icon) {
  if (!icon || !_customCursor) return;
  auto sprite = make<platform::Sprite>();
  // Stays hidden until updateCustomCursors() finds that its name is the one wanted.
  sprite->setVisible(false);
  sprite->setName(name);
  sprite->addChild(make<platform::Bitmap>(icon));
  _customCursor->addChild(sprite);
}

void Interaction::updateCustomCursors() {
  Tool* tool = activeTool_.get();
  if (!tool || _debuggerInteraction || !tool->cursor || !_customCursor) {
    useSystemCursor(true);
    return;
  }
  // cursorInUse lets a tool switch among several registered pictures; left empty, the tool's own
  // name picks the picture.
  const std::string& name = tool->cursorInUse.empty() ? tool->getName() : tool->cursorInUse;
  for (int i = 0; i < _customCursor->numChildren(); ++i) {
    platform::DisplayObject* child = _customCursor->getChildAt(i);
    // Showing one picture and hiding the others is a single pass; a name nobody registered leaves
    // them all hidden.
    child->setVisible(child->name() == name);
  }
  FlxMouse* m = engineMouse();
  if (!m) return;
  // Back from over the debugger, the system's cursor gives way again: the
  // tool's cursor alone shows over the game.
  if (m->get_useSystemCursor()) m->set_useSystemCursor(false);
  if (m->get_visible()) m->set_visible(false);
}

void Interaction::setSystemCursorVisibility(bool status) {
  useSystemCursor(status);
  if (_customCursor) _customCursor->setVisible(!status);
}

void Interaction::setToolsCursorVisibility(bool status) {
  // The system's cursor goes off for either status, so passing false leaves no cursor from here at
  // all.
  useSystemCursor(false);
  if (!_customCursor) return;
  _customCursor->setVisible(status);
  // The pictures are hidden one by one as well. Passing true later shows only their parent; the
  // right picture returns with the next updateCustomCursors().
  if (!status)
    for (int i = 0; i < _customCursor->numChildren(); ++i) _customCursor->getChildAt(i)->setVisible(false);
}

void Interaction::saveSystemCursorInfo() {
  if (FlxMouse* m = engineMouse()) {
    _wasMouseVisible = m->get_visible();
    _wasUsingSystemCursor = m->get_useSystemCursor();
  }
}

void Interaction::restoreSystemCursor() {
  if (FlxMouse* m = engineMouse()) {
    m->set_useSystemCursor(_wasUsingSystemCursor);
    m->set_visible(_wasMouseVisible);
  }
  if (_customCursor) _customCursor->setVisible(false);
}

void Interaction::handleDebuggerVisibilityChanged() {
  // Saving when the debugger opens and restoring when it closes gives the game back the cursor it
  // had before.
  if (FlxG::debugger && FlxG::debugger->get_visible())
    saveSystemCursorInfo();
  else
    restoreSystemCursor();
  // A tool stays selected while the debugger is hidden, but it is in use
  // only while the debugger shows: the game has its mouse back meanwhile.
  feedGame(!isInUse());
}

// ---- window

void Interaction::toggleVisible() {
  Window::toggleVisible();
  // Read after the base class has switched, so this is the new state; only hiding needs the
  // clean-up.
  if (visible()) return;
  // The order matters: setActiveTool() turns the system's cursor on, and restoreSystemCursor()
  // then puts back the saved choice. The other way round, that choice would be overwritten.
  setActiveTool(nullptr);
  restoreSystemCursor();
}

void Interaction::destroy() {
  if (FlxG::signals) FlxG::signals->postDraw->remove({this, &Interaction::postDraw});
  if (FlxG::debugger)
    FlxG::debugger->visibilityChanged->remove({this, &Interaction::handleDebuggerVisibilityChanged});
  // The stage is not kept alive from here; if it has gone, there is nothing to remove.
  if (Ref<platform::Stage> s = _stage.lock()) {
    s->removeEventListener(MouseEvent::MOUSE_MOVE, Listener(this, &Interaction::updateMouse));
    s->removeEventListener(MouseEvent::MOUSE_DOWN, Listener(this, &Interaction::handleMouseClick));
    s->removeEventListener(MouseEvent::MOUSE_UP, Listener(this, &Interaction::handleMouseClick));
    s->removeEventListener(KeyboardEvent::KEY_DOWN, Listener(this, &Interaction::handleKeyEvent));
    s->removeEventListener(KeyboardEvent::KEY_UP, Listener(this, &Interaction::handleKeyEvent));
  }
  _stage = nullptr;
  if (Ref<platform::DisplayObjectContainer> c = _container.lock()) {
    c->removeEventListener(MouseEvent::MOUSE_OVER, Listener(this, &Interaction::handleMouseInDebugger));
    c->removeEventListener(MouseEvent::MOUSE_OUT, Listener(this, &Interaction::handleMouseInDebugger));
  }
  // A tool still in use would leave the game without its mouse.
  if (activeTool_) setActiveTool(nullptr);
  if (_customCursor) {
    if (platform::DisplayObjectContainer* p = _customCursor->parent()) p->removeChild(_customCursor.get());
    _customCursor->removeChildren();
    _customCursor = nullptr;
  }
  FlxDestroyUtil::destroyArray(_tools);
  // The selected objects belong to the game: they leave the selection
  // before the group goes, which would destroy its members.
  if (selectedItems) {
    selectedItems->clear();
    selectedItems->destroy();
  }
  selectedItems = nullptr;
  enginePointer = nullptr;
  _keysDown.clear();
  _keysUp.clear();
  // The base class goes last, after everything this class added has been detached.
  Window::destroy();
}
