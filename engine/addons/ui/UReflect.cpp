// `U` as scripts and layout code reach it by name ("engine.addons.ui.U").
// Arguments are converted with `argOr`: a wrong type is refused with an
// error naming what was expected; missing optional arguments take the
// defaults the C++ functions give.

#include <cmath>
#include <string>

#include "engine/FlxSprite.h"
#include "engine/addons/ui/U.h"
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

}  // namespace

BT_REFLECT(U, "engine.addons.ui.U") {
  c.staticProperty("_matrix", [] { return matrixRecord(); }, [](const Dynamic& v) { setMatrixRecord(v); });

  // ---- asset paths
  c.staticMethod("gfx", [](Args a) -> Dynamic {
    return U::gfx(text(a, 0), text(a, 1), text(a, 2), text(a, 3), text(a, 4), argOr(a, 5, false));
  });
  c.staticMethod("get_gfx", [](Args a) -> Dynamic { return U::get_gfx(text(a, 0)); });
  c.staticMethod("sfx", [](Args a) -> Dynamic { return U::sfx(text(a, 0)); });
  c.staticMethod("font", [](Args a) -> Dynamic { return U::font(text(a, 0), text(a, 1), text(a, 2, ".ttf")); });
  c.staticMethod("fontStr", [](Args a) -> Dynamic { return U::fontStr(text(a, 0), text(a, 1)); });
  c.staticMethod("_font", [](Args a) -> Dynamic { return U::_font(text(a, 0), text(a, 1)); });
  c.staticMethod("slash", [](Args) -> Dynamic { return U::slash(); });
  c.staticMethod("fixSlash", [](Args a) -> Dynamic { return U::fixSlash(text(a, 0)); });
  c.staticMethod("endline", [](Args) -> Dynamic { return U::endline(); });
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
  c.staticMethod("bmpToArrayIntLayer", [](Args a) -> Dynamic {
    return intList(U::bmpToArrayIntLayer(colorArg(a, 0), bitmapArg(a, 1)));
  });
  c.staticMethod("bmpToCSVLayer", [](Args a) -> Dynamic {
    return U::bmpToCSVLayer(colorArg(a, 0), bitmapArg(a, 1));
  });
}
