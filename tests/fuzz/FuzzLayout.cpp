// Layout documents (from mods) read by the widget library's node readers:
// every attribute of every element through every reader, the font and
// border definitions of every element, and the number, list and grid
// helpers on every attribute text. Hostile text gives defaults, none or the
// readers' documented Error (an unreadable colour or hexadecimal digit),
// never a crash, a hang or runaway memory. Then a root widget container
// loads the document as a screen would: it builds what makes sense and
// finishes.
#include <cmath>
#include <string>
#include <vector>

#include "engine/EngineClasses.h"
#include "engine/FlxG.h"
#include "engine/FlxObject.h"
#include "engine/addons/AddonClasses.h"
#include "engine/addons/ui/BorderDef.h"
#include "engine/addons/ui/FlxUI.h"
#include "engine/addons/ui/FontDef.h"
#include "engine/addons/ui/U.h"
#include "engine/math/FlxBasePoint.h"
#include "engine/math/FlxPoint.h"
#include "engine/math/FlxRect.h"
#include "runtime/Error.h"
#include "runtime/Xml.h"
#include "tests/fuzz/FuzzXmlDoc.h"

namespace {

// Readers that may raise their documented Error run one at a time, so one
// refusal does not hide the readers after it.
template <class F>
void attempt(F&& f) {
  try {
    f();
  } catch (const Error&) {
  }
}

void readAttribute(const Xml& node, const std::string& name, const std::string& value) {
  (void)U::xml_str(node, name, true);
  (void)U::xml_bool(node, name);
  (void)U::xml_i(node, name, 7);
  (void)U::xml_f(node, name);
  attempt([&] { (void)U::xml_color(node, name); });
  (void)U::xml_strArray(node, name);
  (void)U::xml_iArray(node, name);
  (void)U::xml_fArray(node, name);
  attempt([&] { (void)U::xml_colorArray(node, name); });
  if (Ref<FlxPoint> p = U::xml_pt(node, name)) fuzz::check(!p->_inPool, "a read point is outside the pool");
  (void)U::xml_blend(node, name);
  (void)U::xml_gfx(node, name);

  const std::vector<int32_t> ints = U::intStr_to_arr(value);
  fuzz::check(ints.size() <= (size_t(1) << 20), "integer lists are capped");
  (void)U::intStr_to_arrStr(value);
  (void)U::splitBitString(value);
  (void)U::bitStringDimensions(value);
  (void)U::perc_to_float(value);
  (void)U::isStrNum(value);
  attempt([&] { (void)U::hex2dec(value); });
  (void)U::parseHex(value, true, true, 0);
  for (const char* type : {"bool", "float", "int", "string"}) (void)U::compareStringVars(value, "1", type, ">=");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quiet();
  static const bool ready = [] {
    initClasses(engineClasses());
    initClasses(addonClasses());
    return true;
  }();
  (void)ready;
  const std::optional<Xml> parsed = fuzz::document(data, size);
  if (!parsed) return 0;
  const Xml& doc = *parsed;
  fuzz::eachNode(doc, [](const Xml& node) {
    const std::string name = U::xml_name(node);
    for (char c : name) fuzz::check(!(c >= 'A' && c <= 'Z'), "element names read lower-cased");
    for (const std::string& a : node.attributeNames()) readAttribute(node, a, node.attr(a).value_or(""));
    attempt([&] { (void)FontDef::fromXML(node); });
    attempt([&] { (void)BorderDef::fromXML(node); });
  });
  (void)U::formatXml(doc);

  Xml root = doc.firstElement();
  if (root.valid()) {
    Ref<FlxUI> ui = make<FlxUI>();
    attempt([&] { ui->load(root); });
    ui->destroy();
  }
  return 0;
}
