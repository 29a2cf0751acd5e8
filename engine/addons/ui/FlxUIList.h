#pragma once
// A run of widgets laid out one after another, vertically or horizontally,
// inside a stored width or height (0 or less: no bound), paged by a previous
// and a next button that show only when there is something to scroll to and
// say how many widgets lie beyond them ("<X> more...").
//
// Widgets before `scrollIndex` and widgets that do not fit are hidden (moved
// to (0, 0), inactive, invisible). A layout keeps `scrollIndex` between the
// first and the last widget, so the buttons cannot page past either end. Every change of the view through a setter
// lays the list out again, except while `_skipRefresh` is set. The list owns
// its two offset points and returns them to the pool when destroyed; the
// buttons call back through a weak handle.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/addons/ui/FlxUIGroup.h"

class FlxUITypedButton;

class FlxUIList : public FlxUIGroup {
  BT_CLASS(FlxUIList, FlxUIGroup)

 public:
  static constexpr int32_t STACK_HORIZONTAL = 0;
  static constexpr int32_t STACK_VERTICAL = 1;

  explicit FlxUIList(double x = 0, double y = 0, const std::vector<Ref<FlxSprite>>* widgets = nullptr,
                     double width = 0, double height = 0,
                     const std::optional<std::string>& moreString = std::string("<X> more..."),
                     int32_t stacking = STACK_VERTICAL, double spacing = 0, Ref<FlxPoint> prevButtonOffset = nullptr,
                     Ref<FlxPoint> nextButtonOffset = nullptr, Ref<FlxUITypedButton> prevButton = nullptr,
                     Ref<FlxUITypedButton> nextButton = nullptr);

  Ref<FlxPoint> prevButtonOffset;
  Ref<FlxPoint> nextButtonOffset;
  Ref<FlxUITypedButton> prevButton;
  Ref<FlxUITypedButton> nextButton;
  int32_t amountPrevious = 0;
  int32_t amountNext = 0;
  bool _skipRefresh = false;

  using FlxUIGroup::add;
  Ref<FlxSprite> add(const Ref<FlxSprite>& sprite) override;
  Ref<FlxSprite> safeAdd(const Ref<FlxSprite>& sprite) { return FlxUIGroup::add(sprite); }
  void refreshList();
  std::string getMoreString(int32_t count) const;
  void setSize(double width, double height) override;
  double set_width(double value) override;
  double set_height(double value) override;
  double get_width() const override { return _listWidth; }
  double get_height() const override { return _listHeight; }
  bool set_visible(bool value) override;
  int32_t get_scrollIndex() const { return scrollIndex_; }
  int32_t set_scrollIndex(int32_t value);
  int32_t get_stacking() const { return stacking_; }
  int32_t set_stacking(int32_t value);
  double get_spacing() const { return spacing_; }
  double set_spacing(double value);
  const std::string& get_moreString() const { return moreString_; }
  const std::string& set_moreString(const std::string& value);
  void onClick(int32_t step);
  void destroy() override;

 private:
  double _listWidth = 0;
  double _listHeight = 0;
  // The default previous (-1) or next (+1) button.
  Ref<FlxUITypedButton> makeButton(int32_t step);
  // A given button clicks through to `onClick` when it is a text or a
  // sprite-label button.
  void hookButton(FlxUITypedButton* button, int32_t step);

 private:
  // Storage behind the accessors: every write from outside goes through the setter.
  int32_t scrollIndex_ = 0;
  int32_t stacking_ = STACK_VERTICAL;
  double spacing_ = 0;
  std::string moreString_ = "<X> more...";
};
