#pragma once
// Decides, frame by frame, when the one tooltip box of a UI screen is shown,
// for which registered widget, with which text, style and anchor, and when
// it goes away. A registered thing is a button (anything implementing
// `IFlxUIButton`) or any other engine object; for a plain object the manager
// makes an invisible proxy button of the same place, size and scroll factor
// in its owner and keeps it aligned every frame; the proxy sends no UI
// events and leaves the owner with its entry. Only buttons tell where the
// pointer is.
//
// The owner (a UI state or a UI sub-state) holds the manager and, while a
// tooltip is displayed, the box in its member list; the manager's owner
// links are plain back pointers. A registered widget that is destroyed (or
// no longer exists) while its tooltip is displayed takes the box down with
// it at the next update.

#include <cstdint>
#include <vector>

#include "engine/FlxBasic.h"
#include "engine/addons/ui/FlxUITooltip.h"
#include "engine/addons/ui/TooltipData.h"
#include "engine/util/FlxDestroyUtil.h"
#include "runtime/Dynamic.h"

class FlxState;
class FlxSubState;
class FlxUIStateHost;
class IFlxUIButton;

// One registered tooltip.
class FlxUITooltipEntry : public Object, public IFlxDestroyable {
  BT_CLASS(FlxUITooltipEntry, Object)

 public:
  // `btn` must implement `IFlxUIButton`.
  FlxUITooltipEntry(Ref<FlxSprite> btn, Ref<TooltipData> data, Ref<FlxObject> obj);

  Ref<FlxObject> obj;
  Ref<FlxSprite> btn;
  double count = 0;
  Ref<TooltipData> data;
  bool enabled = true;
  bool sticky = false;

  IFlxUIButton* button() const;
  void destroy() override;
};

class FlxUITooltipManager : public Object, public IFlxDestroyable {
  BT_CLASS(FlxUITooltipManager, Object)

 public:
  // A UI state passes itself and null, a UI sub-state null and itself.
  FlxUITooltipManager(FlxState* state = nullptr, FlxSubState* subState = nullptr);
  ~FlxUITooltipManager() override;

  bool autoFlipAnchor = true;
  Ref<Anchor> defaultAnchor;
  // Null, or a record with `anchor` (an Anchor) and `object` (an engine
  // object) the box is placed against instead of the widget.
  Dynamic get_fixedPosition() const { return fixedPosition_; }
  bool get_showTooltipArrow() const { return showTooltipArrow_; }
  Ref<TooltipStyle> defaultStyle;
  bool showOnClick = false;
  double delay = 0.1;
  FlxCameraListRef get_cameras() const { return cameras_; }
  bool _init = false;
  std::vector<Ref<FlxUITooltipEntry>> list;
  Ref<FlxUITooltip> tooltip;
  int32_t current = -1;
  Ref<FlxPoint> lastPosition;
  FlxState* state = nullptr;
  FlxSubState* subState = nullptr;

  void init();
  void update(double elapsed);
  void destroy() override;

  void add(FlxObject* thing, const Ref<TooltipData>& data);
  void remove(FlxObject* thing);
  void clear();

  int32_t findBtn(const FlxObject* button) const;
  int32_t findObj(const FlxObject* object) const;
  int32_t findThing(const FlxObject* thing) const;
  bool doesCurrentTooltipBelongTo(FlxObject* thing, bool recursive = true) const;
  bool isVisible() const { return current != -1; }

  bool enableTooltipFor(FlxObject* thing, bool enabled);
  void stickyTooltipFor(FlxObject* thing, bool sticky = true);
  void showTooltipFor(FlxObject* thing, bool show = true);

  void show(int32_t index);
  void hide(int32_t index);
  void hideCurrent();
  bool checkAutoFlip(FlxUITooltip* box, Anchor* anchor);

  FlxCameraListRef set_cameras(FlxCameraListRef value);
  Dynamic set_fixedPosition(const Dynamic& value);
  bool set_showTooltipArrow(bool value);

 private:
  // The owner's member list: the state's, else the sub-state's.
  FlxState* owner() const;
  // The owner as a UI screen (root container, show hook); null for any
  // other owner.
  FlxUIStateHost* host() const;
  Ref<Anchor> fixedAnchor() const;
  Ref<FlxObject> fixedObject() const;
  // Whether the entry's widget was destroyed or no longer exists.
  static bool gone(const FlxUITooltipEntry& entry);
  // Destroys an entry taken out of the list, with the proxy button made for
  // it (taken out of the owner first).
  void dropEntry(FlxUITooltipEntry& entry);

 private:
  // Written by set_cameras, which also gives them to the tooltip, and by
  // the plain by-name store.
  Dynamic fixedPosition_;
  bool showTooltipArrow_ = false;

 private:
  // Written by set_cameras, which also gives them to the tooltip, and by
  // the plain by-name store.
  FlxCameraListRef cameras_;
};
