// Layout elements that make input widgets: text buttons.
//
// Sizes come from documents: a side that is not a finite number, below one
// pixel or beyond the texture limit is refused with a diagnostic before
// any bitmap is made, and the bitmaps are charged to the load's pixel
// budget (`_claimPixels`); a refused element builds nothing. The widgets'
// own constructors bound what they paint as well.
#include <algorithm>
#include <cmath>

#include "engine/FlxG.h"
#include "engine/addons/ui/BorderDef.h"
#include "engine/addons/ui/FlxUI.h"
#include "engine/addons/ui/FlxUI9SliceSprite.h"
#include "engine/addons/ui/FlxUIAssets.h"
#include "engine/addons/ui/FlxUIButton.h"
#include "engine/addons/ui/FlxUISprite.h"
#include "engine/addons/ui/FlxUILoadDetail.h"
#include "engine/addons/ui/FlxUIText.h"
#include "engine/addons/ui/U.h"
#include "engine/addons/ui/UDetail.h"
#include "engine/math/FlxPoint.h"
#include "engine/util/FlxColor.h"
#include "engine/util/FlxStringUtil.h"
#include "platform/Assets.h"
#include "platform/BitmapData.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"


using flxui_load::side;

Ref<FlxSprite> FlxUI::_loadButton(const Xml& data, bool setParams, bool isToggle, const std::string& loadCode) {
  const uint32_t color = _loadColor(data);
  const double ratio = U::xml_f(data, "resize_ratio", -1);
  Ref<FlxPoint> point = _loadCompass(data);
  const bool resizeLabel = U::xml_bool(data, "resize_label");
  const std::string label = getText(U::xml_str(data, "label"), U::xml_str(data, "context", true, "ui"), true,
                                    U::xml_str(data, "code", true));
  const double W = _loadWidth(data, 0), H = _loadHeight(data, 0);
  Ref<DynArray> params = getParams(data);
  const bool hasGraphic = data.element("graphic").valid();
  // Three frames (six for a toggle) of the button's size.
  if (!_claimPixels(side(W, false).value_or(80), side(H, false).value_or(20),
                    "<" + data.name() + "> " + U::xml_name(data), isToggle ? 6 : 3))
    return nullptr;
  auto button = make<FlxUIButton>(0, 0, label, nullptr, !hasGraphic, false, color);
  button->_autoCleanup = false;
  button->resize_ratio = ratio;
  button->resize_point = point;
  button->autoResizeLabel = resizeLabel;
  if (setParams) button->set_params(params);
  // Skins from <graphic> children are not read by this loader: the button
  // keeps the default skin (or the tab skin) at the asked size.
  auto sideOr = [](double v, int32_t fallback) {
    std::optional<int32_t> s = side(v, false);
    return s ? *s : fallback;
  };
  if (loadCode == "tab_menu") {
    std::vector<FlxGraphicSource> images(3, FlxGraphicSource(FlxUIAssets::IMG_TAB_BACK));
    images.insert(images.end(), 3, FlxGraphicSource(FlxUIAssets::IMG_TAB));
    std::vector<std::vector<int32_t>> slices(6, std::vector<int32_t>{6, 6, 11, 11});
    button->loadGraphicSlice9(images, sideOr(W, 0), sideOr(H, 0), slices, FlxUI9SliceSprite::TILE_NONE, ratio,
                              isToggle);
    for (auto* c : {&button->up_color, &button->over_color, &button->down_color, &button->up_toggle_color,
                    &button->over_toggle_color, &button->down_toggle_color})
      *c = 0xFFFFFF;
  } else {
    button->loadGraphicSlice9(std::nullopt, sideOr(W, 80), sideOr(H, 20), std::nullopt, FlxUI9SliceSprite::TILE_NONE,
                              ratio, isToggle);
    button->autoCenterLabel();
  }
  const char* xName = data.has("text_x") ? "text_x" : data.has("label_x") ? "label_x" : nullptr;
  const char* yName = data.has("text_y") ? "text_y" : data.has("label_y") ? "label_y" : nullptr;
  const double X = xName ? _loadWidth(data, 0, xName) : 0, Y = yName ? _loadHeight(data, 0, yName) : 0;
  if (Ref<FlxUIText> l = button->getLabel(); l && std::isfinite(X) && std::isfinite(Y)) {
    l->offset->x -= std::trunc(X);
    l->offset->y -= std::trunc(Y);
  }
  if (button->_assetsToCleanup)
    for (const std::string& key : *button->_assetsToCleanup) addToCleanup(key);
  return button;
}
