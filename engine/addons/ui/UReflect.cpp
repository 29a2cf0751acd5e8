// `U` as scripts and layout code reach it by name ("engine.addons.ui.U").
// Arguments are converted with `argOr`: a wrong type is refused with an
// error naming what was expected; missing optional arguments take the
// defaults the C++ functions give.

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

std::string text(Args a, size_t i, const char* def = "") { return argOr(a, i, std::string(def)); }

Dynamic optionalText(const std::optional<std::string>& v) { return v ? Dynamic(*v) : Dynamic(); }

// The scratch matrix as a record {a, b, c, d, tx, ty}; null while there is none.
Dynamic matrixRecord() {
  if (!U::_matrix) return Dynamic();
  const platform::Matrix& m = *U::_matrix;
  return Dynamic::record({{"a", m.a}, {"b", m.b}, {"c", m.c}, {"d", m.d}, {"tx", m.tx}, {"ty", m.ty}});
}

void setMatrixRecord(const Dynamic& v) {
  if (v.isNull()) {
    U::_matrix.reset();
    return;
  }
  if (!v.isRecord()) throw Error("U._matrix: expected a matrix record {a, b, c, d, tx, ty}, got " + v.toString());
  platform::Matrix m;
  double* parts[] = {&m.a, &m.b, &m.c, &m.d, &m.tx, &m.ty};
  const char* names[] = {"a", "b", "c", "d", "tx", "ty"};
  for (size_t i = 0; i < 6; ++i) {
    const Dynamic f = v.get(names[i]);
    if (!f.isNumber()) throw Error(std::string("U._matrix.") + names[i] + ": expected Float, got " + f.toString());
    *parts[i] = f.asNumber();
  }
  U::_matrix = m;
}

Dynamic intList(const std::vector<int32_t>& values) {
  std::vector<Dynamic> out(values.begin(), values.end());
  return Dynamic::array(std::move(out));
}

// A colour given as an integer or a float (0xFFFF0000 does not fit an Int).
uint32_t colorArg(Args a, size_t i) { return static_cast<uint32_t>(toInt32(argOr(a, i, 0.0))); }

const platform::BitmapData& bitmapArg(Args a, size_t i) {
  auto* b = i < a.size() ? a[i].objectAs<platform::BitmapData>() : nullptr;
  if (!b) throw Error("U: expected a BitmapData as argument " + std::to_string(i + 1));
  return *b;
}

template <class T>
Dynamic list(const std::vector<T>& values) {
  std::vector<Dynamic> out;
  out.reserve(values.size());
  for (const T& v : values) out.push_back(Dynamic(v));
  return Dynamic::array(std::move(out));
}

std::optional<std::string> optionalTextArg(Args a, size_t i) {
  if (i >= a.size() || a[i].isNull()) return std::nullopt;
  return argOr(a, i, std::string());
}

const FlxObject& objectArg(Args a, size_t i) {
  auto* o = i < a.size() ? a[i].objectAs<FlxObject>() : nullptr;
  if (!o) throw Error("U: expected a FlxObject as argument " + std::to_string(i + 1));
  return *o;
}

Dynamic pointRecord(const platform::Point& p) { return Dynamic::record({{"x", p.x}, {"y", p.y}}); }

}  // namespace

BT_REFLECT(U, "engine.addons.ui.U") {
  c.staticProperty("_matrix", [] { return matrixRecord(); }, [](const Dynamic& v) { setMatrixRecord(v); });

  // ---- text, numbers and colours
  c.staticMethod("FU", [](Args a) -> Dynamic { return U::FU(text(a, 0)); });
  c.staticMethod("FUL", [](Args a) -> Dynamic { return U::FUL(text(a, 0)); });
  c.staticMethod("FU_", [](Args a) -> Dynamic { return U::FU_(text(a, 0)); });
  c.staticMethod("strCase", [](Args a) -> Dynamic { return U::strCase(text(a, 0), text(a, 1)); });
  c.staticMethod("boolify", [](Args a) -> Dynamic { return U::boolify(text(a, 0)); });
  c.staticMethod("compareStringVars", [](Args a) -> Dynamic {
    return U::compareStringVars(optionalTextArg(a, 0), optionalTextArg(a, 1), text(a, 2), text(a, 3, "=="));
  });
  c.staticMethod("test_int", [](Args a) -> Dynamic { return U::test_int(argOr(a, 0, 0), text(a, 1), argOr(a, 2, 0)); });
  c.staticMethod("test_float", [](Args a) -> Dynamic {
    return U::test_float(argOr(a, 0, 0.0), text(a, 1), argOr(a, 2, 0.0));
  });
  c.staticMethod("isStrNum", [](Args a) -> Dynamic { return U::isStrNum(optionalTextArg(a, 0)); });
  c.staticMethod("isStrInt", [](Args a) -> Dynamic { return U::isStrInt(optionalTextArg(a, 0)); });
  c.staticMethod("isStrFloat", [](Args a) -> Dynamic { return U::isStrFloat(optionalTextArg(a, 0)); });
  c.staticMethod("perc_to_float", [](Args a) -> Dynamic { return U::perc_to_float(text(a, 0)); });
  c.staticMethod("padDigits", [](Args a) -> Dynamic {
    return U::padDigits(argOr(a, 0, 0), argOr(a, 1, 0), text(a, 2, "0"));
  });
  c.staticMethod("parseHex", [](Args a) -> Dynamic {
    return U::parseHex(text(a, 0), argOr(a, 1, true), argOr(a, 2, false), argOr(a, 3, 0));
  });
  c.staticMethod("hex2dec", [](Args a) -> Dynamic { return U::hex2dec(text(a, 0)); });
  c.staticMethod("hexChar2dec", [](Args a) -> Dynamic { return U::hexChar2dec(text(a, 0)); });
  c.staticMethod("hex2rgb", [](Args a) -> Dynamic { return list(U::hex2rgb(static_cast<int32_t>(colorArg(a, 0)))); });
  c.staticMethod("rgb2hex", &U::rgb2hex);
  c.staticMethod("interpolate", [](Args a) -> Dynamic {
    return U::interpolate(static_cast<int32_t>(colorArg(a, 0)), static_cast<int32_t>(colorArg(a, 1)),
                          argOr(a, 2, 0.0));
  });
  c.staticMethod("intStr_to_arr", [](Args a) -> Dynamic { return list(U::intStr_to_arr(text(a, 0))); });
  c.staticMethod("intStr_to_arrStr", [](Args a) -> Dynamic { return list(U::intStr_to_arrStr(text(a, 0))); });
  c.staticMethod("splitBitString", [](Args a) -> Dynamic { return list(U::splitBitString(text(a, 0))); });
  c.staticMethod("bitStringDimensions", [](Args a) -> Dynamic {
    return pointRecord(U::bitStringDimensions(text(a, 0)));
  });
  c.staticMethod("getFlxKeyTextFromShortText", [](Args a) -> Dynamic {
    return U::getFlxKeyTextFromShortText(text(a, 0));
  });
  c.staticMethod("getShortTextFromFlxKeyText", [](Args a) -> Dynamic {
    return U::getShortTextFromFlxKeyText(text(a, 0));
  });

  // ---- geometry
  c.staticMethod("dirStr", &U::dirStr);
  c.staticMethod("obj_direction", [](Args a) -> Dynamic {
    return Dynamic(U::obj_direction(objectArg(a, 0), objectArg(a, 1)));
  });
  c.staticMethod("center", [](Args a) -> Dynamic {
    const FlxObject& outer = objectArg(a, 0);
    U::center(outer, const_cast<FlxObject&>(objectArg(a, 1)), argOr(a, 2, true), argOr(a, 3, true));
    return Dynamic();
  });
  // Points without a class of their own travel as {x, y} records; the
  // record handed in is changed in place.
  c.staticMethod("conformToBounds", [](Args a) -> Dynamic {
    Dynamic rec = a.empty() ? Dynamic() : a[0];
    if (!rec.isRecord()) throw Error("U.conformToBounds: expected a point record {x, y}, got " + rec.toString());
    platform::Point p(rec.get("x").asNumber(), rec.get("y").asNumber());
    U::conformToBounds(p, a.size() > 1 ? a[1] : Dynamic());
    rec.set("x", p.x);
    rec.set("y", p.y);
    return rec;
  });
  c.staticMethod("aabb_test", [](Args a) -> Dynamic { return U::aabb_test(objectArg(a, 0), objectArg(a, 1)); });
  c.staticMethod("aabb_test_mult", [](Args a) -> Dynamic {
    return U::aabb_test_mult(objectArg(a, 0), objectArg(a, 1), argOr(a, 2, 1.0), argOr(a, 3, 1.0));
  });
  c.staticMethod("circle_test", &U::circle_test);
  c.staticMethod("point_circle_test", &U::point_circle_test);
  c.staticMethod("getLocList", [](Args a) -> Dynamic {
    return list(U::getLocList(argOr(a, 0, 0), argOr(a, 1, 0), argOr(a, 2, 0), argOr(a, 3, 0)));
  });

  // ---- lists and objects
  c.staticMethod("clearArray", [](Args a) -> Dynamic {
    U::clearArray(a.empty() ? Dynamic() : a[0]);
    return Dynamic();
  });
  c.staticMethod("clearArraySoft", [](Args a) -> Dynamic {
    U::clearArraySoft(a.empty() ? Dynamic() : a[0]);
    return Dynamic();
  });
  for (const char* name : {"copy_shallow_arr", "copy_shallow_arr_i", "copy_shallow_arr_str"})
    c.staticMethod(name, [](Args a) -> Dynamic { return U::copy_shallow_arr(a.empty() ? Dynamic() : a[0]); });
  c.staticMethod("copy_arr_arr_i", [](Args a) -> Dynamic { return U::copy_arr_arr_i(a.empty() ? Dynamic() : a[0]); });
  c.staticMethod("destroyThing", [](Args a) -> Dynamic {
    U::destroyThing(a.empty() ? Dynamic() : a[0]);
    return Dynamic();
  });
  c.staticMethod("field", [](Args a) -> Dynamic {
    return U::field(a.empty() ? Dynamic() : a[0], text(a, 1), a.size() > 2 ? a[2] : Dynamic());
  });

  c.staticMethod("setButtonLabel", [](Args a) -> Dynamic {
    const Dynamic b = a.empty() ? Dynamic() : a[0];
    auto* button = dynamic_cast<IFlxUIButton*>(b.object());
    if (!b.isNull() && !button) throw Error("U.setButtonLabel: expected a widget button, got " + b.toString());
    U::setButtonLabel(button, text(a, 1));
    return Dynamic();
  });

  // ---- layout values (the node readers and the XML documents work on XML
  // nodes, which have no script value, so the text parsers and the JSON
  // documents are what is reachable)
  c.staticMethod("json", [](Args a) -> Dynamic { return U::json(text(a, 0), text(a, 1, "json"), text(a, 2, "assets/json/")); });
  c.staticMethod("pointify", [](Args a) -> Dynamic {
    std::optional<std::string> t = optionalTextArg(a, 0);
    return Dynamic(U::pointify(t ? std::optional<std::string_view>(*t) : std::nullopt));
  });
  c.staticMethod("blendModeFromString", [](Args a) -> Dynamic {
    return std::string(platform::blendModeName(U::blendModeFromString(text(a, 0))));
  });

  // ---- asset paths
  c.staticMethod("gfx", [](Args a) -> Dynamic {
    return U::gfx(text(a, 0), text(a, 1), text(a, 2), text(a, 3), text(a, 4), argOr(a, 5, false));
  });
  c.staticMethod("get_gfx", [](Args a) -> Dynamic { return U::get_gfx(text(a, 0)); });
  c.staticMethod("sfx", [](Args a) -> Dynamic { return U::sfx(text(a, 0)); });
  c.staticMethod("font", [](Args a) -> Dynamic { return U::font(text(a, 0), text(a, 1), text(a, 2, ".ttf")); });
  c.staticMethod("fontStr", [](Args a) -> Dynamic { return U::fontStr(text(a, 0), text(a, 1)); });
  c.staticMethod("_font", [](Args a) -> Dynamic { return U::_font(text(a, 0), text(a, 1)); });
  c.staticMethod("slash", &U::slash);
  c.staticMethod("fixSlash", [](Args a) -> Dynamic { return U::fixSlash(text(a, 0)); });
  c.staticMethod("endline", &U::endline);
  c.staticMethod("checkBuildDefine", [](Args a) -> Dynamic { return U::checkBuildDefine(text(a, 0)); });

  // ---- bitmaps and scaled images
  c.staticMethod("getBmp", [](Args a) -> Dynamic { return Dynamic(U::getBmp(a.empty() ? Dynamic() : a[0])); });
  c.staticMethod("loadScaledImage", [](Args a) -> Dynamic {
    return optionalText(U::loadScaledImage(text(a, 0), argOr(a, 1, 0.0), argOr(a, 2, 0.0), argOr(a, 3, true)));
  });
  c.staticMethod("loadMonoScaledImage", [](Args a) -> Dynamic {
    return optionalText(U::loadMonoScaledImage(text(a, 0), argOr(a, 1, 0.0), argOr(a, 2, true),
                                               argOr(a, 3, false), argOr(a, 4, false)));
  });
  c.staticMethod("loadImageScaleToHeight", [](Args a) -> Dynamic {
    return optionalText(
        U::loadImageScaleToHeight(text(a, 0), argOr(a, 1, 0.0), argOr(a, 2, true), argOr(a, 3, false)));
  });
  c.staticMethod("scaleTileBmp", [](Args a) -> Dynamic {
    return Dynamic(U::scaleTileBmp(text(a, 0), argOr(a, 1, 1.0), argOr(a, 2, 0), argOr(a, 3, 0), argOr(a, 4, -1),
                                   argOr(a, 5, -1), argOr(a, 6, true)));
  });
  c.staticMethod("scaleAndStoreTileset", [](Args a) -> Dynamic {
    return U::scaleAndStoreTileset(text(a, 0), argOr(a, 1, 1.0), argOr(a, 2, 0), argOr(a, 3, 0), argOr(a, 4, -1),
                                   argOr(a, 5, -1), argOr(a, 6, true));
  });
  c.staticMethod("getMatrix", [](Args) -> Dynamic {
    U::getMatrix();
    return matrixRecord();
  });

  // ---- resizing and sprite shortcuts
  c.staticMethod("applyResize", [](Args a) -> Dynamic {
    Ref<FlxPoint> p = a.size() > 4 && !a[4].isNull() ? Ref<FlxPoint>(a[4].objectAs<FlxPoint>()) : nullptr;
    if (a.size() > 4 && !a[4].isNull() && !p) throw Error("U.applyResize: expected a FlxPoint, got " + a[4].toString());
    return Dynamic(U::applyResize(argOr(a, 0, 0.0), argOr(a, 1, 0), argOr(a, 2, 0.0), argOr(a, 3, 0.0), p));
  });
  c.staticMethod("fs", [](Args a) -> Dynamic {
    return Dynamic(U::fs(FlxGraphicSource::fromDynamic(a.empty() ? Dynamic() : a[0])));
  });
  c.staticMethod("fsx", [](Args a) -> Dynamic {
    return Dynamic(U::fsx(FlxGraphicSource::fromDynamic(a.empty() ? Dynamic() : a[0])));
  });
  c.staticMethod("bmpToArrayIntLayer", [](Args a) -> Dynamic {
    return intList(U::bmpToArrayIntLayer(colorArg(a, 0), bitmapArg(a, 1)));
  });
  c.staticMethod("bmpToCSVLayer", [](Args a) -> Dynamic {
    return U::bmpToCSVLayer(colorArg(a, 0), bitmapArg(a, 1));
  });
}
