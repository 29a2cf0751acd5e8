#pragma once
// A check box: a box image, a check mark shown exactly while checked, and a
// text label, held in a widget group. One text button with fully transparent
// frames covers box and label and takes the clicks; a click toggles the
// mark, calls `callback`, then (while `broadcastToFlxUI`) sends
// "click_check_box" with the new state through `FlxUI::event`.
//
// A callback or a screen may destroy the check box while it handles its own
// click: the click keeps the box alive to its end and sends nothing once it
// has been destroyed. The button calls back through a weak handle, so a
// button that outlives its check box calls nothing.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/addons/ui/FlxUIGroup.h"
#include "engine/addons/ui/interfaces/ICursorPointable.h"
#include "engine/addons/ui/interfaces/IFlxUIClickable.h"
#include "engine/addons/ui/interfaces/IHasParams.h"
#include "engine/addons/ui/interfaces/ILabeled.h"

class FlxUIButton;

class FlxUICheckBox : public FlxUIGroup,
                      public ILabeled,
                      public IHasParams,
                      public IFlxUIClickable,
                      public ICursorPointable {
  BT_CLASS(FlxUICheckBox, FlxUIGroup)

 public:
  static constexpr const char* CLICK_EVENT = "click_check_box";
  using Callback = std::function<void()>;

  // The box or check-mark art: a ready sprite (used as it is) or an image
  // asset (loaded into a new sprite); none takes the default image.
  struct Art {
    Ref<FlxSprite> sprite;
    FlxGraphicSource asset;
    Art() = default;
    Art(Ref<FlxSprite> s) : sprite(std::move(s)) {}  // NOLINT: implicit by design
    Art(FlxGraphicSource a) : asset(std::move(a)) {}  // NOLINT
    Art(const char* id) : asset(id) {}  // NOLINT
    Art(std::string id) : asset(std::move(id)) {}  // NOLINT
  };

  explicit FlxUICheckBox(double x = 0, double y = 0, const Art& box = {}, const Art& check = {},
                         const std::optional<std::string>& labelText = std::nullopt, int32_t labelWidth = 100,
                         Ref<DynArray> params = nullptr, Callback callback = nullptr);

  Ref<FlxSprite> box;
  Ref<FlxSprite> mark;
  Ref<FlxUIButton> button;
  double max_width = -1;
  bool textIsClickable = true;
  bool checkbox_dirty = false;
  double box_space = 2;
  Callback callback;

  bool get_checked() const { return checked_; }
  bool set_checked(bool value);
  std::string get_text() const;
  const std::string& set_text(const std::string& value);
  double get_textX() const { return textX_; }
  double set_textX(double value);
  double get_textY() const { return textY_; }
  double set_textY(double value);
  // Stores a copy of the list (an empty one for null) ending in one record
  // {name: "checked", value: the state}, which follows every change of
  // `checked`; the caller's list is left as it was.
  Ref<DynArray> set_params(Ref<DynArray> list) override;
  bool set_skipButtonUpdate(bool value) override;
  Ref<FlxUIText> getLabel() override;
  Ref<FlxUIText> setLabel(Ref<FlxUIText> label) override;
  void anchorLabelX();
  void anchorLabelY();

  // The click routine (the button's `onUp`).
  void _clickCheck();

  void destroy() override;
  void update(double elapsed) override;
  // Only the check box's own flag: the mark keeps showing the state.
  bool set_visible(bool value) override;
  uint32_t set_color(uint32_t value) override;

 private:
  // The "checked" record of `params`, kept in step with `checked`.
  Dynamic _checkedParam;
  // Storage behind the accessors: every write from outside goes through the setter.
  bool checked_ = false;
  double textX_ = 0;
  double textY_ = 0;
};
