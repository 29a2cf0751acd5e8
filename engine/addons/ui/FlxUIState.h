#pragma once
// A screen that hosts a widget tree: a transitionable state that owns a
// root widget container, a tooltip manager and, when `_makeCursor` is set,
// a keyboard and gamepad widget cursor, and that receives every widget
// event of the library by name through its virtual `getEvent` while it is
// the deepest open UI state (plain overlays over it pass the events on).
//
// `create` builds the tree (from the layout document `_xml_id`, or empty,
// which sends "finish_load" once) before the in-transition starts. After a
// window resize with `reload_ui_on_resize` set, the tree is rebuilt in the
// next update. With `hideCursorOnSubstate`, the cursor is hidden while a
// sub-state is open.

#include <map>
#include <optional>
#include <string>

#include "engine/addons/transition/FlxTransitionableState.h"
#include "engine/addons/ui/FlxUIStateHost.h"

class FlxUIState : public FlxTransitionableState, public FlxUIStateHost {
  BT_CLASS(FlxUIState, FlxTransitionableState)

 public:
  // No transitions of its own: the class-wide defaults (if any).
  FlxUIState();
  FlxUIState(Ref<TransitionData> transIn, Ref<TransitionData> transOut);
  ~FlxUIState() override;

  void create() override;
  void update(double elapsed) override;
  void destroy() override;
  void openSubState(Ref<FlxSubState> subState) override;
  void closeSubState() override;
  void onResize(int32_t width, int32_t height) override;

  // A root container with the pending layout variables, which are dropped.
  Ref<FlxUI> createUI(const Xml& data = Xml(), IEventGetter* owner = nullptr, FlxUI* parent = nullptr,
                      IFireTongue* tongue = nullptr, const std::string& liveFilePath = "");
  // Loads a document into the root container (nothing without one).
  void loadUIFromData(const Xml& data);
  // Into the root container's variables, or kept for the next `createUI`.
  void setUIVariable(const std::string& key, const std::string& value);
  void reloadUI() override;

  bool hideCursorOnSubstate = false;
  bool _cursorHidden = false;
  std::optional<std::map<std::string, std::string>> _ui_vars;

 protected:
  FlxState& hostState() override { return *this; }
  Ref<FlxUI> makeUI() override;
  void makeTooltips() override;

 private:
  void _cleanupUIVars();
};
