#pragma once
// What the UI state and the UI sub-state share: the root container, the
// tooltip manager, the optional widget cursor, the text lookup, the layout
// fetched at `create`, and the rebuild after a window resize. Each of the
// two classes derives from its engine base and from this, and runs the
// steps here in its own order.
//
// A state may be destroyed from inside its own `getEvent` (a widget event,
// "finish_load") or from inside an update of its members; the steps check
// `destroyed` after every call that can reach `getEvent` and stop there, so
// nothing touches a released container, manager or cursor.
//
// The widget cursor (made when `_makeCursor` is set) is held as the sprite
// it is, added after the root container (updated after the widgets, drawn
// above them) and destroyed with the state.

#include <cstdint>
#include <string>

#include "engine/addons/ui/FlxUI.h"
#include "engine/addons/ui/interfaces/IFlxUIState.h"

class FlxState;
class FlxUISprite;
class FlxUITooltip;

class FlxUIStateHost : public IFlxUIState {
  BT_INTERFACE(FlxUIStateHost)

 public:
  FlxUIStateHost();
  ~FlxUIStateHost() override;

  // ---- received events: nothing in the base; screens override
  void getEvent(const std::string& name, const Dynamic& sender, const Dynamic& data,
                const Ref<DynArray>& params) override;
  // No answer (null) in the base.
  Dynamic getRequest(const std::string& name, const Dynamic& sender, const Dynamic& data,
                     const Ref<DynArray>& params) override;
  // The root container's focus becomes `widget` (true) or none (false).
  void forceFocus(bool focus, IFlxUIWidget* widget) override;
  FlxUITooltipManager* get_tooltips() const override;
  FlxUICursor* get_cursor() const override;

  // The cursor's callback: its codes reach `getEvent` (code, target).
  void onCursorEvent(const std::string& code, IFlxUIWidget* target);
  // Told by the tooltip manager when it shows a tooltip afresh; reachable by
  // name; does nothing here.
  virtual void onShowTooltip(FlxUITooltip* tooltip);
  // The provider's text, else the fallback's, else the flag itself.
  std::string getText(const std::string& flag, const std::string& context = "ui", bool safe = true) const;
  // The widget under `key` in the root container as a `W`; null, with one
  // trace, when there is no container, no such key or a widget of another
  // class (see `FlxUI::get`).
  template <class W>
  Ref<W> get(const std::string& key) const {
    if (!_ui) {
      traceNoContainer(key);
      return nullptr;
    }
    return _ui->get<W>(key);
  }
  // The root container's clean-up (graphics registered while loading).
  void cleanup();
  // A widget cursor whose codes go to `onCursorEvent`, everything else
  // default.
  Ref<FlxUISprite> createCursor();

  bool destroyed = false;
  Ref<FlxUISprite> cursor;
  Ref<FlxUITooltipManager> tooltips;
  std::string _xml_id;
  bool _makeCursor = false;
  Ref<FlxUI> _ui;
  bool reload_ui_on_resize = false;
  bool _reload = false;
  int32_t _reload_countdown = 0;
  FlxUI::TextFallback getTextFallback;

  static void traceNoContainer(const std::string& key);

  // Every UI state and sub-state takes this provider at `create` when set.
  static IFireTongue* static_tongue;

 protected:
  virtual FlxState& hostState() = 0;

  // `create` up to the engine base's own create: provider, cursor, tooltip
  // manager (made by `makeTooltips`), root container (`makeUI`), layout,
  // cursor registration. False when the state was destroyed on the way.
  bool createHost(bool copyNullFallback);
  // The member update is the caller's; then the tooltips and the countdown
  // of a pending rebuild (which runs `reloadUI` when it goes from 1 to 0).
  void updateHost(double elapsed);
  // Starts the rebuild countdown after a resize, when rebuilding is on.
  void resizeHost(int32_t width, int32_t height, int32_t countdown);
  // Drops the root container: destroyed, its slot spliced out.
  void dropUI();
  void dropTooltips();
  // Takes the cursor off the state and destroys it.
  void dropCursor();
  // Replaces the root container with a new one and loads the layout again;
  // `loadMissing` loads no document (empty registries) when none is found.
  void reloadHost(bool loadMissing);
  // Loads the document (none: empty registries and "finish_load"); a
  // document the reader refuses is reported, and the widgets read before
  // the fault stay.
  static void loadInto(FlxUI& ui, const Xml& doc);

  virtual Ref<FlxUI> makeUI() = 0;
  virtual void makeTooltips() = 0;
  virtual void reloadUI() = 0;

 private:
  // The layout document of `_xml_id`: from the layout folder, then (when
  // `secondTry`) as a path of its own; an unreadable document is reported
  // and counts as none.
  Xml fetchLayout(bool secondTry) const;
};
