#pragma once
// A modal dialog: a UI sub-state that dims the screen and shows a panel
// with a title, a body text and one, two or three buttons, all built from
// the library's embedded pop-up layout. The caller fills the texts in with
// `quickSetup` before opening it.
//
// Decisions: a click on one of the pop-up's own buttons (a widget of its
// root container), or any click whose first parameter is "affirm",
// "cancel" or "alt", is a decision. It is reported to the state that
// opened the pop-up as "click_popup" with the button's number (its first
// parameter as an integer) and the parameters, and the pop-up closes; the
// close completes at the parent's next update, so the clicked button is
// never destroyed inside its own callback.
//
// The widget accessors store their values and move nothing on screen.

#include <optional>
#include <string>
#include <vector>

#include "engine/addons/ui/FlxUISubState.h"
#include "engine/addons/ui/interfaces/IFlxUIWidget.h"

class FlxUIPopup : public FlxUISubState, public IFlxUIWidget {
  BT_CLASS(FlxUIPopup, FlxUISubState)

 public:
  static const std::string CLICK_EVENT;

  explicit FlxUIPopup(uint32_t bgColor = 0);

  struct QuickSetup {
    std::string title, body;
    std::optional<std::vector<std::string>> button_labels;
  };
  void quickSetup(const std::string& title, const std::string& body, const std::vector<std::string>& labels);

  void create() override;
  void getEvent(const std::string& name, const Dynamic& sender, const Dynamic& data,
                const Ref<DynArray>& params) override;
  FlxState* castParent() const { return _parentState.get(); }
  static std::string myGetTextFallback(const std::string& flag, const std::string& context, bool safe);
  void _doQuickSetup();
  void _doQuickSetupButtons();

  // ---- the widget interface: stored values only
  double set_x(double value) override { return x_ = value; }
  double set_y(double value) override { return y_ = value; }
  double set_alpha(double value) override { return alpha_ = value; }
  double set_angle(double value) override { return angle_ = value; }
  int32_t set_facing(int32_t value) override { return facing_ = value; }
  bool set_moves(bool value) override { return moves_ = value; }
  bool set_immovable(bool) override { return immovable_; }
  double get_x() const override { return x_; }
  double get_y() const override { return y_; }
  double get_alpha() const override { return alpha_; }
  double get_angle() const override { return angle_; }
  int32_t get_facing() const override { return facing_; }
  bool get_moves() const override { return moves_; }
  bool get_immovable() const override { return immovable_; }
  Ref<FlxPoint> get_offset() const override { return offset_; }
  Ref<FlxPoint> get_origin() const override { return origin_; }
  Ref<FlxPoint> get_scale() const override { return scale_; }
  Ref<FlxPoint> get_velocity() const override { return velocity_; }
  Ref<FlxPoint> get_maxVelocity() const override { return maxVelocity_; }
  Ref<FlxPoint> get_acceleration() const override { return acceleration_; }
  Ref<FlxPoint> get_drag() const override { return drag_; }
  Ref<FlxPoint> get_scrollFactor() const override { return scrollFactor_; }
  Ref<FlxPoint> set_offset(Ref<FlxPoint> p) { return offset_ = std::move(p); }
  Ref<FlxPoint> set_origin(Ref<FlxPoint> p) { return origin_ = std::move(p); }
  Ref<FlxPoint> set_scale(Ref<FlxPoint> p) { return scale_ = std::move(p); }
  Ref<FlxPoint> set_scrollFactor(Ref<FlxPoint> p) { return scrollFactor_ = std::move(p); }
  void reset(double nx, double ny) override { x_ = nx, y_ = ny; }
  void setPosition(double nx = 0, double ny = 0) override { x_ = nx, y_ = ny; }
  double get_width() const override { return _width; }
  double set_width(double value) override { return _width = value; }
  double get_height() const override { return _height; }
  double set_height(double value) override { return _height = value; }

  Ref<DynArray> params;
  double _width = 0, _height = 0;
  std::optional<QuickSetup> _quickSetupParams;

 private:
  bool _decided = false;
  // The widget interface's values, stored as they are written through it
  // (immovable is fixed at false: a pop-up never collides).
  bool immovable_ = false;
  double angle_ = 0;
  int32_t facing_ = 0;
  bool moves_ = false;
  Ref<FlxPoint> offset_, origin_, scale_, velocity_, maxVelocity_, acceleration_, drag_, scrollFactor_;
  double x_ = 0, y_ = 0;
  double alpha_ = 1.0;
};
