/*
 * Runs a sub-state's widget tree through the shared host helpers, keeping a fixed order around the
 * base class. Creation prepares the host before the base sub-state, each update steps the base
 * before the host, and destruction drops tooltips, cursor and tree before the base goes. The two
 * make hooks supply the root container and the tooltip manager for this sub-state.
 */
#include "engine/addons/ui/FlxUISubState.h"

#include "engine/FlxG.h"
#include "engine/addons/ui/FlxUIState.h"
#include "engine/input/mouse/FlxMouse.h"
#include "runtime/Reflect.h"
#include "engine/addons/ui/FlxUISprite.h"
#include "engine/addons/ui/FlxUITooltipManager.h"

FlxUISubState::FlxUISubState(uint32_t bgColor) : FlxSubState(bgColor) {}

FlxUISubState::~FlxUISubState() = default;

Ref<FlxUI> FlxUISubState::makeUI() { return createUI(Xml(), this, nullptr, _tongue, ""); }

void FlxUISubState::makeTooltips() {
  tooltips = make<FlxUITooltipManager>(nullptr, this);
}

void FlxUISubState::create() {
  // Keeps this object alive through the base call, so that reading `destroyed` afterwards is valid
  // even if the last outside reference went meanwhile.
  Ref<FlxState> hold(this);
  if (!createHost(true)) return;
  if (FlxG::get_mouse()) FlxG::get_mouse()->set_visible(true);
  FlxSubState::create();
  if (destroyed) return;
  cleanup();
  // Any other kind of parent leaves the resize setting as it was.
  if (auto* parent = dynamic_cast<FlxUIState*>(_parentState.get())) reload_ui_on_resize = parent->reload_ui_on_resize;
}

void FlxUISubState::update(double elapsed) {
  Ref<FlxState> hold(this);
  FlxSubState::update(elapsed);
  updateHost(elapsed);
}

void FlxUISubState::destroy() {
  // Set before anything is dropped, so a `create` still running further up the stack stops at its
  // check.
  destroyed = true;
  dropTooltips();
  dropCursor();
  dropUI();
  FlxSubState::destroy();
}

void FlxUISubState::onResize(int32_t width, int32_t height) { resizeHost(width, height, 5); }

Ref<FlxUI> FlxUISubState::createUI(const Xml& data, IEventGetter* owner, FlxUI* parent, IFireTongue* tongue,
                                   const std::string& liveFilePath) {
  return FlxUI::create(data, owner, parent, tongue, liveFilePath, nullptr);
}

void FlxUISubState::reloadUI() { reloadHost(true); }

void FlxUISubState::forceScrollFactor(double x, double y) {
  if (!_ui) return;
  // The group is tested again on each pass, and members that are not sprites are skipped.
  for (int32_t i = 0; _ui->group && i < _ui->group->slotCount(); ++i)
    if (auto* s = dynamic_cast<FlxSprite*>(_ui->group->slot(i))) s->scrollFactor->set(x, y);
  _ui->scrollFactor->set(x, y);
}

BT_REFLECT(FlxUISubState, "engine.addons.ui.FlxUISubState") {
  c.scriptable();
  c.ctor<uint32_t>();
  c.method("forceScrollFactor", &FlxUISubState::forceScrollFactor);
  c.method("reloadUI", &FlxUISubState::reloadUI);
  c.implements<FlxUIStateHost>();
}
