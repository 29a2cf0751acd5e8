// Layout conditions (`<load_if>` by aspect ratio, resolution, build flag or
// variable), conditional attribute sections (`<locale>`, `<zephdef>`,
// `<window>`), changes to existing widgets and modes.
//
// A mode's steps run against widgets that may be hidden, resized or
// relabelled by an earlier step; each step looks its widget up again and
// holds it for the step.
#include <cmath>

#include "engine/FlxG.h"
#include "engine/addons/ui/FlxUI.h"
#include "engine/addons/ui/FlxUILoadDetail.h"
#include "engine/addons/ui/FlxUIText.h"
#include "engine/addons/ui/U.h"
#include "engine/addons/ui/UDetail.h"
#include "engine/addons/ui/interfaces/IFireTongue.h"
#include "engine/addons/ui/interfaces/IHasParams.h"
#include "engine/addons/ui/interfaces/ILabeled.h"
#include "engine/addons/ui/interfaces/IResizable.h"
#include "engine/math/FlxPoint.h"

using u_detail::lower;

namespace {

// Decides which parts of a layout apply and alters widgets that already exist. A condition passes
// from _loadTest to _loadTestSub, which checks screen size, build flags and variables, the last by
// way of parseVarValue and checkVariable. setMode drives the rest: it finds a mode's element with
// getMode, and for its steps in document order merges conditional attributes into a copy, tests
// the conditions and then shows, hides, changes, aligns or positions the named widget. _curr_mode
// is the state that stops a mode from being applied twice in a row.
struct Comparison {
  std::string variable, value, op;
};

// Tries the operators in order and takes the first that cuts the text into exactly two parts. The
// longer ones must come first: with "=" ahead of "<=", "a<=b" would split into "a<" and "b". Text
// such as "a=b=c" gives three parts and so no comparison.
std::optional<Comparison> parseVarValue(const std::string& text) {
  for (const char* op : {"!==", "==", "!=", "<=", ">=", "=", "<", ">"}) {
    std::vector<std::string> parts = u_detail::split(text, op);
    if (parts.size() == 2) return Comparison{parts[0], parts[1], op};
  }
  return std::nullopt;
}

}  // namespace

// Conditions are joined by AND: the element's own test, if it is itself a load_if, and those of
// its childless load_if children must pass. An element without conditions passes; an invalid one
// does not.
bool FlxUI::_loadTest(const Xml& data) {
  if (!data.valid()) return false;
  if (data.isElement() && data.name() == "load_if" && !_loadTestSub(data)) return false;
  for (const Xml& cond : data.elements("load_if")) {
    if (!cond.children().empty()) continue;  // a block, not a condition
    if (!_loadTestSub(cond)) return false;
  }
  return true;
}

bool FlxUI::_loadTestSub(const Xml& data) {
  // `is` is applied to each kind of test separately, not to the combined result. With is="false",
  // an element giving both a resolution and a variable passes only if neither matches.
  const bool is = U::xml_bool(data, "is", true);
  const double aspect = U::xml_f(data, "aspect_ratio", -1);
  if (aspect != -1) {
    const double ratio = double(FlxG::width) / double(FlxG::height);
    // Example: a 1280x720 screen has ratio 1.778, so aspect_ratio 1.78 with tolerance 0.01 holds,
    // the difference being about 0.002.
    const double diff = std::fabs(ratio - aspect);
    bool holds = true;
    if (data.has("tolerance")) {
      holds = diff <= U::xml_f(data, "tolerance", 0);
    } else if (data.has("tolerance_plus") || data.has("tolerance_minus")) {
      // -1 marks a missing side, which is then not limited. For aspect_ratio 1.33 on a 1.778
      // screen only tolerance_plus counts; a value of 0.1 fails, as the difference is about 0.45.
      const double plus = U::xml_f(data, "tolerance_plus", -1), minus = U::xml_f(data, "tolerance_minus", -1);
      if (ratio > aspect && plus != -1) holds = diff <= plus;
      else if (ratio < aspect && minus != -1) holds = diff <= minus;
    }
    if (holds != is) return false;
  }
  if (data.has("resolution")) {
    Ref<FlxPoint> res = U::xml_pt(data, "resolution");
    // Here the tolerance is read as a point, one allowance per axis; without it the resolution
    // must match exactly.
    Ref<FlxPoint> tol = U::xml_pt(data, "tolerance");
    const double tx = tol ? tol->get_x() : 0, ty = tol ? tol->get_y() : 0;
    const bool holds = res && std::fabs(res->get_x() - FlxG::width) <= tx && std::fabs(res->get_y() - FlxG::height) <= ty;
    if (holds != is) return false;
  }
  const std::string flag = U::xml_str(data, "zephdef", true);
  // The flag's state is first compared with `value`, then with `is`: a defined flag with
  // value="false" does not hold.
  if (!flag.empty() && (U::checkBuildDefine(flag) == U::xml_bool(data, "value", true)) != is) return false;
  const std::string variable = U::xml_str(data, "variable");
  if (variable.empty()) return true;
  std::optional<Comparison> cmp = parseVarValue(variable);
  // Text that is no comparison counts as a condition that holds, so the result is `is` itself.
  if (!cmp) return is;
  const bool holds = checkVariable(cmp->variable, cmp->value, U::xml_str(data, "type", true, "string"), cmp->op);
  return holds == is;
}

// A variable that is not found is compared as an empty string, not treated as an error.
bool FlxUI::checkVariable(const std::string& name, const std::string& value, const std::string& type,
                          const std::string& op, bool recursive) const {
  std::optional<std::string> current = getVariable(name, recursive);
  return U::compareStringVars(current.value_or(""), value, type, op);
}

// An element without such sections is returned as it is. Otherwise the changes go into a copy in a
// new document, since writing to the original would leave them in the stored mode for its next
// use. The kinds run in a fixed order, so where they set the same attribute, window wins over
// zephdef and zephdef over locale.
Xml FlxUI::applyNodeConditionals(const Xml& data) {
  if (!data.element("locale").valid() && !data.element("zephdef").valid() && !data.element("window").valid())
    return data;
  Xml doc = Xml::createDocument();
  Xml copy = doc.appendChild(data);
  for (const char* kind : {"locale", "zephdef", "window"})
    if (copy.element(kind).valid()) applyNodeChanges(copy, kind);
  return copy;
}

Xml FlxUI::applyNodeChanges(const Xml& data, const std::string& nodeName) {
  std::string compare;
  if (nodeName == "locale") {
    if (!_ptr_tongue) return data;
    compare = lower(_ptr_tongue->get_locale());
  } else if (nodeName == "window") {
    // A window section is matched by a name of the form "800,600", with no space.
    compare = std::to_string(FlxG::width) + "," + std::to_string(FlxG::height);
  }
  // `target` refers to the same node as `data`, so setAttr changes the caller's element;
  // applyNodeConditionals relies on this and ignores the return value. Among matching sections the
  // later one wins.
  Xml target = data;
  for (const Xml& section : data.elements(nodeName)) {
    const std::string name = U::xml_name(section);
    if (nodeName == "zephdef") compare = U::checkBuildDefine(name) ? name : std::string();
    if (name != compare) continue;
    for (const Xml& change : section.elements("change"))
      for (const std::string& attr : change.attributeNames()) target.setAttr(attr, change.attrOr(attr, ""));
  }
  return data;
}

void FlxUI::_changeThing(const Xml& data) {
  IFlxUIWidget* found = getAsset(U::xml_name(data));
  if (!found) return;
  // Keeps the widget alive through the text, resize and parameter calls below.
  Ref<Object> hold(dynamic_cast<Object*>(found));
  IFlxUIWidget* thing = found;
  // Sizes are only collected in the loop, so that a change of both sides makes one resize and one
  // budget claim.
  std::optional<double> width, height;
  const std::string context = U::xml_str(data, "context", true, "ui"), code = U::xml_str(data, "code", true);
  for (const std::string& attr : data.attributeNames()) {
    if (attr == "width") {
      width = _loadWidth(data);
    } else if (attr == "height") {
      height = _loadHeight(data);
    } else if (attr == "label") {
      if (auto* labeled = dynamic_cast<ILabeled*>(thing))
        if (Ref<FlxUIText> label = labeled->getLabel()) label->set_text(getText(U::xml_str(data, "label"), context, true, code));
    } else if (attr == "text") {
      if (auto* text = dynamic_cast<FlxUIText*>(thing)) text->set_text(getText(U::xml_str(data, "text"), context, true, code));
    }
  }
  if (auto* r = dynamic_cast<IResizable*>(thing); r && (width || height)) {
    // A side that was not given keeps its present size, read after any new label or text is set.
    // On an 80x20 widget, a new width of 200 alone asks for 200x20.
    const double w = width.value_or(r->get_width()), h = height.value_or(r->get_height());
    // A size that no bitmap can have, or that the budget cannot pay, is
    // refused here, before the widget paints it.
    if (flxui_load::side(w) && flxui_load::side(h) && _claimResize(thing, w, h, "<change> " + U::xml_name(data)))
      r->resize(w, h);
  }
  // Without `<param>` children getParams returns null, so the check leaves the widget's existing
  // parameters alone.
  if (!data.elements("param").empty())
    if (auto* p = dynamic_cast<IHasParams*>(thing)) p->set_params(getParams(data));
}

void FlxUI::_changeParamsThing(const Xml& data) {
  if (auto* p = dynamic_cast<IHasParams*>(getAsset(U::xml_name(data)))) p->set_params(getParams(data));
}

// Returns true when the comparison holds, that is, when the layout has failed. A missing target or
// a value that is no number counts as no failure. failed_by is written only on failure and
// otherwise keeps its earlier value.
bool FlxUI::_checkFailure(const Xml& data) {
  IFlxUIWidget* thing = getAsset(U::xml_str(data, "target", true));
  if (!thing) return false;
  const std::string property = U::xml_str(data, "property", true);
  const bool horizontal = property == "w" || property == "width", vertical = property == "h" || property == "height";
  const double current = horizontal ? thing->get_width() : vertical ? thing->get_height() : 0;
  const std::string value = U::xml_str(data, "value", true);
  double limit = 0;
  if (value.size() > 1 && value.back() == '%' && U::isStrNum(value.substr(0, value.size() - 1))) {
    const double p = U::perc_to_float(value);
    // A percentage is taken of the screen side that matches the property: "50%" of a 600 pixel
    // high screen is 300. With compare "<", a widget 280 high then fails by 20.
    limit = vertical ? p * screenHeight() : horizontal ? p * screenWidth() : 0;
  } else if (U::isStrNum(value)) {
    limit = U::xml_f(data, "value", 0);
  } else {
    return false;
  }
  const std::string compare = U::xml_str(data, "compare", true);
  bool fails = false;
  double by = 0;
  if (compare == "<") fails = current < limit, by = limit - current;
  else if (compare == "<=") fails = current <= limit, by = limit - current;
  else if (compare == "=" || compare == "==") fails = current == limit, by = std::fabs(current - limit);
  else if (compare == ">") fails = current > limit, by = current - limit;
  else if (compare == ">=") fails = current >= limit, by = current - limit;
  if (fails) failed_by = by;
  return fails;
}

// Searches this container first and then, if recursive, its parents, so the nearest definition
// wins. The walk ends if a parent link leads back to this container. An unknown name gives an
// invalid Xml.
Xml FlxUI::getMode(const std::string& name, bool recursive) const {
  for (const FlxUI* ui = this; ui; ui = recursive ? ui->get_superIndexUI() : nullptr) {
    if (ui->_mode_index)
      if (auto it = ui->_mode_index->find(name); it != ui->_mode_index->end()) return it->second;
    if (ui->get_superIndexUI() == this) break;
  }
  return Xml();
}

void FlxUI::setMode(const std::string& mode_id, const std::string& target_id) {
  if (mode_id == _curr_mode) return;
  Xml mode = getMode(mode_id);
  // Set before the steps run, so a step that asks for the same mode again returns at the check
  // above instead of recursing. It is set for unknown modes too.
  _curr_mode = mode_id;
  if (!target_id.empty()) {
    if (auto* nested = dynamic_cast<FlxUI*>(getAsset(target_id))) {
      Ref<FlxUI> hold(nested);
      nested->setMode(mode_id, "");
    }
    return;
  }
  if (!mode.valid()) return;
  // Keeps this container alive until the steps are done.
  Ref<FlxUI> self(this);
  std::optional<LoadScope> scope;
  // A scope is opened only when no payer exists yet; a mode set during a running load stays with
  // that load's payer. It must be open before _changeThing makes its claims.
  if (!loadPayer()) scope.emplace(*this);
  for (const Xml& raw : mode.elements()) {
    Xml step = applyNodeConditionals(raw);
    // Left empty when the attribute is absent, so showThing can tell "not given" from "false".
    std::optional<bool> active;
    if (!U::xml_str(step, "active").empty()) active = U::xml_bool(step, "active");
    if (!_loadTest(step)) continue;
    const std::string tag = step.name();
    if (tag == "show") showThing(U::xml_name(step), true, active);
    else if (tag == "hide") showThing(U::xml_name(step), false, active);
    else if (tag == "change") _changeThing(step);
    else if (tag == "align") _alignThing(step);
    else if (tag == "position")
      if (IFlxUIWidget* w = getAsset(U::xml_name(step))) _loadPosition(step, w);
  }
}

std::string FlxUI::set_currMode(const std::string& mode) {
  setMode(mode, "");
  return _curr_mode;
}
