#pragma once
// Deletes the selection when Delete is used, whatever tool is active: the
// selected objects are killed and, with Shift held, also taken out of every
// group below the current state and then destroyed, once nothing below the
// state holds them any more. Selected groups only leave the selection. It
// has no button and no cursor; activating it deletes once and deselects it.

#include "engine/system/debug/interaction/tools/Tool.h"

class FlxBasic;
class FlxTypedGroupBase;

class Eraser : public Tool {
 public:
  Eraser();
  ~Eraser() override;

  Tool* init(Interaction* brain) override;
  void update() override;
  void activate() override;

  void doDeletion(bool remove);
  void findAndDelete(FlxTypedGroupBase& items, bool removeFromMemory = false);
  // Takes `item` out of `parentGroup` and every group below it (their slots
  // are emptied, not closed); whether it was found anywhere.
  bool removeFromMemory(FlxBasic* item, FlxTypedGroupBase* parentGroup);
};
