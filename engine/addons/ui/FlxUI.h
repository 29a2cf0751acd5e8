#pragma once
// The root of a widget tree and the relay through which every widget
// reaches its screen.
//
// Relay: `event`, `request` and `forceFocus` take the engine's current state,
// follow its open sub-state links to the deepest one, and hand the call to
// that state when it is a UI state (`IFlxUIState`); otherwise the call is
// dropped (a request answers null). The chain walk stops at a state already
// visited, so a sub-state link that loops back cannot hang it. The state is
// held for the duration of the call.
//
// This file holds the container's event relay, its owner's events and the
// widget focus; the registries and the layout loading belong with the
// loader.

#include <string>

#include "engine/addons/ui/FlxUIGroup.h"
#include "engine/addons/ui/interfaces/IEventGetter.h"

class IFireTongue;
class IFlxUIState;

class FlxUI : public FlxUIGroup, public IEventGetter {
  BT_CLASS(FlxUI, FlxUIGroup)

 public:
  // A container without a layout; `owner` receives the container's own
  // events and requests, `parent` is the container whose lookups this one
  // falls back to. Neither is owned.
  explicit FlxUI(IEventGetter* owner = nullptr, FlxUI* parent = nullptr, IFireTongue* tongue = nullptr);

  // ---- the static relay
  // The deepest open state when it is a UI state, else null.
  static IFlxUIState* getLeafUIState();
  static void event(const std::string& name, const Dynamic& sender, const Dynamic& data,
                    const Ref<DynArray>& params = nullptr);
  static Dynamic request(const std::string& name, const Dynamic& sender, const Dynamic& data,
                         const Ref<DynArray>& params = nullptr);
  static void forceFocus(bool focus, IFlxUIWidget* thing);
  static IFireTongue* __getTongue();

  // ---- fonts through the deepest UI state's localisation provider, if any
  // The font asset path of a name and style word (`U::font`).
  static std::string font(const std::string& name, const std::string& style = "",
                          const std::string& extension = ".ttf");
  // The provider's size for a font, else `size`.
  static int32_t fontSize(const std::string& name, int32_t size);

  // ---- the container's own events: passed to the owner
  void getEvent(const std::string& name, const Dynamic& sender, const Dynamic& data,
                const Ref<DynArray>& params) override;
  Dynamic getRequest(const std::string& name, const Dynamic& sender, const Dynamic& data,
                     const Ref<DynArray>& params) override;
  void callEvent(const std::string& name, const Dynamic& sender, const Dynamic& data,
                 const Ref<DynArray>& params) {
    getEvent(name, sender, data, params);
  }
  // True when there is an owner and it is the deepest open UI state.
  bool get_isRoot() const;

  // ---- focus
  // The focused widget, or null (also once that widget is gone).
  IFlxUIWidget* get_focus() const;
  // Tells the previous widget it lost the focus, stores the new one and
  // tells it it has the focus (setting the same widget again runs both).
  IFlxUIWidget* set_focus(IFlxUIWidget* widget);
  virtual void onFocus(IFlxUIWidget* widget);
  virtual void onFocusLost(IFlxUIWidget* widget);

  IFireTongue* get_tongue() const { return _ptr_tongue; }
  IFireTongue* set_tongue(IFireTongue* tongue) { return _ptr_tongue = tongue; }
  void setSuperIndex(FlxUI* parent) { _superIndexUI = parent; }

  void destroy() override;

  IFireTongue* _ptr_tongue = nullptr;
  IEventGetter* _ptr = nullptr;
  Weak<FlxUI> _superIndexUI;

 private:
  // Held weakly: a focused widget that goes away leaves no dangling focus.
  Weak<Object> _focus;
};
