// Completing, merging and copying tooltip styles: the static half of the
// tooltip box.

#include "engine/addons/ui/FlxUITooltip.h"
#include "engine/addons/ui/FlxUIAssets.h"
#include "platform/TextFormat.h"

namespace {

// Makes a new definition at each call, so two styles that fall back on it never share one and a
// later change to one leaves the other alone.
Ref<FontDef> defaultFontDef() {
  return make<FontDef>("", "", "", make<platform::TextFormat>(std::nullopt, 8.0, 0xFF000000u), nullptr);
}

// Assigning a Ref shares the object instead of copying it. For an optional the test is whether it
// holds a value, so a held false or 0 counts as set and stays.
template <class T>
void takeWhenUnset(T& field, const T& from) {
  if (!field) field = from;
}

// Unset or below 0.
void takeWhenNegative(std::optional<int32_t>& field, const std::optional<int32_t>& from) {
  // `from` may itself be unset or negative; the field then stays so, and the literal defaults at
  // the end of styleFix catch it.
  if (!field || *field < 0) field = from;
}

// Zero is a real value here: a border size of 0 stays 0, while -1 or unset becomes `value`.
void fillWhenNegative(std::optional<int32_t>& field, int32_t value) {
  if (!field || *field < 0) field = value;
}

}  // namespace

// Fills the given style in place and returns that same object; only a null style makes a new one.
// A field is settled by the first source that has it: the style, then `def`, then the literal
// defaults. A borderSize of -1 becomes 3 when `def` has 3, and 1 when `def` is null.
Ref<TooltipStyle> FlxUITooltip::styleFix(Ref<TooltipStyle> style, const Ref<TooltipStyle>& def) {
  if (!style) {
    style = make<TooltipStyle>();
    // -1 marks these numbers as not chosen, so both later passes may replace them.
    style->titleWidth = style->bodyWidth = style->borderSize = -1;
    style->leftPadding = style->rightPadding = style->topPadding = style->bottomPadding = -1;
  }
  if (def) {
    // From here on the style may hold the very objects of `def`, not copies of them.
    takeWhenUnset(style->titleFormat, def->titleFormat);
    takeWhenUnset(style->bodyFormat, def->bodyFormat);
    takeWhenUnset(style->titleBorder, def->titleBorder);
    takeWhenUnset(style->bodyBorder, def->bodyBorder);
    takeWhenUnset(style->titleOffset, def->titleOffset);
    takeWhenUnset(style->bodyOffset, def->bodyOffset);
    takeWhenUnset(style->background, def->background);
    takeWhenUnset(style->borderColor, def->borderColor);
    if (style->arrow.empty()) style->arrow = def->arrow;
    takeWhenNegative(style->borderSize, def->borderSize);
    takeWhenNegative(style->titleWidth, def->titleWidth);
    takeWhenNegative(style->bodyWidth, def->bodyWidth);
    takeWhenUnset(style->autoSizeHorizontal, def->autoSizeHorizontal);
    takeWhenUnset(style->autoSizeVertical, def->autoSizeVertical);
    takeWhenNegative(style->leftPadding, def->leftPadding);
    takeWhenNegative(style->rightPadding, def->rightPadding);
    takeWhenNegative(style->topPadding, def->topPadding);
    takeWhenNegative(style->bottomPadding, def->bottomPadding);
    // A style with a font of its own kept it whole above; this pass fills only the gaps inside it.
    auto mergeFont = [](const Ref<FontDef>& mine, const Ref<FontDef>& theirs) {
      // A font just taken from `def` is the same object on both sides and has nothing to gain.
      if (!mine || !theirs || mine == theirs) return;
      fillFontDefNulls(mine.get(), theirs.get());
      if (mine->format && theirs->format) fillFormatNulls(mine->format.get(), theirs->format.get());
    };
    mergeFont(style->titleFormat, def->titleFormat);
    mergeFont(style->bodyFormat, def->bodyFormat);
  }
  // These come after the merge, since a default set earlier would count as the style's own value
  // and block that of `def`.
  if (!style->titleFormat) style->titleFormat = defaultFontDef();
  if (!style->bodyFormat) style->bodyFormat = defaultFontDef();
  if (!style->titleBorder) style->titleBorder = make<BorderDef>(FlxTextBorderStyle::NONE, 0u, 0, 1);
  if (!style->bodyBorder) style->bodyBorder = make<BorderDef>(FlxTextBorderStyle::NONE, 0u, 0, 1);
  if (!style->titleOffset) style->titleOffset = make<FlxPoint>(0, 0);
  if (!style->bodyOffset) style->bodyOffset = make<FlxPoint>(0, 0);
  if (!style->background) style->background = 0x00FFFFCAu;
  if (!style->borderColor) style->borderColor = 0xFF000000u;
  if (style->arrow.empty()) style->arrow = FlxGraphicSource(FlxUIAssets::IMG_TOOLTIP_ARROW);
  fillWhenNegative(style->borderSize, 1);
  fillWhenNegative(style->titleWidth, 100);
  fillWhenNegative(style->bodyWidth, 100);
  if (!style->autoSizeHorizontal) style->autoSizeHorizontal = true;
  if (!style->autoSizeVertical) style->autoSizeVertical = true;
  fillWhenNegative(style->leftPadding, 0);
  fillWhenNegative(style->rightPadding, 0);
  fillWhenNegative(style->topPadding, 0);
  fillWhenNegative(style->bottomPadding, 0);
  return style;
}

// Copies without completing: what is unset in the source stays unset in the copy. As styleFix
// writes into the style and its fonts, a copy can be completed while the original keeps its gaps.
Ref<TooltipStyle> FlxUITooltip::cloneStyle(const Ref<TooltipStyle>& style) {
  if (!style) return nullptr;
  auto copy = make<TooltipStyle>();
  copy->titleWidth = style->titleWidth;
  copy->bodyWidth = style->bodyWidth;
  copy->background = style->background;
  copy->borderSize = style->borderSize;
  copy->borderColor = style->borderColor;
  copy->arrow = style->arrow;
  copy->autoSizeVertical = style->autoSizeVertical;
  copy->autoSizeHorizontal = style->autoSizeHorizontal;
  copy->leftPadding = style->leftPadding;
  copy->rightPadding = style->rightPadding;
  copy->topPadding = style->topPadding;
  copy->bottomPadding = style->bottomPadding;
  // Fonts, borders and offsets are objects behind a Ref, so each gets its own copy; a plain
  // assignment would tie both styles to one object.
  copy->titleFormat = style->titleFormat ? style->titleFormat->clone() : nullptr;
  copy->bodyFormat = style->bodyFormat ? style->bodyFormat->clone() : nullptr;
  copy->titleOffset = style->titleOffset ? FlxPoint::get(style->titleOffset->get_x(), style->titleOffset->get_y()) : nullptr;
  copy->bodyOffset = style->bodyOffset ? FlxPoint::get(style->bodyOffset->get_x(), style->bodyOffset->get_y()) : nullptr;
  copy->titleBorder = style->titleBorder ? style->titleBorder->clone() : nullptr;
  copy->bodyBorder = style->bodyBorder ? style->bodyBorder->clone() : nullptr;
  return copy;
}

// Size 0 and empty texts count as unset, each field by itself. The border is cloned so that the
// two definitions do not share it.
void FlxUITooltip::fillFontDefNulls(FontDef* target, const FontDef* source) {
  if (!target || !source) return;
  if (target->get_size() == 0) target->set_size(const_cast<FontDef*>(source)->get_size());
  if (target->name.empty()) target->name = source->name;
  if (target->file.empty()) target->file = source->file;
  if (target->extension.empty()) target->extension = source->extension;
  if (!target->border) target->border = source->border ? source->border->clone() : nullptr;
}

// Works field by field, so a format that sets only its size keeps that and takes the rest from
// `source`.
void FlxUITooltip::fillFormatNulls(platform::TextFormat* target, const platform::TextFormat* source) {
  if (!target || !source) return;
  takeWhenUnset(target->align, source->align);
  takeWhenUnset(target->blockIndent, source->blockIndent);
  takeWhenUnset(target->bold, source->bold);
  takeWhenUnset(target->bullet, source->bullet);
  takeWhenUnset(target->color, source->color);
  takeWhenUnset(target->font, source->font);
  takeWhenUnset(target->indent, source->indent);
  takeWhenUnset(target->italic, source->italic);
  takeWhenUnset(target->kerning, source->kerning);
  takeWhenUnset(target->leading, source->leading);
  takeWhenUnset(target->leftMargin, source->leftMargin);
  takeWhenUnset(target->letterSpacing, source->letterSpacing);
  takeWhenUnset(target->rightMargin, source->rightMargin);
  takeWhenUnset(target->size, source->size);
  takeWhenUnset(target->tabStops, source->tabStops);
  takeWhenUnset(target->target, source->target);
  takeWhenUnset(target->underline, source->underline);
  takeWhenUnset(target->url, source->url);
}
