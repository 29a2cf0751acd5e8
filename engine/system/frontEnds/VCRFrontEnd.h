#pragma once
// The pause-and-step switch of the frame loop (`FlxG.vcr`): while `paused`,
// the game draws and updates nothing but a pending state switch or one frame
// asked for through `stepRequested`. Pausing shows the system cursor and
// resuming hides it again, unless the mouse uses the system cursor anyway.

#include "runtime/Object.h"
#include "runtime/ReflectDecl.h"

class VCRFrontEnd : public Object {
  BT_CLASS(VCRFrontEnd, Object)
 public:
  // Whether the mouse shows the system cursor (set by the mouse front end;
  // null reads as false).
  static bool (*useSystemCursor)();

  bool paused = false;
  bool stepRequested = false;

  void pause();
  void resume();
};
