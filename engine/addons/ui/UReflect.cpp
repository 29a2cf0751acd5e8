// `U` as scripts and layout code reach it by name ("engine.addons.ui.U").
// Functions bind with their trailing defaults, as the C++ functions give
// them: a wrong type is refused with an error naming what was expected.

#include <cmath>
#include <string>

#include "engine/FlxObject.h"
#include "engine/FlxSprite.h"
#include "engine/addons/ui/FlxUISprite.h"
#include "engine/addons/ui/U.h"
#include "engine/addons/ui/interfaces/IFlxUIButton.h"
#include "engine/graphics/FlxGraphic.h"
#include "engine/math/FlxPoint.h"
#include "platform/BitmapData.h"
#include "runtime/Convert.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"

namespace {

// Reads the text argument at i for the lambda bindings below, which take the raw argument list and
// so have no defaults() of their own.
std::string text(Args a, size_t i, const char* def = "") { return argOr(a, i, std::string(def)); }

// The scratch matrix as a record {a, b, c, d, tx, ty}; null while there is none.
Dynamic matrixRecord() {
  // The record is built anew on each read, so a script that edits it changes nothing in U until it
  // assigns the record back to _matrix.
  if (!U::_matrix) return Dynamic();
  const platform::Matrix& m = *U::_matrix;
  return Dynamic::record({{"a", m.a}, {"b", m.b}, {"c", m.c}, {"d", m.d}, {"tx", m.tx}, {"ty", m.ty}});
}

// Null drops the matrix, after which matrixRecord gives null again.
void setMatrixRecord(const Dynamic& v) {
  if (v.isNull()) {
    U::_matrix.reset();
    return;
  }
  if (!v.isRecord()) throw Error("U._matrix: expected a matrix record {a, b, c, d, tx, ty}, got " + v.toString());
  // Filled aside and stored only after all six numbers have passed: an error at "tx" leaves the
  // present matrix untouched instead of half written.
  platform::Matrix m;
  // The two arrays run in parallel, so an entry added or moved in one must be added or moved in
  // the other.
  double* parts[] = {&m.a, &m.b, &m.c, &m.d, &m.tx, &m.ty};
  const char* names[] = {"a", "b", "c", "d", "tx", "ty"};
  for (size_t i = 0; i < 6; ++i) {
    const Dynamic f = v.get(names[i]);
    if (!f.isNumber()) throw Error(std::string("U._matrix.") + names[i] + ": expected Float, got " + f.toString());
    *parts[i] = f.asNumber();
  }
  U::_matrix = m;
}

// Carries copies of the coordinates; changing the record has no effect on the C++ point.
Dynamic pointRecord(const platform::Point& p) { return Dynamic::record({{"x", p.x}, {"y", p.y}}); }

}  // namespace

// A pointer to a function does not carry its default arguments, so they are repeated here through
// defaults(). When a default changes in the class it must change here as well, or scripts and C++
// callers will differ. The quoted names are what scripts look up, so renaming one breaks its
// callers.
BT_REFLECT(U, "engine.addons.ui.U") {
  c.scriptable();
  // Scripts and C++ share this one static matrix: an assignment from a script is checked by
  // setMatrixRecord and then seen by whatever reads U::_matrix next.
  c.staticProperty("_matrix", [] { return matrixRecord(); }, [](const Dynamic& v) { setMatrixRecord(v); });

  // ---- text, numbers and colours
  c.staticMethod("FU", &U::FU);
  c.staticMethod("FUL", &U::FUL);
  c.staticMethod("FU_", &U::FU_);
  c.staticMethod("strCase", &U::strCase);
  c.staticMethod("boolify", &U::boolify);
  // The single default fills the last parameter, the operator; the type of comparison before it
  // has to be given.
  c.staticMethod("compareStringVars", &U::compareStringVars, defaults("=="));
  c.staticMethod("test_int", &U::test_int);
  c.staticMethod("test_float", &U::test_float);
  c.staticMethod("isStrNum", &U::isStrNum);
  c.staticMethod("isStrInt", &U::isStrInt);
  c.staticMethod("isStrFloat", &U::isStrFloat);
  c.staticMethod("perc_to_float", &U::perc_to_float);
  c.staticMethod("padDigits", &U::padDigits, defaults("0"));
  // The defaults stand for cast32Bit, safe and def, in that order. With the text alone, safe is
  // false and an unreadable colour throws; a script that wants a fallback passes true for safe and
  // its own value as def.
  c.staticMethod("parseHex", &U::parseHex, defaults(true, false, 0));
  c.staticMethod("hex2dec", &U::hex2dec);
  c.staticMethod("hexChar2dec", &U::hexChar2dec);
  c.staticMethod("hex2rgb", &U::hex2rgb);
  c.staticMethod("rgb2hex", &U::rgb2hex);
  c.staticMethod("interpolate", &U::interpolate);
  c.staticMethod("intStr_to_arr", &U::intStr_to_arr);
  c.staticMethod("intStr_to_arrStr", &U::intStr_to_arrStr);
  c.staticMethod("splitBitString", &U::splitBitString);
  // Wrapped because the result is a platform::Point, which goes to scripts as a record.
  c.staticMethod("bitStringDimensions", [](Args a) -> Dynamic {
    return pointRecord(U::bitStringDimensions(text(a, 0)));
  });
  c.staticMethod("getFlxKeyTextFromShortText", &U::getFlxKeyTextFromShortText);
  c.staticMethod("getShortTextFromFlxKeyText", &U::getShortTextFromFlxKeyText);

  // ---- geometry
  c.staticMethod("dirStr", &U::dirStr);
  c.staticMethod("obj_direction", &U::obj_direction);
  c.staticMethod("center", &U::center, defaults(true, true));
  // Points without a class of their own travel as {x, y} records; the
  // record handed in is changed in place.
  c.staticMethod("conformToBounds", [](Args a) -> Dynamic {
    Dynamic rec = a.empty() ? Dynamic() : a[0];
    if (!rec.isRecord()) throw Error("U.conformToBounds: expected a point record {x, y}, got " + rec.toString());
    // Clamping works on this local point, so both coordinates have to be written back into the
    // record afterwards.
    platform::Point p(rec.get("x").asNumber(), rec.get("y").asNumber());
    // Without a second argument the bounds are null, and conformToBounds then returns the point
    // unchanged.
    U::conformToBounds(p, a.size() > 1 ? a[1] : Dynamic());
    rec.set("x", p.x);
    rec.set("y", p.y);
    return rec;
  });
  c.staticMethod("aabb_test", &U::aabb_test);
  // With both factors left at 1.0 this gives the same answer as aabb_test.
  c.staticMethod("aabb_test_mult", &U::aabb_test_mult, defaults(1.0, 1.0));
  c.staticMethod("circle_test", &U::circle_test);
  c.staticMethod("point_circle_test", &U::point_circle_test);
  c.staticMethod("getLocList", &U::getLocList);

  // ---- lists and objects
  c.staticMethod("clearArray", [](Args a) -> Dynamic {
    // A missing argument is passed on as null, which holds no list, so the call does nothing
    // rather than reading past the arguments. The other list helpers here do the same.
    U::clearArray(a.empty() ? Dynamic() : a[0]);
    return Dynamic();
  });
  c.staticMethod("clearArraySoft", [](Args a) -> Dynamic {
    U::clearArraySoft(a.empty() ? Dynamic() : a[0]);
    return Dynamic();
  });
  // One function serves the three names, since copy_shallow_arr copies entries of whatever kind
  // the list holds. The lambda does not use the loop variable, so nothing in it depends on which
  // name was called.
  for (const char* name : {"copy_shallow_arr", "copy_shallow_arr_i", "copy_shallow_arr_str"})
    c.staticMethod(name, [](Args a) -> Dynamic { return U::copy_shallow_arr(a.empty() ? Dynamic() : a[0]); });
  c.staticMethod("copy_arr_arr_i", [](Args a) -> Dynamic { return U::copy_arr_arr_i(a.empty() ? Dynamic() : a[0]); });
  c.staticMethod("destroyThing", [](Args a) -> Dynamic {
    U::destroyThing(a.empty() ? Dynamic() : a[0]);
    return Dynamic();
  });
  c.staticMethod("field", &U::field);

  c.staticMethod("setButtonLabel", [](Args a) -> Dynamic {
    const Dynamic b = a.empty() ? Dynamic() : a[0];
    // The cast gives null both for a null value and for an object of another kind, so the next
    // line tells them apart: null goes on and changes nothing, while another value is an error the
    // script gets to see.
    auto* button = dynamic_cast<IFlxUIButton*>(b.object());
    if (!b.isNull() && !button) throw Error("U.setButtonLabel: expected a widget button, got " + b.toString());
    U::setButtonLabel(button, text(a, 1));
    return Dynamic();
  });

  // ---- layout values (the node readers and the XML documents work on XML
  // nodes, which have no script value, so the text parsers and the JSON
  // documents are what is reachable)
  c.staticMethod("json", &U::json, defaults("json", "assets/json/"));
  c.staticMethod("pointify", &U::pointify);
  // The mode goes back as its platform name, since the enum is not passed to scripts. An unknown
  // name and the shader mode's name both come back as the name of NORMAL.
  c.staticMethod("blendModeFromString", [](Args a) -> Dynamic {
    return std::string(platform::blendModeName(U::blendModeFromString(text(a, 0))));
  });

  // ---- asset paths
  c.staticMethod("gfx", &U::gfx, defaults("", "", "", "", false));
  c.staticMethod("get_gfx", &U::get_gfx);
  c.staticMethod("sfx", &U::sfx);
  c.staticMethod("font", &U::font, defaults("", ".ttf"));
  c.staticMethod("fontStr", &U::fontStr);
  c.staticMethod("_font", &U::_font);
  c.staticMethod("slash", &U::slash);
  c.staticMethod("fixSlash", &U::fixSlash);
  c.staticMethod("endline", &U::endline);
  c.staticMethod("checkBuildDefine", &U::checkBuildDefine);

  // ---- bitmaps and scaled images
  c.staticMethod("getBmp", [](Args a) -> Dynamic { return Dynamic(U::getBmp(a.empty() ? Dynamic() : a[0])); });
  c.staticMethod("loadScaledImage", &U::loadScaledImage, defaults(true));
  c.staticMethod("loadMonoScaledImage", &U::loadMonoScaledImage, defaults(true, false, false));
  c.staticMethod("loadImageScaleToHeight", &U::loadImageScaleToHeight, defaults(true, false));
  c.staticMethod("scaleTileBmp", &U::scaleTileBmp, defaults(-1, -1, true));
  c.staticMethod("scaleAndStoreTileset", &U::scaleAndStoreTileset, defaults(-1, -1, true));
  // The value U::getMatrix returns is not used. The script gets a copy of U::_matrix as it stands
  // after the call, so the call has to come first, and edits reach U only through the _matrix
  // property.
  c.staticMethod("getMatrix", [](Args) -> Dynamic {
    U::getMatrix();
    return matrixRecord();
  });

  // ---- resizing and sprite shortcuts
  c.staticMethod("applyResize", &U::applyResize, defaults(nullptr));
  // fs and fsx take a FlxGraphicSource, so the script value is converted on the way in; a missing
  // argument is converted as null.
  c.staticMethod("fs", [](Args a) -> Dynamic {
    return Dynamic(U::fs(FlxGraphicSource::fromDynamic(a.empty() ? Dynamic() : a[0])));
  });
  c.staticMethod("fsx", [](Args a) -> Dynamic {
    return Dynamic(U::fsx(FlxGraphicSource::fromDynamic(a.empty() ? Dynamic() : a[0])));
  });
  c.staticMethod("bmpToArrayIntLayer", &U::bmpToArrayIntLayer);
  c.staticMethod("bmpToCSVLayer", &U::bmpToCSVLayer);
}
