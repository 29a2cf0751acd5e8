/*
 * Ties the shared host steps to the life cycle of a transitionable state, with the host's work
 * placed before or after the base class's as each step needs. Layout variables set while there is
 * no root container wait in `_ui_vars` until `createUI` passes them on and drops them. Opening and
 * closing a sub-state also hides and restores the cursor.
 */
#include "engine/addons/ui/FlxUIState.h"

#include "engine/FlxSubState.h"
#include "engine/addons/transition/TransitionData.h"
#include "engine/addons/ui/interfaces/IFireTongue.h"
#include "runtime/Reflect.h"
#include "engine/addons/ui/FlxUISprite.h"
#include "engine/addons/ui/FlxUITooltipManager.h"

FlxUIState::FlxUIState() : FlxUIState(nullptr, nullptr) {}

FlxUIState::FlxUIState(Ref<TransitionData> transIn, Ref<TransitionData> transOut)
    : FlxTransitionableState(std::move(transIn), std::move(transOut)) {}

FlxUIState::~FlxUIState() = default;

// Made with an empty document; the host loads the real one once the container is stored and added
// to the state.
Ref<FlxUI> FlxUIState::makeUI() { return createUI(Xml(), this, nullptr, _tongue, ""); }

void FlxUIState::makeTooltips() {
  tooltips = make<FlxUITooltipManager>(this, nullptr);
}

void FlxUIState::create() {
  // Keeps the state alive until this call returns, even if an event handler lets go of it.
  Ref<FlxState> hold(this);
  // False means the state was destroyed while loading, so neither the base create nor the clean-up
  // may run.
  if (!createHost(false)) return;
  FlxTransitionableState::create();
  if (destroyed) return;
  cleanup();
}

void FlxUIState::update(double elapsed) {
  Ref<FlxState> hold(this);
  FlxTransitionableState::update(elapsed);
  updateHost(elapsed);
}

void FlxUIState::destroy() {
  // Set first so that code reached from the drops sees the state as ending. The base destroy comes
  // last because the drops still remove their objects from this state.
  destroyed = true;
  dropCursor();
  dropUI();
  dropTooltips();
  FlxTransitionableState::destroy();
}

void FlxUIState::openSubState(Ref<FlxSubState> subState) {
  // Only a visible cursor is marked as hidden here, so closing the sub-state does not reveal one
  // that was already hidden.
  if (cursor && hideCursorOnSubstate && cursor->get_visible()) {
    _cursorHidden = true;
    cursor->set_visible(false);
  }
  FlxTransitionableState::openSubState(std::move(subState));
}

void FlxUIState::closeSubState() {
  if (cursor && hideCursorOnSubstate && _cursorHidden) {
    _cursorHidden = false;
    cursor->set_visible(true);
  }
  FlxTransitionableState::closeSubState();
}

void FlxUIState::onResize(int32_t width, int32_t height) { resizeHost(width, height, 1); }

Ref<FlxUI> FlxUIState::createUI(const Xml& data, IEventGetter* owner, FlxUI* parent, IFireTongue* tongue,
                                const std::string& liveFilePath) {
  // Points into `_ui_vars`, so the reset has to wait until the container has been created.
  const FlxUI::Variables* vars = _ui_vars ? &*_ui_vars : nullptr;
  Ref<FlxUI> ui = FlxUI::create(data, owner, parent, tongue, liveFilePath, vars);
  _cleanupUIVars();
  return ui;
}

void FlxUIState::_cleanupUIVars() { _ui_vars.reset(); }

void FlxUIState::loadUIFromData(const Xml& data) {
  if (_ui) _ui->load(data);
}

void FlxUIState::setUIVariable(const std::string& key, const std::string& value) {
  if (_ui) {
    _ui->setVariable(key, value);
    return;
  }
  if (!_ui_vars) _ui_vars.emplace();
  (*_ui_vars)[key] = value;
}

// False: when no document is found, the new container stays without a load.
void FlxUIState::reloadUI() { reloadHost(false); }

BT_REFLECT(FlxUIState, "engine.addons.ui.FlxUIState") {
  c.scriptable();
  c.factory([](Args a) {
    Ref<TransitionData> in, out;
    if (a.size() > 0) fromDynamic(a[0], in);
    if (a.size() > 1) fromDynamic(a[1], out);
    return make<FlxUIState>(in, out);
  });
  c.field("hideCursorOnSubstate", &FlxUIState::hideCursorOnSubstate);
  c.field("_cursorHidden", &FlxUIState::_cursorHidden);
  c.method("setUIVariable", &FlxUIState::setUIVariable);
  c.method("reloadUI", &FlxUIState::reloadUI);
  c.implements<FlxUIStateHost>();
}
