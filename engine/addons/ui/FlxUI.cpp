#include "engine/addons/ui/FlxUI.h"

#include <vector>

#include "engine/FlxG.h"
#include "engine/FlxState.h"
#include "engine/FlxSubState.h"
#include "engine/addons/ui/U.h"
#include "engine/addons/ui/interfaces/IFireTongue.h"
#include "engine/addons/ui/interfaces/IFlxUIState.h"
#include "runtime/Reflect.h"

FlxUI::FlxUI(IEventGetter* owner, FlxUI* parent, IFireTongue* tongue)
    : _ptr_tongue(tongue), _ptr(owner), _superIndexUI(parent) {}

namespace {
// The deepest open state, held; null without a current state.
Ref<FlxState> leafState() {
  Ref<FlxState> s(FlxG::get_state());
  std::vector<const FlxState*> seen;
  while (s && s->subState) {
    seen.push_back(s.get());
    FlxState* next = s->subState.get();
    for (const FlxState* v : seen)
      if (v == next) return s;
    s = Ref<FlxState>(next);
  }
  return s;
}
}  // namespace

IFlxUIState* FlxUI::getLeafUIState() { return dynamic_cast<IFlxUIState*>(leafState().get()); }

void FlxUI::event(const std::string& name, const Dynamic& sender, const Dynamic& data, const Ref<DynArray>& params) {
  Ref<FlxState> leaf = leafState();
  if (auto* ui = dynamic_cast<IFlxUIState*>(leaf.get())) ui->getEvent(name, sender, data, params);
}

Dynamic FlxUI::request(const std::string& name, const Dynamic& sender, const Dynamic& data,
                       const Ref<DynArray>& params) {
  Ref<FlxState> leaf = leafState();
  if (auto* ui = dynamic_cast<IFlxUIState*>(leaf.get())) return ui->getRequest(name, sender, data, params);
  return Dynamic();
}

void FlxUI::forceFocus(bool focus, IFlxUIWidget* thing) {
  Ref<FlxState> leaf = leafState();
  if (auto* ui = dynamic_cast<IFlxUIState*>(leaf.get())) ui->forceFocus(focus, thing);
}

IFireTongue* FlxUI::__getTongue() {
  IFlxUIState* ui = getLeafUIState();
  return ui ? ui->_tongue : nullptr;
}

std::string FlxUI::font(const std::string& name, const std::string& style, const std::string& extension) {
  IFireTongue* tongue = __getTongue();
  return U::font(tongue ? tongue->getFont(name) : name, style, extension);
}

int32_t FlxUI::fontSize(const std::string& name, int32_t size) {
  IFireTongue* tongue = __getTongue();
  return tongue ? tongue->getFontSize(name, size) : size;
}

void FlxUI::getEvent(const std::string& name, const Dynamic& sender, const Dynamic& data,
                     const Ref<DynArray>& params) {
  if (_ptr) _ptr->getEvent(name, sender, data, params);
}

Dynamic FlxUI::getRequest(const std::string& name, const Dynamic& sender, const Dynamic& data,
                          const Ref<DynArray>& params) {
  return _ptr ? _ptr->getRequest(name, sender, data, params) : Dynamic();
}

bool FlxUI::get_isRoot() const {
  if (!_ptr) return false;
  IFlxUIState* leaf = getLeafUIState();
  return leaf && static_cast<IEventGetter*>(leaf) == _ptr;
}

IFlxUIWidget* FlxUI::get_focus() const { return dynamic_cast<IFlxUIWidget*>(_focus.get()); }

IFlxUIWidget* FlxUI::set_focus(IFlxUIWidget* widget) {
  if (IFlxUIWidget* old = get_focus()) onFocusLost(old);
  _focus = dynamic_cast<Object*>(widget);
  if (widget) onFocus(widget);
  return widget;
}

// Only the library's drop-down list takes part in focus (it suppresses the
// other widgets while it is open); it hooks in here when it exists.
void FlxUI::onFocus(IFlxUIWidget*) {}
void FlxUI::onFocusLost(IFlxUIWidget*) {}

void FlxUI::destroy() {
  _ptr = nullptr;
  _superIndexUI = nullptr;
  _focus = nullptr;
  FlxUIGroup::destroy();
}

namespace {
Dynamic relayArgs(Args a, size_t i) { return a.size() > i ? a[i] : Dynamic(); }
}  // namespace

BT_REFLECT(FlxUI, "engine.addons.ui.FlxUI") {
  c.ctor<>();
  c.staticMethod("event", [](Args a) -> Dynamic {
    FlxUI::event(argOr(a, 0, std::string()), relayArgs(a, 1), relayArgs(a, 2), argOr(a, 3, Ref<DynArray>()));
    return Dynamic();
  });
  c.staticMethod("request", [](Args a) -> Dynamic {
    return FlxUI::request(argOr(a, 0, std::string()), relayArgs(a, 1), relayArgs(a, 2),
                          argOr(a, 3, Ref<DynArray>()));
  });
  c.staticMethod("font", [](Args a) -> Dynamic {
    return Dynamic(FlxUI::font(argOr(a, 0, std::string()), argOr(a, 1, std::string()),
                               argOr(a, 2, std::string(".ttf"))));
  });
  c.staticMethod("fontSize", &FlxUI::fontSize);
  c.property("isRoot", &FlxUI::get_isRoot);
  c.implements<IEventGetter>();
}
