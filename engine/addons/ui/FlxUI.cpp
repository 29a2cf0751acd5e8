#include "engine/addons/ui/FlxUI.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/FlxG.h"
#include "engine/FlxState.h"
#include "engine/FlxSubState.h"
#include "engine/addons/ui/TooltipData.h"
#include "engine/addons/ui/U.h"
#include "engine/addons/ui/UDetail.h"
#include "engine/addons/ui/interfaces/IFlxUIClickable.h"
#include "engine/system/frontEnds/BitmapFrontEnd.h"
#include "engine/text/FlxText.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"
#include "engine/addons/ui/interfaces/IFireTongue.h"
#include "engine/addons/ui/interfaces/IFlxUIState.h"
#include "runtime/Reflect.h"

FlxUI::FlxUI(IEventGetter* owner, FlxUI* parent, IFireTongue* tongue, const Variables* uiVars)
    : _ptr_tongue(tongue), _ptr(owner) {
  if (parent) setSuperIndex(parent);
  if (uiVars) _variable_index = *uiVars;
}

Ref<FlxUI> FlxUI::create(const Xml& data, IEventGetter* owner, FlxUI* parent, IFireTongue* tongue,
                         const std::string&, const Variables* uiVars) {
  auto ui = make<FlxUI>(owner, parent, tongue, uiVars);
  if (data) ui->load(data);
  return ui;
}

namespace {
// The UI state nearest the top of the open chain, held: the deepest open
// state when it is a UI state, else the nearest one under it (so a fade or
// another plain overlay on top of a UI screen does not swallow its
// widgets' events); null without a current state or a UI state in the chain.
Ref<FlxState> receiverState() {
  Ref<FlxState> s(FlxG::get_state());
  Ref<FlxState> receiver;
  std::vector<const FlxState*> seen;
  while (s) {
    for (const FlxState* v : seen)
      if (v == s.get()) return receiver;
    seen.push_back(s.get());
    if (dynamic_cast<IFlxUIState*>(s.get())) receiver = s;
    if (!s->subState) break;
    s = Ref<FlxState>(s->subState.get());
  }
  return receiver;
}
}  // namespace

IFlxUIState* FlxUI::getLeafUIState() { return dynamic_cast<IFlxUIState*>(receiverState().get()); }

void FlxUI::event(const std::string& name, const Dynamic& sender, const Dynamic& data, const Ref<DynArray>& params) {
  Ref<FlxState> receiver = receiverState();
  if (auto* ui = dynamic_cast<IFlxUIState*>(receiver.get())) ui->getEvent(name, sender, data, params);
}

Dynamic FlxUI::request(const std::string& name, const Dynamic& sender, const Dynamic& data,
                       const Ref<DynArray>& params) {
  Ref<FlxState> receiver = receiverState();
  if (auto* ui = dynamic_cast<IFlxUIState*>(receiver.get())) return ui->getRequest(name, sender, data, params);
  return Dynamic();
}

void FlxUI::forceFocus(bool focus, IFlxUIWidget* thing) {
  Ref<FlxState> receiver = receiverState();
  if (auto* ui = dynamic_cast<IFlxUIState*>(receiver.get())) ui->forceFocus(focus, thing);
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

std::string FlxUI::fontStr(const std::string& name, const std::string& style) {
  IFireTongue* tongue = __getTongue();
  return U::fontStr(tongue ? tongue->getFont(name) : name, style);
}


namespace {

FlxSprite* asSprite(IFlxUIWidget* w) { return dynamic_cast<FlxSprite*>(w); }
IFlxUIWidget* asWidget(FlxSprite* s) { return dynamic_cast<IFlxUIWidget*>(s); }

// The widget library's drop-down list, the only widget whose focus
// suppresses the others; found by name so this file needs no part of it.
bool isDropDown(const Object* o) {
  static const Class* dropDown = nullptr;
  if (!dropDown) dropDown = Reflect::resolveClass("engine.addons.ui.FlxUIDropDownMenu");
  return o && dropDown && dropDown->isInstance(o);
}

// Whether `target` is `root` or lies anywhere in `root`'s member tree.
bool inTree(const FlxSprite* root, const FlxSprite* target, int depth = 0) {
  if (root == target) return true;
  auto* g = dynamic_cast<const FlxTypedSpriteGroupBase*>(root);
  if (!g || !g->group || depth > 256) return false;
  for (int32_t i = 0; i < g->group->slotCount(); ++i)
    if (auto* s = dynamic_cast<const FlxSprite*>(g->group->slot(i)); s && inTree(s, target, depth + 1)) return true;
  return false;
}

// A destroyed sprite group has no inner group left.
bool isGone(const Object* o) {
  if (!o) return true;
  auto* g = dynamic_cast<const FlxTypedSpriteGroupBase*>(o);
  return g && !g->group;
}

}  // namespace

// Visits this container, then each parent once, until `fn` answers
// something that reads as true.
template <class F>
auto FlxUI::walkUp(F&& fn) const -> decltype(fn(this)) {
  std::vector<const FlxUI*> seen;
  for (const FlxUI* ui = this; ui; ui = ui->_superIndexUI.get()) {
    for (const FlxUI* v : seen)
      if (v == ui) return decltype(fn(this))();
    seen.push_back(ui);
    if (auto found = fn(ui)) return found;
  }
  return decltype(fn(this))();
}

void FlxUI::getEvent(const std::string& name, const Dynamic& sender, const Dynamic& data,
                     const Ref<DynArray>& params) {
  if (_passingPostLoad) return;  // a registry that leads back here
  Ref<FlxUI> self(this);         // the owner may destroy the container
  if (!_ptr) return;
  _ptr->getEvent(name, sender, data, params);
  if (name != "post_load" || !_asset_index) return;
  std::vector<Ref<FlxUI>> nested;
  for (const auto& [key, widget] : *_asset_index)
    if (auto* ui = dynamic_cast<FlxUI*>(widget.get())) nested.emplace_back(ui);
  _passingPostLoad = true;
  for (const Ref<FlxUI>& ui : nested) ui->getEvent("post_load", sender, data, nullptr);
  _passingPostLoad = false;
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

// ---- registries

void FlxUI::makeRegistries() {
  _group_index.emplace();
  _asset_index.emplace();
  _tag_index.emplace();
  _definition_index.emplace();
  _mode_index.emplace();
  if (!_variable_index) _variable_index.emplace();
}

bool FlxUI::addAsset(IFlxUIWidget* asset, const std::string& key, const std::string& groupName, bool recursive) {
  Ref<FlxSprite> sprite(asSprite(asset));
  if (!sprite) return false;
  if (!_asset_index) makeRegistries();
  if (_asset_index->count(key)) return false;
  FlxUIGroup* group = groupName.empty() ? nullptr : getGroup(groupName, recursive);
  FlxUIGroup* into = group ? group : this;
  // A widget that holds the group it would join would make the tree a loop.
  if (inTree(sprite.get(), into)) {
    BT_TRACE("FlxUI.addAsset: \"" + key + "\" holds the group it would be added to; not added");
    return false;
  }
  into->add(sprite);
  (*_asset_index)[key] = sprite;
  return true;
}

IFlxUIWidget* FlxUI::getAsset(const std::string& key, bool recursive) const {
  if (!recursive) {
    if (!_asset_index) return nullptr;
    auto it = _asset_index->find(key);
    return it == _asset_index->end() ? nullptr : asWidget(it->second.get());
  }
  return walkUp([&](const FlxUI* ui) { return ui->getAsset(key, false); });
}

Object* FlxUI::getAssetOf(const std::string& key, const Class& cls, bool recursive) const {
  IFlxUIWidget* widget = getAsset(key, recursive);
  if (!widget) {
    BT_TRACE("FlxUI.get: no widget named \"" + key + "\"");
    return nullptr;
  }
  Object* object = dynamic_cast<Object*>(widget);
  if (!object || !cls.isInstance(object)) {
    const Class* found = object ? object->getClass() : nullptr;
    BT_TRACE("FlxUI.get: the widget named \"" + key + "\" is a " +
             std::string(found ? found->shortName() : std::string_view("widget")) + ", not a " +
             std::string(cls.shortName()));
    return nullptr;
  }
  return object;
}

bool FlxUI::hasAsset(const std::string& key, bool recursive) const {
  return walkUp([&](const FlxUI* ui) {
    return ui->_asset_index && ui->_asset_index->count(key) && (recursive || ui == this);
  });
}

FlxUIGroup* FlxUI::getGroup(const std::string& key, bool recursive) const {
  return walkUp([&](const FlxUI* ui) -> FlxUIGroup* {
    if (!recursive && ui != this) return nullptr;
    if (!ui->_group_index) return nullptr;
    auto it = ui->_group_index->find(key);
    return it == ui->_group_index->end() ? nullptr : it->second.get();
  });
}

FlxUIGroup* FlxUI::getAssetGroup(const std::string& key, IFlxUIWidget* thing) const {
  if (!thing && !key.empty()) thing = getAsset(key, true);
  FlxSprite* sprite = asSprite(thing);
  if (!sprite || !_group_index) return nullptr;
  for (const auto& [name, group] : *_group_index)
    if (group && group->hasThis(sprite)) return group.get();
  return nullptr;
}

std::vector<IFlxUIWidget*> FlxUI::getAllAssets() const {
  std::vector<IFlxUIWidget*> all;
  for (const std::string& key : getAssetKeys()) all.push_back(getAsset(key, true));
  return all;
}

std::vector<std::string> FlxUI::getAssetKeys() const {
  std::vector<std::string> keys;
  if (_asset_index)
    for (const auto& [key, widget] : *_asset_index) keys.push_back(key);
  return keys;
}

std::optional<std::vector<IFlxUIWidget*>> FlxUI::getAssetsWithTag(const std::string& tag) const {
  if (!_tag_index) return std::nullopt;
  auto it = _tag_index->find(tag);
  if (it == _tag_index->end() || it->second.empty()) return std::nullopt;
  std::vector<IFlxUIWidget*> found;
  for (const std::string& key : it->second)
    if (IFlxUIWidget* w = getAsset(key, true)) found.push_back(w);
  return found;
}

void FlxUI::_addTags(const std::vector<std::string>& tags, const std::string& key) {
  if (!_tag_index) makeRegistries();
  for (const std::string& tag : tags) {
    std::vector<std::string>& keys = (*_tag_index)[tag];
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
  }
}

FlxText* FlxUI::getFlxText(const std::string& key, bool recursive) const {
  return dynamic_cast<FlxText*>(getAsset(key, recursive));
}

Ref<FlxSprite> FlxUI::removeAsset(const std::string& key, bool destroy) {
  Ref<FlxSprite> widget(asSprite(getAsset(key, false)));
  if (!widget) return nullptr;
  replaceInGroup(widget.get(), nullptr, true);
  _asset_index->erase(key);
  if (!destroy) return widget;
  widget->destroy();
  return nullptr;
}

Ref<FlxSprite> FlxUI::replaceAsset(const std::string& key, IFlxUIWidget* replace, bool centerX, bool centerY,
                                   bool destroyOld) {
  IFlxUIWidget* oldWidget = getAsset(key, false);
  Ref<FlxSprite> old(asSprite(oldWidget));
  Ref<FlxSprite> sprite(asSprite(replace));
  if (!old || !sprite) return nullptr;
  replace->set_x(centerX ? oldWidget->get_x() + (oldWidget->get_width() - replace->get_width()) * 0.5
                         : oldWidget->get_x());
  replace->set_y(centerY ? oldWidget->get_y() + (oldWidget->get_height() - replace->get_height()) * 0.5
                         : oldWidget->get_y());
  replaceInGroup(old.get(), sprite, false);
  _asset_index->erase(key);
  (*_asset_index)[key] = sprite;
  if (!destroyOld) return old;
  old->destroy();
  return nullptr;
}

void FlxUI::replaceInGroup(FlxSprite* widget, const Ref<FlxSprite>& replacement, bool splice) {
  auto swap = [&](FlxUIGroup* g) {
    if (!g || !g->hasThis(widget)) return false;
    if (replacement) {
      g->replace(widget, replacement);
    } else {
      g->remove(widget, splice);
    }
    return true;
  };
  if (_group_index)
    for (const auto& [name, group] : *_group_index)
      if (swap(group.get())) return;
  swap(this);
}

namespace {
void showSprite(FlxSprite* s, bool visible, std::optional<bool> active) {
  if (!s) return;
  s->set_visible(visible);
  if (active) s->set_active(*active);
}
}  // namespace

void FlxUI::showAsset(const std::string& key, bool visible, std::optional<bool> active) {
  showSprite(asSprite(getAsset(key, false)), visible, active.value_or(visible));
}

void FlxUI::showGroup(const std::string& key, bool visible, std::optional<bool> active) {
  showSprite(getGroup(key, false), visible, active.value_or(visible));
}

void FlxUI::showThing(const std::string& id, bool visible, std::optional<bool> active) {
  auto one = [&](const std::string& name) {
    FlxSprite* s = asSprite(getAsset(name, true));
    showSprite(s ? s : getGroup(name, true), visible, active);
  };
  if (id.find(',') != std::string::npos) {
    for (const std::string& part : u_detail::split(id, ",")) one(part);
  } else if (id == "*") {
    for (const std::string& key : getAssetKeys())
      if (key != "*") one(key);
  } else {
    one(id);
  }
}

bool FlxUI::toggleShow(const std::string& key) {
  FlxSprite* s = asSprite(getAsset(key, false));
  if (!s) s = getGroup(key, false);
  if (!s) return false;
  return s->set_visible(!s->get_visible());
}

void FlxUI::sendToFront(const std::string& name, bool recursive) {
  if (IFlxUIWidget* w = getAsset(name, recursive)) _sendTo(w, 1);
}

void FlxUI::sendToBack(const std::string& name, bool recursive) {
  if (IFlxUIWidget* w = getAsset(name, recursive)) _sendTo(w, -1);
}

void FlxUI::_sendTo(IFlxUIWidget* thing, int32_t dir) {
  Ref<FlxSprite> sprite(asSprite(thing));
  if (!sprite || (dir != 1 && dir != -1)) return;
  FlxUIGroup* group = getAssetGroup("", thing);
  if (!group) group = hasThis(sprite.get()) ? this : nullptr;
  if (!group) return;
  group->remove(sprite.get(), true);
  if (dir == -1) {
    group->insert(0, sprite);
  } else {
    group->add(sprite);
  }
}

// ---- variables

std::optional<std::string> FlxUI::getVariable(const std::string& key, bool recursive) const {
  return walkUp([&](const FlxUI* ui) -> std::optional<std::string> {
    if (!recursive && ui != this) return std::nullopt;
    if (!ui->_variable_index) return std::nullopt;
    auto it = ui->_variable_index->find(key);
    if (it == ui->_variable_index->end()) return std::nullopt;
    return it->second;
  });
}

void FlxUI::setVariable(const std::string& key, const std::string& value) {
  if (!_variable_index) _variable_index.emplace();
  (*_variable_index)[key] = value;
}

// ---- texts

std::string FlxUI::getText(const std::string& flag, const std::string& context, bool safe,
                           const std::string& code) const {
  if (_ptr_tongue) return formatFromCode(_ptr_tongue->get(flag, context, safe), code);
  if (getTextFallback) return formatFromCode(getTextFallback(flag, context, safe), code);
  return flag;
}

std::string FlxUI::formatFromCode(const std::string& text, const std::string& code) {
  return U::strCase(text, code);
}

// ---- nesting

void FlxUI::setSuperIndex(FlxUI* parent) {
  for (FlxUI* ui = parent; ui; ui = ui->_superIndexUI.get())
    if (ui == this) {
      BT_TRACE("FlxUI.setSuperIndex: a container cannot be its own parent; parent unchanged");
      return;
    }
  _superIndexUI = parent;
}

Ref<FlxUI> FlxUI::createUI(const Xml& data) {
  return create(data, this, this, _ptr_tongue, liveFilePath.value_or(""), nullptr);
}

// ---- focus

IFlxUIWidget* FlxUI::get_focus() const {
  Object* o = _focus.get();
  return isGone(o) ? nullptr : dynamic_cast<IFlxUIWidget*>(o);
}

IFlxUIWidget* FlxUI::set_focus(IFlxUIWidget* widget) {
  if (IFlxUIWidget* old = get_focus()) {
    onFocusLost(old);
  } else if (_suppressing) {
    releaseSuppression();
  }
  _focus = dynamic_cast<Object*>(widget);
  if (widget) onFocus(widget);
  return widget;
}

void FlxUI::onFocus(IFlxUIWidget* widget) {
  if (!isDropDown(dynamic_cast<Object*>(widget))) return;
  _suppressing = true;
  forEachMember([&](FlxSprite* member) { setWidgetSuppression(member, widget, true); });
}

void FlxUI::onFocusLost(IFlxUIWidget* widget) {
  if (isDropDown(dynamic_cast<Object*>(widget))) releaseSuppression();
}

void FlxUI::releaseSuppression() {
  _suppressing = false;
  forEachMember([&](FlxSprite* member) { setWidgetSuppression(member, nullptr, false); });
}

void FlxUI::setWidgetSuppression(FlxSprite* asset, IFlxUIWidget* butNotThisOne, bool suppressed) {
  if (!asset) return;
  if (auto* clickable = dynamic_cast<IFlxUIClickable*>(asset)) {
    const bool spared = isDropDown(asset) && asWidget(asset) == butNotThisOne && butNotThisOne;
    if (!spared) clickable->set_skipButtonUpdate(suppressed);
    return;
  }
  if (auto* group = dynamic_cast<FlxUIGroup*>(asset)) {
    std::vector<Ref<FlxSprite>> members;
    for (int32_t i = 0; group->group && i < group->group->slotCount(); ++i)
      if (auto* s = dynamic_cast<FlxSprite*>(group->group->slot(i))) members.emplace_back(s);
    for (const Ref<FlxSprite>& m : members) setWidgetSuppression(m.get(), butNotThisOne, suppressed);
  }
}

// ---- localisation provider

IFireTongue* FlxUI::set_tongue(IFireTongue* tongue) {
  _ptr_tongue = tongue;
  std::function<void(FlxUIGroup*)> walk = [&](FlxUIGroup* g) {
    for (int32_t i = 0; g->group && i < g->group->slotCount(); ++i) {
      FlxBasic* m = g->group->slot(i);
      if (auto* ui = dynamic_cast<FlxUI*>(m)) {
        if (ui != this) ui->set_tongue(tongue);
      } else if (auto* sub = dynamic_cast<FlxUIGroup*>(m)) {
        walk(sub);
      }
    }
  };
  walk(this);
  return tongue;
}

// ---- clean-up

void FlxUI::addToCleanup(const std::string& key) {
  if (_assetsToCleanUp && std::find(_assetsToCleanUp->begin(), _assetsToCleanUp->end(), key) == _assetsToCleanUp->end())
    _assetsToCleanUp->push_back(key);
}

void FlxUI::addToScaledAssets(const std::string& key) {
  if (_scaledAssets && std::find(_scaledAssets->begin(), _scaledAssets->end(), key) == _scaledAssets->end())
    _scaledAssets->push_back(key);
}

void FlxUI::cleanup() {
  if (_assetsToCleanUp && FlxG::bitmap)
    for (const std::string& key : *_assetsToCleanUp) FlxG::bitmap->removeByKey(&key);
  _assetsToCleanUp.reset();
  _scaledAssets.reset();
}

// ---- helpers of the layout reader

double FlxUI::doRound(double value, Rounding round) {
  switch (round) {
    case Rounding::Floor:
      return std::floor(value);
    case Rounding::Ceil:
      return std::ceil(value);
    case Rounding::Round:
      return std::floor(value + 0.5);
    case Rounding::None:
      break;
  }
  return value;
}

int32_t FlxUI::thisWidth() const { return FlxG::width; }
int32_t FlxUI::thisHeight() const { return FlxG::height; }

IFlxUIWidget* FlxUI::_center(IFlxUIWidget* thing, bool centerX, bool centerY) {
  if (!thing) return nullptr;
  if (centerX) thing->set_x((FlxG::width - thing->get_width()) * 0.5);
  if (centerY) thing->set_y((FlxG::height - thing->get_height()) * 0.5);
  return thing;
}

void FlxUI::_delta(IFlxUIWidget* thing, double dx, double dy) {
  if (!thing) return;
  thing->set_x(thing->get_x() + dx);
  thing->set_y(thing->get_y() + dy);
}

// ---- loading without a document

FlxUI::LoadScope::LoadScope(FlxUI& u) : ui(&u), was(u._loading) {
  u._loading = true;
  u._pixelsUsed = 0;
  u._budgetRefusals = 0;
  u._elementsLoaded = 0;
  u._layoutsMade = 0;
}

FlxUI::LoadScope::~LoadScope() { ui->_loading = was; }

void FlxUI::load(const Xml& data) {
  makeRegistries();
  if (!data) {
    _onFinishLoad();
    return;
  }
  LoadScope scope(*this);
  _loadDocument(data);
}


void FlxUI::_onFinishLoad() {
  Ref<FlxUI> self(this);
  getEvent("finish_load", Dynamic(Ref<Object>(this)), Dynamic(), nullptr);
}

Xml FlxUI::getDefinition(const std::string& key, bool recursive) const {
  Xml found = walkUp([&](const FlxUI* ui) -> Xml {
    if (!recursive && ui != this) return Xml();
    if (!ui->_definition_index) return Xml();
    auto it = ui->_definition_index->find(key);
    return it == ui->_definition_index->end() ? Xml() : it->second;
  });
  if (!found && key.find("include:") == std::string::npos) return getDefinition("include:" + key, recursive);
  return found;
}

// ---- life cycle

void FlxUI::update(double elapsed) {
  if (_suppressing && !get_focus()) releaseSuppression();  // the drop-down went away while open
  if (do_safe_input_delay) {
    _safe_input_delay_elapsed += FlxG::elapsed;
    if (_safe_input_delay_elapsed <= safe_input_delay_time) return;
    do_safe_input_delay = false;
  }
  FlxUIGroup::update(elapsed);
}

void FlxUI::destroy() {
  if (_tag_index)
    for (auto& [tag, keys] : *_tag_index) keys.clear();
  _group_index.reset();
  _asset_index.reset();
  _tag_index.reset();
  _definition_index.reset();
  _variable_index.reset();
  _mode_index.reset();
  _ptr = nullptr;
  _superIndexUI = nullptr;
  _ptr_tongue = nullptr;
  cursorLists.reset();
  _failure_checks.reset();
  _assetsToCleanUp.reset();
  _scaledAssets.reset();
  FlxUIGroup::destroy();
}

namespace {
Dynamic widgetValue(IFlxUIWidget* w) { return Dynamic(dynamic_cast<Object*>(w)); }
}  // namespace

BT_REFLECT(FlxUI, "engine.addons.ui.FlxUI") {
  c.scriptable();
  c.ctor<>();
  c.staticMethod("event", &FlxUI::event, defaults(nullptr));
  c.staticMethod("request", &FlxUI::request, defaults(nullptr));
  c.staticMethod("forceFocus", &FlxUI::forceFocus);
  c.staticMethod("font", &FlxUI::font, defaults(".ttf"));
  c.staticMethod("fontSize", &FlxUI::fontSize);
  c.staticMethod("doRound", &FlxUI::doRound);
  c.property("isRoot", &FlxUI::get_isRoot);
  c.field("do_safe_input_delay", &FlxUI::do_safe_input_delay);
  c.field("safe_input_delay_time", &FlxUI::safe_input_delay_time);
  c.field("failed", &FlxUI::failed);
  c.field("failed_by", &FlxUI::failed_by);
  c.field("_postLoaded", &FlxUI::_postLoaded);
  c.field("_pointX", &FlxUI::_pointX);
  c.field("_pointY", &FlxUI::_pointY);
  c.field("_safe_input_delay_elapsed", &FlxUI::_safe_input_delay_elapsed);
  c.property("focus", [](FlxUI& ui) { return widgetValue(ui.get_focus()); },
             [](FlxUI& ui, const Dynamic& v) { ui.set_focus(dynamic_cast<IFlxUIWidget*>(v.object())); });
  c.method("addAsset", &FlxUI::addAsset, defaults("", false));
  c.method("getAsset", &FlxUI::getAsset, defaults(true));
  c.method("hasAsset", &FlxUI::hasAsset, defaults(true));
  c.method("getGroup", &FlxUI::getGroup, defaults(true));
  c.method("removeAsset", &FlxUI::removeAsset, defaults(true));
  c.method("showAsset", &FlxUI::showAsset, defaults(std::nullopt));
  c.method("showGroup", &FlxUI::showGroup, defaults(std::nullopt));
  c.method("showThing", &FlxUI::showThing, defaults(true, std::nullopt));
  c.method("toggleShow", &FlxUI::toggleShow);
  c.method("sendToFront", &FlxUI::sendToFront, defaults(true));
  c.method("sendToBack", &FlxUI::sendToBack, defaults(true));
  c.method("getVariable", &FlxUI::getVariable, defaults(true));
  c.method("setVariable", &FlxUI::setVariable);
  c.method("getText", &FlxUI::getText, defaults("data", true, ""));
  // The tooltip manager reads the "default:tooltip" definition through this
  // (a null node: the definition alone); a text is read as an element.
  c.method("_loadTooltipData", [](FlxUI& ui, Args a) -> Dynamic {
    Xml node;
    if (!a.empty() && a[0].isString()) node = Xml::parse(a[0].asString()).firstElement();
    return Dynamic(Ref<Object>(ui._loadTooltipData(node)));
  });
  c.method("addToCleanup", &FlxUI::addToCleanup);
  c.method("addToScaledAssets", &FlxUI::addToScaledAssets);
  c.method("cleanup", &FlxUI::cleanup);
  c.method("thisWidth", &FlxUI::thisWidth);
  c.method("thisHeight", &FlxUI::thisHeight);
  c.implements<IEventGetter>();
}
