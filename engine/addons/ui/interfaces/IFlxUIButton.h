#pragma once
// The interface of the widget library's skinned buttons, in the order of its
// operations: destroy, the toggle setters, the four mouse readings, the
// status setter, label centring, the three ways of loading the state frames
// and the replay of a button event by name. The fields the buttons share
// (per-state label colours and visibility, resize ratio and point, toggle
// flags, `status`) are the implementing button's own members.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/FlxSprite.h"
#include "engine/util/FlxDestroyUtil.h"

class IFlxUIButton : public IFlxDestroyable {
  BT_INTERFACE(IFlxUIButton)

 public:
  using Images = std::optional<std::vector<FlxGraphicSource>>;
  using Slices = std::optional<std::vector<std::vector<int32_t>>>;
  using Indices = std::optional<std::vector<int32_t>>;

  virtual bool set_toggled(bool value) = 0;
  virtual Ref<FlxSprite> set_toggle_label(Ref<FlxSprite> label) = 0;
  virtual bool get_justMousedOver() const = 0;
  virtual bool get_mouseIsOver() const = 0;
  virtual bool get_mouseIsOut() const = 0;
  virtual bool get_justMousedOut() const = 0;
  virtual int32_t set_status(int32_t value) = 0;
  virtual void autoCenterLabel() = 0;
  virtual void loadGraphicSlice9(const Images& images = std::nullopt, int32_t width = 80, int32_t height = 20,
                                 const Slices& slices = std::nullopt, int32_t tile = 0, double resizeRatio = -1,
                                 bool isToggle = false, int32_t srcW = 0, int32_t srcH = 0,
                                 const Indices& frameIndices = std::nullopt) = 0;
  virtual void loadGraphicsMultiple(const std::vector<FlxGraphicSource>& images, const std::string& key = "") = 0;
  virtual void loadGraphicsUpOverDown(const FlxGraphicSource& asset, bool isToggle = false,
                                      const std::optional<std::string>& key = std::nullopt) = 0;
  virtual void forceStateHandler(const std::optional<std::string>& event) = 0;
};
