#pragma once
// The box a tooltip is shown in: a background with a border, a title, a
// body, and an arrow with an outline behind it that points at the object
// the tooltip belongs to. The box sizes itself to its texts and places
// itself against its target exactly where its anchor says; flipping at the
// screen edges is the tooltip manager's work.
//
// Background and arrow-outline bitmaps live in the graphic cache under keys
// made of every input that shapes their pixels, so equal boxes share one
// bitmap; each is dropped from the cache when no sprite shows it any more.
// Sizes that come from layout data (NaN, negative, huge) are bounded before
// a bitmap is made.
//
// The static half completes, merges and copies tooltip styles
// (FlxUITooltipStyle.cpp).

#include <cstdint>
#include <optional>
#include <string>

#include "engine/addons/ui/Anchor.h"
#include "engine/addons/ui/FlxUIGroup.h"
#include "engine/addons/ui/FlxUIText.h"
#include "engine/addons/ui/TooltipStyle.h"

namespace platform {
class TextFormat;
}  // namespace platform

class FlxUITooltip : public FlxUIGroup {
  BT_CLASS(FlxUITooltip, FlxUIGroup)

 public:
  // The largest background or outline side a box paints, and the widest
  // border or padding it honours, in pixels.
  static constexpr int32_t MAX_SIDE = 2048;
  static constexpr int32_t MAX_MARGIN = 256;

  FlxUITooltip(int32_t width, int32_t height, Ref<Anchor> anchor = nullptr, Ref<TooltipStyle> style = nullptr);

  Ref<FlxSprite> _bkg;
  Ref<FlxUIText> _titleText;
  Ref<FlxUIText> _bodyText;
  Ref<FlxSprite> _arrow;
  // Absent when the border size was 0 or below at construction.
  Ref<FlxSprite> _arrowBkg;
  Ref<Anchor> _anchorArrow;

  void show(FlxObject* target, const std::optional<std::string>& title = std::string(),
            const std::optional<std::string>& body = std::string(), bool autoSizeVertical = true,
            bool autoSizeHorizontal = true, bool showArrow = true);
  void hide();
  // Creates missing parts, sets texts, arrow, background, style and anchor;
  // moves nothing.
  void refresh(int32_t width, int32_t height, const std::optional<std::string>& title,
               const std::optional<std::string>& body, Ref<Anchor> anchor, Ref<TooltipStyle> style);
  void refreshBkg(int32_t width, int32_t height, const Ref<TooltipStyle>& style);
  // "width,height,0xBACKGROUND,borderSize,0xBORDERCOLOR".
  static std::string getStyleKey(int32_t width, int32_t height, const TooltipStyle* style);
  Ref<FlxSprite> makeArrowBkg(Ref<FlxSprite> sprite);
  // The anchor placing the arrow against the background (into `into` when
  // given); points the arrow.
  Ref<Anchor> getArrowAnchor(const Ref<Anchor>& a, Ref<Anchor> into = nullptr);

  // A null anchor stands for the default one (right edge on the target's
  // left edge, tops aligned).
  const Ref<Anchor>& get_anchor() const { return anchor_; }
  Ref<Anchor> set_anchor(Ref<Anchor> a);
  const Ref<TooltipStyle>& get_style() const { return style_; }
  Ref<TooltipStyle> set_style(Ref<TooltipStyle> s) { return style_ = std::move(s); }
  const std::optional<std::string>& get_title() const { return title_; }
  std::optional<std::string> set_title(std::optional<std::string> t) { return title_ = std::move(t); }
  const std::optional<std::string>& get_body() const { return body_; }
  std::optional<std::string> set_body(std::optional<std::string> t) { return body_ = std::move(t); }

  // Over the members that are not texts.
  double get_height() const override;

  // ---- styles (FlxUITooltipStyle.cpp)
  static Ref<TooltipStyle> styleFix(Ref<TooltipStyle> style, const Ref<TooltipStyle>& defaultStyle = nullptr);
  static Ref<TooltipStyle> cloneStyle(const Ref<TooltipStyle>& style);
  static void fillFontDefNulls(FontDef* target, const FontDef* source);
  static void fillFormatNulls(platform::TextFormat* target, const platform::TextFormat* source);

  static Ref<Anchor> defaultAnchor();

 private:
  // The arrow sheet's graphic; the default sheet when the style's cannot be
  // had or holds no square frame.
  Ref<FlxGraphic> arrowSheet();

 private:
  // Storage behind the accessors: every write from outside goes through the setter.
  Ref<TooltipStyle> style_;
  Ref<Anchor> anchor_;
  std::optional<std::string> title_;
  std::optional<std::string> body_;
};
