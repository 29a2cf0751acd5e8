/*
 * A button with a text label that changes its look with the button's state, and with an optional
 * icon painted into its graphic. Each state handler lets the base class react first and then
 * passes a pair of styles to `applyStyle`, which picks one by the toggle state. Icons are stamped
 * into a private copy of the graphic while a clean copy is kept, so `removeIcon` can restore the
 * pixels and `changeIcon` can stamp another. `clone` copies the graphic and then the style, and
 * the style records themselves are shared between the two buttons.
 */
#include "engine/addons/ui/FlxUIButton.h"

#include <cmath>

#include "engine/FlxG.h"
#include "engine/addons/ui/BorderDef.h"
#include "engine/addons/ui/FontDef.h"
#include "engine/graphics/FlxGraphic.h"
#include "engine/system/FlxAssets.h"
#include "engine/system/frontEnds/BitmapFrontEnd.h"
#include "engine/ui/FlxButtonEvent.h"
#include "engine/text/FlxTextAlign.h"
#include "engine/util/FlxDestroyUtil.h"
#include "platform/TextField.h"
#include "platform/TextFormat.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"

FlxUIButton::FlxUIButton(double x, double y, const std::optional<std::string>& text, Callback onClick,
                         bool usingDefaultGraphic, bool blank, uint32_t color)
    : FlxUITypedButton(x, y, std::move(onClick)) {
  set_color(color);
  if (text) {
    auto caption = make<FlxUIText>(0, 0, 80, text, 8);
    set_label(caption);
    caption->setFormat(std::nullopt, 8, 0x333333, std::string("center"));
  }
  // Set before sizing, because `doResize` below is given this flag.
  if (blank) _no_graphic = true;
  // Sizing comes last, when colour and label are in place. Without the default graphic `resize` is
  // bypassed, which lets a caller such as `clone` supply its own graphic afterwards.
  if (usingDefaultGraphic) resize(get_width(), get_height());
  else doResize(get_width(), get_height(), _no_graphic);
}

FlxUIButton::~FlxUIButton() = default;

// The result can be null, for instance on a button built without a text, so callers here test it
// before use.
Ref<FlxUIText> FlxUIButton::getLabel() { return refCast<FlxUIText>(label_); }

Ref<FlxUIText> FlxUIButton::setLabel(Ref<FlxUIText> text) {
  set_label(text);
  return getLabel();
}

FlxUIText* FlxUIButton::setLabelFormat(const std::optional<std::string>& font, int32_t size, uint32_t color,
                                       const std::optional<std::string>& align,
                                       std::optional<FlxTextBorderStyle> borderStyle, uint32_t borderColor,
                                       bool embedded) {
  Ref<FlxUIText> text = getLabel();
  if (!text) return nullptr;
  text->setFormat(font, size, color, align, borderStyle.value_or(FlxTextBorderStyle::NONE), borderColor, embedded);
  // The pointer is borrowed: the local reference ends here and the button's label keeps the text
  // alive.
  return text.get();
}

void FlxUIButton::resetHelpers() {
  FlxUITypedButton::resetHelpers();
  Ref<FlxUIText> text = getLabel();
  if (!text) return;
  // The label spans the button's whole width.
  const auto w = static_cast<int32_t>(get_width());
  text->frameWidth = w;
  text->set_width(w);
  text->set_fieldWidth(text->get_width());
  text->set_size(text->get_size());
}

void FlxUIButton::applyStyle(const Ref<ButtonLabelStyle>& plain, const Ref<ButtonLabelStyle>& whenToggled) {
  Ref<FlxUIText> text = getLabel();
  if (!text) return;
  // A null style leaves the label untouched, with no fallback from a missing toggled style to the
  // plain one.
  const Ref<ButtonLabelStyle>& style = get_toggled() ? whenToggled : plain;
  if (!style) return;
  // A style without a colour turns the text to 0, so even a style meant only for the border
  // recolours the label. A style without a border keeps the border the label already has.
  text->set_color(style->color.value_or(0));
  if (!style->border) return;
  text->set_borderStyle(style->border->style);
  text->set_borderColor(style->border->color);
  text->set_borderSize(style->border->size);
  text->set_borderQuality(style->border->quality);
}

// Each handler runs the base's (which may destroy the button through a
// callback), then restyles the label.
void FlxUIButton::onUpHandler() {
  // Holds the button through the base call so that members can still be read afterwards. With a
  // count of zero no reference owns the button, and taking one would delete it when the reference
  // is dropped.
  Ref<FlxUIButton> keepAlive(refCount() > 0 ? this : nullptr);
  FlxUITypedButton::onUpHandler();
  // Tested after the base call, since a callback may have cleared it; the label is then left
  // alone.
  if (inputOver) applyStyle(up_style, up_toggle_style);
}

void FlxUIButton::onDownHandler() {
  Ref<FlxUIButton> keepAlive(refCount() > 0 ? this : nullptr);
  FlxUITypedButton::onDownHandler();
  if (inputOver) applyStyle(down_style, down_toggle_style);
}

void FlxUIButton::onOverHandler() {
  Ref<FlxUIButton> keepAlive(refCount() > 0 ? this : nullptr);
  FlxUITypedButton::onOverHandler();
  if (inputOver) applyStyle(over_style, over_toggle_style);
}

void FlxUIButton::onOutHandler() {
  Ref<FlxUIButton> keepAlive(refCount() > 0 ? this : nullptr);
  FlxUITypedButton::onOutHandler();
  // There is no separate style for leaving the button, so the label returns to the up look.
  if (inputOver) applyStyle(up_style, up_toggle_style);
}

void FlxUIButton::resize(double width, double height) { FlxUITypedButton::resize(width, height); }

void FlxUIButton::autoCenterLabel() { FlxUITypedButton::autoCenterLabel(); }

void FlxUIButton::addIcon(FlxSprite* icon, int32_t ix, int32_t iy, bool center) {
  if (!icon || !get_graphic() || !get_graphic()->get_bitmap() || !FlxG::bitmap) return;
  // Two clones are made: the first stays clean for `removeIcon`, the second is registered and
  // stamped. The graphic in use until now is never painted on, so other sprites showing it get no
  // icon.
  _noIconGraphicsBkup = get_graphic()->get_bitmap()->clone();
  Ref<platform::BitmapData> drawn = _noIconGraphicsBkup->clone();
  std::string key = get_graphic()->key + ",icon:" + (icon->get_graphic() ? icon->get_graphic()->key : std::string());
  // The key is made unique because the bitmap is about to be altered; two buttons with the same
  // skin and icon must not end up on one bitmap.
  key = FlxG::bitmap->getUniqueKey(&key);
  FlxG::bitmap->add(drawn, false, &key);
  const auto w = static_cast<int32_t>(get_width()), h = static_cast<int32_t>(get_height());
  loadStateFrames(key, w, h);
  // Read after `loadStateFrames` has switched the graphic, so this is the stamped one.
  // `removeIcon` compares against it.
  _iconGraphic = get_graphic();
  // Centring overrides the given position: a 16 × 16 icon on an 80 × 20 button lands at 32, 2.
  if (center) {
    ix = static_cast<int32_t>((get_width() - icon->get_width()) * 0.5);
    iy = static_cast<int32_t>((get_height() - icon->get_height()) * 0.5);
  }
  // Frames are stacked downwards, one button height apart, and each receives its own stamp. With
  // height 20, `iy` 2 and a label offset of 1, frame 2 is stamped at y = 2 + 40 + 1 = 43. Frames
  // beyond the third reuse the third offset.
  for (int32_t i = 0; i < numFrames; ++i) {
    const size_t state = size_t(std::min(i, 2));
    const bool hasOffset = state < labelOffsets.size() && labelOffsets[state];
    const double ox = hasOffset ? labelOffsets[state]->get_x() : 0, oy = hasOffset ? labelOffsets[state]->get_y() : 0;
    stamp(icon, ix + static_cast<int32_t>(ox), iy + static_cast<int32_t>(get_height() * i) + static_cast<int32_t>(oy));
  }
}

void FlxUIButton::removeIcon() {
  // The backup matches only the graphic `addIcon` made. If another graphic has been loaded since,
  // nothing is restored, because the old pixels would overwrite the new skin.
  if (!_noIconGraphicsBkup || !get_graphic() || get_graphic() != _iconGraphic || !get_graphic()->get_bitmap()) return;
  platform::BitmapData& bmp = *get_graphic()->get_bitmap();
  bmp.fillRect(bmp.rect(), 0);
  bmp.copyPixels(*_noIconGraphicsBkup, _noIconGraphicsBkup->rect(), platform::Point(0, 0));
  // The pixels changed in place under the same graphic, so the sprite has to be told to refresh
  // its frame.
  dirty = true;
}

void FlxUIButton::changeIcon(FlxSprite* icon) {
  // Removal must come first: `addIcon` takes its clean backup from the current pixels, which would
  // otherwise include the old icon. With a null icon this call just removes the old one.
  removeIcon();
  addIcon(icon, 0, 0, true);
}

void FlxUIButton::copyStyle(FlxUITypedButton* other) {
  FlxUITypedButton::copyStyle(other);
  // Any other kind of button contributes only what the base class copies. The records below are
  // shared references, so a later edit to one shows in both buttons.
  auto* button = dynamic_cast<FlxUIButton*>(other);
  if (!button) return;
  up_style = button->up_style;
  over_style = button->over_style;
  down_style = button->down_style;
  up_toggle_style = button->up_toggle_style;
  over_toggle_style = button->over_toggle_style;
  down_toggle_style = button->down_toggle_style;
  // The label's font needs both labels; without either it stays as it is.
  Ref<FlxUIText> mine = getLabel(), theirs = button->getLabel();
  if (!mine || !theirs || !theirs->textField) return;
  Ref<platform::TextFormat> format = theirs->textField->getTextFormat();
  // A label whose font is not the default carries its font over through a `FontDef` and is
  // finished here. The default font takes the path below, where no font name is passed and the
  // size, colour, alignment and border are copied.
  if (theirs->get_font().find(FlxAssets::FONT_DEFAULT) == std::string::npos) {
    if (Ref<FontDef> font = FontDef::copyFromFlxText(theirs.get())) font->apply(nullptr, mine.get());
    return;
  }
  // A format without a size passes 0, and one without a colour passes opaque white.
  const int32_t size = format && format->size ? static_cast<int32_t>(*format->size) : 0;
  const uint32_t color = format && format->color ? *format->color : 0xFFFFFFFFu;
  mine->setFormat(std::nullopt, size, color, FlxTextAlign::fromOpenFL(format ? format->align : std::nullopt),
                  theirs->get_borderStyle(), theirs->get_borderColor(), true);
}

Ref<FlxSprite> FlxUIButton::clone() {
  Ref<FlxUIText> text = getLabel();
  // The copy is made at 0, 0 with the same text and click callback. Its label must exist before
  // `copyStyle`, which copies font settings only when both buttons have one.
  auto copy = make<FlxUIButton>(0, 0, text ? std::optional<std::string>(text->get_text()) : std::nullopt,
                                onUp ? onUp->callback : nullptr, false);
  copy->copyGraphic(this);
  copy->copyStyle(this);
  return copy;
}

void FlxUIButton::destroy() {
  // The backup is this button's own clone, so its pixels are disposed of here; the icon graphic is
  // only a reference and is let go.
  _noIconGraphicsBkup = FlxDestroyUtil::dispose(_noIconGraphicsBkup);
  _iconGraphic = nullptr;
  FlxUITypedButton::destroy();
}

BT_REFLECT(FlxUIButton, "engine.addons.ui.FlxUIButton") {
  c.scriptable();
  c.factory([](Args a) -> Ref<Object> {
    std::optional<std::string> text;
    // A missing or null label builds a button without a text; any other value that is not a string
    // throws.
    if (a.size() > 2 && !a[2].isNull()) {
      if (!a[2].isString()) throw ArgumentError("FlxUIButton: the label must be a text");
      text = a[2].asString();
    }
    FlxTypedButton::Callback onClick;
    if (a.size() > 3 && !a[3].isNull() && !fromDynamic(a[3], onClick))
      throw ArgumentError("FlxUIButton: the click callback must be a function");
    return make<FlxUIButton>(argOr(a, 0, 0.0), argOr(a, 1, 0.0), text, std::move(onClick), argOr(a, 4, true),
                             argOr(a, 5, false), static_cast<uint32_t>(argOr(a, 6, static_cast<int32_t>(0xFFFFFFFF))));
  });
  c.field("_noIconGraphicsBkup", &FlxUIButton::_noIconGraphicsBkup);
  c.field("up_style", &FlxUIButton::up_style);
  c.field("over_style", &FlxUIButton::over_style);
  c.field("down_style", &FlxUIButton::down_style);
  c.field("up_toggle_style", &FlxUIButton::up_toggle_style);
  c.field("over_toggle_style", &FlxUIButton::over_toggle_style);
  c.field("down_toggle_style", &FlxUIButton::down_toggle_style);
  c.method("getLabel", &FlxUIButton::getLabel);
  c.method("setLabel", &FlxUIButton::setLabel);
  c.method("removeIcon", &FlxUIButton::removeIcon);
  c.method("clone", &FlxUIButton::clone);
  c.method("addIcon", [](FlxUIButton& b, Args a) -> Dynamic {
    Ref<FlxSprite> icon;
    // A call by name without a sprite throws, while the direct C++ call quietly returns on null.
    // Centring is on unless the fourth argument says otherwise.
    if (a.empty() || !fromDynamic(a[0], icon) || !icon) throw ArgumentError("addIcon: expected a sprite");
    b.addIcon(icon.get(), argOr(a, 1, 0), argOr(a, 2, 0), argOr(a, 3, true));
    return Dynamic();
  });
  c.implements<ILabeled>();
  c.method("changeIcon", [](FlxUIButton& b, Args a) -> Dynamic {
    Ref<FlxSprite> icon;
    if (a.empty() || !fromDynamic(a[0], icon) || !icon) throw ArgumentError("changeIcon: expected a sprite");
    b.changeIcon(icon.get());
    return Dynamic();
  });
  c.method("setLabelFormat", [](FlxUIButton& b, Args a) -> Dynamic {
    // A font or alignment that is not a string counts as absent, whereas a border style that does
    // not convert throws.
    auto text = [&](size_t i) -> std::optional<std::string> {
      return a.size() > i && a[i].isString() ? std::optional<std::string>(a[i].asString()) : std::nullopt;
    };
    std::optional<FlxTextBorderStyle> border;
    if (a.size() > 4 && !a[4].isNull()) {
      FlxTextBorderStyle s{};
      if (!fromDynamic(a[4], s)) throw ArgumentError("setLabelFormat: expected a border style");
      border = s;
    }
    FlxUIText* t = b.setLabelFormat(text(0), argOr(a, 1, 8), static_cast<uint32_t>(argOr(a, 2, static_cast<int32_t>(0xFFFFFFFF))),
                                    text(3), border, static_cast<uint32_t>(argOr(a, 5, 0)), argOr(a, 6, true));
    // A button without a text label answers null.
    return t ? Dynamic(Ref<Object>(t)) : Dynamic();
  });
}
