// Layout documents, the two passes: the document steps (screen region,
// injections, includes, definitions, defaults, variables, modes, groups),
// the load pass that builds and registers each element's widget and the
// post-load pass that sizes, places and stacks them once all exist.
//
// Documents are outside input. An `<inject>` whose document cannot be read
// is dropped with a diagnostic; injections stop after kMaxInjections
// expansions or kMaxInjectedElements inserted elements (documents that
// inject themselves or each other), includes after kMaxIncludes, both with
// one diagnostic; nested layouts stop at FlxUI::kMaxNesting containers;
// `<load_if>` blocks nest to kMaxBlockDepth levels, deeper blocks are
// skipped with a diagnostic instead of exhausting the stack. Every bitmap
// an element asks for is charged to the load's pixel budget first
// (`_claimPixels`). The element being loaded is held by a handle, so a
// widget that loading replaces in the registry stays alive while it is
// placed.
#include <algorithm>
#include <cmath>

#include "engine/FlxG.h"
#include "engine/addons/ui/FlxUI.h"
#include "engine/addons/ui/FlxUI9SliceSprite.h"
#include "engine/addons/ui/FlxUILoadDetail.h"
#include "engine/addons/ui/FlxUISprite.h"
#include "engine/addons/ui/FlxUIText.h"
#include "engine/addons/ui/U.h"
#include "engine/addons/ui/UDetail.h"
#include "engine/addons/ui/interfaces/IResizable.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"

using u_detail::lower;

namespace {

constexpr int kMaxInjections = 64;
constexpr size_t kMaxInjectedElements = 4096;
constexpr size_t kMaxIncludes = 64;
constexpr int kMaxBlockDepth = 64;
// Refusals of the pixel budget reported per load; the rest are counted only.
constexpr int kBudgetReports = 5;
// Elements loaded and layouts nested by one load, its nested layouts
// included: a document whose nested layouts each inject it again would
// otherwise grow without bound, branching at every level.
constexpr int kMaxElements = 20000;
constexpr int kMaxLayouts = 64;

FlxSprite* spriteOf(IFlxUIWidget* widget) { return dynamic_cast<FlxSprite*>(widget); }

// The element carries placement of its own (offsets, centring, an anchor).
bool placesItsWidget(const Xml& node) {
  for (const char* a : {"x", "y", "center_x", "center_y", "center_on", "center_on_x", "center_on_y"})
    if (node.has(a)) return true;
  return node.element("anchor").valid();
}

bool isElement(const Xml& node) { return node.valid() && node.isElement(); }

std::string kindName(const Xml& node) {
  switch (node.kind()) {
    case Xml::Kind::Null: return "null";
    case Xml::Kind::Document: return "Document";
    case Xml::Kind::Element: return "Element";
    case Xml::Kind::Text: return "PCData";
    case Xml::Kind::CData: return "CData";
    case Xml::Kind::Comment: return "Comment";
    case Xml::Kind::ProcessingInstruction: return "ProcessingInstruction";
    case Xml::Kind::Declaration: return "Declaration";
    case Xml::Kind::DocType: return "DocType";
  }
  return "unknown";
}

// The element children of `root` named `tag` (exact name), in order.
std::vector<Xml> childrenNamed(const Xml& root, std::string_view tag) { return root.elements(tag); }

// Expands `<inject>` children in place until none is left. Every `<inject>`
// taken leaves the document, so the loop ends: one whose document cannot be
// read is dropped, and once the bounds are reached the rest are dropped.
void expandInjections(Xml root) {
  int done = 0;
  size_t inserted = 0;
  bool bounded = false;
  for (Xml inject = root.element("inject"); inject.valid(); inject = root.element("inject")) {
    const std::string id = U::xml_name(inject);
    Xml source;
    if (done < kMaxInjections && inserted < kMaxInjectedElements) {
      try {
        source = U::xml(id, "xml");
      } catch (const Error& e) {
        BT_TRACE("FlxUI: injected document \"" + id + "\" not read: " + e.what());
      }
      if (!source.valid()) BT_TRACE("FlxUI: document to inject \"" + id + "\" not found; the <inject> is dropped");
    } else if (!bounded) {
      bounded = true;
      BT_TRACE("FlxUI: injections go on past " + std::to_string(kMaxInjections) + " documents or " +
               std::to_string(kMaxInjectedElements) +
               " elements (a document that injects itself?); the remaining <inject> elements are dropped");
    }
    ++done;
    std::vector<Xml> siblings = root.children();
    size_t index = 0;
    while (index < siblings.size() && !(siblings[index] == inject)) ++index;
    if (source.valid()) {
      size_t at = index;
      for (const Xml& e : source.elements()) {
        root.insertChild(e, at++);
        ++inserted;
      }
    }
    root.removeChild(inject);
  }
}

}  // namespace

void FlxUI::_loadDocument(const Xml& data) {
  Ref<FlxUI> self(this);
  // 3. The screen region of a root container.
  if (!_superIndexUI.get()) {
    // The region class is found by name: formulas fall back to the game's
    // size while no region answers for "screen".
    Ref<FlxSprite> region;
    if (const Class* regionClass = Class::byName("engine.addons.ui.FlxUIRegion")) {
      Dynamic args[] = {Dynamic(0.0), Dynamic(0.0), Dynamic(double(FlxG::width)), Dynamic(double(FlxG::height))};
      region = Ref<FlxSprite>(dynamic_cast<FlxSprite*>(regionClass->create(args).get()));
    }
    if (auto* screen = dynamic_cast<IFlxUIWidget*>(region.get())) {
      screen->name = "screen";
      addAsset(screen, "screen");
      Xml over = data.element("screen_override");
      if (over.valid() && _loadTest(over)) {
        _loadPosition(over, screen);
        screen->set_width(_loadWidth(over, FlxG::width));
        screen->set_height(_loadHeight(over, FlxG::height));
      }
    }
  }
  // 4. - 5.
  _data = data;
  expandInjections(data);

  // 6. Includes (their own includes are not followed).
  std::vector<Xml> includes = childrenNamed(data, "include");
  if (includes.size() > kMaxIncludes) {
    BT_TRACE("FlxUI: more than " + std::to_string(kMaxIncludes) + " <include> elements; the rest are not read");
    includes.resize(kMaxIncludes);
  }
  for (const Xml& include : includes) {
    const std::string id = U::xml_name(include);
    Xml doc;
    try {
      doc = U::xml(id);
    } catch (const Error& e) {
      BT_TRACE("FlxUI: included document \"" + id + "\" not read: " + e.what());
    }
    if (!doc.valid()) {
      BT_TRACE("FlxUI: document to include \"" + id + "\" not found");
      continue;
    }
    for (Xml def : childrenNamed(doc, "definition")) {
      const std::string name = U::xml_name(def);
      (*_definition_index)["include:" + name] = U::unparentXML(def);
    }
    if (doc.element("point_size").valid()) _loadPointSize(doc);
    for (Xml def : childrenNamed(doc, "default"))
      if (_loadTest(def)) (*_definition_index)["default:" + U::xml_name(def)] = U::unparentXML(def);
  }
  // 7.
  if (data.element("point_size").valid()) _loadPointSize(data);
  // 8. - 9.
  for (Xml def : childrenNamed(data, "definition")) {
    const std::string name = U::xml_name(def);
    if (!_loadTest(def) || u_detail::contains(name, "default:") || u_detail::contains(name, "include:")) continue;
    (*_definition_index)[name] = U::unparentXML(def);
  }
  for (Xml def : childrenNamed(data, "default"))
    if (_loadTest(def)) (*_definition_index)["default:" + U::xml_name(def)] = U::unparentXML(def);
  // 10.
  for (const Xml& var : childrenNamed(data, "variable")) {
    if (!_loadTest(var)) continue;
    const std::string name = U::xml_name(var);
    if (!name.empty()) setVariable(name, U::xml_str(var, "value"));
  }
  // 11. A mode without conditional sections leaves the document. Modes
  // marked "is_default" are remembered here, so that the post-load pass
  // applies them although most of them are no longer in the document.
  std::vector<std::string> defaultModes;
  for (Xml mode : childrenNamed(data, "mode")) {
    if (!_loadTest(mode)) continue;
    const std::string name = U::xml_name(mode);
    if (U::xml_bool(mode, "is_default")) defaultModes.push_back(name);
    Xml applied = applyNodeConditionals(mode);
    if (applied == mode) applied = U::unparentXML(mode);
    (*_mode_index)[name] = applied;
  }
  // 12. Groups, stacked in document order.
  for (const Xml& g : childrenNamed(data, "group")) {
    if (!_loadTest(g)) continue;
    const std::string name = U::xml_name(g);
    Ref<FlxUIGroup> group;
    const std::string custom = U::xml_str(g, "custom");
    if (!custom.empty() && _ptr) {
      Dynamic answer = _ptr->getRequest("ui_get_group:", Dynamic(Ref<Object>(this)), Dynamic(custom), nullptr);
      if (answer.isObject()) group = Ref<FlxUIGroup>(dynamic_cast<FlxUIGroup*>(answer.object()));
    }
    if (!group) group = make<FlxUIGroup>(0, 0);
    group->name = name;
    (*_group_index)[name] = group;
    add(group);
  }
  // 13. - 14.
  for (const Xml& node : data.elements()) _loadSub(node);
  _defaultModes = std::move(defaultModes);
  _postLoad(data);
}

namespace {
// Depth of the `<load_if>` blocks being walked.
int blockDepth = 0;
struct BlockLevel {
  bool ok;
  BlockLevel() : ok(++blockDepth <= kMaxBlockDepth) {
    if (!ok) BT_TRACE("FlxUI: <load_if> blocks nested too deep; the inner ones are skipped");
  }
  ~BlockLevel() { --blockDepth; }
};
}  // namespace

void FlxUI::_loadSub(const Xml& node) {
  if (!isElement(node)) return;
  if (FlxUI* payer = loadPayer(); payer && ++payer->_elementsLoaded > kMaxElements) {
    if (payer->_elementsLoaded == kMaxElements + 1)
      BT_TRACE("FlxUI: the document holds more than " + std::to_string(kMaxElements) +
               " elements; the rest are not loaded");
    return;
  }
  const std::string type = lower(node.name());
  if (type == "load_if") {
    BlockLevel level;
    if (level.ok && _loadTest(node))
      for (const Xml& child : node.elements()) _loadSub(child);
    return;
  }
  const std::string name = U::xml_name(node);
  FlxUIGroup* group = nullptr;
  if (node.has("group")) group = getGroup(U::xml_str(node, "group"));
  Ref<FlxSprite> sprite = _loadThing(type, node);
  auto* thing = dynamic_cast<IFlxUIWidget*>(sprite.get());
  if (!thing) return;
  _loadGlobals(node, thing);
  if (!name.empty()) {
    if (sprite) (*_asset_index)[name] = sprite;
    thing->name = name;
    const std::string tags = U::xml_str(node, "tags");
    if (!tags.empty()) _addTags(u_detail::split(tags, ","), name);
  }
  _loadTooltip(thing, node);
  if (sprite && sprite.get() != this && sprite.get() != group) {
    if (group)
      group->add(sprite);
    else
      add(sprite);
  }
  _loadPosition(node, thing);
}

Ref<FlxSprite> FlxUI::_loadThing(const std::string& type, const Xml& data) {
  if (!isElement(data)) throw Error("Bad node type, expected Element but found " + kindName(data));
  Xml info = _loadThingGetInfo(data);
  if (!info.valid()) return nullptr;
  Ref<FlxSprite> made;
  // One line per element name; names are matched exactly (the load pass
  // hands them lower-cased).
  if (type == "sprite") {
    made = _loadSprite(info);
  } else if (type == "chrome" || type == "nine_slice" || type == "nine_slice_sprite" || type == "nineslice" ||
             type == "nineslicesprite") {
    made = _load9SliceSprite(info);
  } else if (type == "text") {
    made = _loadText(info);
  } else if (type == "layout" || type == "ui") {
    made = _loadLayout(info);
  } else if (std::optional<Ref<FlxSprite>> widget = _loadElement(type, info)) {
    made = *widget;
  } else if (type == "align") {
    _alignThing(info);
    return nullptr;
  } else if (type == "change") {
    _changeThing(info);
    return nullptr;
  } else if (type == "position") {
    IFlxUIWidget* target = getAsset(U::xml_name(info));
    if (target) _loadPosition(info, target);
    return nullptr;
  } else if (type == "failure") {
    if (!_failure_checks) _failure_checks.emplace();
    Xml check = info == data ? U::unparentXML(data) : info;
    if (!(info == data)) U::unparentXML(data);
    _failure_checks->push_back(check);
    return nullptr;
  } else if (type == "default" || type == "group" || type == "include" || type == "inject" || type == "load_if" ||
             type == "mode") {
    return nullptr;
  } else {
    // Elements this reader does not build reach the owner, as text.
    if (!_ptr) return nullptr;
    auto list = make<DynArray>();
    list->items.push_back(Dynamic(data.print()));
    Dynamic answer = _ptr->getRequest("ui_get:" + type, Dynamic(Ref<Object>(this)), Dynamic(info.print()), list);
    if (!answer.isObject()) return nullptr;
    made = Ref<FlxSprite>(dynamic_cast<FlxSprite*>(answer.object()));
  }
  if (!dynamic_cast<IFlxUIWidget*>(made.get())) return nullptr;
  return made;
}

Xml FlxUI::_loadThingGetInfo(const Xml& data) {
  Xml info = data;
  // Defaults are registered under lower-cased names, so the element's name
  // is lower-cased too: <Button> gets the defaults of <button>.
  Xml def = getDefinition("default:" + lower(data.name()));
  if (def.valid()) info = consolidateData(data, def, true);
  const std::string use_def = U::xml_str(info, "use_def", true);
  if (!use_def.empty()) {
    Xml named = getDefinition(use_def);
    if (named.valid()) info = consolidateData(info, named, false);
  }
  info = applyNodeConditionals(info);
  return _loadTest(info) ? info : Xml();
}

Xml FlxUI::consolidateData(const Xml& data, const Xml& definition, bool combineUniqueChildren) {
  if (!data.valid()) return definition;
  if (!definition.valid()) return data;
  Xml doc = Xml::createDocument();
  Xml result = doc.appendChild(definition);
  result.setName(data.name());
  for (const std::string& attr : data.attributeNames()) result.setAttr(attr, data.attrOr(attr, ""));
  result.setAttr("name", data.has("name") || data.has("id") ? U::xml_name(data) : std::string());
  for (const Xml& child : data.elements()) {
    if (combineUniqueChildren) {
      std::vector<Xml> mine = data.elements(child.name());
      std::vector<Xml> theirs = result.elements(child.name());
      if (mine.size() == 1 && theirs.size() == 1)
        for (const std::string& attr : child.attributeNames()) theirs[0].setAttr(attr, child.attrOr(attr, ""));
    }
    result.insertChild(child, 0);
  }
  return result;
}

void FlxUI::_loadGlobals(const Xml& data, IFlxUIWidget* thing) {
  if (auto* basic = dynamic_cast<FlxBasic*>(thing)) {
    basic->set_visible(U::xml_bool(data, "visible", true));
    basic->set_active(U::xml_bool(data, "active", true));
    basic->ID = U::xml_i(data, "num_id", 0);
  }
  if (auto* sprite = dynamic_cast<FlxSprite*>(thing)) sprite->set_alpha(U::xml_f(data, "alpha", 1.0));
}

void FlxUI::_postLoad(const Xml& data) {
  _postLoaded = true;
  for (const Xml& node : data.elements()) _postLoadThing(lower(node.name()), node);
  std::vector<std::string> modes = std::move(_defaultModes);
  for (const std::string& mode : modes) setMode(mode);
  if (_failure_checks) {
    std::vector<Xml> checks = std::move(*_failure_checks);
    _failure_checks.reset();
    for (const Xml& check : checks)
      if (_checkFailure(check)) failed = true;
  }
  _onFinishLoad();
}

void FlxUI::_postLoadThing(const std::string& type, const Xml& data) {
  if (type == "load_if") {
    BlockLevel level;
    if (level.ok && _loadTest(data))
      for (const Xml& child : data.elements()) _postLoadThing(lower(child.name()), child);
    return;
  }
  if (!_loadTest(data)) return;
  const std::string name = U::xml_name(data);
  IFlxUIWidget* thing = getAsset(name);
  FlxUIGroup* group = nullptr;
  bool isGroup = false;
  if (type == "group") {
    group = getGroup(name);
    thing = group;
    isGroup = true;
  }
  if (type == "align") _alignThing(data);
  if (type == "change") _changeThing(data);
  if (type == "position") {
    if (thing) _loadPosition(data, thing);
    return;
  }
  if (type == "cursor") _loadCursor(data);
  // A `<change>` or `<align>` names a widget that has an element of its own;
  // it is placed again only when the element itself says where.
  if ((type == "change" || type == "align") && !placesItsWidget(data)) thing = nullptr;
  if (!thing && !isGroup) return;
  Ref<FlxSprite> hold(spriteOf(thing));
  if (thing && !isGroup) {
    if (auto* resizable = dynamic_cast<IResizable*>(thing)) {
      double w = _getDataSize("w", U::xml_str(data, "width"), 0);
      double h = _getDataSize("h", U::xml_str(data, "height"), 0);
      if (w == 0 || w == thing->get_width()) w = 0;
      if (h == 0 || h == thing->get_height()) h = 0;
      if (std::optional<SizeLimits> bounds = calcMaxMinSize(data)) {
        if (w != 0) {
          w = std::min(std::max(w, bounds->min_width), bounds->max_width);
          bounds->min_width = bounds->max_width = w;
        }
        if (h != 0) {
          h = std::min(std::max(h, bounds->min_height), bounds->max_height);
          bounds->min_height = bounds->max_height = h;
        }
        auto within = [](double v, double lo, double hi) { return v < lo ? lo : v > hi ? hi : v; };
        const double nw = within(thing->get_width(), bounds->min_width, bounds->max_width);
        const double nh = within(thing->get_height(), bounds->min_height, bounds->max_height);
        if (_claimResize(thing, nw, nh, "<" + data.name() + "> " + name)) _resizeThing(resizable, *bounds);
      }
    }
    thing->set_x(0);
    thing->set_y(0);
    _loadPosition(data, thing);
  }
  if (thing) {
    const std::string sendTo = U::xml_str(data, "send_to", true);
    if (sendTo == "back" || sendTo == "bottom") _sendTo(thing, -1);
    if (sendTo == "front" || sendTo == "top") _sendTo(thing, 1);
  }
  if (auto* nested = dynamic_cast<FlxUI*>(thing); nested && !isGroup && !nested->_postLoaded)
    nested->getEvent("post_load", Dynamic(Ref<Object>(this)), Dynamic(), nullptr);
}

void FlxUI::_loadCursor(const Xml& data) {
  std::vector<Xml> lists = data.elements("list");
  if (lists.empty()) return;
  if (!cursorLists) cursorLists.emplace();
  for (const Xml& list : lists) {
    std::vector<std::string> ids = u_detail::split(U::xml_str(list, "ids"), ",");
    if (ids.empty()) continue;
    std::vector<Ref<FlxSprite>> widgets;
    for (const std::string& id : ids)
      if (FlxSprite* s = spriteOf(getAsset(id))) widgets.emplace_back(s);
    cursorLists->push_back(std::move(widgets));
  }
}

Ref<FlxUI> FlxUI::_loadLayout(const Xml& node) {
  int depth = 1;
  for (const FlxUI* ui = get_superIndexUI(); ui && depth <= kMaxNesting; ui = ui->get_superIndexUI()) ++depth;
  if (depth >= kMaxNesting) {
    BT_TRACE("FlxUI: <" + node.name() + "> " + U::xml_name(node) + " nests layouts deeper than " +
             std::to_string(kMaxNesting) + " containers (a layout that injects itself?); not loaded");
    return nullptr;
  }
  if (FlxUI* payer = loadPayer(); payer && ++payer->_layoutsMade > kMaxLayouts) {
    if (payer->_layoutsMade == kMaxLayouts + 1)
      BT_TRACE("FlxUI: the document nests more than " + std::to_string(kMaxLayouts) +
               " layouts; the rest are not loaded");
    return nullptr;
  }
  const std::string name = U::xml_str(node, "name", true);
  const double x = _loadX(node), y = _loadY(node);
  Ref<FlxUI> nested = createUI(node);
  nested->set_x(std::isfinite(x) ? x : 0);
  nested->set_y(std::isfinite(y) ? y : 0);
  nested->name = name;
  return nested;
}

bool FlxUI::_claimPixels(double w, double h, const std::string& what, double layers) {
  const double limit = flxui_load::maxSide();
  if (!std::isfinite(w) || !std::isfinite(h) || w > limit || h > limit) {
    BT_TRACE("FlxUI: " + what + " asks for a bitmap beyond the texture limit; not made");
    return false;
  }
  FlxUI* payer = loadPayer();
  if (!payer) return true;
  const double pixels = std::max(w, 0.0) * std::max(h, 0.0) * std::max(layers, 1.0);
  if (payer->_pixelsUsed + pixels <= pixelBudget) {
    payer->_pixelsUsed += pixels;
    return true;
  }
  if (payer->_budgetRefusals++ < kBudgetReports)
    BT_TRACE("FlxUI: " + what + " would take the document's bitmaps past " + std::to_string(int64_t(pixelBudget)) +
             " pixels; not made");
  return false;
}

bool FlxUI::_claimResize(IFlxUIWidget* widget, double w, double h, const std::string& what) {
  if (!widget) return false;
  const double limit = flxui_load::maxSide();
  if (!std::isfinite(w) || !std::isfinite(h) || w > limit || h > limit) {
    BT_TRACE("FlxUI: " + what + " asks for a size beyond the texture limit; not resized");
    return false;
  }
  const double before = std::max(widget->get_width(), 0.0) * std::max(widget->get_height(), 0.0);
  const double added = std::max(w, 0.0) * std::max(h, 0.0) - (std::isfinite(before) ? before : 0.0);
  if (added <= 0) return true;
  return _claimPixels(added, 1, what);
}

FlxUI* FlxUI::loadPayer() {
  FlxUI* payer = nullptr;
  int hops = 0;
  for (FlxUI* ui = this; ui && hops <= kMaxNesting + 1; ui = ui->get_superIndexUI(), ++hops)
    if (ui->_loading) payer = ui;
  return payer;
}
