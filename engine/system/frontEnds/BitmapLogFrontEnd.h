#pragma once
// The debugger's bitmap log interface (`FlxG.bitmapLog`). The debugger is
// never opened in this program: every operation accepts its arguments and
// leaves no trace.

#include "runtime/Object.h"
#include "runtime/ReflectDecl.h"

class BitmapLogFrontEnd : public Object {
  BT_CLASS(BitmapLogFrontEnd, Object)
 public:
};
