/*
 * Builds, updates, rebuilds and takes apart the widget tree of a screen. `createHost` sets
 * everything up, `resizeHost` only schedules a rebuild, and `updateHost` counts down to
 * `reloadUI`, for which `reloadHost` does the work. Loading and updating can run event handlers
 * that destroy the screen, so these steps work through local references and test `destroyed`
 * afterwards. The drop methods empty the member before destroying its object, so code called back
 * meanwhile finds null.
 */
#include "engine/addons/ui/FlxUIStateHost.h"

#include "engine/FlxG.h"
#include "engine/FlxState.h"
#include "engine/addons/ui/U.h"
#include "engine/addons/ui/interfaces/IFireTongue.h"
#include "engine/system/scaleModes/BaseScaleMode.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"
#include "engine/addons/ui/FlxUICursor.h"
#include "engine/addons/ui/FlxUISprite.h"
#include "engine/addons/ui/FlxUITooltipManager.h"

IFireTongue* FlxUIStateHost::static_tongue = nullptr;

FlxUIStateHost::FlxUIStateHost() = default;

void FlxUIStateHost::traceNoContainer(const std::string& key) {
  BT_TRACE("FlxUIState.get: no widget named \"" + key + "\": the state has no widget container");
}
FlxUIStateHost::~FlxUIStateHost() = default;

void FlxUIStateHost::getEvent(const std::string&, const Dynamic&, const Dynamic&, const Ref<DynArray>&) {}

Dynamic FlxUIStateHost::getRequest(const std::string&, const Dynamic&, const Dynamic&, const Ref<DynArray>&) {
  return Dynamic();
}

void FlxUIStateHost::forceFocus(bool focus, IFlxUIWidget* widget) {
  if (_ui) _ui->set_focus(focus ? widget : nullptr);
}

FlxUITooltipManager* FlxUIStateHost::get_tooltips() const { return tooltips.get(); }
// Null when there is no cursor or when the sprite held is of another class.
FlxUICursor* FlxUIStateHost::get_cursor() const { return dynamic_cast<FlxUICursor*>(cursor.get()); }

void FlxUIStateHost::onCursorEvent(const std::string& code, IFlxUIWidget* target) {
  // The target is cast across from the widget interface to its object; a null target stays null.
  getEvent(code, Dynamic(dynamic_cast<Object*>(target)), Dynamic(), nullptr);
}

void FlxUIStateHost::onShowTooltip(FlxUITooltip*) {}

std::string FlxUIStateHost::getText(const std::string& flag, const std::string& context, bool safe) const {
  if (_tongue) return _tongue->get(flag, context, safe);
  if (getTextFallback) return getTextFallback(flag, context, safe);
  return flag;
}

void FlxUIStateHost::cleanup() {
  if (_ui) _ui->cleanup();
}

Ref<FlxUISprite> FlxUIStateHost::createCursor() {
  // The cursor may outlive the state (something else may hold it): its
  // callback reaches the state only while the state is there.
  Weak<FlxState> self(&hostState());
  // A raw pointer to the host, followed only after the weak reference has shown that the state
  // still exists.
  FlxUIStateHost* host = this;
  return make<FlxUICursor>([self, host](const std::string& code, IFlxUIWidget* target) {
    if (self.get()) host->onCursorEvent(code, target);
  });
}

Xml FlxUIStateHost::fetchLayout(bool secondTry) const {
  Xml doc;
  try {
    doc = U::xml(_xml_id);
    if (!doc && secondTry) doc = U::xml(_xml_id, "xml", true, "");
  } catch (const Error& e) {
    BT_TRACE("layout \"" + _xml_id + "\" cannot be read: " + e.what());
    // Back to an empty document, so callers treat a failed read like a missing one. An error in
    // the first try also ends here, without the second try.
    doc = Xml();
  }
  return doc;
}

bool FlxUIStateHost::createHost(bool copyNullFallback) {
  FlxState& state = hostState();
  Ref<FlxState> hold(&state);
  // Taken before `makeUI`, which may hand the provider to the new container.
  if (static_tongue) _tongue = static_tongue;
  if (_makeCursor) cursor = createCursor();
  makeTooltips();
  _ui = makeUI();
  state.add(_ui);
  // Set before the load, so that it is in place for texts looked up while widgets are built. With
  // `copyNullFallback`, an unset fallback is copied as well.
  if (getTextFallback || copyNullFallback) _ui->getTextFallback = getTextFallback;
  // A handler run by the load may destroy the state and clear `_ui`; this reference keeps the
  // container alive until the load returns.
  Ref<FlxUI> ui = _ui;
  // An id whose document is not found loads nothing, whereas an empty id loads an empty document.
  if (!_xml_id.empty()) {
    if (Xml doc = fetchLayout(true)) loadInto(*ui, doc);
  } else {
    loadInto(*ui, Xml());
  }
  if (destroyed) return false;
  // Done after the load, so that the cursor is given the widgets the layout created.
  if (cursor && _ui) {
    state.add(cursor);
    if (auto* c = dynamic_cast<FlxUICursor*>(cursor.get())) {
      c->addWidgetsFromUI(_ui.get());
      c->findVisibleLocation(0);
    }
  }
  if (tooltips) tooltips->init();
  // Tested once more, so that the caller also stops if the state ended during the last steps.
  return !destroyed;
}

void FlxUIStateHost::updateHost(double elapsed) {
  if (destroyed) return;
  // The local reference keeps the manager alive if its own update leads to `dropTooltips`.
  if (Ref<FlxUITooltipManager> tips = tooltips) tips->update(elapsed);
  if (destroyed) return;
  // A countdown of 1 reaches 0 in the next update and rebuilds there; a further resize before that
  // starts the count again.
  if (_reload && _reload_countdown > 0) {
    --_reload_countdown;
    if (_reload_countdown == 0) reloadUI();
  }
}

void FlxUIStateHost::resizeHost(int32_t width, int32_t height, int32_t countdown) {
  if (!reload_ui_on_resize) return;
  // The scale mode takes the new size at once, ahead of the rebuild in a later update.
  if (FlxG::get_scaleMode()) FlxG::get_scaleMode()->onMeasure(width, height);
  _reload = true;
  _reload_countdown = countdown;
}

void FlxUIStateHost::dropUI() {
  if (Ref<FlxUI> ui = std::exchange(_ui, nullptr)) {
    // Destroyed while still listed in the state; the local reference keeps the object valid for
    // the removal that follows.
    ui->destroy();
    hostState().remove(ui.get(), true);
  }
}

void FlxUIStateHost::dropCursor() {
  if (Ref<FlxUISprite> c = std::exchange(cursor, nullptr)) {
    hostState().remove(c.get(), true);
    c->destroy();
  }
}

void FlxUIStateHost::dropTooltips() {
  if (Ref<FlxUITooltipManager> tips = std::exchange(tooltips, nullptr)) tips->destroy();
}

void FlxUIStateHost::reloadHost(bool loadMissing) {
  FlxState& state = hostState();
  Ref<FlxState> hold(&state);
  // The old container is gone before the new one is made, so the two are not in the state
  // together.
  if (Ref<FlxUI> old = std::exchange(_ui, nullptr)) {
    state.remove(old.get(), true);
    old->destroy();
  }
  _ui = makeUI();
  state.add(_ui);
  Ref<FlxUI> ui = _ui;
  Xml doc = fetchLayout(false);
  // Without a document, only `loadMissing` makes the new container load an empty one.
  if (doc || loadMissing) loadInto(*ui, doc);
  if (destroyed) return;
  // Cleared at the end, which also cancels a pending countdown when the rebuild was called
  // directly.
  _reload_countdown = 0;
  _reload = false;
}

void FlxUIStateHost::loadInto(FlxUI& ui, const Xml& doc) {
  try {
    ui.load(doc);
  } catch (const Error& e) {
    BT_TRACE(std::string("layout not loaded: ") + e.what());
  }
}

// The members both UI screen classes show by name.
BT_REFLECT(FlxUIStateHost, "engine.addons.ui.FlxUIStateHost") {
  c.scriptable();
  c.field("destroyed", &FlxUIStateHost::destroyed);
  c.field("_xml_id", &FlxUIStateHost::_xml_id);
  c.field("_makeCursor", &FlxUIStateHost::_makeCursor);
  c.field("_ui", &FlxUIStateHost::_ui);
  c.field("reload_ui_on_resize", &FlxUIStateHost::reload_ui_on_resize);
  c.field("_reload", &FlxUIStateHost::_reload);
  c.field("_reload_countdown", &FlxUIStateHost::_reload_countdown);
  c.field("tooltips", &FlxUIStateHost::tooltips);
  c.field("cursor", &FlxUIStateHost::cursor);
  c.method("getText", &FlxUIStateHost::getText, defaults("ui", true));
  c.method("forceFocus", &FlxUIStateHost::forceFocus);
  c.method("onCursorEvent", &FlxUIStateHost::onCursorEvent);
  // A call by name takes whatever arguments it is given and answers null.
  c.method("onShowTooltip", [](FlxUIStateHost&, Args) -> Dynamic { return Dynamic(); });
  c.method("cleanup", &FlxUIStateHost::cleanup);
  c.implements<IFlxUIState>();
}
