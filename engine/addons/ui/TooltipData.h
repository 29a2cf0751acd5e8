#pragma once
// What one tooltip shows: title, body, where the box goes against its widget
// and how it looks, the per-tooltip hover delay and whether a displayed box
// follows its widget. The tooltip manager keeps the caller's record itself
// and writes into it (`init` once the style is completed, `delay` and
// `moving` when absent at registration).

#include <optional>
#include <string>

#include "engine/addons/ui/Anchor.h"
#include "engine/addons/ui/TooltipStyle.h"

class TooltipData : public Object {
  BT_CLASS(TooltipData, Object)

 public:
  explicit TooltipData(std::optional<std::string> title = std::nullopt, std::optional<std::string> body = std::nullopt,
                       Ref<Anchor> anchor = nullptr, Ref<TooltipStyle> style = nullptr)
      : title(std::move(title)), body(std::move(body)), anchor(std::move(anchor)), style(std::move(style)) {}

  std::optional<std::string> title;
  std::optional<std::string> body;
  Ref<Anchor> anchor;
  Ref<TooltipStyle> style;
  std::optional<bool> init;
  // Seconds; negative means none.
  std::optional<double> delay;
  std::optional<bool> moving;
};
