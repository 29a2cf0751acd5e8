#pragma once
// The debugger's root display object and its layouts. The root adds nothing
// to a display sprite: the interaction window only tells by its class which
// display objects belong to the debugger (a mouse press on one is not a
// press in the game). Nothing in the program makes one or picks a layout.

#include "platform/Sprite.h"
#include "runtime/ReflectDecl.h"

class FlxDebugger : public platform::Sprite {
  BT_CLASS(FlxDebugger, platform::DisplayObject)

 public:
  FlxDebugger();
  ~FlxDebugger() override;
};

// How a debugger would arrange its windows; no code reads a layout.
enum class FlxDebuggerLayout { STANDARD, MICRO, BIG, TOP, LEFT, RIGHT };
BT_ENUM(FlxDebuggerLayout);
