#pragma once
// The debugger's watch window interface (`FlxG.watch`). The debugger is
// never opened in this program: every operation accepts its arguments and
// leaves no trace.

#include "runtime/Object.h"
#include "runtime/ReflectDecl.h"

class WatchFrontEnd : public Object {
  BT_CLASS(WatchFrontEnd, Object)
 public:
};
