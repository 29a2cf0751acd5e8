#pragma once
// A sub-state that hosts a widget tree, as the UI state does for a whole
// screen: its own root container and tooltip manager (and cursor when
// `_makeCursor` is set), widget events by name through `getEvent` while it
// is the deepest open UI state. `create` shows the mouse pointer; a rebuild
// after a resize happens in the fifth update, and loads an empty tree when
// the layout document is missing.

#include <cstdint>

#include "engine/FlxSubState.h"
#include "engine/addons/ui/FlxUIStateHost.h"

class FlxUISubState : public FlxSubState, public FlxUIStateHost {
  BT_CLASS(FlxUISubState, FlxSubState)

 public:
  explicit FlxUISubState(uint32_t bgColor = 0);
  ~FlxUISubState() override;

  void create() override;
  void update(double elapsed) override;
  void destroy() override;
  void onResize(int32_t width, int32_t height) override;

  // A root container with these values and no variables.
  Ref<FlxUI> createUI(const Xml& data = Xml(), IEventGetter* owner = nullptr, FlxUI* parent = nullptr,
                      IFireTongue* tongue = nullptr, const std::string& liveFilePath = "");
  void reloadUI() override;
  // The root container and each of its members take the scroll factor.
  void forceScrollFactor(double x, double y);

 protected:
  FlxState& hostState() override { return *this; }
  Ref<FlxUI> makeUI() override;
  void makeTooltips() override;
};
