#pragma once
// The widget library's base button: an engine button whose frames are
// painted from skin images at any size by nine-slice scaling, with label
// colours and visibility per state, an optional toggle state with its own
// frames and label, mouse-over tracking (`inputOver`), automatic centring of
// the label, resizing around an anchor point, and four named events sent to
// the hosting screen through `FlxUI.event` ("click_button", "over_button",
// "down_button", "out_button").
//
// A button's graphic is one bitmap holding its state frames stacked from
// the top (up, over, down; then the toggled three). It is cached under a key
// made from every input that shapes its pixels, so buttons with equal skins
// and sizes share one painted graphic; like the nine-slice canvases it is
// painted from, it leaves the cache with its last button. Intermediate
// frames cut under a key prefix live only until the next graphic load.
//
// Sizes are checked before painting: NaN or a stack beyond the texture
// limit is refused with a diagnostic and the button keeps its frames.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/FlxSprite.h"
#include "engine/addons/ui/interfaces/ICursorPointable.h"
#include "engine/addons/ui/interfaces/IFlxUIButton.h"
#include "engine/addons/ui/interfaces/IFlxUIClickable.h"
#include "engine/addons/ui/interfaces/IFlxUIWidget.h"
#include "engine/addons/ui/interfaces/IHasParams.h"
#include "engine/addons/ui/interfaces/IResizable.h"
#include "engine/input/FlxInput.h"
#include "engine/math/FlxPoint.h"
#include "engine/ui/FlxTypedButton.h"
#include "runtime/Dynamic.h"

class FlxUITypedButton : public FlxUIWidget<FlxTypedButton>,
                         public IResizable,
                         public IHasParams,
                         public IFlxUIClickable,
                         public IFlxUIButton,
                         public ICursorPointable {
  BT_CLASS(FlxUITypedButton, FlxTypedButton)

 public:
  static constexpr const char* CLICK_EVENT = "click_button";
  static constexpr const char* OVER_EVENT = "over_button";
  static constexpr const char* DOWN_EVENT = "down_button";
  static constexpr const char* OUT_EVENT = "out_button";

  // Image lists, slice lists (one slice per image; an empty slice stands
  // for a missing one) and frame index lists, as IFlxUIButton takes them.
  using IFlxUIButton::Images;
  using IFlxUIButton::Indices;
  using IFlxUIButton::Slices;

  explicit FlxUITypedButton(double x = 0, double y = 0, Callback onClick = nullptr);
  ~FlxUITypedButton() override;

  // `name`, `broadcastToFlxUI` (IFlxUIWidget), `params` (IHasParams) and
  // `skipButtonUpdate` (IFlxUIClickable) are the interfaces' fields.
  double resize_ratio = -1;
  int32_t resize_ratio_axis = 1;
  Ref<FlxPoint> resize_point;
  int32_t tile = 0;
  bool has_toggle = false;
  bool get_toggled() const { return toggled_; }
  Ref<FlxSprite> get_toggle_label() const { return toggle_label_; }
  Ref<FlxInput> inputOver;
  std::optional<uint32_t> up_color, over_color, down_color;
  std::optional<uint32_t> up_toggle_color, over_toggle_color, down_toggle_color;
  bool up_visible = true, over_visible = true, down_visible = true;
  bool up_toggle_visible = true, over_toggle_visible = true, down_toggle_visible = true;
  bool round_labels = true;
  bool autoResizeLabel = false;
  bool _autoCleanup = true;
  std::optional<std::vector<std::string>> _assetsToCleanup;
  bool _no_graphic = false;
  int32_t _src_w = 0;
  int32_t _src_h = 0;
  std::optional<std::vector<int32_t>> _frame_indeces;
  Slices _slice9_arrays;
  std::optional<std::vector<FlxGraphicSource>> _slice9_assets;
  Ref<FlxPoint> _centerLabelOffset;

  bool set_toggled(bool value) override;
  Ref<FlxSprite> set_toggle_label(Ref<FlxSprite> value) override;
  bool set_skipButtonUpdate(bool value) override { return skipButtonUpdate_ = value; }
  Ref<DynArray> set_params(Ref<DynArray> value) override { return params_ = std::move(value); }
  bool get_justMousedOver() const override;
  bool get_mouseIsOver() const override;
  bool get_mouseIsOut() const override;
  bool get_justMousedOut() const override;
  int32_t set_status(int32_t value) override { return FlxTypedButton::set_status(value); }
  double get_width() const override { return FlxTypedButton::get_width(); }
  double set_width(double value) override { return FlxTypedButton::set_width(value); }
  double get_height() const override { return FlxTypedButton::get_height(); }
  double set_height(double value) override { return FlxTypedButton::set_height(value); }

  Ref<FlxSprite> fetchAndShowCorrectLabel();
  void setAllLabelOffsets(double x, double y);
  void setCenterLabelOffset(double x, double y);
  Ref<FlxPoint> getCenterLabelOffset() const;
  void forceStateHandler(const std::optional<std::string>& event) override;
  void doResize(double width, double height, bool redraw = true);

  // Engine life cycle and button overrides.
  void destroy() override;
  void update(double elapsed) override;
  void draw() override;
  bool set_visible(bool value) override;
  double set_x(double value) override;
  double set_y(double value) override;
  void graphicLoaded() override;
  void updateStatusAnimation() override;
  void updateButton() override;
  void onUpHandler() override;
  void onDownHandler() override;
  void onOverHandler() override;
  void onOutHandler() override;

  // Virtual operations added here, in slot order.
  virtual void copyStyle(FlxUITypedButton* other);
  void resize(double width, double height) override;
  void autoCenterLabel() override;

  // --- frame building
  // Paints the state frames from skin images (none: the default skin) at
  // width × height and loads them; raises on a single image without a
  // source frame size.
  void loadGraphicSlice9(const Images& images = std::nullopt, int32_t width = 80, int32_t height = 20,
                         const Slices& slices = std::nullopt, int32_t tileMode = 0, double ratio = -1,
                         bool toggle = false, int32_t srcW = 0, int32_t srcH = 0,
                         const Indices& frameIndices = std::nullopt) override;
  void loadGraphicsUpOverDown(const FlxGraphicSource& asset, bool toggle = false,
                              const std::optional<std::string>& key = std::nullopt) override;
  void loadGraphicsMultiple(const std::vector<FlxGraphicSource>& images, const std::string& key = "") override;
  void copyGraphic(FlxUITypedButton* other);
  Ref<platform::BitmapData> grabButtonFrame(const Ref<platform::BitmapData>& strip, int32_t state, bool toggle = false,
                                            int32_t srcW = 0, int32_t srcH = 0, const std::string* prefix = nullptr);
  static Ref<platform::BitmapData> assembleButtonFrames(const Ref<platform::BitmapData>& up,
                                                        const Ref<platform::BitmapData>& over,
                                                        const Ref<platform::BitmapData>& down);
  static Ref<platform::BitmapData> combineToggleBitmaps(const Ref<platform::BitmapData>& plain,
                                                        const Ref<platform::BitmapData>& toggledFrames);
  Ref<platform::BitmapData> getBmp(const FlxGraphicSource& asset);
  void addToCleanup(const std::string& key);
  void cleanup();

  // Text forms used in cache keys: "[a,b]", nested lists alike, a missing
  // value "null".
  static std::string imagesText(const std::vector<FlxGraphicSource>& images);
  static std::string slicesText(const std::vector<std::vector<int32_t>>& slices);
  static std::string intsText(const std::vector<int32_t>& ints);

 protected:
  // Label styling of one state ("up", "over" or "down" picks the fields).
  enum class LabelState { Up, Over, Down };
  void styleLabel(LabelState state);
  void relay(const char* event);
  // The label offset of the current status, or null.
  const FlxPoint* currentLabelOffset() const;
  // The label's coordinate as `update` places it (rounded when `round_labels`).
  double labelCoordinate(double buttonCoordinate, double center, double offset) const;
  // Loads the cached graphic under `key` as W × H frames, made not
  // persistent (it goes with its last button).
  void loadStateFrames(const FlxGraphicSource& source, int32_t w, int32_t h, const std::string* key = nullptr);

 private:
  // Written by the class's own code and by the plain by-name store; every
  // other write goes through the setter.
  bool toggled_ = false;
  Ref<FlxSprite> toggle_label_;
};
