#pragma once
// The widget library's push button: a skinned button whose label is a
// layout-aware text. On top of its base it gives the label a fixed default
// look (8-point, 0x333333, centred, spanning the button), applies a label
// style per state, re-formats the label in one call, stamps an icon on every
// state frame (and takes it off again), copies label styles between buttons
// and clones itself.
//
// An icon is stamped on a graphic of the button's own (a unique cache key),
// so stamping or removing it never changes the picture of another button
// that shared the skin.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/addons/ui/ButtonLabelStyle.h"
#include "engine/addons/ui/FlxUIText.h"
#include "engine/addons/ui/FlxUITypedButton.h"
#include "engine/addons/ui/interfaces/ILabeled.h"
#include "engine/text/FlxText.h"
#include "platform/BitmapData.h"

class FlxUIButton : public FlxUITypedButton, public ILabeled {
  BT_CLASS(FlxUIButton, FlxUITypedButton)

 public:
  // A button at (x, y) with a label when `text` is given; `usingDefaultGraphic`
  // paints the default skin at 80 × 20, `blank` makes the frames transparent;
  // `color` tints the button (not its label).
  explicit FlxUIButton(double x = 0, double y = 0, const std::optional<std::string>& text = std::nullopt,
                       Callback onClick = nullptr, bool usingDefaultGraphic = true, bool blank = false,
                       uint32_t color = 0xFFFFFFFF);
  ~FlxUIButton() override;

  Ref<platform::BitmapData> _noIconGraphicsBkup;
  Ref<ButtonLabelStyle> up_style, over_style, down_style;
  Ref<ButtonLabelStyle> up_toggle_style, over_toggle_style, down_toggle_style;

  Ref<FlxUIText> getLabel() override;
  Ref<FlxUIText> setLabel(Ref<FlxUIText> text) override;
  FlxUIText* setLabelFormat(const std::optional<std::string>& font = std::nullopt, int32_t size = 8,
                            uint32_t color = 0xFFFFFFFF, const std::optional<std::string>& align = std::nullopt,
                            std::optional<FlxTextBorderStyle> borderStyle = std::nullopt, uint32_t borderColor = 0,
                            bool embedded = true);
  void addIcon(FlxSprite* icon, int32_t x = 0, int32_t y = 0, bool center = true);
  void removeIcon();
  void changeIcon(FlxSprite* icon);

  void destroy() override;
  Ref<FlxSprite> clone() override;
  void resetHelpers() override;
  void onUpHandler() override;
  void onDownHandler() override;
  void onOverHandler() override;
  void onOutHandler() override;
  void copyStyle(FlxUITypedButton* other) override;
  void resize(double width, double height) override;
  void autoCenterLabel() override;

 private:
  // The graphic the last icon was stamped on: only it is restored by
  // `removeIcon` (after a resize the button shows another, maybe shared, one).
  Ref<FlxGraphic> _iconGraphic;

  void applyStyle(const Ref<ButtonLabelStyle>& plain, const Ref<ButtonLabelStyle>& whenToggled);
};
